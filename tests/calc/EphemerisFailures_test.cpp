// Ephemeris errors that cost a chart its objects are listed with the library's text; a file
// that Debian does not ship is expected to be absent and not listed; a date beyond the dates
// the ephemeris covers is kept with the span it covers.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "CalcFixture.h"

using namespace calctest;

namespace {

class EphemFailureTest : public CalcTest {
 protected:
  // An ephemeris folder of links to Debian's files, with 'damaged' written in place of one
  // (or, without 'write', left out).
  void UseEphemeris(const std::string& damagedName = "", const std::string& damagedBytes = "", bool write = true) {
    namespace fs = std::filesystem;
    const std::string folder = dir_.path() + "Ephe" + std::to_string(folders_++) + "/";
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(EpheDir())) {
      const std::string name = e.path().filename().string();
      if (name == damagedName) continue;
      fs::create_symlink(e.path(), folder + name);
    }
    if (write && !damagedName.empty()) std::ofstream(folder + damagedName, std::ios::binary) << damagedBytes;
    TChartObjects::AstroSwissEphemPath = folder;
    TChartObjects::swephSetPath();
  }
  int folders_ = 0;
};

}  // namespace

// Files Debian does not ship (a numbered asteroid's, the main asteroids' of other centuries)
// are absent by design and not listed; a shipped file that is missing is.
TEST_F(EphemFailureTest, AbsentFilesAreListedOnlyWhenDebianShipsThem) {
  struct Case {
    const char* what;
    const char* missing;  // a file taken out of the folder, or ""
    int year;
    int lost;             // an object without position
    const char* listed;   // the file named in the list, or "" for an empty list
  } const cases[] = {
      {"Debian's files: Proserpina is a numbered asteroid", "", 1990, 11, ""},
      {"before 1800 Ceres needs a file Debian does not ship", "", 1600, 12, ""},
      {"after 2399 likewise", "", 2450, 12, ""},
      {"the main-asteroid file of 1800-2399 is missing", "seas_18.se1", 1990, 12, "seas_18.se1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    UseEphemeris(k.missing, "", false);
    auto info = MakeInput(k.year, 6, 15, 12, 30, 0, 21, 52.25);
    TChartObjects c(nullptr, info.get(), false);
    EXPECT_GE(c.getObjLongitude(1), 0);  // the planets fall back to the analytic ephemeris
    EXPECT_FALSE(c.GetPosValid(k.lost));
    EXPECT_NE(c.GetEphemErrorText().find("not found"), std::string::npos) << c.GetEphemErrorText();
    const auto& failures = c.GetEphemFailures();
    if (*k.listed == 0) {
      EXPECT_TRUE(failures.empty()) << failures.front().Text;
    } else {
      ASSERT_FALSE(failures.empty());
      for (const auto& f : failures) EXPECT_NE(f.Text.find(k.listed), std::string::npos) << f.Text;
      EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [&](const auto& f) { return f.Object == k.lost; }));
    }
  }
}

TEST_F(EphemFailureTest, DamagedPlanetFileIsListedWithItsName) {
  std::string sepl;
  {
    std::ifstream in(EpheDir() + "sepl_18.se1", std::ios::binary);
    sepl.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& bytes : {sepl.substr(0, 1000), std::string(), std::string(4000, '\x5a')}) {
    UseEphemeris("sepl_18.se1", bytes);
    auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21, 52.25);
    TChartObjects c(nullptr, info.get(), false);
    EXPECT_EQ(c.getObjLongitude(1), -1);
    const auto& failures = c.GetEphemFailures();
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].Object, 1);  // the Sun first, in object order
    EXPECT_NE(failures[0].Text.find("sepl_18.se1"), std::string::npos) << failures[0].Text;
    for (const auto& f : failures) EXPECT_FALSE(c.GetPosValid(f.Object)) << f.Object;
    // A new computation starts a new list.
    UseEphemeris();
    info->SetDay(16);
    EXPECT_GE(c.getObjLongitude(1), 0);
    EXPECT_TRUE(c.GetEphemFailures().empty());
  }
}

// The span of dates in which the library gives the Sun a position, as the context finds it,
// against swetest at two minutes inside and outside each end (the bisection stops within one).
TEST_F(EphemFailureTest, CoveredSpanAgreesWithSwetest) {
  ORVANA_NEEDS_PROGRAM("swetest");
  double first = 0, last = 0;
  ASSERT_TRUE(GetSharedSwissEphemeris()->CoveredSpan(0, eph::kFlgSwiEph | eph::kFlgSpeed, first, last));
  // The analytic ephemeris reaches about 3000 years on either side of the present.
  EXPECT_GT(first, 2451545.0 - 5100 * 365.25);
  EXPECT_LT(last, 2451545.0 + 1100 * 365.25);
  const double twoMinutes = 2.0 / 1440;
  for (const auto& [jd, covered] : {std::pair{first - twoMinutes, false}, {first + twoMinutes, true},
                                    {last - twoMinutes, true}, {last + twoMinutes, false}}) {
    char cmd[512];
    std::snprintf(cmd, sizeof cmd, "env -u SE_EPHE_PATH swetest -bj%.9f -ut -edir%s -tidacc%.4f -p0 -fPl -head 2>&1", jd,
                  ORVANA_EPHE_DIR, TSwissEphemeris::kDefaultTidalAcceleration);
    const std::string out = testing_support::RunCommand(cmd);
    EXPECT_EQ(out.find("error:") == std::string::npos, covered) << cmd << "\n" << out;
  }
}

// A date beyond the dates the ephemeris covers costs the planets and the Moon their positions
// (the library falls back to its analytic ephemeris, which does not reach it either): the
// chart keeps the date and the span instead of listing failures. Inside the span, also where
// the asteroids have no file, nothing is kept.
TEST_F(EphemFailureTest, DateBeyondTheEphemerisIsKeptWithTheSpan) {
  UseEphemeris();
  double first = 0, last = 0;
  GetSharedSwissEphemeris()->CoveredSpan(0, eph::kFlgSwiEph | eph::kFlgSpeed, first, last);
  struct Case {
    int year, month, day;
    bool beyond;
  } const cases[] = {
      {3002, 12, 31, false}, {3003, 1, 1, false}, {3003, 6, 15, true}, {12000, 1, 1, true},
      {1600, 6, 15, false},  {-3001, 3, 1, false}, {-3001, 2, 20, true}, {-3500, 1, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + "-" + std::to_string(k.day));
    auto info = MakeInput(k.year, k.month, k.day, 12, 0, 0, 21, 52.25);
    TChartObjects c(nullptr, info.get(), false);
    const auto& beyond = c.GetDateBeyondEphemeris();
    ASSERT_EQ(beyond.has_value(), k.beyond);
    EXPECT_EQ(c.getObjLongitude(1) < 0, k.beyond);  // the Sun
    EXPECT_EQ(c.getObjLongitude(2) < 0, k.beyond);  // the Moon
    EXPECT_GE(c.getObjLongitude(13), 0);            // the mean node needs no file
    EXPECT_TRUE(c.GetEphemFailures().empty()) << c.GetEphemFailures().front().Text;
    if (k.beyond) {
      EXPECT_EQ(beyond->JD, info->GetChartJD());
      EXPECT_EQ(beyond->First, first);
      EXPECT_EQ(beyond->Last, last);
      EXPECT_TRUE(beyond->JD < first || beyond->JD > last);
      // A computation inside the span forgets it.
      info->SetYear(2000);
      EXPECT_FALSE(c.GetDateBeyondEphemeris().has_value());
      EXPECT_GE(c.getObjLongitude(1), 0);
    }
  }
}
