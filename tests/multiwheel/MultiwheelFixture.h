// Shared set-up of the multi-wheel tests: a clean process state, a temporary program folder
// and the ephemeris folder of the build (through the calculation tests' fixture).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/CalcFixture.h"

namespace mwtest {

class MultiWheelTest : public calctest::CalcTest {
 protected:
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
};

}  // namespace mwtest
