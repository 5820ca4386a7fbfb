#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "houses/Planes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }

class LibraryEphemeris : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("SE_EPHE_PATH");
    swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  }
  void TearDown() override { swe_close(); }
  static void Position(double jd, int body, double x[6]) {
    char serr[256] = "";
    const int flags = swe_calc_ut(jd, body, SEFLG_SWIEPH, x, serr);
    ASSERT_GE(flags, 0) << serr;
    ASSERT_TRUE(flags & SEFLG_SWIEPH) << "fell back from the ephemeris files";
  }
};

TEST_F(LibraryEphemeris, HorizonPlaneIsAzimuthAndTrueAltitude) {
  const double places[][2] = {{21.0, 52.25}, {-74.0, 40.7}, {151.2, -33.9}, {0, 0}, {25.7, 66.5}};
  for (double jd = 2451545.3; jd < 2451545.3 + 400; jd += 37.13)
    for (const auto& pl : places) {
      double nut[6];
      Position(jd, SE_ECL_NUT, nut);
      const double eps = nut[0];
      const double armc = swe_degnorm(swe_sidtime(jd) * 15 + pl[0]);
      for (int body : {SE_SUN, SE_MOON, SE_MARS, SE_JUPITER, SE_PLUTO}) {
        double x[6];
        Position(jd, body, x);
        double geo[3] = {pl[0], pl[1], 0}, xin[3] = {x[0], x[1], x[2]}, xaz[3];
        swe_azalt(jd, SE_ECL2HOR, geo, 1013.25, 10, xin, xaz);
        double lon, lat;
        HorizonPlanePoint(x[0], x[1], eps, armc, pl[1], lon, lat);
        // Measured from the east point through north; the library counts from south through west.
        EXPECT_LT(AngDiff(lon, 270 - xaz[0]), 1e-7) << jd << " " << body << " " << pl[1];
        EXPECT_NEAR(lat, xaz[1], 1e-7) << jd << " " << body;
        EXPECT_GE(lon, 0);
        EXPECT_LT(lon, 360);
      }
    }
}

TEST(HorizonPlane, LongitudeNeverReaches360) {
  // A point exactly on the east point: 360 - 0 must come back as 0.
  double lon, lat;
  const double eps = 23.44;
  for (double armc : {0.0, 90.0, 180.0, 270.0}) {
    HorizonPlanePoint(0, 0, eps, armc, 0, lon, lat);
    EXPECT_GE(lon, 0);
    EXPECT_LT(lon, 360);
  }
}

TEST_F(LibraryEphemeris, MoonStaysOnItsOrbitPlaneForTenYears) {
  const double incl = 5.145396 * kPi / 180;
  double worst = 0, worstMirror = 0;
  for (double jd = 2451545.0; jd < 2451545.0 + 3653; jd += 1.7) {
    double moon[6], node[6];
    Position(jd, SE_MOON, moon);
    Position(jd, SE_TRUE_NODE, node);
    double lon, lat, rlon, rlat;
    LunarPlanePoint(moon[0], moon[1], node[0], incl, false, lon, lat);
    LunarPlanePoint(moon[0], moon[1], node[0], incl, true, rlon, rlat);
    worst = std::max(worst, std::fabs(lat));
    worstMirror = std::max(worstMirror, AngDiff(rlon, 360 - lon));
    EXPECT_EQ(rlat, lat);
  }
  EXPECT_LT(worst, 0.2);
  EXPECT_LT(worstMirror, 1e-12);
  // The node itself is the origin of the plane.
  double lon, lat;
  LunarPlanePoint(123.0, 0, 123.0, incl, false, lon, lat);
  EXPECT_NEAR(lon, 0, 1e-12);
  EXPECT_NEAR(lat, 0, 1e-12);
}

TEST(PlaneTable, PurePlanesMapBothWays) {
  for (int p = 0; p < kPlaneTypeCount; ++p) {
    const TPlaneRow* row = PlaneRow(static_cast<TPlaneType>(p));
    if (p == 8) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(PlaneOfPurePlane(row->pure, row->isPure), p) << p;
  }
  EXPECT_EQ(PlaneRow(39), nullptr);
  EXPECT_EQ(PlaneOfPurePlane(19, false), 9);
  EXPECT_EQ(PlaneOfPurePlane(25, true), 9);
  const int withHouses[] = {0, 10, 5, 11, 12, 13, 26, 14, 36, 15, 16, 17, 38, 24, 29, 31, 2, 3, 34};
  const int without[] = {9, 1, 4, 6, 7, 19, 25, 20, 35, 21, 22, 23, 37, 18, 28, 30, 27, 32, 33};
  for (int n = 0; n < kPurePlaneTypeCount; ++n) {
    EXPECT_EQ(PlaneOfPurePlane(n, false), withHouses[n]);
    EXPECT_EQ(PlaneOfPurePlane(n, true), without[n]);
  }
}

}  // namespace
