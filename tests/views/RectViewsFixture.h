// Shared set-up of the sky map, rectangular base and picker tests: a clean process state.
#pragma once
#include <gtest/gtest.h>

#include "support/ResetState.h"

namespace viewstest {

class ViewsStateTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetChartViewState(); }
  void TearDown() override { testing_support::ResetChartViewState(); }
};

}  // namespace viewstest
