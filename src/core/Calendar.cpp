/*
 * Converts civil dates to Julian days and back with closed formulas, and derives weekdays, month
 * lengths and local clock fields from the result. The arithmetic sits in julday and revjul, which
 * obey the calendar flag they are given; the callers around them choose that flag, with the switch
 * at 1582-10-15. A day name by date becomes an index through DayOfWeek, then a fixed table entry
 * or a UI text. DateFromJulian leaves the work to LocalFields, which adds zone and summer time,
 * carries the date and rounds the seconds.
 */
#include "core/Calendar.h"

#include <cmath>
#include <limits>

#include "core/UIStrings.h"
#include "core/Utilmath.h"

// "Poniedziałek", "Środa", "Piątek" as Windows-1250 bytes.
const char* const szDay[7] = {"Niedziela", "Poniedzia\xB3" "ek", "Wtorek", "\x8Croda",
                              "Czwartek",  "Pi\xB9tek",          "Sobota"};
// In szDay the literal is split before "ek" because a hex escape runs on over every hex digit, and
// e is one. The escapes here are followed by r or t, which end them.
const char* const strelDay[7] = {"Niedziela", "Poniedz.", "Wtorek", "\x8Croda",
                                 "Czwartek",  "Pi\xB9tek", "Sobota"};

namespace {

const char* const kDay2Pl[7] = {"Nd", "Pn", "Wt", "\x8Cr", "Cz", "Pt", "Sb"};
const char* const kDay2En[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
// Two rows in one array: 0 to 6 Polish, 7 to 13 English, so index + 7 picks the English name of
// the same day.
const char* const kDay3[14] = {"Nie", "Pon", "Wto", "\x8Cro", "Czw", "Pi\xB9", "Sob",
                               "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kNotADay = "NOT A DAY OF WEEK";

bool Polish() { return Qor_Use_Polish_Lang_Ver != 0; }
bool ValidDay(int index) { return index >= 0 && index <= 6; }

bool BeforeReform(int year, int month, int day) {
  return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
}

// Steps a date one day back or forward across month and year ends. Years are astronomical.
void StepDay(int* year, int* month, int* day, int delta, int gregflag) {
  // Fields of a Julian day far outside the calendar's range are left as they are.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return;
  if (delta < 0) {
    if (--*day < 1) {
      if (--*month < 1) {
        *month = 12;
        if (*year > std::numeric_limits<int>::min()) --*year;
      }
      *day = TCalendarUtil::LastDayOfMonth(*year, *month, gregflag);
    }
  } else {
    if (++*day > TCalendarUtil::LastDayOfMonth(*year, *month, gregflag)) {
      *day = 1;
      if (++*month > 12) {
        *month = 1;
        if (*year < std::numeric_limits<int>::max()) ++*year;
      }
    }
  }
}

// Moves a valid date by whole days through its day number.
void ShiftDays(int* year, int* month, int* day, double days, int gregflag) {
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return;
  // Noon keeps the day number half a day from either date boundary, so rounding cannot tip the
  // result into a neighbouring day. The hour revjul returns is dropped; the caller holds its own.
  const double jd = TCalendarUtil::julday(*month, *day, *year, 12.0, gregflag) + days;
  double hour = 0;
  TCalendarUtil::revjul(jd, gregflag, month, day, year, &hour);
}

}  // namespace

double TCalendarUtil::julday(int month, int day, int year, double hour, int gregflag) {
  double u = year;
  // January and February count as the end of the year before, which puts the leap day last in the
  // counted year. 2000-01-01 12 h Gregorian: u = 1999, u1 = 14, 2451192 + 428 + 1 + 0.5 - 63.5 =
  // 2451558, then - 15 + 2 gives 2451545.
  if (month < 3) u -= 1;
  const double u0 = u + 4712.0;
  double u1 = month + 1.0;
  if (u1 < 4) u1 += 12.0;
  double jd = std::floor(u0 * 365.25) + std::floor(30.6 * u1 + 0.000001) + day + hour / 24.0 - 63.5;
  if (gregflag != 0) {
    double u2 = std::floor(std::fabs(u) / 100) - std::floor(std::fabs(u) / 400);
    if (u < 0.0) u2 = -u2;
    jd = jd - u2 + 2;
    // Below zero the correction must act like a floor of u / 100 and u / 400, but the absolute
    // values used above come out one too high on such centuries: u = -100 gives + 3 before this
    // line and + 2 after it.
    if ((u < 0.0) && (u / 100 == std::floor(u / 100)) && (u / 400 != std::floor(u / 400))) jd -= 1;
  }
  return jd;
}

void TCalendarUtil::revjul(double jd, int gregflag, int* month, int* day, int* year, double* hour) {
  double u0 = jd + 32082.5;
  if (gregflag != 0) {
    double u1 = u0 + std::floor(u0 / 36525.0) - std::floor(u0 / 146100.0) - 38.0;
    if (jd >= 1830691.5) u1 += 1;
    u0 = u0 + std::floor(u1 / 36525.0) - std::floor(u1 / 146100.0) - 38.0;
  }
  const double u2 = std::floor(u0 + 123.0);
  const double u3 = std::floor((u2 - 122.2) / 365.25);
  const double u4 = std::floor((u2 - std::floor(365.25 * u3)) / 30.6001);
  int m = ToIntClamped(u4 - 1.0);
  // u4 runs from 4 for March to 15 for February, so m = 13 and 14 wrap to January and February,
  // and the year term below adds one for them. Day 2451545 Gregorian: u3 = 6799, u4 = 14, m = 13
  // becomes 1, and 6799 + 1 - 4800 = 2000.
  if (m > 12) m -= 12;
  *month = m;
  *day = ToIntClamped(u2 - std::floor(365.25 * u3) - std::floor(30.6001 * u4));
  *year = ToIntClamped(u3 + std::floor((u4 - 2.0) / 12.0) - 4800);
  *hour = (jd - std::floor(jd + 0.5) + 0.5) * 24.0;
}

double TCalendarUtil::SetJulianL(int year, int month, int day, double hour, int gregflag) {
  // Days stay continuous over the reform: 1582-10-04 at 0 h gives 2299159.5 even with a Gregorian
  // flag, and 1582-10-15 Gregorian gives 2299160.5.
  if (BeforeReform(year, month, day)) gregflag = 0;
  return julday(month, day, year, hour, gregflag);
}

int TCalendarUtil::YMDToJulian(int year, int month, int day) {
  const int flag = BeforeReform(year, month, day) ? 0 : 1;
  return ToIntClamped(std::floor(julday(month, day, year, 12.0, flag) + 0.5));
}

void TCalendarUtil::JulianToYMD(double jd, int* year, int* month, int* day, double* hour) {
  revjul(jd, jd >= kGregorianStartJD ? 1 : 0, month, day, year, hour);
}

int TCalendarUtil::DayOfWeek(int year, int month, int day) {
  const long long jdn = YMDToJulian(year, month, day);
  long long r = (jdn + 1) % 7;
  // In C++ the remainder takes the sign of the dividend: day number -4 gives -3, which becomes 4.
  // For 2000-01-01 it is 2451546 % 7 = 6, a Saturday.
  if (r < 0) r += 7;
  return static_cast<int>(r);
}

int TCalendarUtil::DniWMiesiacu(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // The century rule applies after 1582 only: 1500 has 29 days here, 1900 has 28, 2000 has 29.
      // LastDayOfMonth follows the flag instead and gives 28 for a Gregorian 1500.
      if (year % 4 == 0 && !(year > 1582 && year % 100 == 0 && year % 400 != 0)) return 29;
      return 28;
    default:
      return 31;
  }
}

int TCalendarUtil::DniWMiesiacuJG(int year, int month, int gregflag) {
  int days = DniWMiesiacu(year, month);
  if (year == 1582 && month == 10 && gregflag != 0) days -= 10;
  return days;
}

int TCalendarUtil::DniWRokuMax(int year) { return DniWMiesiacu(year, 2) + 337; }

int TCalendarUtil::LastDayOfMonth(int year, int month, int gregflag) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      bool leap;
      if (gregflag != 0)
        leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      else
        leap = year % 4 == 0;
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

TCalendarType TCalendarUtil::GetCalendarTypeFromStr(const std::string& text) {
  if (text == "A" || text == "a") return AUTO;
  if (text == "J" || text == "j") return JULIAN;
  if (text == "G" || text == "g") return GREGORIAN;
  return AUTO;
}

std::string TCalendarUtil::DayOfWeekName(int index) {
  if (!ValidDay(index)) return kNotADay;
  return Polish() ? szDay[index] : GetUIString(3571 + index);
}
std::string TCalendarUtil::DayOfWeekName(int year, int month, int day) {
  return DayOfWeekName(DayOfWeek(year, month, day));
}

std::string TCalendarUtil::DayOfWeekShortName(int index) {
  if (!ValidDay(index)) return kNotADay;
  return Polish() ? strelDay[index] : GetUIString(3580 + index);
}
std::string TCalendarUtil::DayOfWeekShortName(int year, int month, int day) {
  return DayOfWeekShortName(DayOfWeek(year, month, day));
}

std::string TCalendarUtil::DayOfWeekAbbrev(int index) {
  if (!ValidDay(index)) return kNotADay;
  return Polish() ? kDay2Pl[index] : GetUIString(3590 + index);
}
std::string TCalendarUtil::DayOfWeekAbbrev(int year, int month, int day) {
  return DayOfWeekAbbrev(DayOfWeek(year, month, day));
}

std::string TCalendarUtil::DayOfWeek2Let(int index) {
  if (!ValidDay(index)) return kNotADay;
  std::string s = Polish() ? std::string(kDay2Pl[index]) : GetUIString(3600 + index);
  return s.substr(0, 2);
}
std::string TCalendarUtil::DayOfWeek2Let(int year, int month, int day) {
  return DayOfWeek2Let(DayOfWeek(year, month, day));
}

std::string TCalendarUtil::DayOfWeek2LetEn(int index) {
  if (!ValidDay(index)) return kNotADay;
  return std::string(kDay2En[index]).substr(0, 2);
}
std::string TCalendarUtil::DayOfWeek2LetEn(int year, int month, int day) {
  return DayOfWeek2LetEn(DayOfWeek(year, month, day));
}

std::string TCalendarUtil::DayOfWeek3Let(int year, int month, int day) {
  const int index = DayOfWeek(year, month, day);
  return kDay3[Polish() ? index : index + 7];
}

std::string TCalendarUtil::DayOfWeek3LetEn(int year, int month, int day) {
  const int index = DayOfWeek(year, month, day);
  return std::string(kDay3[index + 7]).substr(0, 3);
}

namespace {

// Local fields of a UT Julian day in one calendar (flag 0 Julian, else Gregorian).
void LocalFields(double jd, int flag, double zone, double summerTime, int* year, int* month,
                 int* day, int* hour, int* minute, double* second, double* localHours,
                 TRoundTimeValue rounding) {
  double ut = 0;
  TCalendarUtil::revjul(jd, flag, month, day, year, &ut);
  double local = ut + zone + summerTime;

  // Whole days past what the single carries below can take move the date through its day
  // number; the hour keeps its exact remainder.
  if (std::isfinite(local) && (local < -24.0 || local >= 48.0)) {
    // Floor and remainder fit together below zero too: local = -30 gives days = -2 and fmod -6,
    // raised to 18, and -48 + 18 = -30.
    const double days = std::floor(local / 24.0);
    local = std::fmod(local, 24.0);
    if (local < 0) local += 24.0;
    ShiftDays(year, month, day, days, flag);
  }

  if (local < 0) {
    local += 24;
    StepDay(year, month, day, -1, flag);
  }
  // Must follow the negative case: a tiny negative hour plus 24 can round to exactly 24, and this
  // step then returns it to 0 h of the day it left.
  if (local >= 24) {
    local -= 24;
    StepDay(year, month, day, +1, flag);
  }
  *localHours = local;

  int h = ToIntClamped(local);
  double minutes = (local - h) * 60;
  int m = ToIntClamped(minutes);
  double s = (minutes - m) * 60;

  switch (rounding) {
    case rv_RoundDown:
      s = std::floor(s);
      break;
    case rv_RoundUp:
      s = std::ceil(s);
      break;
    case rv_RoundAutomatic:
      s = (s - std::floor(s) > 0.5) ? std::ceil(s) : std::floor(s);
      break;
    default:
      break;
  }

  // Rounding yields whole seconds, so the exact comparison holds. 23:59:59.7 rounded up becomes
  // 0:00:00 of the next day, while localHours keeps the unrounded hour.
  if (s == 60.0) {
    s = 0;
    if (++m >= 60) {
      m -= 60;
      if (++h >= 24) {
        h -= 24;
        StepDay(year, month, day, +1, flag);
      }
    }
  }

  *hour = h;
  *minute = m;
  *second = s;
}

}  // namespace

int DateFromJulian(double jd, TCalendarType calendar, double zone, double summerTime, int* year,
                   int* month, int* day, int* hour, int* minute, double* second,
                   double* localHours, TRoundTimeValue rounding) {
  if (calendar == JULIAN || calendar == GREGORIAN) {
    LocalFields(jd, calendar == GREGORIAN ? 1 : 0, zone, summerTime, year, month, day, hour,
                minute, second, localHours, rounding);
    return 0;
  }
  // Automatic: Gregorian from the local instant 1582-10-15 0 h on. Deciding on the local
  // date itself keeps an instant that lies on the bound up to rounding on the right side.
  LocalFields(jd, 1, zone, summerTime, year, month, day, hour, minute, second, localHours,
              rounding);
  // The second pass starts again from jd and overwrites every output: Gregorian 1582-10-14 comes
  // back as Julian 1582-10-04.
  if (BeforeReform(*year, *month, *day))
    LocalFields(jd, 0, zone, summerTime, year, month, day, hour, minute, second, localHours,
                rounding);
  return 0;
}
