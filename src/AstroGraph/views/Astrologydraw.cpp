// TAstrologyDraw: single object and aspect glyphs for a host's own layout.
#include "AstroGraph/views/Astrologydraw.h"

#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Glyphtables.h"
#include "calc/Activeobjs.h"
#include "core/Displog.h"

TAstrologyDraw::TAstrologyDraw(host::TComponent* owner) : TAstrologyGraph(owner) {
  try {
    if (Name.empty()) Name = "AstrologyDraw";
    if (!Parent) Parent = dynamic_cast<host::TGraphicControl*>(owner);
    Font.Name = "Arial";
    Font.CharSet = 238;
    Font.Height = host::FontHeightFromPoints(9);
    FixedWidthFont.Height = host::FontHeightFromPoints(9);
    for (host::TFontDesc* f : {&FontOfObjectGlyph, &FontOfZodiacGlyph, &FontOfAspectGlyph, &FontOfHousesGlyph})
      f->Height = host::FontHeightFromPoints(12);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyDraw::TAstrologyDraw(TComponent* Owner) --> failed!");
  }
}

char TAstrologyDraw::FontGlyph(int object) const {
  if (object < 0 || object >= kObjCount || UseTTFFonts != 1 || DefinedObjectGlyph[object] != 1) return 0;
  const char ch = GetTTFObjectGlyph(object, 0);
  // A code no face can draw counts as no font glyph.
  if (!GlyphFromFont(static_cast<int>(TGlyphKind::Object), object, FontOfObjectGlyph, static_cast<unsigned char>(ch)))
    return 0;
  return ch;
}

const char* TAstrologyDraw::GlyphStrokes(int object) {
  const TObjectGlyph g = ObjectGlyph(object);
  return g.source == TGlyphSource::Strokes && !StrokesBox(g.strokes).Empty() ? g.strokes : nullptr;
}

host::TPoint TAstrologyDraw::GlyphCellCentre(int x, int y) {
  const host::TPoint centre{x + TextWidth("B") / 2, y + TextHeight("B") / 2};
  return centre;
}

int TAstrologyDraw::GetObjectGlyphWidth(int object) {
  if (object < 0 || object >= kObjCount) return 0;
  int width = 0;
  if (const char ch = FontGlyph(object)) {
    UseObjectGlyphFont(object, false);
    width = TextWidth(std::string(1, ch));
  } else if (const char* strokes = GlyphStrokes(object)) {
    const TGlyphBox box = StrokesBox(strokes);
    width = box.right - box.left;
  } else {
    UseTextFont(false);
    width = TextWidth(TQorActiveObjects::GetShortObjName(object));
  }
  UseTextFont(false);
  return width;
}

int TAstrologyDraw::DrawObjectGlyph(int object, int x, int y) {
  if (object < 0 || object >= kObjCount) return 0;
  int advance = 0;
  if (const char ch = FontGlyph(object)) {
    UseObjectGlyphFont(object, false);
    DrawTextFixedXWin(x, y, std::string(1, ch));
    advance = TextWidth("A");
  } else if (const char* strokes = GlyphStrokes(object)) {
    // The wheels' strokes, centred where the font glyph would stand.
    UseObjectGlyphFont(object, false);
    const host::TPoint c = GlyphCellCentre(x, y);
    DrawTurtle(strokes, c.x, c.y);
    advance = TextWidth("A");
  } else {
    UseTextFont(false);
    const std::string name = TQorActiveObjects::GetShortObjName(object);
    DrawTextFixedXWin(x, y, name);
    advance = TextWidth(name);
  }
  UseTextFont(false);
  return advance;
}

int TAstrologyDraw::DrawAspectGlyph(int aspect, int x, int y) {
  SetDrawColor(clBlack);
  UseAspectGlyphFont(false);
  if (AspectGlyphFromFont(aspect)) {
    DrawTextFixedXWin(x, y, std::string(1, GetTTFAspectGlyph(aspect, 0)));
  } else {
    // The aspect tables' strokes, centred where the font glyph would stand.
    const host::TPoint c = GlyphCellCentre(x, y);
    DrawAspect(aspect, c.x, c.y, false);
  }
  const int advance = TextWidth("A");
  UseTextFont(false);
  return advance;
}
