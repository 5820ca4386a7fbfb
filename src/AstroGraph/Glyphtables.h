// Process-wide glyph tables of the drawing base.
//
// Core and calc reach `TTFObjectGlyph` and `ObjectGlyphFontName` through the accessors of
// core/NeighbourData.h: Glyphtables.cpp registers their addresses there when it is linked.
#pragma once
#include <string>

#include "core/NeighbourData.h"

// Object glyph strings [row][object]: row 0 the "Orvanum Original" families, row 1 the
// "Orvanum Visual" families, row 2 "Vezuvova"; rows 3 and 4 hold no strings (null).
// Rows 0 to 2 point at writable two-character buffers (glyph character, terminating zero).
extern char* TTFObjectGlyph[neighbour::kGlyphTableRows][neighbour::kGlyphTableObjects];

// Family name of the object glyph font.
extern std::string ObjectGlyphFontName;

class TVirtObjectRecords;

// Sign glyph strings [row][sign 0..12]: rows 0 to 2 as the object rows; entry 0 and rows 3, 4
// empty.
extern std::string TTFSignGlyph[neighbour::kGlyphTableRows][13];
// Aspect glyph strings, aspect kinds 0..21 (one row).
extern std::string TTFAspectGlyph[22];
// House-number glyph strings, houses 0..12.
extern std::string TTFHouseGlyph[13];
// Size factor of each object's glyph.
extern double TTFObjectGlyphScale[neighbour::kGlyphTableObjects];
// 1 where the glyph font has the glyph; 0 draws it as strokes.
extern unsigned char DefinedObjectGlyph[neighbour::kGlyphTableObjects];
extern unsigned char DefinedSignGlyph[13];
extern unsigned char DefineAspectGlyph[22];
extern unsigned char DefineHouseGlyph[13];
// 1: glyphs come from the glyph fonts where marked; any other value: all strokes.
extern int UseTTFFonts;

extern std::string SignGlyphFontName, HouseGlyphFontName, AspectGlyphFontName;
extern std::string VisualSignGlyphFontName, VisualObjectGlyphFontName, VisualHouseGlyphFontName,
    VisualAspectGlyphFontName;
extern std::string FixedSignGlyphFontName, FixedObjectGlyphFontName, FixedHouseGlyphFontName,
    FixedAspectGlyphFontName;

// Glyph characters; a space outside the tables (and for rows without strings).
char GetTTFSignGlyph(int sign, int row);
char GetTTFObjectGlyph(int object, int row);
// For the virtual bodies 75..98 the record's own symbol.
char GetTTFObjectGlyph(int object, int row, const TVirtObjectRecords* records);
char GetTTFAspectGlyph(int aspect, int row);
