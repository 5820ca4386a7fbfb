// The information panel painted on a real raster inside a larger bitmap: everything lands
// inside the panel's rectangle at every size, read back from the bitmap and, as a GIF, by
// PIL; a panel too short for its text stops at its bottom edge.
#include "InfoPanelFixture.h"

#include <algorithm>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/Palette.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

using namespace infotest;

namespace {

class InfoPanelRaster : public InfoPanelTest {};

constexpr TColor kOutside = 0x00FFFF;  // yellow around the panel
constexpr int kLeft = 30, kTop = 20;

// The panel of the chart, with its house list, painted at (kLeft, kTop) on a yellow bitmap.
struct Painted {
  std::unique_ptr<host::TBitmap> bmp;
  int lastMaxY = 0;
  int outside = 0;  // pixels changed outside the panel's rectangle
};

// setUp runs before the paint, after (when given) once it is done.
Painted PaintPanel(TChartObjects* chart, int width, int height,
                   const std::function<void(TAstrologyCustomInfo&)>& setUp = nullptr,
                   const std::function<void(TAstrologyCustomInfo&)>& after = nullptr) {
  Painted out;
  out.bmp = std::make_unique<host::TBitmap>(width + 2 * kLeft, height + 2 * kTop);
  out.bmp->Fill(kOutside);
  TAstrologyCustomInfo p(nullptr, chart);
  p.SetVisible(false);
  p.SetTransparent(false);
  p.SetBitmapCanvas(&out.bmp->Canvas());
  p.SetPosition(kLeft, kTop);
  p.SetDimensions(width, height);
  p.SetShowObjsInHouseInfo(true);
  if (setUp) setUp(p);
  p.Paint();
  if (after) after(p);
  out.lastMaxY = p.getLastMaxY();
  const host::TBitmap& b = *out.bmp;
  const std::uint8_t outside = host::PaletteIndex(kOutside);
  auto changed = [&](const std::uint8_t* from, const std::uint8_t* to) {
    return static_cast<int>(std::count_if(from, to, [&](std::uint8_t i) { return i != outside; }));
  };
  for (int y = 0; y < b.Height(); ++y) {
    const std::uint8_t* row = b.ScanLine(y);
    if (y >= kTop && y < kTop + height)  // beside the panel's own pixels
      out.outside += changed(row, row + kLeft) + changed(row + kLeft + width, row + b.Width());
    else
      out.outside += changed(row, row + b.Width());
  }
  return out;
}

}  // namespace

TEST_F(InfoPanelRaster, PaintedInsideItsRectangleAtEverySize) {
  TestChart chart = Compute(AnnaInput());
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{240, 300}, Size{240, 620}, Size{640, 620}, Size{180, 620}, Size{640, 120}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const Painted p = PaintPanel(chart.objects.get(), s.width, s.height);
    const host::TBitmap& bmp = *p.bmp;
    EXPECT_EQ(p.outside, 0);

    int ink = 0;
    for (int y = kTop + 1; y < kTop + s.height - 1; ++y)
      for (int x = kLeft + 1; x < kLeft + s.width - 1; ++x) ink += bmp.Color(x, y) != clWhite;
    EXPECT_GT(ink, 1000) << "the text blocks";
    // The grey frame on the panel's edge, white inside it.
    EXPECT_EQ(bmp.Color(kLeft, kTop + s.height / 2), static_cast<TColor>(0x808080));
    EXPECT_EQ(bmp.Color(kLeft + s.width - 1, kTop + s.height - 1), static_cast<TColor>(0x808080));
    EXPECT_EQ(bmp.Color(kLeft + s.width - 2, kTop + s.height - 2), clWhite);

    const std::string gif = testing_support::SaveTestImage(
        bmp, "info_panel_" + std::to_string(s.width) + "x" + std::to_string(s.height));
    ASSERT_FALSE(gif.empty());
    const testing_support::PilBoxReading pil =
        testing_support::PilReadBox(gif, kLeft, kTop, kLeft + s.width, kTop + s.height);
    EXPECT_EQ(pil.outside, 0);
    EXPECT_GE(pil.colours, s.height >= 300 ? 6 : 3) << "text, frame and the sign and house colours";
  }
}

TEST_F(InfoPanelRaster, AShortPanelDrawsTheLinesThatFitAndStops) {
  TestChart chart = Compute(AnnaInput());
  const Painted tall = PaintPanel(chart.objects.get(), 240, 620);
  ASSERT_LT(tall.lastMaxY, 620);
  const Painted shortPanel = PaintPanel(chart.objects.get(), 240, 300);
  // The text is laid out as in the tall panel: getLastMaxY tells how tall it would be.
  EXPECT_EQ(shortPanel.lastMaxY, tall.lastMaxY);
  // Down to some row the short panel shows what the tall one shows, below it nothing up to
  // the frame; that row is near the bottom: every line that fits is there.
  int cut = 0;
  while (cut < 298) {
    bool same = true;
    for (int x = 1; x < 239 && same; ++x)
      same = shortPanel.bmp->Color(kLeft + x, kTop + 1 + cut) == tall.bmp->Color(kLeft + x, kTop + 1 + cut);
    if (!same) break;
    ++cut;
  }
  for (int y = 1 + cut; y < 299; ++y)
    for (int x = 1; x < 239; ++x) ASSERT_EQ(shortPanel.bmp->Color(kLeft + x, kTop + y), clWhite) << x << "," << y;
  EXPECT_GT(cut, 300 - 40);

  // No text box, glyph or number, reaches the bottom frame.
  auto p = Panel(chart.objects.get());
  p->SetTransparent(false);
  p->SetDimensions(240, 300);
  p->SetShowObjsInHouseInfo(true);
  rec_.Clear();
  p->Paint();
  int texts = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
    const int h = static_cast<int>(host::MeasureText(r.Font, r.Text).cy);
    EXPECT_LE(r.Coords[1] + h, 299) << r.Text;
    ++texts;
  }
  EXPECT_GT(texts, 20);
}

TEST_F(InfoPanelRaster, ALineTooWideForThePanelIsCutAtItsEdge) {
  const std::string town = "Konstantynow Lodzki nad Ner, powiat lodzki wschodni";
  auto input = AnnaInput();
  input->SetTownName(town);
  TestChart chart = Compute(std::move(input));
  for (int width : {180, 240}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(PaintPanel(chart.objects.get(), width, 620).outside, 0);
    auto p = Panel(chart.objects.get());
    p->SetTransparent(false);
    p->SetDimensions(width, 620);
    const std::vector<std::string> lines = PaintedLines(*p);
    ASSERT_GT(lines.size(), 3u);
    const std::string& shown = lines[3];  // the names, the date, then the town
    EXPECT_GT(shown.size(), 10u);
    EXPECT_LT(shown.size(), town.size());
    EXPECT_EQ(town.compare(0, shown.size(), shown), 0) << shown;
  }
}

TEST_F(InfoPanelRaster, EveryRowStaysInsideAtEveryWidth) {
  // Cusp and position rows right-aligned with seconds are wider than a narrow panel: what
  // would cross a side edge is left out, text by text and glyph by glyph, as a line loses
  // its last characters.
  TestChart chart = Compute(AnnaInput());
  const std::uint8_t white = host::PaletteIndex(clWhite);
  for (TQorInfoTextAlign align : {qortaLeft, qortaCenter, qortaRight})
    for (bool seconds : {false, true})
      for (int width = 100; width <= 260; ++width) {
        SCOPED_TRACE(std::to_string(width) + " wide, alignment " + std::to_string(align) +
                     (seconds ? ", with seconds" : ""));
        // One paint a case; at every fifth width the cusps as a ruled table follow it, drawn
        // under the panel's blocks on the same raster.
        const Painted p = PaintPanel(
            chart.objects.get(), width, 620,
            [&](TAstrologyCustomInfo& panel) {
              panel.SetQorTextAlign(align);
              panel.SetShowObjSeconds(seconds);
              panel.SetShowCuspSeconds(seconds);
            },
            [&](TAstrologyCustomInfo& panel) {
              if (width % 5 == 0) panel.SektoryInfoSingleTable(0, 480);
            });
        ASSERT_EQ(p.outside, 0);
        // The rows are there: ink reaches the panel's lower half, above the ruled table.
        int ink = 0;
        for (int y = kTop + 310; y < kTop + 480 && ink <= 300; ++y) {
          const std::uint8_t* row = p.bmp->ScanLine(y);
          ink += static_cast<int>(std::count_if(row + kLeft + 1, row + kLeft + width - 1,
                                                [&](std::uint8_t i) { return i != white; }));
        }
        EXPECT_GT(ink, 300);
      }
  // At the panel's own size, right-aligned with seconds, the rows lose the ends of their
  // latitudes, not their glyphs: as many as in a wide panel.
  auto glyphs = [&](int width, TQorInfoTextAlign align) {
    auto panel = Panel(chart.objects.get());
    panel->SetDimensions(width, 620);
    panel->SetQorTextAlign(align);
    panel->SetShowObjSeconds(true);
    panel->SetShowCuspSeconds(true);
    rec_.Clear();
    panel->Paint();
    int n = 0;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) n += r.Font.Name == panel->FontOfObjectGlyph.Name;
    return n;
  };
  EXPECT_GT(glyphs(400, qortaLeft), 10);
  EXPECT_EQ(glyphs(180, qortaRight), glyphs(400, qortaLeft));
}

TEST_F(InfoPanelRaster, TheCuspTableStaysInsideWhereverItStarts) {
  // A table started left of the panel or past its right side keeps its ruling, as its rows,
  // within the panel's sides; one started inside is ruled.
  TestChart chart = Compute(AnnaInput());
  const std::uint8_t black = host::PaletteIndex(clBlack);
  for (int x : {-300, -100, -40, -10, 0, 60, 150, 178, 179, 180, 200, 400}) {
    SCOPED_TRACE("table at " + std::to_string(x));
    const Painted p = PaintPanel(chart.objects.get(), 180, 620, nullptr,
                                 [&](TAstrologyCustomInfo& panel) { panel.SektoryInfoSingleTable(x, 480); });
    EXPECT_EQ(p.outside, 0);
    if (x < 0 || x > 150) continue;
    const std::uint8_t* top = p.bmp->ScanLine(kTop + 480);
    EXPECT_GT(std::count(top + kLeft + x + 1, top + kLeft + 179, black), 20);
  }
}
