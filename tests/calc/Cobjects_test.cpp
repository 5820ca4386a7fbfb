// The computed chart: its store, derived positions, assignment, views and deferral.
#include <cmath>

#include "CalcFixture.h"
#include "calc/ChartView.h"
#include "platform/Ephemeris.h"

using namespace calctest;

namespace {

// The address of the chart field is what gets handed to AddGraph, so a test can watch the chart
// fill the pointer in on registration and clear it on removal or destruction.
class FakeView : public CountingView {
 public:
  TChartObjects* chart = nullptr;  // the view's own chart field
};

// Counts the computations of a chart.
class CountingChart : public TChartObjects {
 public:
  using TChartObjects::TChartObjects;
  // Counts each real run and then forwards to the base, so a deferred request that never gets here
  // leaves the count alone. A run started inside the base constructor would not be counted either,
  // because virtual dispatch does not reach this override until that constructor has finished.
  int ComputeChartNoRefreshLater() override {
    ++computations;
    return TChartObjects::ComputeChartNoRefreshLater();
  }
  int computations = 0;
};

// Opens the activation array for a test.
class OpenChart : public TChartObjects {
 public:
  using TChartObjects::TChartObjects;
  using TQorActiveObjects::FActive;
};

using ChartTest = CalcTest;

}  // namespace

TEST_F(ChartTest, NewChartHoldsNoPositionsAndOutOfRangeAccessorsAreNeutral) {
  TChartObjects c;
  EXPECT_EQ(c.GetPendingComputations(), 1);
  EXPECT_EQ(c.getChartInfo(), nullptr);
  // 0 and 98 are the ends of the object range and 99 is the first number outside it. Within the
  // range, an unset longitude or right ascension reads -1 and an unset speed 1.0, while the speed
  // of object 99 reads 0.
  for (int n : {0, 1, 50, 98}) {
    EXPECT_EQ(c.getObjLongitude(n), -1);
    EXPECT_EQ(c.getObjRightAsc(n), -1);
    EXPECT_EQ(c.getObjSpeed(n), 1.0);
  }
  struct Row {
    const char* name;
    double value;
    double expected;
  };
  const Row rows[] = {
      {"lon -1", c.getObjLongitude(-1), -1},     {"lon 99", c.getObjLongitude(99), -1},
      {"lat 99", c.getObjLatitude(99), 0},       {"dist 99", c.GetObjDistance(99), 0},
      {"ra 99", c.getObjRightAsc(99), -1},       {"decl 99", c.getObjDeclin(99), 0},
      {"speed 99", c.getObjSpeed(99), 0},        {"lonval 99", c.getObjLongValue(99), -1},
      {"latval 99", c.getObjLatValue(99), 0},    {"cusp 0", c.GetCuspLongitude(0), -1},
      {"cusp 13", c.GetCuspLongitude(13), -1},   {"cusp ra 13", c.GetCuspRightAsc(13), -1},
      {"cusp val 0", c.GetCuspLongValue(0), -1}, {"dwada 145", c.GetCuspLongValueDwada(145), -1},
      {"secdw 0", c.GetCuspSecDwLongVal(0), -1}, {"equ 145", c.GetSecDwadasOnEqu(145), -1},
      {"sector 99", double(c.getObjInSector(99)), -1},
  };
  // The getters ran when the array was initialised, so the values belong to the chart before the
  // setters below touch it.
  for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.name;
  // Setters ignore such numbers and store others without recomputing.
  c.setObjLongitude(99, 5);
  c.SetCuspLongitude(13, 5);
  c.setObjLongitude(3, 123.5);
  c.SetCuspLongitude(12, 7);
  EXPECT_EQ(c.getObjLongitude(3), 123.5);
  EXPECT_EQ(c.GetCuspLongitude(12), 7);
  EXPECT_EQ(c.GetPendingComputations(), 1);
  // The centre body has no plane values.
  c.setObjLongValue(0, 10);
  c.setObjLatValue(0, 3);
  EXPECT_EQ(c.getObjLongValue(0), -1);
  EXPECT_EQ(c.getObjLatValue(0), 0);
  // The setter and getter work in degrees while FRAMC holds radians, so 90 is stored as pi/2.
  c.SetRAMC(90);
  EXPECT_NEAR(c.FRAMC, M_PI / 2, 1e-15);
  EXPECT_NEAR(c.GetRAMC(), 90, 1e-12);
}

TEST_F(ChartTest, SignsHousesAndSlices) {
  TChartObjects c;
  struct Sign {
    double lon;
    int sign;
    int degree;
  };
  // Each sign covers 30 degrees and includes its start: 29.999 is sign 1, degree 29, and 30.0 is
  // sign 2, degree 0. The degree is cut off, not rounded: 359.9 lies 29.9 into sign 12 and gives
  // 29. A longitude of -1 means no position and gives -1 for both.
  const Sign signs[] = {{0.0, 1, 0},   {0.5, 1, 0},   {29.999, 1, 29}, {30.0, 2, 0},
                        {30.5, 2, 0},  {60.0, 3, 0},  {359.9, 12, 29}, {-1, -1, -1}};
  for (const Sign& s : signs) {
    c.setObjLongitude(5, s.lon);
    EXPECT_EQ(c.getObjectInZodiacSign(5), s.sign) << s.lon;
    EXPECT_EQ(c.getObjectZodiacSignDegree(5), s.degree) << s.lon;
  }
  EXPECT_EQ(c.getObjectInZodiacSign(99), -1);
  EXPECT_EQ(c.getObjectZodiacSignDegree(-1), -1);
  // The cusps become 350, 20, 50 and so on up to 320. The remainder wraps house 2 from 380 to 20,
  // so house 1 spans the zero point.
  for (int h = 1; h <= 12; ++h) c.SetCuspLongitude(h, std::fmod(350.0 + 30.0 * (h - 1), 360.0));
  struct House {
    double lon;
    int house;
  };
  // A house includes its own cusp but not the next one. House 1 runs from 350 through 0 up to 20,
  // so 355 and 5 are in it while 20 opens house 2; likewise 319.99 is still in house 11 and 320 in
  // house 12.
  const House houses[] = {{355, 1}, {5, 1}, {340, 12}, {350, 1}, {20, 2}, {319.99, 11}, {320, 12}};
  for (const House& h : houses) EXPECT_EQ(c.getObjectInEclHouseByLon(h.lon), h.house) << h.lon;
  c.setObjLongitude(7, 5);
  EXPECT_EQ(c.getObjectInEclHouse(7), 1);
  EXPECT_EQ(c.getObjectInEclHouse(99), -1);
  c.setObjLongitude(4, 200.0);
  c.setObjLongValue(4, 90.0);
  // The slice follows the plane value, not the longitude: 90 falls in the fourth 30-degree slice,
  // whereas the longitude 200 would fall in the seventh.
  EXPECT_EQ(c.getObjInCoordsSlice(4), 4);
  c.setObjLongValue(4, -1);
  EXPECT_EQ(c.getObjInCoordsSlice(4), -1);
  // An object without position has no slice, though a plane may turn -1 into a value.
  c.setObjLongitude(4, -1);
  c.setObjLongValue(4, 359.0);
  EXPECT_EQ(c.getObjInCoordsSlice(4), -1);
  // Under plane type 8 the slice is taken from FObjInSector, not from the plane value, since 359
  // would give 12. The longitude is still checked first, so the stored 7 shows only once the
  // object has a position. Type 39 gives -1 even then.
  c.FPlaneType = 8;
  c.FObjInSector[4] = 7;
  EXPECT_EQ(c.getObjInCoordsSlice(4), -1);
  c.setObjLongitude(4, 200.0);
  EXPECT_EQ(c.getObjInCoordsSlice(4), 7);
  c.FPlaneType = 39;
  EXPECT_EQ(c.getObjInCoordsSlice(4), -1);
}

TEST_F(ChartTest, AyanamsaModel) {
  // At the epoch itself the model returns its epoch value. The next date is 36525 days later, one
  // Julian century, over which the value falls by 1.3914286 degrees.
  EXPECT_DOUBLE_EQ(TChartObjects::ComputeAyanamsa(2451545.0), -29.2083);
  EXPECT_NEAR(TChartObjects::ComputeAyanamsa(2488070.0), -30.5997286, 1e-9);
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  FakeView v;
  c.AddGraph(&v, &v.chart);
  // Taken after registration, so a repaint request made by AddGraph itself cannot affect the
  // comparisons below.
  int before = v.invalidations;
  c.SetEpochOfAyanamsa(2451545.0);  // unchanged: nothing
  EXPECT_EQ(v.invalidations, before);
  // A changed epoch value is applied at once to the date of the attached input and asks the view
  // for one repaint. The chart without input further down has no date to apply it to, and its
  // ayanamsa stays 0.
  c.SetAyanamsaAtEpoch(-20);
  EXPECT_NEAR(c.GetAyanamsa(), TChartObjects::ComputeAyanamsa(info->GetChartJD(), 2451545.0, -20), 1e-12);
  EXPECT_EQ(v.invalidations, before + 1);
  c.SetEquatorialAyanamsaAtEpoch(-10);
  EXPECT_NEAR(c.GetEquatorialAyanamsa(), TChartObjects::ComputeAyanamsa(info->GetChartJD(), 2451545.0, -10), 1e-12);
  c.RemoveGraph(&v, &v.chart);
  TChartObjects none;
  none.SetAyanamsaAtEpoch(-3);
  EXPECT_EQ(none.GetAyanamsa(), 0);
}

TEST_F(ChartTest, ComputedChartInvariants) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  EXPECT_EQ(c.GetPendingComputations(), 0);
  // This angle comes back in radians, while getObliquity on the next line returns degrees.
  EXPECT_NEAR(c.GetMoonOrbitObliquity(), 5.145396 * M_PI / 180, 1e-15);
  EXPECT_NEAR(c.getObliquity(), 23.437, 0.01);
  // Signs are inactive by default; objects 0..22 are computed whatever their activation.
  EXPECT_EQ(c.getObjLongitude(27), -1);
  for (int n = 13; n <= 18; ++n) EXPECT_GE(c.getObjLongitude(n), 0) << n;
  EXPECT_FALSE(c.IsObjectActive(13));  // activation given back
  // Selena at J2000.0 by its own formula, with the right ascension from the rotation.
  EXPECT_NEAR(c.getObjLongitude(18), 242.22055555 + (info->GetChartJD() - 2451545.0) / 2556.409663 * 360.0, 1e-9);
  double l = c.getObjLongitude(18) * M_PI / 180, e = c.getObliquity() * M_PI / 180;
  double ra = std::atan2(std::sin(l) * std::cos(e), std::cos(l)) * 180 / M_PI;
  // atan2 answers in -180..180, so negative results are lifted by a full turn to match the chart's
  // 0..360 range. The formula has no latitude term and holds only for a point on the ecliptic.
  if (ra < 0) ra += 360;
  EXPECT_NEAR(c.getObjRightAsc(18), ra, 1e-9);
  EXPECT_NEAR(c.getObjDeclin(18), std::asin(std::sin(e) * std::sin(l)) * 180 / M_PI, 1e-9);
  // Signs when active lie at their starts.
  c.SetActiveGroupZodiacSigns(true);
  c.ComputeChart();
  // The signs are objects 27 to 38 at 30-degree steps, so the last one lies at 11 * 30 = 330.
  EXPECT_EQ(c.getObjLongitude(27), 0);
  EXPECT_EQ(c.getObjLongitude(38), 330);
  EXPECT_NEAR(c.getObjRightAsc(27), 0, 1e-9);
  // The object name comes from the library for bodies only.
  EXPECT_EQ(c.GetObjectName(12), "Ceres");
  EXPECT_EQ(c.GetObjectName(19), "");
  EXPECT_EQ(c.GetObjectName(18), "");
  // Body number -1 (out of range, or a kind-3 body without index) is never asked of the library.
  EXPECT_EQ(c.GetObjectName(99), "");
  // Virtual record 0 stands behind object 75. With ObjectType 3 its Index serves as the library's
  // body number, which is why changing Index alone later turns the empty name into "Chiron".
  TVirtActiveBodyRecord* rec = c.VirtObjRecs().Rec(0);
  rec->ObjectType = 3;
  rec->Index = -1;
  ASSERT_EQ(c.GetSwissEphemIndex(75), -1);
  EXPECT_EQ(c.GetObjectName(75), "");
  {
    testing_support::LogScope log;
    c.ActivateObject(75);
    c.ComputeChart();
    // To the Swiss Ephemeris, body number -1 is a request for obliquity and nutation. Passing it
    // on would succeed and store the obliquity as a longitude, so the object has to be skipped
    // before the call.
    EXPECT_EQ(c.getObjLongitude(75), -1);  // not the obliquity
    EXPECT_EQ(c.getObjRightAsc(75), -1);
    EXPECT_FALSE(log.contains("obj= 75"));
    c.DeactivateObject(75);
  }
  rec->Index = 15;
  EXPECT_EQ(c.GetObjectName(75), "Chiron");
  EXPECT_EQ(c.GetSwissEphemIndex(99), -1);
  EXPECT_EQ(c.GetSwissEphemIndex(10123), 10123);
}

TEST_F(ChartTest, ActivationIsGivenBackExactly) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  OpenChart c(nullptr, info.get(), true);
  c.SetChangeSavedState(true);
  c.ActivateObject(5);
  // Written straight into the array because a restore that merely switched the object on again
  // would leave 1 here and lose the level.
  c.FActive[5] = 3;          // a level above 1
  c.SaveActiveStateAll();
  c.DeactivateObject(2);     // inactive, but computed as one of 0..22
  c.SetChangeSavedState(false);
  c.SetActivateAllObjects(true);
  // The chart has been deferred since construction, so the computation under "all" runs here.
  // Afterwards every checked activation must be back at its earlier value, including the 0 of an
  // object that was computed anyway.
  c.SetRefreshLater(false);
  EXPECT_EQ(c.GetActive(5), 3);
  EXPECT_EQ(c.GetActive(2), 0);
  EXPECT_EQ(c.GetActive(0), 1);  // Earth keeps its activation
  EXPECT_GE(c.getObjLongitude(2), 0);
  EXPECT_GE(c.getObjLongitude(60), 0);  // Pholus computed under "all"
  EXPECT_EQ(c.GetActive(60), 0);
}

TEST_F(ChartTest, DirectionsMoveObjectsWithPositionsByTheArc) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects natal(nullptr, info.get(), false);
  auto dir = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  // Held back while type and dates are set one by one, so that no chart is computed from a
  // half-changed input.
  dir->SetRefreshLater(true);
  dir->SetChartType(ctDirectionsOneDegree);
  dir->setProgJD(info->GetChartJD() + 30);
  dir->SetChartJD(info->GetChartJD() + 30);
  TChartObjects c(nullptr, dir.get(), true);
  c.SetRefreshLater(false);
  dir->SetRefreshLater(false);
  ASSERT_EQ(dir->GetGeneralChartType(), gctDirections);
  const double arc = dir->GetChartJD() - dir->GetNatalJD();
  const double span = dir->getProgJD() - dir->GetNatalJD();
  ASSERT_NE(arc, 0);
  for (int n : {1, 2, 5, 10, 19, 22}) {
    // The difference may be negative and fmod keeps the sign, so 720 is added first. With an arc
    // of 30, a move from 350 to 20 gives -330 + 720 = 390, and the remainder is 30.
    EXPECT_NEAR(std::fmod(c.getObjLongitude(n) - natal.getObjLongitude(n) + 720, 360), std::fmod(arc, 360), 1e-6) << n;
    if (span != 0) {
      EXPECT_NEAR(c.getObjSpeed(n), arc / span, 1e-9) << n;
    }
  }
  EXPECT_EQ(c.getObjLongitude(11), -1);  // no position: not moved
  EXPECT_NEAR(std::fmod(c.GetCuspLongitude(1) - natal.GetCuspLongitude(1) + 720, 360), std::fmod(arc, 360), 1e-6);
}

TEST_F(ChartTest, DirectionsWithoutTimeSpanKeepTheSpeeds) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects natal(nullptr, info.get(), false);
  TChartObjects c(nullptr, info.get(), false);
  // Both charts are attached to this input. Deferring it keeps them at their natal positions while
  // it turns into a directions input, so natal remains a valid reference and only the direct call
  // below moves c.
  info->SetRefreshLater(true);
  info->SetChartType(ctDirectionsOneDegree);
  const double jd = info->GetNatalJD();
  info->SetChartJD(jd + 10);
  // A progressed date equal to the natal date makes the time span zero. The directed speed is
  // otherwise arc divided by span, which would be infinite here, so the natal speeds have to stay.
  info->setProgJD(jd);
  ASSERT_EQ(info->getProgJD(), info->GetNatalJD());
  c.ComputeDirectedPositions(info.get());
  const double arc = info->GetChartJD() - info->GetNatalJD();
  ASSERT_NE(arc, 0);
  for (int n : {1, 2, 3}) {
    EXPECT_NEAR(std::fmod(c.getObjLongitude(n) - natal.getObjLongitude(n) + 720, 360), std::fmod(arc, 360), 1e-6);
    EXPECT_DOUBLE_EQ(c.getObjSpeed(n), natal.getObjSpeed(n)) << n;
    EXPECT_TRUE(std::isfinite(c.getObjSpeed(n)));
  }
  // Adding the arc to the -1 marker would produce something that looks like a real position, such
  // as 9 for an arc of 10.
  EXPECT_EQ(c.getObjLongitude(11), -1);
  EXPECT_EQ(c.getObjRightAsc(11), -1);
}

TEST_F(ChartTest, AssignmentKeepsDistancesInputAndViews) {
  auto a = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  auto b = MakeInput(1990, 6, 1, 0, 0, 0, -70, -33);
  TChartObjects src(nullptr, a.get(), false);
  TChartObjects dst(nullptr, b.get(), false);
  FakeView v;
  dst.AddGraph(&v, &v.chart);
  const double dist2 = dst.GetObjDistance(2);
  src.SetCoordsCenterBody(oSun);
  // Positions and centre body come from the source, while distances, input and registered views
  // remain the target's own. No computation is left pending, so the copied positions stand
  // although the attached input is still b.
  dst = src;
  EXPECT_EQ(dst.getObjLongitude(3), src.getObjLongitude(3));
  EXPECT_EQ(dst.GetObjDistance(2), dist2);
  EXPECT_EQ(dst.getChartInfo(), b.get());
  EXPECT_EQ(dst.GraphCount(), 1);
  EXPECT_EQ(dst.GetCenterBody(), oSun);
  EXPECT_EQ(dst.GetPendingComputations(), 0);
  dst = dst;  // self-assignment changes nothing
  EXPECT_EQ(dst.getObjLongitude(3), src.getObjLongitude(3));
  dst.RemoveGraph(&v, &v.chart);
}

TEST_F(ChartTest, DeferralCountsAndComputesOnce) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
  CountingChart c(nullptr, true);
  c.setChartInfo(info.get());
  FakeView v;
  c.AddGraph(&v, &v.chart);
  EXPECT_EQ(c.computations, 0);
  // Three counted changes on the input give one computation.
  info->SetRefreshLater(true);
  info->SetHour(13);
  info->SetMinute(5);
  info->SetLongitude(19.0);
  EXPECT_EQ(c.computations, 0);
  int inv = v.invalidations;
  // Releasing the chart also releases its input, and the three held changes collapse into a single
  // computation.
  c.SetRefreshLater(false);
  EXPECT_FALSE(info->GetRefreshLater());
  EXPECT_EQ(c.computations, 1);
  EXPECT_GT(v.invalidations, inv);
  // Releasing with nothing pending computes nothing.
  c.SetRefreshLater(true);
  c.SetRefreshLater(false);
  EXPECT_EQ(c.computations, 1);
  // While deferred, requests are counted.
  c.SetRefreshLater(true);
  // A deferred request returns -1 without computing. Both requests are settled by one run on
  // release, taking the count from 1 to 2.
  EXPECT_EQ(c.ComputeChart(), -1);
  EXPECT_EQ(c.ComputeChart(), -1);
  c.SetRefreshLater(false);
  EXPECT_EQ(c.computations, 2);
  // Without repaints, computations still run; switching them on repaints once.
  c.SetRefreshGraphs(false);
  inv = v.invalidations;
  int changes = c.GetChangeCounter();
  c.ComputeChart();
  EXPECT_EQ(c.computations, 3);
  EXPECT_EQ(v.invalidations, inv);
  c.SetRefreshGraphs(true);
  EXPECT_EQ(v.invalidations, inv + 1);
  EXPECT_GE(c.GetChangeCounter(), 1);
  (void)changes;
  c.RemoveGraph(&v, &v.chart);
}

TEST_F(ChartTest, ViewsAreRegisteredPerCell) {
  TChartObjects c;
  FakeView v;
  TChartObjects* second = nullptr;
  c.AddGraph(&v, &v.chart);
  // Registration goes by view and cell together, so one view may hold several cells, and removing
  // one clears that pointer alone.
  c.AddGraph(&v, &second);
  EXPECT_EQ(v.chart, &c);
  EXPECT_EQ(second, &c);
  EXPECT_EQ(v.recs, &c.VirtObjRecs());
  c.RemoveGraph(&v, &second);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(v.chart, &c);
  // Removing either cell sends the view back to the global records, even though its other cell
  // still points to this chart.
  EXPECT_EQ(v.recs, theVirtObjRecs());
  int inv = v.invalidations;
  c.InvalidateAllGraphs();
  EXPECT_EQ(v.invalidations, inv + 1);
  c.RemoveGraph(&v, &v.chart);
  EXPECT_EQ(c.GraphCount(), 0);
  c.InvalidateAllGraphs();
  EXPECT_EQ(v.invalidations, inv + 2);  // the one from RemoveGraph only
}

TEST_F(ChartTest, DestructionInBothOrders) {
  // Chart first: the view is left with a null chart and asked to repaint.
  {
    auto v = std::make_unique<FakeView>();
    auto c = std::make_unique<TChartObjects>();
    c->AddGraph(v.get(), &v->chart);
    // The destructor writes null through the registered cell address, so the view must still be
    // alive at this point.
    c.reset();
    EXPECT_EQ(v->chart, nullptr);
    EXPECT_GE(v->invalidations, 1);
  }
  // View first: it unregisters itself, then goes; the chart stays usable.
  {
    auto c = std::make_unique<TChartObjects>();
    auto v = std::make_unique<FakeView>();
    c->AddGraph(v.get(), &v->chart);
    // This has to come before the view is destroyed. The chart holds the view's pointer, and the
    // InvalidateAllGraphs call below would otherwise reach a dead object.
    c->RemoveGraph(v.get(), &v->chart);
    v.reset();
    c->InvalidateAllGraphs();
    EXPECT_EQ(c->GraphCount(), 0);
  }
  // A chart destroyed before its input, and an input destroyed before its chart.
  {
    auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
    auto c = std::make_unique<TChartObjects>(nullptr, info.get(), false);
    c.reset();
    EXPECT_TRUE(info->GetArrayChartObjects().empty());
  }
  {
    auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
    auto c = std::make_unique<TChartObjects>(nullptr, info.get(), false);
    // A dying input clears the pointer in its chart. ComputeChart then answers -1, the same result
    // as for a deferred request.
    info.reset();
    EXPECT_EQ(c->getChartInfo(), nullptr);
    EXPECT_EQ(c->ComputeChart(), -1);
  }
}

// A context names the JPL file and computes with the tidal acceleration of its defaults,
// shared or private, also after another context was used in between.
TEST_F(ChartTest, ContextsComputeWithTheirDefaults) {
  auto info = MakeInput(1750, 1, 1, 12, 0, 0, 21, 52.25);
  TChartObjects shared(nullptr, info.get(), false);
  // The switch is static and is read when a chart is constructed, so it affects only charts made
  // while it is off. It must be set back, or later charts would get private contexts too.
  TChartObjects::UseGlobalSwissEphemObject = false;
  TChartObjects own(nullptr, info.get(), false);
  TChartObjects::UseGlobalSwissEphemObject = true;
  for (TChartObjects* c : {&shared, &own, &shared}) {
    EXPECT_EQ(c->getSwissEphemeris()->JplFileName(), "de406.eph");
    EXPECT_EQ(c->getSwissEphemeris()->TidalAcceleration(), -25.7376);
    eph::SetTidAcc(-26);  // a state changed behind the contexts' back is not theirs
    eph::CloseContext();
    // The computation has to set the context's own tidal acceleration again before it calculates;
    // the -26 set above would otherwise remain in force and shift the positions of this early
    // date.
    c->ComputeChart();
    EXPECT_EQ(eph::TidAcc(), -25.7376);
  }
  EXPECT_EQ(shared.getObjLongitude(2), own.getObjLongitude(2));
}

TEST_F(ChartTest, ContextsSharedAndPrivate) {
  {
    TChartObjects a, b, c;
    EXPECT_EQ(a.getSwissEphemeris(), b.getSwissEphemeris());
    EXPECT_EQ(a.getSwissEphemeris()->SwissEphemerisSerial, 0);
    EXPECT_EQ(TSwissEphemeris::CreatedCount(), 1);
  }
  // Starts the count and the serial numbers again from 0. It comes after the block so that the
  // charts using the old context are already gone.
  ResetSwissEphemerisForTests();
  TChartObjects::UseGlobalSwissEphemObject = false;
  {
    TChartObjects a, b, c;
    EXPECT_EQ(a.getSwissEphemeris()->SwissEphemerisSerial, 0);
    EXPECT_EQ(b.getSwissEphemeris()->SwissEphemerisSerial, 1);
    EXPECT_EQ(c.getSwissEphemeris()->SwissEphemerisSerial, 2);
    EXPECT_TRUE(c.GetOwnsSwissEphemeris());
    EXPECT_EQ(a.getSwissEphemeris()->EphePath(), EpheDir());
  }
  ResetSwissEphemerisForTests();
  TChartObjects::UseGlobalSwissEphemObject = true;
  // With no chart alive, setting the path alone creates the shared context, and the charts made
  // afterwards reuse it, so the count is still 1 at the end.
  TChartObjects::swephSetPath();
  EXPECT_EQ(TSwissEphemeris::CreatedCount(), 1);
  EXPECT_EQ(GetSharedSwissEphemeris()->EphePath(), EpheDir());
  {
    auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21, 52.25);
    auto a = std::make_unique<TChartObjects>(nullptr, info.get(), false);
    TChartObjects b(nullptr, info.get(), false);
    a.reset();  // the shared context stays open for b
    b.ComputeChart();
    EXPECT_TRUE(b.GetObjEphemFlags(1) & 2);
  }
  EXPECT_EQ(TSwissEphemeris::CreatedCount(), 1);
}
