// The aspect finder on computed charts whose positions and speeds are set by hand, its cell
// queries, arcs and views, and one real chart checked against swetest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/Aspects.h"
#include "calc/ChartView.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/UIStrings.h"
#include "support/LogScope.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ClockScope;
using testing_support::MakeNow;

// A computed chart; the tests overwrite its positions and speeds.
class HandChart : public TChartObjects {
 public:
  explicit HandChart(TChartInfo* info) : TChartObjects(nullptr, info, false) {}
  void MarkPositionValid(int n) { FPosValid[n] = true; }
};

class FakeView : public IChartView {
 public:
  void Invalidate() override { ++invalidations; }
  TVirtObjectRecords*& VirtObjRecsRef() override { return recs; }
  int invalidations = 0;
  TVirtObjectRecords* recs = nullptr;
};

class AspectRealChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("SE_EPHE_PATH");
    TChartObjects::AstroSwissEphemPath = std::string(ORVANA_EPHE_DIR) + "/";
    TChartObjects::swephSetPath();
  }

  struct CoreReset {
    CoreReset() { testing_support::ResetCoreState(); }
  } reset_;
  // Noon CET on 15 March 2024 at the default place: 11:00 UT.
  ClockScope clock{MakeNow(2024, 3, 15, 12, 0, 0, 1, false, "CET")};
  std::unique_ptr<TChartInfo> info = std::make_unique<TChartInfo>(nullptr);
  std::unique_ptr<HandChart> MakeChart() {
    auto c = std::make_unique<HandChart>(info.get());
    c->ComputeChart();
    return c;
  }
};

class AspectFinder : public AspectRealChart {
 protected:
  void SetUp() override {
    polish_ = Qor_Use_Polish_Lang_Ver;
    chart = MakeChart();
    chart2 = MakeChart();
    for (int n = 1; n <= 10; ++n) {
      ASSERT_TRUE(chart->IsObjectActive(n)) << n;
      ASSERT_TRUE(chart2->IsObjectActive(n)) << n;
    }
    asp = std::make_unique<TChartAspects>(chart.get(), chart.get(), 0);
  }
  void TearDown() override { Qor_Use_Polish_Lang_Ver = polish_; }

  // Only the given objects stay active in both charts.
  void Use(std::initializer_list<int> objects) {
    chart->DeactivateAllObjects();
    chart2->DeactivateAllObjects();
    for (int n : objects) {
      chart->ActivateObject(n);
      chart2->ActivateObject(n);
    }
  }
  static void Place(TChartObjects& c, int n, double lon, double speed = 0, double lat = 0) {
    c.setObjLongValue(n, lon);
    c.setObjSpeed(n, speed);
    c.setObjLatValue(n, lat);
  }

  unsigned char polish_ = 0;
  std::unique_ptr<HandChart> chart, chart2;
  std::unique_ptr<TChartAspects> asp;
};

// Mercury (3) to Pluto (10) weigh 1.0, so the natal orbs apply unscaled.
TEST_F(AspectFinder, OrbTestIsStrict) {
  Use({3, 4});
  struct Row {
    double distance;
    int kind, orb;
  };
  const Row rows[] = {
      {8.0, 1, 8000},   {8.5, 0, 0},     {8.49, 1, 8490},     {187.0, 2, -7000},
      {172.25, 2, -7750}, {97.0, 0, 0},  {96.9995, 3, 6999},  {83.5, 3, -6500},
      {60.0, 5, 0},     {20.0, 0, 0},    {150.25, 6, 250},    {-30.0, 7, 0},
      {33.25, 7, 3250}, {33.5, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.distance);
    Place(*chart, 3, 100.0);
    Place(*chart, 4, Mod360(100.0 + r.distance));
    ASSERT_EQ(asp->WypelnijTabliceAspektow(chart.get()), 1);
    EXPECT_EQ(asp->GetAspNumer(3, 4), r.kind);
    EXPECT_EQ(asp->GetAspNumer(4, 3), r.kind);
    EXPECT_NEAR(asp->GetAspOrb_Degrees(3, 4) * 1000, r.orb, 1);
  }
}

TEST_F(AspectFinder, LowestKindWithinItsOrbWins) {
  Use({3, 4});
  Place(*chart, 3, 10.0);
  Place(*chart, 4, 43.0);  // 33 degrees: 3 past the 30-degree kind, 3 short of the decile
  asp->ActivateAllAspects();
  asp->SetAspectOrb(12, 5.0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 7);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 3.0);
  asp->SetActiveAspect(7, false);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 12);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), -3.0);
  // Switching kinds takes effect at the next fill only.
  asp->DeactivateAllAspects();
  EXPECT_EQ(asp->GetAspNumer(3, 4), 12);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
}

TEST_F(AspectFinder, ApplyingAndSeparatingInBothCells) {
  Use({7, 5});
  // Slower Saturn at 10 (0.1 a day), faster Mars 8 degrees ahead: separating in both cells.
  Place(*chart, 7, 10.0, 0.1);
  Place(*chart, 5, 18.0, 1.0);
  asp->WypelnijTabliceAspektow(chart.get());
  for (auto [a, b] : {std::pair{7, 5}, {5, 7}}) {
    EXPECT_EQ(asp->GetAspNumer(a, b), 1);
    EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(a, b), 8.0);
    EXPECT_EQ(asp->GetAspAppSep(a, b), 0);
  }
  // Mars 8 degrees behind: applying in both cells.
  Place(*chart, 5, 2.0, 1.0);
  asp->WypelnijTabliceAspektow(chart.get());
  for (auto [a, b] : {std::pair{7, 5}, {5, 7}}) {
    EXPECT_EQ(asp->GetAspNumer(a, b), 1);
    EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(a, b), 8.0);
    EXPECT_EQ(asp->GetAspAppSep(a, b), 1);
  }
  // Across 0 Aries and around the opposition the same rule holds.
  Place(*chart, 7, 355.0, 0.1);
  Place(*chart, 5, 3.0, 1.0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(7, 5), 1);
  EXPECT_EQ(asp->GetAspAppSep(7, 5), 0);
  Place(*chart, 5, 171.0, 1.0);  // 176 ahead: closing on the opposition
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(7, 5), 2);
  EXPECT_EQ(asp->GetAspAppSep(7, 5), 1);
  EXPECT_EQ(asp->GetAspAppSep(5, 7), 1);
}

TEST_F(AspectFinder, DiagonalIsAnExactApplyingConjunction) {
  Use({3, 4});
  Place(*chart, 3, 123.5, 1.3);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 3), 1);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 3), 0.0);
  EXPECT_EQ(asp->GetAspAppSep(3, 3), 1);
  // Inactive objects get no cell at all.
  EXPECT_EQ(asp->GetAspNumer(5, 5), 0);
  // A pair exactly at an aspect angle is applying, whichever way the objects move.
  for (double speed : {-1.0, 0.0, 1.0}) {
    Place(*chart, 4, 243.5, speed);
    asp->WypelnijTabliceAspektow(chart.get());
    EXPECT_EQ(asp->GetAspNumer(3, 4), 4);
    EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 0.0);
    EXPECT_EQ(asp->GetAspAppSep(3, 4), 1);
    EXPECT_EQ(asp->GetAspAppSep(4, 3), 1);
  }
}

TEST_F(AspectFinder, TwoChartFillTakesTheFirstChartsSpeedsAsZero) {
  Use({3, 4});
  Place(*chart, 3, 10.0, 0.0);
  Place(*chart2, 4, 14.0, 1.0);  // second chart's Venus 4 degrees ahead, moving away
  ASSERT_EQ(asp->WypelnijTabliceAspektowRelacji(chart.get(), chart2.get()), 1);
  EXPECT_EQ(asp->GetPositionSetA(), chart.get());
  EXPECT_EQ(asp->GetPositionSetB(), chart2.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 1);
  EXPECT_EQ(asp->GetAspAppSep(3, 4), 0);
  // Whatever the first chart's Mercury does, only the second chart's motion counts.
  for (double s1 : {-5.0, 0.0, 2.0, 50.0}) {
    Place(*chart, 3, 10.0, s1);
    asp->WypelnijTabliceAspektowRelacji(chart.get(), chart2.get());
    EXPECT_EQ(asp->GetAspAppSep(3, 4), 0) << s1;
  }
  Place(*chart2, 4, 14.0, -1.0);
  asp->WypelnijTabliceAspektowRelacji(chart.get(), chart2.get());
  EXPECT_EQ(asp->GetAspAppSep(3, 4), 1);
  // Rows come from the first chart, columns from the second.
  Place(*chart, 4, 200.0);
  Place(*chart2, 3, 290.0);
  asp->WypelnijTabliceAspektowRelacji(chart.get(), chart2.get());
  EXPECT_EQ(asp->GetAspNumer(4, 3), 3);
  EXPECT_EQ(asp->GetAspNumer(3, 3), 0);  // 10 against 290: 80 degrees
  // An object inactive in the second chart forms nothing in its column.
  chart2->DeactivateObject(4);
  asp->WypelnijTabliceAspektowRelacji(chart.get(), chart2.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  // A missing chart fills nothing.
  EXPECT_EQ(asp->WypelnijTabliceAspektowRelacji(chart.get(), nullptr), 0);
  EXPECT_EQ(asp->WypelnijTabliceAspektow(nullptr), 0);
  EXPECT_EQ(asp->GetAspNumer(4, 3), 0);
}

TEST_F(AspectFinder, ParallelModeUsesKindsOneAndTwo) {
  Use({3, 4, 5});
  asp->SetParallel(true);
  Place(*chart, 3, 10.0, 0, 1.0);
  Place(*chart, 4, 200.0, 0, 1.5);   // parallel, 0.5 apart
  Place(*chart, 5, 300.0, 0, -1.2);  // contra-parallel to Mercury (sizes 0.2 apart)
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 1);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 0.5);
  EXPECT_EQ(asp->GetAspOrb_Promil(3, 4), 333);  // 500 / 1.5
  EXPECT_EQ(asp->GetAspNumer(3, 5), 2);
  EXPECT_NEAR(asp->GetAspOrb_Degrees(3, 5), 0.2, 0.0011);
  EXPECT_EQ(asp->GetAspNumer(4, 5), 2);  // sizes 1.5 and 1.2
  EXPECT_NEAR(asp->GetAspOrb_Degrees(4, 5), 0.3, 0.0011);
  // Equal latitudes match both; the parallel wins.
  Place(*chart, 4, 200.0, 0, 1.0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 1);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 0.0);
  // The orb test is strict.
  Place(*chart, 4, 200.0, 0, 2.5);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  // The parallel orb is positive, but with kinds 1 and 2 off nothing is found.
  Place(*chart, 4, 200.0, 0, 1.0);
  asp->SetActiveAspect(1, false);
  asp->SetActiveAspect(2, false);
  asp->WypelnijTabliceAspektow(chart.get());
  for (int a : {3, 4, 5})
    for (int b : {3, 4, 5}) EXPECT_EQ(asp->GetAspNumer(a, b), 0);
  // A zero parallel orb gives no per mille figure rather than a division by zero.
  asp->SetParAspectOrb(0.0);
  EXPECT_EQ(asp->GetAspOrb_Promil(3, 4), 0);
}

TEST_F(AspectFinder, PlaceholderKindsNeverMatchInLongitude) {
  Use({3, 4});
  Place(*chart, 3, 10.0);
  Place(*chart, 4, 10.5);
  asp->SetActiveAspect(1, false);
  for (int k : {20, 21}) {
    asp->SetActiveAspect(k, true);
    asp->SetAspectOrb(k, 3.0);
  }
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  EXPECT_EQ(asp->GetArcIfAspectExist(3, 4), -1);
}

TEST_F(AspectFinder, PairMatrixAndWeightsGateTheSearch) {
  Use({1, 2, 3, 4});
  Place(*chart, 3, 10.0);
  Place(*chart, 4, 12.0);
  Place(*chart, 1, 100.0);
  Place(*chart, 2, 110.0);  // 10 degrees: beyond 8.5, within 8.5 x 1.1 x 1.1
  asp->SetHidePomParaObj(3, 4);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  EXPECT_EQ(asp->GetAspNumer(4, 3), 1);
  EXPECT_EQ(asp->GetAspNumerSingle(4, 3), 0);  // reads cell [3][4]
  EXPECT_EQ(asp->GetAspNumer(1, 2), 1);
  EXPECT_EQ(asp->GetAspOrb_Promil(1, 2), static_cast<int>(10000 / (1.1 * 8.5 * 1.1)));
  // Without weight sets the plain orb applies.
  asp->SetR1(nullptr);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(1, 2), 0);
  // A zero weight gives a zero orb: no aspect, and no division by zero in the per mille query.
  asp->SetR1(chart.get());
  asp->WypelnijTabliceAspektow(chart.get());
  chart->SetObjectWeight(1, 0.0);
  EXPECT_EQ(asp->GetAspNumer(1, 2), 1);
  EXPECT_EQ(asp->GetAspOrb_Promil(1, 2), 0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(1, 2), 0);
}

// A user-defined body the library is not asked for has no position: even when its flag is
// set valid behind the chart's back, the finder and the arcs leave it out by its longitude,
// whatever its plane value reads.
TEST_F(AspectFinder, ObjectsWithoutPositionFormNoAspect) {
  TVirtActiveBodyRecord* rec = chart->VirtObjRecs().Rec(0);
  ASSERT_NE(rec, nullptr);
  rec->ObjectType = 8;
  rec->Index = 0;
  Use({3, 75});
  chart->SetObjectWeight(75, 1.0);
  chart->ComputeChart();
  ASSERT_FALSE(chart->IsObjectActive(75));
  chart->MarkPositionValid(75);
  ASSERT_TRUE(chart->IsObjectActive(75));
  ASSERT_EQ(chart->getObjLongitude(75), -1);
  Place(*chart, 3, 100.0, 1.0, 1.0);
  Place(*chart, 75, 102.0, 0.0, 1.0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 75), 0);
  EXPECT_EQ(asp->GetAspNumer(75, 3), 0);
  EXPECT_EQ(asp->GetAspNumer(75, 75), 0);
  EXPECT_EQ(asp->GetArc(3, 75), -1);
  EXPECT_EQ(asp->GetArc360(3, 75), -1);
  EXPECT_EQ(asp->GetParallelArc(3, 75), -180);
  asp->SetParallel(true);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 75), 0);
  asp->WypelnijTabliceAspektowRelacji(chart2.get(), chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 75), 0);
  // With a position the same placement is a conjunction.
  asp->SetParallel(false);
  chart->setObjLongitude(75, 102.0);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 75), 1);
  EXPECT_DOUBLE_EQ(asp->GetArc(3, 75), 2.0);
}

// Weights above 1 can widen an orb far beyond 32.767 degrees; such orbs are kept whole.
TEST_F(AspectFinder, WideOrbsAreStoredWhole) {
  Use({3, 4});
  chart->SetObjectWeight(3, 2.0);
  chart->SetObjectWeight(4, 2.0);
  asp->DefaultConiunctionOnly();
  asp->SetAspectOrb(1, 30.0);  // 30 x 2 x 2 = 120 degrees
  Place(*chart, 3, 10.0, 1.0);
  Place(*chart, 4, 110.0, 0.5);
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_EQ(asp->GetAspNumer(3, 4), 1);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 100.0);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(4, 3), 100.0);
  EXPECT_EQ(asp->GetAspOrb_Promil(3, 4), 833);  // 100000 / 120
  EXPECT_DOUBLE_EQ(asp->GetArcIfAspectExist(3, 4), 100.0);
}

TEST_F(AspectFinder, CellQueriesOutsideTheMatrix) {
  Use({3, 4});
  Place(*chart, 3, 0.0);
  Place(*chart, 4, 0.0);
  asp->WypelnijTabliceAspektow(chart.get());
  for (auto [a, b] : {std::pair{99, 3}, {3, 99}, {-1, 3}, {3, -1}, {1000, 1000}}) {
    EXPECT_EQ(asp->GetAspNumer(a, b), 0);
    EXPECT_EQ(asp->GetAspNumerSingle(a, b), 0);
    EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(a, b), 0.0);
    EXPECT_EQ(asp->GetAspOrb_Promil(a, b), -1);
    EXPECT_EQ(asp->GetAspAppSep(a, b), 1);
    EXPECT_EQ(asp->GetArc(a, b), -1);
    EXPECT_EQ(asp->GetArc360(a, b), -1);
    EXPECT_EQ(asp->GetArcIfAspectExist(a, b), -1);
    EXPECT_EQ(asp->GetParallelArc(a, b), -180);
    EXPECT_EQ(asp->GetParallelArc180(a, b), -180);
    EXPECT_EQ(asp->GetParallelArcIfAspectExist(a, b), -180);
  }
  EXPECT_EQ(asp->GetAspOrb_Promil(5, 6), 0);  // a cell without aspect
  // Direct cell computations ignore numbers outside the matrix.
  double v[kAspObjCount] = {};
  asp->ObliczAspekt(v, v, v, v, 99, 0);
  asp->ObliczAspParallel(v, v, -1, 0);
}

TEST_F(AspectFinder, Arcs) {
  Use({3, 10});
  Place(*chart, 3, 350.0, 1.2, 2.0);  // Mercury, short period
  Place(*chart, 10, 20.0, 0.01, -5.0);  // Pluto, long period
  asp->WypelnijTabliceAspektow(chart.get());
  EXPECT_DOUBLE_EQ(asp->GetArc(3, 10), 30.0);
  EXPECT_DOUBLE_EQ(asp->GetArc(10, 3), 30.0);
  // Forward from the slower (Pluto) to the faster (Mercury), in either order of the arguments.
  EXPECT_DOUBLE_EQ(asp->GetArc360(3, 10), 330.0);
  EXPECT_DOUBLE_EQ(asp->GetArc360(10, 3), 330.0);
  EXPECT_DOUBLE_EQ(asp->GetArcIfAspectExist(3, 10), 30.0);
  EXPECT_DOUBLE_EQ(asp->GetParallelArc(3, 10), 7.0);
  EXPECT_DOUBLE_EQ(asp->GetParallelArc180(3, 10), 7.0);  // faster minus slower
  EXPECT_DOUBLE_EQ(asp->GetParallelArc180(10, 3), 7.0);
  // Kinds 20 and 21 carry no orb by default: never a parallel arc.
  EXPECT_EQ(asp->GetParallelArcIfAspectExist(3, 10), -180);
  asp->SetActiveAspect(20, true);
  asp->SetAspectOrb(20, 1.0);
  asp->SetParAspectOrb(8.0);
  EXPECT_DOUBLE_EQ(asp->GetParallelArcIfAspectExist(3, 10), 7.0);
  asp->SetActiveAspect(21, true);
  asp->SetAspectOrb(21, 1.0);  // sizes 2 and 5: 3 apart, but the parallel (20) is tested last
  EXPECT_DOUBLE_EQ(asp->GetParallelArcIfAspectExist(3, 10), 7.0);
  asp->SetParAspectOrb(5.0);
  EXPECT_DOUBLE_EQ(asp->GetParallelArcIfAspectExist(3, 10), 3.0);
  // No aspect in longitude at 52 degrees: no arc.
  Place(*chart, 10, 42.0);
  EXPECT_EQ(asp->GetArcIfAspectExist(3, 10), -1);
  // Arcs read the first position set, also after a two-chart fill.
  asp->WypelnijTabliceAspektowRelacji(chart2.get(), chart.get());
  Place(*chart2, 3, 0.0);
  Place(*chart2, 10, 90.0);
  EXPECT_DOUBLE_EQ(asp->GetArc(3, 10), 90.0);
}

// Properties over many random placements of eight objects.
TEST_F(AspectFinder, PropertiesOfTheLongitudeSearch) {
  Use({3, 4, 5, 6, 7, 8, 9, 10});
  asp->ActivateAllAspects();
  std::mt19937 rng(20240315);
  std::uniform_real_distribution<double> lon(0.0, 360.0), speed(-2.0, 2.0);
  int found = 0;
  for (int round = 0; round < 60; ++round) {
    double l[11], s[11];
    for (int n = 3; n <= 10; ++n) {
      l[n] = lon(rng);
      s[n] = speed(rng);
      Place(*chart, n, l[n], s[n]);
    }
    asp->WypelnijTabliceAspektow(chart.get());
    int kind[11][11], orb[11][11], app[11][11];
    for (int a = 3; a <= 10; ++a)
      for (int b = 3; b <= 10; ++b) {
        kind[a][b] = asp->GetAspNumer(a, b);
        orb[a][b] = static_cast<int>(std::lround(asp->GetAspOrb_Degrees(a, b) * 1000));
        app[a][b] = asp->GetAspAppSep(a, b);
      }
    // Swapping the two objects gives the same kind and orb.
    for (int a = 3; a <= 10; ++a)
      for (int b = 3; b <= 10; ++b) {
        EXPECT_EQ(kind[a][b], kind[b][a]);
        EXPECT_EQ(orb[a][b], orb[b][a]);
        if (a != b && kind[a][b]) ++found;
      }
    // Reversing both speeds turns applying into separating.
    for (int n = 3; n <= 10; ++n) Place(*chart, n, l[n], -s[n]);
    asp->WypelnijTabliceAspektow(chart.get());
    for (int a = 3; a <= 10; ++a)
      for (int b = 3; b <= 10; ++b) {
        if (a == b || kind[a][b] == 0 || orb[a][b] == 0) continue;
        ASSERT_EQ(asp->GetAspNumer(a, b), kind[a][b]);
        EXPECT_EQ(asp->GetAspAppSep(a, b), 1 - app[a][b]) << a << "," << b;
      }
  }
  EXPECT_GT(found, 100);
  // A pair moved exactly onto each aspect angle has orb 0.
  Use({3, 4});
  for (int k = 1; k <= 19; ++k) {
    asp->DeactivateAllAspects();
    asp->SetActiveAspect(k, true);
    for (double base : {0.0, 17.25, 200.0, 359.5}) {
      Place(*chart, 3, base, 0.3);
      Place(*chart, 4, Mod360(base + TChartAspects::aspectangle[k]), 1.1);
      asp->WypelnijTabliceAspektow(chart.get());
      EXPECT_EQ(asp->GetAspNumer(3, 4), k) << k << " at " << base;
      EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 0.0) << k << " at " << base;
    }
  }
}

TEST_F(AspectFinder, ClearVariablesEmptiesKindsAndOrbs) {
  // Before any fill every cell is empty.
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  EXPECT_EQ(asp->GetAspOrb_Promil(3, 4), 0);
  EXPECT_EQ(asp->GetAspAppSep(3, 4), 0);
  asp->ClearVariables();
  Use({3, 4});
  Place(*chart, 3, 10.0);
  Place(*chart, 4, 15.0);
  asp->WypelnijTabliceAspektow(chart.get());
  ASSERT_EQ(asp->GetAspNumer(3, 4), 1);
  asp->ClearVariables();
  EXPECT_EQ(asp->GetAspNumer(3, 4), 0);
  EXPECT_DOUBLE_EQ(asp->GetAspOrb_Degrees(3, 4), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Views

TEST(AspectViews, RegistrationsAndRepaintRequests) {
  FakeView v1, v2;
  TChartAspects* cellA = nullptr;
  TChartAspects* cellB = nullptr;
  TChartAspects* cellC = nullptr;
  auto asp = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  asp->AddGraph(&v1, &cellA);
  asp->AddGraph(&v1, &cellB);  // the same view through a second back-pointer: listed twice
  asp->AddGraph(nullptr, &cellC);
  EXPECT_EQ(cellA, asp.get());
  EXPECT_EQ(cellB, asp.get());
  EXPECT_EQ(cellC, asp.get());
  EXPECT_EQ(asp->ViewCount(), 2);
  EXPECT_EQ(asp->BackPointerCount(), 3);
  asp->InvalidateAllGraphs();
  EXPECT_EQ(v1.invalidations, 2);

  asp->RemoveGraph(&v1, &cellA);
  EXPECT_EQ(cellA, nullptr);
  EXPECT_EQ(v1.invalidations, 3);  // asked to repaint when let go
  EXPECT_EQ(asp->ViewCount(), 1);
  asp->InvalidateAllGraphs();
  EXPECT_EQ(v1.invalidations, 4);  // still listed once

  asp->AddGraph(&v2, &cellA);
  asp->RemoveGraph(nullptr, &cellC);
  EXPECT_EQ(cellC, nullptr);
  EXPECT_EQ(v2.invalidations, 0);
  // A view and a back-pointer that were never registered change nothing but the cell.
  FakeView stranger;
  TChartAspects* strangerCell = asp.get();
  asp->RemoveGraph(&stranger, &strangerCell);
  EXPECT_EQ(strangerCell, nullptr);
  EXPECT_EQ(asp->ViewCount(), 2);

  // The destructor clears every registered back-pointer and asks every view to repaint.
  asp.reset();
  EXPECT_EQ(cellA, nullptr);
  EXPECT_EQ(cellB, nullptr);
  EXPECT_EQ(v1.invalidations, 5);
  EXPECT_EQ(v2.invalidations, 1);
}

class ThrowingView : public FakeView {
 public:
  void Invalidate() override {
    ++invalidations;
    throw std::runtime_error("view gone");
  }
};

TEST(AspectViews, AFailingViewIsLoggedAndStopsTheRound) {
  testing_support::LogScope log;
  FakeView before, after;
  ThrowingView bad;
  TChartAspects* cell = nullptr;
  auto asp = std::make_unique<TChartAspects>(nullptr, nullptr, 0);
  asp->AddGraph(&before, &cell);
  asp->AddGraph(&bad, &cell);
  asp->AddGraph(&after, &cell);
  asp->InvalidateAllGraphs();
  EXPECT_EQ(before.invalidations, 1);
  EXPECT_EQ(bad.invalidations, 1);
  EXPECT_EQ(after.invalidations, 0);
  EXPECT_TRUE(log.contains("TChartAspects::InvalidateAllGraphs() --> failed!"));
  // The destructor logs the failure and lets nothing out.
  EXPECT_NO_THROW(asp.reset());
  EXPECT_TRUE(log.contains("TChartAspects::~TChartAspects() --> failed!"));
  EXPECT_EQ(cell, nullptr);
}

// ---------------------------------------------------------------------------------------------
// One real chart against swetest

struct Body {
  double lon, speed;
};

std::vector<Body> SwetestBodies(double jdUt) {
  char cmd[256];
  std::snprintf(cmd, sizeof cmd,
                "env -u SE_EPHE_PATH swetest -bj%.8f -ut -edir%s -p0123456789 -fPls -g, -head",
                jdUt, ORVANA_EPHE_DIR);
  std::istringstream out(testing_support::RunCommand(cmd));
  std::vector<Body> bodies;
  std::string line;
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    std::string name, lon, speed;
    if (!std::getline(fields, name, ',') || !std::getline(fields, lon, ',') ||
        !std::getline(fields, speed, ','))
      continue;
    bodies.push_back({std::stod(lon), std::stod(speed)});
  }
  return bodies;
}

TEST_F(AspectRealChart, RealChartMatchesATableFromSwetest) {
  ORVANA_NEEDS_PROGRAM("swetest");
  auto chart = MakeChart();
  chart->DeactivateAllObjects();
  for (int n = 1; n <= 10; ++n) chart->ActivateObject(n);
  const double jd = 2460384.5 + 11.0 / 24.0;  // 2024-03-15 11:00 UT
  ASSERT_NEAR(info->GetChartJD(), jd, 1e-6);
  const auto bodies = SwetestBodies(info->GetChartJD());
  ASSERT_EQ(bodies.size(), 10u) << "swetest gave no positions";
  for (int n = 1; n <= 10; ++n)
    ASSERT_NEAR(chart->getObjLongValue(n), bodies[n - 1].lon, 1e-5) << n;

  // The expected table: the default kinds 1..7 with the natal orbs scaled by the weights
  // (Sun and Moon 1.1), the lowest kind within its orb; applying when the distance from the
  // exact angle shrinks a moment later.
  const double angle[8] = {0, 0, 180, 90, 120, 60, 150, 30};
  const double natal[8] = {0, 8.5, 7.8, 7.0, 6.6, 4.6, 4.9, 3.5};
  auto weight = [](int n) { return n <= 2 ? 1.1 : 1.0; };
  auto dist = [](double a, double b) {
    double d = std::fabs(a - b);
    return d >= 180 ? 360 - d : d;
  };
  TChartAspects asp(chart.get(), chart.get(), 0);
  ASSERT_EQ(asp.WypelnijTabliceAspektow(chart.get()), 1);
  int aspects = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      if (i == j) continue;
      const Body& a = bodies[i - 1];
      const Body& b = bodies[j - 1];
      const double d = dist(a.lon, b.lon);
      int kind = 0;
      double diff = 0;
      for (int k = 1; k <= 7; ++k) {
        const double orb = natal[k] * weight(i) * weight(j);
        const double off = d - angle[k];
        ASSERT_GT(std::fabs(std::fabs(off) - orb), 1e-4) << "pair on an orb edge";
        if (std::fabs(off) < orb) {
          kind = k;
          diff = off;
          break;
        }
      }
      SCOPED_TRACE(testing::Message() << "pair " << i << "," << j);
      ASSERT_EQ(asp.GetAspNumer(i, j), kind);
      if (kind == 0) continue;
      ++aspects;
      EXPECT_NEAR(asp.GetAspOrb_Degrees(i, j), diff, 0.0011);
      const double dt = 1e-3;
      const double later = std::fabs(
          dist(Mod360(a.lon + a.speed * dt), Mod360(b.lon + b.speed * dt)) - angle[kind]);
      EXPECT_EQ(asp.GetAspAppSep(i, j), later < std::fabs(diff) ? 1 : 0);
    }
  EXPECT_GE(aspects, 10);
}

}  // namespace
