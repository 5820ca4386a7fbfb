// The call-level functions of a computed chart, and the per-chart sidereal epoch.
#include <swephexp.h>

#include <cmath>

#include "CalcFixture.h"
#include "core/Calendar.h"

using namespace calctest;

namespace {

// Tests the functions of a computed chart that take plain numbers or strings and answer with a
// number, and the sidereal epoch kept in each chart. Expected Julian days and Moon positions come
// straight from the Swiss Ephemeris, while failures are read from the returned value, the captured
// messages and the log. The helper here looks for a message by its caption, and an empty text
// matches whatever the message says. The tests share the fixture's input and chart, so a call on
// the chart also changes the input they read back.
bool Shown(const testing_support::MessageCapture& msgs, const std::string& caption, const std::string& text = "") {
  for (const auto& m : msgs.messages())
    if (m.first == caption && (text.empty() || m.second == text)) return true;
  return false;
}

class CallsTest : public OneChartTest {};

}  // namespace

TEST_F(CallsTest, JulianDaysAgainstTheLibrary) {
  struct Case {
    int calendar, y, mo, d, h, mi, s;
    double zone, dst;
    int gregflag;
  };
  // The first number picks the calendar: 1 is Julian, 2 is Gregorian, and 0 goes by the date, so
  // 1500 is Julian and 15 October 1582 already Gregorian.
  const Case cases[] = {
      {0, 2000, 1, 1, 12, 30, 0, 0, 0, SE_GREG_CAL},      // 12:30:00 is 12.5
      {2, 1987, 7, 14, 3, 30, 15, -5, 1, SE_GREG_CAL},    {1, 1987, 7, 14, 3, 30, 15, -5, 1, SE_JUL_CAL},
      {0, 1500, 3, 1, 0, 0, 0, 1, 0, SE_JUL_CAL},         {0, 1582, 10, 15, 23, 59, 59, 5.75, 0, SE_GREG_CAL},
      {2, -300, 6, 21, 6, 0, 0, 2, 0, SE_GREG_CAL},
  };
  // Starts from another type, so that the natal type found after the call shows that the call set
  // it.
  info_->SetChartType(ctTransit);
  for (const Case& c : cases) {
    // Local time becomes UT by taking off zone and summer time: 3:30:15 in zone -5 with 1 hour of
    // summer time is 3.504 + 5 - 1 = 7.504. A result below 0, as for the year 1500, runs into the
    // day before.
    const double hours = c.h + c.mi / 60.0 + c.s / 3600.0 - c.zone - c.dst;
    const double expected = swe_julday(c.y, c.mo, c.d, hours, c.gregflag);
    EXPECT_NEAR(chart_->JulianDayFromLocalFullDate(c.calendar, c.y, c.mo, c.d, c.h, c.mi, c.s, c.zone, c.dst),
                expected, 1e-8)
        << c.y;
    EXPECT_EQ(info_->GetChartType(), ctNatal);
    EXPECT_NEAR(chart_->JulianDayFromLocalDate(c.calendar, c.y, c.mo, c.d, c.h + c.mi / 60.0 + c.s / 3600.0, c.zone,
                                               c.dst),
                expected, 1e-8)
        << c.y;
    // The chart was computed for that moment.
    double xx[6];
    char err[256];
    // The Moshier model needs no ephemeris files. The Moon moves about half a degree an hour, so
    // 0.01 allows for the difference between the models but not for a wrong hour.
    swe_calc_ut(expected, SE_MOON, SEFLG_MOSEPH, xx, err);
    EXPECT_NEAR(chart_->getObjLongitude(2), xx[0], 0.01) << c.y;
  }
}

TEST_F(CallsTest, PlaceComputationAndReadBack) {
  // 19 + 56/60 + 24/3600 = 19.94 and 50 + 3/60 + 36/3600 = 50.06.
  chart_->SetStrGeographicCoords("19E56'24\"", "50N03'36\"");
  EXPECT_NEAR(info_->GetLongitude(), 19.94, 1e-9);
  EXPECT_NEAR(info_->GetLatitude(), 50.06, 1e-9);
  chart_->SetGeographicCoords(-74.0, 40.7);
  EXPECT_EQ(info_->GetLongitude(), -74.0);
  EXPECT_EQ(info_->GetLatitude(), 40.7);
  chart_->ComputeObjects();

  const double sun = chart_->getObjLongitude(1);
  EXPECT_EQ(chart_->ReturnEclLong(1), sun);
  // Signs count from 1: a Sun at 111 degrees gives 3 + 1 = 4.
  EXPECT_EQ(chart_->ReturnObjectInZodiacSign(1), static_cast<int>(sun / 30) + 1);
  EXPECT_EQ(chart_->ReturnObjectInEclHouse(1), chart_->getObjectInEclHouse(1));
  EXPECT_EQ(chart_->ReturnObjectInSpaceHouse(1), chart_->getObjInSector(1));
  // An inactive object answers -1 although a longitude is stored for it.
  chart_->DeactivateObject(1);
  EXPECT_GE(chart_->getObjLongitude(1), 0);
  EXPECT_EQ(chart_->ReturnEclLong(1), -1);
  // Numbers outside the objects; an object without a position lies in no sign and no house.
  for (int i : {-1, 99, 1000}) {
    EXPECT_EQ(chart_->ReturnEclLong(i), -1);
    EXPECT_EQ(chart_->ReturnObjectInZodiacSign(i), -1);
    EXPECT_EQ(chart_->ReturnObjectInEclHouse(i), -1);
    EXPECT_EQ(chart_->ReturnObjectInSpaceHouse(i), -1);
  }
  // Object 0 has no position here. The sign formula alone would turn its -1 into sign 1, so the
  // missing position has to be caught first.
  EXPECT_EQ(chart_->getObjLongitude(0), -1);
  EXPECT_EQ(chart_->ReturnObjectInZodiacSign(0), -1);
  EXPECT_EQ(chart_->ReturnObjectInEclHouse(0), -1);
}

TEST_F(CallsTest, WithoutAnInputAndWithBadArguments) {
  testing_support::MessageCapture msgs;
  TChartObjects bare(nullptr, true);
  EXPECT_EQ(bare.JulianDayFromLocalFullDate(0, 2000, 1, 1, 12, 0, 0, 0, 0), 0);
  EXPECT_EQ(bare.JulianDayFromLocalDate(0, 2000, 1, 1, 12, 0, 0), 0);
  bare.SetGeographicCoords(10, 10);
  bare.SetStrGeographicCoords("10E00", "10N00");
  bare.ComputeObjects();
  // A chart without an input answers 0 or does nothing, silently; only bad arguments raise a
  // message, as below.
  EXPECT_EQ(msgs.count(), 0u);

  testing_support::LogScope log;
  const double jd = info_->GetChartJD();
  // Calendar 7 is none of 0, 1 and 2, so the call must fail before it touches the input.
  EXPECT_EQ(chart_->JulianDayFromLocalDate(7, 2000, 1, 1, 12, 0, 0), 0);
  EXPECT_TRUE(Shown(msgs, "Unexpected error in VELKORAN: Error in JulianDayFromLocalDate()!"));
  EXPECT_TRUE(log.contains("TChartObjects::JulianDayFromLocalDate(...) --> failed!"));
  EXPECT_EQ(info_->GetChartJD(), jd);  // nothing changed
  EXPECT_EQ(chart_->JulianDayFromLocalFullDate(-1, 2000, 1, 1, 12, 0, 0, 0, 0), 0);
  chart_->SetStrGeographicCoords(nullptr, "10N00");
  EXPECT_TRUE(Shown(msgs, "Unexpected error in VELKORAN: Error in SetStrGeographicCoords(char*, char*)"));
  EXPECT_TRUE(log.contains("TChartObjects::SetStrGeographicCoords(char* Longitude, char* Latitude) --> failed!"));
  EXPECT_EQ(info_->GetLongitude(), -74.0);
}

// The epoch of a user-defined sidereal mode is each chart's own: set on one, it reaches no
// chart made after it; assignment copies it.
TEST_F(CallsTest, SiderealEpochBelongsToEachChart) {
  auto sidereal = [](TChartObjects& c, double shift) {
    c.SetSiderZodiacType(kSiderUserDefined);
    c.SetAyanamsa_T0(2451545.0);
    c.SetAyanamsa_T0_Shift(shift);
    c.SetUseSiderZodiac(true);
  };
  sidereal(*chart_, 25);
  TChartObjects other(nullptr, info_.get(), false);
  EXPECT_EQ(other.GetAyanamsa_T0(), 0);
  EXPECT_EQ(other.GetAyanamsa_T0_Shift(), 0);
  sidereal(other, 10);
  // Computed again after the other chart got its epoch: if the two shared one, this chart would
  // now use the shift of 10 and the difference below would vanish.
  chart_->ComputeChart();
  EXPECT_EQ(chart_->GetAyanamsa_T0_Shift(), 25);
  // A larger shift lowers the longitudes, so the charts differ by 25 - 10 = 15. The remainder
  // folds a step across 0: 5 - 350 = -345 becomes 15.
  for (int o : {1, 2, 5})
    EXPECT_NEAR(std::remainder(other.getObjLongitude(o) - chart_->getObjLongitude(o), 360.0), 15, 1e-6) << o;
  TChartObjects copy(nullptr, true);
  copy = *chart_;
  EXPECT_EQ(copy.GetAyanamsa_T0(), 2451545.0);
  EXPECT_EQ(copy.GetAyanamsa_T0_Shift(), 25);
}
