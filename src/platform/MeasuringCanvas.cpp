// TMeasuringCanvas: where the ink of each primitive would land.
#include "platform/MeasuringCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

bool Bad(int v) { return v == kNoCoord; }

// Far beyond any surface a box is kept at this distance, where it stays a box.
constexpr long long kFar = 1LL << 30;
int Within(long long v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

}  // namespace

// The drawing state is copied once, so later changes to `like` do not show here. Its pen position
// is not taken over: a drawing that starts with LineTo needs its own MoveTo first.
TMeasuringCanvas::TMeasuringCanvas(const TCanvas& like, bool rememberTexts)
    : dpiX_(like.DpiX()), dpiY_(like.DpiY()), rememberTexts_(rememberTexts) {
  Pen = like.Pen;
  Brush = like.Brush;
  Font = like.Font;
  SetTextAlign(like.GetTextAlign());
}

TRect TMeasuringCanvas::Extent() const {
  TRect all;
  for (const TRect& b : ink_) all = all.United(b);
  return all;
}

// Only the results go: the stop rule, the joining of dots and the remembered texts stay for the
// next measurement.
void TMeasuringCanvas::Clear() {
  ink_.clear();
  cells_.clear();
  unbounded_ = false;
}

void TMeasuringCanvas::Add(long long x1, long long y1, long long x2, long long y2) {
  // The corners given are pixels that are inked, while a box ends one past its last pixel: the
  // single pixel (5, 5) becomes the box 5, 5, 6, 6.
  const TRect box{Within(x1), Within(y1), Within(x2 + 1), Within(y2 + 1)};
  Add(box, box);
}

// Both lists grow together, so the same index in ink_ and cells_ means the same primitive, even
// when the stop rule throws.
void TMeasuringCanvas::Add(const TRect& ink, const TRect& cell) {
  ink_.push_back(ink);
  cells_.push_back(cell);
  if (stop_ && !ink.Empty() && stop_(ink)) throw TStopped{};
}

// Corners may come in either order, and the right and bottom edges are excluded; a shape without
// width or height leaves no box. An even pen puts its extra pixel to the right and below. For x
// from 20 to 10 and a pen of 2, l is 10, r is 19, before is 0 and after is 1, so the inked columns
// are 10 to 20. The sums are long long so that they cannot overflow int.
void TMeasuringCanvas::AddShape(int x1, int y1, int x2, int y2, int pen) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2)) return;
  const long long l = std::min(x1, x2), r = std::max<long long>(x1, x2) - 1, t = std::min(y1, y2),
                  b = std::max<long long>(y1, y2) - 1;
  if (r < l || b < t) return;
  const int before = (pen - 1) / 2, after = pen / 2;
  Add(l - before, t - before, r + after, b + after);
}

void TMeasuringCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // Moves before the checks below, so that a line with a clear pen still advances the position for
  // the next one.
  MoveTo(x, y);
  if (Bad(x) || Bad(y) || Bad(from.x) || Bad(from.y) || Pen.Style == psClear) return;
  const int w = std::max(1, Pen.Width);
  const int before = (w - 1) / 2, after = w / 2;
  // Unlike a shape, a line counts both of its end points as inked.
  Add(std::min<long long>(from.x, x) - before, std::min<long long>(from.y, y) - before,
      std::max<long long>(from.x, x) + after, std::max<long long>(from.y, y) + after);
}

void TMeasuringCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (Pen.Style != psClear || Brush.Style() == bsSolid) AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

void TMeasuringCanvas::FillRect(int x1, int y1, int x2, int y2) { AddShape(x1, y1, x2, y2, 1); }

void TMeasuringCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  if (Brush.Style() != bsClear) AddShape(x1, y1, x2, y2, 1);
}

void TMeasuringCanvas::Ellipse(int x1, int y1, int x2, int y2) { AddShape(x1, y1, x2, y2, std::max(1, Pen.Width)); }

// The end points of the arc are ignored: the box is that of the whole ellipse, which may be larger
// than the arc's own ink.
void TMeasuringCanvas::Arc(int x1, int y1, int x2, int y2, int, int, int, int) {
  AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

void TMeasuringCanvas::Pie(int x1, int y1, int x2, int y2, int, int, int, int) {
  AddShape(x1, y1, x2, y2, std::max(1, Pen.Width));
}

void TMeasuringCanvas::FloodFill(int, int, TColor, TFillStyle) { unbounded_ = true; }

TColor TMeasuringCanvas::GetPixel(int, int) const { return kInvalidColor; }

void TMeasuringCanvas::SetPixel(int x, int y, TColor) {
  if (!Bad(x) && !Bad(y)) Add(x, y, x, y);
}

// Colour is left out, as the keys of fonts_ all have colour 0. The three style flags share one
// number: italic with strike-out gives 4 + 1 = 5.
size_t TMeasuringCanvas::FontHash::operator()(const TFontDesc& f) const {
  size_t h = std::hash<std::string>()(f.Name);
  for (long long v : {static_cast<long long>(f.Height), static_cast<long long>(f.Weight),
                      static_cast<long long>(f.Escapement), static_cast<long long>(f.Orientation),
                      static_cast<long long>(f.CharSet), static_cast<long long>(f.Pitch),
                      static_cast<long long>(f.Italic * 4 + f.Underline * 2 + f.StrikeOut)})
    h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
  return h;
}

// A run of texts in one font is answered by the field comparison, without hashing. The kept
// pointer stays valid because nothing is erased from fonts_.
TMeasuringCanvas::FontTexts& TMeasuringCanvas::TextsOf(const TFontDesc& font) const {
  const TFontDesc& f = lastFont_;
  if (lastTexts_ && f.Height == font.Height && f.Weight == font.Weight && f.Escapement == font.Escapement &&
      f.Orientation == font.Orientation && f.Pitch == font.Pitch && f.CharSet == font.CharSet &&
      f.Italic == font.Italic && f.Underline == font.Underline && f.StrikeOut == font.StrikeOut && f.Name == font.Name)
    return *lastTexts_;
  lastFont_ = font;
  lastFont_.Color = 0;
  lastTexts_ = &fonts_[lastFont_];  // nodes stay where they are as the map grows
  return *lastTexts_;
}

TSize TMeasuringCanvas::TextExtent(const std::string& text) const {
  if (!rememberTexts_) return TCanvas::TextExtent(text);
  auto& extents = TextsOf(Font).extents;
  const auto it = extents.find(text);
  if (it != extents.end()) return it->second;
  return extents.emplace(text, TCanvas::TextExtent(text)).first->second;
}

void TMeasuringCanvas::TextOut(int x, int y, const std::string& text) {
  if (Bad(x) || Bad(y) || text.empty()) return;
  // An upright text without bands, not centred, lands on whole pixels wherever it is put:
  // its boxes at (x, y) are those at (0, 0) moved (away from the ends of int).
  constexpr int kNear = 1 << 26;
  // The limits on x and y keep the moved boxes within int, and the limit on length keeps very long
  // texts out of the memory. Texts that fail the test are measured in place each time.
  const bool movable = rememberTexts_ && Font.Escapement % 3600 == 0 && !Font.Underline && !Font.StrikeOut &&
                       (textAlign_ & TA_CENTER) != TA_CENTER && std::abs(x) < kNear &&
                       std::abs(y) < kNear && text.size() < 4096;
  TTextBoxes boxes;
  if (movable) {
    auto& placed = TextsOf(Font).boxes[textAlign_];
    auto it = placed.find(text);
    if (it == placed.end()) it = placed.emplace(text, TextBoxes(Font, 0, 0, textAlign_, text)).first;
    // A cell of 0, 0, 50, 12 remembered at the origin becomes 30, 40, 80, 52 for a text at (30,
    // 40).
    boxes = {it->second.ink.Empty() ? it->second.ink : it->second.ink.Moved(x, y), it->second.cell.Moved(x, y)};
  } else {
    boxes = TextBoxes(Font, x, y, textAlign_, text);
  }
  // A solid brush paints the cell too.
  const TRect ink = Brush.Style() == bsSolid ? boxes.ink.United(boxes.cell) : boxes.ink;
  // A text with a cell but no ink is still noted, so that Cells() has it; its empty ink box cannot
  // trigger the stop rule.
  if (!ink.Empty() || !boxes.cell.Empty()) Add(ink, boxes.cell);
}

}  // namespace host
