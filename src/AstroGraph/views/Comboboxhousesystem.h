// The house-system picker: the house systems a coordinate plane allows, as a combo box that
// remembers the system last chosen for each pure plane; the list rules as free functions;
// the process-wide switches that choose which systems the full list offers.
//
// The settings object (core) sets the switches through core/NeighbourData.h:
// Comboboxhousesystem.cpp registers their addresses there when it is linked.
#pragma once
#include "AstroGraph/views/Comboboxqoradv.h"
#include "houses/Housesystems.h"
#include "houses/Planes.h"

// Order in which the picker lists the systems: 0 its own order, 1 by name.
extern int HSHousesSortType;

// Non-zero lets the picker offer that house system.
extern int EnableHSCorvatine;
extern int EnableHSPlacidus;
extern int EnableHSKoch;
extern int EnableHSRegiomontanus;
extern int EnableHSCampanus;
extern int EnableHSPorphyry;
extern int EnableHSMeridian;
extern int EnableHSMorinus;
extern int EnableHSNeoPorphyry;
extern int EnableHSAlcabitius;
extern int EnableHSEqualAsc;
extern int EnableHSEqualMC;
extern int EnableHSWhole;
extern int EnableHSWholeSun;
extern int EnableHSVehlow;
extern int EnableHSTopocentric;
extern int EnableHSPellarin;
extern int EnableHSAPC;
extern int EnableHSHorizon;
extern int EnableHSNaturalGraduation;
extern int EnableHSVedic;
extern int EnableHSShripati;
extern int EnableHSVedicPlacidus;
extern int EnableHSVedicCorvatine;
extern int EnableHSGauquelin;
extern int EnableHSNull;

// Entries of a picker's system array: the system of each list item, -1 for no item.
constexpr int kHouseSystemItems = 26;

// Fills the list with the texts of the house systems a plane allows and 'systems' (at least
// kHouseSystemItems entries) with their systems. The full list (the ecliptic planes) offers
// every enabled system and 'current', sorted by text when HSHousesSortType is 1.
void utl_AssignHouseSystemsToList(TPurePlaneType plane, bool isPurePlane, THouseSystem current,
                                  host::TStrings* list, int* systems);
// The first item 0..25 that holds the system, else -1.
int utl_GetHouseSystemStringItemNr(int system, const int* systems);
// The system of item 0..25, else 0.
int utl_GetHouseSystemAtString(int index, const int* systems);

class TComboBoxHouseSystem : public TComboBoxQorAdv {
 public:
  explicit TComboBoxHouseSystem(host::TComponent* owner);

  TPurePlaneType PurePlaneType = 0;
  bool IsPurePlane = false;
  int HouseSystemOfItem[27];
  int RememberedHouseSystem[kPurePlaneTypeCount];  // the system last chosen per pure plane

  // A plane 0..18 rebuilds the list; a new plane selects its remembered system. Any other
  // value shows an error message and changes nothing.
  void SetPurePlaneType(TPurePlaneType plane);
  // Rebuilds the list; the selection is not restored.
  void SetIsPurePlane(bool isPure);
  // The selected item's system; hsCorvatine without a selection.
  THouseSystem GetHouseSystem();
  // Selects the system and remembers it for the plane; a system the list lacks selects the
  // plane's remembered one (or nothing).
  void SetHouseSystem(THouseSystem system);
  // Hands the choice back to a chart; this picker has none, so it does nothing.
  virtual void SetHouseSystemBackToChart(bool) {}
  // OnChange and OnCloseUp.
  void ComboBoxHouseSystemChange(host::TComponent* sender);

 private:
  void Rebuild();
};
