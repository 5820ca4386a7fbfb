// The person and time texts shared by the chart views.
#include "AstroGraph/views/Infotexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ResetState.h"

namespace {

// Checks the text formatters shared by the chart views by comparing whole strings, so blanks,
// signs and leading zeros all count. Core state is reset before and after each test, so no test
// depends on the order they run in.
class InfoTexts : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetCoreState(); }
  void TearDown() override { testing_support::ResetCoreState(); }
};

}  // namespace

TEST_F(InfoTexts, SignedHoursMinutesAndSeconds) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1, "+1:00"},          {-3.5, "-3:30"},       {5.75, "+5:45"},        {0, "+0:00"},
      {1.4, "+1:24"},        // 23.99999... minutes: the seconds round up into a whole minute
      {-0.25, "-0:15"},      {1.0175, "+1:01:03"},  {12.0 + 1.0 / 3600, "+12:00:01"},
      {0.99999, "+1:00"},    // 59 minutes 59.96 seconds carry into the hour
      {9.0 + 5.0 / 60 + 9.4 / 3600, "+9:05:09"}, {9.0 + 5.0 / 60 + 9.5 / 3600, "+9:05:10"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSignedDegMinSec(c.value), c.text) << c.value;
  // Values that cannot be split into hours and minutes come back as plain number text, without a
  // sign or colon.
  EXPECT_EQ(FormatSignedDegMinSec(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatSignedDegMinSec(1e300), "1E300");
}

TEST_F(InfoTexts, UnsignedHoursAndMinutes) {
  const struct {
    double value;
    // Rounding is to whole minutes: 0.49 of a minute drops to 2:00, while 0.999 is 59.94 minutes
    // and carries into 1:00.
    const char* text;
  } cases[] = {{0, "0:00"},   {1, "1:00"},       {0.5, "0:30"},         {2.0 + 0.49 / 60, "2:00"}, {0.125, "0:08"} /* 7.5 minutes round up */,
               {0.999, "1:00"}, {-0.5, "-0:30"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDegMin(c.value), c.text) << c.value;
  EXPECT_EQ(FormatDegMin(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST_F(InfoTexts, ZoneLineAndItsStatus) {
  // A status of "0" or an empty one adds no suffix. The match is on the text, not its numeric
  // value, so "00" below is still shown.
  EXPECT_EQ(FormatZoneLine(1, 1, "0"), "GMT +1:00, dst 1:00");
  EXPECT_EQ(FormatZoneLine(1, 1, ""), "GMT +1:00, dst 1:00");
  EXPECT_EQ(FormatZoneLine(-3.5, 0, "auto"), "GMT -3:30, dst 0:00 (auto)");
  EXPECT_EQ(SummerTimeStatusSuffix("00"), " (00)");
}

TEST_F(InfoTexts, CoordinatesDatesAndNumbers) {
  EXPECT_EQ(FormatCoordinatesLine(52.25, 21.0), "52N15  21E00");
  // Seconds in one coordinate give seconds to both.
  EXPECT_EQ(FormatCoordinatesLine(-33.9, 151.21), "33S54'00\"  151E12'36\"");
  using Lines = std::vector<std::string>;
  EXPECT_EQ(DateWithDayLines("2024-02-29", 2024, 2, 29, true, false), Lines{"2024-02-29 Thursday"});
  // The last flag moves the weekday to its own line; with the weekday switched off it has no
  // effect.
  EXPECT_EQ(DateWithDayLines("2024-02-29", 2024, 2, 29, true, true), (Lines{"2024-02-29", "Thursday"}));
  EXPECT_EQ(DateWithDayLines("2024-02-29", 2024, 2, 29, false, true), Lines{"2024-02-29"});
  EXPECT_EQ(FormatJulianDayLine(2451545.0), "JD = 2451545.000000");
  // The number is padded to eleven characters: 12.500000 has nine and gets two extra blanks.
  EXPECT_EQ(FormatJulianDayLine(12.5), "JD =   12.500000");
  EXPECT_EQ(FormatRAMCLine(5.25), "RAMC = 5.250000");
  EXPECT_EQ(FormatFixed(3.14159, 8, 3), "   3.142");
  EXPECT_EQ(FormatFixed(-2, 0, 1), "-2.0");
}
