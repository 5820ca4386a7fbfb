/*
 * Fills a drop-down list with chart kinds, family by family, and translates between list positions
 * and kind numbers. InitList writes the item texts and ChartTypeOfItem in the same step, so one
 * index is valid in both, and the lookups in either direction depend on that. The switch setters
 * end in SetSwitch, which rebuilds only on a real change, because a rebuild empties the list and
 * with it the selection.
 */
#include "AstroGraph/views/Comboboxprogress.h"

#include "core/UIStrings.h"

namespace {

struct TKindItem {
  int textId;
  TChartType type;
};
const TKindItem kNatal[] = {{3611, 0}};
const TKindItem kProgressions[] = {{3612, 5}, {3613, 1}, {3614, 2}, {3615, 3}, {3616, 4}};
const TKindItem kDirections[] = {{3617, 16}, {3618, 17}, {3619, 20}, {3620, 18}};
const TKindItem kComposite[] = {{3621, 6}};
const TKindItem kTransit[] = {{3622, 11}};

}  // namespace

TComboBoxProgress::TComboBoxProgress(host::TComponent* owner) : host::TComboBox(owner) {
  if (Name.empty()) Name = "ComboBoxProgress";
  if (!Parent) Parent = dynamic_cast<host::TGraphicControl*>(owner);
  Hint = GetUIString(3610);
  Width = 145;
  Style = host::csDropDownList;
  DropDownCount = 10;
  InitList();
}

void TComboBoxProgress::InitList() {
  for (int& t : ChartTypeOfItem) t = -1;
  Items.Clear();
  auto add = [this](const auto& items) {
    // The index that Add returns is the slot for the kind, which keeps text and kind paired. With
    // every switch on there are 1 + 5 + 4 + 1 + 1 = 12 items, within the 25 slots.
    for (const TKindItem& k : items) ChartTypeOfItem[Items.Add(GetUIString(k.textId))] = k.type;
  };
  if (IncludeNatalType) add(kNatal);
  if (IncludeProgressTypes) add(kProgressions);
  if (IncludeDirectionTypes) add(kDirections);
  if (IncludeCompositeType) add(kComposite);
  if (IncludeTransitType) add(kTransit);
  ItemCount = Items.Count();
}

std::string TComboBoxProgress::GetChartTypeName(TChartType type) const {
  for (int i = 0; i < ItemCount; ++i)
    if (ChartTypeOfItem[i] == type) return Items.Strings(i);
  return "...typ nieznany...";
}

void TComboBoxProgress::SetSwitch(bool& field, bool on) {
  if (field == on) return;
  field = on;
  InitList();
}

void TComboBoxProgress::SetIncludeNatalType(bool on) {
  if (IncludeNatalType == on) return;
  // Cleared directly and not through its own setter, so the list is rebuilt once, by the SetSwitch
  // call below.
  if (on) IncludeCompositeType = false;
  SetSwitch(IncludeNatalType, on);
}

void TComboBoxProgress::SetIncludeCompositeType(bool on) { SetSwitch(IncludeCompositeType, on); }
void TComboBoxProgress::SetIncludeTransitType(bool on) { SetSwitch(IncludeTransitType, on); }
void TComboBoxProgress::SetIncludeDirectionTypes(bool on) { SetSwitch(IncludeDirectionTypes, on); }
void TComboBoxProgress::SetIncludeProgressTypes(bool on) { SetSwitch(IncludeProgressTypes, on); }

int TComboBoxProgress::GetChartType() const {
  const int i = ItemIndex();
  return i >= 0 ? ChartTypeOfItem[i] : -1;
}

void TComboBoxProgress::SetChartType(TChartType type) {
  // An unknown kind keeps the current selection.
  int index = ItemIndex();
  for (int i = 0; i < ItemCount; ++i)
    if (ChartTypeOfItem[i] == type) index = i;
  // Reached with -1 only when nothing was selected and no item matched. With the default list,
  // index 1 is kind 1; a one-item list is brought down to 0 next, and an empty one to -1, no
  // selection.
  if (index < 0) index = 1;
  if (index >= Items.Count()) index = Items.Count() - 1;
  SetItemIndex(index);
}
