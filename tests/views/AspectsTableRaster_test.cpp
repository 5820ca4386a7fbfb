// The aspect table painted on a real raster in every cell mode and its variants: everything
// lands inside the control's rectangle (read back from the bitmap and, as a GIF, by PIL), and
// tiny and very wide controls paint without fault.
#include "AspectsTableFixture.h"
#include "support/LogScope.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

using namespace aspectstest;

namespace {

constexpr TColor kOutside = 0x00FFFF;  // yellow around the control

struct Variant {
  const char* name;
  TShowAspectType type;
  bool parallel = false, mirror = false, dark = false, blackAndWhite = false, extras = false;
  int width = 720;  // a mirrored table and one with every column need more room
};

const Variant kVariants[] = {
    {"glyph", satShowGlyph},
    {"glyph_by_sign", satShowGlyphBySign},
    {"arc", satShowArc},
    {"all_arcs", satShowAllArcs},
    {"all_arcs_full", satShowAllArcsFull},
    {"midpoint_sign", satShowMidpointSign},
    {"midpoint_dwad", satShowMidpointDwada},
    {"midpoint_short", satShowMidpointShortPos},
    {"midpoint_two_lines", satShowMidpointFullPosTwoLines},
    {"midpoint_full", satShowMidpointFullPos},
    {"glyph_by_house", satShowGlyphByHouse},
    {"parallel", satShowGlyph, true},
    {"mirror", satShowGlyph, false, true, false, false, false, 900},
    {"dark", satShowGlyph, false, false, true},
    {"black_and_white", satShowGlyph, false, false, false, true},
    {"all_columns", satShowGlyph, false, false, false, false, true, 1200},
};

class AspectsTableRaster : public AspectsTableTest {
 protected:
  // Paints the table at (left, top) of a yellow bitmap with a margin around it; returns the
  // number of pixels that changed outside the control.
  int PaintOnRaster(TAspectsTable& t, host::TBitmap& bmp, int left, int top, TColor paper = clWhite) {
    bmp.Fill(kOutside);
    bmp.Canvas().Brush.SetColor(paper);
    bmp.Canvas().FillRect(left, top, left + t.Width, top + t.Height);
    t.SetVisible(false);
    t.SetMetafileCanvas(nullptr);
    t.SetBitmapCanvas(&bmp.Canvas());
    t.SetPosition(left, top);
    t.Paint();
    int outside = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        const bool in = x >= left && x < left + t.Width && y >= top && y < top + t.Height;
        if (!in && bmp.Color(x, y) != kOutside) ++outside;
      }
    return outside;
  }
};

}  // namespace

TEST_F(AspectsTableRaster, EveryModeInsideItsRectangle) {
  constexpr int kLeft = 30, kTop = 20, kHeight = 480;
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const int kWidth = v.width;
    testing_support::LogScope log;
    host::TBitmap bmp(kWidth + 2 * kLeft, kHeight + 2 * kTop);
    TAspectsTable t(nullptr, chart.chart.get());
    t.SetDimensions(kWidth, kHeight);
    t.setShowAspectType(v.type);
    t.setParallel(v.parallel);
    t.SetMirror(v.mirror);
    if (v.dark) t.SetWhiteBackground(false);
    if (v.blackAndWhite) t.SetBlackAndWhite(true);
    if (v.extras) ShowEveryColumn(t);
    const TColor paper = v.dark ? clBlack : clWhite;
    EXPECT_EQ(PaintOnRaster(t, bmp, kLeft, kTop, paper), 0);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(t.ActiveRowCount, 14);
    int ink = 0;
    for (int y = kTop; y < kTop + kHeight; ++y)
      for (int x = kLeft; x < kLeft + kWidth; ++x) ink += bmp.Color(x, y) != paper && bmp.Color(x, y) != kOutside;
    EXPECT_GT(ink, 3000);

    const std::string gif = testing_support::SaveTestImage(bmp, std::string("aspects_table_") + v.name);
    ASSERT_FALSE(gif.empty());
    const testing_support::PilBoxReading pil =
        testing_support::PilReadBox(gif, kLeft, kTop, kLeft + kWidth, kTop + kHeight);
    EXPECT_EQ(pil.outside, 0);
    EXPECT_GE(pil.colours, v.blackAndWhite ? 2 : 6);
  }
}

TEST_F(AspectsTableRaster, TinyAndVeryWideControlsPaintWithoutFault) {
  Chart chart = MakeChart(1969, 7, 20, 20, 17, -80.6, 28.6);
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{1, 1}, Size{10, 10}, Size{8192, 600}, Size{8192, 2000}, Size{30, 8192}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    testing_support::LogScope log;
    const Activation before = ActivationOf(*chart.chart);
    host::TBitmap bmp(s.w + 8, s.h + 8);
    TAspectsTable t(nullptr, chart.chart.get());
    t.SetDimensions(s.w, s.h);
    t.SetShowEdge(true);
    EXPECT_EQ(PaintOnRaster(t, bmp, 4, 4), 0);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(ActivationOf(*chart.chart), before);
    EXPECT_FALSE(
        testing_support::SaveTestImage(bmp, "aspects_table_" + std::to_string(s.w) + "x" + std::to_string(s.h)).empty());
    if (t.CellWidth < 1 || t.CellHeight < 1) {
      // Only the frame: its corners are drawn, the inside stays white.
      EXPECT_EQ(bmp.Color(4, 4), clBlack);
      EXPECT_EQ(bmp.Color(4 + s.w - 1, 4 + s.h - 1), clBlack);
      for (int y = 5; y < 4 + s.h - 1; ++y)
        for (int x = 5; x < 4 + s.w - 1; ++x) ASSERT_EQ(bmp.Color(x, y), clWhite) << x << "," << y;
    }
  }
}
