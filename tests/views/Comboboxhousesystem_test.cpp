#include "AstroGraph/views/Comboboxhousesystem.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Chartsettings.h"
#include "core/NeighbourData.h"
#include "support/ResetState.h"

namespace {

// Read before any test runs: the switches' values before the settings object exists.
const int kNaturalGraduationAtStart = EnableHSNaturalGraduation;
const int kGauquelinAtStart = EnableHSGauquelin;
const int kCorvatineAtStart = EnableHSCorvatine;

TEST(HousePickerSwitches, StartValuesAndTheSettingsDefaults) {
  EXPECT_EQ(kNaturalGraduationAtStart, 0);
  EXPECT_EQ(kGauquelinAtStart, 0);
  EXPECT_EQ(kCorvatineAtStart, 1);

  // The registered addresses are the picker's own variables, in the order of the names.
  const neighbour::THousePickerData* data = neighbour::HousePickerData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->HSHousesSortType, &HSHousesSortType);
  EXPECT_EQ(data->EnableHS[0], &EnableHSCorvatine);
  EXPECT_EQ(data->EnableHS[19], &EnableHSNaturalGraduation);
  EXPECT_EQ(data->EnableHS[25], &EnableHSNull);

  HSHousesSortType = 1;
  for (int* p : data->EnableHS) *p = -1;
  testing_support::ResetCoreState();  // a fresh settings object runs Init
  EXPECT_EQ(HSHousesSortType, 0);
  EXPECT_EQ(EnableHSNaturalGraduation, 1);
  EXPECT_EQ(EnableHSGauquelin, 0);
  for (int i = 0; i < neighbour::kHousePickerSwitches; ++i) {
    const std::string name = neighbour::kHousePickerSwitchNames[i];
    const bool off = name == "EnableHSVedic" || name == "EnableHSShripati" ||
                     name == "EnableHSVedicPlacidus" || name == "EnableHSVedicCorvatine" ||
                     name == "EnableHSGauquelin";
    EXPECT_EQ(*data->EnableHS[i], off ? 0 : 1) << name;
  }
}

}  // namespace
