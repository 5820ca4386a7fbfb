// The objects on both wheels, the natal wheel and the multi-wheel with one to six charts, with
// real charts: an object without a position leaves no ink, and after the glyph spreading no two
// glyph cells overlap and no glyph stands more than 45 degrees from its object.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AstroGraph/Natlwhel.h"
#include "AstroGraph/SpreadRule.h"
#include "MultiwheelFixture.h"
#include "core/Chartsettings.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "support/RasterDump.h"

namespace {

using mwtest::MultiWheelTest;

struct Place {
  const char* name;
  int y, mo, d, h, mi;
  double lon, lat;
};

// Six moments and places, two of them far north and far south.
const Place kPlaces[6] = {
    {"52N", 2000, 1, 1, 12, 0, 21.0, 52.25},        {"33S", 1990, 6, 1, 0, 0, -70.0, -33.0},
    {"64.8N", 1985, 10, 17, 7, 30, 18.9, 64.8},     {"51N", 2024, 3, 20, 3, 6, 0.0, 51.5},
    {"70S", 1969, 7, 20, 20, 17, 139.7, -70.0},     {"37N", 2012, 12, 21, 11, 11, -122.4, 37.8},
};

// The default objects, or 33 with glyphs (the planets, nodes, Lilith and Selena, the minor
// axes, the asteroids and centaurs with files, the Part of Fortune and the Witte bodies),
// computed with the chart.
void ThirtyThree(TChartObjects& c) {
  c.SetChangeSavedState(true);
  for (int k : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18,
                23, 24, 25, 26, 51, 52, 58, 59, 60, 64, 65, 66, 67, 68, 69, 70})
    c.ActivateObject(k);
  c.SetChangeSavedState(false);
  c.ComputeChart();
}

// ---- An object without a position ----

// Switched on after the chart was computed: active, with its glyph, without a position.
void SwitchOnUncomputed(TChartObjects& c, int object) {
  c.SetChangeSavedState(true);
  c.ActivateObject(object);
  c.SetChangeSavedState(false);
}

TEST_F(MultiWheelTest, AnObjectWithoutAPositionLeavesNoInk) {
  constexpr int kSide = 360;
  theCS()->ShowWheelDegrees = 1;  // the degree numbers beside the glyphs too
  struct Case {
    const char* name;
    int charts;  // 0: the natal wheel
    std::function<void(TNatalWheel&)> natal;
    std::function<void(TMultiWheel&)> multi;
  } cases[] = {
      {"natal wheel with aspects", 0, [](TNatalWheel&) {}, nullptr},
      {"natal wheel, glyphs on one radius", 0, [](TNatalWheel& w) { w.SetPlanetsOnOneRadius(true); }, nullptr},
      {"natal wheel without aspects", 0, [](TNatalWheel& w) { w.SetShowAspects(false); }, nullptr},
      {"1 chart", 1, nullptr, [](TMultiWheel&) {}},
      {"1 chart, midpoints", 1, nullptr, [](TMultiWheel& w) { w.GetWheelBeltDims(0)->WheelPresentationType = 1; }},
      {"1 chart, every mark", 1, nullptr,
       [](TMultiWheel& w) {
         TWheelBeltDims* b = w.GetWheelBeltDims(0);
         b->ShowObjPosLines = b->ShowPlanetPosDots = b->ShowObjPosTriangles2 = true;
         b->RTriangleMarker1Show = b->RSimpleMarker1Show = b->ShowAspectsObjMarkers = true;
         b->ObjectGlyphHalo = true;
       }},
      {"2 charts", 2, nullptr, [](TMultiWheel&) {}},
      {"2 charts, glyphs on one radius", 2, nullptr,
       [](TMultiWheel& w) {
         for (int i = 0; i < 2; ++i) w.GetWheelBeltDims(i)->ObjectsOnOneRadius = true;
       }},
      {"3 charts", 3, nullptr, [](TMultiWheel&) {}},
      {"4 charts", 4, nullptr, [](TMultiWheel&) {}},
      {"5 charts", 5, nullptr, [](TMultiWheel&) {}},
      {"6 charts", 6, nullptr, [](TMultiWheel& w) { w.MWDims->W6_InitDims_UrUrKonPro1Pro1Tran(); }},
  };
  // A virtual body, and an asteroid whose file the ephemeris folder lacks (Interamnia).
  for (int object : {75, 54}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + ", object " + std::to_string(object);
      const int n = std::max(1, c.charts);
      std::vector<Chart> charts;
      for (int i = 0; i < n; ++i) {
        const Place& p = kPlaces[i];
        charts.push_back(MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat));
      }
      host::TBitmap without(kSide, kSide), with(kSide, kSide);
      std::unique_ptr<TCustomWheel> wheel;
      if (c.charts == 0) {
        auto w = std::make_unique<TNatalWheel>(nullptr);
        w->SetChartObjects(charts[0].chart.get());
        c.natal(*w);
        wheel = std::move(w);
      } else {
        auto w = std::make_unique<TMultiWheel>(nullptr);
        w->SetNumberOfWheels(n);
        for (int i = 0; i < n; ++i) w->GetWheelBeltDims(i)->SetChartObjects(charts[i].chart.get());
        c.multi(*w);
        w->SetWhiteBackground(true);
        w->SetTransparent(false);
        wheel = std::move(w);
      }
      wheel->Visible = false;
      wheel->SetWidth(kSide);
      wheel->SetHeight(kSide);
      for (host::TBitmap* bmp : {&without, &with}) {
        if (bmp == &with)
          for (Chart& ch : charts) {
            SwitchOnUncomputed(*ch.chart, object);
            ASSERT_TRUE(ch.chart->ShowGlyph(object)) << what;
            ASSERT_FALSE(ch.chart->HasPosition(object)) << what;
          }
        bmp->Fill(clWhite);
        wheel->SetBitmapCanvas(&bmp->Canvas());
        wheel->Paint();
      }
      EXPECT_EQ(testing_support::DifferentPixels(without, with), 0) << what;
    }
  }
}

// ---- Glyphs apart and near their objects ----

struct Spread : wheeltest::SpreadReading {
  double cellScale = 1;
};

// A wheel that measures every glyph spreading it runs.
template <class Wheel>
class Measured : public Wheel {
 public:
  using Wheel::Wheel;
  std::vector<Spread> spreads;

  int PoprawPozycjeObiektowRadius(double outerR, double innerR, double outerMargin, double innerMargin,
                                  double glyphScale, double marginScale, bool outward,
                                  TSortDisplayWheelObjsType start, double* angles, double* radii,
                                  int showAxesGlyphs, TChartObjects* chart) override {
    double objectAngles[99];
    std::copy(angles, angles + 99, objectAngles);
    const int r = Wheel::PoprawPozycjeObiektowRadius(outerR, innerR, outerMargin, innerMargin, glyphScale,
                                                     marginScale, outward, start, angles, radii,
                                                     showAxesGlyphs, chart);
    const double M = std::max(this->Width, this->Height);
    Note(wheeltest::ReadSpread(Shown(chart, 0), objectAngles, angles, [&](int o) { return radii[o] * M / 2; },
                 this->GlyphHalfSize));
    return r;
  }
  void PoprawPozycjeObiektow(double* angles, int showAxesGlyphs, TChartObjects* chart, double radius) override {
    double objectAngles[99];
    std::copy(angles, angles + 99, objectAngles);
    Wheel::PoprawPozycjeObiektow(angles, showAxesGlyphs, chart, radius);
    // Object 0 never takes part on one radius.
    const double r = std::max(this->Width, this->Height) / 2 * radius;
    Note(wheeltest::ReadSpread(Shown(chart, 1), objectAngles, angles, [&](int) { return r; }, this->GlyphHalfSize));
  }

 private:
  std::vector<int> Shown(const TChartObjects* chart, int first) const {
    std::vector<int> shown;
    for (int o = first; o < 99; ++o)
      if (chart->ShowGlyph(o) && chart->HasPosition(o)) shown.push_back(o);
    return shown;
  }
  void Note(const wheeltest::SpreadReading& reading) {
    Spread s;
    static_cast<wheeltest::SpreadReading&>(s) = reading;
    s.cellScale = this->GlyphCellScale;
    spreads.push_back(s);
  }
};

// Every natal design, with the default objects and with 33, at four places and two sizes,
// glyphs spread over the ring and on one radius. The aspect lines, which the spreading does not
// see, are left out (they are most of a crowded wheel's paint).
TEST_F(MultiWheelTest, NatalGlyphsApartAndNearTheirObjects) {
  using Design = void (TNatalChartDims::*)();
  const std::pair<const char*, Design> designs[] = {
      {"A", &TNatalChartDims::ShowAllWheel},           {"B", &TNatalChartDims::SetStandardWheel},
      {"C", &TNatalChartDims::SetStandardWheelWithNoAsp}, {"D", &TNatalChartDims::SetStandardWheelVer2},
      {"E", &TNatalChartDims::SetStandardWheelBasic},  {"F", &TNatalChartDims::SetStandardWheelBasicVer2},
      {"G", &TNatalChartDims::ShowNothingWheel},       {"H", &TNatalChartDims::SetHarmonicWheel},
      {"I", &TNatalChartDims::SetHarmonicWheelNoAspects},
  };
  int shrunk = 0, spreads = 0;
  for (bool many : {false, true}) {
    for (int place : {0, 1, 2, 4}) {
      const Place& p = kPlaces[place];
      Chart chart = MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat);
      if (many) ThirtyThree(*chart.chart);
      for (const auto& [name, design] : designs) {
        for (int side : {100, 700}) {
          for (bool oneRadius : {false, true}) {
            if (oneRadius && side != 700) continue;
            host::TRecordingCanvas canvas;
            Measured<TNatalWheel> w(nullptr);
            w.Visible = false;
            w.SetDimensions(side, side);
            w.SetBitmapCanvas(&canvas);
            w.SetChartObjects(chart.chart.get());
            (w.ChartDims->*design)();
            w.ChartDims->SetShowAspects(false);
            w.ExternalWheelDesign = true;
            w.SetPlanetsOnOneRadius(oneRadius);
            w.Paint();
            ASSERT_EQ(w.spreads.size(), 1u);
            const Spread& s = w.spreads[0];
            const std::string what = std::string("design ") + name + " at " + p.name + ", " +
                                     std::to_string(s.objects) + " objects, " + std::to_string(side) +
                                     (oneRadius ? " px, one radius" : " px");
            EXPECT_GE(s.objects, many ? 33 : 11) << what;
            EXPECT_EQ(s.overlaps, 0) << what;
            EXPECT_LE(s.farthest, 45.0) << what;
            shrunk += s.cellScale < 1;
            ++spreads;
          }
        }
      }
    }
  }
  // The crowded wheels needed smaller glyphs; most wheels kept theirs.
  EXPECT_GT(shrunk, 0);
  EXPECT_LT(shrunk, spreads / 2);
}

// The multi-wheel's belts run the same spreading: one to six charts with the default objects
// and with 33, over the ring and on one radius (aspect lines left out as above).
TEST_F(MultiWheelTest, BeltGlyphsApartAndNearTheirObjects) {
  for (bool many : {false, true}) {
    for (int n = 1; n <= 6; ++n) {
      std::vector<Chart> charts;
      for (int i = 0; i < n; ++i) {
        const Place& p = kPlaces[i];
        charts.push_back(MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat));
        if (many) ThirtyThree(*charts.back().chart);
      }
      for (bool oneRadius : {false, true}) {
        for (int side : {oneRadius ? 240 : 800}) {
          host::TRecordingCanvas canvas;
          Measured<TMultiWheel> w(nullptr);
          w.SetNumberOfWheels(n);
          if (n == 6) w.MWDims->W6_InitDims_UrUrKonPro1Pro1Tran();
          for (int i = 0; i < n; ++i) {
            w.GetWheelBeltDims(i)->SetChartObjects(charts[i].chart.get());
            w.GetWheelBeltDims(i)->ObjectsOnOneRadius = oneRadius;
          }
          w.Visible = false;
          w.SetWidth(side);
          w.SetHeight(side);
          w.SetBitmapCanvas(&canvas);
          w.SetShowAspects(false);
          w.Paint();
          ASSERT_EQ(static_cast<int>(w.spreads.size()), n);
          for (int b = 0; b < n; ++b) {
            const Spread& s = w.spreads[b];
            const std::string what = std::to_string(n) + " charts, belt " + std::to_string(b) + ", " +
                                     std::to_string(s.objects) + " objects, " + std::to_string(side) +
                                     (oneRadius ? " px, one radius" : " px");
            EXPECT_EQ(s.overlaps, 0) << what;
            EXPECT_LE(s.farthest, 45.0) << what;
          }
        }
      }
    }
  }
}


// ---- What the raster shows: the glyphs as drawn ----

// Each glyph drawn in a colour of its own (exact colours of the palette's cube), with position
// marks, aspects and degree numbers off: the pairs of glyphs whose ink touches or overlaps on the
// raster, where one glyph's pixels border another's.
class GlyphInk {
 public:
  // Gives each object of the chart that has a glyph and a position its own colour in `colours`.
  GlyphInk(const TChartObjects& chart, TInternalColors& colours) {
    int n = 0;
    for (int o = 0; o < 99; ++o) {
      if (!chart.ShowGlyph(o) || !chart.HasPosition(o)) continue;
      // 51..204 in steps of 51 per channel, greys left out.
      int r, g, b;
      do {
        r = 51 * (1 + n % 4), g = 51 * (1 + n / 4 % 4), b = 51 * (1 + n / 16 % 4);
        ++n;
      } while (r == g && g == b);
      const TColor c = RGBColor(r, g, b);
      colours.ColorTable[TInternalColors::kObject + o] = c;
      object_[c] = o;
    }
  }
  std::vector<std::string> TouchingPairs(const host::TBitmap& bmp) const {
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y + 1 < bmp.Height(); ++y)
      for (int x = 1; x + 1 < bmp.Width(); ++x) {
        const auto a = object_.find(bmp.Color(x, y));
        if (a == object_.end()) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 1}, {0, 1}, {1, 1}}) {
          const auto b = object_.find(bmp.Color(x + dx, y + dy));
          if (b != object_.end() && b->second != a->second)
            pairs.insert(std::minmax(a->second, b->second));
        }
      }
    std::vector<std::string> out;
    for (auto [a, b] : pairs) out.push_back(std::to_string(a) + "/" + std::to_string(b));
    return out;
  }

 private:
  std::map<TColor, int> object_;
};

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += " " + t;
  return s;
}

// Crowded wheels whose glyph cells had to shrink: the glyphs are drawn at the size of the
// shrunken cells, so no two of them touch.
TEST_F(MultiWheelTest, CrowdedGlyphsDrawnApart) {
  for (int place : {0, 2, 4}) {
    const Place& p = kPlaces[place];
    Chart chart = MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat);
    ThirtyThree(*chart.chart);
    for (bool oneRadius : {false, true}) {
      for (int side : {480, 800}) {
        host::TBitmap bmp(side, side);
        bmp.Fill(clWhite);
        Measured<TNatalWheel> w(nullptr);
        w.Visible = false;
        w.SetDimensions(side, side);
        w.SetBitmapCanvas(&bmp.Canvas());
        w.SetChartObjects(chart.chart.get());
        w.ChartDims->SetStandardWheel();
        w.ChartDims->SetShowAspects(false);
        w.ChartDims->ShowObjPosTriangles = false;
        w.ExternalWheelDesign = true;
        w.SetPlanetsOnOneRadius(oneRadius);
        const GlyphInk ink(*chart.chart, *w.CurrentColors);
        w.Paint();
        const std::string what = std::string("natal wheel at ") + p.name + ", " + std::to_string(side) +
                                 (oneRadius ? " px, one radius" : " px");
        ASSERT_EQ(w.spreads.size(), 1u) << what;
        EXPECT_LT(w.spreads[0].cellScale, 1) << what;
        EXPECT_EQ(Joined(ink.TouchingPairs(bmp)), "") << what;
      }
    }
  }
  // A belt of a multi-wheel alone.
  for (int place : {2, 4}) {
    const Place& p = kPlaces[place];
    Chart chart = MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat);
    ThirtyThree(*chart.chart);
    host::TBitmap bmp(800, 800);
    bmp.Fill(clWhite);
    Measured<TMultiWheel> w(nullptr);
    TWheelBeltDims* belt = w.GetWheelBeltDims(0);
    belt->SetChartObjects(chart.chart.get());
    w.Visible = false;
    w.SetWidth(800);
    w.SetHeight(800);
    w.SetWhiteBackground(true);
    w.SetShowAspects(false);
    belt->ShowObjPosTriangles = false;
    const GlyphInk ink(*chart.chart, belt->Colors);
    w.SetBitmapCanvas(&bmp.Canvas());
    w.Paint();
    const std::string what = std::string("belt at ") + p.name;
    ASSERT_EQ(w.spreads.size(), 1u) << what;
    EXPECT_LT(w.spreads[0].cellScale, 1) << what;
    EXPECT_EQ(Joined(ink.TouchingPairs(bmp)), "") << what;
  }
}

}  // namespace
