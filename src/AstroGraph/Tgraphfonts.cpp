// TAstrologyGraph: font selection, rotation and glyph sizes; the drawing module's start-up
// and shut-down.
#include <cerrno>
#include <cmath>
#include <system_error>

#include "AstroGraph/Colors.h"
#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "platform/FontEngine.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/RecordingCanvas.h"

namespace {

// Weight and style are set outright, so that no italic, underline or strike-out of an earlier font
// remains.
void ApplyStyle(host::TFontDesc& f, bool bold) {
  f.Weight = bold ? 700 : 400;
  f.Italic = false;
  f.Underline = false;
  f.StrikeOut = false;
}

// Made on first use and owned by this module. closeTheQorCustomFontHolder deletes it and clears
// the pointer, so a later call makes a new one.
TQorCustomFontHolder* gFontHolder = nullptr;

}  // namespace

// Assigning the whole font replaces the angle and colour of each canvas's font as well, hence the
// calls at the end, which bring back rotation and drawing colour and clear the brush. The scope
// keeps these assignments from being taken for a font change in FontChanged.
void TAstrologyGraph::UseGlyphFont(const host::TFontDesc& font, bool bold) {
  TFontChangingScope changing(*this);
  try {
    Target t[5];
    const int n = ActiveTargets(t);
    for (int i = 0; i < n; ++i) {
      t[i].canvas->Font = font;
      ApplyStyle(t[i].canvas->Font, bold);
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyGraph::UseGlyphFont(TFont* GlyphFont, bool BoldFont) --> failed!");
  }
  SetFontOrientation(FontOrientation);
  SetDrawColor(CurrentColors->CurrentColor);
  SetBrushStyle(host::bsClear);
}

// Weight and style come from the font itself here, where the two-argument form overrides them.
void TAstrologyGraph::UseGlyphFont(const host::TFontDesc& font) {
  TFontChangingScope changing(*this);
  try {
    Target t[5];
    const int n = ActiveTargets(t);
    for (int i = 0; i < n; ++i) t[i].canvas->Font = font;
  } catch (...) {
    utl_AddErrLogLine("TAstrologyGraph::UseGlyphFont(TFont* GlyphFont) --> failed!");
  }
  SetFontOrientation(FontOrientation);
  SetDrawColor(CurrentColors->CurrentColor);
  SetBrushStyle(host::bsClear);
}

void TAstrologyGraph::SetBoldFont(bool bold) {
  TFontChangingScope changing(*this);
  try {
    Target t[5];
    const int n = ActiveTargets(t);
    for (int i = 0; i < n; ++i) ApplyStyle(t[i].canvas->Font, bold);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyGraph::SetBoldFont(bool BoldFont) --> failed!");
  }
  SetFontOrientation(FontOrientation);
  SetDrawColor(CurrentColors->CurrentColor);
  SetBrushStyle(host::bsClear);
}

// Objects 75 to 98 are virtual bodies, records 0 to 23, and may bring a font of their own. It
// takes the height of FontOfObjectGlyph, so that it matches the other glyphs. The shared holder is
// overwritten at each such call, so its font must be used at once.
void TAstrologyGraph::UseObjectGlyphFont(int object, bool bold) {
  if (object >= 75 && object <= 98) {
    TVirtObjectRecords* recs = thisVirtObjRecs();
    const TVirtActiveBodyRecord* rec = recs ? recs->Rec(object - 75) : nullptr;
    if (rec && rec->OwnFont) {
      TQorCustomFontHolder* holder = theQorCustomFontHolder();
      holder->Font.Name = rec->FontName;
      holder->Font.Height = FontOfObjectGlyph.Height;
      holder->Font.Pitch = 0;
      holder->Font.CharSet = 2;
      UseGlyphFont(holder->Font, bold || rec->GlyphWeight >= 700);
      return;
    }
  }
  UseGlyphFont(FontOfObjectGlyph, bold);
}

void TAstrologyGraph::SetFontOrientation(double degrees) {
  TFontChangingScope changing(*this);
  Target t[5];
  const int n = ActiveTargets(t);
  if (n > 0) {
    // Every target gets the font of the last one, rotated.
    host::TFontDesc desc = t[n - 1].canvas->Font;
    desc.Escapement = desc.Orientation = TruncPixels(degrees * 10);
    for (int i = 0; i < n; ++i) {
      // Each canvas keeps its own text colour, while face, height and style are those of the last
      // target from here on. The angle is in tenths of a degree, 90 becoming 900.
      const TColor c = t[i].canvas->Font.Color;
      t[i].canvas->Font = desc;
      t[i].canvas->Font.Color = c;
      t[i].canvas->GraphicsMode = 2;
    }
  }
}

void TAstrologyGraph::SetTTFontSize(int size) {
  if (size < 6) size = 6;
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) t[i].canvas->Font.Height = host::FontHeightFromPoints(size);
  // Read back from the canvas rather than copied from size, so that it gives the size in effect
  // after the conversion to a height.
  if (n > 0) TTFontSize = host::FontPointsFromHeight(t[n - 1].canvas->Font.Height);
}

// Makes the font height a share of the drawing's width: at width 800 and scale 2, d is 20 and the
// height -40. Each kind of target writes font.Height, so the last target decides what the caller
// gets back; without targets it stays as it was.
void TAstrologyGraph::SetFontCustomScale(bool apply, double scale, host::TFontDesc& font) {
  if (!apply) return;
  SetTurtleScale(scale);
  TFontChangingScope changing(*this);
  // d is a double; the quotients keep extended precision, so that 480 / (40 / 3.0) stays
  // just below 36 and truncates to 35.
  const double d = 40 / scale;
  const long double w = -static_cast<long double>(Width);
  const int height = TruncPixels(w / d);
  Target t[5];
  const int n = ActiveTargets(t);
  for (int i = 0; i < n; ++i) {
    host::TCanvas* cv = t[i].canvas;
    switch (t[i].kind) {
      case 1:
        font.Height = TruncPixels(w / ((cv->DpiX() / static_cast<long double>(host::kScreenPixelsPerInch)) * d));
        break;
      case 4:
        cv->Font.Height = TruncPixels(w / (cv->DpiX() * static_cast<long double>(d)));
        font.Height = height;
        break;
      case 5:
        // The font must go in first, since this assignment would overwrite a height set before it.
        cv->Font = font;
        cv->Font.Height = TruncPixels(w / (cv->DpiX() * static_cast<long double>(d)));
        font.Height = height;
        break;
      default:
        font.Height = height;
        break;
    }
  }
}

// The character table is chosen before FontChanged, since that can ask for a repaint, which needs
// table and font to match.
void TAstrologyGraph::SetFontOfObjectGlyph(const host::TFontDesc& font) {
  FontOfObjectGlyph = font;
  CharTableObjGlyphs = GlyphCharTableForFontName(font.Name);
  FontChanged(&FontOfObjectGlyph);
}

void TAstrologyGraph::SetFontOfZodiacGlyph(const host::TFontDesc& font) {
  FontOfZodiacGlyph = font;
  FontChanged(&FontOfZodiacGlyph);
}

void TAstrologyGraph::SetFontOfAspectGlyph(const host::TFontDesc& font) {
  FontOfAspectGlyph = font;
  FontChanged(&FontOfAspectGlyph);
}

void TAstrologyGraph::SetFontOfHousesGlyph(const host::TFontDesc& font) {
  FontOfHousesGlyph = font;
  FontChanged(&FontOfHousesGlyph);
}

void TAstrologyGraph::SetFixedWidthFont(const host::TFontDesc& font) {
  FixedWidthFont = font;
  FontChanged(&FixedWidthFont);
}

// Code that changes fonts while drawing must hold a TFontChangingScope; otherwise each change
// would ask for another repaint from within the drawing.
void TAstrologyGraph::FontChanged(const host::TFontDesc* /*sender*/) {
  if (FontChanging) return;
  ++fontChangedMessages_;
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Module

TQorCustomFontHolder* theQorCustomFontHolder() {
  if (!gFontHolder) gFontHolder = new TQorCustomFontHolder();
  return gFontHolder;
}

void closeTheQorCustomFontHolder() {
  delete gFontHolder;
  gFontHolder = nullptr;
}

void InitAstrologyGraphLib() {
  try {
    theWhiteBcg();
    theBlackBcg();
  } catch (...) {
  }
}

void DeInitAstrologyGraphLib() {
  try {
    closeTheVirtObjRecs();
    closeTheVirtStdList();
    closeTheVirtStarList();
    closeTheVirtArabianList();
    closeTheCS();
  } catch (...) {
  }
}

// Bold glyphs are switched off in the configuration file; the older glyph font files are
// taken out of the font engine's family table (no file is deleted) and the glyph font
// files present in its fonts folder are added. Every failure is passed over.
void utlRegisterAstrologyFonts() {
  // This step has a try block of its own, so that a configuration file that cannot be written does
  // not keep the fonts from being registered.
  try {
    host::TIniFile ini(host::ExeDir() + "Orvana" + ".cfg");
    ini.WriteBool("ProgramSettings", "UseBoldFonts", false);
  } catch (...) {
  }
  try {
    for (const char* old : {"OrvanaGlyphs.ttf", "Omraob__.ttf", "Omravb__.ttf"}) host::RemoveFontFile(old);
    for (const char* file : {"Omrao___.ttf", "Omraof__.ttf", "Omrav___.ttf", "Omravf__.ttf"})
      host::AddFontFile(file);
  } catch (...) {
  }
}

// Reads errno at the moment of the call, so it has to follow the failed operation directly; a
// library call in between may change the value.
std::string utlGetSystemErrorMessage() { return std::system_category().message(errno); }
