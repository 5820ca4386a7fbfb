// House systems where their formulas meet their limits: the semi-arc divisions near and on the
// polar circles, Koch on the circle, the systems with a meridian axis at the poles, and the
// sidereal frames of the 144-cusp and Vedic families. One table; each row names what it checks.
// The frame rows run through a chart with foreign houses (RAMC, latitude and obliquity as given),
// so a fallback shows as the chart shows it: the Corvatine cusps, its name and the log line.
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/CalcFixture.h"
#include "houses/Housesystems.h"
#include "houses/Sweshouses.h"
#include "platform/Ephemeris.h"

using namespace calctest;

namespace {

constexpr double kEps = 23.4392911;  // the obliquity of every frame row
constexpr double kPolar = 90 - kEps;

double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }
double Rad(double deg) { return deg * M_PI / 180; }

// ---- The semi-arc divisions, written plainly (degrees) ----

// The ecliptic longitude on the hour circle of a right ascension.
double OnHourCircle(double ra) {
  return swe_degnorm(std::atan2(std::sin(Rad(ra)), std::cos(Rad(ra)) * std::cos(Rad(kEps))) * 180 / M_PI);
}

// The diurnal semi-arc of the ecliptic point on the hour circle of a right ascension (degrees):
// cos H = -tan(lat) tan(decl) with tan(decl) = tan(eps) sin(ra). In extended precision: where the
// point nearly grazes the horizon, next to the polar circles, H keeps only half the digits of
// cos H, and a division there moves by up to 35 times what its semi-arc does.
long double DiurnalSemiArc(long double ra, double lat) {
  const long double deg = 3.14159265358979323846264338327950288L / 180;
  const long double x = -std::tan(lat * deg) * std::tan(kEps * deg) * std::sin(ra * deg);
  return std::acos(std::fmax(-1.0L, std::fmin(1.0L, x))) / deg;
}

// The right ascension east of the meridian that lies the fraction f of its diurnal semi-arc past
// the RAMC, or (nocturnal) the fraction f of its nocturnal semi-arc before RAMC + 180: the zero,
// by bisection, of a miss that grows with the right ascension over the half circle.
double Division(double armc, double lat, double f, bool nocturnal) {
  const auto miss = [&](long double ra) {
    const long double day = DiurnalSemiArc(ra, lat);
    return nocturnal ? f * (180 - day) - (armc + 180 - ra) : (ra - armc) - f * day;
  };
  long double lo = armc, hi = armc + 180.0L;
  while (hi - lo > 1e-14L) {
    const long double mid = (lo + hi) / 2;
    (miss(mid) < 0 ? lo : hi) = mid;
  }
  return static_cast<double>((lo + hi) / 2);
}

// The 144 Placidus sub-cusps as divisions: entries 1..36 lie (36 - 12h - j)/36 of their nocturnal
// semi-arc before the IC, entries 37..72 opposite the points (12(h - 3) + j)/36 of their diurnal
// semi-arc past the MC (h the house less one, j the entry within it), 73..144 opposite 1..72.
// Entries 1 and 37 (fractions 1 and 0) are the frame's Ascendant and IC: -1 here.
std::vector<double> ExpectedPlacidus(double armc, double lat) {
  std::vector<double> e(145, -1.0);
  for (int k = 2; k <= 72; ++k) {
    if (k == 37) continue;
    const int h = (k - 1) / 12, j = (k - 1) % 12;
    if (h < 3)
      e[k] = OnHourCircle(Division(armc, lat, (36.0 - 12 * h - j) / 36, true));
    else
      e[k] = swe_degnorm(OnHourCircle(Division(armc, lat, (12.0 * (h - 3) + j) / 36, false)) + 180);
    e[k + 72] = swe_degnorm(e[k] + 180);
  }
  return e;
}

// ---- The table ----

enum class Check {
  PlacidusDivisions,  // Placidus cusps and sub-cusps, Vedic Placidus cusps: the divisions
  PlacidusGrazing,    // the same on the circle, where their points nearly graze the horizon
  SemiArcsUndefined,  // Placidus where some ecliptic points never rise: the named fallback
  KochOnTheCircle,    // cusps 10 and 4 on the MC and the IC, in order, or the named fallback
  AxesAtThePole,      // the same for a system with a meridian axis at latitude +-90
  SiderealFamilies,   // the 144-cusp and Vedic families against the library in one mode
};

struct PolarCase {
  Check check;
  double latitude;  // the frame's, degrees
  int value;        // the house system, or the sidereal mode
  std::string name;
};

void PrintTo(const PolarCase& c, std::ostream* os) { *os << c.name; }

std::string Hemisphere(double lat) { return lat < 0 ? "S" : "N"; }

std::vector<PolarCase> Table() {
  std::vector<PolarCase> t;
  const std::pair<double, const char*> below[] = {{1, "1"},     {0.5, "0_5"},  {0.1, "0_1"},
                                                  {0.01, "0_01"}, {1e-5, "1e_5"}, {0, "0"}};
  for (double sign : {1.0, -1.0})
    for (const auto& [d, text] : below) {
      const double lat = sign * (kPolar - d);
      t.push_back({Check::PlacidusDivisions, lat, hsPlacidus, "Placidus_" + Hemisphere(lat) + "_below_" + text});
    }
  for (double lat : {kPolar, -kPolar})
    t.push_back({Check::PlacidusGrazing, lat, hsPlacidus, "Placidus_" + Hemisphere(lat) + "_grazing"});
  t.push_back({Check::SemiArcsUndefined, 70, hsPlacidus, "Placidus_obliquity_minus_30"});
  t.push_back({Check::SemiArcsUndefined, -70, hsVedicPlacidus, "VedicPlacidus_obliquity_minus_30"});
  for (double lat : {kPolar, -kPolar}) t.push_back({Check::KochOnTheCircle, lat, hsKoch, "Koch_" + Hemisphere(lat)});
  const std::pair<THouseSystem, const char*> axes[] = {
      {hsRegiomontanus, "Regiomontanus"}, {hsCampanus, "Campanus"}, {hsAPCHouseSystem, "APC"}, {hsPellarin, "Pellarin"}};
  for (double lat : {90.0, -90.0})
    for (const auto& [system, text] : axes)
      t.push_back({Check::AxesAtThePole, lat, system, std::string(text) + "_" + Hemisphere(lat)});
  // The modes a chart offers (the library's 0..20 and the user's), each plain, on the ecliptic of
  // t0 and on the solar-system plane; and 34, which the library too keeps on the ecliptic of t0.
  std::vector<int> modes;
  for (int m = 0; m <= 20; ++m) modes.push_back(m);
  modes.push_back(SE_SIDM_USER);
  modes.push_back(SE_SIDM_GALALIGN_MARDYKS);
  const std::pair<int, const char*> planes[] = {{0, ""}, {SE_SIDBIT_ECL_T0, "_ecl_t0"}, {SE_SIDBIT_SSY_PLANE, "_ssy"}};
  for (int m : modes)
    for (const auto& [bit, text] : planes)
      t.push_back({Check::SiderealFamilies, 0, m | bit, "Sidereal_" + std::to_string(m) + text});
  return t;
}

class PolarHouses : public CalcTest, public ::testing::WithParamInterface<PolarCase> {
 protected:
  // A chart whose houses come from the frame of a given RAMC, latitude and obliquity.
  void MakeFrameChart(double lat, double eps) {
    info_ = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
    chart_ = std::make_unique<TChartObjects>(nullptr, info_.get(), false);
    chart_->SetUseForeignSectorPlane(true);
    chart_->SetLatitudeForeignHouses(lat);
    chart_->SetObliquityForeignHouses(eps);
    chart_->setHousesDwada(1);
  }
  void Compute(double armc, int system) {
    chart_->SetRAMCForeignHouses(armc);
    chart_->SetHouseSystem(static_cast<THouseSystem>(system));
  }
  // The Corvatine cusps and sub-cusps of the frame at an ARMC: what a fallback shows.
  struct Frame {
    double cusps[13], sub[145];
  };
  Frame CorvatineAt(double armc) {
    Compute(armc, hsCorvatine);
    Frame f;
    for (int i = 1; i <= 12; ++i) f.cusps[i] = chart_->GetCuspLongitude(i);
    for (int k = 1; k <= 144; ++k) f.sub[k] = chart_->GetCuspLongValueDwada(k);
    return f;
  }
  // The chart fell back: the Corvatine name, cusps and sub-cusps, and the log line of the
  // failing system.
  void ExpectNamedFallback(double armc, int system, const Frame& frame, const testing_support::LogScope& log,
                           size_t linesBefore) {
    EXPECT_EQ(chart_->GetHouseSystem(), hsCorvatine);
    EXPECT_EQ(chart_->GetStrHouseSystem(), "Corvatine");
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), linesBefore + 1) << armc;
    EXPECT_NE(lines.back().find("TChartObjects::ComputeHouses(...) 1.060 --> "), std::string::npos);
    EXPECT_NE(lines.back().find(" HouseSys:" + std::to_string(system) + " Lon:"), std::string::npos) << lines.back();
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(chart_->GetCuspLongitude(i), frame.cusps[i]) << armc << " " << i;
    for (int k = 1; k <= 144; ++k) EXPECT_EQ(chart_->GetCuspLongValueDwada(k), frame.sub[k]) << armc << " " << k;
  }
  // Cusps 10 and 4 on the chart's MC and IC, the houses in order round the circle once.
  void ExpectMeridianAndOrder(double armc) {
    const double mc = chart_->getObjLongitude(22);
    EXPECT_LT(AngDiff(chart_->GetCuspLongitude(10), mc), 1e-5) << armc;
    EXPECT_LT(AngDiff(chart_->GetCuspLongitude(4), mc + 180), 1e-5) << armc;
    double round = 0;
    for (int i = 1; i <= 12; ++i)
      round += swe_degnorm(chart_->GetCuspLongitude(i % 12 + 1) - chart_->GetCuspLongitude(i));
    EXPECT_NEAR(round, 360, 1e-6) << armc;
  }

  void PlacidusDivisions(double lat, const std::vector<double>& armcs, double tolerance);
  void SemiArcsUndefined(double lat, int system);
  void FallbackOrMeridian(double lat, int system);
  void SiderealFamilies(int mode);

  std::unique_ptr<TChartInfo> info_;
  std::unique_ptr<TChartObjects> chart_;
};

void PolarHouses::PlacidusDivisions(double lat, const std::vector<double>& armcs, double tolerance) {
  MakeFrameChart(lat, kEps);
  for (double armc : armcs) {
    const std::vector<double> e = ExpectedPlacidus(armc, lat);
    Compute(armc, hsPlacidus);
    ASSERT_EQ(chart_->GetHouseSystem(), hsPlacidus) << armc;
    for (int k = 1; k <= 144; ++k) {
      if (e[k] < 0) continue;
      EXPECT_LT(AngDiff(chart_->GetCuspLongValueDwada(k), e[k]), tolerance) << "armc " << armc << " sub-cusp " << k;
    }
    for (int i : {2, 3, 5, 6, 8, 9, 11, 12})
      EXPECT_LT(AngDiff(chart_->GetCuspLongitude(i), e[12 * (i - 1) + 1]), tolerance) << "armc " << armc << " cusp " << i;
    // The Vedic cusps lie in the middle of the Placidus houses: half a house (six sub-cusps) back.
    Compute(armc, hsVedicPlacidus);
    ASSERT_EQ(chart_->GetHouseSystem(), hsVedicPlacidus) << armc;
    for (int i = 1; i <= 12; ++i)
      EXPECT_LT(AngDiff(chart_->GetCuspLongitude(i), e[(12 * (i - 1) - 6 + 144) % 144 + 1]), tolerance)
          << "armc " << armc << " Vedic cusp " << i;
  }
}

// With a negative obliquity the extreme-latitude test lets the system through, but |tan(latitude)
// tan(obliquity)| is above 1: some ecliptic points never rise or set, and have no semi-arcs.
void PolarHouses::SemiArcsUndefined(double lat, int system) {
  MakeFrameChart(lat, -30);
  testing_support::LogScope log;
  for (double armc : {0.0, 123.4, 250.0}) {
    const Frame frame = CorvatineAt(armc);
    const size_t before = log.lines().size();
    Compute(armc, system);
    ExpectNamedFallback(armc, system, frame, log, before);
  }
}

// Every ARMC step: either the system's cusps with cusps 10 and 4 on the meridian, in order (and,
// at the poles, the library's own cusps of the letter), or the named fallback. Both occur.
void PolarHouses::FallbackOrMeridian(double lat, int system) {
  MakeFrameChart(lat, kEps);
  testing_support::LogScope log;
  int computed = 0, fellBack = 0;
  // The library's letter of the system (none for Koch, which the library has not on the circle,
  // and for Pellarin, whose letter the library gives to another system).
  const char letter = system == hsRegiomontanus ? 'R' : system == hsCampanus ? 'C' : system == hsAPCHouseSystem ? 'Y' : 0;
  // Koch holds at about half of the circle's ARMCs; at the poles the systems hold at 0 and 180.
  const double step = std::fabs(lat) == 90 ? 5 : 2.5;
  for (double armc = 0; armc < 360; armc += step) {
    const Frame frame = CorvatineAt(armc);
    const size_t before = log.lines().size();
    Compute(armc, system);
    if (chart_->GetHouseSystem() == system) {
      ++computed;
      EXPECT_EQ(log.lines().size(), before);
      ExpectMeridianAndOrder(armc);
      if (letter) {
        double lib[13], ascmc[10];
        swe_houses_armc(armc, lat, kEps, letter, lib, ascmc);
        for (int i = 1; i <= 12; ++i) EXPECT_LT(AngDiff(chart_->GetCuspLongitude(i), lib[i]), 1e-9) << armc << " " << i;
      }
    } else {
      ++fellBack;
      ExpectNamedFallback(armc, system, frame, log, before);
    }
  }
  EXPECT_GT(fellBack, 0);
  if (system != hsPellarin) {
    EXPECT_GT(computed, 0);  // Pellarin misses the MC at every pole frame
  }
}

// The families from a moment in one sidereal mode against the library's time-based houses: the
// library's U is every twelfth Corvatine sub-cusp, its P the families' P; the Vedic U lies half
// a house (six sub-cusps) back along the circle.
void PolarHouses::SiderealFamilies(int mode) {
  eph::Close();
  eph::SetEphePath(ORVANA_EPHE_DIR);
  eph::SetSidMode(mode, 2415020.5, 22.46);  // t0 and its ayanamsa serve the user's mode only
  const double places[][2] = {{21.0, 52.25}, {151.2, -33.9}};
  for (double jd : {2451545.3, 2469807.5})
    for (const auto& place : places) {
      double lib[13], lam[10], c[145], cam[10], v[13], vam[10];
      char serr[256];
      swe_houses_ex2(jd, SEFLG_SIDEREAL, place[1], place[0], 'U', lib, lam, nullptr, nullptr, serr);
      ASSERT_EQ(swehouses::swe_houses_ex_144(jd, SEFLG_SIDEREAL, place[1], place[0], 'U', c, cam), 0);
      for (int h = 1; h <= 12; ++h) EXPECT_LT(AngDiff(c[12 * (h - 1) + 1], lib[h]), 1e-9) << jd << " U " << h;
      for (int i = 0; i < 8; ++i) EXPECT_LT(AngDiff(cam[i], lam[i]), 1e-9) << jd << " angle " << i;
      swehouses::swe_houses_ex_vedic(jd, SEFLG_SIDEREAL, place[1], place[0], 'U', v, vam);
      for (int i = 1; i <= 12; ++i)
        EXPECT_LT(AngDiff(v[i], c[(12 * (i - 1) - 6 + 144) % 144 + 1]), 1e-9) << jd << " Vedic U " << i;
      swe_houses_ex2(jd, SEFLG_SIDEREAL, place[1], place[0], 'P', lib, lam, nullptr, nullptr, serr);
      swehouses::swe_houses_ex_vedic(jd, SEFLG_SIDEREAL, place[1], place[0], 'P', v, vam);
      swehouses::swe_houses_ex_144(jd, SEFLG_SIDEREAL, place[1], place[0], 'P', c, cam);
      for (int i = 1; i <= 12; ++i) {
        EXPECT_LT(AngDiff(v[i], lib[i]), 1e-9) << jd << " Vedic P " << i;
        EXPECT_LT(AngDiff(c[i], lib[i]), 1e-9) << jd << " 144 P " << i;
      }
    }
  eph::Close();
}

TEST_P(PolarHouses, Row) {
  const PolarCase& c = GetParam();
  switch (c.check) {
    case Check::PlacidusDivisions: {
      // ARMC 90 and 270 included: on the circle the ecliptic lies on the horizon at one of them.
      std::vector<double> armcs;
      for (double armc = 0; armc < 360; armc += 15) armcs.push_back(armc);
      PlacidusDivisions(c.latitude, armcs, 1e-9);
      break;
    }
    case Check::PlacidusGrazing: {
      // On the circle the solstice grazes the horizon; within a thousandth of a degree of this
      // ARMC the divisions' points lie next to it.
      std::vector<double> armcs;
      for (int i = -10; i <= 10; ++i) armcs.push_back((c.latitude > 0 ? 270 : 90) + i * 1e-4);
      PlacidusDivisions(c.latitude, armcs, 1e-9);
      break;
    }
    case Check::SemiArcsUndefined: SemiArcsUndefined(c.latitude, c.value); break;
    case Check::KochOnTheCircle:
    case Check::AxesAtThePole: FallbackOrMeridian(c.latitude, c.value); break;
    case Check::SiderealFamilies: SiderealFamilies(c.value); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, PolarHouses, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<PolarCase>& info) { return info.param.name; });

}  // namespace
