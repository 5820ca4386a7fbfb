#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "HouseTestSupport.h"
#include "core/Displog.h"
#include "houses/Houseframe.h"
#include "houses/Sweshouses.h"
#include "support/LogScope.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 23.4392911;
const std::vector<double> kLatitudes = {-60, -33, -10, 0, 10, 30, 52.25, 60};

using housetest::AngDiff;
using housetest::ArmcGrid;

// A frame computed for an ARMC (degrees), a latitude and an obliquity, as a chart computes it.
THouseFrame Frame(double armc, double lat, double eps = kEps, int dwada = 0) {
  THouseFrame f;
  f.FRAMC = armc * kPi / 180;
  f.FHouseLatitude = lat;
  f.FObliquityHouses = eps;
  f.FRoutineLatitude = lat;
  f.FHousesDwada = dwada;
  TCorvatineFrame detail;
  EXPECT_TRUE(f.CorvatineFrame(lat, detail)) << armc << " " << lat;
  return f;
}

// The library's cusps of a letter.
std::vector<double> Library(char letter, double armc, double lat, double eps = kEps) {
  std::vector<double> cusps(37, 0.0);
  double ascmc[10];
  swe_houses_armc(armc, lat, eps, letter, cusps.data(), ascmc);
  return cusps;
}

// The library's house position of an ecliptic point. At latitude 0 the library's Corvatine
// (U) positions between the angles are rounding noise; there the routine's own serves.
double HousePosition(char letter, double armc, double lat, double lon, double eps = kEps) {
  double x[2] = {lon, 0};
  char serr[256];
  if (letter == 'U' && lat == 0) return swehouses::swe_house_pos(armc, lat, eps, letter, x, serr);
  return swe_house_pos(armc, lat, eps, letter, x, serr);
}

// Distance of two house positions on the circle of twelve houses.
double PosDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 12.0);
  return std::min(d, 12 - d);
}

struct LibraryMatch {
  THouseSystem system;
  char letter;
  double tolerance;
};

// The library's Placidus (and Gauquelin) iteration stops at a change of 0.01 arcsecond, which
// leaves its cusps up to about 1e-7 degrees short of the converged ones; the library's house
// position of each converged cusp is its whole house number.
constexpr double kLibraryPlacidus = 2e-7;

TEST(HouseFrame, FormulasEqualTheLibrarysMethods) {
  const LibraryMatch table[] = {
      {hsPlacidus, 'P', kLibraryPlacidus}, {hsKoch, 'K', 1e-9}, {hsRegiomontanus, 'R', 1e-9},
      {hsCampanus, 'C', 1e-4},      {hsPorphyry, 'O', 1e-9},    {hsTopocentric, 'T', 1e-9},
      {hsMeridian, 'X', 1e-9},      {hsMorinus, 'M', 1e-9},     {hsNeoPorphyry, 'L', 1e-9},
      {hsAlcabitius, 'B', 1e-9},    {hsEqualAsc, 'A', 1e-9},    {hsEqualMC, 'D', 1e-9},
      {hsWhole, 'W', 1e-9},         {hsVehlow, 'V', 1e-9},      {hsAPCHouseSystem, 'Y', 1e-9},
      {hsVedic, 'V', 1e-9},         {hsShripati, 'S', 1e-9},    {hsNull, 'N', 1e-9},
  };
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid()) {
      const THouseFrame frame = Frame(armc, lat);
      const double east = swe_degnorm(frame.FAscendant - frame.FMC);
      for (const LibraryMatch& m : table) {
        if (m.system == hsNeoPorphyry && (east < 30 || east > 150)) continue;  // a quadrant under 30
        double tolerance = m.tolerance;
        if (m.system == hsAPCHouseSystem && lat == 0) tolerance = 1e-5;  // computed at 1e-7 radians
        THouseFrame f = frame;
        ASSERT_EQ(f.ComputeHouseSystem(m.system), THouseSystemResult::Computed) << m.letter;
        const std::vector<double> lib = Library(m.letter, armc, lat);
        for (int i = 1; i <= 12; ++i)
          ASSERT_LT(AngDiff(f.FCusps[i], lib[i]), tolerance)
              << "system " << int(m.system) << " (" << m.letter << ") lat " << lat << " armc " << armc << " cusp " << i;
        if (m.system == hsPlacidus) {
          for (int i = 1; i <= 12; ++i)
            ASSERT_LT(PosDiff(HousePosition('P', armc, lat, f.FCusps[i]), i), 1e-9 / 30) << lat << " " << armc << " " << i;
        }
      }
    }
}

// Topocentric against the library's T over a polar grid whose ARMCs include the multiples of
// 30, where a cusp's oblique ascension lands on 0 exactly (its sine is 0). Where the MC lies
// below the horizon the library turns its MC, and every cusp with it, by 180 degrees; ours
// keeps the MC on the meridian above. The oracle undoes that turn: when the library's MC is
// the opposite of ours, each of its cusps is compared turned back.
TEST(HouseFrame, TopocentricIsTheLibrarysTInsideThePolarCircles) {
  const double polar = 90 - kEps;
  std::vector<double> armcs = ArmcGrid();
  for (double a = 0; a < 360; a += 5) armcs.push_back(a);
  int turned = 0;
  for (double lat : {polar, 66.6, 67.0, 70.0, 80.0, 89.0, 89.999, -polar, -66.6, -70.0, -80.0, -89.0, 0.0, 52.25})
    for (double armc : armcs) {
      // On the polar circle at this ARMC the ecliptic is the horizon: no Ascendant to compare.
      if (std::fabs(lat) == polar && armc == (lat > 0 ? 270 : 90)) continue;
      THouseFrame f = Frame(armc, lat);
      ASSERT_EQ(f.ComputeHouseSystem(hsTopocentric), THouseSystemResult::Computed);
      std::vector<double> lib(13);
      double ascmc[10];
      swe_houses_armc(armc, lat, kEps, 'T', lib.data(), ascmc);
      const bool turn = AngDiff(ascmc[1], f.FMC) > 90;
      if (turn) ++turned;
      for (int i = 1; i <= 12; ++i)
        ASSERT_LT(AngDiff(f.FCusps[i], lib[i] + (turn ? 180 : 0)), 1e-9)
            << "lat " << lat << " armc " << armc << " cusp " << i << (turn ? " (turned)" : "");
    }
  EXPECT_GT(turned, 100);  // the oracle's turn is exercised, not only its plain case
}

TEST(HouseFrame, GauquelinIsConvergedPlacidusAndPellarinIsMeridianAtTheEquator) {
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid()) {
      THouseFrame g = Frame(armc, lat), p = g;
      ASSERT_EQ(g.ComputeHouseSystem(hsGauquelin), THouseSystemResult::Computed);
      ASSERT_EQ(p.ComputeHouseSystem(hsPlacidus), THouseSystemResult::Computed);
      for (int i = 1; i <= 12; ++i)
        ASSERT_LT(AngDiff(g.FCusps[i], p.FCusps[i]), kLibraryPlacidus) << lat << " " << armc << " " << i;
    }
  for (double armc : ArmcGrid()) {
    THouseFrame s = Frame(armc, 0);
    ASSERT_EQ(s.ComputeHouseSystem(hsPellarin), THouseSystemResult::Computed);
    const std::vector<double> x = Library('X', armc, 0);
    for (int i = 1; i <= 12; ++i) ASSERT_LT(AngDiff(s.FCusps[i], x[i]), 1e-9) << armc << " " << i;
  }
}

TEST(HouseFrame, VedicCuspsLieInTheMiddleOfTheirHouses) {
  // Vedic Placidus against the library's Placidus positions, Vedic Corvatine against its U.
  const std::pair<THouseSystem, char> systems[] = {{hsVedicPlacidus, 'P'}, {hsVedicCorvatine, 'U'}};
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid())
      for (const auto& [system, letter] : systems) {
        THouseFrame f = Frame(armc, lat);
        ASSERT_EQ(f.ComputeHouseSystem(system), THouseSystemResult::Computed);
        for (int i = 1; i <= 12; ++i) {
          const double pos = HousePosition(letter, armc, lat, f.FCusps[i]);
          ASSERT_LT(PosDiff(pos, i - 0.5), 1e-6) << letter << " lat " << lat << " armc " << armc << " cusp " << i;
        }
      }
}

TEST(HouseFrame, SignHousesOfTheSunAndNaturalGraduation) {
  for (double sun : {0.0, 29.99, 30.0, 187.4, 359.9, -1.0}) {
    THouseFrame f = Frame(100, 52.25);
    f.FSunLongitude = sun;
    ASSERT_EQ(f.ComputeHouseSystem(hsWholeSun), THouseSystemResult::Computed);
    const double start = sun < 0 ? 0 : std::floor(sun / 30) * 30;
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(f.FCusps[i], swe_degnorm(start + 30 * (i - 1))) << sun << " " << i;
  }
  for (double lat : kLatitudes)
    for (double armc : ArmcGrid()) {
      THouseFrame f = Frame(armc, lat);
      ASSERT_EQ(f.ComputeHouseSystem(hsNaturalGraduation), THouseSystemResult::Computed);
      EXPECT_EQ(f.FCusps[1], f.FAscendant);
      EXPECT_EQ(f.FCusps[10], f.FMC);
      double sum = 0;
      for (int i = 1; i <= 12; ++i) {
        const double size = swe_degnorm(f.FCusps[i % 12 + 1] - f.FCusps[i]);
        EXPECT_GT(size, 0) << lat << " " << armc << " " << i;
        EXPECT_LT(size, 180) << lat << " " << armc << " " << i;
        sum += size;
        if (i <= 6) {
          EXPECT_LT(AngDiff(f.FCusps[i + 6], f.FCusps[i] + 180), 1e-9);
        }
      }
      EXPECT_NEAR(sum, 360, 1e-9);  // the cusps go round once, in order
    }
}

// Worked examples on a frame whose Ascendant lies a given arc after the MC.
TEST(HouseFrame, QuadrantDivisionsOfAGivenFrame) {
  const auto sizes = [](THouseSystem system, double mc, double east) {
    THouseFrame f = Frame(0, 0);
    f.FMC = mc;
    f.FAscendant = swe_degnorm(mc + east);
    f.FCusps[1] = f.FAscendant;
    f.FCusps[4] = swe_degnorm(mc + 180);
    EXPECT_EQ(f.ComputeHouseSystem(system), THouseSystemResult::Computed);
    std::vector<double> s(13);
    for (int i = 1; i <= 12; ++i) s[i] = swe_degnorm(f.FCusps[i % 12 + 1] - f.FCusps[i] + 1e-12) - 1e-12;
    return s;
  };
  for (THouseSystem system : {hsPorphyry, hsNeoPorphyry, hsNaturalGraduation}) {
    const std::vector<double> s = sizes(system, 250, 90);
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(s[i], 30, 1e-9) << int(system) << " " << i;
  }
  // Neo-Porphyry: houses 10 to 12 measure 30 + k, 30 + 2k, 30 + k with k = (quadrant - 90) / 4.
  std::vector<double> s = sizes(hsNeoPorphyry, 300, 110);
  EXPECT_NEAR(s[10], 35, 1e-9);
  EXPECT_NEAR(s[11], 40, 1e-9);
  EXPECT_NEAR(s[12], 35, 1e-9);
  EXPECT_NEAR(s[7], 25, 1e-9);
  EXPECT_NEAR(s[8], 20, 1e-9);
  // A quadrant under 30 degrees closes its middle house; no house is ever negative.
  s = sizes(hsNeoPorphyry, 10, 20);
  EXPECT_NEAR(s[10], 10, 1e-9);
  EXPECT_NEAR(s[11], 0, 1e-9);
  EXPECT_NEAR(s[12], 10, 1e-9);
  EXPECT_NEAR(s[9] + s[8] + s[7], 160, 1e-9);
  s = sizes(hsNeoPorphyry, 10, 165);
  EXPECT_NEAR(s[8], 0, 1e-9);
  EXPECT_NEAR(s[7], 7.5, 1e-9);
  for (int i = 1; i <= 12; ++i) EXPECT_GE(s[i], 0) << i;
  // Natural graduation: in the smaller quadrant the half-houses shrink towards its middle
  // by the cube root of the quadrants' ratio, in the larger one they grow.
  s = sizes(hsNaturalGraduation, 0, 60);
  const double x = std::cbrt(2.0), h1 = 60 / (2 + 2 * x + 2 * x * x);
  EXPECT_NEAR(s[11], 2 * h1, 1e-9);
  EXPECT_NEAR(s[10], h1 * x + h1 * x * x, 1e-9);
  EXPECT_NEAR(s[12], s[10], 1e-9);
  EXPECT_NEAR(s[2], 2 * h1 * std::pow(x, 5), 1e-9);
  EXPECT_NEAR(s[1] + s[2] + s[3], 120, 1e-9);
}

TEST(HouseFrame, SubCuspsLieAtTwelfthsOfTheirHouses) {
  const std::pair<THouseSystem, char> systems[] = {{hsCorvatine, 'U'}, {hsPlacidus, 'P'},      {hsKoch, 'K'},
                                                   {hsRegiomontanus, 'R'}, {hsCampanus, 'C'}, {hsPorphyry, 'O'}};
  for (double lat : {-60.0, -33.0, 0.0, 10.0, 52.25, 60.0})
    for (double armc : {0.0, 36.5, 153.3, 211.7, 299.9})
      for (const auto& [system, letter] : systems) {
        THouseFrame f = Frame(armc, lat, kEps, 1);
        EXPECT_NE(f.ComputeHouseSystem(system), THouseSystemResult::Failed);
        ASSERT_TRUE(f.House144(system));
        EXPECT_EQ(f.FCuspLongValueDwada[0], -1);
        for (int k = 1; k <= 144; ++k) {
          const double v = f.FCuspLongValueDwada[k];
          ASSERT_TRUE(v >= 0 && v < 360) << letter << " " << k << " " << v;
          const double pos = HousePosition(letter, armc, lat, v);
          ASSERT_LT(PosDiff(pos, 1 + (k - 1) / 12.0), 1e-6)
              << letter << " lat " << lat << " armc " << armc << " sub-cusp " << k << " at " << v;
        }
        for (int h = 1; h <= 12; ++h)
          EXPECT_LT(AngDiff(f.FCuspLongValueDwada[12 * (h - 1) + 1], f.FCusps[h]), 1e-9) << letter << " " << h;
      }
}

TEST(HouseFrame, SubCuspsOnlyWhenAskedAndForTheFirstSixSystems) {
  THouseFrame f = Frame(80, 40);
  EXPECT_TRUE(f.House144(hsCorvatine));
  for (double v : f.FCuspLongValueDwada) EXPECT_EQ(v, -1);
  f.FHousesDwada = 1;
  for (int n : {6, 13, 26, 27, -1}) {
    EXPECT_TRUE(f.House144(n));
    for (double v : f.FCuspLongValueDwada) EXPECT_EQ(v, -1) << n;
  }
  // The Corvatine sub-cusps are the library's U, cusp for cusp.
  ASSERT_TRUE(f.House144(hsCorvatine));
  double cusps[145], ascmc[10];
  swehouses::swe_houses_armc_144(80, 40, kEps, 'U', cusps, ascmc);
  for (int k = 1; k <= 144; ++k) EXPECT_EQ(f.FCuspLongValueDwada[k], cusps[k]) << k;
}

TEST(HouseFrame, PolarLatitudesStayFiniteOrFallBack) {
  const double polar = 90 - kEps;
  for (double lat : {66.0, 66.5, 67.0, 80.0, 89.9, -89.0, polar, -polar, 90.0})
    for (double armc : {0.0, 45.0, 90.0, 123.4, 180.0, 270.0, 333.3})
      for (int n = 0; n <= 26; ++n) {
        const THouseFrame frame = Frame(armc, lat, kEps, 1);
        THouseFrame f = frame;
        f.FSunLongitude = 200;
        const THouseSystemResult r = f.ComputeHouseSystem(n);
        const bool undefined = HouseSystemFailsAtExtremeLatitude(n) && std::fabs(lat) > polar;
        // On the polar circle itself the library has no Gauquelin sectors (it answers Porphyry's).
        const bool noSectors = n == hsGauquelin && std::fabs(lat) == polar;
        // At the poles rounding takes cusps 10 and 4 of these four off the MC and the IC, and Koch
        // misses them on the polar circle (the chart tests' polar table covers these frames).
        const bool polarAxes = n == hsRegiomontanus || n == hsCampanus || n == hsPellarin || n == hsAPCHouseSystem;
        const bool mayMissMeridian = (polarAxes && std::fabs(lat) == 90) || (n == hsKoch && std::fabs(lat) == polar);
        if (n == 0 || n == 26) {
          EXPECT_EQ(r, THouseSystemResult::FrameOnly);
        } else if (undefined) {
          EXPECT_EQ(r, THouseSystemResult::UndefinedAtLatitude) << "system " << n << " lat " << lat;
        } else if (noSectors) {
          EXPECT_EQ(r, THouseSystemResult::Failed);
        } else if (!(mayMissMeridian && r == THouseSystemResult::Failed)) {
          EXPECT_EQ(r, THouseSystemResult::Computed) << "system " << n << " lat " << lat << " armc " << armc;
        }
        for (int i = 1; i <= 12; ++i) {
          ASSERT_TRUE(f.FCusps[i] >= 0 && f.FCusps[i] < 360) << n << " " << lat << " " << armc << " " << i;
          if (r != THouseSystemResult::Computed) {
            EXPECT_EQ(f.FCusps[i], frame.FCusps[i]);
          }
        }
        if (n <= hsPorphyry && !undefined) {
          ASSERT_TRUE(f.House144(n));
          for (int k = 1; k <= 144; ++k)
            ASSERT_TRUE(f.FCuspLongValueDwada[k] >= 0 && f.FCuspLongValueDwada[k] < 360)
                << "system " << n << " lat " << lat << " armc " << armc << " sub-cusp " << k;
        }
      }
}

TEST(HouseFrame, PlacidusAtThePolarCircleIsConverged) {
  // Exactly 90 degrees minus the obliquity is not extreme; the semi-arc iteration still settles.
  const double lat = 90 - kEps;
  for (double armc : ArmcGrid()) {
    THouseFrame f = Frame(armc, lat);
    ASSERT_EQ(f.ComputeHouseSystem(hsPlacidus), THouseSystemResult::Computed);
    for (int i : {2, 3, 5, 6}) {
      const double pos = HousePosition('P', armc, lat - 1e-9, f.FCusps[i]);
      EXPECT_LT(PosDiff(pos, i), 1e-4) << armc << " " << i;
    }
  }
}

TEST(HouseFrame, AFailingFormulaLeavesTheFrameCusps) {
  testing_support::LogScope log;
  THouseFrame f = Frame(120, 45, kEps, 1);
  const THouseFrame frame = f;
  f.FSunLongitude = std::nan("");
  EXPECT_EQ(f.ComputeHouseSystem(hsWholeSun), THouseSystemResult::Failed);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(f.FCusps[i], frame.FCusps[i]);
  // The Ascendant on the MC: natural graduation divides by the empty quadrant.
  f.FAscendant = f.FMC;
  EXPECT_EQ(f.ComputeHouseSystem(hsNaturalGraduation), THouseSystemResult::Failed);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(f.FCusps[i], frame.FCusps[i]);
  // The house routine's latitude not a number: the ephemeris systems fail, the own ones stand.
  f = frame;
  f.FRoutineLatitude = std::nan("");
  EXPECT_EQ(f.ComputeHouseSystem(hsPellarin), THouseSystemResult::Failed);
  EXPECT_EQ(f.ComputeHouseSystem(hsKoch), THouseSystemResult::Computed);
  // A sub-cusp formula that fails is logged; the entries from the failing one on stay -1.
  EXPECT_FALSE(f.House144(hsCorvatine));
  EXPECT_TRUE(log.contains("TChartObjects::House144(...) 1.010 -->  housesys: 0 failed!"));
  for (int k = 0; k <= 144; ++k) EXPECT_EQ(f.FCuspLongValueDwada[k], -1) << k;
}

TEST(HouseFrame, ApcCuspsFromTheAscendant) {
  // Cusp 1 is the Ascendant, cusp 10 the MC; the two halves divide different semi-arcs.
  THouseFrame f = Frame(100, 52);
  f.FObliquityHouses = 23.44;
  TCorvatineFrame d;
  ASSERT_TRUE(f.CorvatineFrame(52, d));
  ASSERT_EQ(f.ComputeHouseSystem(hsAPCHouseSystem), THouseSystemResult::Computed);
  EXPECT_NEAR(f.FCusps[2], 209.905, 5e-4);
  EXPECT_NEAR(f.FCusps[8], 28.734, 5e-4);
  EXPECT_LT(AngDiff(f.FCusps[1], f.FAscendant), 1e-9);
  EXPECT_LT(AngDiff(f.FCusps[10], f.FMC), 1e-9);
}

}  // namespace
