/*
 * Builds the fixed colour table at compile time and maps colours to its indexes and back.
 * PaletteIndex first looks in a small table of recent answers and falls back to NearestIndex,
 * which searches the whole palette.
 */
#include "platform/Palette.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

// The order of the steps fixes the index of each colour, so a step moved or added shifts those
// after it. The vector lives only during constant evaluation, hence the copy into an array.
constexpr std::array<TColor, kPaletteSize> BuildPalette() {
  std::vector<TColor> entries = {
      // The 20 static colours: the 16 VGA colours and the four extra entries.
      RGBColor(0x00, 0x00, 0x00), RGBColor(0x80, 0x00, 0x00), RGBColor(0x00, 0x80, 0x00),
      RGBColor(0x80, 0x80, 0x00), RGBColor(0x00, 0x00, 0x80), RGBColor(0x80, 0x00, 0x80),
      RGBColor(0x00, 0x80, 0x80), RGBColor(0xC0, 0xC0, 0xC0), RGBColor(0xC0, 0xDC, 0xC0),
      RGBColor(0xA6, 0xCA, 0xF0), RGBColor(0xFF, 0xFB, 0xF0), RGBColor(0xA0, 0xA0, 0xA4),
      RGBColor(0x80, 0x80, 0x80), RGBColor(0xFF, 0x00, 0x00), RGBColor(0x00, 0xFF, 0x00),
      RGBColor(0xFF, 0xFF, 0x00), RGBColor(0x00, 0x00, 0xFF), RGBColor(0xFF, 0x00, 0xFF),
      RGBColor(0x00, 0xFF, 0xFF), RGBColor(0xFF, 0xFF, 0xFF)};
  auto add = [&entries](TColor c) {
    if (entries.size() < kPaletteSize && std::find(entries.begin(), entries.end(), c) == entries.end())
      entries.push_back(c);
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) add(RGBColor(r * 51, g * 51, b * 51));
  // Chart colours the cube and the static colours lack (BBGGRR).
  add(0x400080);
  add(0x8000FF);
  add(0x9090FF);
  // Greys: every sixteenth level, then the levels between.
  for (int v = 0x10; v < 0x100; v += 0x10) add(RGBColor(v, v, v));
  // The static colours, the cube, the chart colours and the first greys make 244 entries; the
  // twelve greys 0x08 to 0xB8 fill the table to 256.
  for (int v = 0x08; v < 0x100 && entries.size() < kPaletteSize; v += 0x10) add(RGBColor(v, v, v));
  for (int v = 0x04; v < 0x100 && entries.size() < kPaletteSize; v += 0x08) add(RGBColor(v, v, v));
  std::array<TColor, kPaletteSize> out{};
  std::copy(entries.begin(), entries.end(), out.begin());
  return out;
}

}  // namespace

const std::array<TColor, kPaletteSize>& SystemPalette() {
  static constexpr std::array<TColor, kPaletteSize> palette = BuildPalette();  // built by the compiler
  return palette;
}

namespace {

// An exact entry ends the search at once. Otherwise the smallest squared distance wins, and on a
// tie the lower index: RGB (1, 1, 1) goes to black at distance 3.
std::uint8_t NearestIndex(TColor color) {
  const auto& pal = SystemPalette();
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < kPaletteSize; ++i) {
    if (pal[i] == color) return static_cast<std::uint8_t>(i);
    long dr = GetRValue(pal[i]) - GetRValue(color);
    long dg = GetGValue(pal[i]) - GetGValue(color);
    long db = GetBValue(pal[i]) - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::uint8_t PaletteIndex(TColor color) {
  // The mask comes before the lookup, so a colour can never equal the -1 that marks an unused
  // slot.
  color &= 0xFFFFFF;
  // Points and strokes are drawn pixel by pixel: remember the last colours asked.
  struct Slot {
    TColor color = -1;
    std::uint8_t index = 0;
  };
  static std::array<Slot, 64> recent;
  // The slot is the xor of the low six bits of the three bytes. Colours may share one, as 0 and
  // 0x400080 share slot 0; the later one then replaces the earlier.
  Slot& slot = recent[(color ^ (color >> 8) ^ (color >> 16)) & 63];
  if (slot.color == color) return slot.index;
  slot.color = color;
  slot.index = NearestIndex(color);
  return slot.index;
}

TColor PaletteColor(std::uint8_t index) { return SystemPalette()[index]; }

}  // namespace host
