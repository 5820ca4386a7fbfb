/*
 * Builds the colour schemes in two layers. GlobColors holds a whole palette for a light or a dark
 * background, filled from the constant tables and optionally overlaid from files, and theWhiteBcg
 * and theBlackBcg keep one shared instance of each. TInternalColors copies the matching scheme
 * into its flat ColorTable at the offsets kMain to kHouse. Because these are copies, a later
 * change to a scheme reaches a drawing only when InicjujKolory runs again. The progression and
 * transit sets are laid over the object slots at the end of that run.
 */
#include "AstroGraph/Colors.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "core/Displog.h"
#include "platform/Messages.h"

// The Deep tables serve the light background and their partners the dark one. Values are BBGGRR,
// so 0x0000FF is red and 0xFF0000 is blue.
const TColor GlobColors::kMainADeep[9] = {0xFFFFFF, 0x000000, 0x808080, 0xC0C0C0, 0x400080,
                                          0x008000, 0x808000, 0x800000, 0x800080};
const TColor GlobColors::kMainA[9] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x400080,
                                      0x008000, 0x808000, 0x800000, 0xFF00FF};
const TColor GlobColors::kRainbowA[8] = {0xFFFFFF, 0x0000FF, 0x0000FF, 0x00FFFF,
                                         0x00FF00, 0xFFFF00, 0xFF0000, 0x8000FF};
const TColor GlobColors::kElemADeep[4] = {0x008080, 0x000080, 0x008000, 0x800000};
const TColor GlobColors::kElemA[4] = {0x00FFFF, 0x0000FF, 0x00FF00, 0xFFFF00};
const TColor GlobColors::kAspADeep[kAspects] = {
    0x000000, 0x008080, 0x000080, 0x000080, 0x800000, 0x808000, 0x800080, 0x800080,
    0x000080, 0x000080, 0x808000, 0x808000, 0x808000, 0x808000, 0x400080, 0x400080,
    0x400080, 0x8000FF, 0x8000FF, 0x8000FF, 0x400080, 0x8000FF};
const TColor GlobColors::kAspA[kAspects] = {
    0xFFFFFF, 0x00FFFF, 0x0000FF, 0x0000FF, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFF00FF,
    0x0000FF, 0x0000FF, 0x808000, 0x808000, 0x808000, 0x808000, 0x400080, 0x400080,
    0x400080, 0x8000FF, 0x8000FF, 0x8000FF, 0x400080, 0x8000FF};

TColor Qor_HexStringToColor(const std::string& text) { return host::ColorFromHexText(text); }

std::string Qor_ColorToHexString(TColor color) {
  // %06X sets a minimum width, so a value above 0xFFFFFF prints up to eight digits, which still
  // fit the buffer. Red, 0x0000FF, gives "0000FF".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(color));
  return buf;
}

// ---------------------------------------------------------------------------------------
// GlobColors

GlobColors::GlobColors(bool whiteBackground) {
  try {
    BackgroundColor = FillSymbolColor = whiteBackground ? clWhite : clBlack;
    InitGlobColors(whiteBackground, false, "");
  } catch (...) {
    host::ShowMessage("Error!", "GlobColors::GlobColors(...) - unexpected error!");
  }
}

// The built-in colours are laid down first, so a slot the files do not mention still has a value.
// The name matters only with readFile set.
void GlobColors::InitGlobColors(bool whiteBackground, bool readFile, const std::string& name) {
  try {
    if (whiteBackground)
      InitWhiteBackground();
    else
      InitBlackBackground();
    if (readFile) ReadFromFile(whiteBackground, name);
  } catch (...) {
    utl_AddErrLogLine(
        "GlobColors::InitGlobColors(...) --> failed! --> Initialization of GlobColors before "
        "creating object lists!",
        false);
    host::ShowMessage("Error!", "Initialization of GlobColors before cerating object lists!");
  }
}

void GlobColors::InitWhiteBackground() {
  try {
    InitBackground(true);
  } catch (...) {
    host::ShowMessage("Error", "GlobColors::InitWhiteBackground() - unidentified error");
  }
}

void GlobColors::InitBlackBackground() {
  try {
    InitBackground(false);
  } catch (...) {
    host::ShowMessage("Error", "GlobColors::InitBlackBackground() - unidentified error");
  }
}

// Writes every slot except index 0 of the sign and house arrays, so a rerun wipes out whatever a
// colour file had overlaid.
void GlobColors::InitBackground(bool white) {
  const TColor* E = white ? kElemADeep : kElemA;
  const TColor* M = white ? kMainADeep : kMainA;
  BackgroundColor = FillSymbolColor = white ? clWhite : clBlack;
  ObjectColor[0] = E[1];
  // Sun .. Ceres by their elements.
  static const int kElementOf[13] = {1, 0, 3, 2, 2, 0, 0, 1, 2, 3, 3, 1, 1};
  for (int k = 1; k <= 12; ++k) ObjectColor[k] = E[kElementOf[k]];
  for (int k = 13; k <= 18; ++k) ObjectColor[k] = M[6];
  ObjectColor[19] = E[0];  // Ascendant
  ObjectColor[20] = E[3];  // Imum Coeli
  ObjectColor[21] = E[2];  // Descendant
  ObjectColor[22] = E[1];  // Medium Coeli
  for (int k = 23; k <= 26; ++k) ObjectColor[k] = M[6];
  // Four colours repeat over the twelve: s = 1, 5 and 9 take E[0]. For s = 6, (6 - 1) % 4 = 1, so
  // E[1] goes to object slots 32 and 44 and to both glyph colours.
  for (int s = 1; s <= 12; ++s) {
    ObjectColor[26 + s] = E[(s - 1) % 4];
    ObjectColor[38 + s] = E[(s - 1) % 4];
    SignGlyphColor[s] = E[(s - 1) % 4];
    HouseGlyphColor[s] = E[(s - 1) % 4];
  }
  // Part of Fortune takes main colour 8 like its neighbours.
  for (int k = 51; k < kObjects; ++k) ObjectColor[k] = M[8];
  for (int k = 0; k < kObjects; ++k) ObjectCustomized[k] = 0;
  // This order, Asc, Desc, IC, MC, differs from objects 19 to 22 above, which run Asc, IC, Desc,
  // MC, so the two sets cannot share an index.
  AxesColor[0] = E[0];  // Ascendant
  AxesColor[1] = E[0];  // Descendant
  AxesColor[2] = E[3];  // Imum Coeli
  AxesColor[3] = E[3];  // Medium Coeli
  const TColor* A = white ? kAspADeep : kAspA;
  for (int a = 0; a < kAspects; ++a) AspectColor[a] = A[a];
}

// Built by the first call and never deleted, so the pointer stays valid until the process ends.
GlobColors* theWhiteBcg() {
  static GlobColors* scheme = new GlobColors(true);
  return scheme;
}

GlobColors* theBlackBcg() {
  static GlobColors* scheme = new GlobColors(false);
  return scheme;
}

// ---------------------------------------------------------------------------------------
// TInternalColors

TInternalColors::TInternalColors() { InicjujKolory(false, false, false); }

void TInternalColors::InicjujKolory(bool whiteBackground, bool blackAndWhite, bool printing) {
  // The flags are stored first because the progression and transit steps at the end read them.
  // BlackAndWhite changes the table only there; with the normal set the table keeps its colours
  // and the drawing code tests the flag.
  WhiteBackground = whiteBackground;
  BlackAndWhite = blackAndWhite;
  Printing = printing;
  // Reset on each rebuild, so a caller that changed UseColors or CurrentColor must set them again
  // afterwards.
  UseColors = true;
  CurrentColor = clWhite;
  if (whiteBackground) {
    Foreground = clBlack;
    PlainBackground = clWhite;
    GreyStrong = 0x808080;
    GreySoft = 0xC0C0C0;
  } else {
    Foreground = clWhite;
    PlainBackground = clBlack;
    GreyStrong = 0xC0C0C0;
    GreySoft = 0x808080;
  }
  // Printing turns both greys black, whichever background is chosen.
  if (printing) GreyStrong = GreySoft = 0;
  const GlobColors* scheme = whiteBackground ? theWhiteBcg() : theBlackBcg();
  Background = scheme->BackgroundColor;
  FillSymbol = scheme->FillSymbolColor;
  const TColor* main = whiteBackground ? GlobColors::kMainADeep : GlobColors::kMainA;
  const TColor* elem = whiteBackground ? GlobColors::kElemADeep : GlobColors::kElemA;
  for (int i = 0; i < 9; ++i) ColorTable[kMain + i] = main[i];
  for (int i = 0; i < 8; ++i) ColorTable[kRainbow + i] = GlobColors::kRainbowA[i];
  for (int i = 0; i < 4; ++i) ColorTable[kElement + i] = elem[i];
  for (int a = 0; a < GlobColors::kAspects; ++a) ColorTable[kAspect + a] = scheme->AspectColor[a];
  for (int k = 0; k < GlobColors::kObjects; ++k) ColorTable[kObject + k] = scheme->ObjectColor[k];
  // Starts at 1, so table slots 142 and 155, the unused index 0 of signs and houses, are not
  // written.
  for (int s = 1; s <= 12; ++s) {
    ColorTable[kSign + s] = scheme->SignGlyphColor[s];
    ColorTable[kHouse + s] = scheme->HouseGlyphColor[s];
  }
  // Has to follow the object loop above, which would otherwise put the scheme's colours back over
  // the single colour.
  if (ColorCustSet == ccsProgression)
    InitProgressColors();
  else if (ColorCustSet == ccsTransit)
    InitTransitColors();
}

void TInternalColors::InicjujKolory() { InicjujKolory(WhiteBackground, BlackAndWhite, Printing); }

void TInternalColors::SetColorCustSet(TColorCustSet set) {
  // An unchanged value skips the rebuild, so direct edits to the table survive it.
  if (set == ColorCustSet) return;
  ColorCustSet = set;
  InicjujKolory();
}

void TInternalColors::SetWhiteBackground(bool on) {
  if (on == WhiteBackground) return;
  InicjujKolory(on, BlackAndWhite, Printing);
}

void TInternalColors::SetBlackAndWhite(bool on) {
  if (on == BlackAndWhite) return;
  InicjujKolory(WhiteBackground, on, Printing);
}

void TInternalColors::SetPrinting(bool on) {
  if (on == Printing) return;
  InicjujKolory(WhiteBackground, BlackAndWhite, on);
}

// Gives all objects one colour: green, or the contrast to the background in black and white.
// Aspects, signs and houses keep the scheme's colours.
void TInternalColors::InitProgressColors() {
  const TColor c = BlackAndWhite ? (WhiteBackground ? clBlack : clWhite) : TColor(0x008000);
  for (int k = 0; k < GlobColors::kObjects; ++k) ColorTable[kObject + k] = c;
}

// As for progressions, but with blue, 0xFF0000 in BBGGRR order.
void TInternalColors::InitTransitColors() {
  const TColor c = BlackAndWhite ? (WhiteBackground ? clBlack : clWhite) : TColor(0xFF0000);
  for (int k = 0; k < GlobColors::kObjects; ++k) ColorTable[kObject + k] = c;
}
