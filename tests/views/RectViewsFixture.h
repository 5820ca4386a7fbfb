// Shared set-up of the sky map, rectangular base and picker tests: a clean process state,
// and for the sky map real charts computed through the ephemeris.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "calc/CalcFixture.h"
#include "calc/Virtobjs.h"
#include "support/ResetState.h"

namespace viewstest {

inline void ResetViewState() {
  testing_support::ResetCoreState();
  closeTheVirtObjRecs();
  TQorActiveObjects::ResetGlobalTables();
}

class ViewsStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetViewState(); }
  void TearDown() override { ResetViewState(); }
};

// Real charts: a UT moment and a place, computed in plane 0.
class ChartViewTest : public calctest::CalcTest {
 protected:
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
};

}  // namespace viewstest
