/*
 * Checks angle reduction, zodiac subdivisions, rulers and sign aspects, coordinate conversions and
 * aspect weighting. The expected values come from hand-worked tables, from small local helpers
 * that restate a rule, and from the Swiss Ephemeris functions for the same task. Results are
 * compared exactly where the rule fixes every bit, and with a tolerance where trigonometry or
 * another order of operations rounds differently. Differences of angles are taken round the
 * circle, so that values on either side of 0 count as close. The aspect weight table is state that
 * outlasts a call, so its test sets it first and clears it at the end.
 */
#include "core/AstroUtil.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plain rule: one period at a time, then the floor guard.
double SteppedMod360(double x) {
  // The loops end only while a step of 360 changes the value; at 1e300 the subtraction would give
  // back the same number for ever. This is why the helper is applied to moderate angles only, here
  // up to ten turns.
  double r = x;
  while (r >= 360.0) r -= 360.0;
  while (r < 0.0) r += 360.0;
  if (r < 0.0 || r >= 360.0) r = x - std::floor(x * (1.0 / 360.0)) * 360.0;
  return r;
}

// Distance on the circle between two reduced angles.
double CircleGap(double a, double b) {
  // Both angles must already lie in one turn. 359.9 and 0.1 differ by 359.8, which becomes 360 -
  // 359.8 = 0.2.
  const double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}

TEST(AstroUtilTest, Mod360AgreesWithTheLibraryAndKeepsTheSteppingRule) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> wide(-3600.0, 3600.0);
  for (int i = 0; i < 200000; ++i) {
    // The first half is random over ten turns either way. The second walks in even steps from
    // about -865 to 865 and so passes closely by 0, 360 and 720 on both sides.
    const double x = i < 100000 ? wide(rng) : (i - 150000) * 0.0173;
    const double r = Mod360(x);
    ASSERT_GE(r, 0.0) << x;
    ASSERT_LT(r, 360.0) << x;
    ASSERT_LT(CircleGap(r, swe_degnorm(x)), 1e-9) << x;
    ASSERT_EQ(r, SteppedMod360(x)) << x;  // ordinary values: bit for bit
    ASSERT_EQ(TAstroUtil::Mod360(x), r);
  }
  // The last two cases are the edges: -1e-17 + 360 rounds to 360 itself, which is out of range, so
  // 0 is expected; the largest double below 360 has to stay as it is.
  struct {
    double x, expected;
  } cases[] = {{360.0, 0.0}, {-0.5, 359.5}, {-30, 330}, {720.5, 0.5}, {0.0, 0.0},
               {-360.0, 0.0}, {-1e-17, 0.0}, {359.99999999999994, 359.99999999999994}};
  for (const auto& c : cases) EXPECT_EQ(Mod360(c.x), c.expected) << c.x;
}

TEST(AstroUtilTest, ReductionsOfNonFiniteAndHugeValuesEnd) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Stepping by one period would never bring an infinite value into range, so these inputs must
  // come back as NaN instead of looping.
  for (double bad : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(Mod360(bad)));
    EXPECT_TRUE(std::isnan(ModN(bad, 30)));
    EXPECT_TRUE(std::isnan(ModRange180(bad)));
    EXPECT_TRUE(std::isnan(ModRange90(bad)));
    EXPECT_TRUE(std::isnan(TAstroUtil::ModRad(bad)));
  }
  // A zero or negative modulus has no range to reduce into and gives NaN as well.
  EXPECT_TRUE(std::isnan(ModN(10, 0)));
  EXPECT_TRUE(std::isnan(ModN(10, -5)));
  // At the largest of these, 360 is far below the spacing of neighbouring doubles, so the
  // reduction cannot work by repeated subtraction.
  for (double huge : {1e300, -1e300, 1e20, -7.5e15, 123456789.125}) {
    const double r = Mod360(huge);
    EXPECT_GE(r, 0.0) << huge;
    EXPECT_LT(r, 360.0) << huge;
    EXPECT_LT(CircleGap(r, swe_degnorm(huge)), 1e-6) << huge;
    const double q = TAstroUtil::ModRad(huge);
    EXPECT_GE(q, 0.0);
    EXPECT_LT(q, 2 * kPi);
    const double h = ModRange180(huge);
    EXPECT_GE(h, -180.0);
    // Unlike the half-open ranges above, this one includes both ends.
    EXPECT_LE(h, 180.0);
    const double n = ModN(huge, 2.5);
    EXPECT_GE(n, 0.0);
    EXPECT_LT(n, 2.5);
  }
  // fmod is exact, so the huge value can be compared without a tolerance.
  EXPECT_EQ(Mod360(1e20), std::fmod(1e20, 360.0));
}

TEST(AstroUtilTest, OtherRangeReductions) {
  // ModRange180 moves in steps of 360 and ModRange90 in steps of 180, and a value already on
  // either end stays there. So 270 gives 270 - 360 = -90 in the first and 270 - 180 = 90 in the
  // second.
  struct {
    double x, r180, r90;
  } cases[] = {{180, 180, 0},   {-180, -180, 0}, {190, -170, 10},  {-190, 170, -10},
               {540, 180, 0},   {45, 45, 45},    {100, 100, -80},  {-100, -100, 80},
               {90, 90, 90},    {-90, -90, -90}, {270, -90, 90},   {725, 5, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(ModRange180(c.x), c.r180) << c.x;
    EXPECT_EQ(ModRange90(c.x), c.r90) << c.x;
  }
  EXPECT_EQ(ModN(7.5, 2.5), 0.0);
  EXPECT_EQ(ModN(-1, 30), 29.0);
  EXPECT_EQ(ModN(61, 30), 1.0);

  // The result runs from 1 to 12, with 12 in place of 0. The smallest int leaves a remainder of
  // -8, and -8 + 12 = 4; negating it first would overflow.
  const int mod12[][2] = {{0, 12}, {13, 1}, {-12, 12}, {12, 12}, {1, 1}, {-1, 11}, {25, 1},
                          {std::numeric_limits<int>::min(), 4}, {std::numeric_limits<int>::max(), 7}};
  for (const auto& c : mod12) {
    EXPECT_EQ(Mod12(c[0]), c[1]) << c[0];
    EXPECT_EQ(TAstroUtil::Mod12(c[0]), c[1]) << c[0];
  }

  EXPECT_EQ(TAstroUtil::ModRad(2 * kPi), 0.0);
  EXPECT_EQ(TAstroUtil::ModRad(-1e-17), 0.0);
  EXPECT_NEAR(TAstroUtil::ModRad(-kPi / 2), 1.5 * kPi, 1e-15);
  EXPECT_NEAR(TAstroUtil::ModRad(5 * kPi), kPi, 1e-14);

  // range changes the angle in place, through the pointer.
  double v = -30;
  TAstroUtil::range(&v, 360);
  EXPECT_EQ(v, 330);
  EXPECT_EQ(TAstroUtil::Oposite(170), 350);
  EXPECT_EQ(TAstroUtil::Oposite(180), 0);
  // One half turn is added and at most one full turn taken off: 180 + 180 = 360 becomes 0, but
  // -200 + 180 stays -20. The input is expected to be reduced already.
  EXPECT_EQ(TAstroUtil::Oposite(-200), -20);  // no further reduction
}

TEST(AstroUtilTest, SmallUtilities) {
  EXPECT_EQ(TAstroUtil::RSgn(-3), -1.0);
  EXPECT_EQ(TAstroUtil::RSgn(0), 0.0);
  EXPECT_EQ(TAstroUtil::RSgn(2e-300), 1.0);
  double a = 1, b = 2;
  TAstroUtil::SwapR(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  int i = 3, j = 4;
  TAstroUtil::SwapInt(&i, &j);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(j, 3);
  // Division rounds down, not towards zero as the built-in operator does: -7 / 2 gives -4. A
  // divisor of 0 returns the dividend, so 5 / 0 is 5.
  const long dvd[][3] = {{7, 2, 3},   {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {6, 3, 2},
                         {-6, 3, -2}, {5, 0, 5},   {0, 5, 0},   {9, -1, -9}};
  for (const auto& c : dvd) EXPECT_EQ(TAstroUtil::Dvd(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
  // The true quotient is one more than the largest long, so the dividend comes back unchanged.
  EXPECT_EQ(TAstroUtil::Dvd(std::numeric_limits<long>::min(), -1), std::numeric_limits<long>::min());
}

TEST(AstroUtilTest, DistancesAgreeWithTheLibrary) {
  for (double a = 0; a < 360; a += 7.25) {
    for (double b = 0; b < 360; b += 5.5) {
      const double lib = swe_difdeg2n(b, a);  // b - a into [-180, 180)
      // Exactly opposite points have no shorter way round and the sign is a convention in which
      // the library differs; the cases after the loops settle it.
      if (std::fabs(std::fabs(lib) - 180) > 1e-9) {
        EXPECT_NEAR(TAstroUtil::MinDifference(a, b), lib, 1e-12) << a << " " << b;
      }
      EXPECT_NEAR(TAstroUtil::MinDistance(a, b), std::fabs(lib), 1e-12) << a << " " << b;
      // The midpoint lies on the shorter arc, half way.
      const double m = TAstroUtil::Midpoint(a, b);
      if (std::fabs(std::fabs(lib) - 180) > 1e-9) {
        EXPECT_NEAR(CircleGap(m, a), std::fabs(lib) / 2, 1e-9) << a << " " << b;
        EXPECT_NEAR(CircleGap(m, b), std::fabs(lib) / 2, 1e-9) << a << " " << b;
      }
    }
  }
  EXPECT_EQ(TAstroUtil::MinDifference(10, 350), -20);
  EXPECT_EQ(TAstroUtil::MinDifference(350, 10), 20);
  // For opposite points the sign follows the plain difference of the arguments: 0 - 180 = -180,
  // and the other way round +180.
  EXPECT_EQ(TAstroUtil::MinDifference(0, 180), -180);
  EXPECT_EQ(TAstroUtil::MinDifference(180, 0), 180);
  EXPECT_EQ(TAstroUtil::MinDistance(0, 180), 180);
  EXPECT_EQ(TAstroUtil::Midpoint(350, 10), 0);
  // Of the two possible midpoints, 90 and 270, this is the one that agrees with MinDifference: 0 +
  // (-180) / 2 = -90, which is 270.
  EXPECT_EQ(TAstroUtil::Midpoint(0, 180), 270);
  EXPECT_EQ(TAstroUtil::Midpoint(10, 50), 30);
}

TEST(AstroUtilTest, ZodiacSubdivisions) {
  // Take 100, which is 10 degrees into sign 4. The dwad is 10 / 2.5 = 4 signs on, sign 8; the
  // second decan is also 4 signs on, sign 8. Dwadasamsa is 90 + 12 * 10 = 210. Navamsa takes only
  // the sign from 9 * 100 = 900, or 180, and keeps the 10 degrees: 190.
  struct {
    double x;
    int dwad, decanSign, decanPart;
    double decan, dwadasamsa, navamsa;
  } cases[] = {
      {0, 1, 1, 1, 0, 0, 0},
      {2.5, 2, 1, 1, 7.5, 30, 2.5},
      {5, 3, 1, 1, 15, 60, 35},
      {15, 7, 5, 2, 135, 180, 135},
      {25, 11, 9, 3, 255, 300, 235},
      {29.9, 12, 9, 3, 269.7, 358.8, 269.9},
      {30, 2, 2, 1, 30, 30, 270},
      {35, 4, 2, 1, 45, 90, 305},
      {100, 8, 8, 2, 210, 210, 190},
      {359, 11, 8, 3, 237, 318, 359},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DwadaFromDeg(c.x), c.dwad) << c.x;
    EXPECT_EQ(TAstroUtil::DwadaFromDeg(c.x), c.dwad) << c.x;
    EXPECT_EQ(DecanFromDeg(c.x), c.decanSign) << c.x;
    EXPECT_EQ(DecanFromDegLp(c.x), c.decanPart) << c.x;
    EXPECT_NEAR(Decan(c.x), c.decan, 1e-9) << c.x;
    EXPECT_NEAR(Dwadasamsa(c.x), c.dwadasamsa, 1e-9) << c.x;
    EXPECT_NEAR(Navamsa(c.x), c.navamsa, 1e-9) << c.x;
  }
  EXPECT_EQ(TAstroUtil::DegFromDwada(1, 1), 0);
  EXPECT_EQ(TAstroUtil::DegFromDwada(1, 2), 2.5);
  // The dwads of a sign begin with the sign itself, so in sign 2 dwad 1 is the twelfth and starts
  // after eleven steps of 2.5 degrees.
  EXPECT_EQ(TAstroUtil::DegFromDwada(2, 1), 30 + 11 * 2.5);
  // Every dwad begins where DegFromDwada says.
  for (int sign = 1; sign <= 12; ++sign)
    for (int dwad = 1; dwad <= 12; ++dwad)
      EXPECT_EQ(DwadaFromDeg(TAstroUtil::DegFromDwada(sign, dwad) + 0.1), dwad);

  // The 144 dwads are numbered through the circle, twelve to a sign. Number 13 is the first of
  // sign 2 and therefore dwad 2; number 144 is the twelfth of sign 12, 11 + 11 + 1 = 23, less 12 =
  // 11.
  for (int i = 1; i <= 144; ++i) {
    EXPECT_EQ(Sign12FromDwada144(i), (i - 1) / 12 + 1) << i;
    EXPECT_EQ(Dwada12FromDwada144(i), (i - 1) / 12 + (i - 1) % 12 + 1 - ((i - 1) / 12 + (i - 1) % 12 + 1 > 12 ? 12 : 0)) << i;
  }
  EXPECT_EQ(Dwada12FromDwada144(13), 2);
  EXPECT_EQ(Dwada12FromDwada144(144), 11);
  // The sign is not wrapped to 12 for numbers past 144.
  EXPECT_EQ(Sign12FromDwada144(std::numeric_limits<int>::max()), 1 + (std::numeric_limits<int>::max() - 1) / 12);
}

// A failed position (infinite or far off the circle) gives no integer overflow inside the
// subdivisions; the dwad is still a sign 1..12.
TEST(AstroUtilTest, SubdivisionsOfNonFiniteAndHugeAnglesStayInRange) {
  const double inf = std::numeric_limits<double>::infinity();
  // Converting a double that does not fit into an int is undefined in C++, so the angle has to be
  // reduced or checked first. The calls without an expectation need only return.
  for (double x : {inf, -inf, 1e300, -1e300, 3e9, -3e9}) {
    EXPECT_GE(DwadaFromDeg(x), 1) << x;
    EXPECT_LE(DwadaFromDeg(x), 12) << x;
    (void)DecanFromDeg(x);
    (void)Decan(x);
    (void)Navamsa(x);
    (void)Dwadasamsa(x);
  }
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The differences and products of these arguments exceed the int range; the result must still be
  // a finite number.
  EXPECT_TRUE(std::isfinite(TAstroUtil::DegFromDwada(kMin, kMax)));
  EXPECT_TRUE(std::isfinite(TAstroUtil::DegFromDwada(kMax, kMin)));
}

TEST(AstroUtilTest, WholeSignAspectsAndRulers) {
  // Indexed by the number of signs from the first to the second, counted forwards. The table is
  // symmetric, since d signs forwards are 12 - d backwards: 4 and 8 both give 4.
  const int byDistance[12] = {1, 7, 5, 3, 4, 6, 2, 6, 4, 3, 5, 7};
  for (int s1 = 1; s1 <= 12; ++s1)
    for (int s2 = 1; s2 <= 12; ++s2)
      EXPECT_EQ(TAstroUtil::AspectBySignId(s1, s2), byDistance[((s2 - s1) % 12 + 12) % 12]);
  // A sign outside 1 to 12 has no aspect and is not wrapped round.
  EXPECT_EQ(TAstroUtil::AspectBySignId(1, 20), 0);
  EXPECT_EQ(TAstroUtil::AspectBySign(5, 185), 2);
  EXPECT_EQ(TAstroUtil::AspectBySign(5, 65), 5);
  // The first argument is the wanted aspect, and both the signs and the dwads have to form it. 1
  // and 2 degrees share sign 1 and dwad 1; 181 degrees is sign 7 and dwad 7, opposite in both.
  EXPECT_EQ(TAstroUtil::AspectBySignDwada(1, 1, 2), 1);
  EXPECT_EQ(TAstroUtil::AspectBySignDwada(1, 1, 4), 0);   // same sign, dwads 1 and 2
  EXPECT_EQ(TAstroUtil::AspectBySignDwada(2, 1, 181), 2);
  EXPECT_EQ(TAstroUtil::AspectBySignDwada(3, 1, 181), 0);

  // Index 0 is no sign and has no ruler. The two schemes differ only at signs 8, 11 and 12.
  const int modern[13] = {0, 5, 4, 3, 2, 1, 3, 4, 10, 6, 7, 8, 9};
  const int traditional[13] = {0, 5, 4, 3, 2, 1, 3, 4, 5, 6, 7, 7, 6};
  for (int s = 0; s <= 12; ++s) {
    EXPECT_EQ(NaturalRulerOfSlice(s, true), modern[s]);
    EXPECT_EQ(NaturalRulerOfSlice(s, false), traditional[s]);
    EXPECT_EQ(RulerOfSign(s, true), modern[s]);
  }
  EXPECT_EQ(NaturalRulerOfSlice(13, true), 0);
  EXPECT_EQ(NaturalRulerOfSlice(-1, false), 0);
}

TEST(AstroUtilTest, PolarAndRectangular) {
  // The angle runs from 0 up to 2 pi, not from -pi to pi as with atan2, and the origin, which has
  // no direction, gives pi / 2.
  struct {
    double x, y, angle;
  } cases[] = {{0, 0, kPi / 2},  {-1, 0, kPi},       {0, -1, 1.5 * kPi}, {1, 0, 0},
               {1, 1, kPi / 4},  {-1, 1, 0.75 * kPi}, {-1, -1, 1.25 * kPi}, {1, -1, 1.75 * kPi},
               {0, 2, kPi / 2}};
  for (const auto& c : cases) EXPECT_NEAR(TAstroUtil::Angle(c.x, c.y), c.angle, 1e-15) << c.x << "," << c.y;

  TAstroUtil u;
  double x, y, a, r;
  u.PolarToRect(0, 2, &x, &y);
  // An angle of exactly 0 is replaced by 1.7453e-9 before the conversion, so y comes out tiny but
  // not zero.
  EXPECT_EQ(x, 2 * std::cos(1.7453e-9));
  EXPECT_EQ(y, 2 * std::sin(1.7453e-9));
  u.PolarToRect(kPi / 3, 2, &x, &y);
  EXPECT_NEAR(x, 1, 1e-15);
  EXPECT_NEAR(y, std::sqrt(3.0), 1e-15);
  u.RectToPolar(-3, 0, &a, &r);
  // The replaced zero shifts the result by about 1.7453e-9 / 3 = 5.8e-10, hence the wider
  // tolerance than for 3, 4.
  EXPECT_NEAR(a, kPi, 1e-9);
  EXPECT_NEAR(r, 3, 1e-15);
  u.RectToPolar(3, 4, &a, &r);
  EXPECT_EQ(r, 5);
  EXPECT_NEAR(a, std::atan2(4.0, 3.0), 1e-15);
  double z;
  // Radius, longitude and latitude, the angles in degrees here and not in radians: y = 2 * cos 30
  // and z = 2 * sin 30.
  u.SferaDoProstokatny(2, 90, 30, &x, &y, &z);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(z, 1, 1e-15);
}

// Rotations about the x axis against the library's coordinate transformation (degrees;
// a positive angle there turns equatorial into ecliptic).
TEST(AstroUtilTest, RotationsAgreeWithTheLibrary) {
  const double epsilons[] = {23.4392911, -23.4392911, 5.145, 90, -45, 0.001};
  TAstroUtil u;
  for (double epsDeg : epsilons) {
    const double eps = epsDeg * kPi / 180;
    for (double lonDeg = 0; lonDeg < 360; lonDeg += 13.7) {
      for (double latDeg = -85; latDeg <= 85; latDeg += 8.5) {
        double in[3] = {lonDeg, latDeg, 1}, out[3];
        const double lon = lonDeg * kPi / 180, lat = latDeg * kPi / 180;

        // The library works in degrees and returns a new triple, while the functions under test
        // take radians and overwrite their arguments.
        swe_cotrans(in, out, -epsDeg);
        double l = lon, b = lat;
        TAstroUtil::SphCoorTran(&l, &b, eps);
        // Close to a pole the longitude is hardly determined and tiny rounding turns it far, so
        // there only the latitude is compared.
        if (std::fabs(out[1]) < 89.99) {
          // Adding 180 before the reduction and taking it off afterwards brings the difference
          // into -180 to 180, so 359.9999 against 0 counts as -0.0001.
          EXPECT_NEAR(Mod360(l * 180 / kPi - out[0] + 180) - 180, 0, 1e-9) << lonDeg << " " << latDeg << " " << epsDeg;
        }
        EXPECT_NEAR(b * 180 / kPi, out[1], 1e-9);

        // The same rotation by way of the rectangular helpers (their substitutions of
        // 1.7453e-9 for exact zeros move results by up to about 1e-7 rad near the axes).
        const double p = u.ProstokatnyDoSfera(lat, lon, eps);
        if (std::fabs(out[1]) < 89) {
          EXPECT_NEAR(Mod360(p * 180 / kPi - out[0] + 180) - 180, 0, 1e-5) << lonDeg << " " << latDeg;
        }

        swe_cotrans(in, out, epsDeg);
        // Both values were overwritten by the first rotation and have to start again from the
        // input.
        l = lon, b = lat;
        TAstroUtil::CoordsTrans(&l, &b, eps);
        // The library answers 360 where a longitude rounds up to it; ours is 0 there.
        EXPECT_TRUE(l >= 0 && l < 2 * kPi) << lonDeg << " " << latDeg << " " << epsDeg;
        EXPECT_NEAR(Mod360(l * 180 / kPi - out[0] + 180) - 180, 0, 1e-9) << lonDeg << " " << latDeg << " " << epsDeg;
        EXPECT_NEAR(b * 180 / kPi, out[1], 1e-9);
      }
    }
  }
  // Ecliptic to equatorial and back.
  double l = 1.0, b = 0.2;
  // The two functions turn in opposite directions, so the same angle given to both must lead back
  // to the start.
  TAstroUtil::SphCoorTran(&l, &b, 0.409);
  TAstroUtil::CoordsTrans(&l, &b, 0.409);
  EXPECT_NEAR(l, 1.0, 1e-14);
  EXPECT_NEAR(b, 0.2, 1e-14);
}

// Angles a hair below 0 (and -0) come out as 0, never as 2 pi: 2 pi minus a tiny angle rounds
// to 2 pi itself. Just far enough below 0 to be told from it they stay just below 2 pi.
TEST(AstroUtilTest, AnglesJustBelowZeroAreZeroNotTwoPi) {
  const double twoPi = 2 * kPi;
  // Doubles just below 2 pi lie about 8.9e-16 apart. Anything under half of that, such as 2e-16,
  // is lost when added to 2 pi, while 1e-15 still reaches the next lower number.
  const double zeros[] = {-0.0, -1e-300, -1e-20, -1e-17, -2e-16};
  for (double y : zeros) {
    double l = y, b = 0;
    // With a rotation of 0 the angle passes through unchanged, so only the final reduction is
    // tested.
    TAstroUtil::CoordsTrans(&l, &b, 0);
    double sl = y, sb = 0;
    TAstroUtil::SphCoorTran(&sl, &sb, 0);
    for (double r : {TAstroUtil::Angle(1, y), l, sl}) {
      EXPECT_EQ(r, 0) << y;
      // -0.0 compares equal to 0, so the sign bit has to be checked separately.
      EXPECT_FALSE(std::signbit(r)) << y;
    }
  }
  const double below[] = {-1e-15, -1e-9};
  for (double y : below) {
    double l = y, b = 0;
    TAstroUtil::CoordsTrans(&l, &b, 0);
    for (double r : {TAstroUtil::Angle(1, y), l}) {
      EXPECT_LT(r, twoPi) << y;
      EXPECT_NEAR(r, twoPi + y, 1e-15) << y;
    }
  }
  // A rotation that lands a hair below the x axis: the Ascendant of the first-vertical plane.
  for (double eps = 0.1; eps < 1.5; eps += 0.1)
    for (double lat = -1.5; lat <= 1.5; lat += 0.25) {
      // Starting at longitude 0 and rotating there and back returns to 0 up to rounding, which may
      // fall on either side of it.
      double l = 0, b = lat;
      TAstroUtil::CoordsTrans(&l, &b, eps);
      double back = l, bb = b;
      TAstroUtil::CoordsTrans(&back, &bb, -eps);
      EXPECT_TRUE(back >= 0 && back < twoPi) << eps << " " << lat << " " << back;
    }
}

TEST(AstroUtilTest, RotationIntoThePoleStaysFinite) {
  // Rounding takes the sine of the new latitude a hair past 1 here.
  double lon = 1.5707963267948966, lat = 1.4705963267948965;
  // Longitude 90 degrees with the latitude and the rotation adding up to a quarter turn leads
  // straight to the pole. A sine above 1 makes asin return NaN, so it has to be limited first.
  TAstroUtil::SphCoorTran(&lon, &lat, 0.10020000000000001);
  EXPECT_FALSE(std::isnan(lat));
  // Near the pole a change of 1e-16 in the sine moves the angle by about 1.5e-8, so a tighter
  // tolerance would fail.
  EXPECT_NEAR(lat, kPi / 2, 1e-7);
  double l = 0, b = 0;
  TAstroUtil::CoordsTrans(&l, &b, kPi / 2);
  EXPECT_FALSE(std::isnan(b));
}

TEST(AstroUtilTest, ShortestArcBeginning) {
  // The angles are sorted and then rotated to begin where the arc covering them all is shortest.
  // For 10, 20, 350 the arcs are 340 from 10, 350 from 20 and 30 from 350, so 350 comes first. For
  // 359, 1, 180 the arcs from 180 and from 359 are both 181, and 180 wins as the earlier in sorted
  // order.
  struct {
    std::vector<double> in, out;
  } cases[] = {
      {{350, 10, 20}, {350, 10, 20}},
      {{10, 20, 350}, {350, 10, 20}},
      {{5}, {5}},
      {{200, 100, 300}, {100, 200, 300}},
      {{0, 120, 240}, {0, 120, 240}},  // ties: the first rotation wins
      {{90, 270}, {90, 270}},
      {{359, 1, 180}, {180, 359, 1}},
  };
  for (auto& c : cases) {
    // The function reorders the array it is given, so it works on a copy and both the return value
    // and the new order can be checked.
    std::vector<double> v = c.in;
    EXPECT_EQ(FindBeginArc(v.data(), static_cast<int>(v.size())), c.out[0]);
    EXPECT_EQ(v, c.out);
  }
  // With a count of 0 the pointer must not be read.
  EXPECT_EQ(FindBeginArc(nullptr, 0), 0.0);
}

TEST(AstroUtilTest, AspectPower) {
  // Indexed by aspect kind, with 0 for the unused kind 0.
  const double weights[22] = {0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Without a registered table every kind weighs 1.
  SetAspectWeightTable(nullptr, 0);
  EXPECT_EQ(ComputeActualAspectPower(1, 0, 0, 0, 8, 0, true, 2), 2.0);

  SetAspectWeightTable(weights, 22);
  // The power falls in a straight line from the weight at an exact aspect to 0.1 at the edge of
  // the orb, then takes the factor. Weight 10 at half the orb gives 10 - 9.9 / 2 = 5.05; weight 1
  // with factor 2 gives (1 - 0.9 / 2) * 2 = 1.1. Signs of deviation and orb do not matter. A kind
  // outside the table weighs 0 with weights in use and 1 without.
  struct {
    int kind;
    double deviation, orb;
    int excluded;
    bool useWeights;
    double factor, expected;
  } cases[] = {
      {1, 0, 8, 0, true, 1, 10},        {1, 8, 8, 0, true, 1, 0.1},     {1, -4, -8, 0, true, 1, 5.05},
      {1, 4, 8, 0, false, 2, 1.1},      {2, 0, 8, 1, true, 1, 0},       {2, 0, 8, 0, true, 0, 0},
      {3, 0, 0, 0, true, 1, 8},         {3, 0.001, 0, 0, true, 1, 0},   {3, 0.0, 0, 0, false, 3, 3},
      {40, 0, 8, 0, true, 1, 0},        {-1, 0, 8, 0, true, 1, 0},      {40, 0, 8, 0, false, 1, 1},
  };
  for (const auto& c : cases) {
    const double p = ComputeActualAspectPower(c.kind, 1, 2, c.deviation, c.orb, c.excluded,
                                              c.useWeights, c.factor);
    EXPECT_NEAR(p, c.expected, 1e-12) << c.kind << " " << c.deviation << "/" << c.orb;
    // An orb of 0 with a deviation of 0 would be 0 / 0 if divided; the exact aspect has to get its
    // full weight instead.
    EXPECT_FALSE(std::isnan(p));
  }
  // The local array ends with this test but the registration does not, so it is taken back here.
  SetAspectWeightTable(nullptr, 0);
}

}  // namespace
