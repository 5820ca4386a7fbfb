// The chart input record: defaults, the web road, recomputation rules, kinds and indexes.
#include <swephexp.h>

#include <functional>
#include <string>
#include <vector>

#include "ChartinfTestSupport.h"
#include "support/LogScope.h"

namespace {

using testing_support::MakeNow;

// The expected moment, 14:05:09 on 20 October 2010 with zone 1 and no summer time, comes from the
// clock that the fixture controls. Later tests lean on several of these defaults, such as zone 1,
// kind ctNatal and the change counter of 1, so a changed default can break them too.
TEST_F(ChartInfoTest, NewRecordHoldsTheHostMomentAndTheDefaultPlace) {
  TChartInfo c;
  EXPECT_EQ(c.GetChartType(), ctNatal);
  EXPECT_EQ(c.GetGeneralChartType(), gctSingle);
  EXPECT_EQ(c.getSecondaryChartType(), -1);
  EXPECT_TRUE(c.IsSimpleChartType());
  EXPECT_FALSE(c.IsDynamicChartType());
  EXPECT_EQ(c.GetChartIndex(), -1);
  // The change counter starts at 1 rather than 0, so the first clearing of a deferral computes
  // even when no setter has run.
  EXPECT_EQ(c.getRecChangedForRecompute(), 1);
  EXPECT_EQ(c.GetFirstName(), "");
  EXPECT_EQ(c.GetLastName(), "Transit");
  EXPECT_EQ(c.getNatalFirstName(), " ");
  EXPECT_EQ(c.GetSex(), "N");
  EXPECT_EQ(c.getRoundTimeValue(), rv_RoundAutomatic);
  EXPECT_TRUE(c.GetIsSubTypeForPlace());

  EXPECT_EQ(c.GetYear(), 2010);
  EXPECT_EQ(c.GetMonth(), 10);
  EXPECT_EQ(c.GetDay(), 20);
  EXPECT_EQ(c.GetHour(), 14);
  EXPECT_EQ(c.GetMinute(), 5);
  EXPECT_EQ(c.GetSecond(), 9.0);
  EXPECT_EQ(c.GetTimeZone(), 1.0);
  EXPECT_EQ(c.GetSummerTime(), 0.0);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "CET");
  EXPECT_EQ(c.GetCalendarType(), AUTO);

  // The progressed date is the natal one.
  EXPECT_EQ(c.getProgYear(), 2010);
  EXPECT_EQ(c.getProgMonth(), 10);
  EXPECT_EQ(c.getProgDay(), 20);
  EXPECT_EQ(c.getProgHour(), 14);
  EXPECT_EQ(c.getProgTimeZone(), 1.0);
  EXPECT_EQ(c.getProgJD(), c.GetNatalJD());

  // Universal Time is the local time minus the zone: 14:05:09 less one hour is 13:05:09, or 13 +
  // 0.083333 + 0.0025 = 13.085833 hours. Summer time is 0 and takes nothing off.
  double ut = 13.0 + 5.0 / 60.0 + 9.0 / 3600.0;
  EXPECT_DOUBLE_EQ(c.GetNatalJD(), swe_julday(2010, 10, 20, ut, SE_GREG_CAL));
  EXPECT_EQ(c.GetChartJD(), c.GetNatalJD());

  EXPECT_EQ(c.GetTownName(), "Warszawa");
  EXPECT_EQ(c.GetLatitude(), 52.25);
  EXPECT_EQ(c.GetLongitude(), 21.0);
  EXPECT_EQ(c.getGeodeticLongitude(), 0.0);
  EXPECT_EQ(c.getAltitudeAboveSea(), 0.0);
  EXPECT_EQ(c.PlacePart.CountryIdx, 0);
  EXPECT_EQ(c.PlacePart.TownIdx, -1);

  EXPECT_TRUE(c.ComputPart.UseCompositeAxes);
  EXPECT_EQ(c.ComputPart.PlaneType, -1);
  EXPECT_EQ(c.ComputPart.HouseSystem, -1);
  EXPECT_EQ(c.ComputPart.RAMCForeignHouses, -1.0);
  EXPECT_EQ(c.getProDirectYear(), 365.2421988);
  EXPECT_EQ(c.getProgRate(), 1.0);
}

// The web request road: one computation at the end, for the Universal Time instant.
TEST_F(ChartInfoTest, WebRoadComputesOnceForTheRequestedInstant) {
  // The clock is set before the record is built, because construction reads it. The zone name CET
  // that it supplies has to be gone by the end of the test, once a zone has been given by hand.
  clock_.clock().Set(MakeNow(2024, 3, 5, 10, 0, 0, 1, false, "CET"));
  TChartInfo c;
  // Declared after the record, so it goes out of scope first, while the record it watches still
  // exists.
  CountingChart chart(&c);
  // While the deferral is on, the setters add to the change counter instead of calling the charts.
  // Without it a chart would compute for half-entered moments, such as the new year with the old
  // month.
  c.SetRefreshLater(true);
  c.SetYear(1990);
  c.SetMonth(6);
  c.SetDay(15);
  c.SetHour(14);
  c.SetMinute(30);
  c.SetSecond(15);
  c.SetTimeZone(2);
  c.SetSummerTime(1);
  // The letter separates degrees from minutes: 17E02 is 17 + 2/60 = 17.0333, and 51N07 is 51 +
  // 7/60 = 51.1167. East and north come out positive.
  c.SetLongitudeStr("17E02");
  c.SetLatitudeStr("51N07");
  EXPECT_EQ(chart.computes, 0);
  c.SetRefreshLater(false);
  EXPECT_EQ(chart.computes, 1);
  EXPECT_EQ(c.getRecChangedForRecompute(), 0);

  // Zone 2 and summer time 1 are both subtracted, three hours together: 52215 - 10800 = 41415
  // seconds, which is 11:30:15 or 11.504167 hours.
  double ut = (14 * 3600 + 30 * 60 + 15 - 3 * 3600) / 3600.0;
  EXPECT_DOUBLE_EQ(c.GetChartJD(), swe_julday(1990, 6, 15, ut, SE_GREG_CAL));
  // The chart has to see the finished Julian Day while it computes, so the record must bring the
  // day up to date before it calls its charts.
  EXPECT_EQ(chart.lastJD, c.GetChartJD());
  EXPECT_EQ(c.GetYear(), 1990);
  EXPECT_EQ(c.GetHour(), 14);
  EXPECT_EQ(c.GetSecond(), 15.0);
  EXPECT_NEAR(c.GetLongitude(), 17.0 + 2.0 / 60.0, 1e-12);
  EXPECT_NEAR(c.GetLatitude(), 51.0 + 7.0 / 60.0, 1e-12);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "");
}

// What each operation asks of the attached charts, outside a deferral.
TEST_F(ChartInfoTest, RecomputeRules) {
  // A row is run twice on fresh records, once directly and once deferred. The field computes
  // serves both runs: it is the number of computations in the first and the value of the change
  // counter in the second.
  struct Case {
    const char* name;
    TChartType kind;
    std::function<void(TChartInfo&)> op;
    int computes;
  };
  // Setters of the progressed date count for progressed and directed kinds but not for ctNatal,
  // except the progressed zone and summer time, which count there too. An equal value is ignored
  // by SetChartType and SetConverseForward, yet SetGeneralChartType still computes. SetJulian and
  // AddJDs do not compute, so a caller who needs the charts brought up to date must ask for that
  // separately.
  const std::vector<Case> cases = {
      {"SetYear", ctNatal, [](TChartInfo& c) { c.SetYear(1999); }, 1},
      {"SetMonth", ctNatal, [](TChartInfo& c) { c.SetMonth(2); }, 1},
      {"SetDay", ctNatal, [](TChartInfo& c) { c.SetDay(3); }, 1},
      {"SetHour", ctNatal, [](TChartInfo& c) { c.SetHour(3); }, 1},
      {"SetMinute", ctNatal, [](TChartInfo& c) { c.SetMinute(3); }, 1},
      {"SetSecond", ctNatal, [](TChartInfo& c) { c.SetSecond(3.5); }, 1},
      {"SetTime", ctNatal, [](TChartInfo& c) { c.SetTime(3.5); }, 1},
      {"SetCalendarType", ctNatal, [](TChartInfo& c) { c.SetCalendarType(JULIAN); }, 1},
      {"SetTimeZone", ctNatal, [](TChartInfo& c) { c.SetTimeZone(2); }, 1},
      {"SetSummerTime", ctNatal, [](TChartInfo& c) { c.SetSummerTime(1); }, 1},
      {"setSummerTimeStatus", ctNatal, [](TChartInfo& c) { c.setSummerTimeStatus("x"); }, 0},
      {"SetNatalJD", ctNatal, [](TChartInfo& c) { c.SetNatalJD(2451545.0); }, 1},
      {"setProgYear natal", ctNatal, [](TChartInfo& c) { c.setProgYear(2001); }, 0},
      {"setProgYear progressed", ctSecondaryProgressions,
       [](TChartInfo& c) { c.setProgYear(2001); }, 1},
      {"setProgMonth natal", ctNatal, [](TChartInfo& c) { c.setProgMonth(2); }, 0},
      {"setProgDay directed", ctSolarArcDirections, [](TChartInfo& c) { c.setProgDay(2); }, 1},
      {"setProgHour natal", ctNatal, [](TChartInfo& c) { c.setProgHour(2); }, 0},
      {"setProgMinute progressed", ctTertiaryProgressions,
       [](TChartInfo& c) { c.setProgMinute(2); }, 1},
      {"setProgSecond natal", ctNatal, [](TChartInfo& c) { c.setProgSecond(2); }, 0},
      {"setProgCalendType natal", ctNatal, [](TChartInfo& c) { c.setProgCalendType(JULIAN); }, 0},
      {"setProgCalendType progressed", ctSecondaryProgressions,
       [](TChartInfo& c) { c.setProgCalendType(JULIAN); }, 1},
      {"setProgJD natal", ctNatal, [](TChartInfo& c) { c.setProgJD(2451545.0); }, 0},
      {"setProgJD progressed", ctSecondaryProgressions,
       [](TChartInfo& c) { c.setProgJD(2451545.0); }, 1},
      {"setProgTimeZone natal", ctNatal, [](TChartInfo& c) { c.setProgTimeZone(3); }, 1},
      {"setProgSummerTime natal", ctNatal, [](TChartInfo& c) { c.setProgSummerTime(1); }, 1},
      {"setProgSummerTimeStatus", ctSecondaryProgressions,
       [](TChartInfo& c) { c.setProgSummerTimeStatus("x"); }, 0},
      {"SetJulian", ctNatal, [](TChartInfo& c) { c.SetJulian(); }, 0},
      {"AddJDs", ctNatal, [](TChartInfo& c) { c.AddJDs(1.5); }, 0},
      {"SetChartJD", ctNatal, [](TChartInfo& c) { c.SetChartJD(2451545.0); }, 1},
      {"setProgRate kind 1 keeps 1.0", ctSecondaryProgressions,
       [](TChartInfo& c) { c.setProgRate(2.0); }, 0},
      {"setProgRate kind 5", ctUserRateProgressions, [](TChartInfo& c) { c.setProgRate(2.0); }, 1},
      {"setProgRate kind 5 twice", ctUserRateProgressions,
       [](TChartInfo& c) {
         c.setProgRate(2.0);
         // The second call passes the rate already held, so the row expects 1 and not 2.
         c.setProgRate(2.0);
       },
       1},
      {"SetProDirectYear", ctDirectionsOneDegree, [](TChartInfo& c) { c.SetProDirectYear(360); }, 0},
      {"SetConverseForward change", ctNatal, [](TChartInfo& c) { c.SetConverseForward(true); }, 1},
      {"SetConverseForward same", ctNatal, [](TChartInfo& c) { c.SetConverseForward(false); }, 0},
      {"setPrimaryAxes", ctSecondaryProgressions, [](TChartInfo& c) { c.setPrimaryAxes(true); }, 0},
      {"setRoundTimeValue", ctNatal, [](TChartInfo& c) { c.setRoundTimeValue(rv_NoRound); }, 0},
      {"setEstimatedErrorBefore", ctNatal,
       [](TChartInfo& c) { c.setEstimatedErrorBefore(2); }, 0},
      {"SetCurrentDateAndTime", ctNatal,
       [](TChartInfo& c) { c.SetCurrentDateAndTime(true, true); }, 1},
      {"SetDateTimePlace", ctNatal,
       [](TChartInfo& c) { c.SetDateTimePlace(2000, 1, 1, 12, 0, 0, "X", 10, 20, true); }, 1},
      {"AddDays", ctNatal, [](TChartInfo& c) { c.AddDays(1); }, 1},
      {"AddSeconds progressed", ctSecondaryProgressions, [](TChartInfo& c) { c.AddSeconds(30); }, 1},
      {"SetTypeOfEvent", ctNatal, [](TChartInfo& c) { c.SetTypeOfEvent("x"); }, 0},
      {"SetFirstName", ctNatal, [](TChartInfo& c) { c.SetFirstName("x"); }, 1},
      {"SetLatitude", ctNatal, [](TChartInfo& c) { c.SetLatitude(10); }, 1},
      {"SetIsSubTypeForPlace", ctNatal, [](TChartInfo& c) { c.SetIsSubTypeForPlace(false); }, 1},
      {"setSecondaryChartType", ctNatal, [](TChartInfo& c) { c.setSecondaryChartType(1); }, 0},
      {"SetGeneralChartType same", ctNatal, [](TChartInfo& c) { c.SetGeneralChartType(1); }, 1},
      {"SetChartType same", ctNatal, [](TChartInfo& c) { c.SetChartType(ctNatal); }, 0},
      {"SetChartType other", ctNatal, [](TChartInfo& c) { c.SetChartType(ctTransit); }, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TChartInfo c;
    // The kind is set before a chart is attached, so that this change does not add to the chart's
    // count.
    c.SetChartType(k.kind);
    CountingChart chart(&c);
    k.op(c);
    EXPECT_EQ(chart.computes, k.computes);
    // Deferred, the same operation is only counted.
    TChartInfo d;
    d.SetChartType(k.kind);
    CountingChart deferred(&d);
    d.SetRefreshLater(true);
    // A new record starts with the counter at 1, so it is zeroed here to leave just what the
    // operation itself adds.
    d.setRecChangedForRecompute(0);
    k.op(d);
    EXPECT_EQ(deferred.computes, 0);
    // Compound operations must also count as a single change: SetDateTimePlace sets a date, a time
    // and a place, yet it adds 1.
    EXPECT_EQ(d.getRecChangedForRecompute(), k.computes);
  }
}

TEST_F(ChartInfoTest, DeferralComputesOnceWhenCleared) {
  TChartInfo c;
  CountingChart chart(&c);
  // A new record computes on the first clearing even without a change.
  c.SetRefreshLater(false);
  EXPECT_EQ(chart.computes, 1);
  // The first clearing left the counter at 0, so this one finds nothing to do.
  c.SetRefreshLater(false);
  EXPECT_EQ(chart.computes, 1);

  c.SetRefreshLater(true);
  c.SetYear(2001);
  c.SetHour(1);
  c.SetLatitude(3);
  // Year, hour and latitude added one each. The computation that follows covers all three, so the
  // chart's total goes from 1 to 2.
  EXPECT_EQ(c.getRecChangedForRecompute(), 3);
  EXPECT_EQ(chart.computes, 1);
  c.SetRefreshLater(false);
  EXPECT_EQ(chart.computes, 2);
  EXPECT_EQ(c.getRecChangedForRecompute(), 0);

  // MarkRefreshLater changes the flag and does not compute when it is cleared. The year set in
  // between stays pending, and the total remains 2 until Refresh() is called. Use SetRefreshLater
  // where the clearing itself has to compute.
  c.MarkRefreshLater(true);
  c.SetYear(2002);
  c.MarkRefreshLater(false);
  EXPECT_EQ(chart.computes, 2);
  c.Refresh();
  EXPECT_EQ(chart.computes, 3);
}

// With no chart attached there is nothing to call, yet both Julian Days must still follow the
// setters. Noon Universal Time on 1 January 2000 is exactly 2451545.0, which allows an exact
// comparison.
TEST_F(ChartInfoTest, WithoutChartsComputingKeepsTheJulianDaysCurrent) {
  TChartInfo c;
  c.SetYear(2000);
  c.SetMonth(1);
  c.SetDay(1);
  c.SetHour(12);
  c.SetMinute(0);
  c.SetSecond(0);
  // The record starts in zone 1, where noon would be 11:00 Universal Time and the day
  // 2451544.958333, so the zone has to be set to 0.
  c.SetTimeZone(0);
  EXPECT_EQ(c.GetChartJD(), 2451545.0);
  EXPECT_EQ(c.GetNatalJD(), 2451545.0);
}

TEST_F(ChartInfoTest, ComputationFailureIsLoggedAndTheRecordStaysUsable) {
  testing_support::LogScope log;
  TChartInfo c;
  // Charts are called in the order they were attached. The failing one must come first, or the
  // other would compute before the failure.
  CountingChart bad(&c);
  CountingChart good(&c);
  bad.throwOnCompute = true;
  c.SetYear(2001);
  EXPECT_TRUE(log.contains("TChartInfo::ComputeAllChartObjects() --> failed!"));
  EXPECT_EQ(good.computes, 0);  // the loop ends at the failure
  // The counter is cleared although the computation failed, so the change is not tried again by
  // itself. Charts behind the failing one stay out of date until something else asks for a
  // computation.
  EXPECT_EQ(c.getRecChangedForRecompute(), 0);
  bad.throwOnCompute = false;
  c.SetYear(2002);
  EXPECT_EQ(good.computes, 1);
}

TEST_F(ChartInfoTest, KindsFamiliesAndRates) {
  struct Row {
    int kind, family;
    double rate;
    bool changeable, prog;
  };
  // In these rows families 0, 1 and 2 are changeable, and families 0 and 2 are progressed. The
  // negative numbers -1 and -100 fall back to family 1 with rate 1.0. Kind 5 is in family 2 but
  // answers 1.0, since its rate is the one given through setProgRate.
  const Row rows[] = {
      {-1, 1, 1.0, true, false},           {0, 1, 1.0, true, false},
      {1, 2, 365.2421988, true, true},     {2, 2, 133401.8807, true, true},
      {3, 2, 27.32158, true, true},        {4, 2, 13.368, true, true},
      {5, 2, 1.0, true, true},             {6, 3, 1.0, false, false},
      {7, 3, 1.0, false, false},           {8, 3, 1.0, false, false},
      {9, 1, 1.0, true, false},            {11, 1, 1.0, true, false},
      {12, 4, 1.0, false, false},          {16, 0, 365.2421988, true, true},
      {17, 0, 365.2421988, true, true},    {18, 0, 365.2421988, true, true},
      {19, 3, 1.0, false, false},          {20, 0, 365.2421988, true, true},
      {21, 3, 1.0, false, false},          {22, 1, 1.0, true, false},
      {23, 1, 1.0, true, false},           {-100, 1, 1.0, true, false},
  };
  // Just the rate needs a record; the other three functions are static. The record keeps its kind
  // ctNatal throughout, so the rate has to come from the argument and not from the record.
  TChartInfo c;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    TChartType t = static_cast<TChartType>(r.kind);
    EXPECT_EQ(TChartInfo::ReturnGeneralChartType(t), r.family);
    EXPECT_EQ(c.GetProgressRateFromChartType(t), r.rate);
    EXPECT_EQ(TChartInfo::IsChangeableChartType(t), r.changeable);
    EXPECT_EQ(TChartInfo::IsProgChartType(t), r.prog);
  }
}

// Virtual indexes count down from -100, one step for each call, so the second call gives -101. The
// exact values depend on the counter standing at its start when the test begins.
TEST_F(ChartInfoTest, TransitKindTakesANewVirtualIndexEveryTime) {
  TChartInfo c;
  CountingChart chart(&c);
  c.SetChartType(ctTransit);
  EXPECT_EQ(c.GetChartIndex(), -100);
  EXPECT_EQ(chart.computes, 1);
  c.SetChartType(ctTransit);
  EXPECT_EQ(c.GetChartIndex(), -101);
  // The kind did not change the second time, so the charts are not asked again even though the
  // index is new.
  EXPECT_EQ(chart.computes, 1);
  EXPECT_EQ(c.getChartIndexOriginDB(), -1);
}

TEST_F(ChartInfoTest, GeneralChartTypeSetterForgetsTheOriginOnAChange) {
  TChartInfo c;
  // Setting the same family keeps the origin 7, while moving from gctSingle to gctProgressions
  // resets it to -1. Code that needs an origin after a change of family must set it afterwards.
  c.setChartIndexOriginDB(7);
  c.SetGeneralChartType(gctSingle);
  EXPECT_EQ(c.getChartIndexOriginDB(), 7);
  c.SetGeneralChartType(gctProgressions);
  EXPECT_EQ(c.getChartIndexOriginDB(), -1);
}

TEST_F(ChartInfoTest, SecondaryKindsAndDynamicCharts) {
  TChartInfo c;
  c.SetChartType(ctContactComposite);
  EXPECT_TRUE(c.IsSimpleChartType());
  // The secondary kind of a new record is -1, and with that a composite still counts as simple.
  // Once a real one is set, GetSimpleChartType() answers it in place of the composite kind.
  c.setSecondaryChartType(ctSecondaryProgressions);
  EXPECT_TRUE(c.IsSecondaryType());
  EXPECT_FALSE(c.IsSimpleChartType());
  EXPECT_EQ(c.GetSimpleChartType(), ctSecondaryProgressions);
  EXPECT_TRUE(c.IsDynamicChartType());

  // Transits and solar arc directions are dynamic by their kind alone, without any mark.
  TChartInfo d;
  d.SetChartType(ctTransit);
  EXPECT_TRUE(d.IsDynamicChartType());
  TChartInfo e;
  e.SetChartType(ctSolarArcDirections);
  EXPECT_TRUE(e.IsDynamicChartType());
}

TEST_F(ChartInfoTest, ChangedPartsHideTheIndexes) {
  TChartInfo c;
  c.SetChartIndex(12);
  c.SetParentChartIndex(5);
  // Stepping the latitude marks the place part as changed. The parent index then answers -1, while
  // the record's own index 12 stays visible.
  c.AddGeoLatDegrees(1);
  EXPECT_EQ(c.GetChartIndex(), 12);
  EXPECT_EQ(c.GetParentChartIndex(), -1);
  EXPECT_TRUE(c.GetRecordChanged());
  c.AddMinutes(1);  // natal part
  EXPECT_EQ(c.GetChartIndex(), 12);
  // The kind decides which date AddMinutes moves: the natal one before this line, the progressed
  // one after it. After the progressed step the record's own index answers -1 as well.
  c.SetChartType(ctSecondaryProgressions);
  c.AddMinutes(1);  // progressed part
  EXPECT_EQ(c.GetChartIndex(), -1);
}

TEST_F(ChartInfoTest, StorageKindTwoFreezesTheMarks) {
  TChartInfo c;
  // Storage kind 2 is final. The later attempt to return to 0 is ignored, and so is a mark set
  // after it.
  c.SetStorageChartType(2);
  c.SetStorageChartType(0);
  EXPECT_EQ(c.GetStorageChartType(), 2);
  c.setMarkedForDynamicChange(true);
  EXPECT_FALSE(c.getMarkedForDynamicChange());
}

TEST_F(ChartInfoTest, CompositeMarksCountOnlyTheMembers) {
  TChartInfo head;
  head.SetChartType(ctContactComposite);
  head.setMarkedForDynamicChange(true);
  // The members are on the heap because the head frees them when it is destroyed at the end of the
  // test.
  auto* m1 = new TChartInfo();
  auto* m2 = new TChartInfo();
  head.setNextChartInfo(m1);
  m1->setNextChartInfo(m2);
  EXPECT_FALSE(head.ContainMarkedForDynamicChange());
  EXPECT_FALSE(head.IsDynamicChartType());
  // The first member stays unmarked, so the search has to go on to the second.
  m2->setMarkedForDynamicChange(true);
  EXPECT_TRUE(head.ContainMarkedForDynamicChange());
  EXPECT_TRUE(head.IsDynamicChartType());
}

TEST_F(ChartInfoTest, DestroyingARecordDetachesItsCharts) {
  // The record is on the heap so that it can be deleted while its charts are still alive.
  auto* c = new TChartInfo();
  CountingChart a(c), b(c);
  CountingChart twice(c);
  c->AddChartObjects(&twice);  // a second entry of the same chart
  c->AddChartObjects(nullptr);
  // Three charts entered themselves on construction and one was added again, which makes 4. The
  // null pointer is not stored.
  EXPECT_EQ(c->GetArrayChartObjects().size(), 4u);
  delete c;
  EXPECT_EQ(a.info(), nullptr);
  EXPECT_EQ(b.info(), nullptr);
  EXPECT_EQ(twice.info(), nullptr);
  EXPECT_EQ(a.detaches, 1);
  // A chart with two entries is detached once. The destructor must not reach it again through the
  // second entry, because the chart has already let go of the record.
  EXPECT_EQ(twice.detaches, 1);
}

TEST_F(ChartInfoTest, RemovingAChartRemovesItsFirstEntry) {
  TChartInfo c;
  CountingChart a(&c);
  c.AddChartObjects(&a);
  // The list allows duplicates and a removal takes out one entry, so the size goes from 2 to 1 to
  // 0. A chart added twice has to be removed twice.
  c.RemoveChartObjects(&a);
  EXPECT_EQ(c.GetArrayChartObjects().size(), 1u);
  c.RemoveChartObjects(&a);
  EXPECT_TRUE(c.GetArrayChartObjects().empty());
  c.RemoveChartObjects(&a);  // nothing left: harmless
}

TEST_F(ChartInfoTest, OwnerFreesTheRecord) {
  auto* owner = new host::TComponent();
  // The component owns the record from here on, so the test deletes the owner and not the record.
  // The record's charts must be detached on this path as well.
  auto* c = new TChartInfo(owner);
  CountingChart chart(c);
  delete owner;
  EXPECT_EQ(chart.info(), nullptr);
}

TEST_F(ChartInfoTest, ZoneFromTheDefaultTextWhenTheHostZoneIsNotUsed) {
  // The record takes its zone from these globals while it is being built, so they are set first.
  // The comma is read as the decimal sign, so the text gives 2.5 hours. A zone taken from text
  // brings no zone name.
  DefaultComputerTimeZone = 0;
  DefaultTimeZone = "2,5";
  TChartInfo c;
  EXPECT_EQ(c.GetTimeZone(), 2.5);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "");
  EXPECT_EQ(c.getProgTimeZone(), 2.5);
}

TEST_F(ChartInfoTest, DisagreeingHostZonesAreLogged) {
  testing_support::LogScope log;
  host::LocalNow now = MakeNow(2010, 10, 20, 14, 5, 9, 1, false, "CET");
  // Seconds west run opposite to the zone: -(-7200) / 3600 = 2. The zone information wins, so the
  // record keeps 1 and the disagreement is merely logged.
  now.secondsWest = -7200;  // the runtime says +2, the zone information +1
  clock_.clock().Set(now);
  TChartInfo c;
  EXPECT_TRUE(log.contains(
      "TCInfoPartNatal::TCInfoPartNatal() --> TimeZone by tzset()=2, TimeZone by "
      "GetTimeZoneInformation(&timeZone)= 1"));
  EXPECT_EQ(c.GetTimeZone(), 1.0);
}

TEST_F(ChartInfoTest, CurrentDateAndTimeFromTheClock) {
  TChartInfo c;
  c.SetTimeZone(5);
  c.SetSummerTime(0);
  clock_.clock().Set(MakeNow(2024, 7, 1, 8, 9, 10, -5, true, "EST"));
  // With both flags false the date and time come from the clock, but the zone 5 and summer time 0
  // set by hand survive, although the clock says -5 with summer time.
  c.SetCurrentDateAndTime(false, false);
  EXPECT_EQ(c.GetYear(), 2024);
  EXPECT_EQ(c.GetHour(), 8);
  EXPECT_EQ(c.GetTimeZone(), 5.0);
  EXPECT_EQ(c.GetSummerTime(), 0.0);
  c.SetCurrentDateAndTime(true, true);
  EXPECT_EQ(c.GetTimeZone(), -5.0);
  EXPECT_EQ(c.GetSummerTime(), 1.0);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "EST");
  // The offset is now -5 + 1 = -4, so four hours are added: 08:09:10 becomes 12:09:10 Universal
  // Time.
  EXPECT_DOUBLE_EQ(c.GetChartJD(), swe_julday(2024, 7, 1, 8 + 9 / 60.0 + 10 / 3600.0 + 4,
                                              SE_GREG_CAL));
}

}  // namespace
