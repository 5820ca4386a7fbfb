// Calendar arithmetic: civil dates and Julian days in the Julian and Gregorian calendars,
// days in a month, the day of the week and its names.
#pragma once
#include <string>

// Calendar of a chart. Under AUTO dates before 1582-10-15 count as Julian.
enum TCalendarType : unsigned char { AUTO = 0, JULIAN = 1, GREGORIAN = 2 };

// Rounding of seconds when date fields are rebuilt from a Julian day.
enum TRoundTimeValue : unsigned char {
  rv_NoRound = 0,
  rv_RoundDown = 1,
  rv_RoundUp = 2,
  rv_RoundAutomatic = 3
};

// Day names, Sunday first (Windows-1250).
extern const char* const szDay[7];
extern const char* const strelDay[7];

// First Julian day (UT midnight) of the Gregorian calendar: 1582-10-15 0 h.
constexpr double kGregorianStartJD = 2299160.5;

class TCalendarUtil {
 public:
  TCalendarUtil() = default;
  ~TCalendarUtil() = default;

  // Calendar flag: 0 Julian, any other value Gregorian. Argument order month, day, year.
  static double julday(int month, int day, int year, double hour, int gregflag);
  static void revjul(double jd, int gregflag, int* month, int* day, int* year, double* hour);

  // Dates before 1582-10-15 always in the Julian calendar; later ones in the caller's.
  static double SetJulianL(int year, int month, int day, double hour, int gregflag);
  // The Julian day number of a date (its noon); Gregorian from 1582-10-15 on.
  static int YMDToJulian(int year, int month, int day);
  // Calendar date and hour of a Julian day; Gregorian from 1582-10-15 0 h on.
  static void JulianToYMD(double jd, int* year, int* month, int* day, double* hour);

  // 0 Sunday .. 6 Saturday.
  static int DayOfWeek(int year, int month, int day);

  static int DniWMiesiacu(int year, int month);
  // As DniWMiesiacu, but October 1582 has 21 days in the Gregorian calendar.
  static int DniWMiesiacuJG(int year, int month, int gregflag);
  static int DniWRokuMax(int year);

  // The last day of a month as date normalisers step across month ends: the leap rule of
  // the calendar flag (Julian every fourth year; Gregorian, proleptic before 1582), and 31
  // for October 1582 in either calendar, so a step never jumps over the reform's ten days.
  // A month outside 1..12 gives 31.
  static int LastDayOfMonth(int year, int month, int gregflag);

  // "A"/"a" AUTO, "J"/"j" JULIAN, "G"/"g" GREGORIAN; any other text AUTO.
  static TCalendarType GetCalendarTypeFromStr(const std::string& text);

  // Day names by index 0..6 (other indexes give "NOT A DAY OF WEEK") or by date.
  static std::string DayOfWeekName(int index);
  static std::string DayOfWeekName(int year, int month, int day);
  static std::string DayOfWeekShortName(int index);
  static std::string DayOfWeekShortName(int year, int month, int day);
  static std::string DayOfWeekAbbrev(int index);
  static std::string DayOfWeekAbbrev(int year, int month, int day);
  static std::string DayOfWeek2Let(int index);
  static std::string DayOfWeek2Let(int year, int month, int day);
  static std::string DayOfWeek2LetEn(int index);
  static std::string DayOfWeek2LetEn(int year, int month, int day);
  static std::string DayOfWeek3Let(int year, int month, int day);
  static std::string DayOfWeek3LetEn(int year, int month, int day);
};

// Local date and time fields of a Universal Time Julian day. Zone and summer time are hours
// east. Under AUTO the Gregorian calendar holds when the local instant
// jd + (zone + summerTime) / 24 is at or after 1582-10-15 0 h. Years are astronomical (year 0
// stays 0). Always returns 0.
int DateFromJulian(double jd, TCalendarType calendar, double zone, double summerTime, int* year,
                   int* month, int* day, int* hour, int* minute, double* second,
                   double* localHours, TRoundTimeValue rounding);
