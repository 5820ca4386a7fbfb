// The stellium finder on a computed chart whose positions and cusps are set by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/Cobjects.h"
#include "calc/Stellum.h"
#include "core/Chartinf.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ClockScope;
using testing_support::MakeNow;

// Half of every sign belongs to one house and half to the next, so sign and house can be told
// apart: 31 degrees is sign 2 in house 1, 50 degrees is sign 2 in house 2. A test places the
// bodies it needs with Put and reads the groups back with Found.
class StelliumFinder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The library prefers this environment variable to the path set by the program, so a value
    // left in the shell would redirect the ephemeris.
    unsetenv("SE_EPHE_PATH");
    TChartObjects::AstroSwissEphemPath = std::string(ORVANA_EPHE_DIR) + "/";
    TChartObjects::swephSetPath();
  }
  void SetUp() override {
    chart = std::make_unique<TChartObjects>(nullptr, info.get(), false);
    chart->ComputeChart();
    // Houses begin in the middle of each sign: house 1 from 15 Aries, house 5 from 15 Leo.
    for (int h = 1; h <= 12; ++h) chart->SetCuspLongitude(h, 15.0 + 30.0 * (h - 1));
    // With everything switched off after the calculation, only the bodies a test places itself can
    // form a group.
    chart->DeactivateAllObjects();
  }
  // Activates the object and puts it at the ecliptic longitude.
  void Put(int n, double lon) {
    chart->ActivateObject(n);
    // A failing ASSERT leaves Put only, not the calling test; the longitude is then not set.
    ASSERT_TRUE(chart->IsObjectActive(n)) << n;
    chart->setObjLongitude(n, lon);
  }
  std::vector<std::pair<int, std::vector<int>>> Found() {
    TStellumList list;
    // The return value is 1 even when nothing is found; whether there is a stellium is told by the
    // list.
    EXPECT_EQ(chart->IsStellum(list), 1);
    std::vector<std::pair<int, std::vector<int>>> out;
    for (int i = 0; i < list.size(); ++i)
      out.push_back({list.GetStellum(i)->Sign, list.GetStellum(i)->Objects});
    EXPECT_EQ(list.IsStellum(), !out.empty());
    return out;
  }
  using Found_t = std::vector<std::pair<int, std::vector<int>>>;

  ClockScope clock{MakeNow(2024, 3, 15, 12, 0, 0, 1, false, "CET")};
  // Declared before chart, which gets its raw pointer, so that it is destroyed after the chart.
  std::unique_ptr<TChartInfo> info = std::make_unique<TChartInfo>(nullptr);
  std::unique_ptr<TChartObjects> chart;
};

TEST_F(StelliumFinder, FourInASignWhateverTheirHouses) {
  // Placed in the order 6, 3, 5, 4, yet the group is expected in ascending order.
  Put(6, 59.0);  // house 2
  Put(3, 31.0);  // house 1
  Put(5, 50.0);
  Put(4, 40.0);
  EXPECT_EQ(chart->getObjectInEclHouse(3), 1);
  EXPECT_EQ(chart->getObjectInEclHouse(6), 2);
  EXPECT_EQ(Found(), (Found_t{{2, {3, 4, 5, 6}}}));
  chart->DeactivateObject(5);  // three left, over two houses
  EXPECT_EQ(Found(), Found_t{});
}

TEST_F(StelliumFinder, ThreeInASignNeedOneHouse) {
  // All three lie in sign 5 (120 to 150) and past the cusp at 135, thus in house 5.
  Put(7, 136.0);
  Put(8, 140.0);
  Put(9, 149.0);
  EXPECT_EQ(Found(), (Found_t{{5, {7, 8, 9}}}));
  // Spread over houses 4 and 5: none, also beside a stellium in another sign.
  chart->setObjLongitude(7, 121.0);
  // 31 to 44 degrees stay short of the cusp at 45, so all four are in house 1.
  Put(1, 31.0);
  Put(2, 35.0);
  Put(3, 40.0);
  Put(4, 44.0);
  EXPECT_EQ(Found(), (Found_t{{2, {1, 2, 3, 4}}}));
  chart->DeactivateObject(4);  // Taurus keeps three, all in house 1
  chart->setObjLongitude(7, 136.0);
  EXPECT_EQ(Found(), (Found_t{{2, {1, 2, 3}}, {5, {7, 8, 9}}}));
}

TEST_F(StelliumFinder, AxesPartOfFortuneAndTrueNodesDoNotCount) {
  Put(3, 31.0);
  Put(4, 50.0);  // house 2
  Put(5, 55.0);
  // Counting even one of these at 40 degrees would make four in the sign and so a stellium; the
  // three planets alone are split by the cusp at 45.
  for (int n : {15, 16, 19, 20, 21, 22, 64}) Put(n, 40.0);
  EXPECT_EQ(Found(), Found_t{});
  Put(13, 42.0);  // the mean node counts
  EXPECT_EQ(Found(), (Found_t{{2, {3, 4, 5, 13}}}));
}

TEST_F(StelliumFinder, ListQueries) {
  Put(1, 121.0);
  Put(3, 125.0);
  Put(4, 129.0);
  Put(5, 122.0);
  Put(7, 301.0);
  Put(8, 305.0);
  Put(9, 309.0);
  Put(10, 329.0);
  TStellumList list;
  chart->IsStellum(list);
  chart->IsStellum(list);  // the list is emptied first
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.GetStellum(-1), nullptr);
  EXPECT_EQ(list.GetStellum(list.size()), nullptr);
  TStellum dummy;
  // Starting from a non-null pointer shows that a failed query sets it to null and does not just
  // leave it.
  TStellum* found = &dummy;
  EXPECT_TRUE(list.HasSun(found));
  EXPECT_EQ(found, list.GetStellum(0));
  EXPECT_FALSE(list.HasMoon(found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(list.HasObject(10, found));
  EXPECT_EQ(found, list.GetStellum(1));
  EXPECT_EQ(found->Sign, 11);
  EXPECT_TRUE(list.GetStellum(0)->HasSun());
  EXPECT_FALSE(list.GetStellum(0)->HasMoon());
  EXPECT_FALSE(list.GetStellum(1)->QueryHasObject(1));
  EXPECT_EQ(TStellum().Sign, -1);
}

TEST(StelliumPower, RanksByTheLuminaries) {
  const TStellum none(1, {3, 4, 5, 6}), sun(2, {1, 3, 4, 5}), moon(3, {2, 3, 4}),
      both(4, {1, 2, 3, 4});
  // Row keeps references, so the four stellia have to outlive the table.
  struct Row {
    const TStellum& a;
    const TStellum& b;
    bool result;
  };
  // True means that the second ranks at least as high as the first, in the rising order none, Sun,
  // Moon, both. Equal pairs give true as well, except two with the Sun alone.
  const Row rows[] = {
      {none, none, true}, {none, sun, true},  {sun, none, false},  {none, moon, true},
      {moon, none, false}, {sun, moon, true}, {moon, sun, false},  {sun, sun, false},
      {moon, moon, true}, {both, none, false}, {none, both, true}, {both, both, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(CompareStellumPower(r.a, r.b), r.result) << r.a.Sign << " vs " << r.b.Sign;
}

}  // namespace
