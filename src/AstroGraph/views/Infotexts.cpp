// Texts of the person and time lines.
#include "AstroGraph/views/Infotexts.h"

#include <cmath>

#include "core/Calendar.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/Text.h"

namespace {

// Half up: the ceiling from a fraction of .5 on, else the floor.
double RoundHalfUp(double v) { return v - std::floor(v) >= 0.5 ? std::ceil(v) : std::floor(v); }

// Pads only below ten. The callers pass minutes and seconds after the carry, so the number lies in
// 0..59.
std::string TwoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Beyond this the hours no longer fit a whole number: the value is written as a number.
constexpr double kLargest = 1e15;

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  std::string s = host::FloatToStrF(value, decimals);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string FormatSignedDegMinSec(double value) {
  // The negated comparison also catches NaN, which fails every comparison. NaN, infinities and
  // huge values must leave here, since converting them to a whole number below would be undefined.
  if (!(std::fabs(value) < kLargest)) return host::FloatToStr(value);
  const char* sign = value >= 0 ? "+" : "-";
  // The split works on the magnitude and the sign is only a prefix: -3.5 gives 3 hours and 30
  // minutes, "-3:30".
  const double a = std::fabs(value);
  long long h = static_cast<long long>(a);
  const double m = (a - static_cast<double>(h)) * 60;
  long long s = static_cast<long long>(RoundHalfUp((m - std::trunc(m)) * 60));
  long long minutes = static_cast<long long>(std::floor(m));
  // Rounding can produce 60 seconds, which is carried upwards. For 1.9999 the minutes are 59.994
  // and the seconds 59.64, rounded to 60; the carry makes 60 minutes, then 2 hours, "+2:00".
  if (s >= 60) {
    s = 0;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes = 0;
    ++h;
  }
  std::string text = sign + std::to_string(h) + ":" + TwoDigits(minutes);
  if (s > 0) text += ":" + TwoDigits(s);
  return text;
}

std::string FormatDegMin(double value) {
  if (!(std::fabs(value) < kLargest)) return host::FloatToStr(value);
  // The magnitude is formatted by a second call, so truncation and half-up rounding see only
  // non-negative values: -0.5 becomes "-0:30".
  if (value < 0) return "-" + FormatDegMin(-value);
  long long h = static_cast<long long>(value);
  long long minutes = static_cast<long long>(RoundHalfUp((value - static_cast<double>(h)) * 60));
  // For 1.995 the minutes are 59.7 and round to 60, so the text is "2:00" and not "1:60".
  if (minutes >= 60) {
    minutes = 0;
    ++h;
  }
  return std::to_string(h) + ":" + TwoDigits(minutes);
}

std::string SummerTimeStatusSuffix(const std::string& status) {
  if (status.empty() || status == "0") return "";
  return " (" + status + ")";
}

std::string FormatZoneLine(double zone, double summerTime, const std::string& status) {
  return "GMT " + FormatSignedDegMinSec(zone) + ", " + GetUIString(2210) + " " + FormatDegMin(summerTime) +
         SummerTimeStatusSuffix(status);
}

std::string FormatCoordinatesLine(double latitude, double longitude) {
  const int s = (IsGeoStringSec(latitude, kCoordLatitude) > 0 || IsGeoStringSec(longitude, kCoordLongitude) > 0)
                    ? 1
                    : 0;
  return IntoString(latitude, kCoordLatitude, s) + "  " + IntoString(longitude, kCoordLongitude, s);
}

std::vector<std::string> DateWithDayLines(const std::string& date, int year, int month, int day,
                                          bool showDayOfWeek, bool dayInNewLine) {
  if (!showDayOfWeek) return {date};
  if (dayInNewLine) return {date, TCalendarUtil::DayOfWeekName(year, month, day)};
  return {date + " " + TCalendarUtil::DayOfWeekShortName(year, month, day)};
}

// A modern day such as 2451545.000000 already takes 14 characters, so the width of 11 pads only
// values below 1000.
std::string FormatJulianDayLine(double jd) { return "JD = " + FormatFixed(jd, 11, 6); }

// Six decimals need at least 8 characters, so the width of 6 never pads a finite value.
std::string FormatRAMCLine(double ramcDegrees) { return "RAMC = " + FormatFixed(ramcDegrees, 6, 6); }
