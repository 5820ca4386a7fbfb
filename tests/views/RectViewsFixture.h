// Shared set-up of the sky map, rectangular base and picker tests: a clean process state.
#pragma once
#include <gtest/gtest.h>

#include "calc/Activeobjs.h"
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

}  // namespace viewstest
