// The paint pipeline: order of the drawing on a recording canvas, geometry checked against
// the ephemeris library, ring radii on a raster image, and the lifetimes of wheel and charts.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MultiwheelFixture.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "support/RasterDump.h"

namespace {

using host::TCanvasOp;
using mwtest::MultiWheelTest;

// Notes the paint steps together with the number of canvas records made before each.
class TracedWheel : public TMultiWheel {
 public:
  TracedWheel(host::TRecordingCanvas* canvas) : TMultiWheel(nullptr), canvas_(canvas) {}
  struct Step {
    std::string what;
    size_t at;
  };
  std::vector<Step> steps;

  void DrawFirstCircles() override { Note("first"); TMultiWheel::DrawFirstCircles(); }
  void DrawEarthMarkerStart() override { Note("start"); TMultiWheel::DrawEarthMarkerStart(); }
  void DrawWheelBelt(TWheelBeltDims* b) override {
    Note("belt" + std::to_string(b == GetWheelBeltDims(0) ? 0 : 1));
    TMultiWheel::DrawWheelBelt(b);
    Note("beltend");
  }
  void DrawLastCircles() override { Note("last"); TMultiWheel::DrawLastCircles(); }
  void DrawEarthMarkerStop() override { Note("stop"); TMultiWheel::DrawEarthMarkerStop(); }

 private:
  void Note(const std::string& what) { steps.push_back({what, canvas_->Records().size()}); }
  host::TRecordingCanvas* canvas_;
};

std::string Names(const std::vector<TracedWheel::Step>& steps) {
  std::string s;
  for (const auto& st : steps) s += st.what + " ";
  return s;
}

class PaintTest : public MultiWheelTest {
 protected:
  // The web road's set-up of a wheel on an off-screen target.
  static void WebSetUp(TMultiWheel& w, host::TCanvas* canvas, int side) {
    w.Visible = false;
    w.SetWidth(side);
    w.SetHeight(side);
    w.SetLeft(0);
    w.SetTop(0);
    w.RealRectCoords(w.Width, w.Height);
    w.SetWhiteBackground(true);
    w.SetTransparent(false);
    w.SetBitmapCanvas(canvas);
    w.SetShowAspects(false);
  }
  // Index of the first line that starts at (x, y) within one pixel, in the colour; -1 if none.
  static int LineFrom(const host::TRecordingCanvas& c, int x, int y, TColor colour, int* gotX = nullptr,
                      int* gotY = nullptr) {
    const auto& r = c.Records();
    for (size_t i = 0; i < r.size(); ++i) {
      if (r[i].Op != TCanvasOp::LineTo || r[i].Pen.Color != colour) continue;
      if (std::abs(r[i].Coords[0] - x) <= 1 && std::abs(r[i].Coords[1] - y) <= 1) {
        if (gotX) *gotX = r[i].Coords[0];
        if (gotY) *gotY = r[i].Coords[1];
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

TEST_F(PaintTest, OneAndTwoBeltOrder) {
  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  auto c2 = MakeChart(1990, 6, 1, 0, 0, -70, -33);
  {
    host::TRecordingCanvas canvas;
    TracedWheel w(&canvas);
    WebSetUp(w, &canvas, 480);
    w.GetWheelBeltDims(0)->SetChartObjects(c1.chart.get());
    w.MWDims->InitAllChartDimsLayouts();
    w.Paint();
    EXPECT_EQ(Names(w.steps), "first start belt0 beltend last stop ");
  }
  {
    host::TRecordingCanvas canvas;
    TracedWheel w(&canvas);
    w.MWDims->AddNewWheelBeltDims();
    WebSetUp(w, &canvas, 480);
    w.GetWheelBeltDims(0)->SetChartObjects(c1.chart.get());
    w.GetWheelBeltDims(1)->SetChartObjects(c2.chart.get());
    w.SetActualDesign_W2(true, 0, false);  // with aspects: the pair draws lines
    w.SetShowAspects(true);
    w.Paint();
    ASSERT_EQ(Names(w.steps), "first start belt0 beltend belt1 beltend last stop ");
    // Between the last belt and the last circles: the aspect lines of the pair.
    const size_t from = w.steps[5].at, to = w.steps[6].at;
    ASSERT_GT(to, from);
    for (size_t i = from; i < to; ++i) {
    const TCanvasOp op = canvas.Records()[i].Op;  // solid or dashed lines only
    EXPECT_TRUE(op == TCanvasOp::LineTo || op == TCanvasOp::MoveTo || op == TCanvasOp::SetPixel) << i;
  }
  }
}

TEST_F(PaintTest, DiscsBeforeGlyphsAndObjectsFromNinetyEightDown) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  host::TRecordingCanvas canvas;
  TracedWheel w(&canvas);
  WebSetUp(w, &canvas, 480);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  w.MWDims->InitAllChartDimsLayouts();
  w.Paint();
  const auto& r = canvas.Records();
  const size_t from = w.steps[2].at, to = w.steps[3].at;  // the belt
  // Object glyph discs: white ellipses; object glyphs: the texts after the first disc (the
  // sign glyphs of the zodiac belt come before).
  size_t firstDisc = r.size(), lastDisc = 0, firstGlyph = r.size(), glyphs = 0;
  for (size_t i = from; i < to; ++i) {
    if (r[i].Op == TCanvasOp::Ellipse && r[i].BrushColor == clWhite && r[i].Pen.Color == clWhite) {
      firstDisc = std::min(firstDisc, i);
      lastDisc = i;
    }
    if (r[i].Op == TCanvasOp::TextOut && i > firstDisc) {
      firstGlyph = std::min(firstGlyph, i);
      ++glyphs;
    }
  }
  ASSERT_GT(glyphs, 0u);
  EXPECT_LT(lastDisc, firstGlyph);
  auto tip = [&](int k) {
    const double t = b->ObjectAngles[k] * M_PI / 180.0;
    const double r0 = b->R10PlanetsOuterRadius;
    return std::pair<int, int>(w.CenterX + static_cast<int>((w.RadiusX - 1) * r0 * std::cos(t)),
                               w.CenterY + static_cast<int>((w.RadiusY - 1) * r0 * std::sin(t)));
  };
  // Position triangles of Sun to Pluto: drawn from the highest object number down.
  int previous = -1;
  for (int k = 10; k >= 1; --k) {
    ASSERT_TRUE(c.chart->ShowGlyph(k)) << k;
    const TColor colour = b->Colors.ColorTable[TInternalColors::kObject + k];
    const int at = LineFrom(canvas, tip(k).first, tip(k).second, colour);
    ASSERT_GE(at, 0) << k;
    EXPECT_GT(at, previous) << k;
    EXPECT_GT(static_cast<size_t>(at), firstGlyph) << k;  // marks after glyphs
    previous = at;
  }
}

TEST_F(PaintTest, SunTriangleTipFromTheEphemerisLibrary) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  // The Sun at 2000-01-01 12:00 UT, asked of the library directly.
  double xx[6], jd = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
  char err[256];
  swe_set_ephe_path(const_cast<char*>(calctest::EpheDir().c_str()));
  const int flags = swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, xx, err);
  ASSERT_GE(flags, 0) << err;
  ASSERT_TRUE(flags & SEFLG_SWIEPH);
  swe_close();
  TChartObjects::swephSetPath();  // the library state belongs to the program again

  host::TRecordingCanvas canvas;
  TMultiWheel w(nullptr);
  WebSetUp(w, &canvas, 480);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  w.MWDims->InitAllChartDimsLayouts();
  w.Paint();
  // Screen angle: 180 - L + R with R the first cusp (the wheel starts there).
  const double cusp1 = c.chart->GetCuspLongValue(1);
  double t = std::fmod(180.0 - xx[0] + cusp1 + 720.0, 360.0) * M_PI / 180.0;
  const double r0 = 0.84;  // the standard design's object ring edge
  const int cx = 240, cy = 240;
  const double rx = 480 * 0.5 - 1;
  const int x = cx + static_cast<int>((rx - 1) * r0 * std::cos(t));
  const int y = cy + static_cast<int>((rx - 1) * r0 * std::sin(t));
  int gx = 0, gy = 0;
  const TColor sunColour = b->Colors.ColorTable[TInternalColors::kObject + 1];
  ASSERT_GE(LineFrom(canvas, x, y, sunColour, &gx, &gy), 0) << x << "," << y;
  EXPECT_NEAR(gx, x, 1);
  EXPECT_NEAR(gy, y, 1);
}

// A chart document turned into a contact clock draws the composite: the Sun's triangle at the
// midpoint of the present Sun and the natal Sun, not at the natal one.
TEST_F(PaintTest, CompositeClockDrawsTheComposite) {
  testing_support::ClockScope clock(testing_support::MakeNow(2010, 5, 6, 7, 8, 0, 0, false, "UTC"));
  TChartData d;
  TChartInfo* natal = d.GetChartInfo();
  d.SetRefreshLater(true);
  natal->SetTimeZone(0);
  natal->SetSummerTime(0);
  natal->SetYear(2000);
  natal->SetMonth(1);
  natal->SetDay(1);
  natal->SetHour(12);
  natal->SetMinute(0);
  d.SetRefreshLater(false);
  TChartInfo* now = d.MakeCompositeClock();
  ASSERT_NE(now, nullptr);
  TChartObjects* c = d.GetChartObjects();

  double xx[6];
  char err[256];
  swe_set_ephe_path(const_cast<char*>(calctest::EpheDir().c_str()));
  const double jdNow = swe_julday(2010, 5, 6, 7 + 8 / 60.0, SE_GREG_CAL);
  ASSERT_NEAR(now->GetChartJD(), jdNow, 1e-9);
  ASSERT_GE(swe_calc_ut(jdNow, SE_SUN, SEFLG_SWIEPH, xx, err), 0) << err;
  const double nowSun = xx[0];
  ASSERT_GE(swe_calc_ut(swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL), SE_SUN, SEFLG_SWIEPH, xx, err), 0) << err;
  const double natalSun = xx[0];
  swe_close();
  TChartObjects::swephSetPath();
  const double sun = swe_degnorm(nowSun + swe_difdeg2n(natalSun, nowSun) / 2);
  EXPECT_NEAR(swe_difdeg2n(c->getObjLongitude(1), sun), 0, 1e-6);

  host::TRecordingCanvas canvas;
  TMultiWheel w(nullptr);
  WebSetUp(w, &canvas, 480);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c);
  w.MWDims->InitAllChartDimsLayouts();
  w.Paint();
  const double cusp1 = c->GetCuspLongValue(1);
  auto tip = [&](double lon) {
    const double t = std::fmod(180.0 - lon + cusp1 + 720.0, 360.0) * M_PI / 180.0;
    const double r = (480 * 0.5 - 2) * 0.84;
    return std::pair<int, int>(240 + static_cast<int>(r * std::cos(t)), 240 + static_cast<int>(r * std::sin(t)));
  };
  const TColor sunColour = b->Colors.ColorTable[TInternalColors::kObject + 1];
  EXPECT_GE(LineFrom(canvas, tip(sun).first, tip(sun).second, sunColour), 0);
  EXPECT_LT(LineFrom(canvas, tip(natalSun).first, tip(natalSun).second, sunColour), 0);

  host::TBitmap bmp(480, 480);
  bmp.Fill(clWhite);
  w.SetBitmapCanvas(&bmp.Canvas());
  w.Paint();
  testing_support::SaveTestImage(bmp, "composite_clock");
}

// Distances from the centre, outermost first, at which black runs begin along a ray.
std::vector<double> BlackRuns(const host::TBitmap& bmp, double cx, double cy, double angleDeg, double maxR) {
  std::vector<double> runs;
  bool inBlack = false;
  const double a = angleDeg * M_PI / 180.0;
  for (double d = maxR; d >= 0; d -= 0.25) {
    const int x = static_cast<int>(cx + d * std::cos(a)), y = static_cast<int>(cy + d * std::sin(a));
    const bool black = bmp.Color(x, y) == clBlack;
    if (black && !inBlack) runs.push_back(d);
    inBlack = black;
  }
  return runs;
}

struct RadiiCase {
  const char* what;
  int side;
  bool twoCharts;
  double radii[3];
};

TEST_F(PaintTest, FirstBlackRingsOnTheRasterImage) {
  const RadiiCase cases[] = {
      {"standard", 241, false, {1.0, 0.87, 0.84}},
      {"standard", 480, false, {1.0, 0.87, 0.84}},
      {"miniature", 240, false, {1.0, 0.86, 0.83}},
      {"two charts", 480, true, {1.0, 0.71, 0.6}},
  };
  for (const RadiiCase& rc : cases) {
    host::TBitmap bmp(rc.side, rc.side);
    bmp.Fill(clLime);
    TMultiWheel w(nullptr);
    if (rc.twoCharts) w.MWDims->AddNewWheelBeltDims();
    WebSetUp(w, &bmp.Canvas(), rc.side);
    if (rc.twoCharts) {
      w.SetActualDesign_W2(false, 0.0, false);
      w.MWDims->InitAllChartDimsLayouts();
    } else {
      w.MWDims->InitAllChartDimsLayouts();
      if (w.Width > 240)
        w.MWDims->W1_SetStandardWheelWithNoAsp();
      else
        w.MWDims->W1_SetStandardWheelWithNoAspMiniature();
    }
    w.Paint();
    const double r = rc.side * 0.5 - 1;
    // Rays two degrees before each sign boundary: clear of the boundary lines and the glyphs.
    for (double angle : {178.0, 88.0, 358.0, 268.0}) {
      const auto runs = BlackRuns(bmp, rc.side / 2, rc.side / 2, angle, r + 3);
      ASSERT_GE(runs.size(), 3u) << rc.what << " " << rc.side << " at " << angle;
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(runs[k], rc.radii[k] * r, 1.0) << rc.what << " " << rc.side << " ring " << k << " at " << angle;
    }
  }
}

TEST_F(PaintTest, WheelFreedBeforeOrAfterItsCharts) {
  {
    auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
    auto w = std::make_unique<TMultiWheel>(nullptr);
    w->MWDims->AddNewWheelBeltDims();
    w->GetWheelBeltDims(0)->SetChartObjects(c.chart.get());
    w->GetWheelBeltDims(1)->SetChartObjects(c.chart.get());
    w.reset();
    EXPECT_EQ(c.chart->GraphCount(), 0);
  }
  {
    auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
    host::TRecordingCanvas canvas;
    TMultiWheel w(nullptr);
    w.MWDims->AddNewWheelBeltDims();
    WebSetUp(w, &canvas, 300);
    w.GetWheelBeltDims(0)->SetChartObjects(c.chart.get());
    w.GetWheelBeltDims(1)->SetChartObjects(c.chart.get());
    c.chart.reset();
    EXPECT_EQ(w.GetWheelBeltDims(0)->ChartObjects, nullptr);
    EXPECT_EQ(w.GetWheelBeltDims(1)->ChartObjects, nullptr);
    w.SetShowAspects(true);
    w.Paint();    // belts without charts, pair without charts
    w.Recompute();  // nothing to recompute
  }
}

TEST_F(PaintTest, ClearingAndSizeLimits) {
  host::TRecordingCanvas canvas;
  TMultiWheel w(nullptr);
  WebSetUp(w, &canvas, 200);
  w.SetTransparent(true);
  w.Paint();
  const auto ellipseAtCorner = [&] {
    for (const auto& r : canvas.Records())
      if (r.Op == TCanvasOp::Ellipse && r.Coords[0] == 1 && r.Coords[1] == 1) return true;
    return false;
  };
  EXPECT_FALSE(ellipseAtCorner());  // transparent, light, white background: no clearing
  w.SetTransparent(false);
  canvas.Clear();
  w.Paint();
  EXPECT_TRUE(ellipseAtCorner());
  w.SetWidth(0);
  w.Paint();
  EXPECT_EQ(w.Width, 1);
}

TEST_F(PaintTest, PresentationTypesAndHiddenGlyphs) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  for (int type : {1, 2}) {
    host::TRecordingCanvas canvas;
    TracedWheel w(&canvas);
    WebSetUp(w, &canvas, 400);
    TWheelBeltDims* b = w.GetWheelBeltDims(0);
    b->SetChartObjects(c.chart.get());
    w.MWDims->InitAllChartDimsLayouts();
    b->SetWheelPresentationType(static_cast<TWheelPresentationType>(type));
    w.Paint();
    int texts = 0;
    for (size_t i = w.steps[2].at; i < w.steps[3].at; ++i)
      if (canvas.Records()[i].Op == TCanvasOp::TextOut) ++texts;
    EXPECT_EQ(texts, 12) << type;  // the sign glyphs only
    if (type == 1) {
      int active = 0;
      for (int k = 0; k < 99; ++k) active += c.chart->IsObjectActive(k) ? 1 : 0;
      int lines = 0;
      for (size_t i = w.steps[2].at; i < w.steps[3].at; ++i) {
        const auto& rec = canvas.Records()[i];
        if (rec.Op == TCanvasOp::LineTo && rec.Pen.Color == b->Colors.Foreground) ++lines;
      }
      EXPECT_GE(lines, 3 * active * (active - 1) / 2);  // three sides per midpoint arrow
    }
  }
}

}  // namespace

namespace {

TEST_F(PaintTest, HarmonicMarksAtNatalZeroThirtySixty) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  c.chart->FHarmonicChart = true;
  c.chart->FNHarmonic = 4;
  host::TRecordingCanvas canvas;
  TMultiWheel w(nullptr);
  WebSetUp(w, &canvas, 400);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  w.SetShowAspects(true);
  w.MWDims->InitAllChartDimsLayouts();
  ASSERT_EQ(w.BCDims->DesignName, "Orvana harmonic wheel with aspects");
  w.Paint();
  const double r1 = b->R30ZodiacOutlnRadius;
  int found = 0;
  // Natal 0, 30 and 60 degrees fall at harmonic 0, 120 and 240: screen angles 180, 60, 300.
  for (double a : {180.0, 60.0, 300.0}) {
    const double t = a * M_PI / 180.0;
    const int x = w.CenterX + static_cast<int>((w.RadiusX - 1) * r1 * std::cos(t));
    const int y = w.CenterY + static_cast<int>((w.RadiusY - 1) * r1 * std::sin(t));
    if (LineFrom(canvas, x, y, b->RingColors[2]) >= 0) ++found;
  }
  EXPECT_EQ(found, 3);

  // A tiny harmonic number: the marks are capped (a mark per 30 of at most 3600 steps), so
  // the paint stays short. All marks then sit at the left of the wheel.
  c.chart->FNHarmonic = 1e-6;
  canvas.Clear();
  w.Paint();
  const int x = w.CenterX + static_cast<int>((w.RadiusX - 1) * r1 * std::cos(M_PI));
  const int y = w.CenterY + static_cast<int>((w.RadiusY - 1) * r1 * std::sin(M_PI));
  int fromTip = 0;
  for (const auto& r : canvas.RecordsOf(TCanvasOp::LineTo))
    if (r.Coords[0] == x && r.Coords[1] == y && r.Pen.Color == b->RingColors[2]) ++fromTip;
  EXPECT_EQ(fromTip, 2 * 3600 / 30);  // two sides of each triangle start at its tip
}

}  // namespace
