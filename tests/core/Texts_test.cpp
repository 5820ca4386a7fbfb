/*
 * Pins, character by character, the texts that the date, time, coordinate and number routines
 * produce, and the values their parsers read back. Most tests run a table of cases through one
 * routine and stream the case into the failure text. The formatters are checked for padding,
 * rounding and carry, the parsers for missing, overlong and malformed input. A grid test then
 * joins both directions by parsing every formatted coordinate again. Expected Polish letters are
 * written as single escaped bytes, so a change of encoding fails here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

using testing_support::MessageCapture;

// Resets the shared core state before and after each test, so no result depends on which test ran
// earlier.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetCoreState(); }
  void TearDown() override { testing_support::ResetCoreState(false); }
};

TEST_F(TextsTest, DateTexts) {
  // Formats 0 to 3 choose the order and the month name; -1 keeps two year digits and drops the
  // sign, so -2019 gives 19. The October literal is split after \x9F because a hex escape would
  // otherwise swallow the following d.
  struct {
    int year, month, day, format;
    char sep;
    const char* expected;
  } cases[] = {
      {2000, 1, 5, 0, '-', "2000-01-05"},
      {2000, 1, 5, 1, '.', "05.01.2000"},
      {2000, 1, 5, 3, '-', " 5 Sty 2000"},
      {2000, 1, 5, -1, '/', " 0/ 1/ 5"},
      {-44, 1, 5, 1, '.', "05.01.-0044"},
      {2000, 10, 25, 2, '-', "2000 Pa\x9F" "dziernik 25"},
      {33, 12, 9, 7, '/', "  33/12/09"},
      {2019, 11, 30, -1, '.', "19.11.30"},
      {-2019, 2, 3, -1, '.', "19. 2. 3"},
      {2000, 13, 5, 2, '-', "2000  5"},  // a month outside the table reads as an empty name
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateString(c.year, c.month, c.day, c.format, c.sep), c.expected)
        << c.format << " " << c.expected;

  EXPECT_EQ(GetDateFullStr(2000, 1, 1), "1 stycznia 2000");
  EXPECT_EQ(GetDateFullStr(1999, 9, 30), "30 wrze\x9Cnia 1999");
  EXPECT_EQ(GetDateFullStrEN(2000, 1, 1), "January 1, 2000");
  // A month of 0 or below gives an empty name, but the blank after it stays.
  EXPECT_EQ(GetDateFullStrEN(2000, 0, 1), " 1, 2000");
  EXPECT_EQ(GetDateFullStrEN(2000, -5, 1), " 1, 2000");
  EXPECT_STREQ(MonthNameEn(99), "");

  // Pads to four characters with blanks and never cuts: -999 already fills the width and -1000
  // takes five.
  EXPECT_EQ(FormatYear5(33), "  33");
  EXPECT_EQ(FormatYear5(12345), "12345");
  EXPECT_EQ(FormatYear5(-999), "-999");
  EXPECT_EQ(FormatYear5(-1000), "-1000");
  std::string buffer;
  EXPECT_EQ(FormatYear5(2024, buffer), "2024");
  EXPECT_EQ(buffer, "2024");
}

TEST_F(TextsTest, DateSplitIntoThreeTexts) {
  struct {
    int year, format;
    bool two;
    const char* y;
    const char* m;
    const char* d;
  } cases[] = {
      {2005, 1, false, "2005", "03", "07"},   {2005, 1, true, "05", "03", "07"},
      {-44, 1, false, "-0044", "03", "07"},   {2005, 0, false, "2005", "03", "07"},
      {2005, 0, true, "   5", "03", "07"},      {2005, -1, false, " 5. 3. 7", "", ""},
      {2005, 3, false, " 7 Mar 2005", "", ""}, {2005, 2, false, "2005 Marzec 7", "", ""},
  };
  for (const auto& c : cases) {
    // Starting from "old" proves that all three texts are written. Formats 0 and 1 fill them
    // separately; the others put the whole date in y and must empty m and d.
    std::string y = "old", m = "old", d = "old";
    FormatDateStrings(y, m, d, c.year, 3, 7, c.format, c.two);
    EXPECT_EQ(y, c.y) << c.format;
    EXPECT_EQ(m, c.m) << c.format;
    EXPECT_EQ(d, c.d) << c.format;
  }
}

TEST_F(TextsTest, TimeTexts) {
  std::string out;
  // The hour is padded with a blank, minutes and seconds with zeros. The fourth number, 0 or 123,
  // leaves no trace in the text.
  FormatTimeString(out, 9, 5, 7, 0, ':');
  EXPECT_EQ(out, " 9:05:07");
  FormatTimeString(out, 14, 30, 59, 123, '.');
  EXPECT_EQ(out, "14.30.59");
  EXPECT_EQ(lancuchGodzina(9, 5, 7, 0, ':'), " 9:05:07");
  EXPECT_EQ(lancuchGodzina(23, 59, 0, 0, '-'), "23-59-00");

  // Times are cut, not rounded: 9.999 hours is 9:59:56.4 and gives 09:59:56, or 09:59 without
  // seconds. The last case guards against binary error, since 10 + 1/60 must not fall back to
  // 10:00:59.
  struct {
    double hours;
    bool seconds;
    const char* expected;
  } times[] = {{9.999, false, "09:59"},   {9.999, true, "09:59:56"}, {0.0, true, "00:00:00"},
               {23.5, false, "23:30"},    {12.25, true, "12:15:00"}, {10.0 + 1.0 / 60, true, "10:01:00"}};
  for (const auto& t : times) {
    TimeToString(out, t.hours, t.seconds);
    EXPECT_EQ(out, t.expected) << t.hours;
  }
  std::string h, m, s;
  TimeToStrings(h, m, s, 7.5125);
  EXPECT_EQ(h + "|" + m + "|" + s, "07|30|45");

  // Widths outside the known ones leave the text unchanged.
  out = "keep";
  Normalize(out, 5, 6);
  EXPECT_EQ(out, "keep");
  NormalZer(out, 5, 3);
  EXPECT_EQ(out, "keep");
  EXPECT_EQ(Normalize(5, 2), " 5");
  EXPECT_EQ(Normalize(5, 3), "  5");
  EXPECT_EQ(Normalize(5, 4), "   5");
  EXPECT_EQ(Normalize(12345, 5), "12345");
  EXPECT_EQ(NormalZer(5, 2), "05");
  // A negative number reads as zeros, with no minus sign.
  EXPECT_EQ(NormalZer(-3, 2), "00");
  EXPECT_EQ(NormalZer(42, 2), "42");
  // Four decimals, rounded, then blanks in front up to eight characters.
  NormalSpac(out, 123.45678);
  EXPECT_EQ(out, "123.4568");
  NormalSpac(out, 12.5);
  EXPECT_EQ(out, " 12.5000");
  NormalSpac(out, 1.5);
  EXPECT_EQ(out, "  1.5000");
}

TEST_F(TextsTest, HoursMinutesSecondsTexts) {
  int h, m;
  double s;
  // The split keeps a second of 60 (the chart input folds it in later) ...
  utl_HMSFromTime(10.9999, &h, &m, &s);
  // 10.9999 hours is 10:59:59.64. The seconds round to 60 and are not carried, so callers of the
  // split must expect that value.
  EXPECT_EQ(h, 10);
  EXPECT_EQ(m, 59);
  EXPECT_EQ(s, 60.0);
  utl_HMSFromTime(14.5 + 9.6 / 3600, &h, &m, &s);
  EXPECT_EQ(h, 14);
  EXPECT_EQ(m, 30);
  EXPECT_EQ(s, 10.0);
  // ... but a time text never shows it.
  EXPECT_EQ(utl_HMS_String(10.9999, ':'), "11:00:00");
  // The carry runs through minutes into hours, and happens even when the seconds are not shown.
  EXPECT_EQ(utl_HMS_String(10, 59, 60.0, ':', true), "11:00:00");
  EXPECT_EQ(utl_HMS_String(10, 59, 60.0, ':', false), "11:00");
  // Given separate parts, the seconds are cut: 7.9 shows as 07.
  EXPECT_EQ(utl_HMS_String(9, 5, 7.9, ':', true), " 9:05:07");
  EXPECT_EQ(utl_HMS_String(9, 5, 7.9, '.', false), " 9.05");
  EXPECT_EQ(utl_HMS_String(14.5, ':'), "14:30:00");
}

TEST_F(TextsTest, TimeAndDateParsers) {
  // Blanks, tabs and line ends are dropped first, so "1\t2\r3" is hour 123; then a character that
  // is no digit ends a part. Missing parts are 0, a fraction of a second is lost, and an overlong
  // number stops at the largest int.
  struct {
    const char* text;
    int hour, minute;
    double second;
  } times[] = {{"12:30:45", 12, 30, 45}, {" 9 : 5 ", 9, 5, 0}, {"", 0, 0, 0},
               {"7h15m20.9s", 7, 15, 20}, {"::30", 0, 30, 0}, {"1\t2\r3", 123, 0, 0},
               {"99999999999999999999:1", std::numeric_limits<int>::max(), 1, 0}};
  for (const auto& t : times) {
    int h = -1, m = -1;
    double s = -1;
    EXPECT_EQ(ParseTime(std::string(t.text), &h, &m, &s), 0);
    EXPECT_EQ(h, t.hour) << t.text;
    EXPECT_EQ(m, t.minute) << t.text;
    EXPECT_EQ(s, t.second) << t.text;
  }
  // Passed as a named string, the caller's own text loses its blanks.
  std::string inPlace = " 1 2 : 3 0 ";
  int h, m;
  double s;
  ParseTime(inPlace, &h, &m, &s);
  EXPECT_EQ(inPlace, "12:30");

  // Order 2 is year-month-day, 1 is day-month-year and 0 is month-day-year. The result is 0, or
  // the first missing part counted as year 1, month 2, day 3, whatever the order in the text:
  // "5.1" in order 1 lacks the year and gives 1. A minus before the year is its sign, but in
  // "2000--5" the second one only ends an empty month.
  struct {
    const char* text;
    int order, result, year, month, day;
  } dates[] = {
      {"2000-1-5", 2, 0, 2000, 1, 5},   {"12", 2, 2, 12, 0, 0},      {"05.01.2000", 1, 0, 2000, 1, 5},
      {"1/5/2000", 0, 0, 2000, 1, 5},   {"-44-3-15", 2, 0, -44, 3, 15}, {"15.3.-44", 1, 0, -44, 3, 15},
      {"", 2, 1, 0, 0, 0},              {"2000-1", 2, 3, 2000, 1, 0}, {"5.1", 1, 1, 0, 1, 5},
      {"2000--5", 2, 2, 2000, 0, 5},    {" 2000 - 01 - 05 ", 2, 0, 2000, 1, 5},
  };
  for (const auto& d : dates) {
    int y = -1, mo = -1, da = -1;
    EXPECT_EQ(ParseDate(std::string(d.text), &y, &mo, &da, d.order), d.result) << d.text;
    EXPECT_EQ(y, d.year) << d.text;
    EXPECT_EQ(mo, d.month) << d.text;
    EXPECT_EQ(da, d.day) << d.text;
  }
}

TEST_F(TextsTest, CoordinateTexts) {
  // Kind 1 writes N or S, 2 writes E or W, and 3 a degree sign with the minus dropped. The value
  // is rounded to whole seconds before they are cut off: 52.99 is 52 degrees 59'24" and stays
  // 52N59, while 52.99999 is 59'59.96" and becomes 53N00.
  struct {
    double value;
    int kind, withSeconds;
    const char* expected;
  } cases[] = {
      {52.25, 1, 0, "52N15"},          {21.0, 2, 0, "21E00"},         {-0.5, 2, 0, "0W30"},
      {5.1, 1, 0, " 5N06"},            {52.2, 1, 1, "52N12'00\""},    {52.99, 1, 0, "52N59"},
      {52.99999, 1, 0, "53N00"},       {-33.8675, 1, 1, "33S52'03\""}, {-151.2, 2, 1, "151W12'00\""},
      {123.5, 3, 0, "123\xB0" "30"},   {-7.05, 3, 0, " 7\xB0" "03"},   {0.0, 1, 0, " 0N00"},
      {179.999999, 2, 1, "180E00'00\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntoString(c.value, c.kind, c.withSeconds), c.expected) << c.value;
  std::string out = "keep";
  // An unknown kind leaves the caller's text alone.
  IntoString(out, 10.0, 4, 0);
  EXPECT_EQ(out, "keep");

  EXPECT_EQ(IsGeoStringSec(52.2, 1), 0);
  // Returns the seconds themselves, not a flag: 0.8675 degrees is 52'03".
  EXPECT_EQ(IsGeoStringSec(-33.8675, 1), 3);
  EXPECT_EQ(IsGeoStringSec(52.99999, 1), 0);
  EXPECT_EQ(IsGeoStringSec(10 + 59.6 / 3600, 2), 0);  // rounds to 60 and carries

  // 135.5014 lies 15.5014 degrees into the fifth sign, and 0.5014 degrees is 30'05". Values are
  // brought into the circle both ways: -30.5 becomes 329.5, and 359.99999 rounds up to 360 and
  // starts again at Aries.
  EXPECT_EQ(CharZodiacString(135.5014), "15Leo30'05\"");
  EXPECT_EQ(CharZodiacString(0.0), " 0Ari00'00\"");
  EXPECT_EQ(CharZodiacString(359.99999), " 0Ari00'00\"");
  EXPECT_EQ(CharZodiacString(-30.5), "29Aqu30'00\"");
  EXPECT_EQ(CharZodiacString(275.25), " 5Cap15'00\"");

  // Values that are no angle at all give some text, never a crash.
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {inf, -inf, std::nan(""), 1e300}) {
    IntoString(bad, 1, 1);
    IntoString(bad, 2, 0);
    IsGeoStringSec(bad, 1);
    CharZodiacString(bad);
    TimeToString(out, bad, true);
    utl_HMS_String(bad, ':');
  }
  // The carry does not wrap at midnight.
  EXPECT_EQ(utl_HMS_String(23, 59, 60.0, ':', true), "24:00:00");
}

TEST_F(TextsTest, CoordinateParser) {
  // The first character after the degree digits acts as the letter, even a dot, so "52.5" is 52
  // degrees 5 minutes. A minus and a west or south letter each turn the sign, so "-52S15" comes
  // out positive.
  struct {
    const char* text;
    double expected;
  } cases[] = {
      {"52N15", 52.25},       {"21W30", -21.5},        {"52N15'36", 52.26},
      {"52N15.5", 52.0 + 15.5 / 60}, {"52N15,5", 52.0 + 15.5 / 60},
      {"52", 52.0},           {"52.5", 52.0 + 5.0 / 60}, {"-52S15", 52.25},
      {"52 N 15", 52.25},     {"0W30", -0.5},          {"33s52'03\"", -(33 + 52 / 60.0 + 3 / 3600.0)},
      {"", 0.0},              {"N", 0.0},              {"52N", 52.0},
      {"-5E30", -5.5},        {"12E30'", 12.5},        {"1E2'345678", 1 + 2 / 60.0 + 34567 / 3600.0}  /* seconds end at position 9 */,
      {"179W59'59\"", -(179 + 59 / 60.0 + 59 / 3600.0)},
      {"1234567890N1", 12345678.0},  // degrees take at most 8 characters ("9" is the letter)
  };
  for (const auto& c : cases) EXPECT_NEAR(IntoLiczba(std::string(c.text)), c.expected, 1e-12) << c.text;

  // A west or south letter among the first 24 characters counts; beyond them it does not.
  EXPECT_EQ(IntoLiczba("52N15" + std::string(10, 'x') + "s"), -52.25);
  EXPECT_EQ(IntoLiczba("52N15" + std::string(30, 'x') + "s"), 52.25);

  // Like the time parser, this strips the blanks from a named string.
  std::string buffer = "52 N 15";
  EXPECT_EQ(IntoLiczba(buffer), 52.25);
  EXPECT_EQ(buffer, "52N15");
}

// IntoLiczba(IntoString(x)) gives x back for every latitude and longitude on a one-arc-second grid.
TEST_F(TextsTest, CoordinateRoundTripOverArcSecondGrid) {
  long failures = 0;
  // Counts every miss but prints only the first four, as a systematic error would otherwise flood
  // the log with over a million lines. The rounding test also demands the same whole arc second k.
  auto check = [&](int kind, long limit) {
    for (long k = -limit; k <= limit; ++k) {
      const double x = k / 3600.0;
      const std::string text = IntoString(x, kind, 1);
      const double back = IntoLiczba(text);
      if ((std::fabs(back - x) > 1e-9 || std::lround(back * 3600) != k) && ++failures < 5)
        ADD_FAILURE() << "kind " << kind << " " << k << "\" -> " << text << " -> " << back;
    }
  };
  check(1, 90L * 3600);
  check(2, 180L * 3600);
  EXPECT_EQ(failures, 0);
  // Without seconds on the arc-minute grid.
  for (long k = -180 * 60; k <= 180 * 60; ++k) {
    const double x = k / 60.0;
    // Stops at the first miss, unlike the seconds grid.
    ASSERT_NEAR(IntoLiczba(IntoString(x, 2, 0)), x, 1e-9) << k;
  }
}

TEST_F(TextsTest, NumberParsers) {
  // Must exist before the first parse, so that each message raised is recorded.
  MessageCapture messages;
  struct {
    const char* text;
    double expected;
  } good[] = {{"1.5", 1.5}, {"1,5", 1.5}, {"1;5", 1.5}, {"1:5", 1.5}, {"-2", -2.0},
              {" 3.25 ", 3.25}, {"1e3", 1000.0}, {"0", 0.0}};
  for (const auto& g : good) EXPECT_EQ(utlNumberToDouble(g.text), g.expected) << g.text;
  EXPECT_EQ(messages.count(), 0u);

  // Infinity, nan and hexadecimal are refused although the C library's number parser takes them.
  // Each failure returns 0 and reports the text as it was given.
  for (const char* bad : {"abc", "", "1.2.3", "inf", "nan", "0x10", "1e999"}) {
    EXPECT_EQ(utlNumberToDouble(bad), 0.0) << bad;
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().first, "Error");
    EXPECT_EQ(messages.messages().back().second,
              std::string("Error converting string '") + bad + "' to real number!");
  }
  // The second argument is an upper limit, not a default.
  EXPECT_EQ(utlNumberToDouble("12.5", 10.0), 10.0);
  EXPECT_EQ(utlNumberToDouble("7.5", 10.0), 7.5);

  const size_t before = messages.count();
  // The third argument says whether zero is acceptable. When it is false, a zero, negative zero
  // included, silently becomes the default.
  EXPECT_EQ(math_StringToDouble("0", 5.0, false), 5.0);
  EXPECT_EQ(math_StringToDouble("0", 5.0, true), 0.0);
  EXPECT_EQ(math_StringToDouble("-0.0", 5.0, false), 5.0);
  EXPECT_EQ(math_StringToDouble("1,5", 5.0, false), 1.5);
  EXPECT_EQ(math_StringToDouble("1;25", 5.0, false), 1.25);
  EXPECT_EQ(math_StringToDouble("2.5e-3", 5.0, false), 0.0025);
  EXPECT_EQ(messages.count(), before);
  // A colon is no decimal mark for this parser, unlike utlNumberToDouble, so it warns and returns
  // the default.
  EXPECT_EQ(math_StringToDouble("1:5", 5.0, true), 5.0);
  ASSERT_EQ(messages.count(), before + 1);
  EXPECT_EQ(messages.messages().back().first, GetUIString(2002));
  EXPECT_EQ(messages.messages().back().first, "Warning");
  EXPECT_EQ(messages.messages().back().second, "Nieprawid\xB3owy format liczby '1:5'!");
  EXPECT_EQ(math_StringToDouble("1,2,3", 7.0, true), 7.0);
  // The message shows the text after its commas were turned into dots.
  EXPECT_EQ(messages.messages().back().second, "Nieprawid\xB3owy format liczby '1.2.3'!");
}

TEST_F(TextsTest, SqlQuotingAndFactorials) {
  // Each quote is doubled without regard to its neighbours, so quoting a text twice doubles them
  // again.
  EXPECT_EQ(StringToSQLFormat("O'Brien"), "O''Brien");
  EXPECT_EQ(StringToSQLFormat("''"), "''''");
  EXPECT_EQ(StringToSQLFormat("plain"), "plain");
  EXPECT_EQ(StringToSQLFormat(""), "");

  // The two functions differ only below 1, where one gives 1 and the other 0. Larger results keep
  // the low 32 bits as a signed int. 34! contains the factor 2 exactly 32 times (17+8+4+2+1), so
  // from there on the result is 0.
  struct {
    int n, silnia, silnia1;
  } cases[] = {{-5, 1, 0}, {0, 1, 0}, {1, 1, 1}, {5, 120, 120}, {12, 479001600, 479001600},
               {13, 1932053504, 1932053504},  // 13! modulo 2^32
               {20, -2102132736, -2102132736}, {34, 0, 0}, {std::numeric_limits<int>::max(), 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(math_Silnia(c.n), c.silnia) << c.n;
    EXPECT_EQ(math_Silnia1(c.n), c.silnia1) << c.n;
  }
}

}  // namespace
