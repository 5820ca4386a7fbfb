// A new chart input under the real host clock and the process's TZ, at chosen instants.
#include <swephexp.h>

#include <memory>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ChartinfTestSupport.h"
#include "platform/HostClock.h"

namespace {

// Puts a new TChartInfo under a chosen instant and zone. At sets TZ and the clock, and must run
// before the chart is constructed, because the tests read the current moment from the fresh
// object. The destructor puts the environment back, since TZ belongs to the whole process.
class RealClockTest : public ::testing::Test {
 protected:
  RealClockTest() {
    testing_support::ResetCoreState();
    ResetChartInfoDefaults();
    host::SetClock(nullptr);
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    // The text is copied because the pointer from getenv may be invalidated by the setenv in At.
    // The separate flag keeps an unset TZ apart from an empty one.
    if (tz) oldTz_ = tz;
  }
  ~RealClockTest() override {
    host::SetClock(nullptr);
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library has to re-read TZ, or later local times could still use the test's zone.
    tzset();
    ResetChartInfoDefaults();
  }
  void At(const char* tz, long long utcSeconds) {
    setenv("TZ", tz, 1);
    tzset();
    host::SetClock(std::make_shared<host::InstantClock>(static_cast<std::time_t>(utcSeconds)));
  }

  bool hadTz_ = false;
  std::string oldTz_;
};

constexpr long long kJuly1Noon2024 = 1719835200;    // 2024-07-01 12:00:00 UTC
constexpr long long kJanuary15Noon2024 = 1705320000;  // 2024-01-15 12:00:00 UTC

TEST_F(RealClockTest, WarsawInSummer) {
  At("Europe/Warsaw", kJuly1Noon2024);
  TChartInfo c;
  EXPECT_EQ(c.GetYear(), 2024);
  EXPECT_EQ(c.GetMonth(), 7);
  EXPECT_EQ(c.GetDay(), 1);
  EXPECT_EQ(c.GetHour(), 14);
  EXPECT_EQ(c.GetMinute(), 0);
  // The zone leaves out the summer hour: 12:00 UTC + 1 + 1 gives the local 14:00, and 14 - 1 - 1
  // gives back the noon of the Julian day.
  EXPECT_EQ(c.GetTimeZone(), 1.0);
  EXPECT_EQ(c.GetSummerTime(), 1.0);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "CET");
  EXPECT_EQ(c.GetChartJD(), swe_julday(2024, 7, 1, 12.0, SE_GREG_CAL));
}

TEST_F(RealClockTest, WarsawInWinter) {
  At("Europe/Warsaw", kJanuary15Noon2024);
  TChartInfo c;
  EXPECT_EQ(c.GetHour(), 13);
  EXPECT_EQ(c.GetTimeZone(), 1.0);
  EXPECT_EQ(c.GetSummerTime(), 0.0);
  EXPECT_EQ(c.GetTimeZoneStandardName(), "CET");
  EXPECT_EQ(c.GetChartJD(), swe_julday(2024, 1, 15, 12.0, SE_GREG_CAL));
}

TEST_F(RealClockTest, NewYork) {
  At("America/New_York", kJanuary15Noon2024);
  TChartInfo winter;
  EXPECT_EQ(winter.GetHour(), 7);
  EXPECT_EQ(winter.GetTimeZone(), -5.0);
  EXPECT_EQ(winter.GetSummerTime(), 0.0);
  EXPECT_EQ(winter.GetTimeZoneStandardName(), "EST");
  EXPECT_EQ(winter.GetChartJD(), swe_julday(2024, 1, 15, 12.0, SE_GREG_CAL));

  At("America/New_York", kJuly1Noon2024);
  TChartInfo summer;
  EXPECT_EQ(summer.GetHour(), 8);
  // July keeps the zone at -5 and adds the summer hour separately, so 12 - 5 + 1 = 8.
  EXPECT_EQ(summer.GetTimeZone(), -5.0);
  EXPECT_EQ(summer.GetSummerTime(), 1.0);
  EXPECT_EQ(summer.GetChartJD(), swe_julday(2024, 7, 1, 12.0, SE_GREG_CAL));
  // The progressed date starts as the natal one.
  EXPECT_EQ(summer.getProgJD(), summer.GetNatalJD());
}

}  // namespace
