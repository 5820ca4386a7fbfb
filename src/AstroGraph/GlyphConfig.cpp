// The web front end's glyph and colour set-up of the settings object.
#include "AstroGraph/Colors.h"
#include "AstroGraph/Glyphtables.h"
#include "core/Chartsettings.h"

void TChartSettings::CGIApp_InitGlyphConfig() {
  try {
    // Glyph font codes of objects 1 to 11 in the "Orvanum Original" table.
    static const unsigned char kCodes[11] = {0x41, 0x42, 0x43, 0x44, 0xD3, 0xD4,
                                             0x47, 0xD8, 0xDB, 0xDD, 0x8E};
    for (int k = 1; k <= 11; ++k)
      if (char* entry = TTFObjectGlyph[0][k]) entry[0] = static_cast<char>(kCodes[k - 1]);
    theWhiteBcg()->ReadFromFile(true, ColorDefsFile);
  } catch (...) {
  }
}
