// The views at the ends of int: every drawing operation a caller can reach with a coordinate,
// a position or a size runs through without overflow (the sanitizer build aborts on one) and
// draws nothing at the coordinate that is no coordinate.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "AstroGraph/views/Aspectstable.h"
#include "AstroGraph/views/Astrologydraw.h"
#include "AstroGraph/views/Tastinfo.h"
#include "AstroGraph/views/Tmapanba.h"
#include "calc/CalcFixture.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "support/LogScope.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();

// The opposite value, the least int giving the greatest.
int Opposite(int v) { return v == kMin ? kMax : -v; }

// Painted at a size, on the recording alone (so large a view covers the raster), then back
// at a small size.
template <typename View>
void PaintSized(View& view, int width, int height) {
  host::TCanvas* bitmap = view.BitmapCanvas;
  const int w = view.Width, h = view.Height;
  view.SetBitmapCanvas(nullptr);
  view.SetDimensions(width, height);
  view.Paint();
  view.SetDimensions(w, h);
  view.SetBitmapCanvas(bitmap);
}

class ViewsAtTheEndsOfInt : public calctest::CalcTest {
 protected:
  // Each draw once with every odd value, on a recording and a raster target; nothing may
  // land on the raster, which lies far from every odd value.
  template <typename View>
  void Sweep(View& view, const std::vector<std::pair<const char*, std::function<void(View&, int)>>>& cases,
             const std::vector<int>& values = {kMax, kMax - 1, kMin, kMin + 1, host::kNoCoord + 1, 1 << 30,
                                               -(1 << 30)}) {
    host::TRecordingCanvas meta;
    host::TBitmap bmp(40, 40);
    view.SetVisible(false);
    view.SetMetafileCanvas(&meta);
    view.SetBitmapCanvas(&bmp.Canvas());
    for (const auto& [what, draw] : cases)
      for (int v : values) {
        SCOPED_TRACE(std::string(what) + " at " + std::to_string(v));
        draw(view, v);
      }
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) ASSERT_EQ(bmp.Color(x, y), clWhite) << x << "," << y;
    view.SetMetafileCanvas(nullptr);
    view.SetBitmapCanvas(nullptr);
  }
};

TEST_F(ViewsAtTheEndsOfInt, GlyphControl) {
  TAstrologyDraw d(nullptr);
  Sweep<TAstrologyDraw>(d, {
                               {"font glyph", [](TAstrologyDraw& g, int v) { g.DrawObjectGlyph(1, v, 5); }},
                               {"stroke glyph", [](TAstrologyDraw& g, int v) { g.DrawObjectGlyph(19, 5, v); }},
                               {"named body", [](TAstrologyDraw& g, int v) { g.DrawObjectGlyph(80, v, v); }},
                               {"aspect glyph", [](TAstrologyDraw& g, int v) { g.DrawAspectGlyph(3, v, 5); }},
                               {"aspect strokes", [](TAstrologyDraw& g, int v) { g.DrawAspectGlyph(21, v, v); }},
                           });
}

TEST_F(ViewsAtTheEndsOfInt, AspectTable) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  TAspectsTable t(nullptr, chart.chart.get());
  Sweep<TAspectsTable>(
      t, {
             {"line, mirrored", [](TAspectsTable& g, int v) { g.DrawDashMirror(v, 3, v, 4, 9, v, 1, true); }},
             {"line", [](TAspectsTable& g, int v) { g.DrawDashMirror(v, v, 2, Opposite(v), 9, 9, 0, false); }},
             {"box, mirrored", [](TAspectsTable& g, int v) { g.DrawBoxMirror(3, v, v, 2, 9, 9, 2, 2, true); }},
             {"box", [](TAspectsTable& g, int v) { g.DrawBoxMirror(v, 3, 2, v, 9, 9, 2, 2, false); }},
             {"cell text", [](TAspectsTable& g, int v) { g.RysujTextFixedWinMirror(v, v, v, 1, v, 1, "12", false); }},
             {"cell text, mirrored", [](TAspectsTable& g, int v) { g.RysujTextWinMirror(v, 1, v, v, 1, v, "a", true); }},
             {"date lines", [](TAspectsTable& g, int v) { g.DrawDateTimeDstLine(v, v); }},
             {"date lines of two charts",
              [](TAspectsTable& g, int v) { g.TAspectsTableBase::DrawDateTimeDstLine(g.ChartObjects, g.ChartObjects, true, true, v, v); }},
             {"midpoint cell", [](TAspectsTable& g, int v) {
                g.setShowAspectType(satShowMidpointFullPos);
                g.OriginX = v;
                g.OriginY = v;
                g.DrawMidpointPos(g.ChartObjects, g.ChartObjects, 1, 2, 3, 4, false);
                g.OriginX = g.OriginY = 0;
              }},
             {"placed far away", [](TAspectsTable& g, int v) {
                g.SetPosition(v, -(v / 2));
                g.Paint();
                g.SetPosition(0, 0);
              }},
         });
  // As large as int allows (smaller sizes become a pixel), on the recording alone: so large a
  // table covers the raster. Its glyphs are left out: at that size their strokes are walked
  // a million steps each.
  t.SetShowAspectCells(false);
  t.SetShowObjectGlyphAtLeft(false);
  t.SetShowBottomDwada(false);
  t.SetShowQlityElemTable(false);
  Sweep<TAspectsTable>(t, {{"sized at the ends of int", [](TAspectsTable& g, int v) { PaintSized(g, v, v / 3); }}},
                       {kMax, kMin});
}

TEST_F(ViewsAtTheEndsOfInt, InformationPanel) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  TAstrologyCustomInfo p(nullptr, chart.chart.get());
  p.SetTransparent(false);
  p.SetShowObjsInHouseInfo(true);
  std::vector<std::pair<const char*, std::function<void(TAstrologyCustomInfo&, int)>>> cases = {
      {"person lines", [](TAstrologyCustomInfo& g, int v) { g.PersonInfo(v, v); }},
      {"frame lines", [](TAstrologyCustomInfo& g, int v) { g.UkladOdniesienia(v, v, false); }},
      {"cusp lines", [](TAstrologyCustomInfo& g, int v) { g.SektoryInfoSingle(v, v); }},
      {"cusp table", [](TAstrologyCustomInfo& g, int v) { g.SektoryInfoSingleTable(v, v); }},
      {"cusp table low in the panel", [](TAstrologyCustomInfo& g, int v) { g.SektoryInfoSingleTable(v, kMax - 64); }},
      {"derived houses", [](TAstrologyCustomInfo& g, int v) { g.PlanetaricStaticInfo(v, v); }},
      {"centred person", [](TAstrologyCustomInfo& g, int v) { g.DrawCenteredPersonInfo(v, v, 2); }},
      {"header", [](TAstrologyCustomInfo& g, int v) { g.InfoHeader(v, v, false); }},
      {"one line", [](TAstrologyCustomInfo& g, int v) { g.OneLinePersonInfo(v, 0, g.ChartObjects->getChartInfo(), v); }},
      {"positions", [](TAstrologyCustomInfo& g, int v) {
         g.LastMaxY = v;
         g.PlanetsPositionsInfo(v);
       }},
      {"houses", [](TAstrologyCustomInfo& g, int v) {
         g.LastMaxY = v;
         g.PlanetsInHouseInfo(v);
       }},
      {"placed far away", [](TAstrologyCustomInfo& g, int v) {
         g.SetPosition(v, v);
         g.Paint();
         g.SetPosition(0, 0);
       }},
  };
  for (TQorInfoTextAlign align : {qortaLeft, qortaCenter, qortaRight}) {
    p.SetQorTextAlign(align);
    p.SetDimensions(180, 620);
    Sweep<TAstrologyCustomInfo>(p, cases);
    // A panel as wide and tall as int allows.
    p.SetDimensions(kMax, kMax);
    Sweep<TAstrologyCustomInfo>(p, cases);
  }
}

TEST_F(ViewsAtTheEndsOfInt, SkyMap) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  TAstrologySkyMap map(nullptr, chart.chart.get());
  Sweep<TAstrologySkyMap>(map, {
                                   {"placed far away", [](TAstrologySkyMap& g, int v) {
                                      g.SetPosition(v, -(v / 3));
                                      g.Paint();
                                      g.SetPosition(0, 0);
                                    }},
                                   {"wrapping line", [](TAstrologySkyMap& g, int v) { g.DrawWrap(v, v, Opposite(v), v, 0, v); }},
                               });
  Sweep<TAstrologySkyMap>(map, {{"sized at the ends of int", [](TAstrologySkyMap& g, int v) { PaintSized(g, v, v / 2); }}},
                          {kMax, kMin});
}

}  // namespace
