// The chart image request in-process: field rules, stage diagnostics on stderr only, the
// first chart's deferral, and the file copy without a response.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <regex>

#include "core/Chartsettings.h"
#include "WebTestSupport.h"

using webtest::FdCapture;
using webtest::MakeRequest;
using webtest::ReadGif;

namespace {

const char* const kFixed =
    "year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15";

// The fixed query with one field replaced (or added).
std::string With(const std::string& name, const std::string& value) {
  std::string q = kFixed;
  const size_t at = q.find(name + "=");
  if (at == std::string::npos) return q + "&" + name + "=" + value;
  const size_t end = q.find('&', at);
  return q.replace(at, end == std::string::npos ? std::string::npos : end - at, name + "=" + value);
}

class ChartImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    webtest::ResetWebState();
    clock_ = std::make_unique<testing_support::ClockScope>(testing_support::MakeNow(2024, 3, 10, 9, 15, 30));
    module_ = std::make_unique<TWebModule1>();
  }
  void TearDown() override {
    module_.reset();
    clock_.reset();
    webtest::ResetWebState();
  }

  // The GIF of a query (empty when nothing was sent) and what went to stderr.
  std::string Image(const std::string& query, std::string* err = nullptr) {
    host::CgiRequest rq = MakeRequest("/getimage", query);
    host::CgiResponse rs;
    FdCapture out(1), errCapture(2);
    module_->TestPrintWheel(&rq, &rs, false);
    EXPECT_EQ(out.Text(), "") << query;
    const std::string e = errCapture.Text();
    if (err) *err = e;
    if (!rs.ContentSet) return std::string();
    EXPECT_EQ(rs.ContentType, "image/gif");
    EXPECT_TRUE(rs.Sent);
    return rs.Content;
  }

  std::unique_ptr<testing_support::ClockScope> clock_;
  std::unique_ptr<TWebModule1> module_;
};

}  // namespace

TEST_F(ChartImageTest, FieldRules) {
  const std::string stage = "TWebModule1::TestPrintWheel() ";
  struct Case {
    std::string query;
    int width, height;
    bool transparent;
    std::string diagnostic;  // all of stderr: the stage that reports and the field that stopped it
  } cases[] = {
      {"", 480, 480, true, ""},
      {"width=50&height=99", 100, 100, true, ""},
      {"width=-7&height=100", 100, 100, true, ""},
      {"width=600&height=400", 600, 400, true, ""},
      {"width=100000&height=100", 8192, 100, true, ""},
      {"width=2147483647&height=-2147483648", 8192, 100, true, ""},
      {"width=abc&height=300&debug=1", 480, 480, true,
       stage + "1.020: unexpected error - field width = \"abc\": not a whole number\n"},
      {"width=200&height=&tm=0", 200, 480, true, stage + "1.020: unexpected error - field height = \"\": not a whole number\n"},
      {"tm=0", 480, 480, false, ""},
      {"tm=2", 480, 480, true, ""},
      {"tm=3", 480, 480, false, ""},
      {"ctype=", 480, 480, true, ""},
      {"ctype=xyz", 480, 480, true, stage + "1.030: unexpected error - field ctype = \"xyz\": not a whole number\n"},
      // The query cannot be split: every stage that reads it says so, naming the pair as it stands.
      {"width=%zz", 480, 480, true,
       stage + "1.010: unexpected error - field width = \"%zz\": malformed escape\n" + stage +
           "1.020: unexpected error - field width = \"%zz\": malformed escape\n" + stage +
           "1.030: unexpected error - field width = \"%zz\": malformed escape\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    const std::string gif = Image(c.query, &err);
    const webtest::GifInfo g = ReadGif(gif);
    EXPECT_EQ(g.width, c.width) << c.query;
    EXPECT_EQ(g.height, c.height) << c.query;
    EXPECT_EQ(g.transparent, c.transparent) << c.query;
    EXPECT_EQ(err, c.diagnostic) << c.query;
  }
}

// The field that stopped the reading is named after the stage's fixed text, on its one line,
// with its value made harmless and cut short. The fields after it are not read: a fractional
// zone leaves the chart at the date and time given, at the default place and in the host's zone.
TEST_F(ChartImageTest, FieldThatStopsTheReadingIsNamed) {
  const std::string stage = "TWebModule1::TestPrintWheel() 1.030: unexpected error - field ";
  const std::string date = "width=200&height=200&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0";
  struct Case {
    std::string query, line;
  } cases[] = {
      {date + "&zon1=5.5&dst1=0&lon1=77E13&lat1=28N37", stage + "zon1 = \"5.5\": not a whole number\n"},
      {With("year1", "19x0") + "&width=200&height=200", stage + "year1 = \"19x0\": not a whole number\n"},
      {With("dst1", "%0D%0A1.020:+forged%22%5C") + "&width=200&height=200", stage + "dst1 = \"\\x0d\\x0a1.020: forged\\x22\\x5c\": not a whole number\n"},
      {With("sec1", std::string(300, '9')) + "&width=200&height=200", stage + "sec1 = \"" + std::string(64, '9') + "... (300 bytes)\": not a whole number\n"},
      {With("lat1", "%0") + "&ctype=2000&mon2=%FF%1B%5B2J%",
       "TWebModule1::TestPrintWheel() 1.010: unexpected error - field lat1 = \"%0\": malformed escape\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_GT(ReadGif(Image(c.query, &err)).width, 0) << c.query;
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.line) << c.query;
  }
  EXPECT_TRUE(Image(date + "&zon1=5.5&dst1=0&lon1=77E13&lat1=28N37") == Image(date));
  EXPECT_TRUE(Image(date + "&zon1=5&dst1=0&lon1=77E13&lat1=28N37") != Image(date));
}

TEST_F(ChartImageTest, KindsAndDeterminism) {
  const std::string q = std::string(kFixed) + "&width=300&height=300";
  const std::string one = Image(q);
  // Compared as booleans: a failure must not print kilobytes of GIF.
  EXPECT_TRUE(Image(q) == one);
  EXPECT_TRUE(Image(q + "&ctype=1006") == one);
  EXPECT_TRUE(Image(q + "&ctype=1000") == one);
  const std::string fill = Image(q + "&ctype=7");
  EXPECT_TRUE(fill != one);
  EXPECT_LT(fill.size(), one.size());
  EXPECT_TRUE(Image(q + "&ctype=xyz") == fill);  // a bad kind stops before the wheel exists
  EXPECT_TRUE(Image(With("year1", "1991") + "&width=300&height=300") != one);
  // Debug texts sit at fixed rows from 483 on: below a 480-high image they vanish.
  const std::string q480 = std::string(kFixed) + "&width=480&height=480";
  EXPECT_TRUE(Image(q480 + "&debug=1") == Image(q480));
  const std::string q640 = std::string(kFixed) + "&width=480&height=640";
  EXPECT_TRUE(Image(q640 + "&debug=1") != Image(q640));
}

// Both charts are deferred from their creation and computed once when the deferral ends,
// from whatever input they got: the request's moment when no field changes it, the fields set
// before a malformed one.
TEST_F(ChartImageTest, EachChartIsComputedFromTheInputItGot) {
  const std::string place = "width=300&height=300&lon1=21E00&lat1=52N15";
  const std::string clock1 = "&year1=2024&mon1=3&day1=10&hour1=9&min1=15&sec1=30&zon1=1&dst1=0";
  const std::string now = Image(place);
  EXPECT_TRUE(now == Image(place + clock1));
  EXPECT_TRUE(now != Image(place + "&year1=2024&mon1=3&day1=10&hour1=10&min1=15&sec1=30&zon1=1&dst1=0"));

  const std::string two = place + clock1 + "&ctype=2000&lon2=0E00&lat2=51N30";
  // The second chart without a date: the request's day at 12:00:00.
  EXPECT_TRUE(Image(two) == Image(two + "&year2=2024&mon2=3&day2=10&hour2=12&min2=0&sec2=0"));
  // A malformed month: the year was set, the rest of the second chart's fields (its place
  // among them) were not.
  std::string err;
  const std::string partial = Image(two + "&year2=2000&mon2=x&day2=10", &err);
  EXPECT_NE(err.find("1.030"), std::string::npos);
  const std::string atHome = place + clock1 + "&ctype=2000";
  EXPECT_TRUE(partial == Image(atHome + "&year2=2000&mon2=3&day2=10&hour2=9&min2=15&sec2=30"));
  EXPECT_TRUE(partial != Image(atHome + "&year2=2024&mon2=3&day2=10&hour2=9&min2=15&sec2=30"));
}

// Each field of the second chart leaves its input as a computation right after it would: on
// the 29th of February a year without one turns the date into the 1st of March, so a month
// set next gives its 1st, and a malformed day leaves that.
TEST_F(ChartImageTest, SecondChartFieldsSettleOneByOne) {
  clock_.reset();
  clock_ = std::make_unique<testing_support::ClockScope>(testing_support::MakeNow(2024, 2, 29, 9, 15, 30));
  const std::string two = "width=300&height=300&year1=2024&mon1=3&day1=10&hour1=9&min1=15&sec1=30&ctype=2000";
  std::string err;
  const std::string partial = Image(two + "&year2=2023&mon2=1&day2=x", &err);
  EXPECT_NE(err.find("1.030"), std::string::npos);
  EXPECT_TRUE(partial == Image(two + "&year2=2023&mon2=1&day2=1&hour2=9&min2=15&sec2=30"));
  EXPECT_TRUE(partial != Image(two + "&year2=2023&mon2=1&day2=29&hour2=9&min2=15&sec2=30"));
}

// A two-chart request without a second date keeps the second chart at the request's moment
// and still computes the first chart from its fields.
TEST_F(ChartImageTest, FirstChartDeferralAlwaysEnds) {
  const std::string two = "&ctype=2000&width=300&height=300&lon2=0E00&lat2=51N30";
  std::string err;
  const std::string a = Image(std::string(kFixed) + two, &err);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(Image(With("year1", "1950") + two) != a);
  // The second chart's own date changes the image too.
  EXPECT_TRUE(Image(std::string(kFixed) + two + "&year2=2000&mon2=1&day2=1") != a);
  // A malformed first-chart field mid-way: the stage reports, the chart is still computed once.
  const std::string bad = Image(With("zon1", "x") + "&width=300&height=300", &err);
  EXPECT_NE(err.find("1.030"), std::string::npos);
  EXPECT_EQ(ReadGif(bad).width, 300);
  std::string other = With("zon1", "x");
  other.replace(other.find("year1=1990"), 10, "year1=1950");
  EXPECT_TRUE(Image(other + "&width=300&height=300") != bad);
}

// A field that stops the first chart's reading leaves the second chart out: its fields are not
// read, and its ring is not the request's moment either (the clock's day at 12:00 is what a
// second chart without fields would show).
TEST_F(ChartImageTest, FirstChartStopLeavesTheSecondChartOut) {
  const std::string size = "&width=300&height=300&ctype=2000";
  const std::string second = "&year2=2000&mon2=1&day2=1&hour2=12&min2=0&lon2=0E00&lat2=51N30";
  const std::string otherSecond = "&year2=2010&mon2=1&day2=1&hour2=12&min2=0&lon2=0E00&lat2=51N30";
  EXPECT_TRUE(Image(kFixed + size + second) != Image(kFixed + size + otherSecond));
  // The first chart as zon1=x leaves it: date and time given, the clock's zone (+1, no summer
  // time), the default place.
  const std::string first = "year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=0";
  EXPECT_TRUE(Image(With("zon1", "x") + "&width=300&height=300") == Image(first + "&width=300&height=300"));
  const std::string stopped = Image(With("zon1", "x") + size + second);
  EXPECT_TRUE(stopped == Image(With("zon1", "x") + size + otherSecond));
  EXPECT_TRUE(stopped != Image(first + size));
  EXPECT_TRUE(stopped != Image(first + size + "&year2=2024&mon2=3&day2=10&hour2=9&min2=15&sec2=30"));
  // An empty month with the whole date given stops the reading the same way.
  EXPECT_TRUE(Image(With("mon1", "") + size + second) == Image(With("mon1", "") + size + otherSecond));
}

TEST_F(ChartImageTest, BadDatesAndPlacesStillAnswer) {
  for (const char* extra : {"&mon1=0", "&mon1=13", "&day1=40", "&lat1=95N00", "&lat1=-95S00", "&lon1=999999E99",
                            "&year1=-99999999", "&year1=2147483647", "&sec1=99999999", "&zon1=2147483647",
                            "&ctype=2000&year2=0&mon2=99&day2=-1&lat2=91S00&hour2=-5",
                            // Time fields whose sum leaves the int range, in both charts.
                            "&hour1=25&min1=-1000000000&sec1=60&zon1=14&dst1=2147483647",
                            "&ctype=2000&year2=1990&mon2=6&day2=15&hour2=25&min2=-1000000000&sec2=60&zon2=14"
                            "&dst2=2147483647&hour1=25&min1=-1000000000&sec1=60&zon1=14&dst1=2147483647"}) {
    std::string q = std::string(kFixed) + "&width=200&height=200" + extra;
    const std::string gif = Image(q);
    EXPECT_EQ(ReadGif(gif).width, 200) << extra;
  }
}

TEST_F(ChartImageTest, WithoutResponseSavesTheFile) {
  testing_support::TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  host::CgiRequest rq = MakeRequest("/getimage", std::string(kFixed) + "&width=150&height=150");
  module_->TestPrintWheel(&rq, nullptr, false);
  std::filesystem::current_path(cwd);
  const std::string file = dir.read("test.gif");
  EXPECT_EQ(ReadGif(file).width, 150);
}

// One-chart wheels above 240 pixels use the standard design, which takes its object glyph
// scale from the settings; the miniature design at 240 and below does not.
TEST_F(ChartImageTest, StandardDesignAbove240MiniatureAtOrBelow) {
  for (int side : {240, 241}) {
    const std::string q = std::string(kFixed) + "&width=" + std::to_string(side) + "&height=" + std::to_string(side);
    theCS()->Chart1ObjGlyphSizeNoAsp = 3.0;
    const std::string usual = Image(q);
    theCS()->Chart1ObjGlyphSizeNoAsp = 1.0;
    const std::string small = Image(q);
    EXPECT_EQ(ReadGif(usual).width, side);
    EXPECT_EQ(usual == small, side == 240) << side;
  }
}

// Which query fields reach which chart: each row's two queries must give the same image, or
// must not.
TEST_F(ChartImageTest, ChartFieldPresenceRules) {
  const std::string place = "width=200&height=200&zon1=1&dst1=0&lon1=21E00&lat1=52N15";
  const std::string date = "&year1=1990&mon1=6&day1=15";
  const std::string bare = "width=200&height=200&lon1=21E00&lat1=52N15&year1=1990&mon1=6&day1=15&hour1=14&min1=0";
  const std::string two = "&ctype=2000&lon2=0E00&lat2=51N30&zon2=0&dst2=0&year2=1980&mon2=1&day2=2";
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      // Without "min1" the date is not applied at all: the chart keeps the request's moment.
      {place + date + "&hour1=14", place, true},
      {place + date + "&hour1=14&min1=0", place, false},
      {place + date + "&hour1=&min1=30", place + date + "&hour1=12&min1=30", true},
      {place + date + "&hour1=14&min1=30", place + date + "&hour1=12&min1=30", false},
      {place + date + "&hour1=14&min1=", place + date + "&hour1=14&min1=0", true},
      // An empty zone or summer time leaves the chart's own.
      {bare + "&zon1=", bare, true},
      {bare + "&zon1=", bare + "&zon1=5", false},
      {bare + "&dst1=", bare, true},
      {bare + "&dst1=", bare + "&dst1=3", false},
      // The second chart: hour 12 and minute 0 unless given.
      {place + date + "&hour1=14&min1=0" + two, place + date + "&hour1=14&min1=0" + two + "&hour2=12&min2=0", true},
      {place + date + "&hour1=14&min1=0" + two + "&hour2=", place + date + "&hour1=14&min1=0" + two, true},
      {place + date + "&hour1=14&min1=0" + two + "&hour2=18", place + date + "&hour1=14&min1=0" + two, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Image(c.a) == Image(c.b), c.same) << c.a << "\n" << c.b;
}

// Thirty seconds turn the houses far enough to show on a large wheel: without "sec1" the
// chart keeps the request's seconds (30), an empty "sec1" sets 0.
TEST_F(ChartImageTest, SecondsOfTheFirstChart) {
  const std::string q = "width=1600&height=1600&lon1=21E00&lat1=52N15&year1=1990&mon1=6&day1=15&hour1=14&min1=0";
  const std::string kept = Image(q), empty = Image(q + "&sec1=");
  EXPECT_TRUE(kept == Image(q + "&sec1=30"));
  EXPECT_TRUE(empty == Image(q + "&sec1=0"));
  EXPECT_TRUE(kept != empty);
}

// An ephemeris file the library cannot use costs the charts their objects: one line on stderr
// names it, per request and whatever the number of charts; the image is still sent.
TEST_F(ChartImageTest, DamagedEphemerisFileGivesOneLineOnStderr) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  fs::create_directory(dir.file("Ephe"));
  for (const auto& e : fs::directory_iterator(ORVANA_EPHE_DIR))
    if (e.path().filename() != "sepl_18.se1") fs::create_symlink(e.path(), dir.file("Ephe/") + e.path().filename().string());
  dir.write("Ephe/sepl_18.se1", "not an ephemeris");
  testing_support::ExeDirScope exe(dir.path());
  module_ = std::make_unique<TWebModule1>();
  for (const std::string extra : {"", "&ctype=2000&year2=2000&mon2=1&day2=1"}) {
    std::string err;
    const std::string gif = Image(std::string(kFixed) + "&width=200&height=200" + extra, &err);
    EXPECT_EQ(ReadGif(gif).width, 200) << extra;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("TWebModule1::TestPrintWheel(): ", 0), 0u) << err;
    EXPECT_NE(err.find(dir.file("Ephe/sepl_18.se1") + " is damaged"), std::string::npos) << err;
    EXPECT_EQ(gif.find("damaged"), std::string::npos);
  }
}

// Files Debian does not ship cost objects on ordinary requests (Proserpina, Ceres outside
// 1800-2399): expected, so nothing on stderr, request after request.
TEST_F(ChartImageTest, FilesDebianDoesNotShipWriteNothing) {
  for (const std::string& q : {With("year1", "1600"), With("year1", "2450"),
                              std::string(kFixed) + "&ctype=2000&year2=1500&mon2=1&day2=1"}) {
    std::string err;
    EXPECT_EQ(ReadGif(Image(q + "&width=200&height=200", &err)).width, 200) << q;
    EXPECT_EQ(err, "") << q;
  }
}

// A date beyond the dates the ephemeris covers costs the wheel its planets: one line on stderr
// per request names the date (UT) and the span the ephemeris covers, whatever the number of
// planets and charts; the image is still sent. A date inside the span writes nothing.
TEST_F(ChartImageTest, DateBeyondTheEphemerisGivesOneLine) {
  const std::string place = "width=200&height=200&hour1=12&min1=0&sec1=0&dst1=0&lon1=21E00&lat1=52N15";
  const std::string head = "TWebModule1::TestPrintWheel\\(\\): no planet positions for ";
  // The library's span: the analytic ephemeris reaches from late February of the year -3001
  // (3002 BC) to late April 3003.
  const std::string covers = ": the ephemeris covers -3001-02-27 03:1\\d UT to 3003-04-28 23:0\\d UT\n";
  struct Case {
    std::string date, line;  // the line as a regular expression, "" for none
  } cases[] = {
      {"&year1=3002&mon1=12&day1=31&zon1=0", ""},
      {"&year1=3003&mon1=1&day1=1&zon1=0", ""},
      {"&year1=-3001&mon1=3&day1=1&zon1=0", ""},
      {"&year1=3003&mon1=6&day1=15&zon1=0", head + "3003-06-15 12:00 UT" + covers},
      {"&year1=-3500&mon1=1&day1=1&zon1=0", head + "-3500-01-01 12:00 UT" + covers},
      // Local time, one hour east: the date is said in UT.
      {"&year1=-3500&mon1=1&day1=1&zon1=1", head + "-3500-01-01 11:00 UT" + covers},
      // Two charts beyond: still one line, each date once.
      {"&year1=-3500&mon1=1&day1=1&zon1=0&ctype=2000&year2=4000&mon2=1&day2=1&zon2=0&dst2=0",
       head + "-3500-01-01 12:00 UT and 4000-01-01 12:00 UT" + covers},
      {"&year1=-3500&mon1=1&day1=1&zon1=0&ctype=2000&year2=-3500&mon2=1&day2=1&zon2=0&dst2=0",
       head + "-3500-01-01 12:00 UT" + covers},
  };
  for (const Case& c : cases) {
    std::string err;
    const std::string gif = Image(place + c.date, &err);
    EXPECT_EQ(ReadGif(gif).width, 200) << c.date;
    if (c.line.empty())
      EXPECT_EQ(err, "") << c.date;
    else
      EXPECT_TRUE(std::regex_match(err, std::regex(c.line))) << c.date << "\n" << err;
  }
}
