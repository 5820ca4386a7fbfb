#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "HouseTestSupport.h"
#include "houses/Planes.h"
#include "support/LibraryHousePos.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using housetest::AngDiff;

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

// ---- The Corvatine house circle ----

constexpr double kEps = 23.4392911;

// Right ascension and declination of an ecliptic point, by the library.
void ToEquator(double lon, double lat, double eps, double& ra, double& decl) {
  double in[3] = {lon, lat, 1}, out[3];
  swe_cotrans(in, out, -eps);
  ra = out[0];
  decl = out[1];
}

TEST(CorvatineCircle, AnglesUndoTheHourCircleProjection) {
  for (double incl : {0.05, 0.4, 1.1, 1.5})
    for (double u = 0; u < 360; u += 7.3) {
      // The point u degrees along a circle inclined by incl, seen on the circle of reference.
      double in[3] = {u, 0, 1}, out[3];
      swe_cotrans(in, out, incl * 180 / kPi);
      EXPECT_LT(AngDiff(InclinedCircleAngle(out[0] * kPi / 180, incl), u), 1e-9) << incl << " " << u;
    }
}

// The circle of a frame is the one the library's U houses divide: its cusps lie 30 degrees apart
// from the Ascendant along it, and the zenith 90 degrees before the Ascendant.
TEST(CorvatineCircle, IsTheCircleOfTheLibrarysUHouses) {
  for (double lat : {-60.0, -45.0, -10.0, 0.0, 10.0, 30.0, 52.25, 60.0, 70.0, 85.0})
    for (double armc = 3.1; armc < 360; armc += 23.7) {
      double cusp[13], ascmc[10];
      swe_houses_armc(armc, lat, kEps, 'U', cusp, ascmc);
      const TCorvatineCircle c = CorvatineCircle(armc * kPi / 180, lat, ascmc[0], kEps);
      double ra, decl;
      ToEquator(ascmc[0], 0, kEps, ra, decl);
      const double asc = CorvatineCircleAngle(c, ra);
      for (int k = 1; k <= 12; ++k) {
        ToEquator(cusp[k], 0, kEps, ra, decl);
        ASSERT_LT(AngDiff(CorvatineCircleAngle(c, ra) - asc, 30.0 * (k - 1)), 1e-8)
            << "lat " << lat << " armc " << armc << " cusp " << k;
      }
      double zra, zdecl;
      CorvatineCircleToEquator(c, asc - 90, zra, zdecl);
      EXPECT_LT(AngDiff(zra, armc), 1e-8) << lat << " " << armc;
      EXPECT_NEAR(zdecl, lat, 1e-8) << lat << " " << armc;
    }
}

TEST(CorvatineCircle, PointsKeepTheirHourCircle) {
  const TCorvatineCircle c = CorvatineCircle(1.3, 52.25, 201.5, kEps);
  for (double ra = 0; ra < 360; ra += 11.1)
    for (double decl : {-89.0, -30.0, 0.0, 12.5, 80.0}) {
      double angle, lat, cra, cdecl;
      CorvatineCirclePoint(c, ra, decl, angle, lat);
      EXPECT_GE(lat, -90);
      EXPECT_LE(lat, 90);
      // The circle's point at that angle lies on the point's hour circle, lat below it (the
      // latitude taken across the pole when it would pass 90).
      CorvatineCircleToEquator(c, angle, cra, cdecl);
      EXPECT_LT(AngDiff(cra, ra), 1e-9) << ra << " " << decl;
      const double off = AngDiff(cdecl + lat, decl);
      EXPECT_TRUE(off < 1e-9 || std::fabs(off - 180) < 1e-9) << ra << " " << decl << " " << off;
    }
}

// ---- House positions ----

TEST(HousePositions, EclipticPointOfAHousePositionByTheLibrary) {
  for (char letter : std::string("PKRCOTEVUHBS"))
    for (double lat : {-45.0, 0.0, 30.0, 52.25, 60.0, -75.0})
      for (double armc : {17.0, 200.5}) {
        const THousePosFrame f{armc, lat, kEps, letter};
        // B and S are answered as Placidus; the library is asked so as well.
        const char asked = letter == 'B' || letter == 'S' ? 'P' : letter;
        // Koch and Placidus have no position for circumpolar points. Inside the polar circle
        // Placidus and Topocentric leave houses that no point of the ecliptic reaches (below);
        // the other systems, there in reverse order along the ecliptic, are still found.
        const bool failing = std::string("PBSK").find(letter) != std::string::npos;
        const bool gaps = lat == -75 && std::string("PBSTK").find(letter) != std::string::npos;
        for (double lon = 5; lon < 360; lon += 50)
          for (double b : {-5.0, 0.0, 5.0, 40.0}) {
            const double p = HousePosition(f, lon, b);
            if (failing && p == 0) continue;
            ASSERT_GE(p, 1) << letter << " " << lat << " " << lon;
            ASSERT_LT(p, 13) << letter << " " << lat << " " << lon;
            const double target = StretchedHousePos(p);
            const double r = EclipticLongitudeOfHousePos(f, lon, target);
            if (gaps && r == -1) continue;
            ASSERT_NE(r, -1) << letter << " " << lat << " " << armc << " " << lon << " " << b;
            // The library's topocentric positions are iterated to about 1e-7 of a house.
            const double got = testing_support::LibraryStretchedHousePos(armc, lat, kEps, asked, r, 0);
            EXPECT_LT(AngDiff(got, target), letter == 'T' ? 1e-5 : 1e-6) << letter << " " << lat << " " << lon << " " << b;
            if (b == 0 && !gaps) {
              EXPECT_LT(AngDiff(r, lon), 1e-7) << letter << " " << lat << " " << lon;
            }
          }
      }
}

TEST(HousePositions, NoPointGivesMinusOne) {
  // Placidus at 75 south: a house position the ecliptic never takes. A fine scan of the
  // ecliptic confirms that no point has it.
  const THousePosFrame f{123.4, -75.0, kEps, 'P'};
  double target = -1;
  for (double lon = 5; lon < 360 && target < 0; lon += 10)
    for (double b : {-5.0, 5.0, 40.0}) {
      const double t = StretchedHousePos(HousePosition(f, lon, b));
      if (EclipticLongitudeOfHousePos(f, lon, t) == -1) {
        target = t;
        break;
      }
    }
  ASSERT_GE(target, 0) << "expected a position without an ecliptic point";
  double before = 0;
  for (double l = 0; l <= 360; l += 0.01) {
    double miss = StretchedHousePos(HousePosition(f, l, 0)) - target;
    if (miss > 180) miss -= 360;
    if (miss < -180) miss += 360;
    // No continuous crossing of the target anywhere.
    if (l > 0 && std::fabs(miss - before) < 1) {
      EXPECT_FALSE((before <= 0) != (miss <= 0)) << l;
    }
    before = miss;
  }
  // A failing routine (Koch for a circumpolar point, anything for a latitude that is no number)
  // answers 0, and a search through it or for a target that is no number finds nothing.
  EXPECT_EQ(HousePosition(THousePosFrame{17.0, -75.0, kEps, 'K'}, 0, 0), 0);
  const THousePosFrame nowhere{17.0, std::nan(""), kEps, 'P'};
  EXPECT_EQ(HousePosition(nowhere, 100, 0), 0);
  EXPECT_EQ(EclipticLongitudeOfHousePos(nowhere, 100, 30), -1);
  EXPECT_EQ(EclipticLongitudeOfHousePos(THousePosFrame{17.0, 52.0, kEps, 'P'}, 100, std::nan("")), -1);
  EXPECT_EQ(StretchedHousePos(0), 0);
  EXPECT_EQ(StretchedHousePos(4.5), 105);
}

// The library's Koch places no point off the ecliptic in parts of the sky, near the upper
// meridian among them. A point whose longitude is a cusp still lies on that cusp; any other stays
// unplaced. Inside the polar circles the library has Porphyry cusps in place of Koch's: there only
// the angles, which the two share, count.
TEST(HousePositions, AnUnplacedPointOnACuspLiesOnThatCusp) {
  int onCusps = 0, offCusps = 0, onAngles = 0, onStandIns = 0;
  for (double lat : {-45.0, 40.7, 60.0, 70.0, -80.0})
    for (double armc = 0; armc < 360; armc += 7.3) {
      double cusps[13], ascmc[10];
      const bool standIns = swe_houses_armc(armc, lat, kEps, 'K', cusps, ascmc) < 0;
      const THousePosFrame f{armc, lat, kEps, 'K'};
      for (int k = 1; k <= 12; ++k)
        for (double blat : {-60.0, -20.0, 20.0, 60.0})
          for (double off : {0.0, 0.5}) {
            const double lon = swe_degnorm(cusps[k] + off);
            double x[2] = {lon, blat};
            char serr[256];
            if (swe_house_pos(armc, lat, kEps, 'K', x, serr) > 0) continue;
            const bool angle = k % 3 == 1;
            const int expected = off == 0 && (angle || !standIns) ? k : 0;
            EXPECT_EQ(HousePosition(f, lon, blat), expected)
                << "lat " << lat << " armc " << armc << " cusp " << k << " latitude " << blat << " off " << off;
            if (off != 0)
              ++offCusps;
            else if (standIns)
              ++(angle ? onAngles : onStandIns);
            else
              ++onCusps;
          }
    }
  // Every kind of point is met, not only the library's answers.
  EXPECT_GT(onCusps, 100);
  EXPECT_GT(offCusps, 100);
  EXPECT_GT(onAngles, 10);
  EXPECT_GT(onStandIns, 10);
}

}  // namespace
