// Process-wide data owned by the drawing subsystems that core and calc code touch.
//
// The object glyph table `TTFObjectGlyph` and `ObjectGlyphFontName` belong to the drawing
// base (src/AstroGraph/Glyphtables.*); the house-system picker's `HSHousesSortType` and
// `EnableHS*` switches belong to the pickers (src/AstroGraph/views/Comboboxhousesystem.*).
// Those folders sit above core, so core and calc cannot include them. Instead:
//   - the owning folder defines the data and registers its address here from a static
//     initialiser in the same source file (RegisterGlyphData / RegisterHousePickerData);
//   - core and calc reach the data only through the accessors below.
// When the owning folder is not linked into a program (a core-only test, say), nothing is
// registered: readers get null or "", writes are dropped.
#pragma once
#include <string>

namespace neighbour {

constexpr int kGlyphTableRows = 5;
constexpr int kGlyphTableObjects = 99;

// char* TTFObjectGlyph[row][object]: rows 0 and 1 point at writable two-character buffers.
using TObjectGlyphTable = char* [kGlyphTableRows][kGlyphTableObjects];

struct TGlyphData {
  TObjectGlyphTable* ObjectGlyph = nullptr;
  std::string* ObjectGlyphFontName = nullptr;
};

void RegisterGlyphData(const TGlyphData& data);

// TTFObjectGlyph[row][object]; null out of range, without a buffer or without a table.
char* ObjectGlyphEntry(int row, int object);
// Writes the glyph character of an entry that has a buffer; false when there is none.
bool SetObjectGlyphChar(int row, int object, char glyph);
// ObjectGlyphFontName, or "" when the drawing base is not linked.
std::string GetObjectGlyphFontName();

// The house-system picker switches, in this order.
constexpr int kHousePickerSwitches = 26;
extern const char* const kHousePickerSwitchNames[kHousePickerSwitches];

struct THousePickerData {
  int* HSHousesSortType = nullptr;
  int* EnableHS[kHousePickerSwitches] = {};  // in the order of kHousePickerSwitchNames
};

// Registering a record of null pointers removes the registration.
void RegisterHousePickerData(const THousePickerData& data);
// The registered switches, or null when the pickers are not linked.
const THousePickerData* HousePickerData();

}  // namespace neighbour
