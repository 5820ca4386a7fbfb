/*
 * Checks the house computation of TChartObjects against Swiss Ephemeris: angles against the
 * swetest program, cusps and house positions against library calls. A test builds an input, passes
 * it to a chart whose constructor already computes, then changes settings and compares. The
 * Corvatine cusps (letter U) are the frame on which other systems build; when a system fails, the
 * frame stays, so tests save it before switching. Objects go by number: 1 Sun, 2 Moon, 19
 * Ascendant, 20 the point opposite the MC, 21 Descendant, 22 MC, 23 to 26 Vertex and East Point
 * pairs, 39 to 50 cusps, 64 Part of Fortune.
 */
#include <swephexp.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/CalcFixture.h"
#include "core/Chartsettings.h"
#include "core/UIStrings.h"
#include "houses/Housesystems.h"
#include "houses/Sweshouses.h"
#include "platform/Text.h"

using namespace calctest;

namespace {

// The library brings the difference into the half circle around zero, so 359.999 and 0.001 count
// as 0.002 apart and not as 359.998.
double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }

// Ascendant and MC of swetest's U houses for a UT Julian day and a place.
void SwetestAxes(double jd, double lon, double lat, double& asc, double& mc) {
  char cmd[512];
  // The environment variable is removed so that the directory given with -edir decides which
  // ephemeris is read. Standard error is merged into the output, which lets the check below see
  // error text.
  std::snprintf(cmd, sizeof cmd,
                "env -u SE_EPHE_PATH swetest -bj%.9f -ut -edir%s -p -house%.6f,%.6f,U -fPl -head 2>&1", jd,
                ORVANA_EPHE_DIR, lon, lat);
  const std::string out = testing_support::RunCommand(cmd);
  // The missing first letter makes the search match both "Error" and "error". ASSERT leaves only
  // this helper, so after a failure the caller goes on with the zeros it put into asc and mc.
  ASSERT_EQ(out.find("rror"), std::string::npos) << out;
  const auto value = [&](const std::string& key) {
    // The leading newline ties the key to the start of a line, so "MC" is not found inside other
    // text. A key on the very first line of output would not be found either.
    const size_t at = out.find("\n" + key);
    EXPECT_NE(at, std::string::npos) << key << "\n" << out;
    // The match starts at the newline: one character skips it, key.size() skips the name, and atof
    // passes over the blanks before the number. For "MC" the number is read from at + 3.
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 1 + key.size());
  };
  asc = value("Ascendant");
  mc = value("MC");
}

class ChartHouses : public CalcTest {};

TEST_F(ChartHouses, RealChartsAgainstSwetest) {
  ORVANA_NEEDS_PROGRAM("swetest");
  struct Case { int y, mo, d, h, mi; double lon, lat; };
  const Case cases[] = {{2000, 1, 1, 12, 0, 21.0, 52.25},   {1987, 7, 14, 3, 30, -74.0, 40.7},
                        {2024, 2, 29, 23, 59, 151.2, -33.9}, {1955, 11, 5, 6, 15, 0.0, 0.0},
                        {2031, 6, 21, 18, 0, 25.7, 60.0},    {1900, 3, 1, 0, 0, -120.5, -10.0}};
  for (const Case& c : cases) {
    auto info = MakeInput(c.y, c.mo, c.d, c.h, c.mi, 0, c.lon, c.lat);
    // The chart works on the input behind this raw pointer, so the input must outlive it;
    // declaring info first ensures that. The constructor has already computed the chart, which is
    // why values can be read without a further call.
    TChartObjects chart(nullptr, info.get(), false);
    double asc = 0, mc = 0;
    SwetestAxes(info->GetChartJD(), c.lon, c.lat, asc, mc);
    // The tolerance of 0.006 degrees is 21.6 seconds of arc.
    EXPECT_LT(AngDiff(chart.getObjLongitude(19), asc), 0.006) << c.y;
    EXPECT_LT(AngDiff(chart.getObjLongitude(22), mc), 0.006) << c.y;
    // The numbers do not run round the circle in order: 21 is opposite 19, but 20 is opposite 22.
    EXPECT_LT(AngDiff(chart.getObjLongitude(21), asc + 180), 0.006);
    EXPECT_LT(AngDiff(chart.getObjLongitude(20), mc + 180), 0.006);
    // The chart's own frame is the library's U for the chart's RAMC, latitude and obliquity.
    double cusps[13], ascmc[10];
    // The library fills cusps from index 1 to 12, which is why the array has 13 elements. Angles
    // go in as degrees.
    swe_houses_armc(chart.GetRAMC(), c.lat, chart.getObliquityHouses(), 'U', cusps, ascmc);
    for (int i = 1; i <= 12; ++i) {
      EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), cusps[i]), 1e-9) << c.y << " cusp " << i;
      // Exact equality is meant here: objects 39 to 50 must hold the very values of cusps 1 to 12,
      // not a second computation of them.
      EXPECT_EQ(chart.getObjLongitude(38 + i), chart.GetCuspLongitude(i));
    }
    // swe_sidtime returns Greenwich sidereal time in hours, and 15 degrees make one hour: 18.7
    // hours become 280.5 degrees. The chart's value is thus in degrees and without the longitude
    // of the place.
    EXPECT_LT(AngDiff(chart.GetSiderealTime(), swe_sidtime(info->GetChartJD()) * 15), 0.006);
    // Plane 0 is the ecliptic with the Corvatine cusps.
    for (int i = 0; i < 99; ++i) EXPECT_EQ(chart.getObjLongValue(i), chart.getObjLongitude(i)) << i;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(chart.GetCuspLongValue(k), chart.GetCuspLongitude(k));
    // Part of Fortune: Ascendant + Moon - Sun.
    EXPECT_LT(AngDiff(chart.getObjLongitude(64),
                      chart.getObjLongitude(19) + chart.getObjLongitude(2) - chart.getObjLongitude(1)),
              1e-9);
  }
}

TEST_F(ChartHouses, SectorIsTheIntegerPartOfTheHousePosition) {
  auto info = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
  TChartObjects chart(nullptr, info.get(), false);
  int checked = 0;
  for (int o = 1; o < 99; ++o) {
    if (!chart.IsObjectActive(o)) {
      // Sector 0 stands for "no house", since real sectors start at 1.
      EXPECT_EQ(chart.getObjInSector(o), 0);
      continue;
    }
    double x[2] = {chart.getObjLongitude(o), chart.getObjLatitude(o)};
    // The position is computed twice, by the program's own routine and by the library, from the
    // same RAMC, latitude and obliquity. The body's ecliptic latitude goes in too, because it can
    // shift the house.
    const double own = swehouses::swe_house_pos(chart.GetRAMC(), 40.7, chart.getObliquityHouses(), 'U', x, nullptr);
    const double lib = swe_house_pos(chart.GetRAMC(), 40.7, chart.getObliquityHouses(), 'U', x, nullptr);
    // On the angles themselves the library answers 1, 4 and 7 flat; the routine adds its
    // milliarcsecond (1/108000000 of a house) there as everywhere else.
    EXPECT_NEAR(own, lib, (o >= 19 && o <= 22) ? 1e-8 : 1e-9) << o;
    // The whole part is the house and the fraction the way through it: 4.25 lies a quarter into
    // house 4. Close to a whole number, rounding may turn 4.00000001 into 3.99999999, so such
    // bodies are left out of the sector check.
    const double frac = own - std::floor(own);
    if (frac < 1e-7 || frac > 1 - 1e-7) continue;  // on a cusp: either side is right
    EXPECT_EQ(chart.getObjInSector(o), static_cast<int>(own)) << o;
    ++checked;
  }
  // Guards against a loop that passes because nearly every object was inactive or on a cusp.
  EXPECT_GT(checked, 10);
  EXPECT_EQ(chart.getObjInSector(0), 0);  // the centre body
}

TEST_F(ChartHouses, HouseSystemTableAndCounters) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  EXPECT_EQ(chart.GetHouseSystem(), hsCorvatine);
  EXPECT_EQ(chart.GetStrHouseSystem(), "Corvatine");
  chart.SetPurePlaneType(1);  // the Corvatine plane with houses
  EXPECT_EQ(chart.GetHouseSystem(), hsNull);
  chart.SetPurePlaneType(8);  // Porphyry plane with houses
  info->ComputPart.HouseSystem = 3;
  const int pending = chart.GetPendingComputations();
  // The system is stored for the plane in use: with plane type 8 set, Koch becomes the current
  // system while the entry at [0][0] stays Corvatine. The call also writes the system into the
  // input and adds one pending computation.
  chart.SetHouseSystem(hsKoch);
  EXPECT_EQ(chart.GetHouseSystem(), hsKoch);
  EXPECT_EQ(chart.FHouseSystemTable[0][0], hsCorvatine);
  EXPECT_EQ(info->ComputPart.HouseSystem, hsKoch);
  EXPECT_EQ(chart.GetPendingComputations(), pending + 1);
  // A negative system in the input is left alone by the setter, so -1 must still be there after
  // the next call.
  info->ComputPart.HouseSystem = -1;
  chart.SetHouseSystem(static_cast<THouseSystem>(200));  // negative as a signed byte
  EXPECT_EQ(chart.GetHouseSystem(), hsCorvatine);
  EXPECT_EQ(info->ComputPart.HouseSystem, -1);

  // Deferred: the table changes, nothing is computed.
  chart.SetPurePlaneType(0);
  chart.SetRefreshLater(true);
  const double cusp2 = chart.GetCuspLongitude(2);
  const int change = chart.GetChangeCounter();
  chart.SetHouseSystem(hsPellarin);
  EXPECT_EQ(chart.FHouseSystemTable[0][0], hsPellarin);
  // Reading a cusp does not trigger the postponed computation, so the old value comes back
  // although the table already names Pellarin. The change counter moves all the same.
  EXPECT_EQ(chart.GetCuspLongitude(2), cusp2);
  EXPECT_GT(chart.GetChangeCounter(), change);
}

TEST_F(ChartHouses, NamesOfHouseSystemsInPlanes) {
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(0, hsCorvatine), "Corvatine");
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(9, hsPlacidus), "No houses");
  // The plane can overrule the system argument: plane 8 answers Corvatine although Koch is passed,
  // as plane 9 above answers that it has no houses.
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(8, hsKoch), "Corvatine");
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(39, hsKoch), "_undefined option_");
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(3, static_cast<THouseSystem>(27)), "House system not defined in Orvana!");
  EXPECT_EQ(TChartObjects::_GetStrHouseSystem(0, hsNaturalGraduation), "Natual Graduation (Evans)");
  // Numbers outside 0 to 26 fall back to Corvatine on both sides of the range. In the other
  // direction an unknown system such as 40 becomes 0.
  EXPECT_EQ(utl_GetHouseSystemFromDBNumber(27), hsCorvatine);
  EXPECT_EQ(utl_GetHouseSystemFromDBNumber(-1), hsCorvatine);
  EXPECT_EQ(utl_GetHouseSystemFromDBNumber(17), hsHorizon);
  EXPECT_EQ(utl_GetDBNumberFromHouseSystem(hsEcliptic), 26);
  EXPECT_EQ(utl_GetDBNumberFromHouseSystem(static_cast<THouseSystem>(40)), 0);
}

TEST_F(ChartHouses, SystemsOfTheHouseRoutine) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  const double armc = chart.GetRAMC(), eps = chart.getObliquityHouses();
  // Letter G fills 36 sectors from index 1, so its array needs 37 elements; the usual 13 would be
  // overrun.
  double s[13], h[13], g[37], am[10];
  // Pellarin is checked against the program's own S, not the library's. The library's S belongs to
  // hsShripati in EverySystemOnARealChart.
  swehouses::swe_houses_armc(armc, 52.25, eps, 'S', s, am);
  swe_houses_armc(armc, 52.25, eps, 'H', h, am);
  swe_houses_armc(armc, 52.25, eps, 'G', g, am);
  double ra[13];
  // Saved before the first change of system, because the right ascensions must later prove
  // untouched.
  for (int i = 1; i <= 12; ++i) ra[i] = chart.GetCuspRightAsc(i);

  chart.SetHouseSystem(hsPellarin);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), s[i]), 1e-9) << i;
  chart.SetHouseSystem(hsHorizon);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), h[i]), 1e-9) << i;
  chart.SetHouseSystem(hsGauquelin);
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(1), g[1]), 1e-9);
  // Gauquelin sectors are counted against the order of the houses, three to a house, so house 2
  // begins at sector 34 and house 12 at sector 4.
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(2), g[34]), 1e-9);
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(4), g[28]), 1e-9);
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(10), g[10]), 1e-9);
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(12), g[4]), 1e-9);
  // The cusps' right ascensions stay those of the frame; the cusp objects follow the system.
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(chart.GetCuspRightAsc(i), ra[i]);
    EXPECT_EQ(chart.getObjLongitude(38 + i), chart.GetCuspLongitude(i));
  }
}

TEST_F(ChartHouses, EclipticAndUnknownSystemsKeepTheFrame) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  chart.setHousesDwada(1);
  double frame[13];
  for (int i = 1; i <= 12; ++i) frame[i] = chart.GetCuspLongitude(i);
  // 27 is the first number after the last defined system. Both values must leave the frame's cusps
  // in place and set the 144 sub-cusps to -1.
  for (unsigned char n : {static_cast<unsigned char>(hsEcliptic), static_cast<unsigned char>(27)}) {
    chart.SetHouseSystem(static_cast<THouseSystem>(n));
    for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), frame[i]), 1e-12) << int(n);
    for (int k = 1; k <= 144; ++k) EXPECT_EQ(chart.GetCuspLongValueDwada(k), -1);
  }
  // The loop ended with 27, so the chart is still on the undefined system here.
  EXPECT_EQ(chart.GetStrHouseSystem(), "House system not defined in Orvana!");
}

// The library's cusps of a letter, for the chart's own RAMC, latitude and obliquity.
std::vector<double> LibraryCusps(const TChartObjects& chart, char letter, double lat) {
  // Sized for the 36 sectors of letter G. Other letters fill indexes 1 to 12 and leave the rest at
  // zero.
  std::vector<double> cusps(37, 0.0);
  double ascmc[10];
  // FRAMC is held in radians and is converted to the degrees the library takes, while
  // FObliquityHouses is already in degrees.
  swe_houses_armc(chart.FRAMC * 180 / M_PI, lat, chart.FObliquityHouses, letter, cusps.data(), ascmc);
  return cusps;
}

double PositionDiff(double pos, double expected) {
  // House positions run round a circle of 12. The middle of house 12 comes as 12.5 but may be
  // expected as 0.5: the difference of 12 becomes 0. With 12.4 against 0.5, 11.9 becomes 0.1
  // through the second line.
  const double d = std::fmod(std::fabs(pos - expected), 12.0);
  return std::min(d, 12 - d);
}

TEST_F(ChartHouses, EverySystemOnARealChart) {
  const double lat = 52.25;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, lat);
  TChartObjects chart(nullptr, info.get(), false);
  chart.setHousesDwada(1);
  double frameRightAsc[13];
  for (int i = 1; i <= 12; ++i) frameRightAsc[i] = chart.GetCuspRightAsc(i);
  // Systems whose cusps are a library method's; tolerances as the library computes them.
  const std::map<int, std::pair<char, double>> library = {
      {hsCorvatine, {'U', 1e-9}},  {hsPlacidus, {'P', 2e-7}},   {hsKoch, {'K', 1e-9}},
      {hsRegiomontanus, {'R', 1e-9}}, {hsCampanus, {'C', 1e-4}}, {hsPorphyry, {'O', 1e-9}},
      {hsTopocentric, {'T', 1e-9}}, {hsMeridian, {'X', 1e-9}},  {hsMorinus, {'M', 1e-9}},
      {hsNeoPorphyry, {'L', 1e-9}}, {hsAlcabitius, {'B', 1e-9}}, {hsEqualAsc, {'A', 1e-9}},
      {hsEqualMC, {'D', 1e-9}},     {hsWhole, {'W', 1e-9}},     {hsVehlow, {'V', 1e-9}},
      {hsAPCHouseSystem, {'Y', 1e-9}}, {hsHorizon, {'H', 1e-9}}, {hsVedic, {'V', 1e-9}},
      {hsShripati, {'S', 1e-9}},    {hsNull, {'N', 1e-9}},      {hsEcliptic, {'U', 1e-9}},
  };
  for (int n = 0; n <= 26; ++n) {
    const auto s = static_cast<THouseSystem>(n);
    chart.SetHouseSystem(s);
    EXPECT_EQ(chart.GetHouseSystem(), s);
    EXPECT_EQ(chart.FHouseSystemTable[0][0], s);
    // The names lie in the string table in the order of the system numbers, starting at 2400; a
    // system inserted in the middle would shift both.
    EXPECT_EQ(chart.GetStrHouseSystem(), GetUIString(2400 + n));
    double c[13];
    for (int i = 1; i <= 12; ++i) c[i] = chart.GetCuspLongitude(i);
    const double armc = chart.GetRAMC(), eps = chart.getObliquityHouses();
    const auto position = [&](char letter, double lon) {
      double x[2] = {lon, 0};
      // The point is taken on the ecliptic, with latitude 0, because that is where cusps lie.
      return swe_house_pos(armc, lat, eps, letter, x, nullptr);
    };
    if (auto it = library.find(n); it != library.end()) {
      const std::vector<double> lib = LibraryCusps(chart, it->second.first, lat);
      for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(c[i], lib[i]), it->second.second) << n << " cusp " << i;
    } else if (s == hsPellarin) {
      double own[13], am[10];
      swehouses::swe_houses_armc(armc, lat, eps, 'S', own, am);
      for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(c[i], own[i]), 1e-9) << i;
    } else if (s == hsGauquelin) {
      const std::vector<double> g = LibraryCusps(chart, 'G', lat);
      // House j starts at sector 38 - (3j - 2): 34 for j = 2, 28 for j = 4, 10 for j = 10. For j =
      // 1 the formula gives 37, one past the last sector, so sector 1 is named directly.
      for (int j = 1; j <= 12; ++j) EXPECT_LT(AngDiff(c[j], g[j == 1 ? 1 : 38 - (3 * j - 2)]), 1e-9) << j;
    } else if (s == hsVedicPlacidus || s == hsVedicCorvatine) {
      // These two systems put the ordinary cusp in the middle of the house, so cusp i lies at
      // position i - 0.5. Cusp 1 falls at 12.5, which PositionDiff treats as 0.5.
      for (int i = 1; i <= 12; ++i)
        EXPECT_LT(PositionDiff(position(s == hsVedicPlacidus ? 'P' : 'U', c[i]), i - 0.5), 1e-6) << n << " " << i;
    } else if (s == hsWholeSun) {
      // The first house starts where the Sun's sign starts: a Sun at 280.4 gives 270, so cusp 4
      // wraps to 0 and cusp 5 is 30. Multiples of 30 are exact in floating point, hence no
      // tolerance.
      const double start = std::floor(chart.getObjLongitude(1) / 30) * 30;
      for (int i = 1; i <= 12; ++i) EXPECT_EQ(c[i], std::fmod(start + 30 * (i - 1), 360.0)) << i;
    } else {
      // The last branch is meant for one system only; any other that is neither in the map nor
      // handled above stops the test here.
      ASSERT_EQ(s, hsNaturalGraduation);
      EXPECT_EQ(c[1], chart.getObjLongitude(19));
      EXPECT_EQ(c[10], chart.getObjLongitude(22));
      EXPECT_EQ(c[4], chart.getObjLongitude(20));
      double round = 0;
      // The index i % 12 + 1 leads from cusp 12 back to cusp 1. Each step is brought into 0 to
      // 360, so cusps out of order would add up to a larger multiple of 360, such as 720.
      for (int i = 1; i <= 12; ++i) round += swe_degnorm(c[i % 12 + 1] - c[i]);
      EXPECT_NEAR(round, 360, 1e-9);  // in order, once round
    }
    // The cusp objects carry the system's cusps; the right ascensions stay the frame's.
    for (int i = 1; i <= 12; ++i) {
      EXPECT_EQ(chart.getObjLongitude(38 + i), c[i]) << n;
      EXPECT_EQ(chart.GetCuspRightAsc(i), frameRightAsc[i]) << n;
    }
    // Sub-cusps for the first six systems, starting each house on its cusp.
    for (int h = 1; h <= 12; ++h) {
      // Each house has 12 sub-cusps numbered on through the chart, so house 3 starts at number 25.
      const double sub = chart.GetCuspLongValueDwada(12 * (h - 1) + 1);
      if (n <= hsPorphyry) {
        EXPECT_LT(AngDiff(sub, c[h]), 1e-9) << n << " " << h;
      } else {
        EXPECT_EQ(sub, -1) << n;
      }
    }
  }
}

TEST_F(ChartHouses, AFailingFormulaKeepsTheCorvatineCuspsAndSubCusps) {
  testing_support::LogScope log;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  chart.setHousesDwada(1);
  // The reference values come from the same direct call that is used for the failing case, so the
  // two differ only in the system and the Sun.
  chart.ComputeHouses(info.get(), hsCorvatine, info->GetChartJD(), 21.0, 52.25, 0, 1);
  double frame[13], sub[145];
  for (int i = 1; i <= 12; ++i) frame[i] = chart.GetCuspLongitude(i);
  for (int k = 1; k <= 144; ++k) sub[k] = chart.GetCuspLongValueDwada(k);
  // Whole Sun houses with a Sun that is not a number.
  chart.setObjLongitude(1, std::nan(""));
  // A direct call takes the system as an argument, so the table is set by hand to the state
  // SetHouseSystem would leave. Otherwise the return to Corvatine checked below would prove
  // nothing.
  chart.FHouseSystemTable[0][0] = hsWholeSun;
  chart.ComputeHouses(info.get(), hsWholeSun, info->GetChartJD(), 21.0, 52.25, 0, 1);
  EXPECT_TRUE(log.contains("TChartObjects::ComputeHouses(...) 1.060 -->  TJD:"));
  EXPECT_TRUE(log.contains(" HouseSys:24 Lon:21 Lat:52.25 geom.:0 failed!"));
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(chart.GetCuspLongitude(i), frame[i]) << i;
  // A successful Whole Sun computation would set these to -1; after a failure they stay those of
  // the frame.
  for (int k = 1; k <= 144; ++k) EXPECT_EQ(chart.GetCuspLongValueDwada(k), sub[k]) << k;
  // The chart is named after the cusps it shows.
  EXPECT_EQ(chart.FHouseSystemTable[0][0], hsCorvatine);
  EXPECT_EQ(chart.GetStrHouseSystem(), "Corvatine");
}

// Gauquelin on the polar circle itself is inside its domain, but the library has no sectors
// there: the chart keeps the Corvatine cusps and becomes a Corvatine chart, as beyond the circle,
// with the log line and without the extreme-latitude notice.
TEST_F(ChartHouses, GauquelinOnThePolarCircleBecomesCorvatine) {
  testing_support::MessageCapture messages;
  for (double sign : {1.0, -1.0}) {
    // The obliquity depends on the date and not on the place, so a chart at latitude 0 supplies
    // it. The polar circle, at about 66.56 degrees, is then built from the chart's own value to
    // hit the limit exactly.
    auto probe = MakeInput(1999, 8, 11, 11, 3, 0, 24.0, 0);
    const double polar = sign * (90 - TChartObjects(nullptr, probe.get(), false).getObliquity());
    auto info = MakeInput(1999, 8, 11, 11, 3, 0, 24.0, polar);
    TChartObjects chart(nullptr, info.get(), false);
    double frame[13];
    for (int i = 1; i <= 12; ++i) frame[i] = chart.GetCuspLongitude(i);
    testing_support::LogScope log;
    chart.SetHouseSystem(hsGauquelin);
    EXPECT_TRUE(log.contains(" HouseSys:23 Lon:24 Lat:" + host::FloatToStr(polar) + " geom.:0 failed!")) << polar;
    EXPECT_EQ(chart.GetHouseSystem(), hsCorvatine) << polar;
    EXPECT_EQ(chart.GetStrHouseSystem(), "Corvatine") << polar;
    for (int i = 1; i <= 12; ++i) {
      EXPECT_EQ(chart.GetCuspLongitude(i), frame[i]) << polar << " cusp " << i;
      EXPECT_EQ(chart.getObjLongitude(38 + i), frame[i]) << polar << " cusp " << i;
    }
    // Just inside the circle the sectors exist and the chart stays Gauquelin.
    auto inside = MakeInput(1999, 8, 11, 11, 3, 0, 24.0, polar - sign * 1e-6);
    TChartObjects computed(nullptr, inside.get(), false);
    computed.SetHouseSystem(hsGauquelin);
    EXPECT_EQ(computed.GetHouseSystem(), hsGauquelin) << polar;
    EXPECT_EQ(computed.GetStrHouseSystem(), "Gauquelin = Placidus") << polar;
  }
  EXPECT_EQ(messages.count(), 0u);
}

TEST_F(ChartHouses, ExtremeLatitudeFallsBackToCorvatine) {
  testing_support::MessageCapture messages;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 80.0);
  TChartObjects chart(nullptr, info.get(), false);
  chart.setHousesDwada(1);
  // Computing again after the sub-cusps are switched on makes frame and sub the result of one and
  // the same computation.
  chart.ComputeChart();
  double frame[13], sub[145];
  for (int i = 1; i <= 12; ++i) frame[i] = chart.GetCuspLongitude(i);
  for (int k = 1; k <= 144; ++k) sub[k] = chart.GetCuspLongValueDwada(k);
  EXPECT_EQ(messages.count(), 0u);  // the frame itself has no limit
  const std::pair<THouseSystem, const char*> failing[] = {{hsPlacidus, "Placidus"},
                                                          {hsKoch, "Koch"},
                                                          {hsAlcabitius, "Alcabitius"},
                                                          {hsVedicPlacidus, "Vedic Placidus"},
                                                          {hsGauquelin, "Gauquelin = Placidus"}};
  for (const auto& [system, name] : failing) {
    const size_t shown = messages.count();
    chart.FHouseSystemTable[0][0] = system;
    const int change = chart.GetChangeCounter();
    // One call covers the attempt, the notice and the fallback, so the change counter rises by one
    // and not by two.
    chart.ComputeHouses(info.get(), system, info->GetChartJD(), 21.0, 80.0, 0, 1);
    EXPECT_EQ(chart.GetChangeCounter(), change + 1);
    // This has to be an ASSERT, because the next lines read the message at index shown, which
    // exists only if one was added.
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_EQ(messages.messages()[shown].first, "Error");
    EXPECT_EQ(messages.messages()[shown].second,
              std::string("The ") + name + " system of houses is not defined at extreme latitudes.");
    EXPECT_EQ(chart.FHouseSystemTable[0][0], hsCorvatine);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(chart.GetCuspLongitude(i), frame[i]);
    // The sub-cusps are the Corvatine ones, not the failing system's.
    for (int k = 1; k <= 144; ++k) EXPECT_EQ(chart.GetCuspLongValueDwada(k), sub[k]) << name << " " << k;
  }
  const size_t shown = messages.count();
  chart.SetShowMessages(false);
  // With messages off the same failure must stay silent.
  chart.ComputeHouses(info.get(), hsGauquelin, info->GetChartJD(), 21.0, 80.0, 0, 1);
  EXPECT_EQ(messages.count(), shown);
  // Exactly 90 - obliquity is not extreme: the library's G is asked, but it has no sectors
  // there (it answers Porphyry's), so the formula fails and the Corvatine cusps stay.
  testing_support::LogScope log;
  const double polar = 90 - chart.getObliquity();
  // The frame depends on latitude, so the cusps saved at 80 degrees cannot serve here and a new
  // reference is computed.
  chart.ComputeHouses(info.get(), hsCorvatine, info->GetChartJD(), 21.0, polar, 0, 1);
  double polarFrame[13];
  for (int i = 1; i <= 12; ++i) polarFrame[i] = chart.GetCuspLongitude(i);
  // The frame uses the latitude argument, but the system's formula reads the latitude of the
  // input, so an input for the polar latitude is needed as well.
  auto polarInfo = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, polar);
  chart.ComputeHouses(polarInfo.get(), hsGauquelin, info->GetChartJD(), 21.0, polar, 0, 1);
  EXPECT_EQ(messages.count(), shown);
  EXPECT_TRUE(log.contains(" HouseSys:23 Lon:21 Lat:" + host::FloatToStr(polar) + " geom.:0 failed!"));
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(chart.GetCuspLongitude(i), polarFrame[i]) << i;
  // Systems without a limit are computed at 80 degrees.
  chart.SetShowMessages(true);
  chart.SetHouseSystem(hsRegiomontanus);
  EXPECT_EQ(messages.count(), shown);
  EXPECT_EQ(chart.GetHouseSystem(), hsRegiomontanus);
  // A real change of cusp 2 shows that Regiomontanus was computed and the frame was not simply
  // kept.
  EXPECT_GT(AngDiff(chart.GetCuspLongitude(2), frame[2]), 1e-3);
}

TEST_F(ChartHouses, ForeignHousesOnAFixedFrame) {
  auto info = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
  TChartObjects own(nullptr, info.get(), false);
  // The foreign settings are written into the chart's input, so each chart gets its own; a shared
  // one would carry them into the chart used for comparison.
  auto info2 = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
  TChartObjects chart(nullptr, info2.get(), false);
  chart.SetUseForeignSectorPlane(true);
  chart.SetRAMCForeignHouses(123.25);
  chart.SetLatitudeForeignHouses(-33.0);
  chart.SetObliquityForeignHouses(23.5);
  chart.SetAltitudeAboveSeaForeignHouses(100);
  EXPECT_EQ(info2->ComputPart.RAMCForeignHouses, 123.25);
  EXPECT_TRUE(info2->ComputPart.UseForeignSectorPlane);
  chart.ComputeChart();
  double cusps[13], am[10];
  swe_houses_armc(123.25, -33.0, 23.5, 'U', cusps, am);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), cusps[i]), 1e-9) << i;
  // While foreign houses are in use, RAMC and house latitude report the foreign values, but the
  // bodies checked below keep the longitudes of the chart's own time.
  EXPECT_NEAR(chart.GetRAMC(), 123.25, 1e-9);
  EXPECT_EQ(chart.GetHouseLatitude(), -33.0);
  for (int o : {1, 2, 3, 10}) EXPECT_EQ(chart.getObjLongitude(o), own.getObjLongitude(o));
  // The RAMC default of -1 degree lies outside the circle and still gives the library's frame.
  chart.SetRAMCForeignHouses(-1);
  chart.ComputeChart();
  swe_houses_armc(359, -33.0, 23.5, 'U', cusps, am);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), cusps[i]), 1e-9) << i;
  // Switching off recomputes with the chart's own sky.
  chart.SetUseForeignSectorPlane(false);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart.GetCuspLongitude(i), own.GetCuspLongitude(i)), 1e-12);
}

TEST_F(ChartHouses, ForeignHousesFromAnotherChart) {
  auto a = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  auto b = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
  TChartObjects ca(nullptr, a.get(), false), cb(nullptr, b.get(), false);
  const double sun = cb.getObjLongitude(1);
  // The first chart gives the frame and the second takes it over: only cb is switched to foreign
  // houses, and its Sun stays.
  TChartObjects::utl_SetForeignHouses(&ca, &cb, false);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(cb.GetCuspLongitude(i), ca.GetCuspLongitude(i)), 1e-6) << i;
  EXPECT_EQ(cb.getObjLongitude(1), sun);
  EXPECT_FALSE(ca.GetUseForeignSectorPlane());
  EXPECT_TRUE(cb.GetUseForeignSectorPlane());
  testing_support::MessageCapture messages;
  // A chart without input has nothing to compute foreign houses from, which must end in one
  // message.
  TChartObjects lonely(nullptr);
  TChartObjects::utl_ComputeForeignHouses(&lonely);
  ASSERT_EQ(messages.count(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows, and the d
  // would be read as part of \xB9.
  EXPECT_EQ(messages.messages()[0].first, "B\xB3\xB9" "d!");
}

TEST_F(ChartHouses, OptionOneKeepsTheAngleLongitudes) {
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  double before[4];
  for (int i = 0; i < 4; ++i) before[i] = chart.getObjLongitude(19 + i);
  const double cusp39 = chart.getObjLongitude(39), pf = chart.getObjLongitude(64);
  chart.SetRAMC(10);
  // With option 1 the frame is built from the RAMC set just before, here 10 degrees, so the date
  // and the longitude can be 0. The cusps and the Ascendant's right ascension move, but the
  // longitudes of the objects checked stay.
  chart.ComputeHouses(info.get(), hsCorvatine, 0, 0, 52.25, 1, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chart.getObjLongitude(19 + i), before[i]);
  EXPECT_EQ(chart.getObjLongitude(39), cusp39);
  EXPECT_EQ(chart.getObjLongitude(64), pf);
  double cusps[13], am[10];
  swe_houses_armc(10, 52.25, chart.getObliquity(), 'U', cusps, am);
  EXPECT_LT(AngDiff(chart.GetCuspLongitude(1), cusps[1]), 1e-9);
  EXPECT_LT(AngDiff(chart.getObjRightAsc(19), chart.GetCuspRightAsc(1)), 1e-12);
  // An unknown option is reported and computes nothing.
  testing_support::MessageCapture messages;
  EXPECT_EQ(chart.HouseCorvatine(0, 0, 10, 2), -1);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.messages()[0].second, "Unrecognized option in CorvatineHouses()");
}

TEST_F(ChartHouses, NotFiniteInputIsLoggedAndLeavesTheChartUsable) {
  testing_support::LogScope log;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  const double asc = chart.getObjLongitude(19);
  const int change = chart.GetChangeCounter();
  chart.ComputeHouses(info.get(), hsCorvatine, info->GetChartJD(), 21.0, std::nan(""), 0, 1);
  EXPECT_TRUE(log.contains("ComputeHouses(...) 1.080 -->             TJD:"));
  // A failed computation still counts as a change.
  EXPECT_EQ(chart.GetChangeCounter(), change + 1);
  EXPECT_EQ(chart.getObjLongitude(19), asc);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(std::isfinite(chart.GetCuspLongitude(i)));
  const double ramc = chart.GetRAMC();
  chart.ComputeHouses(info.get(), hsCorvatine, std::nan(""), 21.0, 52.25, 0, 1);
  EXPECT_EQ(chart.GetRAMC(), ramc);
  EXPECT_EQ(chart.getObjLongitude(19), asc);
  // The chart computes normally afterwards.
  chart.ComputeHouses(info.get(), hsCorvatine, info->GetChartJD(), 21.0, 52.25, 0, 1);
  EXPECT_EQ(chart.getObjLongitude(19), asc);
  // A house-system formula that comes out not finite is logged as such; the frame's cusps stay
  // and the rest of the computation runs (the routine reads the input's latitude).
  double frame[13];
  for (int i = 1; i <= 12; ++i) frame[i] = chart.GetCuspLongitude(i);
  info->PlacePart.Latitude = std::nan("");
  // An impossible longitude as a marker: finding the frame's first cusp there later shows that the
  // cusp objects are written even after the formula failed.
  chart.setObjLongitude(39, -5);
  chart.ComputeHouses(info.get(), hsPellarin, info->GetChartJD(), 21.0, 52.25, 0, 1);
  EXPECT_TRUE(log.contains("TChartObjects::ComputeHouses(...) 1.060 -->  TJD:"));
  EXPECT_TRUE(log.contains(" HouseSys:15 Lon:21 Lat:52.25 geom.:0 failed!"));
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(chart.GetCuspLongitude(i), frame[i]) << i;
  EXPECT_EQ(chart.getObjLongitude(39), frame[1]);
  // Four calls of ComputeHouses were made since the counter was read, two of them with a frame
  // that could not be computed and one with a failing formula.
  EXPECT_EQ(chart.GetChangeCounter(), change + 4);
}

TEST_F(ChartHouses, VertexAndEastPointOnlyWhileOneOfTheirPairIsActive) {
  auto info = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
  TChartObjects chart(nullptr, info.get(), false);
  for (int o = 23; o <= 26; ++o) chart.SetActiveObjects(o, false);
  const auto recompute = [&] {
    // -7 lies outside the circle, so an object that still holds it was not computed.
    for (int o = 23; o <= 26; ++o) chart.setObjLongitude(o, -7);
    chart.ComputeHouses(info.get(), hsCorvatine, info->GetChartJD(), -74.0, 40.7, 0, 1);
  };
  recompute();
  for (int o = 23; o <= 26; ++o) EXPECT_EQ(chart.getObjLongitude(o), -7) << o;
  chart.SetActiveObjects(24, true);  // the Covertex alone brings the Vertex along
  recompute();
  double cusps[13], am[10];
  // Elements 3 and 4 of the second array are the Vertex and the equatorial Ascendant, which the
  // chart calls East Point. Neither depends on the house letter, so any letter without a latitude
  // limit would do.
  swe_houses_armc(chart.GetRAMC(), 40.7, chart.getObliquityHouses(), 'O', cusps, am);
  EXPECT_LT(AngDiff(chart.getObjLongitude(23), am[3]), 1e-7);
  EXPECT_LT(AngDiff(chart.getObjLongitude(24), am[3] + 180), 1e-7);
  EXPECT_EQ(chart.getObjLongitude(25), -7);
  EXPECT_EQ(chart.getObjLongitude(26), -7);
  chart.SetActiveObjects(24, false);
  chart.SetActiveObjects(26, true);  // the West Point alone brings the East Point along
  recompute();
  EXPECT_EQ(chart.getObjLongitude(23), -7);
  EXPECT_LT(AngDiff(chart.getObjLongitude(25), am[4]), 1e-9);
  EXPECT_LT(AngDiff(chart.getObjLongitude(26), am[4] + 180), 1e-9);
  // The East Point lies 90 degrees of right ascension after the meridian: a RAMC of 300 gives 30.
  EXPECT_LT(AngDiff(chart.getObjRightAsc(25), chart.GetRAMC() + 90), 1e-9);
  EXPECT_EQ(chart.getObjSpeed(25), 360);  // the angle points turn with the sky
}

TEST_F(ChartHouses, SavedValuesAndAxisMeaning) {
  TChartObjects chart(nullptr);
  chart.SetSavedValues();
  // The saved values divide the circle evenly into 144 parts of 2.5 degrees, from 0 for the first
  // to 357.5 for the last.
  for (int k = 1; k <= 144; ++k) EXPECT_EQ(chart.GetCuspSecDwLongVal(k), (k - 1) * 2.5);
  chart.AxesObjectsHaveNoMeaning();
  EXPECT_FALSE(chart.IsObjectActive(19));
  chart.AxesObjectsHaveMeaning();
  // Object numbers end at 98, so 99 is answered with -1, while the centre body 0 is valid and gets
  // 0.
  EXPECT_EQ(chart.ObjectInAbstractSectorSlice(99), -1);
  EXPECT_EQ(chart.ObjectInAbstractSectorSlice(0), 0);
}

}  // namespace
