// Shared set-up of the chart-calculation tests: a clean process state, a temporary program
// folder, the ephemeris folder of the build, and helpers to make chart inputs and to ask
// the swetest program.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/ChartView.h"
#include "calc/Chartdata.h"
#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "platform/Paths.h"
#include "support/LogScope.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace calctest {

inline std::string EpheDir() { return std::string(ORVANA_EPHE_DIR) + "/"; }

// Resets everything process-wide that the calculation touches.
inline void ResetCalcState() {
  unsetenv("SE_EPHE_PATH");
  testing_support::ResetCoreState();
  ResetSwissEphemerisForTests();
  closeTheVirtObjRecs();
  closeTheVirtStdList();
  closeTheVirtStarList();
  closeTheVirtArabianList();
  TQorActiveObjects::ResetGlobalTables();
  TChartObjects::AstroSwissEphemPath = EpheDir();
  TChartObjects::UseGlobalSwissEphemObject = true;
  Qor_Sweph_EphemerisIndex = 1;
  // As the program's start-up does: the shared context reads the build's ephemeris folder.
  TChartObjects::swephSetPath();
}

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCalcState();
    exeDir_ = std::make_unique<testing_support::ExeDirScope>(dir_.path());
  }
  void TearDown() override {
    exeDir_.reset();
    ResetCalcState();
  }

  // A natal chart input at a moment given in UT and a place (degrees, east and north positive).
  static std::unique_ptr<TChartInfo> MakeInput(int y, int mo, int d, int h, int mi, int s, double lon,
                                               double lat) {
    auto info = std::make_unique<TChartInfo>(nullptr);
    info->SetRefreshLater(true);
    info->SetTimeZone(0);
    info->SetSummerTime(0);
    info->SetYear(y);
    info->SetMonth(mo);
    info->SetDay(d);
    info->SetHour(h);
    info->SetMinute(mi);
    info->SetSecond(s);
    info->SetLongitude(lon);
    info->SetLatitude(lat);
    info->SetRefreshLater(false);
    return info;
  }

  // A natal chart at a UT moment and place, computed in plane 0 with the default houses.
  struct Chart {
    std::unique_ptr<TChartInfo> info;
    std::unique_ptr<TChartObjects> chart;
  };
  static Chart MakeChart(int y, int mo, int d, int h, int mi, double lon, double lat) {
    Chart c;
    c.info = MakeInput(y, mo, d, h, mi, 0, lon, lat);
    c.chart = std::make_unique<TChartObjects>(nullptr, c.info.get(), false);
    return c;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ExeDirScope> exeDir_;
};

// One computed chart of a fixed moment and place (1987-07-14 03:30 UT, 74 W, 40.7 N).
class OneChartTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    info_ = MakeInput(1987, 7, 14, 3, 30, 0, -74.0, 40.7);
    chart_ = std::make_unique<TChartObjects>(nullptr, info_.get(), false);
  }
  void TearDown() override {
    chart_.reset();
    info_.reset();
    CalcTest::TearDown();
  }
  std::unique_ptr<TChartInfo> info_;
  std::unique_ptr<TChartObjects> chart_;
};

// A view that counts its repaint requests.
class CountingView : public IChartView {
 public:
  void Invalidate() override { ++invalidations; }
  TVirtObjectRecords*& VirtObjRecsRef() override { return recs; }
  int invalidations = 0;
  TVirtObjectRecords* recs = nullptr;
};

// One line of swetest output split into numbers (the name column removed).
struct SweRow {
  std::vector<double> v;
};

// Runs swetest for one Julian day (UT), at our contexts' tidal acceleration, and returns, per body code character, its numbers in
// the order of 'format' (a -f sequence without 'P'). Fails the test on an error text.
inline std::vector<SweRow> RunSwetest(double jdUt, const std::string& bodies, const std::string& format,
                                      const std::string& extra = "") {
  char jd[64];
  std::snprintf(jd, sizeof jd, "%.9f", jdUt);
  // The tidal acceleration of the Moon our ephemeris contexts compute with.
  char tidacc[32];
  std::snprintf(tidacc, sizeof tidacc, " -tidacc%.4f", TSwissEphemeris::kDefaultTidalAcceleration);
  std::string cmd = "env -u SE_EPHE_PATH swetest -bj" + std::string(jd) + " -ut -edir" +
                    std::string(ORVANA_EPHE_DIR) + tidacc + " -p" + bodies + " -f" + format + " -head " + extra +
                    " 2>&1";
  std::string out = testing_support::RunCommand(cmd);
  EXPECT_EQ(out.find("rror"), std::string::npos) << cmd << "\n" << out;
  EXPECT_EQ(out.find("not found"), std::string::npos) << cmd << "\n" << out;
  EXPECT_EQ(out.find("Moshier"), std::string::npos) << cmd << "\n" << out;
  std::vector<SweRow> rows;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream ls(line);
    SweRow r;
    double x;
    while (ls >> x) r.v.push_back(x);
    if (!r.v.empty()) rows.push_back(r);
  }
  return rows;
}

}  // namespace calctest
