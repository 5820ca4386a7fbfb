#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "HouseTestSupport.h"
#include "houses/Sweshouses.h"
#include "platform/Ephemeris.h"

namespace {

using housetest::AngDiff;

// The library state with the build's ephemeris folder; sidereal modes are set through the
// ephemeris layer (which remembers them) and the state is closed afterwards.
class HouseFamiliesFromAMoment : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("SE_EPHE_PATH");
    eph::Close();
    eph::SetEphePath(ORVANA_EPHE_DIR);
  }
  void TearDown() override { eph::Close(); }

  struct Mode {
    int flags;  // 0 tropical, else sidereal with the mode below
    int mode;
    double t0, ayanT0;
  };
  static std::vector<Mode> Modes() {
    return {{0, 0, 0, 0},
            {SEFLG_SIDEREAL, SE_SIDM_LAHIRI, 0, 0},
            {SEFLG_SIDEREAL, SE_SIDM_LAHIRI | SE_SIDBIT_ECL_T0, 0, 0},
            {SEFLG_SIDEREAL, SE_SIDM_FAGAN_BRADLEY | SE_SIDBIT_SSY_PLANE, 0, 0},
            {SEFLG_SIDEREAL, SE_SIDM_USER | SE_SIDBIT_ECL_T0, 2415020.5, 22.46},
            {SEFLG_SIDEREAL | SEFLG_RADIANS, SE_SIDM_RAMAN, 0, 0},
            // Without nutation: the mean equator, and the sidereal planes turned onto it.
            {SEFLG_NONUT, 0, 0, 0},
            {SEFLG_SIDEREAL | SEFLG_NONUT, SE_SIDM_LAHIRI, 0, 0},
            {SEFLG_SIDEREAL | SEFLG_NONUT, SE_SIDM_LAHIRI | SE_SIDBIT_ECL_T0, 0, 0},
            {SEFLG_SIDEREAL | SEFLG_NONUT, SE_SIDM_FAGAN_BRADLEY | SE_SIDBIT_SSY_PLANE, 0, 0},
            {SEFLG_SIDEREAL | SEFLG_NONUT, SE_SIDM_USER | SE_SIDBIT_ECL_T0, 2415020.5, 22.46}};
  }
};

constexpr double kMoments[] = {2451545.3, 2440000.77, 2469807.5, 2378496.1};
constexpr double kPlaces[][2] = {{21.0, 52.25}, {-74.0, 40.7}, {151.2, -33.9}, {0, 0}};

// For the library's letters each family is the library's time-based house function.
TEST_F(HouseFamiliesFromAMoment, LibraryLettersAreTheLibrarys) {
  for (const Mode& m : Modes()) {
    if (m.flags) eph::SetSidMode(m.mode, m.t0, m.ayanT0);
    const double unit = (m.flags & SEFLG_RADIANS) ? M_PI / 180 : 1;
    for (double jd : kMoments)
      for (const auto& place : kPlaces)
        for (char letter : std::string("PKOG")) {
          const int n = letter == 'G' ? 36 : 12;
          double lib[37], lam[10], v[37], vam[10], c[145], cam[10];
          const int rl = swe_houses_ex(jd, m.flags, place[1], place[0], letter, lib, lam);
          EXPECT_EQ(swehouses::swe_houses_ex_vedic(jd, m.flags, place[1], place[0], letter, v, vam), rl);
          for (int i = 1; i <= n; ++i)
            ASSERT_LT(AngDiff(v[i] / unit, lib[i] / unit), 1e-9) << m.mode << " " << jd << " " << letter << " " << i;
          for (int i = 0; i < 8; ++i) ASSERT_LT(AngDiff(vam[i] / unit, lam[i] / unit), 1e-9) << m.mode << " angle " << i;
          if (letter == 'G') continue;
          swehouses::swe_houses_ex_144(jd, m.flags, place[1], place[0], letter, c, cam);
          for (int i = 1; i <= 12; ++i) ASSERT_LT(AngDiff(c[i] / unit, lib[i] / unit), 1e-9) << m.mode << " " << letter;
        }
  }
  // Without flags the plain time-based functions.
  double lib[13], lam[10], v[13], vam[10];
  swe_houses(2451545.3, 52.25, 21, 'K', lib, lam);
  swehouses::swe_houses_vedic(2451545.3, 52.25, 21, 'K', v, vam);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(v[i], lib[i]);
}

// The library's U is the Corvatine system: its cusps from a moment, tropical and in every
// sidereal frame, are every twelfth sub-cusp of the 144-cusp family.
TEST_F(HouseFamiliesFromAMoment, CorvatineSubCuspsInEveryFrame) {
  for (const Mode& m : Modes()) {
    if (m.flags) eph::SetSidMode(m.mode, m.t0, m.ayanT0);
    const double unit = (m.flags & SEFLG_RADIANS) ? M_PI / 180 : 1;
    for (double jd : kMoments)
      for (const auto& place : kPlaces) {
        double lib[13], lam[10], c[145], cam[10];
        swe_houses_ex(jd, m.flags, place[1], place[0], 'U', lib, lam);
        ASSERT_EQ(swehouses::swe_houses_ex_144(jd, m.flags, place[1], place[0], 'U', c, cam), 0);
        for (int h = 1; h <= 12; ++h)
          ASSERT_LT(AngDiff(c[12 * (h - 1) + 1] / unit, lib[h] / unit), 1e-9) << m.mode << " " << jd << " " << h;
        for (int k = 1; k <= 72; ++k) ASSERT_LT(AngDiff(c[k + 72] / unit, c[k] / unit + 180), 1e-9);
        for (int i = 0; i < 8; ++i) ASSERT_LT(AngDiff(cam[i] / unit, lam[i] / unit), 1e-9) << m.mode << " angle " << i;
        // The Vedic U in the same frame: half a house back along the circle.
        double v[13], vam[10];
        swehouses::swe_houses_ex_vedic(jd, m.flags, place[1], place[0], 'U', v, vam);
        for (int i = 1; i <= 12; ++i)
          ASSERT_LT(AngDiff(v[i] / unit, c[(12 * (i - 1) - 6 + 144) % 144 + 1] / unit), 1e-9) << m.mode << " " << i;
      }
  }
}

TEST_F(HouseFamiliesFromAMoment, SiderealMembersKeepTheModeAndDefaultToZero) {
  // Without a mode set, the library's default (0) is set first, as the library does; a mode
  // forgotten when the library state was closed is not used.
  eph::SetSidMode(SE_SIDM_USER | SE_SIDBIT_ECL_T0, 2415020.5, 22.46);
  eph::Close();
  eph::SetEphePath(ORVANA_EPHE_DIR);
  double c[145], am[10], lib[13], lam[10];
  int mode = -1;
  double t0, ayan;
  EXPECT_FALSE(eph::SidMode(mode, t0, ayan));
  swehouses::swe_houses_ex_144(2451545.3, SEFLG_SIDEREAL, 52.25, 21, 'U', c, am);
  ASSERT_TRUE(eph::SidMode(mode, t0, ayan));
  EXPECT_EQ(mode, 0);
  swe_houses_ex(2451545.3, SEFLG_SIDEREAL, 52.25, 21, 'U', lib, lam);
  for (int h = 1; h <= 12; ++h) EXPECT_LT(AngDiff(c[12 * (h - 1) + 1], lib[h]), 1e-9);
  // A plane member asked directly borrows the plane bit for a moment and restores the mode.
  eph::SetSidMode(SE_SIDM_LAHIRI, 0, 0);
  double x[6];
  char serr[256];
  const double jde = 2451545.3 + swe_deltat(2451545.3);
  swe_calc(jde, SE_ECL_NUT, 0, x, serr);
  swe_houses_ex(2451545.3, 0, 52.25, 21, 'O', lib, lam);
  const double nut[2] = {x[2], x[3]};
  swehouses::sidereal_houses_ecl_t0_144(jde, lam[2], x[0], nut, 52.25, 'U', c, am);
  ASSERT_TRUE(eph::SidMode(mode, t0, ayan));
  EXPECT_EQ(mode, SE_SIDM_LAHIRI);
  swe_set_sid_mode(SE_SIDM_LAHIRI | SE_SIDBIT_ECL_T0, 0, 0);
  swe_houses_ex(2451545.3, SEFLG_SIDEREAL, 52.25, 21, 'U', lib, lam);
  for (int h = 1; h <= 12; ++h) EXPECT_LT(AngDiff(c[12 * (h - 1) + 1], lib[h]), 1e-9) << h;
  // Closing the library state forgets the mode (the library falls back to its default).
  eph::Close();
  EXPECT_FALSE(eph::SidMode(mode, t0, ayan));
}

}  // namespace
