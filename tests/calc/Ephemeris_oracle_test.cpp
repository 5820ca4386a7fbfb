// Positions of a computed chart against the swetest program and libswe itself.
#include <swephexp.h>

#include <cmath>
#include <functional>

#include "CalcFixture.h"
#include "platform/Ephemeris.h"

using namespace calctest;

namespace {

// Folds the difference into 0 to 180 degrees, so that positions on either side of 0 Aries compare
// as neighbours: 359 and 1 give 358, which becomes 2.
double AngDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Longitude comes before latitude, in degrees with west and south negative, the order in which
// MakeInput takes them.
struct Moment {
  int y, mo, d, h, mi, s;
  double lon, lat;
};

// Dates across the span of the shipped files, at three places in turn.
const Moment kMoments[] = {
    {1801, 3, 15, 6, 30, 0, 21.0, 52.25},     {1899, 12, 31, 23, 59, 30, -58.38, -34.6},
    {1969, 7, 20, 20, 17, 0, 18.95, 69.65},   {2000, 1, 1, 12, 0, 0, 21.0, 52.25},
    {2024, 2, 29, 3, 4, 5, -58.38, -34.6},    {2150, 6, 30, 18, 0, 0, 18.95, 69.65},
    {2398, 11, 11, 11, 11, 11, 21.0, 52.25},
};

// Our objects in the order of the swetest body codes "0123456789mtAF".
const int kObjects[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 15, 17, 12};
// Row k of swetest's answer is checked against kObjects[k], so both lists must change together.
// The tests also rely on the positions: 'm' and 't' give rows 10 and 11, from which the south
// nodes are derived.
const char* const kBodies = "0123456789mtAF";

// lon, lat, distance, speed, right ascension, declination
void ExpectRow(const TChartObjects& c, int n, const std::vector<double>& e, bool south, const std::string& what) {
  // A fatal failure leaves only this helper, which keeps the indexing below in range; the calling
  // test goes on with its next row.
  ASSERT_EQ(e.size(), 6u) << what;
  // The south node is the point opposite the north one: longitude and right ascension turn by 180
  // degrees, latitude and declination change sign, distance and speed stay. A north node at 200 is
  // expected as 380, reduced to 20.
  double lon = south ? std::fmod(e[0] + 180.0, 360.0) : e[0];
  double lat = south ? -e[1] : e[1];
  double ra = south ? std::fmod(e[4] + 180.0, 360.0) : e[4];
  double dec = south ? -e[5] : e[5];
  EXPECT_LT(AngDiff(c.getObjLongitude(n), lon), 1e-6) << what << " obj " << n;
  EXPECT_NEAR(c.getObjLatitude(n), lat, 1e-6) << what << " obj " << n;
  EXPECT_NEAR(c.GetObjDistance(n), e[2], 1e-8) << what << " obj " << n;
  EXPECT_NEAR(c.getObjSpeed(n), e[3], 1e-6) << what << " obj " << n;
  EXPECT_LT(AngDiff(c.getObjRightAsc(n), ra), 1e-6) << what << " obj " << n;
  EXPECT_NEAR(c.getObjDeclin(n), dec, 1e-6) << what << " obj " << n;
  // The library can answer from its analytic ephemeris when a file fails; the returned flags show
  // that even where the numbers would agree.
  EXPECT_TRUE(c.GetObjEphemFlags(n) & eph::kFlgSwiEph) << what << " obj " << n << " fell back";
}

class EphemerisOracle : public CalcTest {
 protected:
  // A chart with the nodes, Lilith and Selena on, computed once.
  std::unique_ptr<TChartObjects> Chart(TChartInfo* info) {
    auto c = std::make_unique<TChartObjects>(nullptr, true);
    c->setChartInfo(info);
    c->SetActiveGroupMoonNodes(true);
    // Comes last, so that the single computation already sees the moment and the node switch.
    c->SetRefreshLater(false);
    return c;
  }
};

}  // namespace

TEST_F(EphemerisOracle, ObjectsZeroToEighteenMatchSwetestAcrossDatesAndPlaces) {
  ORVANA_NEEDS_PROGRAM("swetest");
  for (const Moment& m : kMoments) {
    auto info = MakeInput(m.y, m.mo, m.d, m.h, m.mi, m.s, m.lon, m.lat);
    auto c = Chart(info.get());
    const double jd = info->GetChartJD();
    const std::string what = "jd " + std::to_string(jd);
    // The six letters fix the column order that ExpectRow reads by index.
    auto rows = RunSwetest(jd, kBodies, "lbRsad");
    ASSERT_EQ(rows.size(), 14u) << what;
    for (int k = 0; k < 14; ++k) ExpectRow(*c, kObjects[k], rows[k].v, false, what);
    // South nodes from the north nodes.
    ExpectRow(*c, 14, rows[10].v, true, what + " mean south node");
    ExpectRow(*c, 16, rows[11].v, true, what + " true south node");
    // Earth is the centre: no position.
    EXPECT_EQ(c->getObjLongitude(0), -1);
    // Selena by its own formula, against the White Moon of swetest. The formula runs on the
    // chart's UT day, the library on TT: delta T adds its share of the daily motion.
    auto sel = RunSwetest(jd, "Z", "l", "-nonut");
    ASSERT_EQ(sel.size(), 1u);
    // swe_deltat returns days, so multiplying by degrees per day gives degrees. Around 2000 delta
    // T is about 64 s, or 0.00074 day, which allows about 0.0001 degree on top of the fixed
    // tolerance; it grows for dates far from the present.
    const double lag = std::fabs(swe_deltat(jd)) * 0.1408225;
    EXPECT_LT(AngDiff(c->getObjLongitude(18), sel[0].v[0]), 2e-4 + lag) << what;
    EXPECT_EQ(c->getObjLatitude(18), 0);
    EXPECT_DOUBLE_EQ(c->getObjSpeed(18), 0.1408225);
  }
}

TEST_F(EphemerisOracle, HeliocentricTrueTopocentricAndSiderealCases) {
  ORVANA_NEEDS_PROGRAM("swetest");
  auto info = MakeInput(1987, 5, 17, 14, 45, 0, 21.0, 52.25);
  // Matches the zero altitude at the end of the -topo argument below; topocentric positions depend
  // on it.
  info->setAltitudeAboveSea(0);
  const char* bodies = "0123456789";
  const int objs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    const char* name;
    std::function<void(TChartObjects&)> set;
    std::string swetestArgs;
  };
  char topo[80];
  std::snprintf(topo, sizeof topo, "-topo%.6f,%.6f,0", 21.0, 52.25);
  const Case cases[] = {
      {"true", [](TChartObjects& c) { c.SetTruePositions(true); }, "-true"},
      {"topo", [](TChartObjects& c) { c.SetTopoPositions(true); }, topo},
      {"lahiri",
       [](TChartObjects& c) {
         c.SetSiderZodiacType(1);
         c.SetUseSiderZodiac(true);
       },
       "-sid1"},
      {"a type outside the library's modes after another mode",
       [](TChartObjects& c) {
         // Expected to give the same positions as mode 0. The Lahiri case runs just before, so a
         // mode left over from it would show as a mismatch.
         c.SetSiderZodiacType(30);
         c.SetUseSiderZodiac(true);
       },
       "-sid0"},
      {"fagan on the ecliptic of t0",
       [](TChartObjects& c) {
         // The swetest argument joins the option -sidt0 and the mode number 0.
         c.SetSiderZodiacType(0);
         c.SetSiderZodiacRotated(1);
         c.SetUseSiderZodiac(true);
       },
       "-sidt00"},
      {"user mode",
       [](TChartObjects& c) {
         c.SetSiderZodiacType(kSiderUserDefined);
         // The reference date and the ayanamsa of 25 degrees are repeated in the swetest argument
         // and must change with it.
         c.SetAyanamsa_T0(2451545.0);
         c.SetAyanamsa_T0_Shift(25.0);
         c.SetUseSiderZodiac(true);
       },
       "-sidudef2451545.0,25.0"},
  };
  for (const Case& cs : cases) {
    auto c = std::make_unique<TChartObjects>(nullptr, true);
    c->setChartInfo(info.get());
    // Options are applied before the refresh is released, and each case has a chart of its own, so
    // no chart setting carries over to the next.
    cs.set(*c);
    c->SetRefreshLater(false);
    auto rows = RunSwetest(info->GetChartJD(), bodies, "lbRsad", cs.swetestArgs);
    ASSERT_EQ(rows.size(), 10u) << cs.name;
    for (int k = 0; k < 10; ++k) ExpectRow(*c, objs[k], rows[k].v, false, cs.name);
    // Sidereal is decided by exclusion: a further tropical case must be named here too, or its
    // flag check fails.
    const bool sidereal = std::string(cs.name) != "true" && std::string(cs.name) != "topo";
    EXPECT_EQ((c->GetObjEphemFlags(1) & eph::kFlgSidereal) != 0, sidereal) << cs.name;
  }
  // Heliocentric: the Sun is the centre and has no position.
  ResetCalcState();
  TChartObjects c(nullptr, info.get(), false);
  c.SetCoordsCenterBody(oSun);
  auto rows = RunSwetest(info->GetChartJD(), "23456789", "lbRsad", "-hel");
  ASSERT_EQ(rows.size(), 8u);
  // The body list starts at Mercury, since the Sun has no heliocentric position, so row 0 belongs
  // to object 3 and row 7 to object 10.
  for (int k = 0; k < 8; ++k) ExpectRow(c, 3 + k, rows[k].v, false, "heliocentric");
  EXPECT_EQ(c.getObjLongitude(1), -1);
  EXPECT_EQ(c.getObjRightAsc(1), -1);
  EXPECT_FALSE(c.GetObjMeaning(1));
  // With the Sun as centre, Earth becomes an object with a meaning, while the Sun loses its own.
  EXPECT_TRUE(c.GetObjMeaning(0));
}

TEST_F(EphemerisOracle, MissingAsteroidFileLeavesOnlyThatObjectWithoutPosition) {
  testing_support::LogScope log;
  auto info = MakeInput(2000, 1, 1, 12, 0, 0, 21.0, 52.25);
  TChartObjects c(nullptr, info.get(), false);
  EXPECT_EQ(c.getObjLongitude(11), -1);
  EXPECT_EQ(c.getObjRightAsc(11), -1);
  EXPECT_FALSE(c.GetPosValid(11));
  EXPECT_FALSE(c.IsObjectActive(11));
  EXPECT_FALSE(c.GetEphemErrorText().empty());
  // Exactly one error line is expected, naming object 11: a second line would mean that another
  // object failed or that the same failure was logged twice.
  int lines = 0;
  for (const std::string& l : log.lines()) {
    if (l.find("SwissEphem error") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.find("obj= 11: "), std::string::npos) << l;
    }
  }
  EXPECT_EQ(lines, 1);
  for (int n = 1; n <= 12; ++n) {
    if (n == 11) continue;
    EXPECT_TRUE(c.GetPosValid(n)) << n;
    EXPECT_GE(c.getObjLongitude(n), 0) << n;
  }
  for (int n = 19; n <= 22; ++n) EXPECT_GE(c.getObjLongitude(n), 0) << n;
}

TEST_F(EphemerisOracle, SharedAndPrivateContextsAlternate) {
  ORVANA_NEEDS_PROGRAM("swetest");
  testing_support::TempDir empty;
  auto info = MakeInput(1955, 10, 3, 4, 0, 0, 21.0, 52.25);
  TChartObjects::swephSetPath();
  TChartObjects shared(nullptr, info.get(), false);
  // Switched only after the shared chart exists, so that just the next chart creates its own
  // context, with the empty folder as its path.
  TChartObjects::UseGlobalSwissEphemObject = false;
  TChartObjects::AstroSwissEphemPath = empty.path();
  TChartObjects priv(nullptr, info.get(), false);
  ASSERT_TRUE(priv.GetOwnsSwissEphemeris());
  ASSERT_FALSE(shared.GetOwnsSwissEphemeris());
  const double jd = info->GetChartJD();
  auto swe = RunSwetest(jd, "0123456789", "lbRsad");
  // With no files to read, the private chart must match swetest's analytic ephemeris.
  auto mos = RunSwetest(jd, "0123456789", "lbRsad", "-emos");
  ASSERT_EQ(swe.size(), 10u);
  ASSERT_EQ(mos.size(), 10u);
  // The second round computes the shared chart after the private one has used its empty path, so a
  // path or an open file leaking between the contexts would show.
  for (int round = 0; round < 2; ++round) {
    shared.ComputeChart();
    for (int k = 0; k < 10; ++k) ExpectRow(shared, k + 1, swe[k].v, false, "shared");
    priv.ComputeChart();
    for (int k = 0; k < 10; ++k) {
      EXPECT_TRUE(priv.GetObjEphemFlags(k + 1) & eph::kFlgMosEph) << k;
      EXPECT_FALSE(priv.GetObjEphemFlags(k + 1) & eph::kFlgSwiEph) << k;
      EXPECT_LT(AngDiff(priv.getObjLongitude(k + 1), mos[k].v[0]), 1e-6) << k;
      EXPECT_NEAR(priv.getObjLatitude(k + 1), mos[k].v[1], 1e-6) << k;
    }
  }
  // Ceres needs its file: none in the empty folder.
  EXPECT_EQ(priv.getObjLongitude(12), -1);
  EXPECT_GE(shared.getObjLongitude(12), 0);
}
