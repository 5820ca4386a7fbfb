// Colour schemes of the chart drawings: the two process-wide schemes (light and dark
// background), the colour set each drawing derives from its scheme, and the
// colour-definition files that overlay a scheme.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Color.h"

// Colour of a hexadecimal text: "BBGGRR" (any hex number) or "R" followed by three
// two-digit groups. Throws std::invalid_argument for text that is not hexadecimal.
TColor Qor_HexStringToColor(const std::string& text);

// Six upper-case hexadecimal digits of a colour (BBGGRR).
std::string Qor_ColorToHexString(TColor color);

// One colour scheme: 252 32-bit slots.
class GlobColors {
 public:
  static constexpr int kObjects = 99;
  static constexpr int kAspects = 22;

  explicit GlobColors(bool whiteBackground);

  TColor BackgroundColor = clWhite;            // slot 0
  TColor FillSymbolColor = clWhite;            // slot 1
  TColor ObjectColor[kObjects] = {};           // slots 2..100
  std::int32_t ObjectCustomized[kObjects] = {};  // slots 101..199: colour came from a file
  TColor AxesColor[4] = {};                    // Asc, Desc, IC, MC
  TColor SignGlyphColor[13] = {};              // sign 1..12 (index 0 unused)
  TColor HouseGlyphColor[13] = {};             // house 1..12 (index 0 unused)
  TColor AspectColor[kAspects] = {};           // aspect kind 0..21

  static const TColor kMainADeep[9];
  static const TColor kMainA[9];
  static const TColor kRainbowA[8];
  static const TColor kElemADeep[4];
  static const TColor kElemA[4];
  static const TColor kAspADeep[kAspects];
  static const TColor kAspA[kAspects];

  void InitGlobColors(bool whiteBackground, bool readFile, const std::string& name);
  void InitWhiteBackground();
  void InitBlackBackground();

  // The built-in colours of that background, overlaid from the colour-definition files of
  // the name when it is not empty.
  void ReadFromFile(bool whiteBackground, const std::string& name);
  void CustomizeFromExternalFile(bool whiteBackground, const std::string& name);
  // Writes the index entry and the palette of one background (into the "Forms/" folder).
  void SaveToFile(bool monochrome, bool whiteBackground, const std::string& name);

  // Folder of the colour-definition files: the executable's folder + "Forms/".
  static std::string FormsFolder();

 private:
  void InitBackground(bool whiteBackground);
};
static_assert(sizeof(GlobColors) == 252 * 4, "a scheme is 252 32-bit slots");

// The light and the dark scheme, built on first use.
GlobColors* theWhiteBcg();
GlobColors* theBlackBcg();

enum TColorCustSet : std::uint8_t { ccsNormal = 0, ccsProgression = 1, ccsTransit = 2 };

// The colour set of one drawing or belt.
class TInternalColors {
 public:
  // Table layout.
  static constexpr int kMain = 0;        // 0..8
  static constexpr int kRainbow = 9;     // 9..16
  static constexpr int kElement = 17;    // 17..20
  static constexpr int kAspect = 21;     // + aspect 0..21
  static constexpr int kObject = 43;     // + object 0..98
  static constexpr int kSign = 142;      // + sign 1..12
  static constexpr int kHouse = 155;     // + house 1..12
  static constexpr int kTableSize = 168;

  TInternalColors();

  TColorCustSet ColorCustSet = ccsNormal;
  bool WhiteBackground = false;
  bool BlackAndWhite = false;
  bool Printing = false;
  TColor Background = clBlack;
  TColor FillSymbol = clBlack;
  TColor ColorTable[kTableSize] = {};
  bool UseColors = true;
  TColor CurrentColor = clWhite;
  TColor Foreground = clWhite;
  TColor PlainBackground = clBlack;
  TColor GreyStrong = clSilver;
  TColor GreySoft = clGray;

  void InicjujKolory(bool whiteBackground, bool blackAndWhite, bool printing);
  void InicjujKolory();
  void SetColorCustSet(TColorCustSet set);
  void SetWhiteBackground(bool on);
  void SetBlackAndWhite(bool on);
  void SetPrinting(bool on);
  void InitProgressColors();
  void InitTransitColors();
};
