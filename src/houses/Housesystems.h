// House systems: their numbering (also the number stored in configuration files and chart
// inputs), which fail beyond the polar circles, which have 144 sub-cusps, their letters for the
// ephemeris house-position routine, and their display names.
#pragma once
#include <string>

enum THouseSystem : unsigned char {
  hsCorvatine = 0,
  hsPlacidus,
  hsKoch,
  hsRegiomontanus,
  hsCampanus,
  hsPorphyry,
  hsTopocentric,
  hsMeridian,
  hsMorinus,
  hsNeoPorphyry,
  hsAlcabitius,
  hsEqualAsc,
  hsEqualMC,
  hsWhole,
  hsVehlow,
  hsPellarin,
  hsAPCHouseSystem,
  hsHorizon,
  hsNaturalGraduation,
  hsVedic,
  hsShripati,
  hsVedicPlacidus,
  hsVedicCorvatine,
  hsGauquelin,
  hsWholeSun,
  hsNull,
  hsEcliptic,
};

constexpr int kHouseSystemCount = 27;

// Systems not computed beyond the latitude 90 degrees minus the obliquity.
bool HouseSystemFailsAtExtremeLatitude(int system);
// Systems with 144 sub-cusps.
bool HouseSystemHas144(int system);
// Systems whose formula puts cusp 10 on the MC and cusp 4 on the IC.
bool HouseSystemCuspsOnMeridian(int system);
// Letter of the house-position routine, and whether the system has one (U for the others).
bool HouseSystemHasSwephLetter(int system);
char HouseSystemSwephLetter(int system);
// Display name: the user-interface text 2400 + n (2870 + n in the Polish set).
std::string HouseSystemName(int system);

THouseSystem utl_GetHouseSystemFromDBNumber(int number);
int utl_GetDBNumberFromHouseSystem(THouseSystem s);
