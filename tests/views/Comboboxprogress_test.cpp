// The chart-kind picker: its lists for every set of switches, and selection by kind.
#include "AstroGraph/views/Comboboxprogress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RectViewsFixture.h"

namespace {

using Items = std::vector<std::pair<std::string, int>>;

const Items kNatal = {{"Natal/Base chart", 0}};
// List order is not kind order: the first item has kind 5, so an index must go through
// ChartTypeOfItem to become a kind.
const Items kProgressions = {{"User progressions", 5},
                             {"Secondary progressions", 1},
                             {"Primary progressions", 2},
                             {"Tertiary progressions", 3},
                             {"Month/Year progressions", 4}};
const Items kDirections = {{"User rate directions", 16},
                           {"Directions 1 degree = 1 year", 17},
                           {"D. mean solar arc/day = 1 year", 20},
                           {"Solar arc directions", 18}};
const Items kComposite = {{"Composite", 6}};
const Items kTransit = {{"Transit", 11}};

// Pairs each text with its kind, and checks on the way that unused slots up to 24 hold -1 and that
// ItemCount agrees with the list.
Items Listed(const TComboBoxProgress& box) {
  Items out;
  for (int i = 0; i < box.Items.Count(); ++i) out.push_back({box.Items.Strings(i), box.ChartTypeOfItem[i]});
  for (int i = box.Items.Count(); i < 25; ++i) EXPECT_EQ(box.ChartTypeOfItem[i], -1) << i;
  EXPECT_EQ(box.ItemCount, box.Items.Count());
  return out;
}

// Sets the five switches directly and rebuilds.
void Switch(TComboBoxProgress& box, bool natal, bool progress, bool directions, bool composite, bool transit) {
  // The fields are set without the setters because SetIncludeNatalType would switch the composite
  // off; nothing shows in the list until InitList runs.
  box.IncludeNatalType = natal;
  box.IncludeProgressTypes = progress;
  box.IncludeDirectionTypes = directions;
  box.IncludeCompositeType = composite;
  box.IncludeTransitType = transit;
  box.InitList();
}

class ChartKindPickerTest : public viewstest::ViewsStateTest {};

TEST_F(ChartKindPickerTest, ANewPickerOffersTheProgressions) {
  host::TGraphicControl form;
  TComboBoxProgress box(&form);
  EXPECT_EQ(box.Name, "ComboBoxProgress");
  EXPECT_EQ(box.Parent, &form);
  EXPECT_EQ(box.Hint, "Progress and directions types' list");
  EXPECT_EQ(box.Width, 145);
  EXPECT_EQ(box.Style, host::csDropDownList);
  EXPECT_EQ(box.DropDownCount, 10);
  EXPECT_EQ(Listed(box), kProgressions);
  EXPECT_EQ(box.ItemIndex(), -1);
  // Unlike the house picker, which reads 0 without a selection, this one gives -1.
  EXPECT_EQ(box.GetChartType(), -1);  // nothing selected
}

TEST_F(ChartKindPickerTest, EverySetOfSwitchesBuildsItsList) {
  TComboBoxProgress box(nullptr);
  for (int mask = 0; mask < 32; ++mask) {
    // One bit per switch. Mask 9 is natal plus composite and expects "Natal/Base chart",
    // "Composite"; mask 0 expects an empty list.
    const bool natal = mask & 1, progress = mask & 2, directions = mask & 4, composite = mask & 8, transit = mask & 16;
    Switch(box, natal, progress, directions, composite, transit);
    Items expected;
    // The groups are joined in this fixed order, whichever of them are on.
    for (const auto& [on, part] : {std::pair{natal, &kNatal}, {progress, &kProgressions}, {directions, &kDirections},
                                    {composite, &kComposite}, {transit, &kTransit}})
      if (on) expected.insert(expected.end(), part->begin(), part->end());
    EXPECT_EQ(Listed(box), expected) << "switches " << mask;
  }
}

TEST_F(ChartKindPickerTest, SettersRebuildOnlyOnAChangeAndNatalExcludesComposite) {
  TComboBoxProgress box(nullptr);
  // Index 2 is "Primary progressions", whose kind is also 2.
  box.SetItemIndex(2);
  box.SetIncludeProgressTypes(true);  // unchanged: the selection stays
  EXPECT_EQ(box.GetChartType(), 2);
  // A real change rebuilds the list, and the rebuild drops the selection.
  box.SetIncludeTransitType(true);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.GetChartTypeName(11), "Transit");

  box.SetIncludeCompositeType(true);
  box.SetIncludeNatalType(true);
  EXPECT_FALSE(box.IncludeCompositeType);
  // Names are looked up among the listed items, so a kind that has left the list gets the text for
  // an unknown one.
  EXPECT_EQ(box.GetChartTypeName(6), "...typ nieznany...");
  // The exclusion works one way: switching natal on removes the composite, but the composite can
  // then be added beside it.
  box.SetIncludeCompositeType(true);  // leaves the natal type
  EXPECT_TRUE(box.IncludeNatalType);
  box.SetIncludeDirectionTypes(true);
  // 1 natal, 5 progressions, 4 directions, 1 composite and 1 transit make 12; without the
  // progressions 7 remain.
  EXPECT_EQ(Listed(box).size(), 12u);
  box.SetIncludeProgressTypes(false);
  EXPECT_EQ(Listed(box).size(), 7u);
}

TEST_F(ChartKindPickerTest, SelectionByKind) {
  TComboBoxProgress box(nullptr);
  Switch(box, true, true, true, true, true);
  // Ends with the transit, kind 11, selected; the check after the loop relies on that.
  for (const auto& [name, kind] : Listed(box)) {
    box.SetChartType(static_cast<TChartType>(kind));
    EXPECT_EQ(box.GetChartType(), kind);
    EXPECT_EQ(box.Text(), name);
    EXPECT_EQ(box.GetChartTypeName(static_cast<TChartType>(kind)), name);
  }
  box.SetChartType(9);  // not offered: the selection stays
  EXPECT_EQ(box.GetChartType(), 11);

  TComboBoxProgress fresh(nullptr);
  // A new picker lists progressions alone, so kind 11 ends at index 1, "Secondary progressions",
  // whereas kind 9 above left the selection as it was.
  fresh.SetChartType(11);  // no transits: the second item
  EXPECT_EQ(fresh.ItemIndex(), 1);
  EXPECT_EQ(fresh.GetChartType(), 1);

  Switch(fresh, false, false, false, false, true);
  // Index 1 does not exist in this list, so the choice falls on index 0 and the kind read back is
  // 11, not the 1 asked for.
  fresh.SetChartType(1);  // a one-item list: its only item
  EXPECT_EQ(fresh.GetChartType(), 11);

  Switch(fresh, false, false, false, false, false);
  // With an empty list there is nothing to fall back on, and the selection must stay at -1.
  fresh.SetChartType(1);
  EXPECT_EQ(fresh.ItemIndex(), -1);
  EXPECT_EQ(fresh.GetChartType(), -1);
  EXPECT_EQ(fresh.GetChartTypeName(0), "...typ nieznany...");
}

}  // namespace
