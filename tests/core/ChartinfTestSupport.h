// Shared helpers of the chart input tests: a counting stand-in for a computed chart and a
// fixture that resets the process-wide state and fixes the host clock.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/Chartinf.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

// Counts what a chart input asks of its computed charts. Like the real computed chart it
// computes the input's Julian days on its way and detaches through RemoveChartObjects.
class CountingChart : public IChartInfoObserver {
 public:
  explicit CountingChart(TChartInfo* info) : info_(info) {
    if (info_) info_->AddChartObjects(this);
  }
  ~CountingChart() {
    if (info_) info_->RemoveChartObjects(this);
  }
  CountingChart(const CountingChart&) = delete;
  CountingChart& operator=(const CountingChart&) = delete;

  void ChartInfoCompute() override {
    ++computes;
    if (throwOnCompute) throw std::runtime_error("compute failed");
    if (info_) {
      info_->SetJulian();
      lastJD = info_->GetChartJD();
    }
  }
  void ChartInfoDetach() override {
    ++detaches;
    TChartInfo* info = info_;
    info_ = nullptr;
    if (info) info->RemoveChartObjects(this);
  }
  void ChartInfoReleaseChain() override { ++releases; }

  TChartInfo* info() const { return info_; }
  void Reset() { computes = detaches = releases = 0; }

  int computes = 0;
  int detaches = 0;
  int releases = 0;
  double lastJD = 0.0;
  bool throwOnCompute = false;

 private:
  TChartInfo* info_;
};

class ChartInfoTest : public ::testing::Test {
 protected:
  ChartInfoTest()
      : clock_(testing_support::MakeNow(2010, 10, 20, 14, 5, 9, 1, false, "CET")) {
    testing_support::ResetCoreState();
    ResetChartInfoDefaults();
  }
  ~ChartInfoTest() override {
    ResetChartInfoDefaults();
    testing_support::ResetCoreState();
  }

  testing_support::ClockScope clock_;
  testing_support::MessageCapture messages_;
};
