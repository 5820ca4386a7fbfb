// A canvas that draws nothing and notes where each primitive would put its ink, so that the
// aspect tables can measure a drawing before making it.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/FontEngine.h"

// Where the ink of each primitive would land, as boxes of whole pixels (inclusive), in two
// groups: the grid with its side columns and footnotes, and the element table.
class TInkExtents : public host::TCanvas {
 public:
  struct Box {
    long long x1, y1, x2, y2;
  };

  // Measures as `like` draws: its resolution, pen, brush, font and text alignment.
  explicit TInkExtents(const host::TCanvas& like) : dpiX_(like.DpiX()), dpiY_(like.DpiY()) {
    Pen = like.Pen;
    Brush = like.Brush;
    Font = like.Font;
    SetTextAlign(like.GetTextAlign());
  }
  int DpiX() const override { return dpiX_; }
  int DpiY() const override { return dpiY_; }

  int Group = 0;
  // Texts noted by their text cells (what text measurement gives) rather than their ink.
  bool TextCells = false;
  std::vector<Box> Boxes[2];
  // Something whose ink cannot be told (a flood fill).
  bool Unbounded = false;

  void Clear() {
    Boxes[0].clear();
    Boxes[1].clear();
    Group = 0;
    Unbounded = false;
  }

  void LineTo(int x, int y) override {
    const host::TPoint from = penPos_;
    MoveTo(x, y);
    if (Bad(x) || Bad(y) || Bad(from.x) || Bad(from.y) || Pen.Style == host::psClear) return;
    const int w = std::max(1, Pen.Width);
    const int before = (w - 1) / 2, after = w / 2;
    Add(std::min<long long>(from.x, x) - before, std::min<long long>(from.y, y) - before,
        std::max<long long>(from.x, x) + after, std::max<long long>(from.y, y) + after);
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    if (Pen.Style != host::psClear || Brush.Style() == host::bsSolid) AddRect(x1, y1, x2, y2, std::max(1, Pen.Width));
  }
  void FillRect(int x1, int y1, int x2, int y2) override { AddRect(x1, y1, x2, y2, 1); }
  void FrameRect(int x1, int y1, int x2, int y2) override {
    if (Brush.Style() != host::bsClear) AddRect(x1, y1, x2, y2, 1);
  }
  void Ellipse(int x1, int y1, int x2, int y2) override { AddRect(x1, y1, x2, y2, std::max(1, Pen.Width)); }
  void Arc(int x1, int y1, int x2, int y2, int, int, int, int) override {
    AddRect(x1, y1, x2, y2, std::max(1, Pen.Width));
  }
  void Pie(int x1, int y1, int x2, int y2, int, int, int, int) override {
    AddRect(x1, y1, x2, y2, std::max(1, Pen.Width));
  }
  void FloodFill(int, int, TColor, host::TFillStyle) override { Unbounded = true; }
  TColor GetPixel(int, int) const override { return host::kInvalidColor; }
  void SetPixel(int x, int y, TColor) override {
    if (!Bad(x) && !Bad(y)) Add(x, y, x, y);
  }
  void TextOut(int x, int y, const std::string& text) override {
    if (Bad(x) || Bad(y) || text.empty()) return;
    // Rendered around a far origin, so that ink left of or above the control is seen too.
    constexpr int kShift = 1 << 22, kClip = 1 << 23;
    if (std::abs(x) >= kShift / 2 || std::abs(y) >= kShift / 2) {
      Unbounded = true;
      return;
    }
    long long l = kClip, t = kClip, r = -1, b = -1;
    std::array<host::TPoint, 4> cell;
    const bool opaque = TextCells || Brush.Style() == host::bsSolid;
    host::RenderText(
        Font, x + kShift, y + kShift, textAlign_, text, kClip, kClip,
        [&](int py, int x1, int x2) {
          if (TextCells) return;
          l = std::min<long long>(l, x1);
          r = std::max<long long>(r, x2);
          t = std::min<long long>(t, py);
          b = std::max<long long>(b, py);
        },
        opaque ? &cell : nullptr);
    if (opaque)
      for (const host::TPoint& c : cell) {
        if (c.x < 0) continue;
        l = std::min<long long>(l, c.x);
        r = std::max<long long>(r, c.x - 1);
        t = std::min<long long>(t, c.y);
        b = std::max<long long>(b, c.y - 1);
      }
    if (r >= l && b >= t) Add(l - kShift, t - kShift, r - kShift, b - kShift);
  }

  // Every box inside the control, and nothing of the first group under the element table.
  bool Fits(int width, int height) const {
    if (Unbounded) return false;
    for (const std::vector<Box>& group : Boxes)
      for (const Box& b : group)
        if (b.x1 < 0 || b.y1 < 0 || b.x2 >= width || b.y2 >= height) return false;
    if (Boxes[1].empty()) return true;
    const Box table = Union(Boxes[1]);
    for (const Box& b : Boxes[0])
      if (b.x1 <= table.x2 && table.x1 <= b.x2 && b.y1 <= table.y2 && table.y1 <= b.y2) return false;
    return true;
  }

  // How far the ink of the first group reaches left of and above the control (0 when it
  // does not).
  long long OverLeft() const { return Boxes[0].empty() ? 0 : std::max(0LL, -Union(Boxes[0]).x1); }
  long long OverTop() const { return Boxes[0].empty() ? 0 : std::max(0LL, -Union(Boxes[0]).y1); }

  // A smaller cell width that cannot be too small for the overflow seen: the parts that
  // grow with the cell are scaled down by the share of the control they overran.
  int ShrunkWidth(int cellWidth, int width, int height) const {
    if (Boxes[0].empty() || Unbounded) return cellWidth - 1;
    const Box all = Union(Boxes[0]);
    double f = 1.0;
    if (all.x2 >= width && all.x2 > 0) f = std::min(f, static_cast<double>(width) / (all.x2 + 1));
    if (all.y2 >= height && all.y2 > 0) f = std::min(f, static_cast<double>(height) / (all.y2 + 1));
    return std::min(cellWidth - 1, static_cast<int>(std::floor(cellWidth * f)));
  }

 private:
  static bool Bad(int v) { return v == host::kNoCoord; }
  static Box Union(const std::vector<Box>& boxes) {
    Box u = boxes.front();
    for (const Box& b : boxes) u = {std::min(u.x1, b.x1), std::min(u.y1, b.y1), std::max(u.x2, b.x2), std::max(u.y2, b.y2)};
    return u;
  }
  void Add(long long x1, long long y1, long long x2, long long y2) { Boxes[Group].push_back({x1, y1, x2, y2}); }
  // The pixels (x1, y1)..(x2 - 1, y2 - 1) of a shape, widened by a pen.
  void AddRect(int x1, int y1, int x2, int y2, int pen) {
    if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2)) return;
    const long long l = std::min(x1, x2), r = std::max(x1, x2) - 1, t = std::min(y1, y2), b = std::max(y1, y2) - 1;
    if (r < l || b < t) return;
    const int before = (pen - 1) / 2, after = pen / 2;
    Add(l - before, t - before, r + after, b + after);
  }

  int dpiX_, dpiY_;
};

