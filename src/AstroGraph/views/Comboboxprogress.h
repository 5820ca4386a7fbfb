// TComboBoxProgress: a picker of chart kinds (natal, progressions, directions, composite,
// transit); switches choose which families the list offers.
#pragma once
#include <string>

#include "core/Chartinf.h"
#include "platform/ComboBox.h"

class TComboBoxProgress : public host::TComboBox {
 public:
  explicit TComboBoxProgress(host::TComponent* owner);

  bool IncludeNatalType = false;
  bool IncludeCompositeType = false;
  bool IncludeTransitType = false;
  bool IncludeDirectionTypes = false;
  bool IncludeProgressTypes = true;
  int ItemCount = 0;
  int ChartTypeOfItem[25];  // the chart kind of each item, -1 for no item

  // Rebuilds the list from the switches; the selection is cleared.
  void InitList();
  // The text of the item of a kind, or "...typ nieznany..." when the list lacks it.
  std::string GetChartTypeName(TChartType type) const;
  // Each switch rebuilds the list when it changes; natal types exclude the composite.
  void SetIncludeNatalType(bool on);
  void SetIncludeCompositeType(bool on);
  void SetIncludeTransitType(bool on);
  void SetIncludeDirectionTypes(bool on);
  void SetIncludeProgressTypes(bool on);
  // The selected item's kind, -1 without a selection.
  int GetChartType() const;
  // Selects the item of the kind. A kind the list lacks keeps the selection, or without one
  // selects the second item (the last of a shorter list).
  void SetChartType(TChartType type);

 private:
  void SetSwitch(bool& field, bool on);
};
