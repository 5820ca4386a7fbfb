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

#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/Natlwhel.h"
#include "AstroGraph/SpreadRule.h"
#include "MultiwheelFixture.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "support/LogScope.h"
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
    const std::vector<int> objectAt = Objects(bmp);
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y + 1 < bmp.Height(); ++y)
      for (int x = 1; x + 1 < bmp.Width(); ++x) {
        const int a = objectAt[static_cast<size_t>(y) * bmp.Width() + x];
        if (a < 0) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 1}, {0, 1}, {1, 1}}) {
          const int b = objectAt[static_cast<size_t>(y + dy) * bmp.Width() + x + dx];
          if (b >= 0 && b != a) pairs.insert(std::minmax(a, b));
        }
      }
    std::vector<std::string> out;
    for (auto [a, b] : pairs) out.push_back(std::to_string(a) + "/" + std::to_string(b));
    return out;
  }
  // The bounds of one object's ink (empty without any).
  host::TRect InkOf(const host::TBitmap& bmp, int object) const {
    const std::vector<int> objectAt = Objects(bmp);
    host::TRect box;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        if (objectAt[static_cast<size_t>(y) * bmp.Width() + x] == object)
          box = box.United({x, y, x + 1, y + 1});
    return box;
  }

 private:
  // The object whose colour each pixel has, or -1.
  std::vector<int> Objects(const host::TBitmap& bmp) const {
    // Colours looked up once per palette entry.
    int byIndex[256];
    std::fill(byIndex, byIndex + 256, -2);
    std::vector<int> out(bmp.Indices().size());
    for (size_t i = 0; i < out.size(); ++i) {
      int& o = byIndex[bmp.Indices()[i]];
      if (o == -2) {
        const auto it = object_.find(bmp.Color(static_cast<int>(i % bmp.Width()), static_cast<int>(i / bmp.Width())));
        o = it == object_.end() ? -1 : it->second;
      }
      out[i] = o;
    }
    return out;
  }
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

// ---- Short names standing in for glyphs ----

// Bodies the user defined, computed by the library, with no glyph of their own: the wheels
// show them by their short names, "U01" onwards, wider than a glyph cell.
void StandIns(TChartObjects& c, int n) {
  const int bodies[6] = {46, 47, 48, 21, 22, 56};
  c.SetChangeSavedState(true);
  for (int i = 0; i < n; ++i) {
    TVirtActiveBodyRecord* rec = c.VirtObjRecs().Rec(i);
    rec->ObjectType = 3;
    rec->Index = bodies[i];
    c.ActivateObject(75 + i);
  }
  c.SetChangeSavedState(false);
  c.ComputeChart();
}

class StandInTest : public MultiWheelTest {
 protected:
  // Charts at the places with 33 glyphs and six short names.
  static std::vector<Chart> Crowded(std::initializer_list<int> places) {
    std::vector<Chart> charts;
    for (int place : places) {
      const Place& p = kPlaces[place];
      charts.push_back(MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat));
      ThirtyThree(*charts.back().chart);
      StandIns(*charts.back().chart, 6);
    }
    return charts;
  }
};

// One of each wheel, glyphs in colours of their own, without the marks and lines the
// spreading does not see: the pairs of glyphs that touch, the half cell, and the box of the
// name "U01" at the ring's glyph scale.
struct InkPaint {
  std::vector<std::string> touching;
  double half = 0;
  host::TRect name;
};

host::TRect NameBox(TAstrologyGraph& w, double scale) {
  w.SetTurtleScale(scale);
  return w.SzCentredBox("U01");
}

InkPaint PaintNatal(TChartObjects& chart, int side, void (TNatalChartDims::*design)(), bool oneRadius,
                    host::TBitmap& bmp, std::unique_ptr<GlyphInk>& ink) {
  bmp.SetSize(side, side);
  Measured<TNatalWheel> w(nullptr);
  w.Visible = false;
  w.SetDimensions(side, side);
  w.SetBitmapCanvas(&bmp.Canvas());
  w.SetChartObjects(&chart);
  (w.ChartDims->*design)();
  w.ChartDims->SetShowAspects(false);
  w.ChartDims->ShowObjPosTriangles = false;
  w.ExternalWheelDesign = true;
  w.SetPlanetsOnOneRadius(oneRadius);
  ink = std::make_unique<GlyphInk>(chart, *w.CurrentColors);
  w.Paint();
  return {ink->TouchingPairs(bmp), w.GlyphHalfSize, NameBox(w, w.ChartDims->ObjectGlyphFontScale1 * w.GlyphCellScale)};
}

// Belt 0 of a multi-wheel of the charts; the other belts show no glyphs.
InkPaint PaintBelt(const std::vector<TChartObjects*>& charts, int side, bool oneRadius, host::TBitmap& bmp,
                   std::unique_ptr<GlyphInk>& ink) {
  bmp.SetSize(side, side);
  Measured<TMultiWheel> w(nullptr);
  const int n = static_cast<int>(charts.size());
  w.SetNumberOfWheels(n);
  for (int i = 0; i < n; ++i) {
    TWheelBeltDims* b = w.GetWheelBeltDims(i);
    b->SetChartObjects(charts[i]);
    b->ObjectsOnOneRadius = oneRadius;
    b->ShowObjPosTriangles = false;
    b->ShowObjectGlyphs = i == 0;
  }
  w.Visible = false;
  w.SetWidth(side);
  w.SetHeight(side);
  w.SetWhiteBackground(true);
  w.SetShowAspects(false);
  TWheelBeltDims* belt = w.GetWheelBeltDims(0);
  ink = std::make_unique<GlyphInk>(*charts[0], belt->Colors);
  w.SetBitmapCanvas(&bmp.Canvas());
  w.Paint();
  return {ink->TouchingPairs(bmp), w.GlyphHalfSize,
          NameBox(w, belt->ObjectGlyphFontScale * TTFObjectGlyphScale[75] * w.GlyphCellScale)};
}

// A short name where it touches nothing is drawn at the ring's glyph scale, wider than its
// cell (as before). Three of them beside the Sun would touch: each is drawn no wider than its
// cell, and nothing touches.
TEST_F(StandInTest, StandInsKeepTheirSizeUnlessTheyWouldTouch) {
  for (bool natal : {true, false}) {
    for (bool crowded : {false, true}) {
      const std::string what = std::string(natal ? "natal wheel" : "belt") + (crowded ? ", beside the Sun" : ", alone");
      Chart chart = MakeChart(2000, 1, 1, 12, 0, 21.0, 52.25);
      const int names = crowded ? 3 : 1;
      StandIns(*chart.chart, names);
      // Beside the Sun, or amid the widest empty arc.
      double lon = chart.chart->getObjLongValue(1) + 1;
      if (!crowded) {
        std::vector<double> at;
        for (int o = 0; o < 75; ++o)
          if (chart.chart->ShowGlyph(o) && chart.chart->HasPosition(o)) at.push_back(chart.chart->getObjLongValue(o));
        std::sort(at.begin(), at.end());
        double widest = 0;
        for (size_t i = 0; i < at.size(); ++i) {
          const double from = at[i], gap = std::fmod(at[(i + 1) % at.size()] - from + 360, 360.0);
          if (gap > widest) widest = gap, lon = from + gap / 2;
        }
        ASSERT_GT(widest, 40) << what;
      }
      lon = std::fmod(lon, 360.0);
      for (int k = 75; k < 75 + names; ++k) {
        ASSERT_TRUE(chart.chart->HasPosition(k)) << what;
        chart.chart->setObjLongitude(k, lon);
        chart.chart->setObjLongValue(k, lon);
      }

      host::TBitmap bmp;
      std::unique_ptr<GlyphInk> ink;
      const InkPaint p = natal ? PaintNatal(*chart.chart, 700, &TNatalChartDims::SetStandardWheel, false, bmp, ink)
                               : PaintBelt({chart.chart.get()}, 800, false, bmp, ink);
      EXPECT_EQ(Joined(p.touching), "") << what;
      for (int k = 75; k < 75 + names; ++k) {
        const host::TRect drawn = ink->InkOf(bmp, k);
        ASSERT_FALSE(drawn.Empty()) << what;
        const int w = drawn.Width(), h = drawn.Height();
        if (crowded) {
          EXPECT_LE(std::hypot(w, h), 2 * p.half) << what << ", object " << k;
        } else {
          EXPECT_EQ(w, p.name.Width()) << what;
          EXPECT_EQ(h, p.name.Height()) << what;
          EXPECT_GT(w, 2 * p.half) << what;
        }
      }
    }
  }
}

// Crowded wheels with 33 glyphs and six short names, where the ring has room for all as the
// cells measure it: no two glyphs touch on the raster.
TEST_F(StandInTest, CrowdedStandInsFitTheirCells) {
  using Design = void (TNatalChartDims::*)();
  for (int place : {0, 4}) {
    Chart chart = std::move(Crowded({place})[0]);
    for (Design design : {&TNatalChartDims::SetStandardWheel, &TNatalChartDims::SetStandardWheelWithNoAsp}) {
      for (int side : {300, 700}) {
        host::TBitmap bmp;
        std::unique_ptr<GlyphInk> ink;
        const InkPaint paint = PaintNatal(*chart.chart, side, design, false, bmp, ink);
        EXPECT_EQ(Joined(paint.touching), "") << "natal wheel at " << kPlaces[place].name << ", " << side << " px";
      }
    }
  }
  std::vector<Chart> charts = Crowded({2, 0});
  host::TBitmap bmp;
  std::unique_ptr<GlyphInk> ink;
  const InkPaint paint = PaintBelt({charts[0].chart.get(), charts[1].chart.get()}, 800, false, bmp, ink);
  EXPECT_EQ(Joined(paint.touching), "") << "the first of two belts";
}

// ---- Glyphs drawn larger than their cells ----

// Strokes and names are drawn no smaller than the smallest stroke size, so in small or crowded
// rings they can be larger than the fitted cell. The placement stands; the wheel says so with
// the spreading's own line, once a spreading, exactly where the raster shows glyphs touching.
TEST_F(StandInTest, GlyphsThatStillTouchAreSaidOnce) {
  auto check = [](const testing_support::LogScope& log, const InkPaint& paint, bool oneRadius,
                  const std::string& what) {
    int lines = 0;
    for (const std::string& line : log.lines()) {
      if (line.find("too small for its glyphs") == std::string::npos) continue;
      ++lines;
      EXPECT_EQ(line.find(oneRadius ? "TCustomWheel::PoprawPozycjeObiektow(...)"
                                    : "TCustomWheel::PoprawPozycjeObiektowRadius(...)"),
                0u)
          << what;
    }
    EXPECT_EQ(lines, paint.touching.empty() ? 0 : 1) << what << ":" << Joined(paint.touching);
  };
  int said = 0, wheels = 0;
  for (int place : {0, 2}) {
    const Place& p = kPlaces[place];
    for (int names : {0, 6}) {
      Chart chart = MakeChart(p.y, p.mo, p.d, p.h, p.mi, p.lon, p.lat);
      ThirtyThree(*chart.chart);
      if (names) StandIns(*chart.chart, names);
      for (int side : {100, 150, 300, 700}) {
        for (bool oneRadius : {false, true}) {
          testing_support::LogScope log;
          host::TBitmap bmp;
          std::unique_ptr<GlyphInk> ink;
          const InkPaint paint = PaintNatal(*chart.chart, side, &TNatalChartDims::SetStandardWheel, oneRadius, bmp, ink);
          check(log, paint, oneRadius,
                std::string("natal wheel at ") + p.name + " with " + std::to_string(names) + " names, " +
                    std::to_string(side) + (oneRadius ? " px, one radius" : " px"));
          said += !paint.touching.empty();
          ++wheels;
        }
      }
    }
  }
  // Both answers occur.
  EXPECT_GT(said, 0);
  EXPECT_LT(said, wheels);

  // The first belt of two (the belts spread apart, each saying its own).
  std::vector<Chart> charts = Crowded({0, 2});
  for (int side : {150, 800}) {
    for (bool oneRadius : {false, true}) {
      testing_support::LogScope log;
      host::TBitmap bmp;
      std::unique_ptr<GlyphInk> ink;
      const InkPaint paint = PaintBelt({charts[0].chart.get(), charts[1].chart.get()}, side, oneRadius, bmp, ink);
      check(log, paint, oneRadius, "belt at " + std::to_string(side) + (oneRadius ? " px, one radius" : " px"));
    }
  }
}
