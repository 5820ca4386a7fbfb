#include "AstroGraph/views/Comboboxhousesystem.h"

#include "core/NeighbourData.h"

// Values before the settings object's Init runs.
int HSHousesSortType = 0;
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

const bool gHousePickerRegistered = [] {
  // Same order as neighbour::kHousePickerSwitchNames.
  neighbour::THousePickerData data;
  data.HSHousesSortType = &HSHousesSortType;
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

}  // namespace
