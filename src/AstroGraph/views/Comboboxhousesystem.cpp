/*
 * Fills a combo box with the house systems that suit a coordinate plane and translates between
 * list positions and systems. The list texts and an int array run in parallel: item i of the list
 * has its system in entry i, and each lookup relies on that. Choosing a plane rebuilds both and
 * then reselects the system remembered for it, so the rebuild has to come before the selection.
 * The enable switches and the sort type are process-wide ints, read afresh at each rebuild;
 * changing one does not update a list already built.
 */
#include "AstroGraph/views/Comboboxhousesystem.h"

#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "core/NeighbourData.h"
#include "core/UIStrings.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <utility>

// Values before the settings object's Init runs.
int HSHousesSortType = 0;
// The list builder tests these for greater than zero.
int EnableHSCorvatine = 1;
int EnableHSPlacidus = 1;
int EnableHSKoch = 1;
int EnableHSRegiomontanus = 1;
int EnableHSCampanus = 1;
int EnableHSPorphyry = 1;
int EnableHSMeridian = 1;
int EnableHSMorinus = 1;
int EnableHSNeoPorphyry = 1;
int EnableHSAlcabitius = 1;
int EnableHSEqualAsc = 1;
int EnableHSEqualMC = 1;
int EnableHSWhole = 1;
int EnableHSWholeSun = 1;
int EnableHSVehlow = 1;
int EnableHSTopocentric = 1;
int EnableHSPellarin = 1;
int EnableHSAPC = 1;
int EnableHSHorizon = 1;
int EnableHSNaturalGraduation = 0;
int EnableHSVedic = 0;
int EnableHSShripati = 0;
int EnableHSVedicPlacidus = 0;
int EnableHSVedicCorvatine = 0;
int EnableHSGauquelin = 0;
int EnableHSNull = 1;

namespace {

// Exists for its side effect: the lambda runs during static initialisation and hands over the
// addresses of the ints above. Writes through those addresses are therefore seen at the next
// rebuild.
const bool gHousePickerRegistered = [] {
  // Same order as neighbour::kHousePickerSwitchNames.
  neighbour::THousePickerData data;
  data.HSHousesSortType = &HSHousesSortType;
  // Matched by position alone, so exchanging two entries would tie a setting to the wrong house
  // system without any compile error.
  int* switches[neighbour::kHousePickerSwitches] = {
      &EnableHSCorvatine,     &EnableHSPlacidus,     &EnableHSKoch,
      &EnableHSRegiomontanus, &EnableHSCampanus,     &EnableHSPorphyry,
      &EnableHSMeridian,      &EnableHSMorinus,      &EnableHSNeoPorphyry,
      &EnableHSAlcabitius,    &EnableHSEqualAsc,     &EnableHSEqualMC,
      &EnableHSWhole,         &EnableHSWholeSun,     &EnableHSVehlow,
      &EnableHSTopocentric,   &EnableHSPellarin,     &EnableHSAPC,
      &EnableHSHorizon,       &EnableHSNaturalGraduation, &EnableHSVedic,
      &EnableHSShripati,      &EnableHSVedicPlacidus, &EnableHSVedicCorvatine,
      &EnableHSGauquelin,     &EnableHSNull};
  for (int i = 0; i < neighbour::kHousePickerSwitches; ++i) data.EnableHS[i] = switches[i];
  neighbour::RegisterHousePickerData(data);
  return true;
}();

// The full list: every system in offer order with the switch that enables it.
struct TOfferedSystem {
  THouseSystem system;
  // A pointer, not a copy, so the switch is read when a list is built.
  const int* enabled;
};
// This order is what the user sees unless sorting by text is on. It differs from the registration
// order above, and the two can be changed independently.
const TOfferedSystem kFullList[kHouseSystemItems] = {
    {hsCorvatine, &EnableHSCorvatine},         {hsPlacidus, &EnableHSPlacidus},
    {hsKoch, &EnableHSKoch},                   {hsRegiomontanus, &EnableHSRegiomontanus},
    {hsPorphyry, &EnableHSPorphyry},           {hsNaturalGraduation, &EnableHSNaturalGraduation},
    {hsNeoPorphyry, &EnableHSNeoPorphyry},     {hsAPCHouseSystem, &EnableHSAPC},
    {hsAlcabitius, &EnableHSAlcabitius},       {hsCampanus, &EnableHSCampanus},
    {hsPellarin, &EnableHSPellarin},           {hsMeridian, &EnableHSMeridian},
    {hsMorinus, &EnableHSMorinus},             {hsHorizon, &EnableHSHorizon},
    {hsTopocentric, &EnableHSTopocentric},     {hsGauquelin, &EnableHSGauquelin},
    {hsEqualAsc, &EnableHSEqualAsc},           {hsEqualMC, &EnableHSEqualMC},
    {hsWhole, &EnableHSWhole},                 {hsWholeSun, &EnableHSWholeSun},
    {hsVehlow, &EnableHSVehlow},               {hsVedic, &EnableHSVedic},
    {hsShripati, &EnableHSShripati},           {hsVedicPlacidus, &EnableHSVedicPlacidus},
    {hsVedicCorvatine, &EnableHSVedicCorvatine}, {hsNull, &EnableHSNull},
};

constexpr int kTextNoHouses = 2223;
constexpr int kTextEclipticAsHouses = 2225;
// The system's enum value is added to this id, so those texts must be numbered in enum order.
constexpr int kTextFirstSystem = 2870;

}  // namespace

void utl_AssignHouseSystemsToList(TPurePlaneType plane, bool isPurePlane, THouseSystem current,
                                  host::TStrings* list, int* systems) {
  if (!list || !systems) return;
  list->Clear();
  // Clears entries left from a longer previous list, which a lookup could otherwise still match.
  for (int i = 0; i < kHouseSystemItems; ++i) systems[i] = -1;
  int n = 0;
  // Adds the text and its system together, which keeps the list and the array in step.
  auto addText = [&](const std::string& text, THouseSystem system) {
    list->Add(text);
    systems[n++] = system;
  };
  auto add = [&](int textId, THouseSystem system) { addText(GetUIString(textId), system); };

  TChartObjects::TPlaneType type = 0;
  TChartObjects::ParsePurePlaneTypeToPlaneType(plane, isPurePlane, type);
  switch (type) {
    case 0:
    case 2:
      // The current system is listed even when its switch is off. The picker's own calls pass
      // hsCorvatine, so Corvatine is present here whatever its switch says.
      for (const TOfferedSystem& o : kFullList)
        if (*o.enabled > 0 || o.system == current) add(kTextFirstSystem + o.system, o.system);
      // An exchange sort whose inner loop runs over the whole list, not just the part after j. The
      // result is ascending although the test looks reversed: C, A, B stays as it is for j = 0,
      // becomes A, C, B for j = 1 and A, B, C for j = 2. Starting k at j + 1 would turn the order
      // into descending.
      if (HSHousesSortType == 1) {
        for (int j = 0; j < kHouseSystemItems; ++j)
          for (int k = 0; k < kHouseSystemItems; ++k) {
            // Entries of -1 have no list item behind them, so this also keeps Strings from being
            // asked for a missing one.
            if (j == k || systems[j] < 0 || systems[k] < 0) continue;
            if (list->Strings(j) < list->Strings(k)) {
              list->Exchange(j, k);
              // The system moves with its text, or the item would select a different system than
              // it names.
              std::swap(systems[j], systems[k]);
            }
          }
      }
      break;
    case 8:
      add(kTextFirstSystem + hsCorvatine, hsCorvatine);
      break;
    case 31:
      add(kTextFirstSystem + hsCorvatine, hsCorvatine);
      add(kTextNoHouses, hsNull);
      break;
    case 3:
    case 5:
      add(kTextNoHouses, hsNull);
      // Corvatine houses on the first equatorial planes, named as plane 6.
      addText(TChartObjects::_GetStrPlane(6), hsCorvatine);
      break;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 24: case 26: case 29: case 34: case 36:
      add(kTextNoHouses, hsNull);
      add(kTextEclipticAsHouses, hsEcliptic);
      break;
    default:
      if (type > 38)
        list->Add("_TODO__undefined option_");
      else
        add(kTextNoHouses, hsNull);
  }
}

int utl_GetHouseSystemStringItemNr(int system, const int* systems) {
  if (!systems) return -1;
  for (int i = 0; i < kHouseSystemItems; ++i)
    if (systems[i] == system) return i;
  return -1;
}

// An index within range but past the last item gives -1, the filler, rather than 0.
int utl_GetHouseSystemAtString(int index, const int* systems) {
  if (!systems || index < 0 || index >= kHouseSystemItems) return 0;
  return systems[index];
}

TComboBoxHouseSystem::TComboBoxHouseSystem(host::TComponent* owner) : TComboBoxQorAdv(owner) {
  if (Name.empty()) Name = "ComboBoxHouseSystem";
  if (!Parent) Parent = dynamic_cast<host::TGraphicControl*>(owner);
  for (int& s : HouseSystemOfItem) s = -1;
  // The literal is split after \xB3 because the following "a" is a hex digit and would be read as
  // part of the escape. The "w" after \xF3 is not one and needs no split.
  Hint = "System dom\xF3w dla p\xB3" "aszczyzny";  // System domów dla płaszczyzny
  Width = 140;
  Height = 21;
  DropDownCount = 26;
  // Gives each plane a starting choice before anything can select from it: Corvatine for planes 0
  // and 15, no houses for the others.
  for (int p = 0; p < kPurePlaneTypeCount; ++p) RememberedHouseSystem[p] = (p == 0 || p == 15) ? hsCorvatine : hsNull;
  // Builds the list of plane 0 (the plane is already 0, so nothing is selected).
  SetPurePlaneType(0);
  // Attached after the first list is built, so that building it cannot reach the handler.
  OnChange = [this](host::TComponent* sender) { ComboBoxHouseSystemChange(sender); };
  OnCloseUp = OnChange;
}

void TComboBoxHouseSystem::Rebuild() {
  utl_AssignHouseSystemsToList(PurePlaneType, IsPurePlane, hsCorvatine, &Items, HouseSystemOfItem);
}

void TComboBoxHouseSystem::SetPurePlaneType(TPurePlaneType plane) {
  if (plane >= kPurePlaneTypeCount) {
    host::ShowMessage("Error!", "Plane= '" + host::IntToStr(plane) + "' - no such plane defined!");
    return;
  }
  utl_AssignHouseSystemsToList(plane, IsPurePlane, hsCorvatine, &Items, HouseSystemOfItem);
  // Setting the same plane again refreshes the list but does not reapply the remembered system.
  if (plane == PurePlaneType) return;
  // Must precede SetHouseSystem, which reads and writes the remembered entry of PurePlaneType.
  PurePlaneType = plane;
  SetHouseSystem(static_cast<THouseSystem>(RememberedHouseSystem[plane]));
}

void TComboBoxHouseSystem::SetIsPurePlane(bool isPure) {
  IsPurePlane = isPure;
  Rebuild();
}

THouseSystem TComboBoxHouseSystem::GetHouseSystem() {
  return static_cast<THouseSystem>(utl_GetHouseSystemAtString(ItemIndex(), HouseSystemOfItem));
}

// Tries the selection first and then checks whether it took. If Koch is switched off and Corvatine
// is remembered, asking for Koch finds -1, so Corvatine is selected and the remembered entry stays
// unchanged.
void TComboBoxHouseSystem::SetHouseSystem(THouseSystem system) {
  SetItemIndex(utl_GetHouseSystemStringItemNr(system, HouseSystemOfItem));
  if (ItemIndex() >= 0)
    RememberedHouseSystem[PurePlaneType] = system;
  else
    SetItemIndex(utl_GetHouseSystemStringItemNr(RememberedHouseSystem[PurePlaneType], HouseSystemOfItem));
}

void TComboBoxHouseSystem::ComboBoxHouseSystemChange(host::TComponent*) {
  try {
    // A virtual hook, so a derived picker can pass the choice on; an exception from it is logged
    // and goes no further.
    SetHouseSystemBackToChart(true);
  } catch (...) {
    utl_AddErrLogLine("TComboBoxHouseSystem::ComboBoxHouseSystemChange(TObject *Sender) --> failed!");
  }
}
