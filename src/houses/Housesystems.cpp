/*
 * Answers questions about a house system from its number alone, with no state. The numbers are
 * also stored in configuration files and chart inputs, so the order of the enum has to stay as it
 * is.
 */
#include "houses/Housesystems.h"

#include "core/UIStrings.h"

bool HouseSystemFailsAtExtremeLatitude(int s) {
  return s == hsPlacidus || s == hsKoch || s == hsAlcabitius || s == hsVedicPlacidus || s == hsGauquelin;
}

// A range test: it holds only while the systems with sub-cusps stay numbered 0 to 5.
bool HouseSystemHas144(int s) { return s >= hsCorvatine && s <= hsPorphyry; }

bool HouseSystemCuspsOnMeridian(int s) {
  switch (s) {
    case hsPlacidus: case hsKoch: case hsRegiomontanus: case hsCampanus: case hsPorphyry: case hsTopocentric:
    case hsMeridian: case hsNeoPorphyry: case hsAlcabitius: case hsEqualMC: case hsPellarin:
    case hsAPCHouseSystem: case hsHorizon: case hsNaturalGraduation: case hsGauquelin:
      return true;
    default:
      return false;
  }
}

char HouseSystemSwephLetter(int s) {
  switch (s) {
    case hsCorvatine: return 'U';
    case hsPlacidus: return 'P';
    case hsKoch: return 'K';
    case hsRegiomontanus: return 'R';
    case hsCampanus: return 'C';
    case hsPorphyry: return 'O';
    case hsMeridian: return 'X';
    case hsAlcabitius: return 'B';
    case hsEqualAsc: return 'E';
    case hsVehlow: return 'V';
    case hsPellarin: return 'S';
    case hsHorizon: return 'H';
    // The same letter as Corvatine's, so only HouseSystemHasSwephLetter tells a real U from this
    // fallback; both lists must change together.
    default: return 'U';
  }
}

bool HouseSystemHasSwephLetter(int s) {
  return s == hsCorvatine || s == hsPlacidus || s == hsKoch || s == hsRegiomontanus || s == hsCampanus ||
         s == hsPorphyry || s == hsMeridian || s == hsAlcabitius || s == hsEqualAsc || s == hsVehlow ||
         s == hsPellarin || s == hsHorizon;
}

std::string HouseSystemName(int s) {
  // Texts follow the enum order: hsKoch (2) reads 2402, or 2872 in Polish. The number is not
  // range-checked here.
  return GetUIString((Qor_Use_Polish_Lang_Ver ? 2870 : 2400) + s);
}

THouseSystem utl_GetHouseSystemFromDBNumber(int number) {
  if (number >= 0 && number < kHouseSystemCount) return static_cast<THouseSystem>(number);
  // Numbers outside 0 to 26, such as -1 or 27, become Corvatine.
  return hsCorvatine;
}

int utl_GetDBNumberFromHouseSystem(THouseSystem s) {
  const int n = s;
  return n < kHouseSystemCount ? n : 0;
}
