// The daily ephemeris table against the ephemeris library: every cell of the year, the
// retrograde marks, the file against the console copy, and a file that cannot be written.
#include "AstroGraph/views/Efem.h"

#include <swephexp.h>

#include <cmath>
#include <set>
#include <sstream>

#include "calc/CalcFixture.h"
#include "support/LogScope.h"

using namespace calctest;

namespace {

struct Body {
  int object, body;
  const char* heading;
};
// Saturn and the true node run backwards part of the year.
const Body kBodies[] = {{1, SE_SUN, "Slon"},    {2, SE_MOON, "Ksie"},  {3, SE_MERCURY, "Merk"},
                        {7, SE_SATURN, "Satu"}, {12, SE_CERES, "Cere"}, {15, SE_TRUE_NODE, "TNN "}};

const char* const kSigns[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};

// "  15Ar07" or " R15Ar07": degrees within the sign, its abbreviation, minutes (both cut).
std::string ExpectedCell(double lon, double speed) {
  const int whole = static_cast<int>(std::floor(lon));
  const int minutes = static_cast<int>(std::floor((lon - whole) * 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%2d%s%02d", speed < 0 ? " R" : "  ", whole % 30, kSigns[whole / 30], minutes);
  return buf;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class EphemerisTable : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    clock_ = std::make_unique<testing_support::ClockScope>(testing_support::MakeNow(2021, 6, 15, 10, 30, 0, 2));
    table_ = std::make_unique<TEphemerides>(nullptr);
    table_->Console = &console_;
    TChartObjects& c = *table_->ChartObjects;
    c.SetChangeSavedState(true);
    for (int k = 0; k < kObjCount; ++k) c.DeactivateObject(k);
    for (const Body& b : kBodies) c.ActivateObject(b.object);
  }
  void TearDown() override {
    table_.reset();
    clock_.reset();
    CalcTest::TearDown();
  }
  std::unique_ptr<testing_support::ClockScope> clock_;
  std::unique_ptr<TEphemerides> table_;
  std::ostringstream console_;
};

}  // namespace

TEST_F(EphemerisTable, EveryCellOfTheYearAgainstTheLibrary) {
  ASSERT_TRUE(table_->TablicaEfemeryd());
  EXPECT_EQ(table_->PositionFormat, 1);
  const std::string file = dir_.read("efem.txt");
  EXPECT_EQ(file, console_.str());

  // Twelve months: a heading, the days, and between months a blank line; each month after the
  // first begins on a new page (a form feed before its heading).
  std::string heading = " Year/Mo/Dy ";
  for (const Body& b : kBodies) heading += std::string("  ") + b.heading + "  ";
  const std::vector<std::string> lines = SplitLines(file);
  ASSERT_EQ(lines.size(), 12u + 365u + 11u);
  EXPECT_EQ(file.back(), '\n');
  EXPECT_EQ(std::count(file.begin(), file.end(), '\f'), 11);

  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  size_t at = 0;
  int retrograde = 0;
  double jd = swe_julday(1999, 1, 1, 0.0, SE_GREG_CAL);
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    ASSERT_EQ(lines[at++], (month > 1 ? "\f" : "") + heading) << month;
    for (int day = 1; day <= days[month - 1]; ++day, jd += 1.0) {
      const std::string& line = lines[at++];
      char date[32];
      std::snprintf(date, sizeof date, " 1999-%02d-%02d ", month, day);
      ASSERT_EQ(line.substr(0, 12), date);
      ASSERT_EQ(line.size(), 12 + 8 * std::size(kBodies)) << line;
      for (size_t i = 0; i < std::size(kBodies); ++i) {
        double x[6];
        char err[256];
        const int flags = swe_calc_ut(jd, kBodies[i].body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
        ASSERT_TRUE(flags >= 0 && (flags & SEFLG_SWIEPH)) << err;
        EXPECT_EQ(line.substr(12 + 8 * i, 8), ExpectedCell(x[0], x[3])) << date << " object " << kBodies[i].object;
        retrograde += x[3] < 0;
      }
    }
    if (month < 12) {
      EXPECT_EQ(lines[at++], "");
    }
  }
  EXPECT_GT(retrograde, 100) << "the sample holds retrograde days";
}

TEST_F(EphemerisTable, OnlyTheSunAndMoonAndAnObjectWithoutAPosition) {
  TChartObjects& c = *table_->ChartObjects;
  for (const Body& b : kBodies)
    if (b.object > 2) c.DeactivateObject(b.object);
  c.ActivateObject(54);  // Interamnia: its ephemeris file is not installed
  c.ActivateObject(27);  // signs and cusps never get a column
  testing_support::MessageCapture messages;
  ASSERT_TRUE(table_->TablicaEfemeryd());
  const std::vector<std::string> lines = SplitLines(console_.str());
  EXPECT_EQ(lines[0], " Year/Mo/Dy   Slon    Ksie    Inte  ");
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(28), "  ------");
  // February has 28 days.
  const size_t feb = 1 + 31 + 1;  // January's heading, days and closing blank line
  ASSERT_LT(feb + 29, lines.size());
  EXPECT_EQ(lines[feb], "\f" + lines[0]);
  EXPECT_EQ(lines[feb + 28].substr(0, 12), " 1999-02-28 ");
  EXPECT_EQ(lines[feb + 29], "");
}

TEST_F(EphemerisTable, AFileThatCannotBeOpenedIsReported) {
  ASSERT_TRUE(host::MakeDirs(dir_.file("efem.txt")));  // a folder in the file's place
  testing_support::LogScope log;
  EXPECT_FALSE(table_->TablicaEfemeryd());
  EXPECT_TRUE(log.contains("efem.txt"));
  EXPECT_TRUE(console_.str().empty());
  EXPECT_EQ(table_->PositionFormat, 0);
}

// "15Ar07" back to degrees: the cell's lower edge; the position lies within the next minute.
double CellDegrees(const std::string& cell) {
  const int degrees = std::stoi(cell.substr(2, 2)), minutes = std::stoi(cell.substr(6, 2));
  const std::string sign = cell.substr(4, 2);
  int index = 0;
  while (index < 12 && sign != kSigns[index]) ++index;
  EXPECT_LT(index, 12) << cell;
  return index * 30 + degrees + minutes / 60.0;
}

TEST_F(EphemerisTable, EachDaysAxesAndPartOfFortuneAtTheChartsPlace) {
  // Asc, IC, Desc and MC and the Part of Fortune (Asc + Moon - Sun) of every day against the
  // library's houses at that day's sidereal time and obliquity, at three places.
  struct Place {
    double lon, lat;
  };
  const Place places[] = {{21.0, 52.25}, {-147.72, 64.8}, {151.21, -33.87}};
  const int objects[] = {1, 2, 19, 20, 21, 22, 64};
  TChartObjects& c = *table_->ChartObjects;
  for (const Body& b : kBodies) c.DeactivateObject(b.object);
  for (int o : objects) c.ActivateObject(o);
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  for (const Place& place : places) {
    SCOPED_TRACE(std::to_string(place.lon) + " " + std::to_string(place.lat));
    table_->ChartInfo->SetLongitude(place.lon);
    table_->ChartInfo->SetLatitude(place.lat);
    console_.str("");
    ASSERT_TRUE(table_->TablicaEfemeryd());
    std::vector<std::string> days;
    for (const std::string& line : SplitLines(console_.str()))
      if (line.size() > 5 && line.compare(0, 5, " 1999") == 0) days.push_back(line);
    ASSERT_EQ(days.size(), 365u);
    std::set<std::string> ascendants;
    double jd = swe_julday(1999, 1, 1, 0.0, SE_GREG_CAL);
    for (const std::string& line : days) {
      double nutation[6], sun[6], moon[6], cusps[13], ascmc[10];
      char err[256];
      ASSERT_GE(swe_calc(jd + swe_deltat(jd), SE_ECL_NUT, 0, nutation, err), 0) << err;
      ASSERT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, sun, err), 0) << err;
      ASSERT_GE(swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH, moon, err), 0) << err;
      // The mean sidereal time at the place.
      const double armc = swe_degnorm(swe_sidtime0(jd, nutation[0], 0) * 15 + place.lon);
      swe_houses_armc(armc, place.lat, nutation[0], 'O', cusps, ascmc);
      const double expected[] = {ascmc[0],
                                 swe_degnorm(ascmc[1] + 180),
                                 swe_degnorm(ascmc[0] + 180),
                                 ascmc[1],
                                 swe_degnorm(ascmc[0] + moon[0] - sun[0])};
      for (int i = 0; i < 5; ++i) {
        const std::string cell = line.substr(12 + 8 * (2 + i), 8);
        EXPECT_EQ(cell.substr(0, 2), "  ") << line;  // the axes carry no retrograde mark
        // Within the printed minute, give or take a second of arc.
        const double past = swe_difdeg2n(expected[i], CellDegrees(cell));
        EXPECT_TRUE(past > -1 / 3600.0 && past < 61 / 3600.0)
            << line.substr(0, 12) << " object " << objects[2 + i] << ": " << cell << " for " << expected[i];
      }
      ascendants.insert(line.substr(12 + 16, 8));
      jd += 1.0;
    }
    EXPECT_GT(ascendants.size(), 300u) << "the Ascendant moves from day to day";
  }
}
