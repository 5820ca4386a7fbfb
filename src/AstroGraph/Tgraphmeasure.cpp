// TMeasuringCanvas: where the ink of each primitive would land.
#include "AstroGraph/Tgraphmeasure.h"

#include <algorithm>
#include <cstdlib>

#include "platform/FontEngine.h"

namespace {

bool Bad(int v) { return v == host::kNoCoord; }

// Far beyond any surface a box is kept at this distance, where it stays a box.
constexpr long long kFar = 1LL << 30;
// Edges reach here as 64-bit sums, so a pen width added near the ends of int cannot overflow
// before the clamp. After it the value always fits in int.
int Within(long long v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

}  // namespace

// The resolution, pen, brush, font and alignment are copied once from the canvas being imitated; a
// later change there is not followed here.
TMeasuringCanvas::TMeasuringCanvas(const host::TCanvas& like, bool rememberTexts)
    : dpiX_(like.DpiX()), dpiY_(like.DpiY()), rememberTexts_(rememberTexts) {
  Pen = like.Pen;
  Brush = like.Brush;
  Font = like.Font;
  SetTextAlign(like.GetTextAlign());
}

void TMeasuringCanvas::SetGroup(int group) { group_ = group; }

// A group that was never drawn to yields one shared empty list, so asking about it does not create
// an entry in the map. The reference into a real group is good only until Clear.
const std::vector<host::TRect>& TMeasuringCanvas::Boxes(int group) const {
  static const std::vector<host::TRect> kNone;
  const auto it = groups_.find(group);
  return it == groups_.end() ? kNone : it->second.ink;
}

const std::vector<host::TRect>& TMeasuringCanvas::Cells(int group) const {
  static const std::vector<host::TRect> kNone;
  const auto it = groups_.find(group);
  return it == groups_.end() ? kNone : it->second.cells;
}

host::TRect TMeasuringCanvas::Extent(int group) const {
  host::TRect all;
  for (const host::TRect& b : Boxes(group)) all = all.United(b);
  return all;
}

// Group 0 becomes current again, so call SetGroup anew before recording elsewhere. The remembered
// texts stay, as they depend on font, alignment and wording and not on what was drawn.
void TMeasuringCanvas::Clear() {
  groups_.clear();
  group_ = 0;
  unbounded_ = false;
}

// Takes the first and last pixels covered and stores a box whose right and bottom lie one past
// them: the single pixel (5, 7) becomes {5, 7, 6, 8}. A shape has no separate cell, so both lists
// get the same box.
void TMeasuringCanvas::Add(long long x1, long long y1, long long x2, long long y2) {
  const host::TRect box{Within(x1), Within(y1), Within(x2 + 1), Within(y2 + 1)};
  Add(box, box);
}

// Both lists grow together, so the same index in Boxes and Cells means the same primitive.
void TMeasuringCanvas::Add(const host::TRect& ink, const host::TRect& cell) {
  Group& g = groups_[group_];
  g.ink.push_back(ink);
  g.cells.push_back(cell);
}

// The corners may come in either order, and the right and bottom edges are exclusive. From x 10 to
// 20 with a pen of 3, the pixels 10 to 19 widen to 9 to 20, stored as 9 to 21. Equal coordinates
// on either axis enclose no pixel and record nothing.
void TMeasuringCanvas::AddShape(int x1, int y1, int x2, int y2, int pen) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2)) return;
  const long long l = std::min(x1, x2), r = std::max<long long>(x1, x2) - 1, t = std::min(y1, y2),
                  b = std::max<long long>(y1, y2) - 1;
  if (r < l || b < t) return;
  // An even pen cannot straddle the edge equally, so the extra pixel goes right and down: width 4
  // gives 1 before and 2 after.
  const int before = (pen - 1) / 2, after = pen / 2;
  Add(l - before, t - before, r + after, b + after);
}

void TMeasuringCanvas::LineTo(int x, int y) {
  // The start must be read before MoveTo replaces it. The move comes ahead of the checks, so a
  // line that leaves no ink still advances the pen for the next one.
  const host::TPoint from = penPos_;
  MoveTo(x, y);
  if (Bad(x) || Bad(y) || Bad(from.x) || Bad(from.y) || Pen.Style == host::psClear) return;
  const int w = std::max(1, Pen.Width);
  const int before = (w - 1) / 2, after = w / 2;
  Add(std::min<long long>(from.x, x) - before, std::min<long long>(from.y, y) - before,
      std::max<long long>(from.x, x) + after, std::max<long long>(from.y, y) + after);
}

void TMeasuringCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (Pen.Style != host::psClear || Brush.Style() == host::bsSolid) AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

void TMeasuringCanvas::FillRect(int x1, int y1, int x2, int y2) { AddShape(x1, y1, x2, y2, 1); }

// The frame is drawn with the brush, so the pen's style and width play no part.
void TMeasuringCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  if (Brush.Style() != host::bsClear) AddShape(x1, y1, x2, y2, 1);
}

void TMeasuringCanvas::Ellipse(int x1, int y1, int x2, int y2) { AddShape(x1, y1, x2, y2, std::max(1, Pen.Width)); }

// The angles are ignored and the whole ellipse is boxed, so the result may be larger than the ink
// but does not miss any of it.
void TMeasuringCanvas::Arc(int x1, int y1, int x2, int y2, int, int, int, int) {
  AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

void TMeasuringCanvas::Pie(int x1, int y1, int x2, int y2, int, int, int, int) {
  AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

// How far a fill spreads depends on pixels, which are not kept here. The flag records that the
// boxes do not tell the whole extent, and it holds until Clear.
void TMeasuringCanvas::FloodFill(int, int, TColor, host::TFillStyle) { unbounded_ = true; }

TColor TMeasuringCanvas::GetPixel(int, int) const { return host::kInvalidColor; }

void TMeasuringCanvas::SetPixel(int x, int y, TColor) {
  if (!Bad(x) && !Bad(y)) Add(x, y, x, y);
}

// Finds the store for a font, or adds an empty one. Any font property that alters the measures has
// to be among the fields compared, or two fonts would share wrong results.
TMeasuringCanvas::FontTexts& TMeasuringCanvas::TextsOf(const host::TFontDesc& font) const {
  auto same = [&](const host::TFontDesc& f) {
    return f.Height == font.Height && f.Weight == font.Weight && f.Escapement == font.Escapement &&
           f.Orientation == font.Orientation && f.Pitch == font.Pitch && f.CharSet == font.CharSet &&
           f.Italic == font.Italic && f.Underline == font.Underline && f.StrikeOut == font.StrikeOut &&
           f.Name == font.Name;
  };
  if (lastFont_ < fonts_.size() && same(fonts_[lastFont_].font)) return fonts_[lastFont_];
  // When nothing matches, the loop leaves lastFont_ equal to the old size, which is exactly the
  // index of the entry pushed next.
  for (lastFont_ = 0; lastFont_ < fonts_.size(); ++lastFont_)
    if (same(fonts_[lastFont_].font)) return fonts_[lastFont_];
  fonts_.push_back({font, {}, {}});
  return fonts_.back();
}

host::TSize TMeasuringCanvas::TextExtent(const std::string& text) const {
  if (!rememberTexts_) return host::TCanvas::TextExtent(text);
  auto& extents = TextsOf(Font).extents;
  const auto it = extents.find(text);
  if (it != extents.end()) return it->second;
  return extents.emplace(text, host::TCanvas::TextExtent(text)).first->second;
}

void TMeasuringCanvas::TextOut(int x, int y, const std::string& text) {
  if (Bad(x) || Bad(y) || text.empty()) return;
  // An upright text without bands, not centred, lands on whole pixels wherever it is put:
  // its boxes at (x, y) are those at (0, 0) moved (away from the ends of int).
  constexpr int kNear = 1 << 26;
  const bool movable = rememberTexts_ && Font.Escapement % 3600 == 0 && !Font.Underline && !Font.StrikeOut &&
                       (textAlign_ & host::TA_CENTER) != host::TA_CENTER && std::abs(x) < kNear &&
                       std::abs(y) < kNear && text.size() < 4096;
  host::TTextBoxes boxes;
  if (movable) {
    // Boxes are kept per font, alignment and text, measured once at the origin; later calls only
    // shift them.
    auto& placed = TextsOf(Font).boxes[textAlign_];
    auto it = placed.find(text);
    if (it == placed.end()) it = placed.emplace(text, host::TextBoxes(Font, 0, 0, textAlign_, text)).first;
    boxes = {it->second.ink.Empty() ? it->second.ink : it->second.ink.Moved(x, y), it->second.cell.Moved(x, y)};
  } else {
    boxes = host::TextBoxes(Font, x, y, textAlign_, text);
  }
  // A solid brush paints the cell too.
  const host::TRect ink = Brush.Style() == host::bsSolid ? boxes.ink.United(boxes.cell) : boxes.ink;
  // Text with a cell but no ink is still recorded, which keeps the two lists in step.
  if (!ink.Empty() || !boxes.cell.Empty()) Add(ink, boxes.cell);
}
