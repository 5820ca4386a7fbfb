// The stroke language and the stroke scale.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AstroGraph/Glyphstrokes.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Virtobjs.h"

namespace {

// The pen callbacks of WalkTurtle land here in call order, points as {x, y} and lines as {x0, y0,
// x1, y1}, so a result compares directly with a braced list; end is the pen the walk returns.
struct Walk {
  std::vector<std::vector<int>> points, lines;
  TTurtlePen end;
};

// The pen starts at (10, 10), so an expected end is 10 plus steps times scale.
Walk WalkStrokes(const char* strokes, double scale, double ratio = 1.0) {
  Walk w;
  w.end = WalkTurtle(
      strokes, 10, 10, scale, ratio, [&](int x, int y) { w.points.push_back({x, y}); },
      [&](int x0, int y0, int x1, int y1) { w.lines.push_back({x0, y0, x1, y1}); });
  return w;
}

TEST(Strokes, Moves) {
  // D4 at scale 2 goes 8 down, from 10 to 18, and ratio 0.5 halves that to 4. D3 with ratio 0.5
  // ends at 11.5 while its line stops at 11: the pen keeps the fraction. N returns to the start, B
  // draws nothing, and they combine in either order.
  struct Case {
    const char* strokes;
    double scale, ratio;
    std::vector<std::vector<int>> lines;
    double endX, endY;
  } cases[] = {
      {"D4", 2, 1, {{10, 10, 10, 18}}, 10, 18},
      {"ND4", 2, 1, {{10, 10, 10, 18}}, 10, 10},
      {"BND4", 2, 1, {}, 10, 18},
      {"NBD4", 2, 1, {}, 10, 18},
      {"R", 2, 1, {{10, 10, 12, 10}}, 12, 10},
      {"R0", 2, 1, {{10, 10, 10, 10}}, 10, 10},
      {"r2u1", 1, 1, {{10, 10, 12, 10}, {12, 10, 12, 9}}, 12, 9},
      {"E2X", 1, 1, {{10, 10, 12, 8}, {12, 8, 13, 7}}, 13, 7},  // X repeats E
      {"D4", 2, 0.5, {{10, 10, 10, 14}}, 10, 14},
      {"D3", 1, 0.5, {{10, 10, 10, 11}}, 10, 11.5},
      {"BH3F2", 1, 1, {{7, 7, 9, 9}}, 9, 9},
      {" ", 2, 1, {}, 10, 10},
      {"", 2, 1, {}, 10, 10},
  };
  for (const auto& c : cases) {
    const Walk w = WalkStrokes(c.strokes, c.scale, c.ratio);
    EXPECT_EQ(w.lines, c.lines) << c.strokes;
    EXPECT_EQ(w.points.size(), c.lines.size()) << c.strokes;
    EXPECT_DOUBLE_EQ(w.end.x, c.endX) << c.strokes;
    EXPECT_DOUBLE_EQ(w.end.y, c.endY) << c.strokes;
  }
  // A huge count is cut short, not walked for ever.
  const Walk big = WalkStrokes("R99999999", 1e6);
  EXPECT_EQ(big.lines.size(), 1u);
}

TEST(Strokes, Tables) {
  EXPECT_STREQ(szDrawObject[1], "U0BH3DGD2FDRFR2ERUEU2HULHL2GL");
  EXPECT_STREQ(szDrawObject[75], " ");
  EXPECT_EQ(szDrawObject[87], nullptr);
  EXPECT_EQ(szDrawAspect[21], nullptr);
  EXPECT_STREQ(szDrawAspect[0], "");
  // Signs 1 to 12 share the strokes of objects 27 to 38, houses those of 39 to 50.
  for (int s = 1; s <= 12; ++s) {
    EXPECT_STREQ(szDrawSign[s], szDrawObject[26 + s]);
    EXPECT_STREQ(szDrawHouse[s], szDrawObject[38 + s]);
  }
  EXPECT_STREQ(VectorCharStrokes(128), "BR2FGHE");
  EXPECT_STREQ(VectorCharStrokes(' '), "");
  EXPECT_EQ(VectorCharStrokes(129), nullptr);
  EXPECT_EQ(VectorCharStrokes(31), nullptr);
  // NFromPch moves the pointer past the digits it reads. No digits count as 1, but a written 0
  // stays 0, which is why R and R0 differ above.
  const char* p = "12X";
  EXPECT_EQ(NFromPch(p), 12);
  EXPECT_EQ(*p, 'X');
  p = "X";
  EXPECT_EQ(NFromPch(p), 1);
  p = "0";
  EXPECT_EQ(NFromPch(p), 0);
}

class ScaleGraph : public TAstrologyGraph {
 public:
  ScaleGraph() : TAstrologyGraph(nullptr) { Visible = false; }
  void Paint() override {}
};

TEST(Strokes, TurtleScale) {
  // The turtle scale is width * scale / 479, at least 1: 958 * 2 / 479 = 4. The line scale keeps
  // the requested 2, and the glyph scale is five times the turtle scale, cut to an integer (15.03
  // gives 15).
  struct Case {
    int width, height;
    double scale, turtle;
    int line, glyph;
  } cases[] = {
      {479, 479, 1.0, 1.0, 1, 5},
      {240, 240, 1.0, 1.0, 1, 5},
      {480, 480, 3.0, 480 * 3.0 / 479, 3, 15},
      {958, 479, 2.0, 4.0, 2, 20},
  };
  for (const auto& c : cases) {
    ScaleGraph g;
    g.RealRectCoords(c.width, c.height);
    g.SetTurtleScale(c.scale);
    EXPECT_DOUBLE_EQ(g.TurtleScale, c.turtle) << c.width;
    EXPECT_EQ(g.TurtleLineScale, c.line) << c.width;
    EXPECT_EQ(g.GlyphScale, c.glyph) << c.width;
    EXPECT_EQ(g.TurtleScaleArg, c.scale);
  }
  closeTheVirtObjRecs();
}

}  // namespace
