// The chart time and place stepper.
#include <string>
#include <vector>

#include "ChartinfTestSupport.h"
#include "core/Astserv.h"

namespace {

// Shared start values, field checks and chain building for the stepper tests. The stepper works on
// a chart input the test owns, so most tests pass it a null pointer at the end, before the chart
// input goes out of scope.
class StepperTest : public ChartInfoTest {
 protected:
  static void Base(TChartInfo& c) {
    c.SetDateTimePlace(2023, 5, 15, 12, 0, 0, "Warszawa", 21.0, 52.25, true);
  }
  // Seconds are compared exactly, not within a tolerance, so a step has to land on clean field
  // values and not on something like 59.9999.
  static void ExpectDate(const TChartInfo& c, int y, int mo, int d, int h, int mi, double s) {
    EXPECT_EQ(c.GetYear(), y);
    EXPECT_EQ(c.GetMonth(), mo);
    EXPECT_EQ(c.GetDay(), d);
    EXPECT_EQ(c.GetHour(), h);
    EXPECT_EQ(c.GetMinute(), mi);
    EXPECT_EQ(c.GetSecond(), s);
  }
  // Appends at the tail, so the order of calls is the order in the chain. The caller gets the raw
  // pointer only to inspect or label the member; no test deletes it directly.
  static TChartInfo* AddMember(TChartInfo& head, TChartType kind, bool marked) {
    auto* m = new TChartInfo();
    m->SetChartType(kind);
    m->setMarkedForDynamicChange(marked);
    // Starting at the head itself covers the empty chain: the first member then hangs directly on
    // the head.
    TChartInfo* end = &head;
    while (end->getNextChartInfo()) end = end->getNextChartInfo();
    end->setNextChartInfo(m);
    return m;
  }
};

// Time steps run from 1 to 16, with 0 meaning that no chart input is attached; geographic steps
// run from 1 to 10 and work without one.
TEST_F(StepperTest, StepNumbersAndLabels) {
  TChangeChartInfoServer s;
  EXPECT_EQ(s.GetTimeStepNumber(), 0);
  EXPECT_EQ(s.GetGeographicStepNumber(), 7);
  s.SetTimeStepNumber(5);  // ignored without a chart input
  EXPECT_EQ(s.GetTimeStepNumber(), 0);
  EXPECT_EQ(s.GetChangeValueLabelString(), "");
  s.SetGeographicStepNumber(0);  // stored even without one
  EXPECT_EQ(s.GetGeographicStepNumber(), 1);
  EXPECT_EQ(s.GetChangeGeoValueLabelString(), "1 arc second");
  s.SetGeographicStepNumber(11);
  EXPECT_EQ(s.GetGeographicStepNumber(), 10);
  EXPECT_EQ(s.GetChangeGeoValueLabelString(), "30 arc degrees");

  struct Attach {
    TChartType kind;
    int step;
    const char* label;
  };
  // Attaching picks the time step by chart type: a day for the two progressed kinds, a second for
  // the composite, a minute for the others listed.
  const Attach defaults[] = {{ctNatal, 4, "1 minute"},
                             {ctTransit, 4, "1 minute"},
                             {ctSecondaryProgressions, 9, "1 day"},
                             {ctSolarArcDirections, 9, "1 day"},
                             {ctContactComposite, 1, "1 second"},
                             {12, 4, "1 minute"}};
  // One stepper serves all rows, so each attach must override what the previous one left. The
  // geographic step enters the loop as 10 and has to come back to 7.
  for (const Attach& a : defaults) {
    SCOPED_TRACE(static_cast<int>(a.kind));
    TChartInfo c;
    c.SetChartType(a.kind);
    s.SetChartInfo(&c);
    EXPECT_EQ(s.GetTimeStepNumber(), a.step);
    EXPECT_EQ(s.GetChangeValueLabelString(), a.label);
    EXPECT_EQ(s.GetGeographicStepNumber(), 7);
    EXPECT_EQ(s.GetChangeGeoValueLabelString(), "1 arc degree");
    // The chart input ends with this pass while the stepper lives on, so the pointer must be
    // dropped here.
    s.SetChartInfo(nullptr);
  }

  TChartInfo c;
  s.SetChartInfo(&c);
  // Both ends clamp: 0 and -5 become step 1, 99 becomes step 16. The valid 12 comes last because
  // the check after the loop reads the number back.
  const std::pair<int, const char*> clamps[] = {
      {0, "1 second"}, {-5, "1 second"}, {99, "100 years"}, {12, "3 months"}};
  for (const auto& [n, label] : clamps) {
    s.SetTimeStepNumber(n);
    EXPECT_EQ(s.GetChangeValueLabelString(), label);
  }
  EXPECT_EQ(s.GetTimeStepNumber(), 12);
  s.SetChartInfo(nullptr);
}

// Every time step forward, once each, one computation per step; back again to the start.
TEST_F(StepperTest, TimeStepsOfASingleChart) {
  struct Row {
    int n;
    int y, mo, d, h, mi;
    double s;
  };
  // Month and year steps keep the calendar day instead of adding a fixed length: step 11 covers 31
  // days (May 15 to June 15), step 13 covers 366, since 2024-02-29 lies between.
  const Row rows[] = {
      {1, 2023, 5, 15, 12, 0, 1},  {2, 2023, 5, 15, 12, 0, 5},   {3, 2023, 5, 15, 12, 0, 15},
      {4, 2023, 5, 15, 12, 1, 0},  {5, 2023, 5, 15, 12, 5, 0},   {6, 2023, 5, 15, 12, 15, 0},
      {7, 2023, 5, 15, 13, 0, 0},  {8, 2023, 5, 15, 18, 0, 0},   {9, 2023, 5, 16, 12, 0, 0},
      {10, 2023, 5, 22, 12, 0, 0}, {11, 2023, 6, 15, 12, 0, 0},  {12, 2023, 8, 15, 12, 0, 0},
      {13, 2024, 5, 15, 12, 0, 0}, {14, 2028, 5, 15, 12, 0, 0},  {15, 2048, 5, 15, 12, 0, 0},
      {16, 2123, 5, 15, 12, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    TChartInfo c;
    Base(c);
    // Created after the start date is set, so the setup cannot add to the count.
    CountingChart chart(&c);
    TChangeChartInfoServer s;
    s.SetChartInfo(&c);
    // Must follow the attach: without a chart input the number is ignored, and attaching replaces
    // it with the default for the chart type.
    s.SetTimeStepNumber(r.n);
    s.AddOneUnit();
    ExpectDate(c, r.y, r.mo, r.d, r.h, r.mi, r.s);
    EXPECT_EQ(chart.computes, 1);
    EXPECT_TRUE(c.NatalPart.Changed);
    s.SubstractOneUnit();
    ExpectDate(c, 2023, 5, 15, 12, 0, 0);
    EXPECT_EQ(chart.computes, 2);
    // The last computation must have seen the finished date; computing before all fields were
    // stepped would leave a different Julian day here.
    EXPECT_EQ(chart.lastJD, c.GetChartJD());
    s.SetChartInfo(nullptr);
  }
}

// Without place data the summer-time lookup changes nothing: a one-second step at zone +1
// with summer time moves the chart by one second.
TEST_F(StepperTest, OneSecondStepKeepsZoneAndSummerTime) {
  TChartInfo c;
  Base(c);
  c.SetSummerTime(1);
  c.setSummerTimeStatus("DST");
  c.NatalPart.TimeZoneStandardName = "CET";
  double before = c.GetChartJD();
  TChangeChartInfoServer s;
  s.SetChartInfo(&c);
  s.SetTimeStepNumber(1);
  s.AddOneUnit();
  EXPECT_EQ(c.GetTimeZone(), 1.0);
  EXPECT_EQ(c.GetSummerTime(), 1.0);
  EXPECT_EQ(c.getSummerTimeStatus(), "DST");
  EXPECT_EQ(c.GetTimeZoneStandardName(), "CET");
  EXPECT_EQ(c.getTimeZoneIdx(), -1);
  // A double near 2460000 resolves about 4.7e-10 day, or 0.00004 s, which is why the tolerance is
  // 0.0001 s. A summer-time hour added or lost by the step would show up as 3600 s.
  EXPECT_NEAR((c.GetChartJD() - before) * 86400.0, 1.0, 1e-4);

  TCCountryTimeZone r;
  // With no place data, the zone, index and summer time passed in come straight back: 2.0 and 7
  // through the result record, 1.0 as the return value. The record is optional, as the null
  // pointer below shows.
  EXPECT_EQ(LookupSummerTime(2451545.0, 1, 2, 3, 4, 7, 2.0, 1.0, &r), 1.0);
  EXPECT_EQ(r.Zone, 2.0);
  EXPECT_EQ(r.ZoneIdx, 7);
  EXPECT_EQ(LookupSummerTime(2451545.0, 1, 2, 3, 4, 7, 2.0, 0.0, nullptr), 0.0);
}

TEST_F(StepperTest, ProgressedChartStepsItsProgressedDate) {
  TChartInfo c;
  Base(c);
  // Set before attaching, because the default step is chosen at that moment; this kind gets step
  // 9, so no step number is set below.
  c.SetChartType(ctSecondaryProgressions);
  CountingChart chart(&c);
  TChangeChartInfoServer s;
  s.SetChartInfo(&c);
  int day = c.getProgDay();
  double natal = c.GetNatalJD();
  s.AddOneUnit();  // one day
  EXPECT_EQ(c.getProgDay(), day + 1);
  EXPECT_EQ(c.GetNatalJD(), natal);
  EXPECT_EQ(chart.computes, 1);
  // One progressed day stands for a year of 365.2421988 days, so stepping the progressed date by a
  // day moves the chart's Julian day by only 1/365.2421988, about 237 seconds.
  EXPECT_DOUBLE_EQ(c.GetChartJD(), natal + (c.getProgJD() - natal) / 365.2421988);
  s.SetChartInfo(nullptr);
}

TEST_F(StepperTest, CompositeStepsOnlyDynamicAndProgressedMembers) {
  TChartInfo head;
  head.SetChartType(ctContactComposite);
  // Three cases in one chain: an unmarked natal member must stay, a marked one must move, and a
  // progressed one must move even though it is unmarked.
  TChartInfo* still = AddMember(head, ctNatal, false);
  TChartInfo* marked = AddMember(head, ctNatal, true);
  TChartInfo* progressed = AddMember(head, ctSecondaryProgressions, false);
  CountingChart chart(&head);
  CountingChart markedChart(marked);
  double stillJD = still->GetChartJD();
  double markedJD = marked->GetChartJD();
  int progDay = progressed->getProgDay();

  TChangeChartInfoServer s;
  s.SetChartInfo(&head);
  // Needed because a composite starts at one second; the checks below expect a whole day.
  s.SetTimeStepNumber(9);  // one day
  s.AddOneUnit();
  EXPECT_EQ(still->GetChartJD(), stillJD);
  EXPECT_NEAR(marked->GetChartJD() - markedJD, 1.0, 1e-9);
  EXPECT_EQ(progressed->getProgDay(), progDay + 1);
  // The head takes over the progressed date of its progressed member, so both must agree after the
  // step.
  EXPECT_EQ(head.getProgJD(), progressed->getProgJD());
  EXPECT_EQ(markedChart.computes, 1);
  EXPECT_EQ(chart.computes, 1);  // the composite follows its members once

  // Nothing dynamic: nothing moves and nothing computes.
  TChartInfo quiet;
  quiet.SetChartType(ctContactComposite);
  AddMember(quiet, ctNatal, false);
  CountingChart quietChart(&quiet);
  double quietJD = quiet.getNextChartInfo()->GetChartJD();
  // Attaches directly over the previous composite, without detaching it first.
  s.SetChartInfo(&quiet);
  s.AddOneUnit();
  s.SubstractOneUnit();
  EXPECT_EQ(quietChart.computes, 0);
  EXPECT_EQ(quiet.getNextChartInfo()->GetChartJD(), quietJD);
  s.SetChartInfo(nullptr);
}

TEST_F(StepperTest, GeographicSteps) {
  TChartInfo c;
  CountingChart chart(&c);
  TChangeChartInfoServer s;
  s.AddOneLatitudeUnit();  // nothing attached: nothing happens
  EXPECT_EQ(chart.computes, 0);
  s.SetChartInfo(&c);
  s.AddOneLatitudeUnit();
  // The default geographic step 7 is one degree: 52.25 becomes 53.25, and the longitude below goes
  // from 21 to 20.
  EXPECT_EQ(c.GetLatitude(), 53.25);
  s.SubstractOneLongitudeUnit();
  EXPECT_EQ(c.GetLongitude(), 20.0);
  s.SetGeographicStepNumber(1);
  s.AddOneLongitudeUnit();
  EXPECT_NEAR(c.GetLongitude(), 20.0 + 1 / 3600.0, 1e-12);
  s.SetGeographicStepNumber(5);
  s.SubstractOneLatitudeUnit();
  EXPECT_NEAR(c.GetLatitude(), 53.25 - 5 / 60.0, 1e-12);
  s.SetGeographicStepNumber(10);
  s.AddOneLatitudeUnit();
  s.AddOneLatitudeUnit();
  // Step 10 is 30 degrees. From about 53.17 the first step gives 83.17; the second would give
  // 113.17 and is held just short of the pole.
  EXPECT_EQ(c.GetLatitude(), 89.99999);
  // Six steps since the attach, six computations: the step stopped at the limit still counts.
  EXPECT_EQ(chart.computes, 6);
  EXPECT_TRUE(c.PlacePart.Changed);

  // Goes back to the coordinates held at the attach, not just one step back.
  s.SetOriginalGeographicCoords();
  EXPECT_EQ(c.GetLatitude(), 52.25);
  EXPECT_EQ(c.GetLongitude(), 21.0);
  s.SetChartInfo(nullptr);
}

TEST_F(StepperTest, RestoringTheAttachedChart) {
  TChartInfo c;
  Base(c);
  c.SetSummerTime(1);
  c.SetChartType(ctSecondaryProgressions);
  c.setProgYear(2023);
  CountingChart chart(&c);
  TChangeChartInfoServer s;
  s.SetChartInfo(&c);
  double original = c.GetChartJD();
  EXPECT_EQ(s.GetOriginalJD(), original);
  s.SetTimeStepNumber(13);
  s.AddOneUnit();
  // Edits made past the stepper, to show that restoring uses the values saved at the attach and
  // does not merely undo steps.
  c.SetYear(1900);
  c.SetSummerTime(0);
  c.SetTimeZone(5);
  // Clears the count from the year step, so the next check measures the restore alone.
  chart.Reset();
  s.SetOriginalDateTime();
  EXPECT_EQ(chart.computes, 1);
  EXPECT_EQ(c.GetYear(), 2023);
  EXPECT_EQ(c.GetSummerTime(), 1.0);
  EXPECT_EQ(c.GetTimeZone(), 5.0);  // zones are not restored
  EXPECT_EQ(c.getProgYear(), 2023);
  s.SetChartInfo(nullptr);
}

TEST_F(StepperTest, RestoringAChainAndReattaching) {
  TChartInfo first;
  first.SetChartType(ctContactComposite);
  // The last names serve as tags that tell which member came back, and in which order.
  AddMember(first, ctNatal, true)->SetLastName("F1");
  AddMember(first, ctNatal, false)->SetLastName("F2");
  TChartInfo second;
  second.SetChartType(ctContactComposite);
  AddMember(second, ctNatal, true)->SetLastName("S1");
  AddMember(second, ctNatal, false)->SetLastName("S2");
  CountingChart chart(&second);

  TChangeChartInfoServer s;
  s.SetChartInfo(&first);
  s.SetChartInfo(&second);  // the snapshot holds the second chain only
  EXPECT_EQ(s.GetSnapshot()->GetSimpleChainCount(), 2);

  // Shortens the chain to one member, so the restore has to rebuild S2 from the snapshot.
  second.getNextChartInfo()->getNextChartInfo()->RemoveChartFromChain();
  // Set after the snapshot was taken; the check below shows that a restore keeps the head's
  // current mark.
  second.setMarkedForDynamicChange(true);
  s.SetOriginalChartInfo(true);
  EXPECT_EQ(second.GetSimpleChainCount(), 2);
  EXPECT_EQ(second.getNextChartInfo()->GetLastName(), "S1");
  EXPECT_EQ(second.getNextChartInfo()->getNextChartInfo()->GetLastName(), "S2");
  EXPECT_TRUE(second.getMarkedForDynamicChange());
  EXPECT_EQ(chart.releases, 1);
  EXPECT_EQ(chart.computes, 1);
  // The argument decides whether a computation follows: the count stays at 1 here. Restoring twice
  // must also replace the members, not append them again, so the chain still holds two.
  s.SetOriginalChartInfo(false);
  EXPECT_EQ(chart.computes, 1);
  EXPECT_EQ(second.GetSimpleChainCount(), 2);

  // A copy of the stepper steps the same chart input with its own snapshot.
  TChangeChartInfoServer t;
  t = s;
  EXPECT_EQ(t.GetChartInfo(), &second);
  EXPECT_EQ(t.GetTimeStepNumber(), s.GetTimeStepNumber());
  EXPECT_EQ(t.GetChangeValueLabelString(), "1 second");
  EXPECT_EQ(t.GetOriginalJD(), s.GetOriginalJD());
  t.SetChartInfo(nullptr);
  s.SetChartInfo(nullptr);
}

TEST_F(StepperTest, NothingHappensWithoutAChartInput) {
  TChangeChartInfoServer s;
  s.AddOneUnit();
  s.SubstractOneUnit();
  s.SubstractOneLongitudeUnit();
  s.SetOriginalChartInfo(true);
  s.SetOriginalDateTime();
  s.SetOriginalGeographicCoords();
  EXPECT_EQ(s.GetChartInfo(), nullptr);

  // An owned stepper goes with its owner and leaves the chart input alone.
  TChartInfo c;
  auto* owner = new host::TComponent();
  auto* owned = new TChangeChartInfoServer(owner);
  owned->SetChartInfo(&c);
  // The stepper is still attached when its owner deletes it. Using the chart input afterwards
  // shows that it was not deleted along with the stepper.
  delete owner;
  c.SetYear(2000);
  EXPECT_EQ(c.GetYear(), 2000);
}

}  // namespace
