/*
 * Stores two records of pointers to data defined by other parts of the program and gives checked
 * access to that data. Registering replaces the whole earlier record, and later calls go through
 * the stored pointers, so the data behind them must outlive those calls.
 */
#include "core/NeighbourData.h"

namespace neighbour {

namespace {
// The null defaults are constant-initialised, so a registration made by another file's static
// initialiser is not wiped when this file's own initialisers run.
TGlyphData gGlyphs;
THousePickerData gPicker;
bool gPickerRegistered = false;
}  // namespace

const char* const kHousePickerSwitchNames[kHousePickerSwitches] = {
    "EnableHSCorvatine",     "EnableHSPlacidus",     "EnableHSKoch",
    "EnableHSRegiomontanus", "EnableHSCampanus",     "EnableHSPorphyry",
    "EnableHSMeridian",      "EnableHSMorinus",      "EnableHSNeoPorphyry",
    "EnableHSAlcabitius",    "EnableHSEqualAsc",     "EnableHSEqualMC",
    "EnableHSWhole",         "EnableHSWholeSun",     "EnableHSVehlow",
    "EnableHSTopocentric",   "EnableHSPellarin",     "EnableHSAPC",
    "EnableHSHorizon",       "EnableHSNaturalGraduation", "EnableHSVedic",
    "EnableHSShripati",      "EnableHSVedicPlacidus", "EnableHSVedicCorvatine",
    "EnableHSGauquelin",     "EnableHSNull"};

void RegisterGlyphData(const TGlyphData& data) { gGlyphs = data; }

char* ObjectGlyphEntry(int row, int object) {
  if (!gGlyphs.ObjectGlyph || row < 0 || row >= kGlyphTableRows || object < 0 ||
      object >= kGlyphTableObjects)
    return nullptr;
  return (*gGlyphs.ObjectGlyph)[row][object];
}

bool SetObjectGlyphChar(int row, int object, char glyph) {
  char* entry = ObjectGlyphEntry(row, object);
  if (!entry) return false;
  entry[0] = glyph;
  return true;
}

std::string GetObjectGlyphFontName() {
  return gGlyphs.ObjectGlyphFontName ? *gGlyphs.ObjectGlyphFontName : std::string();
}

void RegisterHousePickerData(const THousePickerData& data) {
  gPicker = data;
  // One non-null address is enough to count as registered, so readers of the record must still
  // test each pointer they use.
  gPickerRegistered = data.HSHousesSortType != nullptr;
  for (int* p : data.EnableHS) gPickerRegistered = gPickerRegistered || p != nullptr;
}

const THousePickerData* HousePickerData() { return gPickerRegistered ? &gPicker : nullptr; }

}  // namespace neighbour
