// Every date, time, zone and summer-time field of a chart input at the ends and the middle of
// the int range, and at random, through a whole chart computation: no undefined arithmetic,
// fields normalised, every position finite or absent.
#include <algorithm>
#include <climits>
#include <iterator>
#include <cmath>
#include <random>

#include "CalcFixture.h"

using namespace calctest;

namespace {

constexpr int kFields = 8;  // year, month, day, hour, minute, second, zone, summer time
const char* const kFieldNames[kFields] = {"year", "month", "day", "hour", "minute", "second", "zone", "summer"};
constexpr int kSpecial[5] = {INT_MIN, -1, 0, 1, INT_MAX};

class ChartInputFuzz : public CalcTest {
 protected:
  // True when the Sun got a position.
  bool Check(const int (&v)[kFields]) {
    std::string what;
    for (int f = 0; f < kFields; ++f) what += std::string(kFieldNames[f]) + "=" + std::to_string(v[f]) + " ";
    SCOPED_TRACE(what);
    TChartData chart(nullptr, true);
    TChartInfo* in = chart.GetChartInfo();
    in->SetYear(v[0]);
    in->SetMonth(v[1]);
    in->SetDay(v[2]);
    in->SetHour(v[3]);
    in->SetMinute(v[4]);
    in->SetSecond(v[5]);
    in->SetTimeZone(v[6]);
    in->SetSummerTime(v[7]);
    chart.SetRefreshLater(false);

    EXPECT_TRUE(std::isfinite(in->GetChartJD()));
    // The fields come back from the Julian day normalised completely.
    EXPECT_TRUE(in->GetMonth() >= 1 && in->GetMonth() <= 12) << in->GetMonth();
    EXPECT_TRUE(in->GetDay() >= 1 && in->GetDay() <= 31) << in->GetDay();
    EXPECT_TRUE(in->GetHour() >= 0 && in->GetHour() <= 23) << in->GetHour();
    EXPECT_TRUE(in->GetMinute() >= 0 && in->GetMinute() <= 59) << in->GetMinute();
    EXPECT_TRUE(in->GetSecond() >= 0 && in->GetSecond() <= 60) << in->GetSecond();

    const TChartObjects* c = chart.GetChartObjects();
    for (int k = 0; k < 99; ++k) {
      const double lon = c->getObjLongitude(k);
      EXPECT_TRUE(lon == -1 || (lon >= 0 && lon < 360)) << "object " << k << " at " << lon;
      EXPECT_TRUE(std::isfinite(c->getObjLatitude(k))) << k;
      EXPECT_TRUE(std::isfinite(c->getObjRightAsc(k))) << k;
      EXPECT_TRUE(std::isfinite(c->getObjDeclin(k))) << k;
      EXPECT_TRUE(std::isfinite(c->getObjSpeed(k))) << k;
    }
    for (int h = 1; h <= 12; ++h) EXPECT_TRUE(std::isfinite(c->GetCuspLongValue(h))) << "cusp " << h;
    return c->getObjLongitude(1) >= 0;
  }
};

}  // namespace

// Rows of an orthogonal array over GF(5): for any two fields every pair of the five special
// values meets in some row (125 rows instead of 5^8 combinations).
TEST_F(ChartInputFuzz, EveryPairOfFieldsAtEveryPairOfExtremes) {
  static const int kForms[kFields][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                         {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 3}};
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b)
      for (int c = 0; c < 5; ++c) {
        int v[kFields];
        for (int f = 0; f < kFields; ++f)
          v[f] = kSpecial[(kForms[f][0] * a + kForms[f][1] * b + kForms[f][2] * c) % 5];
        Check(v);
      }
}

// Each field drawn from the extremes, from the whole int range, or from everyday values; and
// a plain date with one or two fields replaced so, as a request mostly sends them.
TEST_F(ChartInputFuzz, RandomFields) {
  std::mt19937 rng(2023);
  std::uniform_int_distribution<int> any(INT_MIN, INT_MAX), everyday(-100, 3000);
  auto draw = [&] {
    const unsigned kind = rng() % 3;
    return kind == 0 ? kSpecial[rng() % 5] : (kind == 1 ? any(rng) : everyday(rng));
  };
  const int plain[kFields] = {1990, 6, 15, 14, 30, 0, 1, 1};
  EXPECT_TRUE(Check(plain));  // the road ran with the library, not around it
  int withSun = 0;
  for (int n = 0; n < 200; ++n) {
    int v[kFields];
    if (n % 2 == 0) {
      for (int& x : v) x = draw();
    } else {
      std::copy(std::begin(plain), std::end(plain), v);
      v[rng() % kFields] = draw();
      if (rng() % 2) v[rng() % kFields] = draw();
    }
    withSun += Check(v);
  }
  EXPECT_GT(withSun, 20);
}
