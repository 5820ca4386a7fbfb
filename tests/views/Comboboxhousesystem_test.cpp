/*
 * Checks the house-system picker against a second, hand-written statement of its rules. kOffer,
 * FullList and PlaneList work out the list a plane should show, and Listed turns what the tested
 * code filled in, a text list and a parallel array of system ids, into the same pairs for
 * comparison. Both sides depend on the global enable switches and the sort switch, so a test sets
 * these before it builds a list. Later tests drive the picker itself through plane changes,
 * selection and its memory per plane, then the events that hand a choice back to the chart.
 */
#include "AstroGraph/views/Comboboxhousesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RectViewsFixture.h"
#include "core/Chartsettings.h"
#include "core/NeighbourData.h"
#include "core/UIStrings.h"
#include "support/LogScope.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

// Read before any test runs: the switches' values before the settings object exists.
const int kNaturalGraduationAtStart = EnableHSNaturalGraduation;
// Copied during static initialisation, so a reset made by some test cannot alter the value
// compared later.
const int kGauquelinAtStart = EnableHSGauquelin;
const int kCorvatineAtStart = EnableHSCorvatine;

TEST(HousePickerSwitches, StartValuesAndTheSettingsDefaults) {
  // Natural Graduation is 0 here and 1 after Init below, which tells the two states apart.
  EXPECT_EQ(kNaturalGraduationAtStart, 0);
  EXPECT_EQ(kGauquelinAtStart, 0);
  EXPECT_EQ(kCorvatineAtStart, 1);

  // The registered addresses are the picker's own variables, in the order of the names.
  const neighbour::THousePickerData* data = neighbour::HousePickerData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->HSHousesSortType, &HSHousesSortType);
  EXPECT_EQ(data->EnableHS[0], &EnableHSCorvatine);
  // Slot 19 is not the offer position: kOffer holds Natural Graduation at index 5, so the two
  // orders must not be mixed.
  EXPECT_EQ(data->EnableHS[19], &EnableHSNaturalGraduation);
  EXPECT_EQ(data->EnableHS[25], &EnableHSNull);

  // Neither 1 for the sort switch nor -1 for a system switch is an expected default, so a variable
  // that Init skipped shows up as a failure.
  HSHousesSortType = 1;
  for (int* p : data->EnableHS) *p = -1;
  testing_support::ResetCoreState();  // a fresh settings object runs Init
  EXPECT_EQ(HSHousesSortType, 0);
  EXPECT_EQ(EnableHSNaturalGraduation, 1);
  EXPECT_EQ(EnableHSGauquelin, 0);
  for (int i = 0; i < neighbour::kHousePickerSwitches; ++i) {
    const std::string name = neighbour::kHousePickerSwitchNames[i];
    // A switch added to the name table later is expected to be on unless it is named here.
    const bool off = name == "EnableHSVedic" || name == "EnableHSShripati" ||
                     name == "EnableHSVedicPlacidus" || name == "EnableHSVedicCorvatine" ||
                     name == "EnableHSGauquelin";
    EXPECT_EQ(*data->EnableHS[i], off ? 0 : 1) << name;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The house-system picker and its list rules.

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// The full list in its offer order, with the names of the string table.
struct Offered {
  THouseSystem system;
  const char* name;
  // Points at the live switch. Tests write through it and FullList reads it when called, so an
  // expected list must be computed after the switches are set.
  int* enabled;
};
// With sorting off, this is the expected order of the list. UserSelect(2) further down counts on
// it too: Koch has index 2 while Corvatine and Placidus are on.
const Offered kOffer[] = {
    {hsCorvatine, "Corvatine", &EnableHSCorvatine},
    {hsPlacidus, "Placidus", &EnableHSPlacidus},
    {hsKoch, "Koch", &EnableHSKoch},
    {hsRegiomontanus, "Regiomontanus", &EnableHSRegiomontanus},
    {hsPorphyry, "Porphyry", &EnableHSPorphyry},
    {hsNaturalGraduation, "Natual Graduation (Evans)", &EnableHSNaturalGraduation},
    {hsNeoPorphyry, "Neo-Porphyry (Pullen)", &EnableHSNeoPorphyry},
    {hsAPCHouseSystem, "APC", &EnableHSAPC},
    {hsAlcabitius, "Alcabitius", &EnableHSAlcabitius},
    {hsCampanus, "Campanus", &EnableHSCampanus},
    {hsPellarin, "Pellarin", &EnableHSPellarin},
    {hsMeridian, "Meridian (Zariel)", &EnableHSMeridian},
    {hsMorinus, "Morinus", &EnableHSMorinus},
    {hsHorizon, "Horizontal", &EnableHSHorizon},
    {hsTopocentric, "Topocentric", &EnableHSTopocentric},
    {hsGauquelin, "Gauquelin = Placidus", &EnableHSGauquelin},
    {hsEqualAsc, "Equal (Asc)", &EnableHSEqualAsc},
    {hsEqualMC, "Equal (MC)", &EnableHSEqualMC},
    {hsWhole, "Asc Whole Sign", &EnableHSWhole},
    {hsWholeSun, "Sun Whole Sign", &EnableHSWholeSun},
    {hsVehlow, "Vedic/Vehlow", &EnableHSVehlow},
    {hsVedic, "Vedic Equal (Asc)", &EnableHSVedic},
    {hsShripati, "Vedic Porphyrhy (Shripati)", &EnableHSShripati},
    {hsVedicPlacidus, "Vedic Placidus", &EnableHSVedicPlacidus},
    {hsVedicCorvatine, "Vedic Corvatine", &EnableHSVedicCorvatine},
    {hsNull, "No houses", &EnableHSNull},
};

// A switched-off system still gets in when it is the current one; a current system that kOffer
// lacks, such as hsEcliptic, adds nothing.
Items FullList(THouseSystem current) {
  Items out;
  for (const Offered& o : kOffer)
    if (*o.enabled > 0 || o.system == current) out.push_back({o.name, o.system});
  // Pairs compare by text first, byte by byte, so capitals go before small letters: "APC",
  // "Alcabitius", "Asc Whole Sign".
  if (HSHousesSortType == 1) std::sort(out.begin(), out.end());
  return out;
}

// The list a pure plane offers, as the plane rules give it.
Items PlaneList(int pure, bool isPure) {
  const Items none = {{"No houses", hsNull}};
  // Purity is tested before the plane number, so it overrides even the full list of planes 0 and
  // 16.
  if (isPure) return none;
  switch (pure) {
    case 0:
    // Corvatine counts as current here, which matches the argument the plane test passes; with all
    // switches on the choice makes no difference.
    case 16: return FullList(hsCorvatine);
    case 2:
    // The second entry carries the id of Corvatine under another name, so an id alone does not
    // settle the text shown.
    case 17: return {{"No houses", hsNull}, {"Equal houses (Campanus)", hsCorvatine}};
    // The one short list that puts Corvatine before "No houses".
    case 15: return {{"Corvatine", hsCorvatine}, {"No houses", hsNull}};
    case 12: return none;
    default: return {{"No houses", hsNull}, {"Ecliptic as houses", hsEcliptic}};
  }
}

// The array must hold at least kHouseSystemItems entries. Those past the last text have to be -1,
// so ids left over from a longer list are caught.
Items Listed(const host::TStrings& list, const int* systems) {
  Items out;
  for (int i = 0; i < list.Count(); ++i) out.push_back({list.Strings(i), systems[i]});
  for (int i = list.Count(); i < kHouseSystemItems; ++i) EXPECT_EQ(systems[i], -1) << "entry " << i;
  return out;
}

class HousePickerTest : public viewstest::ViewsStateTest {};

TEST_F(HousePickerTest, EveryPlaneOffersItsSystems) {
  for (int sort : {0, 1}) {
    HSHousesSortType = sort;  // only the full list is sorted
    // Planes run from 0 to 18; 19 is the first number the picker refuses.
    for (int pure = 0; pure < 19; ++pure)
      for (bool isPure : {false, true}) {
        host::TStrings list;
        // Left uninitialised on purpose of the check in Listed: the -1 entries it wants must have
        // been written by the call.
        int systems[27];
        // A leftover entry: if the call appended instead of replacing, "old" would come first and
        // shift the ids against the texts.
        list.Add("old");
        utl_AssignHouseSystemsToList(pure, isPure, hsCorvatine, &list, systems);
        EXPECT_EQ(Listed(list, systems), PlaneList(pure, isPure)) << "plane " << pure << " pure " << isPure;
      }
  }
}

TEST_F(HousePickerTest, TheFullListFollowsTheSwitchesTheCurrentSystemAndTheSortSwitch) {
  // A fixed seed repeats the same mixes on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(20);
  std::vector<std::vector<int>> combos;
  const int n = static_cast<int>(std::size(kOffer));
  for (int off = 0; off < n; ++off) {
    // Two edge patterns per system: all on but this one, and all off but this one.
    std::vector<int> one(n, 1), only(n, 0);
    one[off] = 0;
    only[off] = 1;
    combos.push_back(one);
    combos.push_back(only);
  }
  combos.push_back(std::vector<int>(n, 1));
  combos.push_back(std::vector<int>(n, 0));
  for (int k = 0; k < 200; ++k) {
    std::vector<int> mixed(n);
    // The values -1 and 2 tell a test for "above 0" from one for "not 0" or "equal to 1".
    for (int& v : mixed) v = std::uniform_int_distribution<int>(-1, 2)(rng);  // above 0 offers
    combos.push_back(mixed);
  }
  // 26 systems give 52 edge patterns; with all on, all off and 200 mixes that makes 254, each
  // tried with two sort settings, six current systems and two planes.
  for (const auto& combo : combos)
    for (int sort : {0, 1})
      for (int current : {0, 2, 18, 25, 26, std::uniform_int_distribution<int>(0, 26)(rng)}) {
        for (int i = 0; i < n; ++i) *kOffer[i].enabled = combo[i];
        HSHousesSortType = sort;
        // List and array are shared by both planes, so the second call must replace what the first
        // one left.
        host::TStrings list;
        int systems[27];
        for (TPurePlaneType plane : {0, 16}) {
          utl_AssignHouseSystemsToList(plane, false, static_cast<THouseSystem>(current), &list, systems);
          // Stops at the first mismatch, since one broken rule could otherwise repeat its message
          // for thousands of combinations.
          ASSERT_EQ(Listed(list, systems), FullList(static_cast<THouseSystem>(current)))
              << "sort " << sort << " current " << current << " plane " << int(plane);
        }
      }
}

TEST_F(HousePickerTest, TheFirstEquatorialPlanesNameTheirHousesAfterPlaneSixInEitherLanguage) {
  // Only a Polish switch of exactly 1 gives the plane names in Polish (Windows-1250).
  const std::pair<unsigned char, std::string> languages[] = {
      {0, "Equal houses (Campanus)"}, {1, "Pierwszy wertyka\xB3 (Campanus)"}, {2, "Equal houses (Campanus)"}};
  for (const auto& [polish, name] : languages) {
    SCOPED_TRACE(int(polish));
    Qor_Use_Polish_Lang_Ver = polish;
    for (TPurePlaneType pure : {2, 17}) {
      host::TStrings list;
      int systems[27];
      utl_AssignHouseSystemsToList(pure, false, hsCorvatine, &list, systems);
      EXPECT_EQ(Listed(list, systems), Items({{"No houses", hsNull}, {name, hsCorvatine}})) << int(pure);
    }
    TComboBoxHouseSystem picker(nullptr);
    picker.SetPurePlaneType(17);
    // Plane 17 starts out remembering hsNull, so the entry with the translated name has to be
    // chosen first.
    picker.SetHouseSystem(hsCorvatine);
    EXPECT_EQ(picker.Text(), name);
  }
}

TEST_F(HousePickerTest, ADisabledSystemIsListedOnlyWhileItIsCurrent) {
  EnableHSKoch = 0;
  host::TStrings list;
  int systems[27];
  utl_AssignHouseSystemsToList(0, false, hsKoch, &list, systems);
  EXPECT_GE(utl_GetHouseSystemStringItemNr(hsKoch, systems), 0);
  // The same switches with another current system: Koch must now vanish from both the ids and the
  // texts.
  utl_AssignHouseSystemsToList(0, false, hsCorvatine, &list, systems);
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(hsKoch, systems), -1);
  EXPECT_EQ(list.IndexOf("Koch"), -1);
}

TEST_F(HousePickerTest, ItemQueries) {
  // A hand-made array with hsNull twice, Koch at index 25 and 99 at index 26, to probe duplicates
  // and the end of the searched range.
  const int systems[27] = {hsNull, hsEcliptic, hsNull, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1,     -1,         -1,     -1, -1, -1, -1, -1, -1, -1, -1, hsKoch, 99};
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(hsNull, systems), 0);  // the first
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(hsKoch, systems), 25);
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(99, systems), -1);     // beyond entry 25
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(hsPlacidus, systems), -1);
  EXPECT_EQ(utl_GetHouseSystemAtString(1, systems), hsEcliptic);
  // An unused slot inside the range gives its stored -1, while a position outside 0 to 25 gives 0.
  EXPECT_EQ(utl_GetHouseSystemAtString(3, systems), -1);
  EXPECT_EQ(utl_GetHouseSystemAtString(-1, systems), 0);
  EXPECT_EQ(utl_GetHouseSystemAtString(26, systems), 0);
  EXPECT_EQ(utl_GetHouseSystemStringItemNr(hsNull, nullptr), -1);
  EXPECT_EQ(utl_GetHouseSystemAtString(0, nullptr), 0);
  // Has no result to compare; the call passes by returning with both pointers null.
  utl_AssignHouseSystemsToList(0, false, hsCorvatine, nullptr, nullptr);
}

TEST_F(HousePickerTest, ANewPickerShowsTheEclipticListWithNothingSelected) {
  host::TGraphicControl form;
  TComboBoxHouseSystem picker(&form);
  EXPECT_EQ(picker.Name, "ComboBoxHouseSystem");
  EXPECT_EQ(picker.Parent, &form);
  // The literal is split because a hex escape takes in all hex digits that follow, and the "a"
  // would become part of \xB3.
  EXPECT_EQ(picker.Hint, "System dom\xF3w dla p\xB3" "aszczyzny");
  EXPECT_EQ(std::vector<int>({picker.Width, picker.Height, picker.DropDownCount}), std::vector<int>({140, 21, 26}));
  EXPECT_EQ(picker.PurePlaneType, 0);
  EXPECT_FALSE(picker.IsPurePlane);
  // Plane 16 offers the full list like plane 0, yet it begins with hsNull remembered.
  for (int p = 0; p < 19; ++p)
    EXPECT_EQ(picker.RememberedHouseSystem[p], p == 0 || p == 15 ? hsCorvatine : hsNull) << p;
  EXPECT_EQ(Listed(picker.Items, picker.HouseSystemOfItem), FullList(hsCorvatine));
  EXPECT_EQ(picker.ItemIndex(), -1);
  // An empty selection and a chosen Corvatine give the same answer here, so only ItemIndex can
  // tell them apart.
  EXPECT_EQ(picker.GetHouseSystem(), hsCorvatine);  // no selection reads as 0

  TComboBoxHouseSystem loose(nullptr);
  EXPECT_EQ(loose.Parent, nullptr);
}

TEST_F(HousePickerTest, EveryOfferedSystemRoundTrips) {
  // With all systems on, the expected full list no longer depends on which one is current.
  for (const Offered& o : kOffer) *o.enabled = 1;
  TComboBoxHouseSystem picker(nullptr);
  for (bool isPure : {false, true})
    for (int pure = 0; pure < 19; ++pure) {
      picker.SetIsPurePlane(isPure);
      picker.SetPurePlaneType(pure);
      const Items offered = PlaneList(pure, isPure);
      for (const auto& [name, system] : offered) {
        picker.SetHouseSystem(static_cast<THouseSystem>(system));
        EXPECT_EQ(picker.GetHouseSystem(), system) << "plane " << pure << " " << name;
        // The text is compared as well because Corvatine has a different name on planes 2 and 17.
        EXPECT_EQ(picker.Text(), name);
        // The memory is indexed by plane alone, so a choice made on a pure plane replaces the one
        // made for the same plane when not pure.
        EXPECT_EQ(picker.RememberedHouseSystem[pure], system);
      }
    }
}

TEST_F(HousePickerTest, ASystemTheListLacksSelectsTheRememberedOne) {
  TComboBoxHouseSystem picker(nullptr);
  picker.SetHouseSystem(hsKoch);
  // The refused system must not reach the memory either, or the fallback to Koch would be lost for
  // the next call.
  picker.SetHouseSystem(hsEcliptic);  // not in the full list
  EXPECT_EQ(picker.GetHouseSystem(), hsKoch);
  EXPECT_EQ(picker.RememberedHouseSystem[0], hsKoch);

  picker.SetPurePlaneType(1);  // "No houses", "Ecliptic as houses"
  // Written directly to give the plane a remembered system its list lacks, so the fallback fails
  // too.
  picker.RememberedHouseSystem[1] = hsPlacidus;
  picker.SetHouseSystem(hsKoch);  // neither is listed: nothing selected
  EXPECT_EQ(picker.ItemIndex(), -1);
}

TEST_F(HousePickerTest, EachPlaneRemembersItsOwnChoice) {
  TComboBoxHouseSystem picker(nullptr);
  picker.SetHouseSystem(hsKoch);
  picker.SetPurePlaneType(1);
  // Moving to another plane selects what that plane remembers, here its starting value.
  EXPECT_EQ(picker.GetHouseSystem(), hsNull);
  picker.SetHouseSystem(hsEcliptic);
  picker.SetPurePlaneType(0);
  EXPECT_EQ(picker.GetHouseSystem(), hsKoch);
  picker.SetPurePlaneType(1);
  EXPECT_EQ(picker.GetHouseSystem(), hsEcliptic);

  // The same plane again, or a change of purity, rebuilds the list and clears the selection.
  picker.SetPurePlaneType(1);
  EXPECT_EQ(picker.ItemIndex(), -1);
  picker.SetHouseSystem(hsEcliptic);
  picker.SetIsPurePlane(true);
  EXPECT_EQ(picker.ItemIndex(), -1);
  EXPECT_EQ(Listed(picker.Items, picker.HouseSystemOfItem), PlaneList(1, true));
}

TEST_F(HousePickerTest, AnUnknownPlaneIsReportedAndChangesNothing) {
  testing_support::MessageCapture messages;
  TComboBoxHouseSystem picker(nullptr);
  // Plane 15 with hsNull differs from a new picker's plane and from the 0 of an empty selection,
  // so a silent reset would be noticed.
  picker.SetPurePlaneType(15);
  picker.SetHouseSystem(hsNull);
  const Items before = Listed(picker.Items, picker.HouseSystemOfItem);
  picker.SetPurePlaneType(19);
  picker.SetPurePlaneType(255);
  // Fatal on purpose: the next checks index into the messages.
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.messages()[0], std::make_pair(std::string("Error!"), std::string("Plane= '19' - no such plane defined!")));
  EXPECT_EQ(messages.messages()[1].second, "Plane= '255' - no such plane defined!");
  EXPECT_EQ(picker.PurePlaneType, 15);
  EXPECT_EQ(Listed(picker.Items, picker.HouseSystemOfItem), before);
  EXPECT_EQ(picker.GetHouseSystem(), hsNull);
}

// A picker that notes the hand-back to the chart, or fails in it.
class NotingPicker : public TComboBoxHouseSystem {
 public:
  NotingPicker() : TComboBoxHouseSystem(nullptr) {}
  // Notes the call before it may throw, so a failed hand-back is counted too.
  void SetHouseSystemBackToChart(bool on) override {
    calls.push_back(on);
    if (fail) throw std::runtime_error("no chart");
  }
  std::vector<bool> calls;
  bool fail = false;
};

TEST_F(HousePickerTest, AChoiceOrAClosedListHandsTheSystemBack) {
  testing_support::LogScope log;
  NotingPicker picker;
  picker.UserSelect(2);
  EXPECT_EQ(picker.GetHouseSystem(), hsKoch);
  // Opening the list hands nothing back: the count of calls stays at one.
  picker.UserDropDown();
  EXPECT_EQ(picker.calls, std::vector<bool>({true}));
  // Closing hands the system back even though no new entry was chosen.
  picker.UserCloseUp();
  EXPECT_EQ(picker.calls, std::vector<bool>({true, true}));
  picker.fail = true;
  // The exception has to be caught inside the change handler and end up in the log; escaping from
  // UserSelect, it would fail the test.
  picker.UserSelect(1);
  EXPECT_TRUE(log.contains("TComboBoxHouseSystem::ComboBoxHouseSystemChange(TObject *Sender) --> failed!"));
}

TEST_F(HousePickerTest, TheAdvancedComboBoxReportsTheClosingList) {
  TComboBoxQorAdv box(nullptr);
  box.Items.Add("a");
  box.Items.Add("b");
  std::vector<std::string> events;
  box.UserCloseUp();  // nobody listens: nothing happens
  box.OnCloseUp = [&](host::TComponent* sender) { events.push_back(sender == &box ? "closeup" : "?"); };
  box.OnChange = [&](host::TComponent*) { events.push_back("change " + box.Text()); };
  box.OnDropDown = [&](host::TComponent*) { events.push_back("dropdown"); };
  box.UserDropDown();
  box.UserSelect(1);
  box.UserCloseUp();
  host::TMessage other;
  other.Msg = 0x0111;  // not a reflected command
  // Carries the close-up code under the wrong message number, so a handler that looked at the code
  // alone would add a second "closeup".
  other.NotifyCode = host::CBN_CLOSEUP;
  box.Dispatch(other);
  // "change b" also shows that the new selection is in place before OnChange runs.
  EXPECT_EQ(events, std::vector<std::string>({"dropdown", "change b", "closeup"}));
  // Two items exist, so index 5 is out of range and clears the earlier selection of "b".
  box.SetItemIndex(5);
  EXPECT_EQ(box.ItemIndex(), -1);
}

}  // namespace
