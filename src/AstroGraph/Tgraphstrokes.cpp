// TAstrologyGraph: vector strokes and the vector-font text.
#include <algorithm>
#include <cmath>

#include "AstroGraph/Glyphstrokes.h"
#include "AstroGraph/Tgraph.h"

// Walks the strokes from (x, y), with vertical steps corrected by the height to width ratio of the
// real rectangle.
void TAstrologyGraph::DrawTurtle(const char* strokes, int x, int y) {
  if (x == host::kNoCoord || y == host::kNoCoord) return;
  const double ratio = RealRectWidth != 0 ? static_cast<double>(RealRectHeight) / RealRectWidth : 1.0;
  // Strokes that would leave the ink bounds are walked, not drawn.
  bool drawn = true;
  // Empty bounds mean no limit. Otherwise the box is widened by the pen, and the strokes are drawn
  // entirely or not at all.
  if (!InkBounds.Empty()) {
    const int pen = std::max(1, GetPenWidth());
    const host::TRect box = StrokesBox(strokes, x, y);
    drawn = InkBounds.Holds({box.left - (pen - 1) / 2, box.top - (pen - 1) / 2, box.right + pen / 2,
                             box.bottom + pen / 2});
  }
  const TTurtlePen end = WalkTurtle(
      strokes, x, y, TurtleScale, ratio,
      [&](int px, int py) {
        if (drawn) DrawPoint(px, py);
      },
      [&](int x0, int y0, int x1, int y1) {
        if (drawn) DrawLineDash(x0, y0, x1, y1);
      });
  // The end position is stored even when nothing was drawn, so whatever continues from it is
  // unaffected by the bounds.
  TurtlePenX = end.x;
  TurtlePenY = end.y;
}

void TAstrologyGraph::SetTurtleScale(double scale) {
  TurtleScaleArg = scale;
  TurtleScale = RealRectWidth * scale / 479;
  // The negated test also turns NaN into 1, which a plain "less than" would let through.
  if (!(TurtleScale >= 1.0)) TurtleScale = 1.0;
  if (TurtleScale > 1e6) TurtleScale = 1e6;
  const double line = TruncPixels(scale) * static_cast<double>(RealRectHeight) / 479;
  TurtleLineScale = TruncPixels(line);
  if (TurtleLineScale < 1) TurtleLineScale = 1;
  GlyphScale = TruncPixels(TurtleScale * 5);
}

// Without flags y is the middle of the text, with 2 its bottom, with 16 its top; 2 wins over 16.
// At TurtleScale 2 and ratio 1, y 100 becomes 90, 86 or 100. Flag 4 first paints a background
// block.
void TAstrologyGraph::DrawSz(const std::string& text, int x, int y, int flags) {
  if (x == host::kNoCoord || y == host::kNoCoord) return;
  const double r = RealRectWidth != 0 ? static_cast<double>(RealRectHeight) / RealRectWidth : 1.0;
  if (flags & 2)
    y = TruncPixels(y - 7 * TurtleScale * r);
  else if (!(flags & 16))
    y = TruncPixels(y - 10 * TurtleScale * r * 0.5);
  if (flags & 4) {
    const TColor atCall = CurrentColors->CurrentColor;
    SetDrawColor(CurrentColors->PlainBackground);
    DrawBlock(x, y, TruncPixels(6 * TurtleScale * text.size() + x - 1), TruncPixels(y + 8 * TurtleScale * r));
    SetDrawColor(atCall);
  }
  for (unsigned char c : text) {
    if (const char* strokes = VectorCharStrokes(c)) DrawTurtle(strokes, x, y);
    // The advance is rounded up, so 6.6 becomes 7, and a character without strokes still takes its
    // place. SzBox must step in the same way.
    x = TruncPixels(std::ceil(6 * TurtleScale) + x);
  }
}

host::TRect TAstrologyGraph::SzBox(const std::string& text) const {
  // The characters' boxes side by side, as DrawSz sets them from its top left corner.
  host::TRect all;
  int x = 0;
  for (unsigned char c : text) {
    host::TRect b = StrokesBox(VectorCharStrokes(c));
    b.left += x;
    b.right += x;
    all = all.United(b);
    x = TruncPixels(std::ceil(6 * TurtleScale) + x);
  }
  return all;
}

host::TRect TAstrologyGraph::SzCentredBox(const std::string& text) const {
  const host::TRect b = SzBox(text);
  if (b.Empty()) return {};
  // Moves the middle of the box to the origin, within a pixel: 2 to 12 gives dx -7 and so -5 to 5.
  const int dx = -(b.left + b.right) / 2, dy = -(b.top + b.bottom) / 2;
  return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
}

void TAstrologyGraph::DrawSzCentred(const std::string& text, int x, int y) {
  if (x == host::kNoCoord || y == host::kNoCoord) return;
  const host::TRect plain = SzBox(text), centred = SzCentredBox(text);
  if (plain.Empty()) return;
  // Flag 16 stops DrawSz from shifting y again. With ink from 2 to 12, x 100 is passed as 93 and
  // the ink lands on 95 to 105.
  DrawSz(text, ShiftCoord(x, static_cast<long long>(centred.left) - plain.left),
         ShiftCoord(y, static_cast<long long>(centred.top) - plain.top), 16);
}
