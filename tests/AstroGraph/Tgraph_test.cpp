// The drawing base on recording canvases: targets, primitives, colour rules, fonts, glyphs
// and position texts.
#include <gtest/gtest.h>


#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Glyphstrokes.h"
#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Activeobjs.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/MeasuringCanvas.h"
#include "platform/Paths.h"
#include "platform/RecordingCanvas.h"
#include "support/LogScope.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

using host::TCanvasOp;
using host::TRecordingCanvas;

namespace {

// A graph with no surface of its own, so a test sees output just on the canvases it attaches. The
// 480 by 480 size is what the expected numbers below build on, such as 480 * scale / 479 for the
// stroke scale.
class TestGraph : public TAstrologyGraph {
 public:
  TestGraph() : TAstrologyGraph(nullptr) {
    Visible = false;
    SetDimensions(480, 480);
  }
  void Paint() override {}
};

// The drawing code reads process-wide state: the printer, both background palettes, UseTTFFonts
// and the virtual body records. Tests change these freely, so the fixture sets them before each
// test and puts them back after it.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetCoreState();
    host::ResetPrinter();
    theWhiteBcg()->InitWhiteBackground();
    theBlackBcg()->InitBlackBackground();
    UseTTFFonts = 1;
  }
  // UseTTFFonts is set again here because a test that switches it to 0 can leave early through a
  // failed ASSERT, before its own line that restores it.
  void TearDown() override {
    host::ResetPrinter();
    UseTTFFonts = 1;
    closeTheVirtObjRecs();
    testing_support::ResetCoreState();
  }
};

size_t CountOps(const TRecordingCanvas& c, TCanvasOp op) { return c.RecordsOf(op).size(); }

TEST_F(GraphTest, WithoutTargetsNothingIsDrawn) {
  // With nothing attached and no own surface, the measuring calls answer -1 and the alignment
  // calls 0, so a caller must not take -1 for a real width. The drawing calls after them have no
  // check; they only have to return.
  TestGraph g;
  EXPECT_EQ(g.TextWidth("abc"), -1);
  EXPECT_EQ(g.TextHeight("abc"), -1);
  EXPECT_EQ(g.GetPenWidth(), -1);
  EXPECT_EQ(g.GetTextAlign(), 0);
  EXPECT_EQ(g.SetTextAlign(6), 0);
  EXPECT_EQ(g.DrawTextNoFont(1, 1, "x"), 0);
  g.DrawLine(0, 0, 10, 10);
  g.DrawDash(0, 0, 10, 10, 3);
  g.DrawEllipse(0, 0, 10, 10);
  g.DrawObject(1, 5, 5, -1, false);
}

TEST_F(GraphTest, TargetsAndTheirShifts) {
  TestGraph g;
  TRecordingCanvas ext, meta, bmp;
  g.SetPosition(10, 20);
  g.SetExternalCanvas(&ext);
  g.SetMetafileCanvas(&meta);
  g.SetBitmapCanvas(&bmp);
  g.DrawLine(1, 2, 30, 40);
  // The external canvas takes line coordinates as given, while the metafile and the bitmap get
  // them moved by the graph's position, here (10, 20).
  struct Case {
    const char* name;
    TRecordingCanvas* c;
    int dx, dy;
  } cases[] = {{"external", &ext, 0, 0}, {"metafile", &meta, 10, 20}, {"bitmap", &bmp, 10, 20}};
  for (const Case& k : cases) {
    const auto lines = k.c->RecordsOf(TCanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u) << k.name;
    EXPECT_EQ(lines[0].Coords, (std::vector<int>{1 + k.dx, 2 + k.dy, 30 + k.dx, 40 + k.dy})) << k.name;
  }
  // Text lands on the first active target only, shifted there too.
  const int h = g.DrawTextNoFont(5, 6, "Hi");
  // Text is moved on the external canvas although lines are not: (5, 6) plus the position (10, 20)
  // gives (15, 26).
  const auto texts = ext.RecordsOf(TCanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Coords, (std::vector<int>{15, 26}));
  EXPECT_EQ(h, ext.TextHeight("Hi"));
  EXPECT_EQ(CountOps(meta, TCanvasOp::TextOut), 0u);
  EXPECT_EQ(CountOps(bmp, TCanvasOp::TextOut), 0u);
  EXPECT_EQ(g.TextWidth("Hi"), ext.TextWidth("Hi"));

  // The printer comes first and is shifted.
  g.SetPrinting(true);
  g.DrawTextNoFont(1, 1, "P");
  EXPECT_EQ(CountOps(host::Printer().Canvas, TCanvasOp::TextOut), 1u);
  EXPECT_EQ(host::Printer().Canvas.RecordsOf(TCanvasOp::TextOut)[0].Coords, (std::vector<int>{11, 21}));
  EXPECT_EQ(CountOps(ext, TCanvasOp::TextOut), 1u);
}

TEST_F(GraphTest, OwnSurfaceIsAnOffscreenBitmap) {
  TestGraph g;
  g.SetVisible(true);
  g.SetDimensions(50, 40);
  TRecordingCanvas ext;
  g.SetExternalCanvas(&ext);
  g.SetDrawColor(clRed);
  // A line leaves out its end point: from x 0 to 10 it colours 0 to 9, and pixel 10 keeps the
  // white background.
  g.DrawLine(0, 5, 10, 5);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(g.SurfaceBitmap().Color(x, 5), clRed) << x;
  EXPECT_EQ(g.SurfaceBitmap().Color(10, 5), clWhite);
  g.DrawTextNoFont(0, 0, "T");
  EXPECT_EQ(CountOps(ext, TCanvasOp::TextOut), 0u);  // the own surface comes first
  const int before = g.InvalidationCount();
  g.Invalidate();
  EXPECT_EQ(g.InvalidationCount(), before + 1);
}

TEST_F(GraphTest, DashRule) {
  // The step between drawn points is the scaled dash plus one, counted along the longer axis,
  // while the other coordinate is rounded. In the diagonal case dash 1 gives step 2 and y rises by
  // a third per x, so x 2 has y 0.67, drawn at 1, and x 4 has y 1.33, also drawn at 1.
  struct Case {
    const char* what;
    int width, x1, y1, x2, y2, dash;
    std::vector<std::pair<int, int>> points;
  } cases[] = {
      {"dash 2 at width 480: every third point", 480, 0, 0, 9, 0, 2, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
      {"dash 1 at width 240 scales to 0: every point", 240, 0, 0, 3, 0, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"a single point", 480, 10, 10, 10, 10, 2, {{10, 10}}},
      {"steep, backwards", 480, 0, 6, 0, 0, 2, {{0, 6}, {0, 3}, {0, 0}}},
      {"diagonal", 480, 0, 0, 6, 2, 1, {{0, 0}, {2, 1}, {4, 1}, {6, 2}}},
  };
  for (const Case& c : cases) {
    TestGraph g;
    TRecordingCanvas bmp;
    g.SetBitmapCanvas(&bmp);
    // The dash is scaled by this design width, not by the graph's own size, which stays 480 here.
    // At 240 a dash of 1 becomes a half, is cut to 0, and no point is skipped.
    g.RealRectCoords(c.width, c.width);
    g.DrawDash(c.x1, c.y1, c.x2, c.y2, c.dash);
    std::vector<std::pair<int, int>> got;
    for (const auto& r : bmp.RecordsOf(TCanvasOp::SetPixel)) got.emplace_back(r.Coords[0], r.Coords[1]);
    EXPECT_EQ(got, c.points) << c.what;
  }
  // A negative dash is a solid line with its end point: one line and the end pixel.
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  g.DrawDash(0, 0, 20, 5, -3);
  ASSERT_EQ(CountOps(bmp, TCanvasOp::LineTo), 1u);
  const auto px = bmp.RecordsOf(TCanvasOp::SetPixel);
  ASSERT_EQ(px.size(), 1u);
  EXPECT_EQ(px[0].Coords, (std::vector<int>{20, 5}));
}

TEST_F(GraphTest, DashedPointsLieOnTheLine) {
  // Every drawn point is within half a pixel (along the minor axis) of the ideal line.
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  const int x1 = 3, y1 = 100, x2 = 400, y2 = 17;
  g.DrawDash(x1, y1, x2, y2, 3);
  const auto px = bmp.RecordsOf(TCanvasOp::SetPixel);
  ASSERT_EQ(px.size(), 100u);  // 398 steps, every fourth drawn
  for (const auto& r : px) {
    // The ideal height is worked out at the x that was really drawn. The second dot is at x 7: 100
    // - 83 * 4 / 397 = 99.16, so a dot at 99 is 0.16 off. The small extra in the limit allows for
    // floating point error at exact halves.
    const double ideal = y1 + (y2 - y1) * double(r.Coords[0] - x1) / (x2 - x1);
    EXPECT_LE(std::fabs(r.Coords[1] - ideal), 0.5 + 1e-9) << r.Coords[0];
  }
}

TEST_F(GraphTest, ClippedAndFarOffLines) {
  {
    TestGraph g;
    TRecordingCanvas bmp;
    g.SetBitmapCanvas(&bmp);
    // The four numbers after the end points are the clip window and the last is the dash, 0 for
    // solid. The part from x -10 to 0 and the part beyond 10 fall away, leaving (0, 5) to (10, 5).
    g.DrawClip(-10, 5, 20, 5, 0, 0, 10, 10, 0);
    const auto lines = bmp.RecordsOf(TCanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Coords, (std::vector<int>{0, 5, 10, 5}));
    bmp.Clear();
    g.DrawClip(-10, 0, -10, 20, 0, 0, 10, 10, 0);  // parallel to the edge it crosses
    EXPECT_TRUE(bmp.Records().empty());
  }
  // Lines reaching far beyond the bitmap draw their visible part only, quickly.
  host::TBitmap bitmap(50, 50);
  TestGraph g;
  g.SetBitmapCanvas(&bitmap.Canvas());
  g.SetDrawColor(clBlack);
  g.DrawDash(-1000000, 10, 1000000, 10, 0);
  // Dash 1 draws every second point counted from the line's start. The start, -1000000, is even,
  // so the visible dots must be on even x; a clip that restarted the count at the bitmap's edge
  // could shift the pattern.
  g.DrawDash(-1000000, 20, 1000000, 20, 1);
  // The span of 4000000000 does not fit in an int, whose largest value is 2147483647, so this line
  // is refused as a whole and row 30 stays white.
  g.DrawDash(-2000000000, 30, 2000000000, 30, 1);  // too long: not drawn
  for (int x = 0; x < 50; ++x) {
    EXPECT_EQ(bitmap.Color(x, 10), clBlack) << x;
    EXPECT_EQ(bitmap.Color(x, 20) == clBlack, x % 2 == 0) << x;
    EXPECT_EQ(bitmap.Color(x, 30), clWhite) << x;
  }
}

TEST_F(GraphTest, AJoiningCanvasNotesADottedRowOrColumnAsItsDotsWould) {
  // The same dotted lines measured dot by dot and joined: the same ink, one box for a line along
  // a row or a column, and the canvas left as the dots leave it, whatever the first target
  // (a dot is a pixel on the external canvas and the own surface, a short line elsewhere).
  struct Line {
    const char* what;
    int x1, y1, x2, y2, dash, realRect;
  };
  // The far-off rows test where the dots fall, not just where the line runs. From -65545 with dash
  // 3 the dots are at -65545, -65541 and -65537, and the line ends at -65535 without a dot there.
  // A join that boxed the whole line up to its end would note ink the dots never make.
  const Line kLines[] = {
      {"row", 3, 10, 40, 10, 1, 480},
      {"row backwards, every fourth point", 40, 10, 3, 10, 3, 480},
      {"column", 7, 2, 7, 31, 2, 480},
      {"column upwards, every point", 7, 31, 7, 2, 1, 240},
      {"a single point", 9, 9, 9, 9, 2, 480},
      {"row reaching past the window both ways", -100000, 5, 100000, 5, 1, 480},
      {"column beyond the window", 70000, 0, 70000, 50, 1, 480},
      {"row backwards from past the window, every fourth point", 70001, 4, -3, 4, 3, 480},
      {"column reaching into the window, every fourth point", 5, -65540, 5, -65530, 3, 480},
      {"row wholly outside the window", -65545, 6, -65537, 6, 3, 480},
      {"row reaching the window between two of its dots", -65545, 6, -65535, 6, 3, 480},
      {"row with a negative design width, every point", 3, 8, 20, 8, 2, -480},
      {"diagonal, not joined", 0, 0, 30, 11, 1, 480},
  };
  enum Kind { kBitmap, kMetafile, kExternal, kSurface };
  const char* const kKinds[] = {"bitmap", "metafile", "external canvas", "own surface"};
  for (const Kind kind : {kBitmap, kMetafile, kExternal, kSurface}) {
    for (const Line& l : kLines) {
      SCOPED_TRACE(std::string(l.what) + " on the " + kKinds[kind]);
      TestGraph g;
      TRecordingCanvas target, other;
      if (kind == kBitmap) g.SetBitmapCanvas(&target);
      if (kind == kMetafile) g.SetMetafileCanvas(&target);
      // A second canvas is attached beside the external one, so that the choice of the first
      // target matters: the dots must be measured the way the external canvas would draw them.
      if (kind == kExternal) {
        g.SetExternalCanvas(&target);
        g.SetMetafileCanvas(&other);
      }
      if (kind == kSurface) g.SetVisible(true);
      g.RealRectCoords(l.realRect, l.realRect);
      g.SetDrawColor(clBlue);
      host::TMeasuringCanvas dots(target), joined(target);
      joined.SetJoinDots(true);
      // Both passes start from the same deliberately odd state: pen at (77, 33), red pen, green
      // current colour. If the joined path skipped a pen move or a colour change that the dots
      // make, the comparisons below would differ.
      for (host::TMeasuringCanvas* c : {&dots, &joined}) {
        c->MoveTo(77, 33);
        c->Pen.Color = clRed;
        g.CurrentColors->CurrentColor = clGreen;
        g.MeasuringCanvas = c;
        g.DrawDash(l.x1, l.y1, l.x2, l.y2, l.dash);
        g.MeasuringCanvas = nullptr;
      }
      const host::TRect a = dots.Extent(), b = joined.Extent();
      EXPECT_TRUE(a == b) << a.left << "," << a.top << " " << a.right << "," << a.bottom << " joined " << b.left << ","
                          << b.top << " " << b.right << "," << b.bottom;
      // At most one box, not exactly one, because a line wholly outside the window may note no ink
      // at all. The diagonal is left out, as it is not joined and has a box for each of its parts.
      if (l.x1 == l.x2 || l.y1 == l.y2) {
        EXPECT_LE(joined.Boxes().size(), 1u);
      }
      EXPECT_EQ(joined.PenPos().x, dots.PenPos().x);
      EXPECT_EQ(joined.PenPos().y, dots.PenPos().y);
      EXPECT_EQ(joined.Pen.Color, dots.Pen.Color);
      EXPECT_EQ(joined.Font.Color, dots.Font.Color);
      // Measuring must leave the real target without a single record, even though the measuring
      // canvases were built from it.
      EXPECT_TRUE(target.Records().empty());
    }
  }
}

// A coordinate that is no coordinate (a non-finite value) draws nothing on any target, even
// when the drawing is shifted; coordinates at the ends of int do not overflow.
TEST_F(GraphTest, NoCoordinateDrawsNothingAndExtremesAreHarmless) {
  // A non-finite value turns into the marker for no coordinate. The marker plus one is therefore
  // the lowest number that still counts as a coordinate, which makes it the lower extreme to test.
  const int no = host::PixelCoord(std::nan(""));
  const int big = std::numeric_limits<int>::max(), small = no + 1;
  struct Case {
    const char* what;
    std::function<void(TAstrologyGraph&, int)> draw;  // draws with the given odd value
  } cases[] = {
      {"line", [](TAstrologyGraph& g, int v) { g.DrawLine(v, 5, 20, 20); }},
      {"line end", [](TAstrologyGraph& g, int v) { g.DrawLineEndpoint(5, 5, 20, v); }},
      {"solid dash", [](TAstrologyGraph& g, int v) { g.DrawDash(5, 5, v, 20, 0); }},
      {"dotted dash", [](TAstrologyGraph& g, int v) { g.DrawDash(v, 5, 20, 20, 2); }},
      {"clip", [](TAstrologyGraph& g, int v) { g.DrawClip(5, v, 20, 20, 0, 0, 40, 40, 0); }},
      {"clip far", [](TAstrologyGraph& g, int v) {
         // The marker is passed on unchanged, since negating it would make it another number or
         // overflow. The other values are negated, so the line runs from one end of int to the
         // other and the clip has to handle the widest possible difference.
         const int w = v == host::kNoCoord ? v : -v;
         g.DrawClip(w, v, v, w, v, 0, 40, v, 0);
       }},
      {"point", [](TAstrologyGraph& g, int v) { g.DrawPoint(v, 10); }},
      {"spot", [](TAstrologyGraph& g, int v) { g.DrawSpot(10, v); }},
      {"block", [](TAstrologyGraph& g, int v) { g.DrawBlock(5, 5, v, 20); }},
      {"box", [](TAstrologyGraph& g, int v) { g.DrawBox(v, 5, 20, 20, 2, 2); }},
      {"rectangle", [](TAstrologyGraph& g, int v) { g.DrawRectangle(5, 5, 20, v); }},
      {"circle", [](TAstrologyGraph& g, int v) { g.DrawCircle(20, 20, v, 10); }},
      {"filled circle", [](TAstrologyGraph& g, int v) { g.DrawFilledCircle(v, 20, 10, 10); }},
      {"ellipse", [](TAstrologyGraph& g, int v) { g.DrawEllipse(5, v, 30, 30); }},
      {"text", [](TAstrologyGraph& g, int v) { g.DrawTextNoFont(v, 10, "Sun"); }},
      {"centred text", [](TAstrologyGraph& g, int v) { g.DrawTextNoFontCXY("Sun", 10, v, 0.5, 0.5); }},
      {"font glyph", [](TAstrologyGraph& g, int v) { g.DrawObject(1, v, 20, clBlack, false); }},
      {"stroke glyph", [](TAstrologyGraph& g, int v) { g.DrawObject(19, 20, v, clBlack, false); }},
      {"vector text", [](TAstrologyGraph& g, int v) { g.DrawSz("AB", v, 20, 4); }},
      {"position", [](TAstrologyGraph& g, int v) {
         g.DrawInfoSign(v, 10, 30, 12.5, true, true, 1, true, true, false, 1);
       }},
      {"position, marker between", [](TAstrologyGraph& g, int v) {
         g.DrawInfoSign(v, v, 30, 12.5, true, true, 3, true, false, false, 2);
       }},
      {"fixed text", [](TAstrologyGraph& g, int v) { g.DrawTextFixedWin(v, 10, "12.5"); }},
      {"fixed cells", [](TAstrologyGraph& g, int v) { g.DrawTextFixedXWin(v, 10, "AB\nC"); }},
      {"house number", [](TAstrologyGraph& g, int v) { g.DrawVariable12TwoCiphers(v, 10, 7, clBlack); }},
      {"house number, no dot", [](TAstrologyGraph& g, int v) { g.DrawVariable12TwoCiphersNoDot(v, v, 3, clBlack); }},
      {"sign", [](TAstrologyGraph& g, int v) { g.DrawSign(5, v, 20, false); }},
      {"aspect", [](TAstrologyGraph& g, int v) { g.DrawAspect(21, v, v, false); }},
      {"house", [](TAstrologyGraph& g, int v) { g.DrawHouse(11, v, 20, false); }},
      {"centred vector text", [](TAstrologyGraph& g, int v) { g.DrawSzCentred("Ab", v, v); }},
      {"strokes", [](TAstrologyGraph& g, int v) { g.DrawTurtle("U4R4D4L4", v, 20); }},
      {"vector text cursor", [](TAstrologyGraph& g, int v) {
         // A null text only places the cursor, at (v, v); the two calls after it write from there,
         // so they are the ones that meet the odd value.
         g.DrawTextObsolete(nullptr, v, v);
         g.DrawTextObsolete("AB", clBlack, 1);
         g.DrawTextObsolete("C", clBlack, 0);
       }},
  };
  for (const Case& c : cases) {
    TestGraph g;
    // The position is not zero because adding 7 or 9 to the marker would turn it into an ordinary
    // far-off coordinate. The marker has to be recognised before the shift is added.
    g.SetPosition(7, 9);
    TRecordingCanvas meta;
    host::TBitmap bitmap(60, 60);
    g.SetMetafileCanvas(&meta);
    g.SetBitmapCanvas(&bitmap.Canvas());
    g.SetDrawColor(clBlack);
    c.draw(g, no);
    // A MoveTo is allowed, as it leaves no ink; a record of any other kind means the marker got
    // through to a target.
    for (const auto& r : meta.Records())
      EXPECT_TRUE(r.Op == TCanvasOp::MoveTo) << c.what << ": a primitive was recorded";
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(bitmap.Color(x, y), clWhite) << c.what << " at " << x << "," << y;
    // The ends of int run through without overflow (the sanitizer build aborts on one).
    c.draw(g, big);
    c.draw(g, small);
  }
}

// The fixed-cell texts answer where they end, kept within int.
TEST_F(GraphTest, FixedCellTextsEndWithinInt) {
  TestGraph g;
  TRecordingCanvas meta;
  g.SetMetafileCanvas(&meta);
  g.UseTextFont(false);
  const int w5 = g.TextWidth("5"), wDot = g.TextWidth("."), wB = g.TextWidth("B");
  const int big = std::numeric_limits<int>::max(), no = host::kNoCoord;
  // Each digit takes a cell as wide as "5" and the dot takes its own width, so "12.5" ends three
  // digit cells and one dot after its start.
  EXPECT_EQ(g.DrawTextFixedWin_XPos(10, 0, "12.5"), 10 + 3 * w5 + wDot);
  // The true end would lie past the largest int, so the answer stops there. A start that is no
  // coordinate is handed back as it came.
  EXPECT_EQ(g.DrawTextFixedWin_XPos(big - 5, 0, "12.5"), big);
  EXPECT_EQ(g.DrawTextFixedWin_XPos(no, 0, "12.5"), no);
  // This call answers a width, not a position: three cells as wide as "B" for A, B and C, nothing
  // for the line break, and the start is not added in.
  EXPECT_EQ(g.DrawTextFixedXWin(big, 0, "AB\r\nC"), 3 * wB);
  // The cells of a text at the end of int stay there: nothing lands near 0.
  meta.Clear();
  g.DrawTextFixedWin(big - 1, 3, "1234");
  g.DrawTextFixedXWin(big - 1, 3, "1234");
  // A sum that wrapped round would come out negative, and a restarted one near 0. Both fail the
  // test of lying above half the largest int.
  for (const auto& r : meta.RecordsOf(TCanvasOp::TextOut)) EXPECT_GT(r.Coords[0], big / 2) << r.Text;
}

TEST_F(GraphTest, EllipseIsOneArcBelowWidth1000) {
  for (int width : {999, 1000}) {
    TestGraph g;
    g.SetDimensions(width, width);
    TRecordingCanvas bmp;
    g.SetBitmapCanvas(&bmp);
    g.SetPosition(5, 7);
    g.DrawEllipse(10, 20, 110, 80);
    if (width < 1000) {
      const auto arcs = bmp.RecordsOf(TCanvasOp::Arc);
      ASSERT_EQ(arcs.size(), 1u);
      // The box is (10, 20, 110, 80) moved by (5, 7). The last two pairs are one and the same
      // point, (5, 57), at half the height of the box, and as in GDI an arc whose ends coincide is
      // the full ellipse.
      EXPECT_EQ(arcs[0].Coords, (std::vector<int>{15, 27, 115, 87, 5, 57, 5, 57}));
    } else {
      EXPECT_EQ(CountOps(bmp, TCanvasOp::Arc), 0u);
      // From width 1000 on, the ellipse is a chain of short lines instead of an arc. The count is
      // fixed here, so a change in how finely the curve is cut shows up.
      EXPECT_EQ(CountOps(bmp, TCanvasOp::LineTo), 1441u);
    }
  }
  // Metafile and bitmap together each get their arc.
  TestGraph g;
  TRecordingCanvas meta, bmp;
  g.SetMetafileCanvas(&meta);
  g.SetBitmapCanvas(&bmp);
  g.DrawCircle(100, 100, 50, 50);
  EXPECT_EQ(CountOps(meta, TCanvasOp::Arc), 1u);
  EXPECT_EQ(CountOps(bmp, TCanvasOp::Arc), 1u);
}

// A measuring run draws an ellipse on the measuring canvas only: the targets stay as they
// were, and the ink noted is the arc's, in the drawing's own pixels.
TEST_F(GraphTest, AMeasuredEllipseLeavesTheTargetsAlone) {
  // One width lies below 1000 and one above, so both ways of drawing an ellipse, the arc and the
  // chain of lines, are measured.
  for (int width : {480, 1200}) {
    SCOPED_TRACE(width);
    TestGraph g;
    g.SetDimensions(width, width);
    g.SetPosition(5, 7);
    TRecordingCanvas meta;
    host::TBitmap bitmap(width + 10, width + 10);
    g.SetMetafileCanvas(&meta);
    g.SetBitmapCanvas(&bitmap.Canvas());
    g.SetDrawColor(clBlack);
    // The circle is drawn inside the callback, so the run yields its ink without painting. The
    // result is in unshifted pixels: the left edge is near x 60, that is 100 - 40.
    const TAstrologyGraph::TMeasured measured = g.MeasureDrawing([&] { g.DrawCircle(100, 100, 40, 30); });
    EXPECT_EQ(meta.Records().size(), 0u);
    int ink = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) ink += bitmap.Color(x, y) != clWhite;
    EXPECT_EQ(ink, 0);
    // The paint puts the same circle 5 right and 7 down on the bitmap.
    g.DrawCircle(100, 100, 40, 30);
    host::TRect painted;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (bitmap.Color(x, y) != clWhite) painted = painted.United({x - 5, y - 7, x - 4, y - 6});
    EXPECT_FALSE(painted.Empty());
    // The measured ink has to contain the painted pixels but may be larger; the test asks for no
    // exact match.
    EXPECT_TRUE(measured.ink.Holds(painted)) << measured.ink.left << "," << measured.ink.top << " "
                                             << measured.ink.right << "," << measured.ink.bottom;
  }
}

TEST_F(GraphTest, SwitchesAndSizes) {
  TestGraph g;
  // Sizes of zero or less are raised to 1, so later code can divide by a width or height.
  g.SetDimensions(0, -5);
  EXPECT_EQ(g.Width, 1);
  EXPECT_EQ(g.Height, 1);
  // The relative size is capped at 1.0, while a value below that, such as 0.6, is kept.
  g.SetRelativeDwadaSize(1.5);
  EXPECT_EQ(g.RelativeDwadaSize, 1.0);
  g.SetRelativeDwadaSize(0.6);
  EXPECT_EQ(g.RelativeDwadaSize, 0.6);

  g.SetWhiteBackground(false);
  EXPECT_EQ(g.Colors->Foreground, clWhite);
  // Printing forces the white background, and the palette's foreground changes with it. As long as
  // printing is on, a request for the dark background is ignored, which the last call of this
  // group shows.
  g.SetPrinting(true);
  EXPECT_TRUE(g.WhiteBackground);
  EXPECT_EQ(g.Colors->Foreground, clBlack);
  g.SetWhiteBackground(false);
  EXPECT_TRUE(g.WhiteBackground);

  g.SetTurtleScale(3);
  // Switching to black and white writes a plain 2.0, not the 2.004 that 480 * 2 / 479 would give.
  // Width is 1 by now while RealRectWidth is 480: the two are separate values.
  g.SetBlackAndWhite(true);  // resets the stroke scale
  EXPECT_EQ(g.TurtleScale, 2.0);
  EXPECT_EQ(g.RealRectWidth, 480);
}

TEST_F(GraphTest, BlackAndWhiteColourRules) {
  // SetDrawColor turns red into the foreground colour, black on white or white on black.
  // SetPenColor does so too but lets the background colour pass, so white on white stays white and
  // can still erase. A brush keeps its red.
  struct Case {
    bool white;
    const char* op;
    TColor in, want;
  } cases[] = {
      {true, "draw", clRed, clBlack},   {true, "pen", clWhite, clWhite}, {true, "pen", clRed, clBlack},
      {true, "font", clBlue, clBlack},  {true, "brush", clRed, clRed},   {false, "draw", clRed, clWhite},
      {false, "pen", clBlack, clBlack}, {false, "pen", clRed, clWhite},
  };
  for (const Case& c : cases) {
    TestGraph g;
    TRecordingCanvas bmp;
    g.SetBitmapCanvas(&bmp);
    g.SetWhiteBackground(c.white);
    g.SetBlackAndWhite(true);
    const std::string op = c.op;
    if (op == "draw") g.SetDrawColor(c.in);
    if (op == "pen") g.SetPenColor(c.in);
    if (op == "font") g.SetFontColor(c.in);
    if (op == "brush") g.SetBrushColor(c.in);
    EXPECT_EQ(g.CurrentColors->CurrentColor, c.want) << c.op << " " << c.white;
    // The canvas pen is looked at only for the two operations that set it; a font or brush colour
    // is judged by CurrentColor alone.
    if (op == "pen" || op == "draw") {
      EXPECT_EQ(bmp.Pen.Color, c.want);
    }
  }
}

TEST_F(GraphTest, BoxFillsTheFrameOnly) {
  host::TBitmap bitmap(20, 20);
  TestGraph g;
  g.SetBitmapCanvas(&bitmap.Canvas());
  g.SetDrawColor(clBlack);
  // Both corners belong to the box, so it is 10 by 10. A frame 2 thick leaves the inside from 2 to
  // 7, 6 by 6, and 100 - 36 = 64 pixels are filled.
  g.DrawBox(0, 0, 9, 9, 2, 2);
  int black = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inFrame = x <= 9 && y <= 9 && !(x >= 2 && x <= 7 && y >= 2 && y <= 7);
      EXPECT_EQ(bitmap.Color(x, y) == clBlack, inFrame) << x << "," << y;
      black += bitmap.Color(x, y) == clBlack;
    }
  EXPECT_EQ(black, 64);
}

TEST_F(GraphTest, GlyphFontSizes) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  // The heights are not plain multiples of the first: scale 1.0 gives -12 but 3.0 gives -35, not
  // -36. Each is therefore written out, and a change in the rounding shows.
  struct Case {
    double scale;
    int height;
  } cases[] = {{4.0, -48}, {3.0, -35}, {1.0, -12}, {1.7, -20}};
  for (const Case& c : cases) {
    g.SetObjectGlyphScale(c.scale);
    EXPECT_EQ(g.FontOfObjectGlyph.Height, c.height) << c.scale;
    // Setting the object glyph scale also sets the stroke scale, so that glyphs drawn as strokes
    // follow those drawn from a font. For scale 1.0 it is 480 / 479, about 1.002.
    EXPECT_DOUBLE_EQ(g.TurtleScale, std::max(1.0, 480 * c.scale / 479)) << c.scale;
  }
  // A text size under 6 is raised to 6.
  g.SetTTFontSize(4);
  EXPECT_EQ(g.TTFontSize, 6);
  // Defaults of the constructor.
  TestGraph d;
  EXPECT_EQ(d.FontOfZodiacGlyph.Height, -24);
  EXPECT_EQ(d.FontOfAspectGlyph.Height, -18);
  EXPECT_EQ(d.FontOfHousesGlyph.Name, "Orvanum Original");
  EXPECT_EQ(d.FixedWidthFont.Pitch, 1);
  EXPECT_EQ(d.FixedWidthFont.CharSet, 238);
}

TEST_F(GraphTest, AStateScopeKeepsTheWholeDrawingState) {
  TestGraph g;
  host::TRecordingCanvas meta;
  g.SetMetafileCanvas(&meta);
  g.SetDrawColor(clRed);
  // Copying the graph into its base type keeps just the drawing state. Font is not compared
  // through this copy, so it is saved and checked on its own.
  const TGraphDrawState before = g;
  const host::TFontDesc font = g.Font;
  {
    TGraphStateScope scope(g);
    host::TMeasuringCanvas ink(meta);
    // The canvas is local to this block. The scope has to give the earlier MeasuringCanvas back,
    // or the graph would be left with a pointer to a canvas that no longer exists.
    g.MeasuringCanvas = &ink;
    g.FontChanging = true;
    g.FontOfObjectGlyph.Height = -3;
    g.FontOfZodiacGlyph.Name = "x";
    g.FontOfAspectGlyph.Weight = 700;
    g.FontOfHousesGlyph.Italic = true;
    g.FixedWidthFont.Height = -99;
    g.DegreeSignStyle = 1;
    g.RealRectCoords(7, 9);
    g.SetTurtleScale(3.5);
    g.TurtlePenX = g.TurtlePenY = 12;
    g.FontOrientation = 45;
    g.SetTTFontSize(20);
    g.Font.Height = -40;
    g.SetDrawColor(clBlue);
  }
  EXPECT_TRUE(static_cast<const TGraphDrawState&>(g) == before);
  EXPECT_TRUE(g.Font == font);
  // The current colour is held behind the CurrentColors pointer, so equal pointers alone would not
  // prove that the red came back after the blue.
  EXPECT_EQ(g.CurrentColors->CurrentColor, clRed);
}

// A caller's FontChanging survives every call that changes fonts on its own: each keeps the
// flag set while it works and gives back the value it found.
TEST_F(GraphTest, FontChangingIsGivenBackAsItWas) {
  struct Case {
    const char* what;
    std::function<void(TestGraph&)> call;
  };
  host::TFontDesc scaled;
  const Case cases[] = {
      {"position with dwad, layout 1",
       [](TestGraph& g) { g.DrawInfoSign(5, 5, 30, 12.5, true, true, 1, true, false, false, 1); }},
      {"position with dwad, layout 2",
       [](TestGraph& g) { g.DrawInfoSign(5, 5, 30, 12.5, true, false, 1, true, false, false, 2); }},
      {"glyph font", [](TestGraph& g) { g.UseGlyphFont(g.FontOfZodiacGlyph, true); }},
      {"glyph font, plain", [](TestGraph& g) { g.UseGlyphFont(g.FontOfZodiacGlyph); }},
      {"bold", [](TestGraph& g) { g.SetBoldFont(true); }},
      {"rotation", [](TestGraph& g) { g.SetFontOrientation(30); }},
      {"custom scale", [&](TestGraph& g) { g.SetFontCustomScale(true, 1.5, scaled); }},
  };
  for (const Case& c : cases)
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (before ? ", set before" : ", clear before"));
      TestGraph g;
      TRecordingCanvas meta;
      g.SetMetafileCanvas(&meta);
      g.FontChanging = before;
      c.call(g);
      EXPECT_EQ(g.FontChanging, before);
    }
}

TEST_F(GraphTest, FontSelection) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  host::TFontDesc italic;
  italic.Name = "DejaVu Sans";
  italic.Italic = true;
  italic.Weight = 700;
  italic.Color = clRed;
  g.SetDrawColor(clBlue);
  const int messages = g.FontChangedMessages();
  // With the second argument false the glyph font loses its slant and its weight falls from 700 to
  // 400. The brush is left clear, so the cell behind a glyph is not filled.
  g.UseGlyphFont(italic, false);
  EXPECT_FALSE(bmp.Font.Italic);
  EXPECT_EQ(bmp.Font.Weight, 400);
  EXPECT_EQ(bmp.Font.Color, clBlue);  // the current colour, not the font's
  EXPECT_EQ(bmp.Brush.Style(), host::bsClear);
  EXPECT_EQ(g.FontChangedMessages(), messages);
  g.UseTextFontBold();
  EXPECT_EQ(bmp.Font.Weight, 700);
  // FontOrientation is in degrees and the font's Escapement in tenths of a degree, so 90 becomes
  // 900 when the next font is chosen.
  g.FontOrientation = 90;
  g.UseZodiacGlyphFont(false);
  EXPECT_EQ(bmp.Font.Escapement, 900);
  EXPECT_EQ(bmp.Font.Name, "Orvanum Original");

  host::TFontDesc vez;
  vez.Name = "Vezuvova";
  // Setting the object font also picks its character table from the name. The zodiac font setter
  // leaves its table at 0; a caller who wants another one sets it with SetCharTableZodGlyphs. Each
  // setter sends one message, hence the two more below.
  g.SetFontOfObjectGlyph(vez);
  EXPECT_EQ(g.CharTableObjGlyphs, 2);
  g.SetFontOfZodiacGlyph(vez);
  EXPECT_EQ(g.CharTableZodGlyphs, 0);
  EXPECT_EQ(g.FontChangedMessages(), messages + 2);

  // Names are matched without regard to case, and a trailing "Fixed" does not change the row. A
  // name that is not known, such as Arial, falls back to row 0.
  struct Name {
    const char* name;
    int row;
  } names[] = {{"ORVANUM VISUAL FIXED", 1}, {"Arial", 0},    {"orvanum original", 0},
               {"Orvanum Visual", 1},       {"vezuvova", 2}, {"Orvanum Original Fixed", 0}};
  for (const Name& n : names) EXPECT_EQ(GlyphCharTableForFontName(n.name), n.row) << n.name;
}

TEST_F(GraphTest, GlyphTables) {
  // An index or a table row out of range answers a blank rather than reading past the table, and
  // callers can take the blank to mean there is no glyph.
  EXPECT_EQ(GetTTFSignGlyph(0, 0), ' ');
  EXPECT_EQ(GetTTFSignGlyph(13, 0), ' ');
  EXPECT_EQ(GetTTFSignGlyph(1, 0), '\xE0');
  EXPECT_EQ(GetTTFSignGlyph(1, 1), 'a');
  EXPECT_EQ(GetTTFSignGlyph(1, 3), ' ');
  EXPECT_EQ(GetTTFObjectGlyph(99, 0), ' ');
  EXPECT_EQ(GetTTFObjectGlyph(11, 1), '*');
  EXPECT_EQ(GetTTFObjectGlyph(1, 3), ' ');
  EXPECT_EQ(GetTTFObjectGlyph(1, 7), ' ');
  EXPECT_EQ(GetTTFAspectGlyph(1, 0), '\x74');
  EXPECT_EQ(GetTTFAspectGlyph(22, 0), ' ');
  // Virtual bodies begin at object 75, so record 23 is object 98. Its character comes from the
  // record passed in, not from the fixed table.
  theVirtObjRecs()->Rec(23)->Symbol = 'Q';
  EXPECT_EQ(GetTTFObjectGlyph(98, 0, theVirtObjRecs()), 'Q');
  EXPECT_EQ(TTFObjectGlyphScale[19], 0.8);
  EXPECT_EQ(TTFObjectGlyphScale[64], 0.9);
  EXPECT_EQ(DefineAspectGlyph[21], 0);
  EXPECT_EQ(TAstrologyGraph::GetSignAbbrev(3), "Ge");
  EXPECT_EQ(TAstrologyGraph::GetSignAbbrev(0), "NULL");
}

TEST_F(GraphTest, GlyphFamiliesMapByMeaning) {
  host::TFontDesc original;
  original.Name = "Orvanum Original";
  const host::TGlyphMap& m0 = GlyphFamilyMap(0);
  // The twelve sign codes run in step with the Unicode zodiac block: 0xE0 maps to U+2648, Aries,
  // and 0xEB to U+2653, Pisces. The cast to unsigned char keeps a code above 0x7F from turning
  // negative where char is signed.
  for (int s = 0; s < 12; ++s) {
    EXPECT_EQ(m0[0xE0 + s], char32_t(0x2648 + s));
    EXPECT_TRUE(host::FontCanDrawChar(original, static_cast<unsigned char>(0xE0 + s)));
  }
  // The planets under the codes the web set-up writes, and their alternatives.
  const unsigned char planets[] = {0x41, 0x42, 0x43, 0x44, 0xD3, 0xD4, 0x47, 0xD8, 0xDB, 0xDD};
  // The list counts from 0 and the bodies from 1, so entry k belongs to object k + 1.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(m0[planets[k]], GlyphMeaning(TGlyphKind::Object, k + 1));
    EXPECT_TRUE(host::FontCanDrawChar(original, planets[k]));
  }
  // Two codes may carry the same meaning, so a text that uses either one shows the same symbol.
  EXPECT_EQ(m0[0xD5], m0[0xD4]);
  EXPECT_EQ(m0[0xD7], m0[0x47]);
  // Proserpina has a symbol no face here draws: it falls back to strokes.
  EXPECT_NE(m0[0x8E], 0u);
  EXPECT_FALSE(host::FontCanDrawChar(original, 0x8E));
  // Minor aspects come from Symbola.
  EXPECT_TRUE(host::FontCanDrawChar(original, 0x79));  // quincunx
  // Vezuvova: codes with two meanings keep the object one.
  EXPECT_EQ(GlyphFamilyMap(2)[0x65], GlyphMeaning(TGlyphKind::Object, 1));
  EXPECT_EQ(GlyphFamilyMap(2)[0x5E], GlyphMeaning(TGlyphKind::Sign, 1));
}

TEST_F(GraphTest, GlyphsFromFontsOrStrokes) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::string text;  // "" : strokes, "-": nothing at all
  } cases[] = {
      {"Sun", [&] { g.DrawObject(1, 100, 100, -1, false); }, "\x41"},
      {"Ascendant has no symbol", [&] { g.DrawObject(19, 100, 100, -1, false); }, ""},
      {"Proserpina no face draws", [&] { g.DrawObject(11, 100, 100, -1, false); }, ""},
      {"Nibiru has no symbol: its strokes", [&] { g.DrawObject(73, 100, 100, -1, false); }, ""},
      {"Interamnia: the font's digit is no symbol of it, its strokes are blank: its name",
       [&] { g.DrawObject(54, 100, 100, -1, false); }, ""},
      {"object 99", [&] { g.DrawObject(99, 100, 100, -1, false); }, "-"},
      {"Aries", [&] { g.DrawSign(1, 100, 100, false); }, "\xE0"},
      {"Pisces", [&] { g.DrawSign(12, 100, 100, false); }, "\xEB"},
      {"sign 0", [&] { g.DrawSign(0, 100, 100, false); }, "-"},
      {"sign 13", [&] { g.DrawSign(13, 100, 100, false); }, "-"},
      {"house 3", [&] { g.DrawHouse(3, 100, 100, false); }, "\x23"},
      {"house 10 as its number", [&] { g.DrawHouse(10, 100, 100, false); }, "10"},
      {"house 13", [&] { g.DrawHouse(13, 100, 100, false); }, "-"},
      {"conjunction", [&] { g.DrawAspect(1, 100, 100, false); }, "\x74"},
      {"quintile as strokes", [&] { g.DrawAspect(10, 100, 100, false); }, ""},
      {"contra-parallel: its abbreviation in the vector font", [&] { g.DrawAspect(21, 100, 100, false); }, ""},
      {"aspect -1", [&] { g.DrawAspect(-1, 100, 100, false); }, "-"},
  };
  for (const Case& c : cases) {
    // The same canvas serves all cases, so it is emptied before each draw; otherwise the counts
    // would include the glyphs drawn earlier.
    bmp.Clear();
    c.draw();
    const auto texts = bmp.RecordsOf(TCanvasOp::TextOut);
    // Strokes are recognised by their pixels, since a stroke walk reports a point with each line
    // it draws. A glyph from a font leaves one text record and no pixel.
    const size_t strokes = bmp.RecordsOf(TCanvasOp::SetPixel).size();
    if (c.text == "-") {
      EXPECT_TRUE(texts.empty() && strokes == 0) << c.what;
    } else if (c.text.empty()) {
      EXPECT_TRUE(texts.empty()) << c.what;
      EXPECT_GT(strokes, 0u) << c.what;
    } else {
      ASSERT_EQ(texts.size(), 1u) << c.what;
      EXPECT_EQ(texts[0].Text, c.text) << c.what;
      EXPECT_EQ(strokes, 0u) << c.what;
    }
  }
  // A sign code that means a planet in the family is drawn as strokes.
  host::TFontDesc vez;
  vez.Name = "Vezuvova";
  g.SetFontOfZodiacGlyph(vez);
  // The font setter left the zodiac table at 0, so the table that fits this font is chosen by
  // hand; without this the codes of another family would be looked up.
  g.SetCharTableZodGlyphs(2);
  bmp.Clear();
  g.DrawSign(8, 100, 100, false);
  EXPECT_EQ(CountOps(bmp, TCanvasOp::TextOut), 0u);
  g.DrawSign(1, 100, 100, false);
  EXPECT_EQ(CountOps(bmp, TCanvasOp::TextOut), 1u);

  // With the glyph fonts off: strokes for 0..72, the short name for 73.
  UseTTFFonts = 0;
  bmp.Clear();
  g.DrawObject(1, 100, 100, -1, false);
  EXPECT_EQ(CountOps(bmp, TCanvasOp::TextOut), 0u);
  EXPECT_GT(CountOps(bmp, TCanvasOp::SetPixel), 0u);
}

TEST_F(GraphTest, WhatHasNoSymbolShowsItsNameInTheVectorFont) {
  // A body without a font glyph or strokes of its own, and the contra-parallel (no glyph, no
  // strokes), are their short names in the vector font, the ink centred on the point.
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  g.SetTurtleScale(2.0);
  // Runs one draw on an emptied canvas and returns just its lines, so a glyph and a text can be
  // compared line by line.
  auto lines = [&](const std::function<void()>& draw) {
    bmp.Clear();
    draw();
    std::vector<std::array<int, 4>> out;
    for (const auto& r : bmp.RecordsOf(TCanvasOp::LineTo))
      out.push_back({r.Coords[0], r.Coords[1], r.Coords[2], r.Coords[3]});
    return out;
  };
  struct Case {
    const char* what;
    int fonts;
    std::function<void(int, int)> draw;
    std::string name;
  };
  const Case cases[] = {
      {"Interamnia", 1, [&](int x, int y) { g.DrawObject(54, x, y, -1, false); }, "IN"},
      {"Europa", 1, [&](int x, int y) { g.DrawObject(57, x, y, -1, false); }, "EU"},
      {"Chariklo", 1, [&](int x, int y) { g.DrawObject(63, x, y, -1, false); }, "CO"},
      {"Nibiru, fonts off", 0, [&](int x, int y) { g.DrawObject(73, x, y, -1, false); },
       TQorActiveObjects::GetShortObjName(73)},
      {"first virtual body, fonts off", 0, [&](int x, int y) { g.DrawObject(75, x, y, -1, false); },
       TQorActiveObjects::GetShortObjName(75)},
      {"contra-parallel", 1, [&](int x, int y) { g.DrawAspect(21, x, y, false); }, "CPR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseTTFFonts = c.fonts;
    const auto drawn = lines([&] { c.draw(100, 100); });
    const auto text = lines([&] { g.DrawSz(c.name, 0, 0, 16); });
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(drawn.size(), text.size());
    // The vector font's own lines, moved as one.
    const int dx = drawn[0][0] - text[0][0], dy = drawn[0][1] - text[0][1];
    // The limits start far outside the picture and the wrong way round, so the first line replaces
    // all four.
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i], (std::array<int, 4>{text[i][0] + dx, text[i][1] + dy, text[i][2] + dx, text[i][3] + dy}));
      left = std::min({left, drawn[i][0], drawn[i][2]});
      right = std::max({right, drawn[i][0], drawn[i][2]});
      top = std::min({top, drawn[i][1], drawn[i][3]});
      bottom = std::max({bottom, drawn[i][1], drawn[i][3]});
    }
    // Ink centred on 100 has edges that add up to 200. One pixel of slack is allowed because an
    // even number of columns has no middle pixel: 95 to 104 adds up to 199.
    EXPECT_LE(std::abs(left + right - 200), 1) << left << ".." << right;
    EXPECT_LE(std::abs(top + bottom - 200), 1) << top << ".." << bottom;
  }
  UseTTFFonts = 1;
}

TEST_F(GraphTest, ObjectColours) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  // A colour of -1 asks for the palette's own colour of the object, entry 45 for object 2. An
  // explicit colour overrides it, but in black and white both end as the foreground, as the later
  // calls show.
  g.DrawObject(2, 50, 50, -1, false);
  EXPECT_EQ(g.CurrentColors->CurrentColor, g.Colors->ColorTable[45]);
  EXPECT_EQ(bmp.RecordsOf(TCanvasOp::TextOut)[0].Font.Color, TColor(0x800000));
  g.DrawObject(2, 50, 50, clRed, false);
  EXPECT_EQ(g.CurrentColors->CurrentColor, clRed);
  g.SetBlackAndWhite(true);
  g.DrawObject(2, 50, 50, -1, false);
  EXPECT_EQ(g.CurrentColors->CurrentColor, clBlack);
  g.DrawObject(2, 50, 50, clRed, false);
  EXPECT_EQ(g.CurrentColors->CurrentColor, clBlack);
}

TEST_F(GraphTest, CentredTextAndAnchorShift) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  g.UseTextFont();
  const int w = g.TextWidth("Wide"), h = g.TextHeight("Wide");
  // For left-aligned text half the width is taken off and the anchor's share added: with a width
  // of 31, 100 - 15 + 15.5 is 100.5, cut to 100. With TA_CENTER the canvas does the centring, so x
  // passes through as 100. In both cases half the height comes off y.
  g.DrawTextNoFontCXY("Wide", 100, 50, 0.5, 0);
  g.SetTextAlign(host::TA_CENTER);
  g.DrawTextNoFontCXY("Wide", 100, 50, 0.5, 0);
  const auto texts = bmp.RecordsOf(TCanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Coords, (std::vector<int>{int(100 - w / 2 + 0.5 * w), 50 - h / 2}));
  EXPECT_EQ(texts[1].Coords, (std::vector<int>{100, 50 - h / 2}));

  // A virtual body with its own font: its symbol, shifted by its anchor.
  TVirtActiveBodyRecord* rec = theVirtObjRecs()->Rec(0);
  rec->OwnFont = true;
  rec->FontName = "DejaVu Sans";
  rec->Symbol = 'X';
  rec->MoveX = 0.5;
  rec->MoveY = 1.0;
  g.SetTextAlign(0);
  bmp.Clear();
  g.DrawObject(75, 200, 100, clBlack, false);
  const auto vt = bmp.RecordsOf(TCanvasOp::TextOut);
  ASSERT_EQ(vt.size(), 1u);
  EXPECT_EQ(vt[0].Text, "X");
  EXPECT_EQ(vt[0].Font.Name, "DejaVu Sans");
  const int xw = bmp.TextWidth("X"), xh = bmp.TextHeight("X");
  EXPECT_EQ(vt[0].Coords, (std::vector<int>{int(200 - xw / 2 + 0.5 * xw), int(100 - xh / 2 + 1.0 * xh)}));
}

TEST_F(GraphTest, HouseNumberColumn) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  g.UseTextFont();
  // A single digit is moved right by the width of "1", so that the units of 7 and 11 stand under
  // each other.
  g.DrawVariable12TwoCiphers(10, 5, 7, clBlack);
  g.DrawVariable12TwoCiphers(10, 5, 11, clBlack);
  // House 13 writes nothing, hence just two texts below, but the call still answers the line
  // height, so a caller stepping down a column keeps its spacing.
  EXPECT_EQ(g.DrawVariable12TwoCiphers(10, 5, 13, clBlack), g.TextHeight("B"));
  const auto t = bmp.RecordsOf(TCanvasOp::TextOut);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].Text, "7. ");
  EXPECT_EQ(t[0].Coords[0], 10 + g.TextWidth("1"));
  EXPECT_EQ(t[1].Text, "11. ");
  EXPECT_EQ(t[1].Coords[0], 10);
}

TEST_F(GraphTest, PositionTexts) {
  TestGraph g;
  struct Case {
    std::string got, want;
  } cases[] = {
      {g.stringZodiac(30, 45.5, true), "15  30'00\""},
      {g.stringZodiac(360, 5.25, false), "  5  15"},
      {g.stringZodiac(30, 359.1, false), "29  06"},
      {g.stringZodiac(30, -30.5, true), "29  30'00\""},
      {g.SzZodiac(100, 1, false), " 6h,40m"},
      {g.SzZodiac(45.5, 0, false), "15  30"},
      {g.SzZodiac(45.75, 0, true), "15Ta45' 0\""},
      {g.SzZodiac(1.5, 7, false), "  1.500"},
      {g.SzAltitude(-5.5, false), "- 5:30'"},
      {g.SzAltitude(12.25, true), "+12:15'00\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  g.DegreeSignStyle = 1;
  // The literal is split in two because a hex escape takes in all hex digits that follow; written
  // in one piece, the zeros of the minutes would become part of the character code.
  EXPECT_EQ(g.SzAltitude(1, false), "+ 1\xF8" "00'");
  g.DegreeSignStyle = -1;
  EXPECT_EQ(g.SzAltitude(1, false), "+ 1\x80" "00'");
  int sign;
  std::string d, m, s;
  g.stringZodiac(30, 45.5, sign, d, m, s);
  // The sign is counted from 0 here, 45.5 / 30 giving 1 for Taurus, whereas GetSignAbbrev counts
  // from 1 and has Gemini at 3.
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(d, "15");
  EXPECT_EQ(m, "30");
  EXPECT_EQ(s, "00");
  // Non-finite input gives a text, not a crash.
  EXPECT_FALSE(g.SzZodiac(std::nan(""), 0, true).empty());
}

TEST_F(GraphTest, InfoSignLayoutsAndFontRestore) {
  // Turns one drawing into a list of texts with their positions, closed by the returned x, so two
  // layouts are equal only if they write the same things in the same places.
  auto record = [](int layout, bool dwad) {
    TestGraph g;
    TRecordingCanvas bmp;
    g.SetBitmapCanvas(&bmp);
    g.RelativeDwadaSize = 0.5;
    const int h = g.FontOfZodiacGlyph.Height;
    const int x = g.DrawInfoSign(10, 10, 30, 125.5, true, true, 1, dwad, true, false, layout);
    // The smaller dwad size is meant for part of one drawing only, so the zodiac font must have
    // its full height again afterwards.
    EXPECT_EQ(g.FontOfZodiacGlyph.Height, h);
    std::vector<std::string> texts;
    for (const auto& r : bmp.RecordsOf(TCanvasOp::TextOut))
      texts.push_back(r.Text + "@" + std::to_string(r.Coords[0]) + "," + std::to_string(r.Coords[1]));
    texts.push_back("x=" + std::to_string(x));
    return texts;
  };
  // Layout numbers out of range go to the nearest valid one: 5 draws like 2, and -1 like 0.
  EXPECT_EQ(record(5, true), record(2, true));
  EXPECT_EQ(record(-1, false), record(0, false));
  EXPECT_NE(record(0, false), record(1, false));
  // Layout 1: degrees, degree sign, minutes, seconds, then the sign glyph (Leo).
  const auto l1 = record(1, false);
  // The eighth entry is read below, so the test has to stop here if there are fewer. The angle
  // 125.5 lies 5.5 degrees into Leo, which begins at 120, hence the blank, the 5 and the 30.
  ASSERT_GE(l1.size(), 8u);
  EXPECT_EQ(l1[0].substr(0, 1), " ");
  EXPECT_EQ(l1[1].substr(0, 1), "5");
  EXPECT_EQ(l1[2].substr(0, 1), "\xB0");
  EXPECT_EQ(l1[3].substr(0, 2), "30");
  EXPECT_EQ(l1[7].substr(0, 1), "\xE4");
}

TEST_F(GraphTest, StrokesOnTheGraph) {
  TestGraph g;
  TRecordingCanvas bmp;
  g.SetBitmapCanvas(&bmp);
  g.DrawTurtle("D4", 10, 10);
  // The stroke scale of a new graph makes D4 eight pixels long, and the pen stays where the stroke
  // ended, at 18.
  EXPECT_EQ(g.TurtlePenY, 18);
  const auto lines = bmp.RecordsOf(TCanvasOp::LineTo);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().Coords, (std::vector<int>{10, 10, 10, 18}));

  // A background block 24 wide for two characters, the characters 12 apart.
  bmp.Clear();
  g.DrawSz("AB", 100, 50, 4 | 16);
  const auto fills = bmp.RecordsOf(TCanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Coords[2] - fills[0].Coords[0], 24);
  EXPECT_EQ(fills[0].Coords[1], 50);

  // The legacy writer moves its cursor down one line.
  g.DrawTextObsolete(nullptr, 5, 100);
  EXPECT_EQ(g.DrawTextObsolete("A", clBlack, 0), 120);
}

TEST_F(GraphTest, WebGlyphSetUp) {
  testing_support::TempDir dir;
  // The program folder points to an empty temporary directory, so the set-up finds no files there
  // and falls back on its built-in values.
  testing_support::ExeDirScope exe(dir.path());
  theCS()->SkipFolderCreation = 1;
  // A value that no default has is planted first. Finding the default again afterwards proves that
  // the palette was rebuilt and not just left alone.
  theWhiteBcg()->ObjectColor[1] = 0x123456;
  theCS()->CGIApp_InitGlyphConfig();
  // The leading 0 is a filler that is not compared, so that the index equals the object number.
  const unsigned char want[12] = {0, 0x41, 0x42, 0x43, 0x44, 0xD3, 0xD4, 0x47, 0xD8, 0xDB, 0xDD, 0x8E};
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(static_cast<unsigned char>(TTFObjectGlyph[0][k][0]), want[k]) << k;
  EXPECT_EQ(theWhiteBcg()->ObjectColor[1], 0x008080);  // rebuilt; no files here
  EXPECT_FALSE(host::FileExists(dir.path() + "Forms"));
}

// Bold glyphs are switched off in the configuration file; the older glyph font files leave
// the font engine's table (and stay on disk) and the glyph font files present join it.
TEST_F(GraphTest, FontRegistration) {
  testing_support::TempDir dir;
  testing_support::ExeDirScope exe(dir.path());
  dir.write("Orvana.cfg", "[ProgramSettings]\r\nUseBoldFonts=1\r\nLanguage=pl\r\n[Other]\r\nKey=Value\r\n");
  ASSERT_TRUE(host::MakeDirs(host::FontsFolder()));
  // One real font file is copied under two names, so the font engine has something it can load for
  // each of them.
  const std::string font = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
  testing_support::RunCommand("cp " + font + " " + host::FontsFolder() + "Omraob__.ttf");
  testing_support::RunCommand("cp " + font + " " + host::FontsFolder() + "Omrao___.ttf");
  ASSERT_TRUE(host::AddFontFile("Omraob__.ttf"));  // an older file, added before

  utlRegisterAstrologyFonts();
  // Only the one value may change. The other keys, the second section and the line ends must come
  // through byte for byte.
  EXPECT_EQ(dir.read("Orvana.cfg"),
            "[ProgramSettings]\r\nUseBoldFonts=0\r\nLanguage=pl\r\n[Other]\r\nKey=Value\r\n");
  // RemoveFontFile answers whether the font was in the engine's table, so false here and true for
  // the other file tell the two outcomes apart without looking inside the engine.
  EXPECT_FALSE(host::RemoveFontFile("Omraob__.ttf"));  // taken out already
  EXPECT_TRUE(host::FileExists(host::FontsFolder() + "Omraob__.ttf"));
  EXPECT_TRUE(host::RemoveFontFile("Omrao___.ttf"));  // added from the present file

  // Without a program folder nothing can be written or added, and nothing escapes.
  testing_support::ExeDirScope missing(dir.path() + "gone/");
  utlRegisterAstrologyFonts();
  EXPECT_FALSE(host::FileExists(dir.path() + "gone"));

  TQorCustomFontHolder* holder = theQorCustomFontHolder();
  // Repeated calls give the same holder, which lives until it is closed explicitly.
  EXPECT_EQ(theQorCustomFontHolder(), holder);
  closeTheQorCustomFontHolder();
}

}  // namespace
