// TAstrologyDraw: single object and aspect glyphs for a host's own layout.
#include "AstroGraph/views/Astrologydraw.h"

#include <algorithm>
#include <limits>

#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Glyphtables.h"
#include "calc/Activeobjs.h"
#include "core/Displog.h"

TAstrologyDraw::TAstrologyDraw(host::TComponent* owner) : TAstrologyGraph(owner) {
  try {
    if (Name.empty()) Name = "AstrologyDraw";
    // The cast yields null when the owner is not a graphic control, and Parent then simply stays
    // null.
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
  // The range test comes first because object indexes DefinedObjectGlyph. The result 0 means no
  // font glyph, so callers can branch on the character itself.
  if (object < 0 || object >= kObjCount || UseTTFFonts != 1 || DefinedObjectGlyph[object] != 1) return 0;
  const char ch = GetTTFObjectGlyph(object, 0);
  // A code no face can draw counts as no font glyph.
  if (!GlyphFromFont(static_cast<int>(TGlyphKind::Object), object, FontOfObjectGlyph, static_cast<unsigned char>(ch)))
    return 0;
  return ch;
}

// Measures "B" in whatever font is selected, so the caller selects the glyph font first.
host::TPoint TAstrologyDraw::GlyphCellCentre(int x, int y) {
  const host::TPoint centre{ShiftCoord(x, TextWidth("B") / 2), ShiftCoord(y, TextHeight("B") / 2)};
  return centre;
}

// box is relative to the glyph's centre, so box.left is normally negative. With x = 100, centreX =
// 106 and box.left = -10, the ink would begin at 96; the centre moves to 110 and the ink begins at
// 100. The negation is done in long long so that the lowest int cannot overflow.
int TAstrologyDraw::InkStartsAt(int x, int centreX, const host::TRect& box) {
  return box.Empty() ? centreX : std::max(centreX, ShiftCoord(x, -static_cast<long long>(box.left)));
}

// With centreX = 110, box.right = 9 and x = 100 the advance is 19. The sum is taken in long long
// and clamped, so extreme coordinates give 0 or the largest int instead of wrapping.
int TAstrologyDraw::Advance(int x, int centreX, const host::TRect& box) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(centreX) + box.right - x, 0,
                                                std::numeric_limits<int>::max()));
}

int TAstrologyDraw::GetObjectGlyphWidth(int object) {
  if (object < 0 || object >= kObjCount) return 0;
  int width = 0;
  if (const char ch = FontGlyph(object)) {
    // TextWidth measures in the selected font, hence the font first; the text font is selected
    // again before returning.
    UseObjectGlyphFont(object, false);
    width = TextWidth(std::string(1, ch));
  } else {
    const host::TRect box = ObjectGlyphBox(object, false);
    width = box.right - box.left;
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
  } else {
    // As the wheels draw it (its strokes, or its short name in the vector font), centred
    // where the font glyph would stand; the advance covers it.
    UseObjectGlyphFont(object, false);
    const host::TPoint cell = GlyphCellCentre(x, y);
    // Taken while the object glyph font is still selected, like the cell above, since both depend
    // on it.
    const int a = TextWidth("A");
    const host::TRect box = ObjectGlyphBox(object, false);
    const int cx = InkStartsAt(x, cell.x, box);
    DrawGlyphShape(object, ObjectGlyph(object), cx, cell.y, false);
    // If "A" is 14 wide and the shape reaches 19 past x, 19 is returned, so the next glyph in a
    // row does not overlap this one.
    advance = std::max(a, Advance(x, cx, box));
  }
  UseTextFont(false);
  return advance;
}

int TAstrologyDraw::DrawAspectGlyph(int aspect, int x, int y) {
  SetDrawColor(clBlack);
  UseAspectGlyphFont(false);
  // Measured before the branch, so a glyph from the font returns exactly this and a drawn one
  // returns at least this.
  int advance = TextWidth("A");
  if (AspectGlyphFromFont(aspect)) {
    DrawTextFixedXWin(x, y, std::string(1, GetTTFAspectGlyph(aspect, 0)));
  } else {
    // As the aspect tables draw it, centred where the font glyph would stand; the advance
    // covers it.
    const host::TPoint cell = GlyphCellCentre(x, y);
    const host::TRect box = AspectStrokesBox(aspect);
    const int cx = InkStartsAt(x, cell.x, box);
    DrawAspect(aspect, cx, cell.y, false);
    advance = std::max(advance, Advance(x, cx, box));
  }
  UseTextFont(false);
  return advance;
}
