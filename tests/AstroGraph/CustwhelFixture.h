// Shared set-up of the wheel-base tests: a concrete wheel, a chart with hand-set positions
// and visibility, and record helpers.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/Custwhel.h"
#include "calc/Activeobjs.h"
#include "calc/Cobjects.h"
#include "platform/RecordingCanvas.h"
#include "support/ResetState.h"

namespace wheeltest {

class TestWheel : public TCustomWheel {
 public:
  explicit TestWheel(int side = 480) : TCustomWheel(nullptr), Dims(this) {
    Visible = false;
    SetDimensions(side, side);
    CenterX = side / 2;
    CenterY = side / 2;
    RadiusX = side * 0.5 - 1;
    RadiusY = side * 0.5 - 1;
    BCDims = &Dims;
  }
  void Paint() override {}
  TBaseChartDims Dims;
};

// A chart whose positions and visibility the test sets by hand.
class HandChart : public TChartObjects {
 public:
  HandChart() : TChartObjects(nullptr) {
    for (int i = 0; i < kObjCount; ++i) {
      FActive[i] = 0;
      FShowGlyph[i] = false;
      FPosValid[i] = true;
      FObjMeaning[i] = i != 0;
    }
  }
  // Object k visible with its glyph at plane longitude lon.
  void Show(int k, double lon, bool glyph = true) {
    FActive[k] = 1;
    FObjMeaning[k] = true;
    FShowGlyph[k] = glyph;
    setObjLongitude(k, lon);
    setObjLongValue(k, lon);
    setObjSpeed(k, 0.5);
  }
  void Hide(int k) { FActive[k] = 0; }
};

class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetChartViewState(); }
  void TearDown() override { testing_support::ResetChartViewState(); }
};

inline std::vector<host::TCanvasRecord> Lines(const host::TRecordingCanvas& c) {
  return c.RecordsOf(host::TCanvasOp::LineTo);
}

// Screen angle (degrees, 0..360) of a pixel offset from the centre, y downwards.
inline double ScreenAngle(double dx, double dy) {
  double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

// Distance of two screen angles on the circle.
inline double AngleGap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace wheeltest
