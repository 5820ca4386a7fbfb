/*
 * Turns dates, times, coordinates and numbers into text and back. The writers build on the local
 * Fmt and Two helpers, angles are divided by Split, and reals become whole numbers through
 * ToIntClamped. Many functions come as a pair: one form fills or edits the caller's string, the
 * other works on a copy or a fresh string and calls the first. The functions keep no state between
 * calls. The number parsers report bad text in a message box, while the date, time and coordinate
 * parsers read missing parts as 0.
 */
#include "core/Utilmath.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/AstroUtil.h"
#include "core/UIStrings.h"
#include "platform/Messages.h"
#include "platform/Text.h"

// Polish month names as Windows-1250 bytes.
const char* const szMonth[13] = {"",
                                 "Stycze\xF1",
                                 "Luty",
                                 "Marzec",
                                 "Kwiecie\xF1",
                                 "Maj",
                                 "Czerwiec",
                                 "Lipiec",
                                 "Sierpie\xF1",
                                 "Wrzesie\xF1",
                                 "Pa\x9F" "dziernik",
                                 "Listopad",
                                 "Grudzie\xF1"};
// The October literal is split after \x9F because the "d" that follows is a hex digit and would
// otherwise be read as part of the escape.
const char* const szMonthGenitive[13] = {"",         "stycznia", "lutego",    "marca",
                                         "kwietnia", "maja",     "czerwca",   "lipca",
                                         "sierpnia", "wrze\x9Cnia", "pa\x9F" "dziernika",
                                         "listopada", "grudnia"};
const char* const szMonthEn[13] = {"",     "January", "February",  "March",   "April",
                                   "May",  "June",    "July",      "August",  "September",
                                   "October", "November", "December"};

namespace {

const char* const kSignAbbrev[13] = {"",    "Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                     "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};

// The array parameter is really a pointer, so the compiler does not check the 13; a table passed
// here must have entries 0 to 12. A bad month gives "" rather than null, which callers can pass to
// %s or std::string.
const char* Pick(const char* const table[13], int month) {
  return (month >= 0 && month <= 12) ? table[month] : "";
}

template <typename... Args>
std::string Fmt(const char* format, Args... args) {
  // snprintf returns the full length even when it had to cut the text, so up to 127 characters
  // come from buf and a longer result is formatted again into a string of exact size. The extra
  // byte holds the terminator and is trimmed afterwards. Argument types must match the format, as
  // with printf.
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  big.resize(static_cast<size_t>(n));
  return big;
}

// "%2d", or "0%1d" below 10.
std::string Two(int n) { return n < 10 ? Fmt("0%1d", n) : Fmt("%2d", n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading whole number of a text (optional "-", then digits), saturated to the int range.
int LeadingInt(const std::string& s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  long long v = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - '0');
    // Capping at 2^31 after each digit keeps v * 10 far from overflow however long the run is. The
    // cap is one above the int maximum so that -2147483648 stays reachable; the positive case is
    // lowered after the sign is applied.
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// Leading decimal number of a text (optional "-", then digits) as a double.
double LeadingNumber(const std::string& s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  double v = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
  return negative ? -v : v;
}

void RemoveChars(std::string& text, const char* chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    bool drop = false;
    for (const char* p = chars; *p; ++p) drop = drop || c == *p;
    if (!drop) out += c;
  }
  text.swap(out);
}

// Degrees, minutes and rounded seconds of a non-negative angle: minutes are cut, seconds are
// rounded by the sixtieths left over, and the carries run into minutes and degrees.
struct Sexagesimal {
  int d, m, s;
};

Sexagesimal Split(double value) {
  const double fd = std::floor(value);
  const double minutes = (value - fd) * 60;
  const double fm = std::floor(minutes);
  const double seconds = (minutes - fm) * 60;
  const double fs = std::floor(seconds);
  // The fraction of a second is cut to whole sixtieths and rounds up from 31 of them: .51 gives 30
  // and is dropped, .52 gives 31 and adds a second. An angle of 29 degrees 59' 59.75" thus becomes
  // 60 seconds, then 60 minutes, and ends as 30, 0, 0.
  const int t = ToIntClamped((seconds - fs) * 60);
  Sexagesimal r{ToIntClamped(fd), ToIntClamped(fm), ToIntClamped(fs)};
  if (t > 30) ++r.s;
  if (r.s >= 60) {
    r.s -= 60;
    ++r.m;
  }
  if (r.m >= 60) {
    r.m -= 60;
    if (r.d < std::numeric_limits<int>::max()) ++r.d;
  }
  return r;
}

}  // namespace

const char* MonthNamePl(int month) { return Pick(szMonth, month); }
const char* MonthNameGenitive(int month) { return Pick(szMonthGenitive, month); }
const char* MonthNameEn(int month) { return Pick(szMonthEn, month); }

// ---- Dates --------------------------------------------------------------------------------

std::string GetDateFullStr(int year, int month, int day) {
  return Fmt("%d %s %d", day, MonthNameGenitive(month), year);
}

std::string GetDateFullStrEN(int year, int month, int day) {
  return Fmt("%s %d, %d", MonthNameEn(month), day, year);
}

void FormatDateString(std::string& out, int year, int month, int day, int format, char separator) {
  switch (format) {
    case 1:
      // The minus sign takes up one place of the width, so a negative year gets five: 44 prints as
      // "0044" and -44 as "-0044".
      out = Fmt(year < 0 ? "%02d%c%02d%c%05d" : "%02d%c%02d%c%04d", day, separator, month,
                separator, year);
      break;
    case 2:
      out = Fmt("%d %s %d", year, MonthNamePl(month), day);
      break;
    case 3: {
      // Windows-1250 uses one byte per letter, so three bytes are three letters. 5 March 2000
      // gives " 5 Mar 2000"; a month out of range leaves the name empty, which substr(0, 3)
      // accepts.
      const std::string name = MonthNamePl(month);
      out = Fmt("%2d ", day) + name.substr(0, 3) + Fmt("%5d", year);
      break;
    }
    case -1:
      // llabs widens the year first, so even the smallest int has an absolute value. The fields
      // are padded with blanks, not zeros: 7 March 2005 with '/' gives " 5/ 3/ 7".
      out = Fmt("%2d%c%2d%c%2d", static_cast<int>(std::llabs(year) % 100), separator, month,
                separator, day);
      break;
    default:
      out = Fmt("%4d%c%02d%c%02d", year, separator, month, separator, day);
      break;
  }
}

std::string FormatDateString(int year, int month, int day, int format, char separator) {
  std::string out;
  FormatDateString(out, year, month, day, format, separator);
  return out;
}

void FormatDateStrings(std::string& yearOut, std::string& monthOut, std::string& dayOut, int year,
                       int month, int day, int format, bool twoDigitYear) {
  yearOut.clear();
  monthOut.clear();
  dayOut.clear();
  const int twoDigits = static_cast<int>(std::llabs(year) % 100);
  switch (format) {
    // Formats 2, 3 and -1 put the whole date into yearOut and leave the other two texts empty.
    // They also ignore twoDigitYear.
    case 2:
    case 3:
      FormatDateString(yearOut, year, month, day, format, '-');
      break;
    case -1:
      yearOut = Fmt("%2d%c%2d%c%2d", twoDigits, '.', month, '.', day);
      break;
    case 1:
      dayOut = Fmt("%02d", day);
      monthOut = Fmt("%02d", month);
      if (twoDigitYear)
        yearOut = Fmt("%02d", twoDigits);
      else
        yearOut = Fmt(year < 0 ? "%05d" : "%04d", year);
      break;
    default:
      // The width stays four for a two-digit year, so 2005 becomes "5" after three blanks, where
      // format 1 gives "05".
      yearOut = Fmt("%4d", twoDigitYear ? twoDigits : year);
      monthOut = Fmt("%02d", month);
      dayOut = Fmt("%02d", day);
      break;
  }
}

std::string FormatYear5(int year, std::string& buffer) {
  buffer = (year >= -999 && year <= 9999) ? Fmt("%4d", year) : Fmt("%d", year);
  return buffer;
}

std::string FormatYear5(int year) {
  std::string buffer;
  return FormatYear5(year, buffer);
}

// ---- Times --------------------------------------------------------------------------------

void FormatTimeString(std::string& out, int hour, int minute, int second, int /*reserved*/,
                      char separator) {
  out = Fmt(hour < 10 ? " %d%c" : "%d%c", hour, separator) +
        Fmt(minute < 10 ? "0%d%c" : "%d%c", minute, separator) +
        Fmt(second < 10 ? "0%d" : "%d", second);
}

std::string lancuchGodzina(int hour, int minute, int second, int /*reserved*/, char separator) {
  return Normalize(hour, 2) + separator + NormalZer(minute, 2) + separator + NormalZer(second, 2);
}

namespace {

void HoursSplit(double hours, int* h, int* m, int* s) {
  // Each part is floored and just the remainder is passed on, so nothing carries upward: 1.9999
  // hours gives 1, 59, 59 and not 2, 0, 0.
  const double fh = std::floor(hours);
  const double minutes = (hours - fh) * 60;
  const double fm = std::floor(minutes);
  *h = ToIntClamped(fh);
  *m = ToIntClamped(fm);
  *s = ToIntClamped(std::floor((minutes - fm) * 60));
}

}  // namespace

void TimeToString(std::string& out, double hours, bool withSeconds) {
  int h, m, s;
  HoursSplit(hours, &h, &m, &s);
  out = Two(h);
  out += ':';
  out += Two(m);
  if (withSeconds) {
    out += ':';
    out += Two(s);
  }
}

void TimeToStrings(std::string& hourOut, std::string& minuteOut, std::string& secondOut,
                   double hours) {
  int h, m, s;
  HoursSplit(hours, &h, &m, &s);
  hourOut = Two(h);
  minuteOut = Two(m);
  secondOut = Two(s);
}

void Normalize(std::string& out, int n, int width) {
  // The width is a minimum: 12345 with width 2 is written in full.
  switch (width) {
    case 2:
      out = Fmt("%2d", n);
      break;
    case 3:
      out = Fmt("%3d", n);
      break;
    case 4:
      out = Fmt("%4d", n);
      break;
    case 5:
      out = Fmt("%5d", n);
      break;
    default:
      break;
  }
}

std::string Normalize(int n, int width) {
  std::string out;
  Normalize(out, n, width);
  return out;
}

void NormalZer(std::string& out, int n, int width) {
  if (n < 0) n = 0;
  if (width == 2) out = Two(n);
}

std::string NormalZer(int n, int width) {
  std::string out;
  NormalZer(out, n, width);
  return out;
}

void NormalSpac(std::string& out, double x) {
  // Two blanks below 10 and one below 100 give 5, 50 and 500 the same three places before the
  // decimals.
  const std::string digits = host::FloatToStrF(x, 4);
  if (x >= 100)
    out = digits;
  else if (x >= 10)
    out = " " + digits;
  else
    out = "  " + digits;
}

int ParseTime(std::string& text, int* hour, int* minute, double* second) {
  // Blanks are gone before the scan, so they do not separate fields: "12 30" is read as hour 1230.
  RemoveChars(text, " \t\r");
  size_t i = 0;
  // digits and skip share the cursor i, so they must be called alternately and in field order.
  auto digits = [&]() {
    std::string run;
    while (i < text.size() && IsDigit(text[i]) && run.size() < 16) run += text[i++];
    while (i < text.size() && IsDigit(text[i])) ++i;  // beyond 16 digits: dropped
    return run;
  };
  auto skip = [&]() {
    while (i < text.size() && !IsDigit(text[i])) ++i;
  };
  // A run may be empty and then counts as 0: "9:30" gives 9, 30, 0 and ":30" gives 0, 30, 0.
  // Values are not checked against 24 or 60, and a fraction after the seconds is ignored.
  const std::string h = digits();
  skip();
  const std::string m = digits();
  skip();
  const std::string s = digits();
  *hour = LeadingInt(h);
  *minute = LeadingInt(m);
  *second = LeadingNumber(s);
  return 0;
}

int ParseTime(const std::string& text, int* hour, int* minute, double* second) {
  std::string copy = text;
  return ParseTime(copy, hour, minute, second);
}

int ParseDate(std::string& text, int* year, int* month, int* day, int order) {
  RemoveChars(text, " \t\r");
  size_t i = 0;
  std::string field[3];
  bool ended = false;
  for (int f = 0; f < 3 && !ended; ++f) {
    std::string& run = field[f];
    while (i < text.size() && run.size() < 16) {
      const char c = text[i];
      // A minus belongs to the number at the very start of the text or in the third field;
      // elsewhere it ends the field. With day-month-year order, "15-3--44" therefore gives day 15,
      // month 3, year -44.
      const bool ok = IsDigit(c) || (c == '-' && ((f == 0 && i == 0) || f == 2));
      if (!ok) break;
      run += c;
      ++i;
    }
    // Exactly one character is skipped as the separator, so a doubled one leaves the next field
    // empty: "5..2000" in day-month-year order reports the month as missing.
    if (i >= text.size())
      ended = true;
    else
      ++i;  // the separator
  }
  bool missing[3];
  int value[3];
  for (int f = 0; f < 3; ++f) {
    missing[f] = field[f].empty();
    value[f] = missing[f] ? 0 : LeadingInt(field[f]);
  }
  int yi, mi, di;
  if (order == 0)
    mi = 0, di = 1, yi = 2;
  else if (order == 2)
    yi = 0, mi = 1, di = 2;
  else
    di = 0, mi = 1, yi = 2;
  *year = value[yi];
  *month = value[mi];
  *day = value[di];
  // The outputs are already written, with 0 for a missing field, and the year is tested first.
  // "15.3" in day-month-year order returns 1 with day 15, month 3 and year 0. A result of 0 means
  // the fields are present, not that they form a real date.
  if (missing[yi]) return 1;
  if (missing[mi]) return 2;
  if (missing[di]) return 3;
  return 0;
}

int ParseDate(const std::string& text, int* year, int* month, int* day, int order) {
  std::string copy = text;
  return ParseDate(copy, year, month, day, order);
}

void utl_HMSFromTime(double hours, int* hour, int* minute, double* second) {
  // Truncating toward zero, where HoursSplit floors, gives the parts the sign of the input: -1.5
  // hours becomes -1, -30 and 0.
  const int h = ToIntClamped(hours);
  const double minutes = (hours - h) * 60;
  const int m = ToIntClamped(minutes);
  const double s = (minutes - m) * 60;
  *hour = h;
  *minute = m;
  *second = (s - std::floor(s) > 0.5) ? std::ceil(s) : std::floor(s);
}

std::string utl_HMS_String(int hour, int minute, double second, char separator, bool withSeconds) {
  int s = ToIntClamped(second);
  // One carry is made, and the hour is not wrapped at 24: 23, 59, 60 prints as "24:00:00". The
  // limit checks keep the increments from overflowing.
  if (s >= 60) {
    s -= 60;
    if (minute < std::numeric_limits<int>::max()) ++minute;
    if (minute == 60) {
      minute = 0;
      if (hour < std::numeric_limits<int>::max()) ++hour;
    }
  }
  std::string out = Normalize(hour, 2) + separator + NormalZer(minute, 2);
  if (withSeconds) out += separator + NormalZer(s, 2);
  return out;
}

std::string utl_HMS_String(double hours, char separator) {
  int h, m;
  double s;
  // The split may return a second of 60, which the call below carries: 9.99999 hours splits into
  // 9, 59, 60 and prints as "10:00:00".
  utl_HMSFromTime(hours, &h, &m, &s);
  return utl_HMS_String(h, m, s, separator, true);
}

// ---- Coordinates and angles -----------------------------------------------------------------

void IntoString(std::string& out, double value, int kind, int withSeconds) {
  char letter;
  switch (kind) {
    case kCoordLatitude:
      letter = value < 0 ? 'S' : 'N';
      break;
    case kCoordLongitude:
      letter = value < 0 ? 'W' : 'E';
      break;
    case kCoordAngle:
      letter = '\xB0';
      break;
    default:
      return;
  }
  // The split works on the magnitude because the letter already holds the sign. Without seconds
  // the minutes are cut, apart from a carry out of the rounded seconds: 52.26 is 15'36" past 52
  // and shows as "52N15".
  const Sexagesimal x = Split(std::fabs(value));
  std::string text;
  // Longitude degrees are not padded, the other kinds are padded to two places: "5E06" but "
  // 5N06".
  if (kind == kCoordLongitude)
    text = Fmt(x.m < 10 ? "%d%c0%1d" : "%d%c%2d", x.d, letter, x.m);
  else
    text = Fmt(x.m < 10 ? "%2d%c0%1d" : "%2d%c%2d", x.d, letter, x.m);
  if (withSeconds > 0) {
    text += '\'';
    text += Two(x.s);
    text += '"';
  }
  out = text;
}

std::string IntoString(double value, int kind, int withSeconds) {
  std::string out;
  IntoString(out, value, kind, withSeconds);
  return out;
}

int IsGeoStringSec(double value, int /*kind*/) { return Split(std::fabs(value)).s; }

double IntoLiczba(std::string& text) {
  RemoveChars(text, " ");
  const std::string& t = text;
  size_t i = 0;
  std::string deg, min, sec, frac;
  while (i < t.size() && (IsDigit(t[i]) || t[i] == '-') && deg.size() < 8) deg += t[i++];
  bool negative = false;
  auto westOrSouth = [](char c) { return c == 'W' || c == 'w' || c == 'S' || c == 's'; };
  if (i < t.size()) negative = westOrSouth(t[i++]);
  // The hemisphere letter may also stand elsewhere in the first 24 characters: "52:15S" has ':'
  // after the degrees, yet the S found here makes the result -52.25.
  for (size_t k = 0; k < t.size() && k < 24; ++k) negative = negative || westOrSouth(t[k]);
  while (i < t.size() && IsDigit(t[i]) && min.size() < 9) min += t[i++];
  if (i < t.size()) {
    const char c = t[i++];
    // An apostrophe after the minutes starts seconds, while a point or comma starts a decimal
    // fraction of a minute. The loop below stops at text index 8, which just covers "152N15'36".
    std::string* run = c == '\'' ? &sec : (c == '.' || c == ',') ? &frac : nullptr;
    if (run)
      while (i < t.size() && i < 9 && IsDigit(t[i])) *run += t[i++];
  }
  const double d = LeadingNumber(deg);
  const double m = LeadingNumber(min);
  double s = LeadingNumber(sec);
  // The digits are scaled by their count and turned into seconds: in "52N15.5" the 5 becomes 5 /
  // 10 * 60 = 30 seconds.
  if (!frac.empty()) s = LeadingNumber(frac) / std::pow(10.0, static_cast<double>(frac.size())) * 60;
  // Minutes and seconds extend the angle away from zero, so "-21:30" gives -21.5 and not -20.5.
  double result = d >= 0 ? d + m / 60 + s / 3600 : d - m / 60 - s / 3600;
  return negative ? -result : result;
}

double IntoLiczba(const std::string& text) {
  std::string copy = text;
  return IntoLiczba(copy);
}

void CharZodiacString(std::string& out, double longitude) {
  const Sexagesimal x = Split(Mod360(longitude));
  // Rounding in Split can carry an angle just under 360 up to 360 itself: 359.99999 becomes 360,
  // 0, 0. The modulo brings it back to 0 Ari; without it the sign index would be 13.
  const int d = x.d % 360;
  const int sign = d / 30 + 1;
  out = Fmt("%2d", d % 30) + Pick(kSignAbbrev, sign) + Two(x.m) + "'" + Two(x.s) + "\"";
}

std::string CharZodiacString(double longitude) {
  std::string out;
  CharZodiacString(out, longitude);
  return out;
}

// ---- Numbers ------------------------------------------------------------------------------

namespace {

std::string ReplaceSeparators(const std::string& text, const char* separators) {
  std::string s = text;
  for (char& c : s)
    for (const char* p = separators; *p; ++p)
      if (c == *p) c = '.';
  return s;
}

}  // namespace

int ToIntClamped(double v) {
  // NaN must be caught first: it fails both range comparisons and would reach the cast. Converting
  // NaN or an out-of-range double to int is undefined behaviour in C++.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

double utlNumberToDouble(const std::string& text) {
  double v = 0;
  if (host::TryStrToFloat(ReplaceSeparators(text, ".,;:"), v)) return v;
  host::ShowMessage("Error", "Error converting string '" + text + "' to real number!");
  return 0;
}

double utlNumberToDouble(const std::string& text, double maximum) {
  // Text that is no number counts as 0 here, so a negative maximum is returned for it.
  const double v = utlNumberToDouble(text);
  return v < maximum ? v : maximum;
}

double math_StringToDouble(const std::string& text, double defaultValue, bool acceptZero) {
  // Unlike in utlNumberToDouble, ':' is left as it is.
  const std::string s = ReplaceSeparators(text, ".,;");
  double v = 0;
  if (!host::TryStrToFloat(s, v)) {
    host::ShowMessage(GetUIString(2002), "Nieprawid\xB3owy format liczby '" + s + "'!");
    return defaultValue;
  }
  // This replacement is silent: "0" with default 5 and acceptZero false returns 5 without a
  // message.
  if (v == 0.0 && !acceptZero) return defaultValue;
  return v;
}

std::string StringToSQLFormat(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    out += c;
    // "it's" becomes "it''s"; the enclosing quotes are left to the caller.
    if (c == '\'') out += '\'';
  }
  return out;
}

namespace {

// n! modulo 2^32; from 34! on every product holds 2^32 as a factor.
uint32_t Factorial32(int n) {
  // 34! holds 17 + 8 + 4 + 2 + 1 = 32 factors of two, 33! one fewer. The early return also bounds
  // the loop for huge n.
  if (n >= 34) return 0;
  // Unsigned arithmetic makes the wrap-around well defined; a signed overflow would not be.
  uint32_t r = 1;
  for (int k = 2; k <= n; ++k) r *= static_cast<uint32_t>(k);
  return r;
}

}  // namespace

// 12! = 479001600 is the last exact result; 13! wraps to 1932053504, and 17! even comes out
// negative as an int.
int math_Silnia(int n) { return n <= 0 ? 1 : static_cast<int>(Factorial32(n)); }

int math_Silnia1(int n) { return n <= 0 ? 0 : static_cast<int>(Factorial32(n)); }
