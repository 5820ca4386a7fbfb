// The glyph font families of the charts and their character codes.
//
// The families the drawings name ("Orvanum Original", "Orvanum Visual", their "Fixed"
// forms and "Vezuvova") are not fonts on this host: each is a table that maps its
// single-byte codes, by meaning, to Unicode astrological symbols, which the text engine
// draws from DejaVu Sans or Symbola. A code without a symbol (or one no face has) is drawn
// as vector strokes by the drawing, glyph by glyph.
#pragma once
#include <string>

#include "platform/FontEngine.h"

extern const char* const kFamilyOrvanumOriginal;       // "Orvanum Original"
extern const char* const kFamilyOrvanumVisual;         // "Orvanum Visual"
extern const char* const kFamilyOrvanumOriginalFixed;  // "Orvanum Original Fixed"
extern const char* const kFamilyOrvanumVisualFixed;    // "Orvanum Visual Fixed"
extern const char* const kFamilyVezuvova;              // "Vezuvova"

// The code-to-Unicode table of a glyph character table (row 0 the "Orvanum Original"
// families, 1 the "Orvanum Visual" families, 2 "Vezuvova"); rows outside give an empty map.
const host::TGlyphMap& GlyphFamilyMap(int row);

// Registers the five families with the text engine (again after the engine's tables were
// cleared); cheap when they are registered already.
void RegisterAstrologyGlyphFamilies();

// The glyph character table of a family name (case ignored): 0 the "Orvanum Original"
// families and any other name, 1 the "Orvanum Visual" families, 2 "Vezuvova".
int GlyphCharTableForFontName(const std::string& name);

enum class TGlyphKind { Object, Sign, House, Aspect };

// The Unicode symbol a glyph stands for (object 0..98, sign 1..12, house 1..12, aspect
// 0..21); 0 when it has none. A font glyph whose code maps to another symbol (a code with
// two meanings in one family) is drawn as strokes instead.
char32_t GlyphMeaning(TGlyphKind kind, int index);
