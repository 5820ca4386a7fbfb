/*
 * Checks date and Julian day conversion, month lengths, weekdays and the step from universal time
 * to local fields. Expected values come from three sources: the Swiss Ephemeris functions,
 * std::chrono, and tables of known dates around the 1582 reform, year 0 and leap days. The
 * calendar flag is 1 for Gregorian and 0 for Julian, and years are counted astronomically, so year
 * 0 exists and is a leap year. The large sweeps count mismatches and print only the first four,
 * then assert that the count is zero. Local-time tests go through one helper that also checks the
 * return code.
 */
#include "core/Calendar.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <chrono>
#include <cmath>

#include "core/UIStrings.h"
#include "support/ResetState.h"

namespace {

// The language flag is global and the day-name test leaves it at Polish, so state is reset around
// each test to keep the tests independent of their order.
class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetCoreState(); }
  void TearDown() override { testing_support::ResetCoreState(false); }
};

// Our date <-> Julian day arithmetic must be exactly the ephemeris library's, over the whole
// range the library supports, both calendars, and several hours of the day.
TEST_F(CalendarTest, JuldayAndRevjulEqualTheLibrary) {
  // Julian days change at noon, so 12.0 sits on a whole number and 0.0 on a half; 23.999 comes
  // close to the next date.
  const double hours[] = {0.0, 6.5, 12.0, 23.999};
  long mismatches = 0;
  for (int flag = 0; flag <= 1; ++flag) {
    for (int year = -4800; year <= 5000; ++year) {
      for (int month = 1; month <= 12; ++month) {
        // The month length follows the flag, so February 29, 1900 is tried in the Julian pass and
        // left out of the Gregorian one.
        const int days = TCalendarUtil::LastDayOfMonth(year, month, flag);
        for (int day = 1; day <= days; ++day) {
          for (double hour : hours) {
            // Mind the argument order: ours takes month, day, year, the library year, month, day.
            // The same difference applies to the output pointers of the reverse calls below.
            const double ours = TCalendarUtil::julday(month, day, year, hour, flag);
            const double lib = swe_julday(year, month, day, hour, flag);
            // Exact comparison on purpose: even a difference in the last bit counts as a mismatch.
            if (ours != lib) {
              if (++mismatches < 5)
                ADD_FAILURE() << "julday " << year << "-" << month << "-" << day << " " << hour
                              << " flag " << flag;
              // With different Julian days the reverse conversions would get different input, so
              // comparing them would only report the same error twice.
              continue;
            }
            int m, d, y, ly, lm, ld;
            double h, lh;
            TCalendarUtil::revjul(ours, flag, &m, &d, &y, &h);
            swe_revjul(lib, flag, &ly, &lm, &ld, &lh);
            if (y != ly || m != lm || d != ld || h != lh) {
              if (++mismatches < 5) ADD_FAILURE() << "revjul " << ours << " flag " << flag;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(CalendarTest, DayOfWeekAgreesWithChronoFromTheReformOn) {
  using namespace std::chrono;
  // std::chrono extends the Gregorian calendar backwards without a reform, so the two can be
  // compared only from this day on.
  const sys_days first = year{1582} / October / 15;
  const sys_days last = year{2600} / December / 31;
  long mismatches = 0;
  for (sys_days day = first; day <= last; day += days{1}) {
    const year_month_day ymd{day};
    const int ours = TCalendarUtil::DayOfWeek(int(ymd.year()), unsigned(ymd.month()),
                                              unsigned(ymd.day()));
    // Both sides number the days from Sunday = 0 to Saturday = 6. The counter sits behind the &&,
    // so it grows only on a real difference.
    if (ours != static_cast<int>(weekday{day}.c_encoding()) && ++mismatches < 5)
      ADD_FAILURE() << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-"
                    << unsigned(ymd.day());
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(TCalendarUtil::DayOfWeek(2000, 1, 1), 6);
  // Across the reform the week runs on: Thursday 1582-10-04 (Julian), Friday 1582-10-15.
  EXPECT_EQ(TCalendarUtil::DayOfWeek(1582, 10, 4), 4);
  EXPECT_EQ(TCalendarUtil::DayOfWeek(1582, 10, 15), 5);
  // A negative Julian day number still gives an index 0..6.
  const int dow = TCalendarUtil::DayOfWeek(-4800, 1, 1);
  EXPECT_GE(dow, 0);
  EXPECT_LE(dow, 6);
}

TEST_F(CalendarTest, ReformSwitchAndKnownValues) {
  EXPECT_EQ(TCalendarUtil::julday(1, 1, 2000, 12.0, 1), 2451545.0);
  int y, m, d;
  double h;
  TCalendarUtil::revjul(2451545.0, 1, &m, &d, &y, &h);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(h, 12.0);

  // Before 1582-10-15 always Julian; later the caller's flag holds.
  EXPECT_EQ(TCalendarUtil::SetJulianL(1582, 10, 14, 0, 1), TCalendarUtil::julday(10, 14, 1582, 0, 0));
  // The flag still matters on the reform day itself: 0 reads October 15 as a Julian date, 1 as the
  // Gregorian one that starts at 2299160.5.
  EXPECT_EQ(TCalendarUtil::SetJulianL(1582, 10, 15, 0, 0), TCalendarUtil::julday(10, 15, 1582, 0, 0));
  EXPECT_EQ(TCalendarUtil::SetJulianL(1582, 10, 15, 0, 1), 2299160.5);
  // Whole day numbers, valid at noon. October 4 and October 15, 1582 are neighbours, 2299160 and
  // 2299161, because the ten dates between them were dropped.
  EXPECT_EQ(TCalendarUtil::YMDToJulian(1582, 10, 4), 2299160);
  EXPECT_EQ(TCalendarUtil::YMDToJulian(1582, 10, 15), 2299161);
  EXPECT_EQ(TCalendarUtil::YMDToJulian(2000, 1, 1), 2451545);

  // JulianToYMD switches at 1582-10-15 0 h, the same instant as the way in.
  struct {
    // The second row lies 12 hours before the switch and must still read as October 4, noon. The
    // last two rows are 366 days apart, the length of leap year 0.
    double jd;
    int year, month, day;
    double hour;
  } cases[] = {
      {2299160.5, 1582, 10, 15, 0.0},  {2299160.0, 1582, 10, 4, 12.0},
      {2299165.5, 1582, 10, 20, 0.0},  {2451545.0, 2000, 1, 1, 12.0},
      {1721423.5, 1, 1, 1, 0.0},       {1721057.5, 0, 1, 1, 0.0},
  };
  for (const auto& c : cases) {
    TCalendarUtil::JulianToYMD(c.jd, &y, &m, &d, &h);
    EXPECT_EQ(y, c.year) << c.jd;
    EXPECT_EQ(m, c.month) << c.jd;
    EXPECT_EQ(d, c.day) << c.jd;
    EXPECT_EQ(h, c.hour) << c.jd;
  }
  // A date near the switch survives the round trip.
  for (int day = 1; day <= 31; ++day) {
    // October 5 to 14, 1582 do not exist in the mixed calendar, so they cannot survive a round
    // trip.
    if (day > 4 && day < 15) continue;
    const double jd = TCalendarUtil::SetJulianL(1582, 10, day, 6.0, 1);
    TCalendarUtil::JulianToYMD(jd, &y, &m, &d, &h);
    EXPECT_EQ(d, day);
    EXPECT_EQ(m, 10);
  }
}

TEST_F(CalendarTest, DaysInMonthAndYear) {
  struct {
    // Three different rules for a month's length. The first ignores the flag and goes by date: 29
    // days in February 1500, 28 in 1900. The second also takes the dropped days off October 1582
    // when the flag is 1: 31 - 10 = 21. The third follows the flag alone, so February 1500 has 28
    // days under flag 1. Months 0 and 13 give 31 in all three.
    int year, month, flag, dni, dniJG, last;
  } cases[] = {
      {1900, 2, 1, 28, 28, 28}, {1900, 2, 0, 28, 28, 29}, {2000, 2, 1, 29, 29, 29},
      {1500, 2, 1, 29, 29, 28}, {1500, 2, 0, 29, 29, 29}, {1582, 10, 1, 31, 21, 31},
      {1582, 10, 0, 31, 31, 31}, {2023, 4, 1, 30, 30, 30}, {0, 2, 0, 29, 29, 29},
      {-4, 2, 0, 29, 29, 29},   {-1, 2, 0, 28, 28, 28},   {-100, 2, 1, 29, 29, 28},
      {2023, 13, 1, 31, 31, 31}, {2023, 0, 1, 31, 31, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TCalendarUtil::DniWMiesiacu(c.year, c.month), c.dni) << c.year << "-" << c.month;
    EXPECT_EQ(TCalendarUtil::DniWMiesiacuJG(c.year, c.month, c.flag), c.dniJG)
        << c.year << "-" << c.month;
    EXPECT_EQ(TCalendarUtil::LastDayOfMonth(c.year, c.month, c.flag), c.last)
        << c.year << "-" << c.month << " flag " << c.flag;
  }
  EXPECT_EQ(TCalendarUtil::DniWRokuMax(2000), 366);
  EXPECT_EQ(TCalendarUtil::DniWRokuMax(1900), 365);
  EXPECT_EQ(TCalendarUtil::DniWRokuMax(2001), 365);
}

TEST_F(CalendarTest, CalendarTypeFromText) {
  // Only a single J or G, in either case, selects a calendar. A longer word, a leading space or
  // empty text falls back to AUTO.
  struct {
    const char* text;
    TCalendarType type;
  } cases[] = {{"A", AUTO}, {"a", AUTO}, {"J", JULIAN}, {"j", JULIAN}, {"G", GREGORIAN},
               {"g", GREGORIAN}, {"Greg", AUTO}, {"", AUTO}, {" G", AUTO}, {"x", AUTO}};
  for (const auto& c : cases)
    EXPECT_EQ(TCalendarUtil::GetCalendarTypeFromStr(c.text), c.type) << c.text;
}

TEST_F(CalendarTest, DayNamesInEnglishAndPolish) {
  // An ASSERT, because every English name below depends on this flag and would fail along with it.
  ASSERT_EQ(Qor_Use_Polish_Lang_Ver, 0);  // after the settings object's start-up
  EXPECT_EQ(TCalendarUtil::DayOfWeekName(0), "Sunday");
  EXPECT_EQ(TCalendarUtil::DayOfWeekName(6), "Saturday");
  EXPECT_EQ(TCalendarUtil::DayOfWeekName(2000, 1, 1), "Saturday");
  EXPECT_EQ(TCalendarUtil::DayOfWeekShortName(1), "Monday");
  EXPECT_EQ(TCalendarUtil::DayOfWeekAbbrev(2), "Tues.");
  EXPECT_EQ(TCalendarUtil::DayOfWeekAbbrev(4), "Thurs.");
  EXPECT_EQ(TCalendarUtil::DayOfWeek2Let(3), "We");
  EXPECT_EQ(TCalendarUtil::DayOfWeek2LetEn(5), "Fr");
  EXPECT_EQ(TCalendarUtil::DayOfWeek3Let(2000, 1, 1), "Sat");
  EXPECT_EQ(TCalendarUtil::DayOfWeek3LetEn(2000, 1, 2), "Sun");
  for (int i = 0; i < 7; ++i) {
    // The texts lie in three blocks, one per length, each starting with Sunday: Wednesday (3) has
    // its full name at 3574, its short name at 3583 and its abbreviation at 3593.
    EXPECT_EQ(TCalendarUtil::DayOfWeekName(i), GetUIString(3571 + i));
    EXPECT_EQ(TCalendarUtil::DayOfWeekShortName(i), GetUIString(3580 + i));
    EXPECT_EQ(TCalendarUtil::DayOfWeekAbbrev(i), GetUIString(3590 + i));
  }
  // Out of range: the marker text, never cut to two letters.
  for (int bad : {7, -1, 100}) {
    EXPECT_EQ(TCalendarUtil::DayOfWeekName(bad), "NOT A DAY OF WEEK");
    EXPECT_EQ(TCalendarUtil::DayOfWeekShortName(bad), "NOT A DAY OF WEEK");
    EXPECT_EQ(TCalendarUtil::DayOfWeekAbbrev(bad), "NOT A DAY OF WEEK");
    EXPECT_EQ(TCalendarUtil::DayOfWeek2Let(bad), "NOT A DAY OF WEEK");
    EXPECT_EQ(TCalendarUtil::DayOfWeek2LetEn(bad), "NOT A DAY OF WEEK");
  }

  // From here the same calls must answer in Polish, so names are looked up on each call and not
  // kept from the first one. The variants ending in En stay English.
  Qor_Use_Polish_Lang_Ver = 1;
  // The literal is split because a hex escape takes in all hex digits that follow: written in one
  // piece, the e of "ek" would become part of the character code.
  EXPECT_EQ(TCalendarUtil::DayOfWeekName(1), "Poniedzia\xB3" "ek");
  EXPECT_EQ(TCalendarUtil::DayOfWeekName(3), "\x8Croda");
  EXPECT_EQ(TCalendarUtil::DayOfWeekShortName(1), "Poniedz.");
  EXPECT_EQ(TCalendarUtil::DayOfWeekAbbrev(3), "\x8Cr");
  EXPECT_EQ(TCalendarUtil::DayOfWeek2Let(0), "Nd");
  EXPECT_EQ(TCalendarUtil::DayOfWeek2LetEn(0), "Su");
  EXPECT_EQ(TCalendarUtil::DayOfWeek3Let(2000, 1, 7), "Pi\xB9");  // a Friday
  EXPECT_EQ(TCalendarUtil::DayOfWeek3LetEn(2000, 1, 7), "Fri");
}

struct LocalFields {
  int year, month, day, hour, minute;
  double second, localHours;
};

// Passes the Julian day in universal time and the offsets in hours, and expects return code 0 each
// time. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
LocalFields FromJulian(double jd, TCalendarType cal, double zone, double summer,
                       TRoundTimeValue rounding = rv_RoundAutomatic) {
  // Zeroed first, so a field the call does not write reads as 0 and not as garbage.
  LocalFields f{};
  EXPECT_EQ(DateFromJulian(jd, cal, zone, summer, &f.year, &f.month, &f.day, &f.hour, &f.minute,
                           &f.second, &f.localHours, rounding),
            0);
  return f;
}

TEST_F(CalendarTest, DateFromJulianKnownValuesAndRulings) {
  struct {
    const char* what;
    // Universal time; the expected fields belong to jd + (zone + summer) / 24. For example,
    // 1721423.4375 is 22:30 on December 31 of year 0, and two hours more give 00:30 on January 1
    // of year 1.
    double jd;
    TCalendarType cal;
    double zone, summer;
    int year, month, day, hour, minute;
  } cases[] = {
      {"2000 zone -1", 2451544.5, AUTO, -1, 0, 1999, 12, 31, 23, 0},
      {"2000 zone +1 summer", 2451544.5, AUTO, 1, 1, 2000, 1, 1, 2, 0},
      // The three regression values, both ways across the day bound.
      {"year 1 from year 0", 1721423.4375, AUTO, 2, 0, 1, 1, 1, 0, 30},
      {"year 0 stays 0", 1721423.5625, AUTO, -2, 0, 0, 12, 31, 23, 30},
      {"Gregorian Nov 1582", 2299177.4375, GREGORIAN, 2, 0, 1582, 11, 1, 0, 30},
      {"Gregorian Oct 31 1582", 2299177.5625, GREGORIAN, -2, 0, 1582, 10, 31, 23, 30},
      {"forced Julian Mar 1900", 2415092.4375, JULIAN, 2, 0, 1900, 3, 1, 0, 30},
      {"forced Julian Feb 29 1900", 2415092.5625, JULIAN, -2, 0, 1900, 2, 29, 23, 30},
      // AUTO decides by the local instant, the same as the way in.
      {"first local Gregorian", 2299160.4375, AUTO, 2, 0, 1582, 10, 15, 0, 30},
      {"last local Julian", 2299160.5208333335, AUTO, -2, 0, 1582, 10, 4, 22, 30},
      {"year -1 to 0", 1721057.4375, AUTO, 2, 0, 0, 1, 1, 0, 30},
  };
  // The two reform rows show that the local instant decides. 2299160.4375 is before the switch in
  // universal time, yet at zone +2 it reads October 15, 00:30; half an hour past the switch at
  // zone -2 it reads October 4, 22:30.
  for (const auto& c : cases) {
    const LocalFields f = FromJulian(c.jd, c.cal, c.zone, c.summer);
    EXPECT_EQ(f.year, c.year) << c.what;
    EXPECT_EQ(f.month, c.month) << c.what;
    EXPECT_EQ(f.day, c.day) << c.what;
    EXPECT_EQ(f.hour, c.hour) << c.what;
    EXPECT_EQ(f.minute, c.minute) << c.what;
    // Offsets such as 2/24 have no exact binary form, so a clean zero here relies on the default
    // automatic rounding.
    EXPECT_EQ(f.second, 0.0) << c.what;
  }
  EXPECT_EQ(FromJulian(2451544.5, AUTO, -1, 0).localHours, 23.0);
}

TEST_F(CalendarTest, DateFromJulianRoundingOfSeconds) {
  // 1999-12-31 23:59:59.6 UT.
  const double jd = TCalendarUtil::julday(12, 31, 1999, 23 + 59 / 60.0 + 59.6 / 3600, 1);
  // Rounding 59.6 up to 60 must carry through minute, hour, day, month and year; a seconds field
  // of 60 would be wrong.
  LocalFields f = FromJulian(jd, AUTO, 0, 0, rv_RoundAutomatic);
  EXPECT_EQ(f.year, 2000);
  EXPECT_EQ(f.month, 1);
  EXPECT_EQ(f.day, 1);
  EXPECT_EQ(f.hour, 0);
  EXPECT_EQ(f.minute, 0);
  EXPECT_EQ(f.second, 0.0);
  f = FromJulian(jd, AUTO, 0, 0, rv_RoundDown);
  EXPECT_EQ(f.day, 31);
  EXPECT_EQ(f.hour, 23);
  EXPECT_EQ(f.minute, 59);
  EXPECT_EQ(f.second, 59.0);
  f = FromJulian(jd, AUTO, 0, 0, rv_NoRound);
  EXPECT_NEAR(f.second, 59.6, 1e-4);
  EXPECT_EQ(FromJulian(jd, AUTO, 0, 0, rv_RoundUp).day, 1);
  // A rounding value outside the enum behaves like no rounding.
  EXPECT_NEAR(FromJulian(jd, AUTO, 0, 0, static_cast<TRoundTimeValue>(9)).second, 59.6, 1e-4);

  // 1 s past: automatic rounding keeps 1, up rounds 1.3 to 2.
  const double jd2 = TCalendarUtil::julday(6, 1, 2010, 10 + 1.3 / 3600, 1);
  EXPECT_EQ(FromJulian(jd2, AUTO, 0, 0, rv_RoundAutomatic).second, 1.0);
  EXPECT_EQ(FromJulian(jd2, AUTO, 0, 0, rv_RoundUp).second, 2.0);
}

// A zone plus summer time of any size, up to the whole int range of both, carries whole days
// into the date: the local fields are the library's date of the shifted Julian day.
TEST_F(CalendarTest, ZoneAndSummerTimeOfAnySizeCarryWholeDays) {
  const double jd = 2451545.0 + 0.3125;  // 2000-01-01 19:30 UT: never on an hour bound
  // Whole hours only, so the minutes stay at 30 whatever the shift. The largest zone and summer
  // time add up to 4294967294, more than an int holds, so the sum has to be formed in double.
  const double zones[] = {-2147483648.0, -1000000, -49, -25, 30, 48, 49, 1000, 2147483647.0};
  const double summers[] = {0, 1, 2147483647.0, -2147483648.0};
  for (int flag = 0; flag <= 1; ++flag) {
    for (double zone : zones) {
      for (double summer : summers) {
        // The calendar is forced to match the flag given to the library; AUTO would switch at the
        // reform and disagree for shifts that cross it.
        const LocalFields f = FromJulian(jd, flag ? GREGORIAN : JULIAN, zone, summer);
        int y, m, d;
        double h;
        swe_revjul(jd + (zone + summer) / 24.0, flag, &y, &m, &d, &h);
        SCOPED_TRACE("zone " + std::to_string(zone) + " summer " + std::to_string(summer) + " flag " +
                     std::to_string(flag));
        EXPECT_EQ(f.year, y);
        EXPECT_EQ(f.month, m);
        EXPECT_EQ(f.day, d);
        EXPECT_EQ(f.hour, static_cast<int>(h));
        EXPECT_EQ(f.minute, 30);
        EXPECT_EQ(f.second, 0.0);
        // Whole days must have moved into the date, leaving only the time of day here.
        EXPECT_GE(f.localHours, 0.0);
        EXPECT_LT(f.localHours, 24.0);
      }
    }
  }
}

// Local date and time -> UT Julian day -> local fields gives back the same fields, across
// month, year, leap-day, year-0 and reform bounds and every quarter-hour zone.
TEST_F(CalendarTest, LocalTimeRoundTripAcrossBounds) {
  struct Date {
    int year, month, day;
  };
  const Date dates[] = {{1, 1, 1},     {0, 12, 31},    {0, 1, 1},      {-1, 12, 31},
                        {1582, 10, 4}, {1582, 10, 15}, {1582, 10, 31}, {1582, 11, 1},
                        {1900, 2, 28}, {1900, 3, 1},    {2000, 2, 29},  {2000, 3, 1},
                        {1999, 12, 31}, {2024, 1, 1},  {1500, 2, 29},  {-500, 3, 1}};
  const double hours[] = {0.0, 0.5, 11.75, 23.5};
  long failures = 0;
  for (const Date& date : dates) {
    for (double hour : hours) {
      // Quarter hours from -48 to 56 are zones from -12 to +14; with 16 dates and 4 hours that
      // makes 6720 round trips.
      for (int quarter = -48; quarter <= 56; ++quarter) {
        const double zone = quarter / 4.0;
        const double local = TCalendarUtil::SetJulianL(date.year, date.month, date.day, hour, 1);
        // Local time is universal time plus zone, so going back subtracts it. The helper adds the
        // zone again and must arrive at the starting fields.
        const double jd = local - zone / 24.0;
        const LocalFields f = FromJulian(jd, AUTO, zone, 0);
        const int expHour = static_cast<int>(hour);
        // The chosen hours are exact in binary, so the cut is exact too: 11.75 gives 0.75 * 60 =
        // 45.
        const int expMinute = static_cast<int>((hour - expHour) * 60);
        if ((f.year != date.year || f.month != date.month || f.day != date.day ||
             f.hour != expHour || f.minute != expMinute || f.second != 0.0) &&
            ++failures < 5)
          ADD_FAILURE() << date.year << "-" << date.month << "-" << date.day << " " << hour
                        << " zone " << zone << " gave " << f.year << "-" << f.month << "-"
                        << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(CalendarTest, NonFiniteJulianDayDoesNotCrash) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so such input has to be
  // caught before any field is formed. Only the return code is checked here, not the fields.
  const LocalFields f = FromJulian(std::nan(""), AUTO, 0, 0);
  (void)f;
  int y, m, d;
  double h;
  TCalendarUtil::revjul(1e300, 1, &m, &d, &y, &h);
  TCalendarUtil::JulianToYMD(-1e300, &y, &m, &d, &h);
  // Even 1e12 days is too much for an int year: it comes to about 2.7 billion years, past the
  // limit of 2147483647.
  for (double jd : {1e300, -1e300, 1e12, -1e12})
    for (double zone : {-23.0, 23.0, 1e300}) FromJulian(jd, AUTO, zone, 1);
  FromJulian(2451545.0, AUTO, std::nan(""), 0);
  SUCCEED();
}

}  // namespace
