#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <array>
#include <random>
#include <set>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Palette.h"

using host::TBitmap;

namespace {

struct Px {
  int x, y;
  bool operator<(const Px& o) const { return y != o.y ? y < o.y : x < o.x; }
  bool operator==(const Px& o) const { return x == o.x && y == o.y; }
};

// Every pixel that is not white.
std::set<Px> Ink(const TBitmap& b) {
  std::set<Px> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Color(x, y) != clWhite) out.insert({x, y});
  return out;
}

std::set<Px> PixelsOf(const TBitmap& b, TColor c) {
  std::set<Px> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Color(x, y) == c) out.insert({x, y});
  return out;
}

bool Neighbours8(const Px& a, const Px& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a == b); }

// Pixels reachable from (x, y) through 4-neighbours not in the wall.
std::set<Px> Reach(int w, int h, const std::set<Px>& wall, Px start) {
  std::set<Px> seen;
  std::vector<Px> todo{start};
  while (!todo.empty()) {
    Px p = todo.back();
    todo.pop_back();
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || wall.count(p) || seen.count(p)) continue;
    seen.insert(p);
    todo.push_back({p.x + 1, p.y});
    todo.push_back({p.x - 1, p.y});
    todo.push_back({p.x, p.y + 1});
    todo.push_back({p.x, p.y - 1});
  }
  return seen;
}

}  // namespace

TEST(Palette, DistinctStaticFirstAndChartColoursExact) {
  const auto& pal = host::SystemPalette();
  EXPECT_EQ(std::set<TColor>(pal.begin(), pal.end()).size(), 256u);
  const TColor statics[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                              0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                              0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pal[i], statics[i]) << i;
  // The cube, the built-in scheme tables, the family text colours, and the greys.
  std::vector<TColor> exact;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) exact.push_back(RGBColor(r * 51, g * 51, b * 51));
  for (TColor c : {0x400080, 0x8000FF, 0x9090FF, 0x008080, 0x000080, 0x008000, 0x800000, 0x800080, 0x808000,
                   0xFF00FF, 0x00FFFF, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF0000, clLime, clSilver, clGray,
                   clMoneyGreen, clSkyBlue, clCream, clMedGray})
    exact.push_back(c);
  for (int v = 0; v < 256; v += 16) exact.push_back(RGBColor(v, v, v));
  exact.push_back(RGBColor(0xFF, 0xFF, 0xFF));
  for (TColor c : exact) EXPECT_EQ(host::PaletteColor(host::PaletteIndex(c)), c) << std::hex << c;
  // Anything else goes to the nearest entry; bits above the colour are ignored.
  EXPECT_EQ(host::PaletteColor(host::PaletteIndex(0x0000FE)), 0x0000FF);
  EXPECT_EQ(host::PaletteColor(host::PaletteIndex(0x010101)), 0x000000);
  EXPECT_EQ(host::PaletteIndex(static_cast<TColor>(0x02FFFFFF)), host::PaletteIndex(clWhite));
}

TEST(Bitmap, SizesAreCheckedBeforeAllocation) {
  TBitmap b(3, 2);
  EXPECT_EQ(b.Color(2, 1), clWhite);
  for (auto [w, h] : std::vector<std::pair<int, int>>{{-1, 5}, {5, -1}, {TBitmap::kMaxSide + 1, 1},
                                                       {20000, 20000}, {std::numeric_limits<int>::max(), 2}})
    EXPECT_THROW(b.SetSize(w, h), host::EGraphicError) << w << "x" << h;
  EXPECT_EQ(b.Width(), 3);  // unchanged after a refused size
  EXPECT_EQ(b.Height(), 2);
  b.SetSize(0, 0);
  EXPECT_TRUE(b.Indices().empty());
  b.Canvas().LineTo(10, 10);  // drawing on an empty bitmap is harmless
  EXPECT_EQ(b.Canvas().GetPixel(0, 0), host::kInvalidColor);
}

// A span sets exactly its pixels within the row, whatever its length and however it is clipped.
TEST(Bitmap, SpansSetTheirPixelsOnly) {
  for (int x1 = -3; x1 <= 10; ++x1)
    for (int x2 = x1 - 1; x2 <= x1 + 7; ++x2) {
      TBitmap b(10, 3);
      b.FillSpan(1, x1, x2, host::PaletteIndex(clRed));
      std::set<Px> want;
      for (int x = std::max(x1, 0); x <= std::min(x2, 9); ++x) want.insert({x, 1});
      EXPECT_EQ(Ink(b), want) << x1 << ".." << x2;
    }
  TBitmap b(10, 3);
  b.FillSpan(-1, 0, 9, 0);
  b.FillSpan(3, 0, 9, 0);
  EXPECT_TRUE(Ink(b).empty());
}

TEST(Canvas, PixelBoxes) {
  using host::TRect;
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const TRect a = TRect::At(2, 3, 4, 5);
  EXPECT_EQ(a, (TRect{2, 3, 6, 8}));
  EXPECT_EQ(a.Width(), 4);
  EXPECT_EQ(a.Height(), 5);
  struct Case {
    TRect box, other;
    bool hits, holds;
    TRect united;
  };
  const Case cases[] = {
      {a, TRect{5, 7, 9, 9}, true, false, TRect{2, 3, 9, 9}},    // one corner pixel shared
      {a, TRect{6, 3, 9, 8}, false, false, TRect{2, 3, 9, 8}},   // side by side
      {a, TRect{3, 4, 5, 7}, true, true, a},                     // inside
      {a, TRect{}, false, true, a},                              // an empty box adds nothing
      {TRect{}, a, false, false, a},
      {a, TRect{9, 9, 4, 4}, false, true, a},                    // reversed: empty too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.box.Hits(c.other), c.hits);
    EXPECT_EQ(c.other.Hits(c.box), c.hits);
    EXPECT_EQ(c.box.Holds(c.other), c.holds);
    EXPECT_EQ(c.box.United(c.other), c.united);
  }
  // Sums at the ends of int stay within it (the sanitizer build aborts on an overflow).
  EXPECT_EQ(TRect::At(kMax - 1, kMin, 10, -10), (TRect{kMax - 1, kMin, kMax, kMin}));
  EXPECT_EQ((TRect{kMin, kMin, kMax, kMax}).Width(), kMax);
  EXPECT_EQ((TRect{kMax, 0, kMin, 0}).Width(), kMin);
  EXPECT_EQ(a.Moved(kMax, kMin), (TRect{kMax, kMin + 3, kMax, kMin + 8}));
  EXPECT_EQ(a.Moved(-1, 1), (TRect{1, 4, 5, 9}));
}

TEST(Canvas, PixelCoordTruncatesTowardZeroAndRejectsNonFinite) {
  EXPECT_EQ(host::PixelCoord(2.9), 2);
  EXPECT_EQ(host::PixelCoord(-2.9), -2);
  EXPECT_EQ(host::PixelCoord(1e300), host::kCoordLimit);
  EXPECT_EQ(host::PixelCoord(-1e300), -host::kCoordLimit);
  EXPECT_EQ(host::PixelCoord(std::nan("")), host::kNoCoord);
  EXPECT_EQ(host::PixelCoord(-std::numeric_limits<double>::infinity()), host::kNoCoord);
}

// A line has max(|dx|, |dy|) pixels, 8-connected from the start, each within half a pixel
// of the ideal line along the minor axis; the end pixel is left out.
TEST(Canvas, LinesFollowTheIdealLineAndLeaveOutTheEnd) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-20, 140);
  std::vector<std::array<int, 4>> cases = {{10, 10, 60, 10}, {10, 10, 10, 60}, {60, 60, 10, 10}, {5, 90, 100, 7},
                                           {0, 0, 1, 0},     {3, 3, 4, 5},     {50, 50, 50, 50},
                                           // One step each way, at and across the edges.
                                           {7, 7, 6, 8},     {7, 7, 7, 6},     {119, 119, 120, 120},
                                           {-1, -1, 0, 0},   {0, 119, -1, 118}};
  for (int i = 0; i < 60; ++i) cases.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
  for (auto [x0, y0, x1, y1] : cases) {
    TBitmap b(120, 120);
    b.Canvas().MoveTo(x0, y0);
    b.Canvas().LineTo(x1, y1);
    EXPECT_EQ(b.Canvas().PenPos().x, x1);
    std::set<Px> ink = Ink(b);
    int dx = x1 - x0, dy = y1 - y0;
    int n = std::max(std::abs(dx), std::abs(dy));
    // Count the ideal pixels that fall inside the bitmap.
    int inside = 0;
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / n;
      double ix = x0 + t * dx, iy = y0 + t * dy;
      if (std::lround(ix) >= 0 && std::lround(iy) >= 0 && std::lround(ix) < 120 && std::lround(iy) < 120 &&
          std::abs(ix - std::round(ix)) < 1e-9 + (std::abs(dx) >= std::abs(dy) ? 0 : 0.5) &&
          std::abs(iy - std::round(iy)) < 1e-9 + (std::abs(dx) >= std::abs(dy) ? 0.5 : 0))
        ++inside;
    }
    std::string where = std::to_string(x0) + "," + std::to_string(y0) + " -> " + std::to_string(x1) + "," +
                        std::to_string(y1);
    bool fullyInside = x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < 120 && y0 < 120 && x1 < 120 && y1 < 120;
    if (fullyInside) {
      EXPECT_EQ(static_cast<int>(ink.size()), n) << where;
      if (n > 0) {
        EXPECT_TRUE(ink.count({x0, y0})) << where;
      }
    } else {
      EXPECT_LE(static_cast<int>(ink.size()), n) << where;
      EXPECT_GE(static_cast<int>(ink.size()), inside - 1) << where;
    }
    if (n > 0 && fullyInside) {
      EXPECT_FALSE(ink.count({x1, y1})) << where;
    }
    for (const Px& p : ink) {
      if (std::abs(dx) >= std::abs(dy)) {
        double ideal = y0 + static_cast<double>(p.x - x0) * dy / dx;
        EXPECT_LE(std::abs(p.y - ideal), 0.5 + 1e-9) << where;
      } else {
        double ideal = x0 + static_cast<double>(p.y - y0) * dx / dy;
        EXPECT_LE(std::abs(p.x - ideal), 0.5 + 1e-9) << where;
      }
    }
    // One pixel per step along the major axis, so consecutive pixels touch.
    if (fullyInside && n > 1) {
      std::set<int> majors;
      for (const Px& p : ink) majors.insert(std::abs(dx) >= std::abs(dy) ? p.x : p.y);
      EXPECT_EQ(static_cast<int>(majors.size()), n) << where;
    }
  }
}

TEST(Canvas, PenWidthStyleAndClearPen) {
  TBitmap b(100, 40);
  auto& c = b.Canvas();
  c.Pen.Width = 3;
  c.MoveTo(10, 20);
  c.LineTo(50, 20);
  std::set<Px> ink = Ink(b);
  // Three rows thick, and the round end reaches past the end point.
  std::set<int> rows;
  for (const Px& p : ink) rows.insert(p.y);
  EXPECT_EQ(rows, (std::set<int>{19, 20, 21}));
  EXPECT_TRUE(ink.count({50, 20}));
  EXPECT_TRUE(ink.count({51, 20}));

  TBitmap d(100, 10);
  d.Canvas().Pen.Style = host::psDot;
  d.Canvas().MoveTo(0, 5);
  d.Canvas().LineTo(60, 5);
  std::set<Px> dots = Ink(d);
  EXPECT_EQ(dots.size(), 30u);  // three on, three off
  EXPECT_TRUE(dots.count({0, 5}) && !dots.count({3, 5}) && dots.count({6, 5}));
  // Every style starts with ink: one step draws its first pixel.
  for (host::TPenStyle style : {host::psDash, host::psDot, host::psDashDot, host::psDashDotDot}) {
    TBitmap one(10, 10);
    one.Canvas().Pen.Style = style;
    one.Canvas().MoveTo(4, 4);
    one.Canvas().LineTo(5, 3);
    EXPECT_EQ(Ink(one), (std::set<Px>{{4, 4}})) << static_cast<int>(style);
  }

  TBitmap e(20, 20);
  e.Canvas().Pen.Style = host::psClear;
  e.Canvas().MoveTo(0, 0);
  e.Canvas().LineTo(19, 19);
  EXPECT_TRUE(Ink(e).empty());
}

TEST(Canvas, RectanglesLeaveOutRightAndBottom) {
  TBitmap b(30, 30);
  auto& c = b.Canvas();
  c.Brush.SetColor(clRed);
  c.Rectangle(5, 5, 15, 12);
  EXPECT_EQ(b.Color(5, 5), clBlack);
  EXPECT_EQ(b.Color(14, 11), clBlack);
  EXPECT_EQ(b.Color(15, 11), clWhite);
  EXPECT_EQ(b.Color(14, 12), clWhite);
  EXPECT_EQ(b.Color(6, 6), clRed);
  EXPECT_EQ(PixelsOf(b, clRed).size(), 8u * 5u);

  TBitmap f(30, 30);
  f.Canvas().Brush.SetColor(clBlue);
  f.Canvas().FillRect(12, 9, 2, 3);  // corners in any order
  EXPECT_EQ(PixelsOf(f, clBlue).size(), 10u * 6u);
  f.Canvas().Brush.SetColor(clLime);
  f.Canvas().FrameRect(0, 0, 30, 30);
  EXPECT_EQ(PixelsOf(f, clLime).size(), 4u * 29u);
  f.Canvas().Brush.SetStyle(host::bsClear);
  f.Canvas().FillRect(0, 0, 30, 30);  // a clear brush paints nothing
  EXPECT_EQ(PixelsOf(f, clLime).size(), 4u * 29u);
}

// The outline is a closed 8-connected loop spanning x1..x2-1 and y1..y2-1, near the ideal
// ellipse; the filled ellipse has no holes.
TEST(Canvas, EllipseOutlineIsAClosedLoopAndFillHasNoHoles) {
  std::vector<std::array<int, 4>> boxes = {{10, 10, 110, 110}, {10, 10, 111, 71}, {20, 5, 23, 100},
                                           {5, 50, 115, 52},   {40, 40, 44, 44},  {3, 3, 117, 60},
                                           {60, 60, 61, 61},   {50, 20, 57, 21},  {30, 30, 33, 34}};
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pos(0, 118);
  for (int i = 0; i < 25; ++i) {
    int a = pos(rng), b = pos(rng), c = pos(rng), d = pos(rng);
    if (a != b && c != d) boxes.push_back({a, c, b, d});
  }
  for (auto [x1, y1, x2, y2] : boxes) {
    std::string where = std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                        std::to_string(y2);
    int l = std::min(x1, x2), r = std::max(x1, x2) - 1, t = std::min(y1, y2), bt = std::max(y1, y2) - 1;
    TBitmap bmp(120, 120);
    bmp.Canvas().Brush.SetStyle(host::bsClear);
    bmp.Canvas().Ellipse(x1, y1, x2, y2);
    std::set<Px> ring = Ink(bmp);
    ASSERT_FALSE(ring.empty()) << where;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (const Px& p : ring) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, l) << where;
    EXPECT_EQ(maxX, r) << where;
    EXPECT_EQ(minY, t) << where;
    EXPECT_EQ(maxY, bt) << where;
    // 8-connected.
    std::set<Px> seen{*ring.begin()};
    std::vector<Px> todo{*ring.begin()};
    while (!todo.empty()) {
      Px p = todo.back();
      todo.pop_back();
      for (const Px& q : ring)
        if (Neighbours8(p, q) && !seen.count(q)) {
          seen.insert(q);
          todo.push_back(q);
        }
    }
    EXPECT_EQ(seen.size(), ring.size()) << where;
    // Closed: when the ellipse has an inside, it is cut off from the outside.
    if (r - l >= 2 && bt - t >= 2) {
      Px centre{(l + r) / 2, (t + bt) / 2};
      if (!ring.count(centre)) {
        std::set<Px> outside = Reach(120, 120, ring, {119, 119});
        EXPECT_FALSE(outside.count(centre)) << where;
      }
    }
    // Near the ideal curve through the outer pixel centres.
    double cx = (l + r) / 2.0, cy = (t + bt) / 2.0, a = (r - l) / 2.0, b = (bt - t) / 2.0;
    if (a >= 2 && b >= 2)
      for (const Px& p : ring) {
        double ux = (p.x - cx) / a, uy = (p.y - cy) / b;
        double rad = std::sqrt(ux * ux + uy * uy);
        double dist = std::abs(rad - 1.0) * std::min(a, b);
        EXPECT_LE(dist, 1.0) << where << " at " << p.x << "," << p.y;
      }

    // Filled: pen and brush together cover a region convex along rows and columns.
    TBitmap fill(120, 120);
    fill.Canvas().Brush.SetColor(clRed);
    fill.Canvas().Ellipse(x1, y1, x2, y2);
    std::set<Px> all = Ink(fill);
    for (const Px& p : ring) EXPECT_EQ(fill.Color(p.x, p.y), clBlack) << where;
    std::map<int, std::pair<int, int>> spans;
    for (const Px& p : all) {
      auto it = spans.find(p.y);
      if (it == spans.end())
        spans[p.y] = {p.x, p.x};
      else
        it->second = {std::min(it->second.first, p.x), std::max(it->second.second, p.x)};
    }
    size_t covered = 0;
    for (auto& [y, s] : spans) covered += static_cast<size_t>(s.second - s.first + 1);
    EXPECT_EQ(covered, all.size()) << where << ": a hole in a row";
    EXPECT_EQ(static_cast<int>(spans.size()), bt - t + 1) << where;
  }
}

TEST(Canvas, ArcAndPieKeepToTheirSweep) {
  // Counter-clockwise from the ray to the right to the ray upwards: the upper right quarter.
  TBitmap b(100, 100);
  b.Canvas().Arc(10, 10, 91, 91, 100, 50, 50, 0);
  std::set<Px> arc = Ink(b);
  ASSERT_GT(arc.size(), 40u);
  for (const Px& p : arc) {
    EXPECT_GE(p.x, 50);
    EXPECT_LE(p.y, 50);
  }
  EXPECT_TRUE(arc.count({90, 50}));
  EXPECT_TRUE(arc.count({50, 10}));
  // Equal start and end rays close the arc into the whole ellipse.
  TBitmap full(100, 100), ell(100, 100);
  full.Canvas().Arc(10, 20, 91, 71, 0, 45, 0, 45);
  ell.Canvas().Brush.SetStyle(host::bsClear);
  ell.Canvas().Ellipse(10, 20, 91, 71);
  EXPECT_EQ(Ink(full), Ink(ell));

  // A pie from the ray upwards to the ray to the left: the upper left quarter, filled.
  TBitmap pie(100, 100);
  pie.Canvas().Brush.SetColor(clRed);
  pie.Canvas().Pie(10, 10, 91, 91, 50, 0, 0, 50);
  std::set<Px> red = PixelsOf(pie, clRed), ink = Ink(pie);
  ASSERT_GT(red.size(), 800u);  // about a quarter of pi * 40^2
  EXPECT_LT(red.size(), 1400u);
  for (const Px& p : ink) {
    EXPECT_LE(p.x, 50);
    EXPECT_LE(p.y, 50);
  }
  EXPECT_TRUE(ink.count({50, 30}));  // the radii are drawn
  EXPECT_TRUE(ink.count({30, 50}));
}

// A whole ellipse is painted row by row in spans; arcs go pixel by pixel through their
// sweep. The four quarter arcs of an ellipse (boundaries included) draw its outline, and a
// brush-only ellipse covers what pen and brush cover together, clipped ones included.
TEST(Canvas, WholeEllipsesAgreeWithTheirQuarterArcs) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> pos(-20, 140);
  for (int i = 0; i < 40; ++i) {
    const int x1 = pos(rng), y1 = pos(rng), x2 = pos(rng), y2 = pos(rng);
    if (x1 == x2 || y1 == y2) continue;
    const std::string where = std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                              std::to_string(y2);
    TBitmap whole(120, 120), quarters(120, 120);
    whole.Canvas().Brush.SetStyle(host::bsClear);
    whole.Canvas().Ellipse(x1, y1, x2, y2);
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int ray[4][2] = {{cx + 1000, cy}, {cx, cy - 1000}, {cx - 1000, cy}, {cx, cy + 1000}};
    for (int q = 0; q < 4; ++q)
      quarters.Canvas().Arc(x1, y1, x2, y2, ray[q][0], ray[q][1], ray[(q + 1) % 4][0], ray[(q + 1) % 4][1]);
    EXPECT_TRUE(whole.Indices() == quarters.Indices()) << where;

    TBitmap both(120, 120), brushOnly(120, 120);
    both.Canvas().Brush.SetColor(clRed);
    both.Canvas().Ellipse(x1, y1, x2, y2);
    brushOnly.Canvas().Brush.SetColor(clRed);
    brushOnly.Canvas().Pen.Style = host::psClear;
    brushOnly.Canvas().Ellipse(x1, y1, x2, y2);
    int differ = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        differ += brushOnly.Color(x, y) != (both.Color(x, y) == clWhite ? clWhite : clRed);
    EXPECT_EQ(differ, 0) << where;
  }
}

TEST(Canvas, FloodFillStopsAtItsBorder) {
  TBitmap b(100, 100);
  auto& c = b.Canvas();
  c.Brush.SetStyle(host::bsClear);
  c.Ellipse(10, 10, 80, 70);
  c.Pen.Color = clBlue;
  c.MoveTo(0, 90);
  c.LineTo(99, 90);
  std::set<Px> border = PixelsOf(b, clBlack);
  std::set<Px> inside = Reach(100, 100, border, {45, 40});
  ASSERT_FALSE(inside.count({0, 0}));

  c.Brush.SetColor(clRed);
  c.FloodFill(45, 40, clBlack, host::fsBorder);
  EXPECT_EQ(PixelsOf(b, clRed), inside);
  EXPECT_EQ(PixelsOf(b, clBlack), border);
  EXPECT_EQ(PixelsOf(b, clBlue).size(), 99u);

  // Filling the surface of a colour: the white outside, blue line excluded.
  c.Brush.SetColor(clYellow);
  c.FloodFill(0, 0, clWhite, host::fsSurface);
  EXPECT_EQ(PixelsOf(b, clWhite).size(), 0u);
  EXPECT_EQ(PixelsOf(b, clRed), inside);
  EXPECT_EQ(PixelsOf(b, clBlue).size(), 99u);

  // Starting on the border colour, or off the bitmap, fills nothing.
  std::vector<std::uint8_t> before = b.Indices();
  c.Brush.SetColor(clGreen);
  c.FloodFill(10, 40, clBlack, host::fsBorder);
  c.FloodFill(-5, 40, clBlack, host::fsBorder);
  c.FloodFill(45, 40, clRed, host::fsBorder);  // the inside is all border colour now
  EXPECT_EQ(b.Indices(), before);
}

TEST(Canvas, FarOffAndNonFiniteCoordinatesAreHarmless) {
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min() + 1;
  const int nan = host::PixelCoord(std::nan(""));
  TBitmap b(64, 48);
  auto& c = b.Canvas();
  c.Brush.SetColor(clRed);
  c.Pen.Width = 4;
  auto start = std::chrono::steady_clock::now();
  c.MoveTo(-100000000, -5);
  c.LineTo(100000000, -7);  // wholly above the bitmap
  c.MoveTo(big, big);
  c.LineTo(small, big);
  c.MoveTo(10, 10);
  c.LineTo(nan, 20);
  c.LineTo(30, 30);  // from a position that was no coordinate
  c.Ellipse(1000000, 1000000, 90000000, 90000000);
  c.Ellipse(nan, 0, 10, 10);
  c.Rectangle(-500, -500, -100, -100);
  c.Arc(200, 200, big, big, 0, 0, 5, 5);
  c.Pie(-90000000, 100, -1000, 200000000, 0, 0, 0, 1);
  c.FillRect(64, 0, big, big);
  c.SetPixel(64, 0, clRed);
  c.SetPixel(-1, 3, clRed);
  c.TextOut(100000, 100000, "far away");
  c.TextOut(nan, 10, "no place");
  c.TextOut(big - 3, big - 3, "at the edge of int");
  c.TextOut(small, 5, "and the other edge");
  c.FloodFill(big, 2, clBlack, host::fsBorder);
  EXPECT_TRUE(Ink(b).empty());
  EXPECT_EQ(c.GetPixel(-1, 0), host::kInvalidColor);
  // A line and an ellipse far larger than the bitmap draw only their visible part.
  c.Pen.Width = 1;
  c.MoveTo(-100000000, 20);
  c.LineTo(100000000, 20);
  EXPECT_EQ(Ink(b).size(), 64u);
  c.Brush.SetStyle(host::bsClear);
  c.Ellipse(-200000000, -200000000, 200000000, 200000000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
