// The chart input's dates: Julian days against libswe, normalisation, steps, progressions.
#include <swephexp.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "ChartinfTestSupport.h"

namespace {

// Writes the fields straight into NatalPart, past the setters, so a half-set date is not computed
// or adjusted on the way. The closing SetJulian turns them into a Julian day and writes them back
// normalised, which is what ExpectNatal then reads.
void SetNatal(TChartInfo& c, int y, int mo, int d, int h, int mi, double s, double zone,
              double summer, TCalendarType cal = AUTO) {
  c.NatalPart.Year = y;
  c.NatalPart.Month = mo;
  c.NatalPart.Day = d;
  c.NatalPart.Hour = h;
  c.NatalPart.Minute = mi;
  c.NatalPart.Second = s;
  c.NatalPart.TimeZone = zone;
  c.NatalPart.SummerTime = summer;
  c.NatalPart.CalendarType = cal;
  c.SetJulian();
}

// Compares the seconds exactly too. This works because the computed fields come back in whole
// seconds, as the 59.6 and 30.4 cases below show.
void ExpectNatal(const TChartInfo& c, int y, int mo, int d, int h, int mi, double s) {
  EXPECT_EQ(c.GetYear(), y);
  EXPECT_EQ(c.GetMonth(), mo);
  EXPECT_EQ(c.GetDay(), d);
  EXPECT_EQ(c.GetHour(), h);
  EXPECT_EQ(c.GetMinute(), mi);
  EXPECT_EQ(c.GetSecond(), s);
}

using ChartInfoDatesTest = ChartInfoTest;

TEST_F(ChartInfoDatesTest, JulianDaysOfNatalDates) {
  struct Case {
    int y, mo, d, h, mi;
    double zone, summer;
    TCalendarType cal;
    double expected;
    int backDay = 0;  // the day the fields come back with, when not d
  };
  // A Julian day begins at noon, so midnight falls on .5. The literal days ending in .4375 are
  // 22:30 UT: 22.5 / 24 = 0.9375, and 1721422.5 + 0.9375 = 1721423.4375. Zone and summer time are
  // subtracted from local time, so in the last row 23 + 3 + 1 = 27 hours, which is 03:00 on the
  // next day.
  const Case cases[] = {
      // Noon of 2000-01-01 UT.
      {2000, 1, 1, 12, 0, 0, 0, AUTO, 2451545.0},
      // The last Julian and the first Gregorian day under AUTO.
      // (Julian October 14 is Gregorian October 24, which is how the fields come back.)
      {1582, 10, 14, 12, 0, 0, 0, AUTO, swe_julday(1582, 10, 14, 12.0, SE_JUL_CAL), 24},
      {1582, 10, 15, 12, 0, 0, 0, AUTO, swe_julday(1582, 10, 15, 12.0, SE_GREG_CAL)},
      // Forced Julian: 2000-01-01 is Gregorian 2000-01-14.
      {2000, 1, 1, 12, 0, 0, 0, JULIAN, swe_julday(2000, 1, 14, 12.0, SE_GREG_CAL)},
      {1500, 3, 1, 0, 0, 0, 0, GREGORIAN, swe_julday(1500, 3, 1, 0.0, SE_GREG_CAL)},
      // Local 0001-01-01 00:30 at zone +2 is 22:30 UT of 0000-12-31 (year 0 stays 0).
      {1, 1, 1, 0, 30, 2, 0, AUTO, 1721423.4375},
      // Gregorian 1582-11-01 00:30 at zone +2 steps back into a 31-day October.
      {1582, 11, 1, 0, 30, 2, 0, GREGORIAN, 2299177.4375},
      // Julian 1900-03-01 00:30 at zone +2 steps back into a 29-day February.
      {1900, 3, 1, 0, 30, 2, 0, JULIAN, 2415092.4375},
      // Zone and summer time across midnight forwards.
      {2023, 12, 31, 23, 0, -3, -1, AUTO, swe_julday(2024, 1, 1, 3.0, SE_GREG_CAL)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.y) + "-" + std::to_string(k.mo) + "-" + std::to_string(k.d));
    TChartInfo c;
    SetNatal(c, k.y, k.mo, k.d, k.h, k.mi, 0, k.zone, k.summer, k.cal);
    EXPECT_EQ(c.GetNatalJD(), k.expected);
    // For a single natal chart the chart day is the natal day itself; the two part only for
    // progressed kinds or after AddJDs.
    EXPECT_EQ(c.GetChartJD(), k.expected);
    ExpectNatal(c, k.y, k.mo, k.backDay ? k.backDay : k.d, k.h, k.mi, 0);
  }
}

TEST_F(ChartInfoDatesTest, OutOfRangeFieldsComeBackNormalised) {
  TChartInfo c;
  // Carries run from the smallest unit up: second 61 leaves 1 and gives a minute, 75 + 1 = 76
  // leaves 16 and gives an hour, so the time reads 11:16:01.
  SetNatal(c, 2023, 13, 32, 10, 75, 61, 0, 0);
  // Month 13 of 2023 is January 2024; day 32 of it is February 1.
  ExpectNatal(c, 2024, 2, 1, 11, 16, 1);
  // Months count on through zero: 0 is December of the year before, -12 is December 2021, and so
  // -13 is November 2021.
  SetNatal(c, 2023, 0, 1, 0, 0, 0, 0, 0);
  ExpectNatal(c, 2022, 12, 1, 0, 0, 0);
  SetNatal(c, 2023, -13, 1, 0, 0, 0, 0, 0);
  ExpectNatal(c, 2021, 11, 1, 0, 0, 0);
  // A second that rounds to 60 carries into the minute.
  SetNatal(c, 2023, 5, 5, 10, 59, 59.6, 0, 0);
  ExpectNatal(c, 2023, 5, 5, 11, 0, 0);
}

TEST_F(ChartInfoDatesTest, TimeOfDaySetters) {
  TChartInfo c;
  SetNatal(c, 2023, 5, 5, 10, 0, 0, 1, 0);
  // SetTime folds the hours into one day and leaves the date alone: -1 becomes 23:00 and 25.5
  // becomes 01:30, both still on May 5.
  c.SetTime(-1);
  ExpectNatal(c, 2023, 5, 5, 23, 0, 0);
  c.SetTime(25.5);
  ExpectNatal(c, 2023, 5, 5, 1, 30, 0);
  c.SetTime(1e20);  // no endless loop for huge values
  EXPECT_GE(c.GetHour(), 0);
  EXPECT_LT(c.GetHour(), 24);
  c.SetTime(2.0);
  c.SetTime(std::numeric_limits<double>::infinity());  // refused
  EXPECT_EQ(c.GetHour(), 2);

  // 10.9999 hours is 10:59:59.64, and the second rounds to 60 without a carry. Until SetJulian
  // runs, a reader of the fields can therefore meet a second of 60.
  c.HMSFromTime(10.9999);
  EXPECT_EQ(c.GetHour(), 10);
  EXPECT_EQ(c.GetMinute(), 59);
  EXPECT_EQ(c.GetSecond(), 60.0);
  c.SetJulian();
  ExpectNatal(c, 2023, 5, 5, 11, 0, 0);

  c.SetHour(14);
  c.SetMinute(30);
  c.SetSecond(36);
  // 14 + 30/60 + 36/3600 = 14.51; the sum is made of fractions, hence the comparison with a
  // tolerance.
  EXPECT_DOUBLE_EQ(c.GetTime(), 14.51);
}

TEST_F(ChartInfoDatesTest, MonthSetterLowersTheDay) {
  TChartInfo c;
  SetNatal(c, 2000, 1, 31, 12, 0, 0, 0, 0);
  // The natal month setter cuts day 31 to the last day of February, 29 in the leap year 2000. The
  // progressed setter further down leaves 31 in place, and SetJulian then folds February 31 into
  // March 2, as 31 - 29 = 2.
  c.SetMonth(2);
  EXPECT_EQ(c.GetDay(), 29);
  c.SetChartType(ctSecondaryProgressions);
  c.SetRefreshLater(true);  // nothing computes the days meanwhile
  c.setProgYear(2000);
  c.setProgMonth(1);
  c.setProgDay(31);
  c.setProgMonth(2);
  EXPECT_EQ(c.getProgDay(), 31);
  c.SetJulian();
  EXPECT_EQ(c.getProgMonth(), 3);
  EXPECT_EQ(c.getProgDay(), 2);
}

TEST_F(ChartInfoDatesTest, StepsMoveTheRightPart) {
  struct Case {
    const char* name;
    std::function<void(TChartInfo&)> step;
    int y, mo, d, h, mi;
    double s;
  };
  // Every row starts from 2023-12-10 12:00:00. Three months on is month 15, so March 2024; 22 days
  // on is day 32, so January 1; 13 hours back is hour -1, so 23:00 the day before; 30.4 seconds
  // round to 30.
  const Case cases[] = {
      {"AddMonths(3) folds into the next year", [](TChartInfo& c) { c.AddMonths(3); }, 2024, 3,
       10, 12, 0, 0},
      {"AddMonths(-12)", [](TChartInfo& c) { c.AddMonths(-12); }, 2022, 12, 10, 12, 0, 0},
      {"AddYears(-2023) reaches year 0 and stays", [](TChartInfo& c) { c.AddYears(-2023); }, 0,
       12, 10, 12, 0, 0},
      {"AddDays(22)", [](TChartInfo& c) { c.AddDays(22); }, 2024, 1, 1, 12, 0, 0},
      {"AddHours(-13)", [](TChartInfo& c) { c.AddHours(-13); }, 2023, 12, 9, 23, 0, 0},
      {"AddMinutes(720)", [](TChartInfo& c) { c.AddMinutes(720); }, 2023, 12, 11, 0, 0, 0},
      {"AddSeconds(-1)", [](TChartInfo& c) { c.AddSeconds(-1); }, 2023, 12, 10, 11, 59, 59},
      {"AddSeconds(30.4)", [](TChartInfo& c) { c.AddSeconds(30.4); }, 2023, 12, 10, 12, 0, 30},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TChartInfo natal;
    SetNatal(natal, 2023, 12, 10, 12, 0, 0, 1, 0);
    // The counter is attached after SetNatal, so the single computation it reports belongs to the
    // step.
    CountingChart chart(&natal);
    k.step(natal);
    ExpectNatal(natal, k.y, k.mo, k.d, k.h, k.mi, k.s);
    EXPECT_TRUE(natal.NatalPart.Changed);
    EXPECT_FALSE(natal.ProgPart.Changed);
    EXPECT_EQ(chart.computes, 1);

    // A progressions chart steps its progressed date.
    TChartInfo prog;
    // The progressed date is given the same start as the natal one above, so one expected row
    // serves both charts. The natal date is set to 1980 to show that the step leaves it alone.
    prog.SetChartType(ctSecondaryProgressions);
    SetNatal(prog, 1980, 1, 1, 0, 0, 0, 1, 0);
    prog.setProgYear(2023);
    prog.setProgMonth(12);
    prog.setProgDay(10);
    prog.setProgHour(12);
    prog.setProgMinute(0);
    prog.setProgSecond(0);
    prog.SetJulian();
    k.step(prog);
    EXPECT_EQ(prog.getProgYear(), k.y);
    EXPECT_EQ(prog.getProgMonth(), k.mo);
    EXPECT_EQ(prog.getProgDay(), k.d);
    EXPECT_EQ(prog.getProgHour(), k.h);
    EXPECT_EQ(prog.getProgMinute(), k.mi);
    EXPECT_EQ(prog.getProgSecond(), k.s);
    EXPECT_TRUE(prog.ProgPart.Changed);
    EXPECT_FALSE(prog.NatalPart.Changed);
    ExpectNatal(prog, 1980, 1, 1, 0, 0, 0);
  }
}

TEST_F(ChartInfoDatesTest, DayStepsCrossTheCalendarReform) {
  TChartInfo c;
  SetNatal(c, 1582, 10, 4, 12, 0, 0, 0, 0);
  // Steps follow the running day count, not the calendar number. Under AUTO, Julian October 4 is
  // followed directly by Gregorian October 15, so one day skips ten dates and one day back returns
  // over them.
  c.AddDays(1);
  ExpectNatal(c, 1582, 10, 15, 12, 0, 0);
  c.AddDays(-1);
  ExpectNatal(c, 1582, 10, 4, 12, 0, 0);
  // 365 days back is a full year here, as no February 29 lies between the two dates.
  c.AddHours(-24 * 365);
  ExpectNatal(c, 1581, 10, 4, 12, 0, 0);
}

TEST_F(ChartInfoDatesTest, StepsStayWithinSaneLimits) {
  TChartInfo c;
  // Only a finite day is asked for, not a particular date, so the limits themselves can change
  // without touching this test.
  c.AddYears(std::numeric_limits<int>::max());
  c.AddMonths(std::numeric_limits<int>::max());
  c.AddDays(std::numeric_limits<int>::min());
  c.AddSeconds(1e300);
  c.AddSeconds(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isfinite(c.GetChartJD()));
}

// Fields straight from a request, at the ends of the int range, with a zone that moves the
// Universal Time across midnight: the day, month and year steps stay defined.
TEST_F(ChartInfoDatesTest, ExtremeFieldsStayDefined) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct {
    int year, month, day;
  } cases[] = {{2000, 1, kMax}, {2000, 1, kMin}, {kMax, 12, 31}, {kMin, 1, 1}, {kMin, 1, kMin}};
  for (const auto& k : cases) {
    // The two zones push noon over midnight in opposite directions: 12 + 12 = 24:00 is the next
    // day, 12 - 14 = -2 is 22:00 the day before. December 31 of the largest year then needs a year
    // above the int range, and January 1 of the smallest one below it.
    for (double zone : {-12.0, 14.0}) {
      SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + "-" +
                   std::to_string(k.day) + " zone " + std::to_string(zone));
      TChartInfo c;
      // Holds the computation back until all fields are in. SetDay must follow SetMonth, which
      // could otherwise lower the extreme day before it is tested.
      c.SetRefreshLater(true);
      c.SetYear(k.year);
      c.SetMonth(k.month);
      c.SetDay(k.day);
      c.SetHour(12);
      c.SetTimeZone(zone);
      c.SetRefreshLater(false);
      EXPECT_TRUE(std::isfinite(c.GetChartJD()));
      EXPECT_TRUE(std::isfinite(c.GetMidnightJD()));
    }
  }
}

TEST_F(ChartInfoDatesTest, ProgressedChartDays) {
  TChartInfo c;
  SetNatal(c, 1980, 5, 17, 6, 30, 0, 1, 1);
  c.SetChartType(ctSecondaryProgressions);
  c.setProgYear(2020);
  c.setProgMonth(5);
  c.setProgDay(17);
  c.setProgHour(6);
  c.setProgMinute(30);
  c.setProgSecond(0);
  c.setProgTimeZone(1);
  c.setProgSummerTime(1);
  // For a progressions chart SetJulian returns the progressed day, not the natal day or the chart
  // day. Both local times are 06:30 with zone 1 and summer time 1, hence 4.5 hours UT.
  double p = c.SetJulian();
  double n = c.GetNatalJD();
  EXPECT_EQ(n, swe_julday(1980, 5, 17, 4.5, SE_GREG_CAL));
  EXPECT_EQ(p, swe_julday(2020, 5, 17, 4.5, SE_GREG_CAL));
  EXPECT_EQ(c.getProgJD(), p);
  // One day of chart time stands for one year of life: the 40 years here are 14610 days, and 14610
  // / 365.2421988 moves the chart about 40 days past birth.
  EXPECT_DOUBLE_EQ(c.GetChartJD(), n + (p - n) / 365.2421988);
  EXPECT_DOUBLE_EQ(c.getPrimaryJD(), n + (p - n) / 133401.8807);
  // The progressed local midnight is 00:00 - 1 - 1, so 22:00 UT of May 16. It is scaled by the
  // same rate as the chart day, so the two remain comparable.
  EXPECT_DOUBLE_EQ(c.GetMidnightJD(),
                   n + (swe_julday(2020, 5, 16, 22.0, SE_GREG_CAL) - n) / 365.2421988);

  // A composite with a progressed secondary kind computes to its progressed day.
  TChartInfo k;
  k.SetChartType(ctContactComposite);
  k.setSecondaryChartType(ctSecondaryProgressions);
  k.ProgPart = c.ProgPart;
  k.SetJulian();
  EXPECT_EQ(k.GetChartJD(), k.getProgJD());

  // A user rate of 0 cannot divide the span.
  c.SetChartType(ctUserRateProgressions);
  // The setter replaces 0 with 1. The direct write to ProgRate goes past it, so SetJulian needs
  // its own guard; at a rate of 1 the chart day is n + (p - n), which is p.
  c.setProgRate(0.0);
  EXPECT_EQ(c.getProgRate(), 1.0);
  c.ProgPart.ProgRate = 0.0;
  c.SetJulian();
  EXPECT_EQ(c.GetChartJD(), p);
}

TEST_F(ChartInfoDatesTest, MidnightOfASingleChart) {
  TChartInfo c;
  SetNatal(c, 2023, 12, 1, 15, 0, 0, 2, 0);
  // Midnight is taken in local time, so the hour of 15 plays no part: 00:00 at zone +2 is 22:00 UT
  // of November 30.
  EXPECT_EQ(c.GetMidnightJD(), swe_julday(2023, 11, 30, 22.0, SE_GREG_CAL));
  double before = c.GetChartJD();
  // Month 13 folds into January before the day is computed.
  c.NatalPart.Month = 13;
  // GetMidnightJD works from the fields as they stand, while GetChartJD keeps the last computed
  // day until SetJulian runs again.
  EXPECT_EQ(c.GetMidnightJD(), swe_julday(2023, 12, 31, 22.0, SE_GREG_CAL));
  EXPECT_EQ(c.GetChartJD(), before);
}

TEST_F(ChartInfoDatesTest, ChartDayAndJulianDaySetters) {
  TChartInfo c;
  c.setRoundTimeValue(rv_NoRound);
  // 2451545.0 is noon UT of 2000-01-01. The fields are local, so they show 13:00, and the call
  // also puts the rounding mode back to automatic.
  c.SetChartJD(2451545.0);
  EXPECT_EQ(c.getRoundTimeValue(), rv_RoundAutomatic);
  ExpectNatal(c, 2000, 1, 1, 13, 0, 0);  // zone +1
  c.SetNatalJD(2451545.5);
  ExpectNatal(c, 2000, 1, 2, 1, 0, 0);
  // AddJDs moves the chart day by itself; the natal day stays at 2451545.5, so the two differ from
  // here on.
  c.AddJDs(0.5);
  EXPECT_EQ(c.GetChartJD(), 2451546.0);
  EXPECT_EQ(c.GetNatalJD(), 2451545.5);

  c.SetChartType(ctSecondaryProgressions);
  c.setProgJD(2460000.5);
  EXPECT_EQ(c.getProgYear(), 2023);
  EXPECT_EQ(c.getProgMonth(), 2);
  EXPECT_EQ(c.getProgDay(), 25);
  EXPECT_EQ(c.getProgHour(), 1);
  // On a progressions chart SetChartJD writes the progressed date, so day 25 becomes 26 and the
  // natal day is untouched.
  c.SetChartJD(2460001.5);
  EXPECT_EQ(c.getProgDay(), 26);
  EXPECT_EQ(c.GetNatalJD(), 2451545.5);
}

TEST_F(ChartInfoDatesTest, RatesAndFlags) {
  TChartInfo c;
  // A year length of 0 could not serve as a divisor, so it falls back to 365.2421988.
  c.SetProDirectYear(0);
  EXPECT_EQ(c.getProDirectYear(), 365.2421988);
  c.SetProDirectYear(360);
  EXPECT_EQ(c.getProDirectYear(), 360.0);
  // What getPrimaryAxes reports depends on the kind: false on the natal chart in spite of the
  // setter, true once the kind is primary progressions.
  c.setPrimaryAxes(true);
  EXPECT_FALSE(c.getPrimaryAxes());
  c.SetChartType(ctPrimaryProgressions);
  EXPECT_TRUE(c.getPrimaryAxes());
  c.SetChartType(ctDirectionsUserRate);
  c.setProgRate(2.0);
  EXPECT_EQ(c.getProgRate(), 2.0);
  EXPECT_EQ(c.GetProgressRateFromChartType(ctDirectionsUserRate), 360.0);
  c.SetChartType(ctSecondaryProgressions);
  // Outside the user-rate kinds a rate does not take hold: 3.0 is set here and 1.0 is read back.
  c.setProgRate(3.0);
  EXPECT_EQ(c.getProgRate(), 1.0);
}

TEST_F(ChartInfoDatesTest, DateTimePlaceInOneStep) {
  TChartInfo c;
  CountingChart chart(&c);
  // With the last argument false the town stays as it was. Either way the whole call costs one
  // computation, where separate setters would compute again and again.
  c.SetDateTimePlace(1999, 8, 11, 11, 0, 0, "Elsewhere", 18.5, 50.25, false);
  EXPECT_EQ(chart.computes, 1);
  EXPECT_EQ(c.GetTownName(), "Warszawa");
  c.SetDateTimePlace(1999, 8, 11, 12, 0, 0, "Elsewhere", 18.5, 50.25, true);
  EXPECT_EQ(chart.computes, 2);
  EXPECT_EQ(c.GetTownName(), "Elsewhere");
  EXPECT_EQ(c.GetLongitude(), 18.5);
  EXPECT_EQ(c.GetLatitude(), 50.25);
  EXPECT_EQ(c.GetChartJD(), swe_julday(1999, 8, 11, 11.0, SE_GREG_CAL));
}

// Fields -> Julian day -> fields gives the fields back, and the day matches libswe.
TEST_F(ChartInfoDatesTest, RoundTripOfRandomDates) {
  // The fixed seed makes a failing date come up again on the next run.
  std::mt19937 rng(20241212);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Remainders of negative multiples are 0 in C++, so the rule also holds for years below zero,
  // and year 0 counts as a leap year.
  auto leap = [](int y, bool greg) {
    if (!greg) return y % 4 == 0;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  };
  const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // One object serves all rounds. SetNatal overwrites every field it uses, so a date left by the
  // round before cannot leak in.
  TChartInfo c;
  for (int i = 0; i < 20000; ++i) {
    TCalendarType cal = static_cast<TCalendarType>(uni(0, 2));
    int y, mo, d;
    // A plain draw over 8001 years would seldom reach the reform, so every tenth round is sent
    // there.
    if (i % 10 == 0) {  // October 1582 and its neighbours
      y = 1582;
      mo = uni(9, 11);
    } else {
      y = uni(-4000, 4000);
      mo = uni(1, 12);
    }
    // Under AUTO, October 1582 comes out as Julian here, because the day is not drawn yet. The
    // check on the day below settles it; the month's length is 31 in either calendar.
    bool greg = cal == GREGORIAN ||
                (cal == AUTO && (y > 1582 || (y == 1582 && mo > 10)));
    int len = lengths[mo] + (mo == 2 && leap(y, greg) ? 1 : 0);
    d = uni(1, len);
    if (cal == AUTO && y == 1582 && mo == 10) {
      if (d >= 5 && d <= 14) continue;  // these days do not exist under AUTO
      greg = d >= 15;
    }
    int h = uni(0, 23), mi = uni(0, 59), s = uni(0, 59);
    double zone = uni(-12, 14);
    double summer = uni(0, 1);
    SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " +
                 std::to_string(h) + ":" + std::to_string(mi) + ":" + std::to_string(s) +
                 " zone " + std::to_string(zone) + " cal " + std::to_string(cal));
    SetNatal(c, y, mo, d, h, mi, s, zone, summer, cal);
    ASSERT_EQ(c.GetYear(), y);
    ASSERT_EQ(c.GetMonth(), mo);
    ASSERT_EQ(c.GetDay(), d);
    ASSERT_EQ(c.GetHour(), h);
    ASSERT_EQ(c.GetMinute(), mi);
    ASSERT_EQ(c.GetSecond(), s);
    // The expected day starts from midnight of the local date and adds the UT offset as a fraction
    // of a day. The fraction may be negative or above 1, which a day count takes without any date
    // arithmetic. The tolerance of 1e-8 day is just under a millisecond.
    double oracle = swe_julday(y, mo, d, 0.0, greg ? SE_GREG_CAL : SE_JUL_CAL) +
                    ((h * 3600 + mi * 60 + s) / 3600.0 - zone - summer) / 24.0;
    ASSERT_NEAR(c.GetChartJD(), oracle, 1e-8);
  }
}

}  // namespace
