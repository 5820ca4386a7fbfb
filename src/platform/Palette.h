// The one fixed 256-colour palette of every 8-bit bitmap: the 20 static colours of the
// original host first, then the 6x6x6 colour cube without duplicates, then the chart
// colours the cube lacks and greys. Colours map to their exact entry, else to the
// nearest entry by RGB distance; there is no dithering.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Color.h"

namespace host {

constexpr int kPaletteSize = 256;
constexpr int kStaticColorCount = 20;

// The palette as TColor values (BBGGRR), index 0 to 255; all entries differ.
const std::array<TColor, kPaletteSize>& SystemPalette();

// The palette index of a colour: its exact entry, else the nearest one. Only the low
// 24 bits of the colour count.
std::uint8_t PaletteIndex(TColor color);

// The colour of a palette index.
TColor PaletteColor(std::uint8_t index);

}  // namespace host
