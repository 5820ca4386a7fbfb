/*
 * Compares the Corvatine house frame, the Vertex and East Point and the sidereal time with the
 * results of the Swiss Ephemeris library. Units differ between the calls: ComputeCorvatineFrame
 * takes the RAMC in radians but latitude and obliquity in degrees, ComputeVertexPoints takes
 * radians throughout, and both give ecliptic positions in degrees. Angles are compared by AngDiff,
 * so 359.999 and 0.001 count as close. Cusp arrays are used from index 1.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <vector>

#include "HouseTestSupport.h"
#include "houses/Corvatine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Obliquity of the ecliptic in degrees. Code and library get the same value, so a difference comes
// from the house formulas alone.
constexpr double kEps = 23.4392911;
// Covers both hemispheres, the equator and latitudes beyond the polar circles, where the ecliptic
// can fail to cross the horizon in the usual way.
const std::vector<double> kLatitudes = {-60, -33, -10, 0, 10, 30, 52.25, 60, 70, -75, 85};

using housetest::AngDiff;
using housetest::ArmcGrid;

// Takes the same angle twice, in radians for the frame and in degrees for the library, so a caller
// can pass an unreduced RAMC beside its reduced value.
void ExpectFrameEqualsLibrary(double ramcRad, double armcDeg, double lat, double eps) {
  TCorvatineFrame f;
  ASSERT_TRUE(ComputeCorvatineFrame(ramcRad, lat, eps, f)) << lat << " " << armcDeg;
  // The library fills cusps 1 to 12, which needs 13 places; ascmc holds the Ascendant at 0 and the
  // MC at 1.
  double cusps[13], ascmc[10];
  swe_houses_armc(armcDeg, lat, eps, 'U', cusps, ascmc);
  for (int i = 1; i <= 12; ++i)
    ASSERT_LT(AngDiff(f.cusps[i], cusps[i]), 1e-9) << "lat " << lat << " armc " << armcDeg << " cusp " << i;
  EXPECT_LT(AngDiff(f.mc, ascmc[1]), 1e-9) << lat << " " << armcDeg;
  EXPECT_LT(AngDiff(f.asc, ascmc[0]), 1e-9) << lat << " " << armcDeg;
  EXPECT_LT(AngDiff(f.ic, f.mc + 180), 1e-12);
  EXPECT_LT(AngDiff(f.desc, f.asc + 180), 1e-12);
  for (double c : f.cusps) EXPECT_TRUE(c >= 0 && c < 360);
}

TEST(CorvatineFrame, EqualsLibraryUOverTheGrid) {
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid()) ExpectFrameEqualsLibrary(armc * kPi / 180, armc, lat, kEps);
}

TEST(CorvatineFrame, RamcAtPiAndOutsideTheCircle) {
  for (double lat : {-33.0, 52.25}) {
    TCorvatineFrame f;
    // The sine of pi is almost zero, so a formula that loses the quadrant would put the MC at 0.
    ASSERT_TRUE(ComputeCorvatineFrame(kPi, lat, kEps, f));
    EXPECT_NEAR(f.mc, 180, 1e-9);  // not 0
    ExpectFrameEqualsLibrary(kPi, 180, lat, kEps);
    // Composite midpoints and the foreign default of -1 degree reach beyond [0, 2 pi).
    for (double armc : {-1.0, 100.0, 300.0})
      for (double turns : {-3.0, -1.0, 1.0, 7.0}) {
        // With armc -1 and -3 turns this is -1081 degrees, while the library gets 359.
        const double r = armc * kPi / 180 + turns * 2 * kPi;
        ExpectFrameEqualsLibrary(r, swe_degnorm(armc), lat, kEps);
        TCorvatineFrame g;
        ComputeCorvatineFrame(r, lat, kEps, g);
        // The frame stores the RAMC reduced to one turn, whatever came in.
        EXPECT_GE(g.ramc, 0);
        EXPECT_LT(g.ramc, 2 * kPi);
      }
  }
}

TEST(CorvatineFrame, RightAscensionsAndSubPoints) {
  for (double lat : {-33.0, 0.0, 52.25})
    for (double armc : {12.5, 181.0, 290.0}) {
      TCorvatineFrame f;
      ASSERT_TRUE(ComputeCorvatineFrame(armc * kPi / 180, lat, kEps, f));
      for (int i = 1; i <= 6; ++i) EXPECT_LT(AngDiff(f.cuspRightAsc[i + 6], f.cuspRightAsc[i] + 180), 1e-12);
      // There are 144 sub-points, twelve to a house, so opposite ones are 72 apart.
      for (int j = 1; j <= 72; ++j) EXPECT_LT(AngDiff(f.secDwadasOnEqu[j + 72], f.secDwadasOnEqu[j] + 180), 1e-12);
      // Every twelfth sub-point is a cusp of the circle; each cusp lies on its hour circle.
      for (int i = 1; i <= 12; ++i) {
        // The index runs 1, 13, 25 and so on up to 133 for the twelfth cusp.
        EXPECT_LT(AngDiff(f.secDwadasOnEqu[12 * (i - 1) + 1], f.cuspRightAsc[i]), 1e-9) << i;
        // swe_cotrans turns ecliptic into equatorial coordinates when the obliquity is negative.
        // The right ascension of the cusp must then equal the one stored for it.
        double ecl[3] = {f.cusps[i], 0, 1}, equ[3];
        swe_cotrans(ecl, equ, -kEps);
        EXPECT_LT(AngDiff(equ[0], f.cuspRightAsc[i]), 1e-9) << lat << " " << armc << " " << i;
      }
      EXPECT_LT(AngDiff(f.ascRightAsc, f.cuspRightAsc[1]), 1e-9);
      // The zenith's declination is the latitude (MC object), the nadir's its negative.
      EXPECT_NEAR(f.cuspDeclin[10], lat, 1e-9);
      EXPECT_NEAR(f.cuspDeclin[4], -lat, 1e-9);
    }
}

TEST(CorvatineFrame, ExtremeAndPolarLatitudesStayFinite) {
  // The first two lie exactly on the polar circles, about 66.56 degrees; 95 is beyond the pole and
  // must still be computed.
  for (double lat : {90 - kEps, -(90 - kEps), 89.0, 90.0, -90.0, 95.0})
    for (double armc : {0.0, 90.0, 180.0, 270.0, 33.3}) {
      TCorvatineFrame f;
      EXPECT_TRUE(ComputeCorvatineFrame(armc * kPi / 180, lat, kEps, f)) << lat << " " << armc;
    }
  TCorvatineFrame f;
  // An input that is not a number is refused by the return value, so callers have to check it.
  EXPECT_FALSE(ComputeCorvatineFrame(std::nan(""), 10, kEps, f));
}

TEST(CorvatineFrame, VertexAndEastPointAreTheLibrarys) {
  for (double lat : {-60.0, -33.0, -10.0, 0.0, 10.0, 23.0, 52.25, 70.0})
    for (double armc : ArmcGrid()) {
      TVertexPoints p;
      // The Vertex is allowed a wider tolerance below than the East Point.
      ComputeVertexPoints(lat * kPi / 180, armc * kPi / 180, kEps * kPi / 180, p);
      double cusps[13], ascmc[10];
      swe_houses_armc(armc, lat, kEps, 'O', cusps, ascmc);
      ASSERT_LT(AngDiff(p.vertex, ascmc[3]), 1e-7) << lat << " " << armc;
      EXPECT_LT(AngDiff(p.covertex, p.vertex + 180), 1e-12);
      EXPECT_LT(AngDiff(p.eastPoint, ascmc[4]), 1e-9) << lat << " " << armc;
      EXPECT_LT(AngDiff(p.westPoint, p.eastPoint + 180), 1e-12);
      EXPECT_LT(AngDiff(p.eastRightAsc, armc + 90), 1e-9);
      // In the tropics the Vertex is always west of the meridian.
      if (std::fabs(lat) <= kEps) {
        // The signed difference from the MC must not be positive.
        EXPECT_LE(swe_difdeg2n(p.vertex, ascmc[1]), 0) << lat << " " << armc;
      }
    }
  // At latitude 0 the East Point is the Ascendant.
  TVertexPoints p;
  TCorvatineFrame f;
  ComputeVertexPoints(0, 1.0, kEps * kPi / 180, p);
  ComputeCorvatineFrame(1.0, 0, kEps, f);
  // On the equator the horizon passes through both celestial poles, so the two points coincide.
  EXPECT_LT(AngDiff(p.eastPoint, f.asc), 1e-9);
}

TEST(CorvatineFrame, SiderealTimeIsMeanTimeOfTheDay) {
  for (double jd : {2451545.0, 2451545.25, 2415020.9, 2460000.77, 2299170.5, 2488070.1}) {
    double st, ramc;
    CorvatineSiderealTime(jd, 21.0, st, ramc);
    // The library returns hours, hence the factor 15, and includes nutation. The mean time differs
    // from it by up to about 0.0045 degrees, which the tolerance of 0.006 covers.
    EXPECT_LT(AngDiff(st, swe_sidtime(jd) * 15), 0.006) << jd;
    // The longitude of 21 degrees east is added to the Greenwich time, and the sum is returned in
    // radians.
    EXPECT_LT(AngDiff(ramc * 180 / kPi, swe_sidtime(jd) * 15 + 21.0), 0.006) << jd;
    EXPECT_GE(ramc, 0);
    EXPECT_LT(ramc, 2 * kPi);
  }
}

TEST(CorvatineFrame, SectorsByRightAscension) {
  TCorvatineFrame f;
  ComputeCorvatineFrame(1.0, 52.25, kEps, f);
  for (int i = 1; i <= 12; ++i) {
    // A cusp belongs to the sector it opens, not to the one it closes.
    EXPECT_EQ(CorvatineSector(f.cuspRightAsc[i], f.cuspRightAsc), i);
    const double next = f.cuspRightAsc[i % 12 + 1];
    // Adds half the reduced width, which stays right across 0: from 350 to 20 the width is 30 and
    // the middle 5.
    const double mid = swe_degnorm(f.cuspRightAsc[i] + swe_degnorm(next - f.cuspRightAsc[i]) / 2);
    EXPECT_EQ(CorvatineSector(mid, f.cuspRightAsc), i);
  }
}

}  // namespace
