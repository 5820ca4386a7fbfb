// Glyph collision avoidance: the one-radius variant's values, the radial variant's rules,
// the radial variant as a property over random longitudes, and the cell that shrinks where
// the passes leave glyphs overlapping or far from their objects.
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "CustwhelFixture.h"
#include "SpreadRule.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "support/LogScope.h"

using wheeltest::HandChart;
using wheeltest::TestWheel;
using wheeltest::WheelTest;

using SpreadTest = WheelTest;

namespace {

constexpr double kPi = std::numbers::pi;

// The radius (fraction of M / 2) on which one glyph cell spans sep degrees of a 480 wheel
// with stroke scale 1 (half a cell is 5.76 pixels).
double RadiusForSep(double sep) { return 5.76 / (240 * std::sin(sep / 2 * kPi / 180)); }

}  // namespace

TEST_F(SpreadTest, OneRadiusValues) {
  // Where the passes leave the two glyphs a cell apart (10 degrees) the cell keeps its size;
  // where too few passes leave them closer, the cell shrinks by tenths until they are.
  struct Case {
    const char* name;
    double a1, a2;
    int passLimit;  // GlyphSpreadPasses
    double r1, r2;
    double cellScale;
  } cases[] = {
      {"100 and 104: converged after three passes", 100, 104, 12, 95.8309, 106.0179, 1},
      {"both at 100", 100, 100, 12, 93.23, 103.28, 1},
      {"across 0/360", 358, 2, 12, 353.8309, 4.0179, 1},
      {"two passes leave them 9.98 apart: a cell of 0.9 and 9 degrees", 100, 104, 1, 96.686, 105.690, 0.9},
      {"no passes: they stay, with a cell that fits 4 degrees", 100, 104, 0, 100, 104, std::pow(0.9, 9)},
  };
  for (const Case& c : cases) {
    TestWheel w;
    w.GlyphSpreadPasses = c.passLimit;
    HandChart chart;
    chart.Show(1, 0);
    chart.Show(2, 0);
    double angles[99] = {};
    angles[1] = c.a1;
    angles[2] = c.a2;
    w.PoprawPozycjeObiektow(angles, 0, &chart, RadiusForSep(10));
    EXPECT_NEAR(angles[1], c.r1, 0.01) << c.name;
    EXPECT_NEAR(angles[2], c.r2, 0.01) << c.name;
    EXPECT_NEAR(w.GlyphCellScale, c.cellScale, 1e-12) << c.name;
    EXPECT_NEAR(w.GlyphHalfSize, 5.76 * c.cellScale, 1e-9) << c.name;
  }
}

TEST_F(SpreadTest, OneRadiusLeavesEarthAndHiddenObjectsAlone) {
  TestWheel w;
  HandChart chart;
  chart.Show(0, 0);
  chart.Show(1, 0);
  chart.Show(3, 0, false);  // active, glyph hidden
  double angles[99] = {};
  angles[0] = 101;
  angles[1] = 100;
  angles[3] = 100.5;
  w.PoprawPozycjeObiektow(angles, 0, &chart, RadiusForSep(10));
  EXPECT_EQ(angles[0], 101);
  EXPECT_EQ(angles[1], 100);
  EXPECT_EQ(angles[3], 100.5);
  EXPECT_EQ(w.GlyphCellScale, 1);
  // The hidden glyph takes part when the wheel counts active objects.
  w.ShowHiddenGlyphIfActiveObj = true;
  w.PoprawPozycjeObiektow(angles, 0, &chart, RadiusForSep(10));
  EXPECT_NE(angles[1], 100);
  EXPECT_GT(std::fabs(angles[3] - angles[1]), 9.9);
  // Half a cell wider than the radius (2.4 pixels): the cell shrinks until it fits the circle,
  // and the two glyphs stand a cell apart, within 45 degrees of their objects.
  double again[99] = {};
  again[1] = 100;
  again[3] = 100.5;
  w.PoprawPozycjeObiektow(again, 0, &chart, 0.01);
  EXPECT_LT(w.GlyphHalfSize, 2.4);
  const double chord = 2 * 2.4 * std::sin(std::fabs(again[3] - again[1]) / 2 * kPi / 180);
  EXPECT_GE(chord, 2 * w.GlyphHalfSize - 1e-9);
  EXPECT_LE(std::fabs(again[1] - 100), 45);
  EXPECT_LE(std::fabs(again[3] - 100.5), 45);
}

TEST_F(SpreadTest, AxesAndHouseGlyphSwitches) {
  TestWheel w;
  HandChart chart;
  double angles[99] = {}, radii[99] = {};
  w.PoprawPozycjeObiektow(angles, 1, &chart, 0.5);
  for (int k = 19; k <= 22; ++k) EXPECT_TRUE(chart.GetShowGlyphFlag(k)) << k;
  EXPECT_FALSE(chart.GetShowGlyphFlag(39));
  w.PoprawPozycjeObiektowRadius(0.9, 0.5, 0, 0, 1, 1, false, sdwotByIncLongPos, angles, radii, 1,
                                &chart);
  for (int k = 39; k <= 50; ++k) EXPECT_TRUE(chart.GetShowGlyphFlag(k)) << k;
  w.PoprawPozycjeObiektowRadius(0.9, 0.5, 0, 0, 1, 1, false, sdwotByIncLongPos, angles, radii, 0,
                                &chart);
  for (int k : {19, 22, 39, 50}) EXPECT_FALSE(chart.GetShowGlyphFlag(k)) << k;
}

namespace {

struct Ring {
  double outerR = 0.85, innerR = 0.55, outerMargin = 0, innerMargin = 0, marginScale = 1;
  // Pixel limits on a 480 wheel with stroke scale 1.
  double half() const { return 480 * 0.012 * marginScale; }
  double outerLim() const { return 240 * outerR - (outerMargin + 1) * half(); }
  double innerLim() const { return 240 * innerR + (innerMargin + 1) * half(); }
};

}  // namespace

TEST_F(SpreadTest, RadialStartEdgesAndOnePairPush) {
  Ring ring;
  for (bool outward : {false, true}) {
    TestWheel w;
    HandChart chart;
    chart.Show(4, 0);
    double angles[99], radii[99];
    for (int k = 0; k < 99; ++k) angles[k] = 10 + k;
    w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 9, 1, outward, sdwotByIncLongPos,
                                  angles, radii, 0, &chart);
    EXPECT_NEAR(angles[4], 14, 1e-9);
    EXPECT_NEAR(radii[4] * 240, outward ? ring.innerLim() : ring.outerLim(), 1e-9);
    EXPECT_NEAR(w.GlyphHalfSize, ring.half(), 1e-12);
  }
  // Two objects one degree apart on the same start radius, inward: the later one in the
  // sweep moves inward by sqrt(4 half^2 - dist^2), the earlier keeps the outer edge.
  TestWheel w;
  HandChart chart;
  chart.Show(1, 0);
  chart.Show(2, 0);
  double angles[99] = {}, radii[99] = {};
  angles[1] = 101;  // work angle 259: first in the sweep
  angles[2] = 100;
  w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, false, sdwotByIncLongPos,
                                angles, radii, 0, &chart);
  const double r = ring.outerLim(), h = ring.half();
  const double dist = 2 * r * std::sin(0.5 * kPi / 180);
  EXPECT_NEAR(radii[1] * 240, r, 1e-9);
  const double pushed = radii[2] * 240;
  EXPECT_LT(pushed, r - std::sqrt(4 * h * h - dist * dist) + 1e-6);
  EXPECT_NEAR(angles[1], 101, 1e-9);
  EXPECT_NEAR(angles[2], 100, 1e-9);
}

TEST_F(SpreadTest, RadialWhoMoves) {
  // Object 7 first in the sweep (screen 101), object 3 after it (screen 100).
  struct Case {
    TSortDisplayWheelObjsType start;
    int kept, moved;
  } cases[] = {{sdwotByIncLongPos, 7, 3}, {sdwotByIncObjID, 3, 7}};
  Ring ring;
  for (const Case& c : cases) {
    TestWheel w;
    HandChart chart;
    chart.Show(7, 0);
    chart.Show(3, 0);
    double angles[99] = {}, radii[99] = {};
    angles[7] = 101;
    angles[3] = 100;
    w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, false, c.start, angles,
                                  radii, 0, &chart);
    EXPECT_NEAR(radii[c.kept] * 240, ring.outerLim(), 1e-9) << int(c.start);
    EXPECT_LT(radii[c.moved] * 240, ring.outerLim() - 1) << int(c.start);
  }
}

TEST_F(SpreadTest, RadialWithoutVisibleObjectsGivesFractions) {
  Ring ring;
  TestWheel w;
  HandChart chart;
  double angles[99], radii[99];
  for (int k = 0; k < 99; ++k) angles[k] = k * 3.0;
  w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, false, sdwotByIncLongPos,
                                angles, radii, 0, &chart);
  for (int k = 0; k < 99; ++k) {
    EXPECT_EQ(angles[k], k * 3.0);
    EXPECT_NEAR(radii[k], ring.outerLim() / 240, 1e-12);
  }
  w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, false, sdwotByIncLongPos,
                                angles, radii, 0, nullptr);
  EXPECT_NEAR(radii[5], ring.outerLim() / 240, 1e-12);
}

TEST_F(SpreadTest, RadialHiddenActiveGlyphPushes) {
  Ring ring;
  for (bool counted : {false, true}) {
    TestWheel w;
    w.ShowHiddenGlyphIfActiveObj = counted;
    HandChart chart;
    chart.Show(1, 0);
    chart.Show(5, 0, false);
    double angles[99] = {}, radii[99] = {};
    angles[5] = 101;
    angles[1] = 100;
    w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, false, sdwotByIncLongPos,
                                  angles, radii, 0, &chart);
    if (counted)
      EXPECT_LT(radii[1] * 240, ring.outerLim() - 1);
    else
      EXPECT_NEAR(radii[1] * 240, ring.outerLim(), 1e-9);
  }
}

// Property: over random longitude sets (with a cluster of ten objects within five degrees,
// every fourth set across 0/360), no two glyph cells overlap afterwards and every glyph
// centre stays within the ring. The sweep by object number does not resolve such clusters
// (its wrapped glyphs turn back into the cluster), so it is checked on scattered sets.
TEST_F(SpreadTest, RadialSpreadingProperty) {
  std::mt19937 rng(20261212);
  std::uniform_real_distribution<double> any(0, 360), small(0, 5), unit(0, 1);
  Ring ring;
  for (int trial = 0; trial < 64; ++trial) {
    const bool outward = trial % 2 == 1;
    const bool byId = trial >= 48;
    const bool cluster = !byId;
    HandChart chart;
    double angles[99];
    for (int k = 0; k < 99; ++k) angles[k] = any(rng);
    std::vector<int> objs;
    for (int k = 1; k < 99 && objs.size() < 18; k += 1 + static_cast<int>(unit(rng) * 6)) objs.push_back(k);
    const double base = trial % 4 == 0 ? 357.5 : any(rng);
    for (size_t n = 0; n < objs.size(); ++n) {
      const int k = objs[n];
      chart.Show(k, 0);
      angles[k] = cluster && n < 10 ? std::fmod(base + small(rng), 360.0) : any(rng);
    }
    TestWheel w;
    double radii[99];
    w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, ring.outerMargin, ring.innerMargin, 1,
                                  ring.marginScale, outward, byId ? sdwotByIncObjID : sdwotByIncLongPos,
                                  angles, radii, 0, &chart);
    const double h = ring.half();
    // The axis and cusp glyphs were switched off by the call.
    std::erase_if(objs, [&](int k) { return !chart.ShowGlyph(k); });
    ASSERT_GE(objs.size(), 10u);
    for (size_t a = 0; a < objs.size(); ++a) {
      const int i = objs[a];
      const double ri = radii[i] * 240;
      EXPECT_GE(ri, ring.innerLim() - 1e-6) << "trial " << trial << " object " << i;
      EXPECT_LE(ri, ring.outerLim() + 1e-6) << "trial " << trial << " object " << i;
      EXPECT_GE(angles[i], 0);
      EXPECT_LT(angles[i], 360);
      for (size_t b = a + 1; b < objs.size(); ++b) {
        const int j = objs[b];
        const double rj = radii[j] * 240;
        const double ti = angles[i] * kPi / 180, tj = angles[j] * kPi / 180;
        const double d = std::hypot(ri * std::cos(ti) - rj * std::cos(tj), ri * std::sin(ti) - rj * std::sin(tj));
        EXPECT_GE(d, 2 * h - 1e-6) << "trial " << trial << " objects " << i << ", " << j;
      }
    }
  }
}

// Objects at one and the same angle (hidden ones too): the order the sweep meets them in
// decides which glyph keeps the start edge and how far each of the others is pushed.
TEST_F(SpreadTest, RadialEqualAnglesKeepTheirSweepOrder) {
  struct Case {
    bool outward;
    double radius[5];  // of objects 4, 9, 17, 30, 61
  } cases[] = {{false, {0.826, 0.826, 0.778, 0.778, 0.730}}, {true, {0.670, 0.622, 0.622, 0.574, 0.574}}};
  const int objects[5] = {4, 9, 17, 30, 61};
  Ring ring;
  for (const Case& c : cases) {
    TestWheel w;
    HandChart chart;
    double angles[99], radii[99];
    for (int k = 0; k < 99; ++k) angles[k] = k % 3 == 0 ? 200.0 : 100.0;
    for (int k : objects) chart.Show(k, 0);
    w.PoprawPozycjeObiektowRadius(ring.outerR, ring.innerR, 0, 0, 1, 1, c.outward, sdwotByIncLongPos, angles,
                                  radii, 0, &chart);
    for (int n = 0; n < 5; ++n) {
      EXPECT_EQ(angles[objects[n]], objects[n] % 3 == 0 ? 200.0 : 100.0);
      EXPECT_NEAR(radii[objects[n]], c.radius[n], 1e-12) << c.outward << " " << objects[n];
    }
  }
}

namespace {

// n objects (at most 82: the axes and cusps, whose glyphs the spreading switches off, left
// out) at from + i * width / n (wrapped), on a hand chart.
struct Crowd {
  HandChart chart;
  double angles[99] = {}, objectAngles[99] = {}, radii[99] = {};
  std::vector<int> shown;
  Crowd(int n, double from, double width) {
    for (int k = 1; k < 99 && static_cast<int>(shown.size()) < n; ++k) {
      if ((k >= 19 && k <= 22) || (k >= 39 && k <= 50)) continue;
      chart.Show(k, 0);
      angles[k] = objectAngles[k] = std::fmod(from + shown.size() * width / n + 360, 360.0);
      shown.push_back(k);
    }
  }
  wheeltest::SpreadReading Radial(const TestWheel& w) const {
    const double M = std::max(w.Width, w.Height);
    return wheeltest::ReadSpread(shown, objectAngles, angles, [&](int o) { return radii[o] * M / 2; },
                                 w.GlyphHalfSize);
  }
};

// The cell's scale is a whole number of tenths off the ring's own: 0.9 to the power k.
int Steps(double scale) { return static_cast<int>(std::lround(std::log(scale) / std::log(0.9))); }

}  // namespace

// Crowds the passes cannot part at the ring's own cell: the cell shrinks by tenths until no
// two cells overlap and every glyph is within 45 degrees of its object, inward and outward,
// in either sweep order, and in a ring only a cell deep.
TEST_F(SpreadTest, RadialCellShrinksUntilTheGlyphsFit) {
  struct Case {
    const char* name;
    int n;
    double from, width;
    bool outward;
    TSortDisplayWheelObjsType start;
    double outerR, innerR;
  } cases[] = {
      {"20 in 10 degrees, inward", 20, 100, 10, false, sdwotByIncLongPos, 0.85, 0.55},
      {"20 in 10 degrees, outward", 20, 100, 10, true, sdwotByIncLongPos, 0.85, 0.55},
      {"20 in 10 degrees, by object number", 20, 100, 10, false, sdwotByIncObjID, 0.85, 0.55},
      {"12 at one place", 12, 250, 0, false, sdwotByIncLongPos, 0.85, 0.55},
      {"12 in 30 degrees of a ring a cell deep", 12, 10, 30, false, sdwotByIncLongPos, 0.85, 0.85 - 41.32 / 240},
      {"20 in 10 degrees across 0/360", 20, 355, 10, false, sdwotByIncLongPos, 0.85, 0.55},
  };
  // Glyphs of 3.5 times the stroke scale: a cell of 2 * 20.16 pixels.
  const double half = 5.76 * 3.5;
  for (const Case& c : cases) {
    TestWheel w;
    w.SetObjectGlyphScale(3.5);
    Crowd crowd(c.n, c.from, c.width);
    w.PoprawPozycjeObiektowRadius(c.outerR, c.innerR, 0, 0, 1, 1, c.outward, c.start, crowd.angles,
                                  crowd.radii, 0, &crowd.chart);
    const auto s = crowd.Radial(w);
    EXPECT_EQ(s.overlaps, 0) << c.name;
    EXPECT_LE(s.farthest, 45) << c.name;
    EXPECT_LT(w.GlyphCellScale, 1) << c.name;
    EXPECT_NEAR(w.GlyphCellScale, std::pow(0.9, Steps(w.GlyphCellScale)), 1e-12) << c.name;
    EXPECT_NEAR(w.GlyphHalfSize, half * w.GlyphCellScale, 1e-9) << c.name;
    // Every glyph within the ring the smaller cell leaves.
    const double h = w.GlyphHalfSize;
    for (int k : crowd.shown) {
      EXPECT_LE(crowd.radii[k] * 240, 240 * c.outerR - h + 1e-6) << c.name << " " << k;
      EXPECT_GE(crowd.radii[k] * 240, std::min(240 * c.innerR + h, 240 * c.outerR - h) - 1e-6) << c.name << " " << k;
    }
  }
  // 45 degrees is measured the short way round: a crowd across 0/360 needs the same cell as
  // the same crowd half a turn away.
  double scales[2];
  for (int turn = 0; turn < 2; ++turn) {
    TestWheel w;
    w.SetObjectGlyphScale(3.5);
    Crowd crowd(20, 355 + 180 * turn, 10);
    w.PoprawPozycjeObiektowRadius(0.85, 0.55, 0, 0, 1, 1, false, sdwotByIncLongPos, crowd.angles, crowd.radii, 0,
                                  &crowd.chart);
    scales[turn] = w.GlyphCellScale;
  }
  EXPECT_EQ(scales[0], scales[1]);
}

// Where the passes already keep the rule, the cell keeps the ring's size and nothing else
// changes: the glyphs stand where the passes alone put them (the other tests' values), here
// a ring of scattered objects.
TEST_F(SpreadTest, RadialCellKeptWhereThePassesFit) {
  TestWheel w;
  Crowd crowd(12, 0, 360);
  w.PoprawPozycjeObiektowRadius(0.85, 0.55, 0, 0, 1, 1, false, sdwotByIncLongPos, crowd.angles, crowd.radii, 0,
                                &crowd.chart);
  EXPECT_EQ(w.GlyphCellScale, 1);
  EXPECT_EQ(w.GlyphHalfSize, 5.76);
  for (int k : crowd.shown) EXPECT_NEAR(crowd.angles[k], crowd.objectAngles[k], 1e-9) << k;
}

// The smallest cell: an eighth of the ring's, and never under a pixel either side of its
// centre. A ring that holds its glyphs at no cell down to that ends there: the smallest
// cell's placement stands, each glyph the passes carried more than 45 degrees away goes back
// to its object, and the log says that glyphs overlap. Tiny and huge wheels end too.
TEST_F(SpreadTest, RadialSmallestCell) {
  struct Case {
    const char* name;
    int side;
    double glyphScale;
    int n;
    double width;
    double outerR, innerR;
    int steps;        // of the cell scale, -1: any
    bool overlapSaid;
  } cases[] = {
      // Half a cell of 6.34 pixels: the smallest is 0.9^17 = 0.167 (0.9^18 would leave less
      // than a pixel).
      {"33 in 5 degrees of a 1-pixel ring", 480, 1, 33, 5, 0.8, 0.8 - 1.0 / 240, 17, true},
      // Half a cell below a pixel already: the cell cannot shrink.
      {"33 around a wheel 12 pixels wide", 12, 3.5, 33, 360, 0.79, 0.45, 0, true},
      {"33 in 5 degrees of a wheel 200000 pixels wide", 200000, 3.5, 33, 5, 0.79, 0.45, -1, false},
      {"33 without a glyph size", 480, 0, 33, 5, 0.79, 0.45, 0, false},
  };
  for (const Case& c : cases) {
    testing_support::LogScope log;
    TestWheel w(c.side);
    w.SetObjectGlyphScale(c.glyphScale);
    Crowd crowd(c.n, 100, c.width);
    w.PoprawPozycjeObiektowRadius(c.outerR, c.innerR, 0, 0, 1, 1.1, false, sdwotByIncLongPos, crowd.angles,
                                  crowd.radii, 0, &crowd.chart);
    const auto s = crowd.Radial(w);
    EXPECT_LE(s.farthest, 45) << c.name;
    if (c.steps >= 0) {
      EXPECT_EQ(Steps(w.GlyphCellScale), c.steps) << c.name;
    }
    EXPECT_EQ(log.contains("too small for its glyphs"), c.overlapSaid) << c.name;
    if (!c.overlapSaid) {
      EXPECT_EQ(s.overlaps, 0) << c.name;
    }
  }
}

// A glyph size or ring no wheel draws (negative, huge, infinite, no number, a ring turned inside
// out) ends the cell's shrinking too, in both variants, and no glyph leaves its object.
TEST_F(SpreadTest, CellFittingEndsAtAnyGlyphSizeAndRing) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const std::pair<double, double> rings[] = {{0.8, 0.4}, {0.4, 0.8}, {0.5, 0.5}, {nan, 0.5}, {inf, -inf}};
  for (double glyphScale : {-1.0, 1e300, inf, nan}) {
    for (auto [outerR, innerR] : rings) {
      const std::string what = "glyph scale " + std::to_string(glyphScale) + ", ring " + std::to_string(outerR) +
                               " to " + std::to_string(innerR);
      TestWheel w;
      w.SetObjectGlyphScale(glyphScale);
      Crowd radial(12, 100, 6), oneRadius(12, 100, 6);
      w.PoprawPozycjeObiektowRadius(outerR, innerR, 0, 0, 1, 1.1, false, sdwotByIncLongPos, radial.angles,
                                    radial.radii, 0, &radial.chart);
      w.PoprawPozycjeObiektow(oneRadius.angles, 0, &oneRadius.chart, outerR);
      for (const Crowd* c : {&radial, &oneRadius})
        for (int k : c->shown) {
          ASSERT_TRUE(std::isfinite(c->angles[k])) << what;
          EXPECT_LE(wheeltest::AngleGap(c->angles[k], c->objectAngles[k]), 45) << what;
        }
    }
  }
}

// The same on one radius: the passes are bounded by GlyphSpreadPasses, so a crowd they cannot
// part gets a smaller cell; a circle too small for the smallest cell ends with overlaps said.
TEST_F(SpreadTest, OneRadiusCellShrinksUntilTheGlyphsFit) {
  struct Case {
    const char* name;
    int n;
    double width, radius;
    bool said;
  } cases[] = {
      {"12 in 60 degrees", 12, 60, RadiusForSep(10), false},
      {"12 in 10 degrees: 24 passes part them at no cell down to the smallest", 12, 10, RadiusForSep(10), true},
      {"33 around the circle", 33, 360, RadiusForSep(15), false},
      {"33 on a circle 4 pixels round", 33, 360, 4.0 / 240, true},
  };
  for (const Case& c : cases) {
    testing_support::LogScope log;
    TestWheel w;
    Crowd crowd(c.n, 200, c.width);
    w.PoprawPozycjeObiektow(crowd.angles, 0, &crowd.chart, c.radius);
    const auto s = wheeltest::ReadSpread(crowd.shown, crowd.objectAngles, crowd.angles,
                                         [&](int) { return 240 * c.radius; }, w.GlyphHalfSize);
    EXPECT_LE(s.farthest, 45) << c.name;
    EXPECT_EQ(log.contains("too small for its glyphs"), c.said) << c.name;
    if (!c.said) {
      EXPECT_EQ(s.overlaps, 0) << c.name;
      EXPECT_LT(w.GlyphCellScale, 1) << c.name;
    }
  }
}

// An object without a position (no longitude, or no value in the chart's plane) neither moves
// nor pushes: the others end as they would without it, in both variants.
TEST_F(SpreadTest, ObjectsWithoutAPositionTakeNoPart) {
  enum Variant { kInward, kOutward, kOneRadius };
  for (Variant v : {kInward, kOutward, kOneRadius}) {
    for (bool planeOnly : {false, true}) {
      double result[2][99];
      for (int withIt = 0; withIt < 2; ++withIt) {
        TestWheel w;
        Crowd crowd(6, 100, 3);
        if (withIt) {
          crowd.chart.Show(7, 0);
          if (!planeOnly) crowd.chart.setObjLongitude(7, -1);
          crowd.chart.setObjLongValue(7, -1);
          crowd.angles[7] = 101;
        }
        if (v == kOneRadius)
          w.PoprawPozycjeObiektow(crowd.angles, 0, &crowd.chart, RadiusForSep(10));
        else
          w.PoprawPozycjeObiektowRadius(0.85, 0.55, 0, 0, 1, 1, v == kOutward, sdwotByIncLongPos, crowd.angles,
                                        crowd.radii, 0, &crowd.chart);
        for (int k = 1; k <= 6; ++k) result[withIt][k] = crowd.angles[k] + 1000 * crowd.radii[k];
      }
      for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(result[0][k], result[1][k]) << "variant " << v << (planeOnly ? ", no plane value" : "") << ", object " << k;
    }
  }
}

// ---- Glyphs as drawn ----

namespace {

// A wheel drawing on a bitmap of its own, with its fitting of drawn glyphs in reach.
class DrawingWheel : public TestWheel {
 public:
  explicit DrawingWheel(int side) : TestWheel(side), bmp(side, side) { SetBitmapCanvas(&bmp.Canvas()); }
  using TCustomWheel::FitDrawnGlyphs;
  host::TBitmap bmp;
};

// How far a box reaches from its centre pixel.
double Reach(const host::TRect& b) {
  return std::hypot(std::max(std::abs(b.left), std::abs(b.right)), std::max(std::abs(b.top), std::abs(b.bottom)));
}

}  // namespace

// A short name (a body without a glyph, here "U01" and "U02") is wider than a glyph cell. Where
// it touches another glyph it is drawn at a scale that fits its cell; elsewhere it keeps its
// size. The other glyphs keep theirs, and the fitting draws nothing and leaves the whole
// drawing state as it found it, in colour and in black and white on either background.
TEST_F(SpreadTest, NamesWiderThanTheirCellFitItWhereTheyWouldTouch) {
  using Source = TAstrologyGraph::TGlyphSource;
  constexpr int kX = host::kNoCoord;
  constexpr Source kName = Source::Name;
  struct Glyph {
    int object, x, y;
    Source source;
    bool fitted;
  };
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {"two names 40 pixels apart", {{75, 200, 300, kName, true}, {76, 240, 300, kName, true}}},
      {"two names far apart", {{75, 100, 100, kName, false}, {76, 500, 500, kName, false}}},
      {"a name beside a stroke glyph", {{75, 200, 300, kName, true}, {23, 230, 300, Source::Strokes, false}}},
      {"a name beside a font glyph", {{75, 200, 300, kName, true}, {1, 240, 300, Source::Font, false}}},
      {"a name beside one with no pixel", {{75, kX, 300, kName, false}, {76, 200, 300, kName, false}}},
  };
  struct Mode {
    const char* name;
    bool blackAndWhite, white;
  } modes[] = {{"colour", false, true}, {"black and white", true, true}, {"black and white on black", true, false}};
  for (const Mode& m : modes) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + ", " + m.name;
      DrawingWheel w(700);
      w.SetBlackAndWhite(m.blackAndWhite);
      w.SetWhiteBackground(m.white);
      w.bmp.Fill(m.white ? clWhite : clBlack);
      w.SetObjectGlyphScale(3.15);
      w.GlyphHalfSize = 20;
      const TGraphDrawState state = w;
      const host::TFontDesc font = w.Font;
      const TColor colour = w.CurrentColors->CurrentColor;
      std::vector<TCustomWheel::TDrawnGlyph> glyphs;
      for (const Glyph& g : c.glyphs) glyphs.push_back({g.object, g.x, g.y, 3.15, {}});
      w.FitDrawnGlyphs(glyphs, false);
      // As the fitting left it, before the checks below change the stroke scale.
      EXPECT_TRUE(static_cast<const TGraphDrawState&>(w) == state) << what;
      EXPECT_TRUE(w.Font == font) << what;
      EXPECT_EQ(w.CurrentColors->CurrentColor, colour) << what;
      host::TBitmap blank(700, 700);
      blank.Fill(m.white ? clWhite : clBlack);
      EXPECT_EQ(w.bmp.Indices(), blank.Indices()) << what << ": the fitting drew on the target";

      for (size_t i = 0; i < glyphs.size(); ++i) {
        const TCustomWheel::TDrawnGlyph& g = glyphs[i];
        ASSERT_EQ(g.shape.source, c.glyphs[i].source) << what << ", object " << g.object;
        if (!c.glyphs[i].fitted) {
          EXPECT_EQ(g.scale, 3.15) << what << ", object " << g.object;
          continue;
        }
        EXPECT_LT(g.scale, 3.15) << what << ", object " << g.object;
        w.SetTurtleScale(g.scale);
        const double reach = Reach(w.SzCentredBox(g.shape.name));
        EXPECT_LE(reach, 20) << what << ", object " << g.object;
        // The largest such scale, to 5%.
        w.SetTurtleScale(g.scale / 0.95);
        EXPECT_GT(Reach(w.SzCentredBox(g.shape.name)), 18) << what << ", object " << g.object;
      }
    }
  }
}

// A device whose query fails midway through the fitting (the fitting asks the target's
// resolution as it sizes the fonts for each glyph it paints, and for each painting canvas):
// the failure reaches the caller, and the wheel's whole drawing state is as it was, wherever
// the fitting was when it failed.
TEST_F(SpreadTest, AFailureWithinTheFittingLeavesTheDrawingStateAsItWas) {
  // A raster canvas whose failAt-th resolution query throws (the others answer).
  class FailingCanvas : public host::TRasterCanvas {
   public:
    using host::TRasterCanvas::TRasterCanvas;
    int DpiX() const override { return Query(host::TRasterCanvas::DpiX()); }
    int DpiY() const override { return Query(host::TRasterCanvas::DpiY()); }
    int failAt = 0;
    mutable int queries = 0;

   private:
    int Query(int dpi) const {
      if (++queries == failAt) throw std::runtime_error("device query failed");
      return dpi;
    }
  };
  struct Wheel : TestWheel {
    Wheel() : TestWheel(700), bmp(700, 700), canvas(bmp) { SetBitmapCanvas(&canvas); }
    using TCustomWheel::FitDrawnGlyphs;
    host::TBitmap bmp;
    FailingCanvas canvas;
  } w;
  w.bmp.Fill(clWhite);
  // The wheel's glyph scale is not the glyphs' own (as in a belt whose glyphs have scales of
  // their own): each painting changes it.
  w.SetObjectGlyphScale(2);
  w.GlyphHalfSize = 20;
  w.SetDrawColor(clRed);
  const TGraphDrawState state = w;
  const host::TFontDesc font = w.Font;
  // Two names that touch (painted, then shrunk) beside a font glyph.
  const std::vector<TCustomWheel::TDrawnGlyph> start = {
      {75, 200, 300, 3.15, {}}, {76, 240, 300, 3.15, {}}, {1, 220, 340, 3.15, {}}};
  int failures = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("query " + std::to_string(n) + " fails");
    std::vector<TCustomWheel::TDrawnGlyph> glyphs = start;
    w.canvas.failAt = n;
    w.canvas.queries = 0;
    bool failed = false;
    try {
      w.FitDrawnGlyphs(glyphs, false);
    } catch (const std::runtime_error&) {
      failed = true;
    }
    EXPECT_TRUE(static_cast<const TGraphDrawState&>(w) == state);
    EXPECT_EQ(w.MeasuringCanvas, nullptr);
    EXPECT_TRUE(w.Font == font);
    EXPECT_EQ(w.CurrentColors->CurrentColor, clRed);
    if (!failed) {
      // The run past the last query: the fitting is done, and it shrank the names.
      EXPECT_LT(glyphs[0].scale, 3.15);
      break;
    }
    ++failures;
    ASSERT_LT(n, 1000) << "the fitting never ran out of queries";
  }
  // It failed as it sized the fonts for each name it painted, as it set up each painting
  // canvas, and as it sized the fonts back at the end.
  EXPECT_GE(failures, 7);
  host::TBitmap blank(700, 700);
  blank.Fill(clWhite);
  EXPECT_EQ(w.bmp.Indices(), blank.Indices()) << "the fitting drew on the target";
}

// The fitting at sizes no wheel draws: names thousands of pixels wide (taken as their boxes,
// never painted) fit their cell; with no target nothing is measured or changed.
TEST_F(SpreadTest, NamesFitTheirCellAtAnySize) {
  DrawingWheel w(700);
  w.SetObjectGlyphScale(400);
  w.GlyphHalfSize = 20;
  std::vector<TCustomWheel::TDrawnGlyph> glyphs = {{75, 300, 300, 400, {}}, {76, 340, 300, 400, {}}};
  w.FitDrawnGlyphs(glyphs, false);
  for (const TCustomWheel::TDrawnGlyph& g : glyphs) {
    w.SetTurtleScale(g.scale);
    EXPECT_LE(Reach(w.SzCentredBox(g.shape.name)), 20) << g.object;
  }

  struct Exposed : TestWheel {
    using TCustomWheel::FitDrawnGlyphs;
  } untargeted;
  untargeted.SetObjectGlyphScale(3.15);
  untargeted.GlyphHalfSize = 20;
  glyphs = {{75, 300, 300, 3.15, {}}, {76, 310, 300, 3.15, {}}};
  untargeted.FitDrawnGlyphs(glyphs, false);
  EXPECT_EQ(glyphs[0].shape.source, TAstrologyGraph::TGlyphSource::Name);
  EXPECT_EQ(glyphs[0].scale, 3.15);
  EXPECT_EQ(glyphs[1].scale, 3.15);
}

// Names at the smallest stroke size in a cell smaller than they are: nothing can fit, their
// scale stands, and where they touch the wheel says so once, in the words of the spreading
// named, unless the spreading has said it already.
TEST_F(SpreadTest, NamesNoCellCanHoldAreSaidOnce) {
  struct Case {
    const char* name;
    int x2;
    bool oneRadius, spreadingSaid;
    const char* line;  // the start of the line said, or nothing
  } cases[] = {
      {"touching, on a ring", 210, false, false, "TCustomWheel::PoprawPozycjeObiektowRadius(...) --> the ring is too small"},
      {"touching, on one radius", 210, true, false, "TCustomWheel::PoprawPozycjeObiektow(...) --> the ring is too small"},
      {"touching, said by the spreading", 210, false, true, nullptr},
      {"apart", 260, false, false, nullptr},
  };
  for (const Case& c : cases) {
    testing_support::LogScope log;
    DrawingWheel w(100);
    w.SetObjectGlyphScale(0.5);
    ASSERT_EQ(w.TurtleScale, 1) << c.name;
    w.GlyphHalfSize = 3;
    w.GlyphOverlapSaid = c.spreadingSaid;
    std::vector<TCustomWheel::TDrawnGlyph> glyphs = {{75, 200, 200, 0.5, {}}, {76, c.x2, 200, 0.5, {}}};
    w.FitDrawnGlyphs(glyphs, c.oneRadius);
    EXPECT_EQ(glyphs[0].scale, 0.5) << c.name;
    EXPECT_EQ(glyphs[1].scale, 0.5) << c.name;
    const std::vector<std::string> lines = log.lines();
    if (!c.line) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << c.name << ": " << lines[0];
    }
  }
}
