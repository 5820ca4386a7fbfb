#include "platform/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/Palette.h"

namespace host {

int PixelCoord(double value) {
  if (!std::isfinite(value)) return kNoCoord;
  if (value > kCoordLimit) return kCoordLimit;
  if (value < -kCoordLimit) return -kCoordLimit;
  return static_cast<int>(value);  // truncates toward zero
}

namespace {

int SumWithin(long long a, long long b) {
  return static_cast<int>(std::clamp(a + b, static_cast<long long>(std::numeric_limits<int>::min()),
                                     static_cast<long long>(std::numeric_limits<int>::max())));
}

}  // namespace

TRect TRect::At(int x, int y, int w, int h) { return {x, y, SumWithin(x, w), SumWithin(y, h)}; }

int TRect::Width() const { return SumWithin(right, -static_cast<long long>(left)); }
int TRect::Height() const { return SumWithin(bottom, -static_cast<long long>(top)); }

TRect TRect::United(const TRect& o) const {
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

TRect TRect::Moved(int dx, int dy) const {
  return {SumWithin(left, dx), SumWithin(top, dy), SumWithin(right, dx), SumWithin(bottom, dy)};
}

void TCanvas::MoveTo(int x, int y) {
  penPos_.x = x;
  penPos_.y = y;
}

TSize TCanvas::TextExtent(const std::string& text) const { return MeasureText(Font, text); }

namespace {

using i64 = std::int64_t;
constexpr int kMaxPenWidth = 32;
constexpr double kPi = 3.14159265358979323846;

bool Bad(int v) { return v == kNoCoord; }
i64 Clamp(int v) { return std::clamp<i64>(v, -kCoordLimit, kCoordLimit); }

// Floor of a / b for b > 0.
i64 FloorDiv(i64 a, i64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int PenWidthOf(const TPen& pen) { return std::clamp(pen.Width, 1, kMaxPenWidth); }

// Offsets of a round pen tip of the width.
const std::vector<TPoint>& PenTip(int width) {
  static std::array<std::vector<TPoint>, kMaxPenWidth + 1> tips;
  std::vector<TPoint>& tip = tips[width];
  if (tip.empty()) {
    double c = (width % 2 == 0) ? 0.5 : 0.0;
    double r2 = (width / 2.0) * (width / 2.0) + 1e-9;
    for (int oy = -(width - 1) / 2; oy <= width / 2; ++oy)
      for (int ox = -(width - 1) / 2; ox <= width / 2; ++ox)
        if ((ox - c) * (ox - c) + (oy - c) * (oy - c) <= r2) tip.push_back({ox, oy});
  }
  return tip;
}

// On/off run lengths of the styled one-pixel pens.
const std::vector<int>* StylePattern(TPenStyle style) {
  static const std::vector<int> dash = {18, 6}, dot = {3, 3}, dashDot = {9, 6, 3, 6},
                                dashDotDot = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case psDash: return &dash;
    case psDot: return &dot;
    case psDashDot: return &dashDot;
    case psDashDotDot: return &dashDotDot;
    default: return nullptr;
  }
}

bool PatternOn(const std::vector<int>* pattern, i64 step) {
  if (!pattern) return true;
  int period = 0;
  for (int n : *pattern) period += n;
  i64 pos = step % period;
  for (size_t k = 0; k < pattern->size(); ++k) {
    if (pos < (*pattern)[k]) return k % 2 == 0;
    pos -= (*pattern)[k];
  }
  return true;
}

// Draws on one bitmap with one palette index per call.
class Painter {
 public:
  explicit Painter(TBitmap& bmp) : bmp_(bmp), w_(bmp.Width()), h_(bmp.Height()) {}

  void Plot(i64 x, i64 y, std::uint8_t idx) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) bmp_.SetIndex(static_cast<int>(x), static_cast<int>(y), idx);
  }
  void Stamp(i64 x, i64 y, int width, std::uint8_t idx) {
    if (width <= 1) {
      Plot(x, y, idx);
      return;
    }
    for (const TPoint& o : PenTip(width)) Plot(x + o.x, y + o.y, idx);
  }
  // Pixels xa..xb of row y.
  void Span(i64 y, i64 xa, i64 xb, std::uint8_t idx) {
    if (y < 0 || y >= h_) return;
    xa = std::max<i64>(xa, 0);
    xb = std::min<i64>(xb, w_ - 1);
    if (xa <= xb) bmp_.FillSpan(static_cast<int>(y), static_cast<int>(xa), static_cast<int>(xb), idx);
  }
  void Box(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t idx) {  // inclusive corners
    for (i64 y = std::max<i64>(y1, 0); y <= std::min<i64>(y2, h_ - 1); ++y) Span(y, x1, x2, idx);
  }

  // The line from (x0, y0) towards (x1, y1): max(|dx|, |dy|) pixels, each the nearest
  // to the ideal line along the minor axis; the end pixel only when asked.
  void Line(i64 x0, i64 y0, i64 x1, i64 y1, bool withEnd, int width, const std::vector<int>* pattern,
            std::uint8_t idx) {
    i64 dx = x1 - x0, dy = y1 - y0;
    i64 n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) {
      if (withEnd) Stamp(x0, y0, width, idx);
      return;
    }
    i64 last = withEnd ? n : n - 1;
    int margin = width;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    i64 major0 = xMajor ? x0 : y0;
    i64 dMajor = xMajor ? dx : dy;
    i64 dMinor = xMajor ? dy : dx;
    i64 lo = -margin, hi = (xMajor ? w_ : h_) - 1 + margin;
    i64 s = dMajor > 0 ? 1 : -1;
    // Steps whose major coordinate lies within the clip range.
    i64 iFrom = 0, iTo = last;
    if (s > 0) {
      iFrom = std::max(iFrom, lo - major0);
      iTo = std::min(iTo, hi - major0);
    } else {
      iFrom = std::max(iFrom, major0 - hi);
      iTo = std::min(iTo, major0 - lo);
    }
    i64 minor0 = xMajor ? y0 : x0;
    i64 minorHi = (xMajor ? h_ : w_) - 1 + margin;
    for (i64 i = iFrom; i <= iTo; ++i) {
      if (!PatternOn(pattern, i)) continue;
      i64 minor = minor0 + FloorDiv(2 * i * dMinor + n, 2 * n);
      if (minor < -margin || minor > minorHi) continue;
      i64 major = major0 + s * i;
      if (xMajor)
        Stamp(major, minor, width, idx);
      else
        Stamp(minor, major, width, idx);
    }
  }

  int Width() const { return w_; }
  int Height() const { return h_; }
  TBitmap& Bitmap() { return bmp_; }

 private:
  TBitmap& bmp_;
  int w_, h_;
};

// The pixels of an ellipse inscribed in x1..x2-1, y1..y2-1: each row holds one interval
// centred on the ellipse; a pixel belongs when the ideal curve, sampled by rows or by
// columns, rounds to it or beyond. The region is convex along rows and columns, so its
// edge pixels form a closed 8-connected loop and the region has no holes.
struct EllipseShape {
  i64 x1, y1, x2, y2;  // x2, y2 inclusive
  double cx, cy, a, b;

  EllipseShape(i64 ax1, i64 ay1, i64 ax2, i64 ay2) {
    x1 = std::min(ax1, ax2);
    x2 = std::max(ax1, ax2) - 1;
    y1 = std::min(ay1, ay2);
    y2 = std::max(ay1, ay2) - 1;
    cx = (x1 + x2) / 2.0;
    cy = (y1 + y2) / 2.0;
    a = (x2 - x1) / 2.0;
    b = (y2 - y1) / 2.0;
  }
  bool Empty() const { return x2 < x1 || y2 < y1; }

  // The interval of row y; false when the row is outside.
  bool Row(i64 y, i64& left, i64& right) const {
    if (y < y1 || y > y2) return false;
    double dy = std::abs(y - cy);
    double hx = b > 0 ? a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b))) : a;
    double half = hx + 0.5;
    double t = dy - 0.5;
    if (t <= 0)
      half = a + 1;
    else if (t < b)
      half = std::max(half, a * std::sqrt(1.0 - (t / b) * (t / b)));
    half += 1e-9;
    left = std::max<i64>(x1, static_cast<i64>(std::ceil(cx - half)));
    right = std::min<i64>(x2, static_cast<i64>(std::floor(cx + half)));
    return left <= right;
  }
};

// Counter-clockwise sweep (on screen) from the ray through the start point to the ray
// through the end point, both seen from the centre.
struct Sweep {
  bool full = true;
  double start = 0, extent = 2 * kPi;
  Sweep() = default;
  Sweep(double cx, double cy, i64 sx, i64 sy, i64 ex, i64 ey) {
    start = Angle(cx, cy, static_cast<double>(sx), static_cast<double>(sy));
    double end = Angle(cx, cy, static_cast<double>(ex), static_cast<double>(ey));
    extent = Mod(end - start);
    full = extent < 1e-12;
  }
  static double Mod(double v) {
    v = std::fmod(v, 2 * kPi);
    return v < 0 ? v + 2 * kPi : v;
  }
  static double Angle(double cx, double cy, double x, double y) {
    if (x == cx && y == cy) return 0;
    return std::atan2(-(y - cy), x - cx);
  }
  bool Contains(double cx, double cy, i64 x, i64 y) const {
    if (full) return true;
    return Mod(Angle(cx, cy, static_cast<double>(x), static_cast<double>(y)) - start) <= extent + 1e-12;
  }
};

// The rows of an ellipse from a first row downwards, one at a time: row y's pixels l..r and
// its inside pixels il..ir (those with all four neighbours in the region; il > ir when there
// are none). Each row's interval is computed once, for itself and for its two neighbours.
class EllipseRows {
 public:
  EllipseRows(const EllipseShape& e, i64 first) : e_(e), y_(first) {
    for (int k = 0; k < 3; ++k) has_[k] = e.Row(first - 1 + k, l_[k], r_[k]);
  }
  // The current row; false when it is empty. Moves on to the next row in any case.
  bool Next(i64& l, i64& r, i64& il, i64& ir) {
    const bool ok = has_[1];
    if (ok) {
      l = l_[1];
      r = r_[1];
      il = l + 1;
      ir = r - 1;
      if (has_[0] && has_[2]) {
        il = std::max({il, l_[0], l_[2]});
        ir = std::min({ir, r_[0], r_[2]});
      } else {
        ir = il - 1;
      }
    }
    for (int k = 0; k < 2; ++k) {
      has_[k] = has_[k + 1];
      l_[k] = l_[k + 1];
      r_[k] = r_[k + 1];
    }
    ++y_;
    has_[2] = e_.Row(y_ + 1, l_[2], r_[2]);
    return ok;
  }

 private:
  const EllipseShape& e_;
  i64 y_;  // the current row
  bool has_[3];
  i64 l_[3] = {0, 0, 0}, r_[3] = {-1, -1, -1};
};

// Draws an ellipse, arc or pie. Brush inside (when fill), pen on the edge within the sweep.
void DrawEllipseShape(Painter& p, const EllipseShape& e, const Sweep& sweep, bool fill, std::uint8_t brushIdx,
                      bool outline, int penWidth, std::uint8_t penIdx) {
  if (e.Empty()) return;
  int margin = penWidth;
  i64 yFrom = std::max(e.y1, static_cast<i64>(-margin));
  i64 yTo = std::min(e.y2, static_cast<i64>(p.Height() - 1 + margin));
  i64 xLo = -margin, xHi = p.Width() - 1 + margin;
  // A whole ellipse with a one-pixel pen (or none) paints whole spans of each row.
  const bool spans = sweep.full && (!outline || penWidth <= 1);
  EllipseRows rows(e, yFrom);
  for (i64 y = yFrom; y <= yTo; ++y) {
    i64 l = 0, r = -1, il = 0, ir = -1;
    if (!rows.Next(l, r, il, ir)) continue;
    i64 from = std::max(l, xLo), to = std::min(r, xHi);
    if (spans) {
      auto edge = [&](i64 xa, i64 xb) {
        if (outline)
          p.Span(y, xa, xb, penIdx);
        else if (fill)
          p.Span(y, xa, xb, brushIdx);
      };
      if (il > ir) {
        edge(from, to);
      } else {
        edge(from, std::min(to, il - 1));
        if (fill) p.Span(y, std::max(il, from), std::min(ir, to), brushIdx);
        edge(std::max(from, ir + 1), to);
      }
      continue;
    }
    auto visit = [&](i64 x) {
      bool edge = x < il || x > ir;
      if (!sweep.Contains(e.cx, e.cy, x, y)) return;
      if (edge && outline)
        p.Stamp(x, y, penWidth, penIdx);
      else if (fill && (!edge || !outline) && y >= 0 && y < p.Height())
        p.Plot(x, y, brushIdx);
    };
    if (il > ir || (fill && !sweep.full)) {
      for (i64 x = from; x <= to; ++x) visit(x);
    } else {
      // The inside of a row is one span: filled at once on a full ellipse, skipped when
      // only the outline is drawn.
      for (i64 x = from; x <= std::min(to, il - 1); ++x) visit(x);
      if (fill) p.Span(y, std::max(il, from), std::min(ir, to), brushIdx);
      for (i64 x = std::max(from, ir + 1); x <= to; ++x) visit(x);
    }
  }
  // A wide pen stamped on the edge may cover inside pixels painted after it: redo the edge.
  if (outline && penWidth > 1 && fill) {
    EllipseRows again(e, yFrom);
    for (i64 y = yFrom; y <= yTo; ++y) {
      i64 l = 0, r = -1, il = 0, ir = -1;
      if (!again.Next(l, r, il, ir)) continue;
      for (i64 x = std::max(l, xLo); x <= std::min(r, xHi); ++x)
        if ((x < il || x > ir) && sweep.Contains(e.cx, e.cy, x, y)) p.Stamp(x, y, penWidth, penIdx);
    }
  }
}

// The point where the ray at the angle leaves the ellipse.
void RayEnd(const EllipseShape& e, double angle, i64& x, i64& y) {
  double c = std::cos(angle), s = std::sin(angle);
  double r;
  if (e.a <= 0 || e.b <= 0)
    r = 0;  // a line-shaped ellipse: no radius
  else
    r = 1.0 / std::sqrt((c / e.a) * (c / e.a) + (s / e.b) * (s / e.b));
  x = static_cast<i64>(std::lround(e.cx + r * c));
  y = static_cast<i64>(std::lround(e.cy - r * s));
}

}  // namespace

void TRasterCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  MoveTo(x, y);
  if (Bad(x) || Bad(y) || Bad(from.x) || Bad(from.y) || Pen.Style == psClear) return;
  int width = PenWidthOf(Pen);
  // One step of a one-pixel pen: its first pixel only (every pen style starts with ink).
  if (width == 1 && std::abs(static_cast<i64>(x) - from.x) <= 1 && std::abs(static_cast<i64>(y) - from.y) <= 1) {
    if (x != from.x || y != from.y) bitmap_.SetIndex(from.x, from.y, PaletteIndex(Pen.Color));
    return;
  }
  Painter p(bitmap_);
  p.Line(Clamp(from.x), Clamp(from.y), Clamp(x), Clamp(y), width > 1, width,
         width == 1 ? StylePattern(Pen.Style) : nullptr, PaletteIndex(Pen.Color));
}

void TRasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2)) return;
  i64 l = std::min(Clamp(x1), Clamp(x2)), r = std::max(Clamp(x1), Clamp(x2)) - 1;
  i64 t = std::min(Clamp(y1), Clamp(y2)), b = std::max(Clamp(y1), Clamp(y2)) - 1;
  if (r < l || b < t) return;
  Painter p(bitmap_);
  bool pen = Pen.Style != psClear;
  if (Brush.Style() == bsSolid) {
    if (pen)
      p.Box(l + 1, t + 1, r - 1, b - 1, PaletteIndex(Brush.Color()));
    else
      p.Box(l, t, r, b, PaletteIndex(Brush.Color()));
  }
  if (!pen) return;
  int width = PenWidthOf(Pen);
  std::uint8_t idx = PaletteIndex(Pen.Color);
  const std::vector<int>* pattern = width == 1 ? StylePattern(Pen.Style) : nullptr;
  p.Line(l, t, r, t, true, width, pattern, idx);
  p.Line(r, t, r, b, true, width, pattern, idx);
  p.Line(r, b, l, b, true, width, pattern, idx);
  p.Line(l, b, l, t, true, width, pattern, idx);
}

void TRasterCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2) || Brush.Style() == bsClear) return;
  Painter p(bitmap_);
  p.Box(std::min(Clamp(x1), Clamp(x2)), std::min(Clamp(y1), Clamp(y2)), std::max(Clamp(x1), Clamp(x2)) - 1,
        std::max(Clamp(y1), Clamp(y2)) - 1, PaletteIndex(Brush.Color()));
}

void TRasterCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2) || Brush.Style() == bsClear) return;
  i64 l = std::min(Clamp(x1), Clamp(x2)), r = std::max(Clamp(x1), Clamp(x2)) - 1;
  i64 t = std::min(Clamp(y1), Clamp(y2)), b = std::max(Clamp(y1), Clamp(y2)) - 1;
  if (r < l || b < t) return;
  Painter p(bitmap_);
  std::uint8_t idx = PaletteIndex(Brush.Color());
  p.Box(l, t, r, t, idx);
  p.Box(l, b, r, b, idx);
  p.Box(l, t, l, b, idx);
  p.Box(r, t, r, b, idx);
}

void TRasterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (Bad(x1) || Bad(y1) || Bad(x2) || Bad(y2)) return;
  Painter p(bitmap_);
  EllipseShape e(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
  DrawEllipseShape(p, e, Sweep(), Brush.Style() == bsSolid, PaletteIndex(Brush.Color()), Pen.Style != psClear,
                   PenWidthOf(Pen), PaletteIndex(Pen.Color));
}

void TRasterCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (Bad(v)) return;
  if (Pen.Style == psClear) return;
  Painter p(bitmap_);
  EllipseShape e(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
  Sweep sweep(e.cx, e.cy, Clamp(x3), Clamp(y3), Clamp(x4), Clamp(y4));
  DrawEllipseShape(p, e, sweep, false, 0, true, PenWidthOf(Pen), PaletteIndex(Pen.Color));
}

void TRasterCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (Bad(v)) return;
  Painter p(bitmap_);
  EllipseShape e(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
  if (e.Empty()) return;
  Sweep sweep(e.cx, e.cy, Clamp(x3), Clamp(y3), Clamp(x4), Clamp(y4));
  bool pen = Pen.Style != psClear;
  int width = PenWidthOf(Pen);
  std::uint8_t penIdx = PaletteIndex(Pen.Color);
  DrawEllipseShape(p, e, sweep, Brush.Style() == bsSolid, PaletteIndex(Brush.Color()), pen, width, penIdx);
  if (!pen) return;
  i64 cx = static_cast<i64>(std::lround(e.cx)), cy = static_cast<i64>(std::lround(e.cy));
  i64 ex, ey;
  RayEnd(e, sweep.start, ex, ey);
  p.Line(cx, cy, ex, ey, true, width, nullptr, penIdx);
  RayEnd(e, sweep.start + sweep.extent, ex, ey);
  p.Line(cx, cy, ex, ey, true, width, nullptr, penIdx);
}

void TRasterCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (!bitmap_.Contains(x, y) || Brush.Style() == bsClear) return;
  const int w = bitmap_.Width(), h = bitmap_.Height();
  const std::uint8_t key = PaletteIndex(color);
  const std::uint8_t fillIdx = PaletteIndex(Brush.Color());
  std::vector<std::uint8_t> seen(static_cast<size_t>(w) * h, 0);
  auto fillable = [&](int px, int py) {
    if (seen[static_cast<size_t>(py) * w + px]) return false;
    std::uint8_t v = bitmap_.Index(px, py);
    return style == fsBorder ? v != key : v == key;
  };
  if (!fillable(x, y)) return;
  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    TPoint s = stack.back();
    stack.pop_back();
    if (!fillable(s.x, s.y)) continue;
    int l = s.x, r = s.x;
    while (l > 0 && fillable(l - 1, s.y)) --l;
    while (r < w - 1 && fillable(r + 1, s.y)) ++r;
    for (int px = l; px <= r; ++px) {
      seen[static_cast<size_t>(s.y) * w + px] = 1;
      bitmap_.SetIndex(px, s.y, fillIdx);
    }
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        bool f = fillable(px, ny);
        if (f && !inRun) stack.push_back({px, ny});
        inRun = f;
      }
    }
  }
}

TColor TRasterCanvas::GetPixel(int x, int y) const {
  return bitmap_.Contains(x, y) ? PaletteColor(bitmap_.Index(x, y)) : kInvalidColor;
}

void TRasterCanvas::SetPixel(int x, int y, TColor color) {
  if (bitmap_.Contains(x, y)) bitmap_.SetIndex(x, y, PaletteIndex(color));
}

void TRasterCanvas::TextOut(int x, int y, const std::string& text) {
  if (Bad(x) || Bad(y) || text.empty()) return;
  const int w = bitmap_.Width(), h = bitmap_.Height();
  const std::uint8_t inkIdx = PaletteIndex(Font.Color);
  bool opaque = Brush.Style() == bsSolid;
  if (!opaque) {  // the ink goes straight onto the bitmap
    RenderText(Font, x, y, textAlign_, text, w, h, [&](int py, int x1, int x2) { bitmap_.FillSpan(py, x1, x2, inkIdx); });
    return;
  }
  // The cell is painted first: the ink waits for it.
  std::array<TPoint, 4> cell;
  struct Run {
    int y, x1, x2;
  };
  std::vector<Run> ink;
  RenderText(Font, x, y, textAlign_, text, w, h, [&ink](int py, int x1, int x2) { ink.push_back({py, x1, x2}); },
             &cell);
  // Paint the (possibly rotated) text cell: pixel centres inside the quadrilateral.
  int minX = w, maxX = -1, minY = h, maxY = -1;
  for (const TPoint& c : cell) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  minX = std::max(minX, 0);
  minY = std::max(minY, 0);
  maxX = std::min(maxX, w - 1);
  maxY = std::min(maxY, h - 1);
  std::uint8_t idx = PaletteIndex(Brush.Color());
  for (int py = minY; py <= maxY; ++py)
    for (int px = minX; px <= maxX; ++px) {
      double fx = px + 0.5, fy = py + 0.5;
      int sign = 0;
      bool inside = true;
      for (int k = 0; k < 4 && inside; ++k) {
        const TPoint& a = cell[k];
        const TPoint& b = cell[(k + 1) % 4];
        double cr = (b.x - a.x) * (fy - a.y) - (b.y - a.y) * (fx - a.x);
        int sg = cr > 0 ? 1 : (cr < 0 ? -1 : 0);
        if (sg != 0) {
          if (sign == 0)
            sign = sg;
          else if (sg != sign)
            inside = false;
        }
      }
      if (inside) bitmap_.SetIndex(px, py, idx);
    }
  for (const Run& run : ink) bitmap_.FillSpan(run.y, run.x1, run.x2, inkIdx);
}

}  // namespace host
