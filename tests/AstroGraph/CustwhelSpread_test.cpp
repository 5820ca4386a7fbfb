// Glyph collision avoidance: the one-radius variant's values, the radial variant's rules,
// and the radial variant as a property over random longitudes.
#include <random>

#include "CustwhelFixture.h"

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
  struct Case {
    const char* name;
    double a1, a2;
    int passLimit;  // GlyphSpreadPasses
    double r1, r2;
  } cases[] = {
      {"100 and 104: converged after three passes", 100, 104, 12, 95.8309, 106.0179},
      {"100 and 104: two passes", 100, 104, 1, 96.0433, 106.0179},
      {"both at 100", 100, 100, 12, 93.23, 103.28},
      {"across 0/360", 358, 2, 12, 353.8309, 4.0179},
      {"no passes", 100, 104, 0, 100, 104},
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
    EXPECT_NEAR(w.GlyphHalfSize, 5.76, 1e-9);
  }
  // Both at 100: the first move takes object 1 back by 5.1 degrees.
  TestWheel w;
  w.GlyphSpreadPasses = 1;
  HandChart chart;
  chart.Show(1, 0);
  chart.Show(2, 0);
  double angles[99] = {};
  angles[1] = angles[2] = 100;
  w.PoprawPozycjeObiektow(angles, 0, &chart, RadiusForSep(10));
  EXPECT_LT(angles[1], 94.9 + 1e-9);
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
  // The hidden glyph takes part when the wheel counts active objects.
  w.ShowHiddenGlyphIfActiveObj = true;
  w.PoprawPozycjeObiektow(angles, 0, &chart, RadiusForSep(10));
  EXPECT_NE(angles[1], 100);
  EXPECT_GT(std::fabs(angles[3] - angles[1]), 9.9);
  // Half a cell wider than the radius: nothing can be placed, nothing moves.
  double again[99] = {};
  again[1] = 100;
  again[3] = 100.5;
  w.PoprawPozycjeObiektow(again, 0, &chart, 0.01);
  EXPECT_EQ(again[1], 100);
  EXPECT_EQ(again[3], 100.5);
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
