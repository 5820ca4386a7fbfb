// The single natal wheel: set-up, the design it chooses, its rings on a raster image
// against the design's radii, the Sun's marker and the Ascendant checked against the
// ephemeris library, aspect lines against an aspect search of our own, and the lifetimes
// of wheel and chart.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "AstroGraph/Natlwhel.h"
#include "calc/Aspects.h"
#include "calc/CalcFixture.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "support/RasterDump.h"

namespace {

using host::TCanvasOp;

constexpr double kRad = std::numbers::pi / 180.0;

double Mod360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

double Gap(double a, double b) {
  const double d = Mod360(a - b);
  return d > 180 ? 360 - d : d;
}

bool Dark(TColor c) {
  return (c & 0xFF) < 160 && ((c >> 8) & 0xFF) < 160 && ((c >> 16) & 0xFF) < 160;
}

// The colours of rings and lines on a light background: black and the greys (glyphs are
// coloured).
bool DarkGrey(TColor c) {
  return Dark(c) && (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF);
}

// The palette colour a bitmap stores for a colour.
TColor Stored(TColor c) {
  host::TBitmap one(1, 1);
  one.Fill(c);
  return one.Color(0, 0);
}

class NatalWheelTest : public calctest::CalcTest {
 protected:
  // Only the objects first..last stay active, also across recomputed coordinates.
  static void KeepOnly(TChartObjects& chart, int first, int last) {
    chart.SetChangeSavedState(true);
    for (int k = 0; k < 99; ++k)
      if (k < first || k > last) chart.DeactivateObject(k);
    chart.SetChangeSavedState(false);
  }
  static constexpr int kY = 2000, kMo = 1, kD = 1, kH = 12;
  static constexpr double kLon = 21.0, kLat = 52.25;
  static Chart MakeChart() { return CalcTest::MakeChart(kY, kMo, kD, kH, 0, kLon, kLat); }
  // Ecliptic longitudes asked of the library: objects 1..10 (Sun to Pluto) and the Ascendant.
  struct Oracle {
    double lon[11] = {};
    double asc = 0;
  };
  static Oracle AskLibrary() {
    Oracle o;
    const double jd = swe_julday(kY, kMo, kD, kH, SE_GREG_CAL);
    swe_set_ephe_path(const_cast<char*>(calctest::EpheDir().c_str()));
    char err[256];
    for (int k = 1; k <= 10; ++k) {
      double xx[6];
      const int flags = swe_calc_ut(jd, k - 1, SEFLG_SWIEPH, xx, err);
      EXPECT_TRUE(flags >= 0 && (flags & SEFLG_SWIEPH)) << k << " " << err;
      o.lon[k] = xx[0];
    }
    double cusps[13], ascmc[10];
    swe_houses(jd, kLat, kLon, 'P', cusps, ascmc);
    o.asc = ascmc[0];
    swe_close();
    TChartObjects::swephSetPath();  // the library state belongs to the program again
    return o;
  }
};

// A wheel drawing on a bitmap of its own size only.
struct Raster {
  host::TBitmap bmp;
  TNatalWheel w{nullptr};
  explicit Raster(int side, TColor background = clWhite) : bmp(side, side) {
    bmp.Fill(background);
    w.Visible = false;
    w.SetDimensions(side, side);
    w.SetBitmapCanvas(&bmp.Canvas());
  }
  void Repaint(TColor background = clWhite) {
    bmp.Fill(background);
    w.Paint();
  }
};

// A wheel drawing on a recording canvas only.
struct Recorded {
  host::TRecordingCanvas canvas;
  TNatalWheel w{nullptr};
  explicit Recorded(int side, TChartObjects* chart = nullptr) {
    w.Visible = false;
    w.SetDimensions(side, side);
    w.SetBitmapCanvas(&canvas);
    if (chart) w.SetChartObjects(chart);
  }
};

// Distances from the centre, outermost first, at which runs of black or grey begin along a
// ray, to the middle of the run's first pixel. A circle of whole radius n around (c, c) drawn as an arc
// (below 1000 pixels) is centred on the corner of that pixel, its right and bottom edges
// left out; one drawn as a polyline (from 1000 pixels on) runs through the pixels whose
// offsets are the truncated n + 1/2, and is centred on the middle of that pixel.
std::vector<double> DarkRuns(const host::TBitmap& bmp, int c, double angle, double maxR) {
  const double centre = bmp.Width() < 1000 ? c : c + 0.5;
  std::vector<double> runs;
  bool in = false;
  // The ray is one pixel wide, so that an eight-connected circle cannot slip through it
  // between two of its pixels that touch at a corner.
  const double ux = std::cos(angle * kRad), uy = std::sin(angle * kRad);
  for (double d = maxR; d >= 0; d -= 0.05) {
    bool dark = false;
    double at = 0;
    for (double side : {0.0, -0.5, 0.5}) {
      const int x = static_cast<int>(std::floor(centre + d * ux - side * uy));
      const int y = static_cast<int>(std::floor(centre + d * uy + side * ux));
      if (!dark && bmp.Contains(x, y) && DarkGrey(bmp.Color(x, y))) {
        dark = true;
        at = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      }
    }
    if (dark && !in) runs.push_back(at);
    in = dark;
  }
  return runs;
}

// What one pass of the wheel drew where: the angles and glyph places it left behind.
struct Pass {
  double radius = 0;  // RadiusX of the pass
  double objects[99], glyphs[99], factors[99], cusps[13], signs[13];
  bool shown[99];
  double half = 0;
  bool chart = false;
};

Pass Capture(const TNatalWheel& w) {
  Pass p;
  p.radius = w.RadiusX;
  std::copy(w.ObjectAngles, w.ObjectAngles + 99, p.objects);
  std::copy(w.GlyphAngles, w.GlyphAngles + 99, p.glyphs);
  std::copy(w.GlyphRadiusFactors, w.GlyphRadiusFactors + 99, p.factors);
  std::copy(w.CuspAngles, w.CuspAngles + 13, p.cusps);
  std::copy(w.SignStartAngles, w.SignStartAngles + 13, p.signs);
  for (int k = 0; k < 99; ++k) p.shown[k] = w.ChartObjects && w.ChartObjects->ShowGlyph(k);
  p.half = w.GlyphHalfSize;
  p.chart = w.ChartObjects != nullptr;
  return p;
}

// A ray clear of everything but the rings: sector lines, five-degree ticks, sign glyphs,
// cusp and axis lines, position triangles and object glyphs of every pass.
bool ClearRay(double a, const std::vector<Pass>& passes, int side) {
  for (const Pass& p : passes) {
    // Sign glyphs are side / 20 high, in the middle of the zodiac belt.
    const double glyph = std::atan((side / 40.0 + 3) / (0.935 * p.radius)) / kRad;
    for (int i = 1; i <= 12; ++i) {
      if (Gap(a, p.signs[i] - 15) < glyph) return false;
      for (int t = 0; t < 6; ++t)
        if (Gap(a, p.signs[i] - 5 * t) < 1.0) return false;  // sector lines and ticks
    }
    if (!p.chart) continue;
    for (int i = 1; i <= 12; ++i)
      if (Gap(a, p.cusps[i]) < 6) return false;  // lines through the middle
    for (int k = 0; k < 99; ++k) {
      if (!p.shown[k] && (k < 19 || k > 22)) continue;
      if (Gap(a, p.objects[k]) < 6) return false;
      if (!p.shown[k]) continue;
      const double g = p.factors[k] * p.radius;
      const double along = g * std::cos((p.glyphs[k] - a) * kRad);
      const double across = std::fabs(g * std::sin((p.glyphs[k] - a) * kRad));
      if (along > -p.half && across < p.half + 3) return false;
    }
  }
  return true;
}

void ExpectRings(const Raster& r, const std::vector<Pass>& passes, const std::vector<double>& want,
                 const std::string& what) {
  const int side = r.bmp.Width();
  int rays = 0;
  for (double a = 0; a < 360 && rays < 8; a += 0.25) {
    if (!ClearRay(a, passes, side)) continue;
    ++rays;
    const auto runs = DarkRuns(r.bmp, side / 2, a, side * 0.5 + 2);
    std::string seen;
    for (double d : runs) seen += std::to_string(d) + " ";
    ASSERT_GE(runs.size(), want.size()) << what << " at " << a << ": " << seen;
    for (size_t k = 0; k < want.size(); ++k)
      EXPECT_NEAR(runs[k], want[k], 1.0) << what << " ring " << k << " at " << a << ": " << seen;
    a += 10;  // the next ray further round the wheel
  }
  EXPECT_GE(rays, 3) << what;
}

TEST_F(NatalWheelTest, ConstructionAndSwitches) {
  TNatalWheel plain(nullptr);
  EXPECT_EQ(plain.Width, 240);
  EXPECT_EQ(plain.Height, 240);
  EXPECT_EQ(plain.FontOfZodiacGlyph.Height, -24);
  EXPECT_EQ(plain.FontOfObjectGlyph.Height, -35);
  EXPECT_EQ(plain.BCDims, plain.ChartDims);
  EXPECT_EQ(plain.SecondPlaneType, 8);
  EXPECT_TRUE(plain.ShowAspectsToAxes);
  EXPECT_TRUE(plain.Visible);

  auto c = MakeChart();
  c.chart->setPlaneType(9);
  TNatalWheel w(nullptr, c.chart.get(), 0);
  EXPECT_EQ(w.Width, 0);  // the base's size
  EXPECT_EQ(w.FontOfObjectGlyph.Height, -36);
  EXPECT_EQ(w.PlaneType, 9);  // taken from the chart
  EXPECT_EQ(c.chart->GraphCount(), 1);
  // Plane 9 with aspects to the axes shows the axes' glyphs.
  w.SetPlaneType(9);
  EXPECT_TRUE(w.ShowAxesGlyphs);
  w.SetSecondPlaneType(8);
  w.SetWheelInside(true);
  w.SetSecondPlaneType(0);
  EXPECT_FALSE(w.WheelInside);
  w.SetShowAspectsToAxes(false);
  for (int k : {19, 20, 21, 22, 23, 24}) EXPECT_FALSE(c.chart->IsObjectActive(k)) << k;
  w.SetShowAspectsToAxes(true);
  for (int k : {19, 20, 21, 22}) EXPECT_TRUE(c.chart->IsObjectActive(k)) << k;
  w.SetParallel(true);
  EXPECT_TRUE(w.Aspects->GetParallel());
  // The marker switches live in the layout record.
  w.SetShowPlanetPosDots(true);
  w.SetShowObjPosTriangles(false);
  w.SetShowObjPosLines(true);
  EXPECT_TRUE(w.ChartDims->ShowPlanetPosDots && !w.ChartDims->ShowObjPosTriangles && w.ChartDims->ShowObjPosLines);
  EXPECT_TRUE(w.GetShowPlanetPosDots() && !w.GetShowObjPosTriangles() && w.GetShowObjPosLines());
}

TEST_F(NatalWheelTest, DesignChosenAtEachPaint) {
  auto c = MakeChart();
  struct Case {
    const char* what;
    bool chart, aspects, printing, harmonic, external;
    double harmonicNumber;
    const char* design;
  };
  const Case cases[] = {
      {"no chart", false, false, false, false, false, 4, "Orvana standard wheel with aspects"},
      {"aspects", true, true, false, false, false, 4, "Orvana standard wheel with aspects"},
      {"no aspects", true, false, false, false, false, 4, "Orvana standard wheel without aspects"},
      {"printed", true, false, true, false, false, 4, "Orvana 2nd wheel with small aspects' circle"},
      {"harmonic", true, false, false, true, false, 4, "Orvana harmonic wheel with aspects"},
      {"harmonic 0", true, false, false, true, false, 0, "Orvana standard wheel without aspects"},
      {"external", true, false, false, false, true, 4, "kept"},
  };
  for (const Case& k : cases) {
    Recorded rec(300, k.chart ? c.chart.get() : nullptr);
    TNatalWheel& w = rec.w;
    c.chart->FHarmonicChart = k.harmonic;
    c.chart->FNHarmonic = k.harmonicNumber;
    w.SetShowAspects(k.aspects);
    w.Printing = k.printing;
    w.ExternalWheelDesign = k.external;
    w.ChartDims->DesignName = "kept";
    w.Paint();
    EXPECT_EQ(w.ChartDims->DesignName, k.design) << k.what;
    EXPECT_EQ(w.ChartDims->ShowAspects, k.aspects) << k.what;  // the switch survives the design
    w.Printing = false;
  }
  c.chart->FHarmonicChart = false;

  // Colour passes by background; the zodiac outline rings take the set's grey or foreground.
  struct Colours {
    bool white, bw;
    TColor cusps, ring, zodiacRing;
  };
  const Colours passes[] = {{true, false, 0x808080, clBlack, 0x808080},
                            {false, false, 0xC0C0C0, clWhite, 0xC0C0C0},
                            {true, true, clBlack, clBlack, clBlack},
                            {false, true, clWhite, clWhite, clWhite}};
  for (const Colours& p : passes) {
    TNatalWheel w(nullptr);
    w.SetWhiteBackground(p.white);
    w.SetBlackAndWhite(p.bw);
    w.InitTNatalWheel(0);
    EXPECT_EQ(w.ChartDims->CuspColors[3], p.cusps) << p.white << p.bw;
    EXPECT_EQ(w.ChartDims->RingColors[TNatalChartDims::kR40], p.ring) << p.white << p.bw;
    EXPECT_EQ(w.ChartDims->RingColors[TNatalChartDims::kR30], p.zodiacRing) << p.white << p.bw;
    EXPECT_EQ(w.ChartDims->RingTickColors[TNatalChartDims::kR60], p.zodiacRing) << p.white << p.bw;
  }
}

TEST_F(NatalWheelTest, RingsOnTheRasterMatchTheDesign) {
  for (int side : {480, 1000}) {  // below and above the size where circles become polylines
    auto c = MakeChart();
    const double R = side * 0.5 - 1;
    const double Ri = R - static_cast<int>(side * 0.45 * 0.5);
    for (bool withChart : {false, true}) {
      Raster r(side);
      if (withChart) r.w.SetChartObjects(c.chart.get());
      r.w.SetShowAspects(false);
      r.w.Paint();
      const Pass outer = Capture(r.w);
      const std::string what = std::to_string(side) + (withChart ? " chart" : " no chart");
      // A ring r of the design is drawn with the whole radius trunc(r * RadiusX). Without a
      // chart the house ring is not drawn and the centre marker follows; with one, cusp and
      // axis lines meet in the middle, so only the rings outside them are looked at.
      auto px = [](double r, double radius) { return std::trunc(r * radius); };
      std::vector<double> want = {px(1.0, R), px(0.87, R), px(0.84, R)};
      if (!withChart) want.push_back(px(0.04, R));
      ExpectRings(r, {outer}, want, what);

      // With the inner wheel the glyphs of two wheels would hide every ray: the chart keeps
      // its cusps and axes only.
      Pass outerAgain = outer;
      if (withChart) {
        KeepOnly(*c.chart, 99, 99);
        r.Repaint();
        outerAgain = Capture(r.w);
      }
      r.w.SetSecondPlaneType(9);
      r.w.SetWheelInside(true);
      r.Repaint();
      const Pass inner = Capture(r.w);
      EXPECT_NEAR(inner.radius, Ri, 1e-9);
      want = {px(1.0, R), px(0.87, R), px(0.84, R), px(1.0, Ri), px(0.87, Ri), px(0.84, Ri)};
      want.push_back(withChart ? px(0.25, Ri) : px(0.04, R));
      ExpectRings(r, {outerAgain, inner}, want, what + " inner wheel");
      testing_support::SaveTestImage(r.bmp, "natal-inner-" + std::string(withChart ? "chart-" : "empty-") + std::to_string(side));
    }
  }
}

TEST_F(NatalWheelTest, SunMarkerAndAscendantAgainstTheLibrary) {
  const Oracle o = AskLibrary();
  auto c = MakeChart();
  for (int side : {480, 1000}) {
    Raster r(side);
    r.w.SetChartObjects(c.chart.get());
    r.w.SetShowAspects(false);
    r.w.SetStartHousesAtPoint(starthousesAsc);
    r.w.Paint();
    const double R = side * 0.5 - 1;
    const int cx = side / 2, cy = side / 2;
    // The tip of the Sun's triangle: on the object ring at 180 - L + Asc.
    const double t = Mod360(180 - o.lon[1] + o.asc) * kRad;
    const double r10 = r.w.ChartDims->R10PlanetsOuterRadius;
    const int x = cx + static_cast<int>((R - 1) * r10 * std::cos(t));
    const int y = cy + static_cast<int>((R - 1) * r10 * std::sin(t));
    const TColor sun = Stored(r.w.CurrentColors->ColorTable[TInternalColors::kObject + 1]);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) found = found || r.bmp.Color(x + dx, y + dy) == sun;
    EXPECT_TRUE(found) << side << ": no Sun colour near " << x << "," << y;

    // The Ascendant line lies on the centre row, left of the centre, from the axis line's
    // outer end to its inner end (on the right, glyph discs may cover the Descendant).
    for (int dir : {-1}) {
      int onRow = 0, offRow = 0, n = 0;
      for (double f = 0.1; f <= 0.7; f += 1.0 / R) {
        const int px = cx + dir * static_cast<int>(f * R);
        ++n;
        onRow += Dark(r.bmp.Color(px, cy)) ? 1 : 0;
        offRow += (Dark(r.bmp.Color(px, cy - 4)) ? 1 : 0) + (Dark(r.bmp.Color(px, cy + 4)) ? 1 : 0);
      }
      EXPECT_GT(onRow, n * 8 / 10) << side << " dir " << dir;  // glyph discs may break it
      EXPECT_LT(offRow, n / 2) << side << " dir " << dir;  // of 2n samples off the row
    }
    if (side == 480) testing_support::SaveTestImage(r.bmp, "natal-no-aspects");
  }
}

TEST_F(NatalWheelTest, AspectLinesJoinThePairsOfAnIndependentSearch) {
  const Oracle o = AskLibrary();
  auto c = MakeChart();
  KeepOnly(*c.chart, 1, 10);
  Recorded rec(480, c.chart.get());
  TNatalWheel& w = rec.w;
  const host::TRecordingCanvas& canvas = rec.canvas;
  w.SetShowAspects(true);
  w.SetStartHousesAtPoint(starthousesAsc);
  w.SetShowSolidPromil(0);  // every aspect line solid
  w.Paint();

  // Aspects from the library's longitudes, the catalogue's natal orbs and active kinds, and
  // the objects' weights; pairs within a hundredth of a degree of an orb's edge are left out.
  std::set<std::pair<int, int>> want, unsure;
  for (int i = 1; i <= 10; ++i)
    for (int f = i + 1; f <= 10; ++f) {
      double d = std::fabs(Mod360(o.lon[i] - o.lon[f]));
      if (d > 180) d = 360 - d;
      for (int k = 1; k <= 19; ++k) {
        if (!TChartAspects::global_active_aspect[k]) continue;
        const double orb = std::min(TChartAspects::singleorb[k], 30.0) * c.chart->GetObjectWeight(i) *
                           c.chart->GetObjectWeight(f);
        const double off = std::fabs(d - TChartAspects::aspectangle[k]);
        if (std::fabs(off - orb) < 0.01) unsure.insert({i, f});
        if (off < orb) want.insert({i, f});
      }
    }
  ASSERT_GE(want.size(), 5u);

  const double rx = static_cast<int>(w.RadiusX) * w.ChartDims->RadiusAspectsLines;
  auto point = [&](int k) {
    const double t = Mod360(180 - o.lon[k] + o.asc) * kRad;
    return std::pair<int, int>(240 + static_cast<int>(rx * std::cos(t)), 240 + static_cast<int>(rx * std::sin(t)));
  };
  auto near = [](std::pair<int, int> p, int x, int y) { return std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1; };
  std::set<std::pair<int, int>> got;
  for (const auto& rec : canvas.RecordsOf(TCanvasOp::LineTo)) {
    const int x0 = rec.Coords[0], y0 = rec.Coords[1], x1 = rec.Coords[2], y1 = rec.Coords[3];
    if (std::fabs(std::hypot(x0 - 240, y0 - 240) - rx) > 1.5 || std::fabs(std::hypot(x1 - 240, y1 - 240) - rx) > 1.5)
      continue;  // not a chord of the aspect circle
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= 10; ++i)
      for (int f = 1; f <= 10; ++f)
        if (i != f && near(point(i), x0, y0) && near(point(f), x1, y1)) pairs.push_back({std::min(i, f), std::max(i, f)});
    ASSERT_FALSE(pairs.empty()) << "a chord between no two objects: " << x0 << "," << y0 << " " << x1 << "," << y1;
    bool known = false;
    for (const auto& p : pairs) known = known || want.count(p) || unsure.count(p);
    EXPECT_TRUE(known) << "a line no aspect stands for, between " << pairs[0].first << " and " << pairs[0].second;
    for (const auto& p : pairs) got.insert(p);
  }
  for (const auto& p : want)
    if (!unsure.count(p)) {
      EXPECT_TRUE(got.count(p)) << "no line for " << p.first << "-" << p.second;
    }
}

TEST_F(NatalWheelTest, LifetimesOfWheelAndChart) {
  {
    Raster r(300);
    r.w.Paint();  // no chart
    r.w.Recompute();
  }
  {
    auto c = MakeChart();
    Raster r(300);
    r.w.SetChartObjects(c.chart.get());
    r.w.SetWheelInside(true);
    r.w.Paint();
    c.chart.reset();
    EXPECT_EQ(r.w.ChartObjects, nullptr);
    // The aspect set's object sets follow the chart: its orbs no longer read the freed one.
    EXPECT_EQ(r.w.Aspects->GetR1(), nullptr);
    EXPECT_EQ(r.w.Aspects->GetR2(), nullptr);
    EXPECT_DOUBLE_EQ(r.w.Aspects->GetMaxAspectOrbExt(1, 1, 2), TChartAspects(nullptr, nullptr, 0).GetMaxAspectOrbExt(1, 1, 2));
    r.Repaint();
    r.w.Recompute();
  }
  {
    auto c = MakeChart();
    {
      TNatalWheel w(nullptr, c.chart.get(), 0);
      w.Paint();  // 0 by 0 pixels: the base's size
      EXPECT_EQ(c.chart->GraphCount(), 1);
    }
    EXPECT_EQ(c.chart->GraphCount(), 0);
    c.chart->ComputeChart();  // invalidates no freed wheel
  }
}

TEST_F(NatalWheelTest, OneRadiusBlackAndWhiteAndDarkBackground) {
  auto c = MakeChart();
  {
    Recorded rec(480, c.chart.get());
    TNatalWheel& w = rec.w;
    const host::TRecordingCanvas& canvas = rec.canvas;
    w.SetPlanetsOnOneRadius(true);
    w.Paint();
    // Every shown glyph's disc on the one radius R10 - 0.1.
    const double rg = (w.ChartDims->R10PlanetsOuterRadius - 0.1) * w.RadiusX;
    int glyphs = 0;
    for (int k = 0; k < 99; ++k) {
      if (!c.chart->ShowGlyph(k)) continue;
      ++glyphs;
      const double t = w.GlyphAngles[k] * kRad;
      const int x = 240 + static_cast<int>(rg * std::cos(t)), y = 240 + static_cast<int>(rg * std::sin(t));
      bool disc = false;
      for (const auto& rec : canvas.RecordsOf(TCanvasOp::Ellipse))
        disc = disc || (std::abs((rec.Coords[0] + rec.Coords[2]) / 2 - x) <= 1 && std::abs((rec.Coords[1] + rec.Coords[3]) / 2 - y) <= 1);
      EXPECT_TRUE(disc) << k;
    }
    EXPECT_GT(glyphs, 10);
  }
  {
    Raster r(480);
    r.w.SetChartObjects(c.chart.get());
    r.w.SetBlackAndWhite(true);
    r.w.Paint();
    std::set<TColor> colours;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 480; ++x) colours.insert(r.bmp.Color(x, y));
    for (TColor col : colours)
      EXPECT_TRUE((col & 0xFF) == ((col >> 8) & 0xFF) && (col & 0xFF) == ((col >> 16) & 0xFF)) << std::hex << col;
    testing_support::SaveTestImage(r.bmp, "natal-black-and-white");
  }
  {
    Raster r(480, clBlack);
    r.w.SetChartObjects(c.chart.get());
    r.w.SetWhiteBackground(false);
    r.w.Paint();
    // The zodiac belt's outer circle in white on the left.
    bool white = false;
    for (int x = 0; x <= 3; ++x) white = white || r.bmp.Color(x, 243) == clWhite;
    EXPECT_TRUE(white);
    testing_support::SaveTestImage(r.bmp, "natal-dark");
  }
}

TEST_F(NatalWheelTest, FixedZodiacAndTheMarkedAspectObject) {
  auto c = MakeChart();
  Recorded rec(480, c.chart.get());
  TNatalWheel& w = rec.w;
  host::TRecordingCanvas& canvas = rec.canvas;
  w.ChartDims->SetStartChart1FromAsc(false);
  w.Paint();
  EXPECT_DOUBLE_EQ(w.ReferenceLongitude, 0);
  EXPECT_DOUBLE_EQ(w.SignStartAngles[1], 180);  // 0 Aries at the left

  // With one active object in the aspect-object set, its glyph alone gets a ring.
  TQorActiveObjects only(nullptr);
  only = *c.chart;  // the chart's glyph flags
  only.DeactivateAllObjects();
  only.ActivateObject(1);
  w.SetActiveAspObjects(&only);
  auto rings = [&] {
    canvas.Clear();
    w.Paint();
    std::vector<host::TCanvasRecord> found;
    const int want = static_cast<int>(w.GlyphHalfSize * 2 * w.RadiusX / w.Width);
    for (const auto& rec : canvas.RecordsOf(TCanvasOp::Arc))
      if ((rec.Coords[2] - rec.Coords[0]) / 2 == want && rec.Pen.Color == w.CurrentColors->Foreground) found.push_back(rec);
    return found;
  };
  const auto one = rings();
  ASSERT_EQ(one.size(), 1u);
  const double t = w.GlyphAngles[1] * kRad, f = w.GlyphRadiusFactors[1];
  EXPECT_NEAR((one[0].Coords[0] + one[0].Coords[2]) / 2, 240 + f * w.RadiusX * std::cos(t), 1.5);
  EXPECT_NEAR((one[0].Coords[1] + one[0].Coords[3]) / 2, 240 + f * w.RadiusY * std::sin(t), 1.5);
  only.ActivateObject(2);
  EXPECT_TRUE(rings().empty());
}

// The design editor's highlighting: the edited ring is drawn again on top of everything;
// for the object ring's two circles they come first in yellow, and the ring between them is
// filled yellow on the own surface.
TEST_F(NatalWheelTest, DesignEditorHighlightsTheEditedRing) {
  Recorded rec(480);
  TNatalWheel& w = rec.w;
  TNatalChartDims& d = *w.ChartDims;
  w.ExternalWheelDesign = true;
  w.ShowDesignedAreas = true;
  d.ShowAllWheel();  // every circle shown
  d.RadiusAspectsCircle = 0.35;  // apart from the house ring's inner circle
  const double R = w.Width * 0.5 - 1;
  auto arcRadius = [](const host::TCanvasRecord& r) { return (r.Coords[2] - r.Coords[0]) / 2; };
  d.EditedRadius = 0;
  w.Paint();
  const size_t plain = rec.canvas.Records().size();
  const std::pair<int, double> cases[] = {{1, 1.0},  {2, 0.97}, {3, 0.45}, {4, 0.82},
                                          {5, 0.8},  {6, 0.69}, {7, 0.67}, {8, 0.65},
                                          {9, 0.4},  {10, 0.35}, {11, 0.04}, {12, -1}};
  for (const auto& [edited, radius] : cases) {
    rec.canvas.Clear();
    d.EditedRadius = edited;
    w.Paint();
    const auto& all = rec.canvas.Records();
    const bool objectRing = edited == 2 || edited == 3;
    if (objectRing) {  // the two yellow circles ahead of the wheel
      ASSERT_GE(all.size(), 2u);
      for (int k : {0, 1}) {
        EXPECT_EQ(all[k].Op, TCanvasOp::Arc) << edited;
        EXPECT_EQ(all[k].Pen.Color, clYellow) << edited;
        EXPECT_EQ(arcRadius(all[k]), static_cast<int>((k == 0 ? 0.97 : 0.45) * R)) << edited;
      }
    }
    const size_t before = plain + (objectRing ? 2 : 0);
    ASSERT_GE(all.size(), before) << edited;
    std::set<int> radii;
    for (size_t k = before; k < all.size(); ++k)
      if (all[k].Op == TCanvasOp::Arc) radii.insert(arcRadius(all[k]));
    if (radius < 0)
      EXPECT_TRUE(radii.empty()) << edited;
    else
      EXPECT_EQ(radii, std::set<int>{static_cast<int>(radius * R)}) << edited;
  }

  // On the own surface the object ring is filled, and only while it is the edited ring.
  for (int edited : {2, 4}) {
    TNatalWheel own(nullptr);
    own.SetDimensions(240, 240);
    own.ExternalWheelDesign = true;
    own.ShowDesignedAreas = true;
    own.ChartDims->ShowAllWheel();
    own.ChartDims->SetWhiteBgColor();  // no yellow of the design's own
    own.ChartDims->EditedRadius = edited;
    own.Paint();
    const host::TBitmap& surface = own.SurfaceBitmap();
    int inRing = 0, yellow = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 240; ++x) {
        const double r = std::hypot(x - 120, y - 120) / 119;
        if (r < 0.47 || r > 0.95) continue;
        ++inRing;
        yellow += surface.Color(x, y) == clYellow ? 1 : 0;
      }
    if (edited == 2)
      EXPECT_GT(yellow, inRing * 7 / 10);
    else
      EXPECT_EQ(yellow, 0);
  }
}

// Markers of an object: the position line across the ring and the triangle at its true
// angle, the dot at its glyph angle, the aspect-circle pixel at its true angle. The standard
// designs write the marker switches, so the wheel keeps the design it has.
TEST_F(NatalWheelTest, MarkersOfTheSun) {
  auto c = MakeChart();
  Recorded rec(480, c.chart.get());
  TNatalWheel& w = rec.w;
  w.ExternalWheelDesign = true;
  w.SetShowObjPosLines(true);
  w.SetShowPlanetPosDots(true);
  w.Paint();
  const TNatalChartDims& d = *w.ChartDims;
  const TColor sun = w.CurrentColors->ColorTable[TInternalColors::kObject + 1];
  const double R = w.RadiusX, t = w.ObjectAngles[1] * kRad, g = w.GlyphAngles[1] * kRad;
  auto at = [&](double r, double a) {
    return std::pair<int, int>(240 + static_cast<int>(r * R * std::cos(a)), 240 + static_cast<int>(r * R * std::sin(a)));
  };
  const double r10 = d.R10PlanetsOuterRadius;
  bool line = false, triangle = false, dot = false, pixel = false;
  for (const auto& r : rec.canvas.Records()) {

    const auto& k = r.Coords;
    if (r.Op == TCanvasOp::LineTo && r.Pen.Color == sun) {
      const auto a = at(r10 + 0.02, t), b = at(r10 - 0.02, t);
      line = line || (k[0] == a.first && k[1] == a.second && k[2] == b.first && k[3] == b.second);
      const int tipX = 240 + static_cast<int>((R - 1) * r10 * std::cos(t));
      const int tipY = 240 + static_cast<int>((R - 1) * r10 * std::sin(t));
      triangle = triangle || (k[0] == tipX && k[1] == tipY);
    }
    if (r.Op == TCanvasOp::Arc && r.Pen.Color == d.PlanetDotsColor) {
      const auto c = at(d.PlanetDotsRadius, g);
      const int size = static_cast<int>(d.PlanetDotsRadiusRadius * R);
      dot = dot || ((k[0] + k[2]) / 2 == c.first && (k[1] + k[3]) / 2 == c.second && (k[2] - k[0]) / 2 == size);
    }
    if (r.Op == TCanvasOp::SetPixel && r.Color == sun) {
      const auto p = at(d.RadiusAspectsCircleMarkDots, t);
      pixel = pixel || (k[0] == p.first && k[1] == p.second);
    }
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(triangle);
  EXPECT_TRUE(dot);
  EXPECT_TRUE(pixel);
}

// Planes whose axes are not an ecliptic cross show no aspects among the axes.
TEST_F(NatalWheelTest, AxesAspectsByPlane) {
  auto c = MakeChart();
  TNatalWheel w(nullptr, c.chart.get(), 0);
  for (int plane : {0, 9, 2, 27, 8, 4, 6, 7, 1, 25, 5, 28, 33, 3}) {
    w.InitTNatalWheel(plane);
    const bool ecliptic = plane == 0 || plane == 9 || plane == 2 || plane == 27 || plane == 8;
    EXPECT_EQ(w.Aspects->CzyWyswtlPomParaObj(19, 22) != 0, ecliptic) << plane;
    EXPECT_NE(w.Aspects->CzyWyswtlPomParaObj(1, 2), 0) << plane;
  }
}

}  // namespace

namespace {

// Each built-in design drawn with a chart (the wheel keeps the design it is given), saved
// for looking at; every design draws a picture of its own.
TEST_F(NatalWheelTest, EveryDesignDrawsItsOwnPicture) {
  auto c = MakeChart();
  const std::pair<const char*, void (TNatalChartDims::*)()> designs[] = {
      {"A", &TNatalChartDims::ShowAllWheel},
      {"B", &TNatalChartDims::SetStandardWheel},
      {"C", &TNatalChartDims::SetStandardWheelWithNoAsp},
      {"D", &TNatalChartDims::SetStandardWheelVer2},
      {"E", &TNatalChartDims::SetStandardWheelBasic},
      {"F", &TNatalChartDims::SetStandardWheelBasicVer2},
      {"G", &TNatalChartDims::ShowNothingWheel},
      {"H", &TNatalChartDims::SetHarmonicWheel},
      {"I", &TNatalChartDims::SetHarmonicWheelNoAspects},
  };
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const auto& [letter, design] : designs) {
    Raster r(480);
    r.w.SetChartObjects(c.chart.get());
    r.w.ChartDims->SetAutoComponentUpdate(true);  // the wheel applies no design of its own
    (r.w.ChartDims->*design)();
    r.w.Paint();
    testing_support::SaveTestImage(r.bmp, std::string("natal-design-") + letter);
    for (const auto& earlier : pictures) EXPECT_NE(earlier, r.bmp.Indices()) << letter;
    pictures.push_back(r.bmp.Indices());
  }
}

}  // namespace
