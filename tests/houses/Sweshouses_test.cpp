/*
 * Holds the house routines in the swehouses namespace against the Swiss Ephemeris functions of the
 * same names, over a grid of latitudes and ARMCs. An unqualified swe_ call is the library's, a
 * qualified one the routine under test, so the two differ by the prefix alone. The tests go from
 * the twelve cusps and the angles to house positions, and then to the families built on them, the
 * 144 sub-cusps and the Vedic cusps. Where the library gives a letter another meaning or answers
 * with rounding noise, the expected value comes from geometry or from a second routine instead.
 * Cusp arrays count from 1, so their sizes are 13, 37 and 145.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "HouseTestSupport.h"
#include "houses/Sweshouses.h"

namespace {

// With the obliquity below, the polar circle lies at about 66.56 degrees, so 70, -75 and 85 fall
// inside it and the other latitudes outside.
const std::vector<double> kLatitudes = {-60, -33, -10, 0, 10, 30, 52.25, 60, 70, -75, 85};
constexpr double kEps = 23.4392911;

using housetest::AngDiff;

// The shared grid and the quarter circles.
std::vector<double> ArmcGrid() {
  // At 90 and 270 the tangent of the ARMC is undefined, which a formula dividing by a cosine would
  // show. The qualified call is needed because this function carries the same name as the shared
  // one.
  std::vector<double> v = housetest::ArmcGrid();
  v.push_back(90);
  v.push_back(180);
  v.push_back(270);
  return v;
}

TEST(EphemerisHouses, OwnCorvatineEqualsLibraryU) {
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid()) {
      double own[13], ownAm[10], lib[13], libAm[10];
      ASSERT_EQ(swehouses::swe_houses_armc(armc, lat, kEps, 'U', own, ownAm), 0);
      swe_houses_armc(armc, lat, kEps, 'U', lib, libAm);
      for (int i = 1; i <= 12; ++i)
        ASSERT_LT(AngDiff(own[i], lib[i]), 1e-9) << "lat " << lat << " armc " << armc << " cusp " << i;
      // Compares the first eight entries of the angles array; the last two are left out of the
      // comparison with the library.
      for (int i = 0; i < 8; ++i)
        ASSERT_LT(AngDiff(ownAm[i], libAm[i]), 1e-9) << "lat " << lat << " armc " << armc << " angle " << i;
    }
}

TEST(EphemerisHouses, CorvatineInsidePolarCircleAndAtPoles) {
  // Inside the polar circle the Ascendant is turned to stay east of the MC.
  for (double lat : {70.0, -75.0, 89.0})
    for (double armc : ArmcGrid()) {
      double own[13], am[10];
      ASSERT_EQ(swehouses::swe_houses_armc(armc, lat, kEps, 'U', own, am), 0);
      // swe_difdeg2n gives the signed arc from the MC to the Ascendant, between -180 and 180. With
      // the MC at 300, an Ascendant at 10 gives 70 and passes; its opposite, 190, gives -110 and
      // fails.
      EXPECT_GE(swe_difdeg2n(am[0], am[1]), 0) << lat << " " << armc;
      EXPECT_LT(AngDiff(own[1], am[0]), 1e-9);
      for (int i = 1; i <= 6; ++i) EXPECT_LT(AngDiff(own[i + 6], own[i] + 180), 1e-9);
    }
  for (double lat : {90.0, -90.0}) {
    double own[13], am[10];
    EXPECT_EQ(swehouses::swe_houses_armc(33, lat, kEps, 'u', own, am), 0);
    // At the poles the tangent of the latitude has no useful value, so the cusps need only be
    // finite here, with no comparison against the library.
    for (int i = 1; i <= 12; ++i) EXPECT_TRUE(std::isfinite(own[i]));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(std::isfinite(am[i]));
  }
}

// Equality is exact, with no tolerance: F and u must take the same computation as U, not merely a
// close one.
TEST(EphemerisHouses, FAndLowerCaseMatchU) {
  for (double lat : {-33.0, 52.25, 80.0})
    for (double armc : {0.0, 123.4, 270.0}) {
      double u[13], f[13], l[13], am[10];
      swehouses::swe_houses_armc(armc, lat, kEps, 'U', u, am);
      swehouses::swe_houses_armc(armc, lat, kEps, 'F', f, am);
      swehouses::swe_houses_armc(armc, lat, kEps, 'u', l, am);
      for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(u[i], f[i]);
        EXPECT_EQ(u[i], l[i]);
      }
    }
}

TEST(EphemerisHouses, LibraryLettersAreTheLibrarys) {
  // S, D and W are missing because the routine answers them differently from the library; each has
  // a test of its own below.
  const std::string letters = "ABCEGHKMOPRTVX";
  for (char c : letters)
    for (double lat : {-33.0, 0.0, 52.25, 70.0})
      for (double armc : {0.0, 45.5, 200.25}) {
        // Letter G fills 36 sectors, hence 37 entries. The zero start makes an entry that neither
        // call writes compare equal instead of holding leftover stack values.
        double own[37] = {0}, lib[37] = {0}, oa[10], la[10];
        const int ro = swehouses::swe_houses_armc(armc, lat, kEps, c, own, oa);
        const int rl = swe_houses_armc(armc, lat, kEps, c, lib, la);
        // The return code counts too: at latitude 70 Placidus is refused with -1, and the cusps
        // left in the array must still agree.
        EXPECT_EQ(ro, rl) << c << " " << lat;
        const int n = c == 'G' ? 36 : 12;
        for (int i = 1; i <= n; ++i) EXPECT_EQ(own[i], lib[i]) << c << " " << lat << " cusp " << i;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(oa[i], la[i]) << c << " angle " << i;
      }
  double cusps[13], am[10];
  EXPECT_EQ(swehouses::swe_houses_armc(10, 70, kEps, 'P', cusps, am), -1);  // no Placidus there
}

TEST(EphemerisHouses, PellarinAtEquatorEqualsMeridianHouses) {
  for (double armc : ArmcGrid()) {
    double s[13], x[13], am[10], xam[10];
    ASSERT_EQ(swehouses::swe_houses_armc(armc, 0, kEps, 'S', s, am), 0);
    swe_houses_armc(armc, 0, kEps, 'X', x, xam);
    for (int i = 1; i <= 12; ++i) ASSERT_LT(AngDiff(s[i], x[i]), 1e-9) << armc << " " << i;
  }
  // Away from the equator cusp 1 is the equatorial Ascendant, not the Ascendant; 4 and 10 the meridian.
  double s[13], am[10];
  swehouses::swe_houses_armc(100, 52.25, kEps, 'S', s, am);
  EXPECT_LT(AngDiff(s[1], am[4]), 1e-9);
  EXPECT_GT(AngDiff(s[1], am[0]), 1);
  EXPECT_LT(AngDiff(s[10], am[1]), 1e-9);
  EXPECT_LT(AngDiff(s[4], am[1] + 180), 1e-9);
  // The library has a system of its own under S: the own letter never reaches it.
  double lib[13], lam[10];
  swe_houses_armc(100, 52.25, kEps, 'S', lib, lam);
  EXPECT_GT(AngDiff(s[2], lib[2]), 0.1);
  // At latitude 0 and ARMC 0 the cusps are the hour-circle projections of 90, 120, ..., 240.
  swehouses::swe_houses_armc(0, 0, kEps, 'S', s, am);
  // The angle 90 + 30 * i runs from 90 to 240 for cusps 1 to 6. An angle of 90 or 180 projects
  // onto the same longitude, while 120 lands near 117.9, so cusp 2 shows that the projection is
  // really applied.
  for (int i = 0; i < 6; ++i) {
    EXPECT_LT(AngDiff(s[i + 1], swehouses::HourCircleToEcliptic(90 + 30 * i, kEps)), 1e-9);
    EXPECT_LT(AngDiff(s[i + 7], s[i + 1] + 180), 1e-12);
  }
}

TEST(EphemerisHouses, DGivesTheAnglesOnly) {
  double d[13], am[10], u[13], uam[10];
  EXPECT_EQ(swehouses::swe_houses_armc(77.7, 45, kEps, 'D', d, am), 0);
  // Only the library's angles are used from this call; its cusps in u are not read.
  swe_houses_armc(77.7, 45, kEps, 'O', u, uam);
  EXPECT_LT(AngDiff(d[1], uam[0]), 1e-9);
  EXPECT_LT(AngDiff(d[10], uam[1]), 1e-9);
  EXPECT_LT(AngDiff(d[4], uam[1] + 180), 1e-9);
  EXPECT_LT(AngDiff(d[7], uam[0] + 180), 1e-9);
  // The array starts uninitialised, so an exact 0 means the routine itself clears the cusps it
  // does not compute.
  for (int i : {2, 3, 5, 6, 8, 9, 11, 12}) EXPECT_EQ(d[i], 0) << i;
}

TEST(EphemerisHouses, UnknownLetterIsPlacidusWithANote) {
  double own[13], am[10], lib[13], lam[10];
  // The capture spans the routine's call alone, and the text is compared whole, so a second note
  // or a missing line end would fail as well.
  testing::internal::CaptureStderr();
  swehouses::swe_houses_armc(150, 40, kEps, 'W', own, am);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "swe_houses: make Placidus, unknown key W\n");
  swe_houses_armc(150, 40, kEps, 'P', lib, lam);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(own[i], lib[i]);
}

TEST(EphemerisHousePosition, CorvatineEqualsLibrary) {
  for (double lat : kLatitudes) {
    if (lat == 0) continue;  // the library's arcs are rounding noise there; see the next test
    for (double armc : ArmcGrid())
      for (double lon = 3.3; lon < 360; lon += 29.7)
        for (double blat : {-5.0, 0.0, 4.2}) {
          double x[2] = {lon, blat};
          // The buffer starts with text so that the empty string checked afterwards proves the
          // routine cleared it on success.
          char serr[256] = "x";
          const double own = swehouses::swe_house_pos(armc, lat, kEps, 'U', x, serr);
          EXPECT_STREQ(serr, "");
          const double lib = swe_house_pos(armc, lat, kEps, 'U', x, nullptr);
          double d = std::fabs(own - lib);
          // Positions run round twelve houses: 12.9999 and 1.0001 differ by 11.9998, which this
          // folds to 0.0002.
          d = std::min(d, 12 - d);
          // A house spans 30 degrees, so 1e-9 / 30 of a house is the cusp tolerance of 1e-9
          // degrees in house units.
          ASSERT_LT(d, 1e-9 / 30) << lat << " " << armc << " " << lon << " " << blat;
        }
  }
}

// A round trip: the position of cusp k must come back as k, also at latitudes so close to 0 that
// the arcs lose their precision.
TEST(EphemerisHousePosition, CorvatineOnCuspsAndNearTheEquator) {
  for (double lat : {0.0, 1e-7, -1e-4, 0.5, 52.25})
    for (double armc : {0.0, 37.0, 180.0, 299.5}) {
      double cusps[13], am[10];
      swehouses::swe_houses_armc(armc, lat, kEps, 'U', cusps, am);
      for (int k = 1; k <= 12; ++k) {
        double x[2] = {cusps[k], 0};
        const double pos = swehouses::swe_house_pos(armc, lat, kEps, 'U', x, nullptr);
        double d = std::fabs(pos - k);
        d = std::min(d, 12 - d);
        EXPECT_LT(d, 1e-8) << lat << " " << armc << " cusp " << k << " pos " << pos;
        EXPECT_GE(pos, 1.0);
        // The range is half open: a point on cusp 1 may come out just under 13, but 13 itself must
        // be given as 1.
        EXPECT_LT(pos, 13.0);
      }
    }
  // The two ways of measuring agree wherever both are well conditioned.
  for (double lat : {0.01, 1.0, -20.0, 60.0, 75.0})
    for (double armc : {12.0, 150.0, 333.0})
      for (double lon = 0; lon < 360; lon += 45)
        EXPECT_NEAR(swehouses::CorvatineHousePosArcs(armc, lat, kEps, lon, 2),
                    swehouses::CorvatineHousePosVectors(armc, lat, kEps, lon, 2), 1e-9)
            << lat << " " << armc << " " << lon;
  for (double lat : {90.0, -90.0}) {
    double x[2] = {10, 0};
    const double pos = swehouses::swe_house_pos(50, lat, kEps, 'U', x, nullptr);
    // A result that is not a number fails both comparisons, so this also rules out NaN at the
    // poles.
    EXPECT_TRUE(pos >= 1.0 && pos < 13.0);
  }
}

TEST(EphemerisHousePosition, OtherLettersAreTheLibrarysWithBSFDAsP) {
  for (char c : std::string("PKRCOTXEVHbsfdW"))
    for (double lat : {-33.0, 52.25})
      for (double lon : {10.0, 135.0, 290.0}) {
        double x[2] = {lon, 1.5};
        const double own = swehouses::swe_house_pos(100, lat, kEps, c, x, nullptr);
        // In ASCII a small letter lies 32 above its capital: 'b' is 98 and 'B' 66.
        char up = static_cast<char>(c >= 'a' ? c - 32 : c);
        if (std::string("BSFDW").find(up) != std::string::npos) up = 'P';
        EXPECT_EQ(own, swe_house_pos(100, lat, kEps, up, x, nullptr)) << c;
      }
  // A point the library cannot place (Koch, above the ecliptic at the MC) the routine cannot
  // either, even on a cusp, and it hands the library's text on.
  double cusps[13], ascmc[10];
  swe_houses_armc(100, 52.25, kEps, 'K', cusps, ascmc);
  double x[2] = {cusps[10], 20};
  char libErr[256], err[256];
  // This is the precondition of the case: if the library placed the point, the checks below would
  // compare nothing of interest.
  ASSERT_EQ(swe_house_pos(100, 52.25, kEps, 'K', x, libErr), 0);
  EXPECT_EQ(swehouses::swe_house_pos(100, 52.25, kEps, 'K', x, err), 0);
  // Without this, two empty messages would satisfy the comparison that follows.
  EXPECT_STRNE(libErr, "");
  EXPECT_STREQ(err, libErr);
}

}  // namespace

namespace {

TEST(EphemerisHouseFamilies, SubCuspsOfUAndTheOtherLetters) {
  for (double lat : {-60.0, -33.0, 0.0, 52.25, 70.0, -75.0})
    for (double armc : ArmcGrid()) {
      double c[145], am[10], base[13], bam[10];
      ASSERT_EQ(swehouses::swe_houses_armc_144(armc, lat, kEps, 'U', c, am), 0);
      swehouses::swe_houses_armc(armc, lat, kEps, 'U', base, bam);
      EXPECT_EQ(c[0], 0);
      // House h begins at sub-cusp 12 * (h - 1) + 1: house 1 at 1, house 4 at 37, house 12 at 133.
      for (int h = 1; h <= 12; ++h) ASSERT_LT(AngDiff(c[12 * (h - 1) + 1], base[h]), 1e-9) << lat << " " << armc << " " << h;
      // 72 sub-cusps are six houses, so each entry of the second half lies opposite its partner.
      for (int k = 1; k <= 72; ++k) ASSERT_LT(AngDiff(c[k + 72], c[k] + 180), 1e-12);
      for (int i = 0; i < 10; ++i) EXPECT_EQ(am[i], bam[i]) << i;
    }
  double c[145], am[10], base[13], bam[10];
  for (double lat : {90.0, -90.0}) {
    swehouses::swe_houses_armc_144(12, lat, kEps, 'U', c, am);
    for (int k = 1; k <= 144; ++k) EXPECT_TRUE(std::isfinite(c[k]));
  }
  // S and F give their twelve cusps, D its two, the library's letters the library's cusps.
  for (char letter : std::string("SFDPK")) {
    // No longitude is -7, so a cusp left over from the previous letter or never written cannot
    // pass.
    std::fill(std::begin(c), std::end(c), -7.0);
    swehouses::swe_houses_armc_144(123, 40, kEps, letter, c, am);
    swehouses::swe_houses_armc(123, 40, kEps, letter == 'F' ? 'U' : letter, base, bam);
    for (int i = 1; i <= 12; ++i) {
      if (letter == 'D' && i != 1 && i != 10) {
        EXPECT_EQ(c[i], 0) << i;  // not completed from the opposite cusps
      } else {
        EXPECT_EQ(c[i], base[i]) << letter << " " << i;
      }
    }
  }
}

TEST(EphemerisHouseFamilies, VedicUIsHalfAHouseBack) {
  // Latitude 0 is left out because the library's U positions, used below, are rounding noise
  // there.
  for (double lat : {-60.0, -33.0, 10.0, 52.25, 70.0})
    for (double armc : ArmcGrid()) {
      double v[13], am[10], c[145], cam[10], base[13], bam[10];
      ASSERT_EQ(swehouses::swe_houses_armc_vedic(armc, lat, kEps, 'U', v, am), 0);
      swehouses::swe_houses_armc_144(armc, lat, kEps, 'U', c, cam);
      swehouses::swe_houses_armc(armc, lat, kEps, 'U', base, bam);
      EXPECT_EQ(am[0], bam[0]);  // the (corrected) Ascendant of the base routine
      // For cusp 1 the index is (0 - 6 + 144) % 144 + 1 = 139, the middle of house 12, which
      // begins at 133; for cusp 2 it is 7, the middle of house 1.
      for (int i = 1; i <= 12; ++i) {
        // 15 degrees before the circle point of cusp i is sub-cusp 12 (i - 1) - 5, round the circle.
        ASSERT_LT(AngDiff(v[i], c[(12 * (i - 1) - 6 + 144) % 144 + 1]), 1e-9) << lat << " " << armc << " " << i;
        double x[2] = {v[i], 0};
        // Cusp 1 lies at position 12.5, so the difference from 0.5 is 12; the next line takes off
        // whole turns of twelve and leaves 0.
        double pos = swe_house_pos(armc, lat, kEps, 'U', x, nullptr) - (i - 0.5);
        pos = std::fabs(pos - 12 * std::round(pos / 12));
        ASSERT_LT(pos, 1e-6) << lat << " " << armc << " " << i;
      }
      for (int i = 1; i <= 6; ++i) EXPECT_LT(AngDiff(v[i + 6], v[i] + 180), 1e-12);
    }
  // D and F are unknown to the Vedic routine: Placidus, with the routine's own note.
  for (char letter : {'D', 'F'}) {
    double v[13], am[10], lib[13], lam[10];
    testing::internal::CaptureStderr();
    swehouses::swe_houses_armc_vedic(150, 40, kEps, letter, v, am);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("swe_houses_vedic: make Placidus, unknown key ") + letter + "\n");
    swe_houses_armc(150, 40, kEps, 'P', lib, lam);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(v[i], lib[i]);
  }
  double v[37], am[10], s[37], sam[10];
  // S and G are not moved back by half a house: the Vedic routine must return the plain cusps
  // exactly, for G all 36 sectors.
  swehouses::swe_houses_armc_vedic(150, 40, kEps, 'S', v, am);
  swehouses::swe_houses_armc(150, 40, kEps, 'S', s, sam);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(v[i], s[i]);
  swehouses::swe_houses_armc_vedic(150, 40, kEps, 'G', v, am);
  swe_houses_armc(150, 40, kEps, 'G', s, sam);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(v[i], s[i]);
  // The Vedic house position is the unshifted one.
  for (double lon : {5.0, 95.5, 300.0}) {
    // Only the cusps are shifted, so a Vedic U cusp i has the position i - 0.5 and not i.
    double x[2] = {lon, 1};
    EXPECT_EQ(swehouses::swe_house_pos_vedic(77, 45, kEps, 'U', x, nullptr),
              swehouses::swe_house_pos(77, 45, kEps, 'U', x, nullptr));
  }
}

}  // namespace
