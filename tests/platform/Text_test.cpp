/*
 * Checks text conversion between Windows-1250 and Unicode, ASCII case handling, and the reading
 * and writing of numbers. Fixed tables pin down the edge cases, while the C library serves as an
 * independent reference: iconv for every byte of the code page, strtod and snprintf for thousands
 * of random numbers. Reading and writing are also joined in a round trip, where FloatToStr output
 * goes back through TryStrToFloat.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

// Converts one Windows-1250 byte with the C library's converter; false when it has no
// character for it.
bool IconvByte(unsigned char byte, std::string& utf8) {
  // The target encoding comes first. A new descriptor for each byte means no conversion state
  // carries over from the byte before.
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  // A converter that cannot be opened also gives false; all 256 bytes then count as unassigned and
  // the check for 5 fails.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return false;
  // iconv has moved outp past the last byte written, so out to outp is exactly the converted
  // character.
  utf8.assign(out, outp);
  return true;
}

TEST(TextTest, Windows1250AgreesWithTheCLibraryConverter) {
  int unassigned = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    std::string expected;
    if (IconvByte(static_cast<unsigned char>(b), expected)) {
      EXPECT_EQ(host::Win1250ToUtf8(one), expected) << "byte " << b;
      EXPECT_EQ(host::Utf8ToWin1250(expected), one) << "byte " << b;
    } else {
      ++unassigned;
      EXPECT_EQ(host::Win1250ToUnicode(static_cast<unsigned char>(b)), U'\uFFFD') << b;
      // An unassigned byte does not survive the round trip: it becomes U+FFFD, which the code page
      // lacks, and so comes back as a question mark.
      EXPECT_EQ(host::Utf8ToWin1250(host::Win1250ToUtf8(one)), "?") << b;
    }
  }
  EXPECT_EQ(unassigned, 5);
  // The Polish letters in both cases.
  const std::string polish = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";
  EXPECT_EQ(host::Win1250ToUtf8(polish), "ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
  EXPECT_EQ(host::Win1250ToU32(polish), U"ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
  EXPECT_EQ(host::Utf8ToWin1250("Zażółć gęślą jaźń"), "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
}

TEST(TextTest, Utf8ToWin1250ReplacesWhatItCannotHold) {
  // A well-formed character outside the code page costs one mark however many bytes it has, while
  // malformed input costs one mark per bad byte. In C3 28 only the C3 is bad, so the bracket after
  // it is kept. The first literal is split because a hex escape would otherwise take the following
  // b as another digit.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\xE2\x98\x89" "b", "a?b"},   // U+2609, not in the code page
      {"\xC3\x28", "?("},             // bad continuation
      {"\xC0\xAF", "??"},             // overlong
      {"\xED\xA0\x80", "???"},        // surrogate
      {"\xE2\x82", "??"},             // cut short
      {"\xFF", "?"},
      {"\xE2\x82\xAC", "\x80"},       // euro sign
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host::Utf8ToWin1250(c.in), c.out) << c.in;
  // The second argument takes the place of the default question mark, again once for the whole
  // three-byte character.
  EXPECT_EQ(host::Utf8ToWin1250("\xE2\x98\x89", '#'), "#");
  unsigned char byte = 0;
  EXPECT_FALSE(host::UnicodeToWin1250(0x2609, byte));
  EXPECT_FALSE(host::UnicodeToWin1250(0xFFFD, byte));
  EXPECT_TRUE(host::UnicodeToWin1250(0x00B0, byte));
  EXPECT_EQ(byte, 0xB0);
}

TEST(TextTest, AsciiCaseAndBlanks) {
  EXPECT_EQ(host::UpperCase("abcXYZ09\xB9"), "ABCXYZ09\xB9");  // bytes above 0x7F stay
  EXPECT_EQ(host::LowerCase("ABCxyz\xA5"), "abcxyz\xA5");
  EXPECT_TRUE(host::SameText("Wheel Design", "wHEEL dESIGN"));
  // These bytes are the small and capital forms of one Polish letter, but only ASCII letters are
  // folded, so they differ.
  EXPECT_FALSE(host::SameText("\xB9", "\xA5"));
  EXPECT_FALSE(host::SameText("abc", "abcd"));
  EXPECT_LT(host::CompareText("abc", "ABD"), 0);
  EXPECT_GT(host::CompareText("b", "A"), 0);
  // With case folded, ab is a prefix of abc, and the shorter text sorts first.
  EXPECT_LT(host::CompareText("ab", "AbC"), 0);
  EXPECT_EQ(host::CompareText("", ""), 0);
  EXPECT_GT(host::CompareText("\xB9", "z"), 0);  // compared as unsigned bytes
  EXPECT_EQ(host::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(host::TrimLeft("  a "), "a ");
  EXPECT_EQ(host::TrimRight("  a "), "  a");
  EXPECT_EQ(host::Trim("   "), "");
}

TEST(TextTest, ReadingNumbers) {
  // Point, comma and semicolon each work as the decimal separator, but only one may appear. A
  // value too large for a double is refused, whereas one too small reads as zero: 0.0001e313 is
  // 1e309 and fails, 0.001e-322 is 1e-325 and gives 0.
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},       {"1,5", true, 1.5},       {"1;5", true, 1.5},
      {"-2.25", true, -2.25},   {"+3", true, 3},          {" 42 ", true, 42},
      {".5", true, 0.5},        {"5.", true, 5},          {"1e3", true, 1000},
      {"1E-2", true, 0.01},     {"2,5e+1", true, 25},     {"1e-400", true, 0},
      {"0", true, 0},           {"-0", true, -0.0},       {"", false, 0},
      {" ", false, 0},          {".", false, 0},          {"-", false, 0},
      {"1.2.3", false, 0},      {"1,2,3", false, 0},      {"1 000", false, 0},
      {"inf", false, 0},        {"-INF", false, 0},       {"nan", false, 0},
      {"infinity", false, 0},   {"0x1A", false, 0},       {"1e", false, 0},
      {"1e+", false, 0},        {"e5", false, 0},         {"1e400", false, 0},
      {"12abc", false, 0},      {"1:5", false, 0},        {"--1", false, 0},
      // Out of range: the first significant digit decides, not the exponent's sign.
      {"0.5e400", false, 0},    {"0.1e310", false, 0},    {"0.0001e313", false, 0},
      {"100e-400", true, 0},    {"0.001e-322", true, 0},  {"-0.5e-400", true, -0.0},
  };
  for (const auto& c : cases) {
    // 777 is a marker: a failed read must leave the caller's variable untouched.
    double v = 777;
    EXPECT_EQ(host::TryStrToFloat(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
  // Against the C library's reader, bit for bit, for many numbers written with "%.17g".
  std::mt19937_64 rng(7);
  // The largest magnitude is about 10 times 1e300, which still fits a double, so every generated
  // text must be accepted.
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> expo(-300, 300);
  for (int i = 0; i < 20000; ++i) {
    const double x = mant(rng) * std::pow(10.0, expo(rng));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    double v = 0;
    ASSERT_TRUE(host::TryStrToFloat(buf, v)) << buf;
    // Exact equality is fair here because 17 significant digits identify a double uniquely.
    ASSERT_EQ(v, std::strtod(buf, nullptr)) << buf;
  }
}

TEST(TextTest, ReadingWholeNumbers) {
  // The limits of int are accepted and the next value on either side is refused, not wrapped or
  // clamped. The lowest int is written as a subtraction because 2147483648 alone does not fit an
  // int.
  struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"0", true, 0},           {"-17", true, -17},        {" +42 ", true, 42},
               {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
               {"2147483648", false, 0}, {"-2147483649", false, 0}, {"", false, 0},
               {"1.0", false, 0},        {"0x10", false, 0},        {"1 2", false, 0},
               {"-", false, 0},          {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    int v = 777;
    EXPECT_EQ(host::TryStrToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
  long long big = 0;
  EXPECT_TRUE(host::TryStrToInt64("-9223372036854775808", big));
  EXPECT_EQ(big, std::numeric_limits<long long>::min());
  // One past the largest 64-bit value must fail, although the same digits with a minus sign are
  // valid.
  EXPECT_FALSE(host::TryStrToInt64("9223372036854775808", big));
}

TEST(TextTest, WritingNumbers) {
  // At most 15 significant digits are written and trailing zeros are dropped, so 0.1 + 0.2 gives
  // 0.3. Plain notation holds up to 1e14 and down to 0.00001; 1e15 and 0.000001 switch to an
  // exponent without a plus sign or padding. Negative zero loses its sign.
  struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},           {1.5, "1.5"},           {-2.5, "-2.5"},
      {0.1, "0.1"},      {100, "100"},          {1e14, "100000000000000"}, {1e15, "1E15"},
      {1e20, "1E20"},    {2.5e-7, "2.5E-7"},    {0.00001, "0.00001"},   {0.000001, "1E-6"},
      {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"},
      {123456789.123456789, "123456789.123457"}, {0.1 + 0.2, "0.3"},
      {-1234.5, "-1234.5"}, {std::numeric_limits<double>::infinity(), "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::FloatToStr(c.value), c.text) << c.text;
  EXPECT_EQ(host::FloatToStr(std::nan("")), "NAN");
  // Written text reads back as the number rounded to 15 significant digits.
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mant(-10, 10);
  // This range produces both plain and exponent notation.
  std::uniform_int_distribution<int> expo(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const double x = mant(rng) * std::pow(10.0, expo(rng));
    double back = 0;
    const std::string text = host::FloatToStr(x);
    ASSERT_TRUE(host::TryStrToFloat(text, back)) << text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    // The comparison is with the 15-digit text and not with x, whose further digits are lost in
    // writing.
    ASSERT_EQ(back, std::strtod(buf, nullptr)) << text << " vs " << buf;
  }

  EXPECT_EQ(host::FloatToStrF(3.14159, 2), "3.14");
  // Unlike FloatToStr, the fixed form keeps the minus sign when the value rounds to zero.
  EXPECT_EQ(host::FloatToStrF(-0.5, 0), "-0");
  EXPECT_EQ(host::FloatToStrF(2.5, 4), "2.5000");
  // A negative number of decimals acts as zero decimals.
  EXPECT_EQ(host::FloatToStrF(1.0, -3), "1");
  EXPECT_EQ(host::IntToStr(-42), "-42");
}

}  // namespace
