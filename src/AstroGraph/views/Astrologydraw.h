// TAstrologyDraw: a small control that draws single object and aspect glyphs where its host
// asks; each call returns the width it used, so that the host can set glyphs in a row. Its
// own paint draws nothing.
#pragma once
#include "AstroGraph/Tgraph.h"

class TAstrologyDraw : public TAstrologyGraph {
 public:
  // Named "AstrologyDraw" when unnamed; a control owner becomes its parent. Text in Arial
  // 9 points, the fixed-width font 9 points, the glyph fonts 12 points.
  explicit TAstrologyDraw(host::TComponent* owner);

  void Paint() override {}

  // The width the object's glyph would take, nothing drawn: the glyph in the object glyph
  // font, or, for an object without a font glyph, the width of what the wheels draw for it
  // (its strokes, or its two-letter name in the vector font). 0 for a number outside the
  // catalogue.
  int GetObjectGlyphWidth(int object);
  // Draws the object's glyph at (x, y) in the colour the caller set, as the wheels do: from
  // the object glyph font, else as its strokes, else as its two-letter name in the vector
  // font. Returns the advance: the width of "A" in the object glyph font, or the width drawn
  // where that is wider.
  int DrawObjectGlyph(int object, int x, int y);
  // Draws the aspect's glyph at (x, y) in black (the black-and-white rule applies), as the
  // aspect tables do: from the aspect glyph font, else as its strokes, else as its
  // abbreviation in the vector font. Returns the width of "A" in the aspect glyph font, or
  // the width drawn where that is wider.
  int DrawAspectGlyph(int aspect, int x, int y);

 private:
  // The object's character when its glyph comes from the object glyph font, else 0.
  char FontGlyph(int object) const;
  // The middle of the glyph cell whose top left corner is (x, y), in the font selected.
  host::TPoint GlyphCellCentre(int x, int y);
  // Where a glyph drawn round a point, covering the box about it, stands: at the cell's
  // middle, or further right where its ink would begin left of x.
  static int InkStartsAt(int x, int centreX, const host::TRect& box);
  // How far from x a glyph drawn round centreX, covering the box about it, reaches.
  static int Advance(int x, int centreX, const host::TRect& box);
};
