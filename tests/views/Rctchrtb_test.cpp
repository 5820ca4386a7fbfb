// The rectangular chart base: wrapping segments on a recording canvas, the border crossings
// and the glyph spreading along a line.
#include "AstroGraph/views/Rctchrtb.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "RectViewsFixture.h"
#include "calc/Cobjects.h"
#include "platform/RecordingCanvas.h"

namespace {

class TestRect : public TRectChartBase {
 public:
  explicit TestRect(host::TRecordingCanvas* canvas) : TRectChartBase(nullptr) {
    Visible = false;
    SetMetafileCanvas(canvas);
  }
  void Paint() override {}
};

using Segment = std::array<int, 4>;

// Every line the canvas received, as from-to pairs.
std::vector<Segment> Segments(const host::TRecordingCanvas& c) {
  std::vector<Segment> out;
  for (const auto& r : c.RecordsOf(host::TCanvasOp::LineTo)) out.push_back({r.Coords[0], r.Coords[1], r.Coords[2], r.Coords[3]});
  return out;
}

class RectChartBaseTest : public viewstest::ViewsStateTest {};

struct WrapCase {
  const char* what;
  int a1, b1, a2, b2, lo, hi;
  std::vector<Segment> horizontal;  // DrawWrap; DrawWrapVert gets the same with x and y swapped
};

TEST_F(RectChartBaseTest, WrapDrawsStraightOrAcrossTheBorders) {
  const WrapCase cases[] = {
      {"short: straight", 100, 50, 300, 80, 20, 780, {{100, 50, 300, 80}}},
      {"leaves left, enters right", 100, 50, 700, 80, 20, 780, {{100, 50, 20, 65}, {780, 65, 700, 80}}},
      {"leaves right, enters left", 700, 80, 100, 50, 20, 780, {{700, 80, 780, 66}, {20, 66, 100, 50}}},
      // half is 114 on the plot 6..234 (midpoint 120): 116 counts as the right half, 112 as the left.
      {"right of half, left of the middle", 116, 10, 230, 20, 6, 234, {{116, 10, 234, 13}, {234, 13, 230, 20}}},
      {"left of half", 112, 10, 230, 20, 6, 234, {{112, 10, 6, 20}, {234, 20, 230, 20}}},
      // A plot starting beyond its own half width wraps every segment.
      {"xmin beyond half", 400, 10, 410, 20, 300, 700, {{400, 10, 700, 17}, {700, 17, 410, 20}}},
      {"one-way, forward: long limit", 100, 50, 700, 80, -20, 780, {{100, 50, 700, 80}}},
      {"one-way, forward past the limit", 20, 50, 700, 80, -20, 780, {{20, 50, 780, 66}, {20, 66, 700, 80}}},
      {"one-way, backward: short limit", 700, 80, 100, 50, -20, 780, {{700, 80, 780, 66}, {20, 66, 100, 50}}},
      {"span 0 counts as 1", 1, 0, 12, 8, 0, 10, {{1, 0, 0, 8}, {10, 8, 12, 8}}},
  };
  for (const WrapCase& c : cases) {
    host::TRecordingCanvas hor, ver;
    TestRect h(&hor), v(&ver);
    h.DrawWrap(c.a1, c.b1, c.a2, c.b2, c.lo, c.hi);
    v.DrawWrapVert(c.b1, c.a1, c.b2, c.a2, c.lo, c.hi);
    std::vector<Segment> swapped;
    for (const Segment& s : c.horizontal) swapped.push_back({s[1], s[0], s[3], s[2]});
    EXPECT_EQ(Segments(hor), c.horizontal) << c.what;
    EXPECT_EQ(Segments(ver), swapped) << c.what;
  }
}

TEST_F(RectChartBaseTest, WrapWithoutAPreviousPointDrawsTheEndPointOnly) {
  host::TRecordingCanvas hor, ver;
  TestRect h(&hor), v(&ver);
  h.DrawWrap(-1, 5, 40, 30, 0, 100);
  v.DrawWrapVert(5, -1, 30, 40, 0, 100);
  // A point on a metafile target is a one-pixel diagonal line.
  EXPECT_EQ(Segments(hor), (std::vector<Segment>{{40, 30, 41, 31}}));
  EXPECT_EQ(Segments(ver), (std::vector<Segment>{{30, 40, 31, 41}}));
}

TEST_F(RectChartBaseTest, WrapAtTheEndsOfTheIntegerRangeStaysDefined) {
  host::TRecordingCanvas c;
  TestRect r(&c);
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  r.DrawWrap(0, small, big, big, small, big);
  r.DrawWrap(big, big, 0, small, 0, big);
  r.DrawWrapVert(small, 0, big, big, 0, big);
  EXPECT_FALSE(c.Records().empty());
}

struct CrossCase {
  const char* what;
  double a1, b1, a2, b2, amin, amax, bmin, bmax;
  bool found;
  double out;
};

TEST_F(RectChartBaseTest, BorderCrossings) {
  const CrossCase cases[] = {
      {"reaches the low border", -10, 20, 10, 40, 0, 100, 0, 100, true, 30},
      {"inside the borders", 10, 20, 30, 40, 0, 100, 0, 100, false, 0},
      // 85 apart on a 100 wide plot: it wraps from 90 over 100 to 5; not rounded.
      {"wraps", 90, 10, 5, 30, 0, 100, 0, 100, true, 23},
      // The low border beyond half the width: even a short segment wraps.
      {"low border beyond half", 70, 10, 72, 30, 60, 100, 0, 100, true, 10 + 20.0 * 30 / 43 + 0.5},
      {"both borders: the high one counts", -350, 0, -50, 30, -300, -100, 0, 100, true, 25},
      {"crossing downwards is found too", 10, 40, -10, 20, 0, 100, 0, 100, true, 30},
      {"crossing outside the other range", -10, -20, 10, 40, 0, 100, 0, 100, false, 0},
      {"a point on the border", 0, 20, 0, 40, 0, 100, 0, 100, true, 30},
  };
  for (const CrossCase& c : cases) {
    double hor = -12345, ver = -12345;
    EXPECT_EQ(TRectChartBase::GetWrapCoordsHor(c.a1, c.b1, c.a2, c.b2, c.amin, c.amax, c.bmin, c.bmax, &hor), c.found)
        << c.what;
    EXPECT_EQ(TRectChartBase::GetWrapCoordsVer(c.b1, c.a1, c.b2, c.a2, c.bmin, c.bmax, c.amin, c.amax, &ver), c.found)
        << c.what;
    EXPECT_DOUBLE_EQ(hor, c.found ? c.out : -12345) << c.what;
    EXPECT_DOUBLE_EQ(ver, c.found ? c.out : -12345) << c.what;
  }
}

TEST_F(RectChartBaseTest, CrossingPairsEachEndWithItsOwnCoordinate) {
  // From (20, 15) down to (40, -5): the row 0 is met at x 35, three quarters of the way.
  double x = 0;
  ASSERT_TRUE(TRectChartBase::GetWrapCoordsVer(20, 15, 40, -5, 0, 100, 0, 100, &x));
  EXPECT_DOUBLE_EQ(x, 35);
  ASSERT_TRUE(TRectChartBase::GetWrapCoordsVer(40, -5, 20, 15, 0, 100, 0, 100, &x));
  EXPECT_DOUBLE_EQ(x, 35);
}

// Spreading: a chart whose active objects the test chooses.
class LineChart : public TChartObjects {
 public:
  LineChart() : TChartObjects(nullptr) {
    for (int i = 0; i < kObjCount; ++i) {
      FActive[i] = 0;
      FPosValid[i] = true;
    }
  }
  void Activate(int k) { FActive[k] = 1; }
};

class SpreadTest : public RectChartBaseTest {
 protected:
  void SetUp() override {
    RectChartBaseTest::SetUp();
    for (double& v : values) v = -1;
    rect.TurtleScale = 2.0;
  }
  host::TRecordingCanvas canvas;
  TestRect rect{&canvas};
  double values[99];
};

TEST_F(SpreadTest, TwoObjectsOnOnePlaceMoveApart) {
  LineChart chart;
  chart.Activate(3);
  chart.Activate(5);
  values[3] = values[5] = 100;
  rect.GlyphSpreadPasses = 0;  // the first pass always runs
  rect.PoprawPozycjeObiektowLinia(values, &chart);
  // The lower-numbered one goes down (free below, crowded above), the other then goes up.
  EXPECT_NEAR(values[3], 100 - 9.282, 1e-12);
  EXPECT_NEAR(values[5], 100 + 0.51 * 18.2 - 0.49 * 9.282, 1e-12);

  values[3] = values[5] = 100;
  rect.GlyphSpreadPasses = 12;
  rect.PoprawPozycjeObiektowLinia(values, &chart);
  EXPECT_GE(values[5] - values[3], 18.2);
}

TEST_F(SpreadTest, TheEndsOfTheLineCountAsNeighbours) {
  LineChart chart;
  chart.Activate(1);
  values[1] = 3;
  rect.GlyphSpreadPasses = 0;
  rect.PoprawPozycjeObiektowLinia(values, &chart);
  EXPECT_NEAR(values[1], 3 + 0.51 * 18.2 - 0.49 * 3, 1e-12);
  values[1] = 3;
  rect.GlyphSpreadPasses = 12;
  rect.PoprawPozycjeObiektowLinia(values, &chart);
  EXPECT_GE(values[1], 18.2);
  EXPECT_LT(values[1], 30);
}

TEST_F(SpreadTest, InactiveAndUnplacedObjectsStay) {
  LineChart chart;
  chart.Activate(1);
  chart.Activate(2);
  values[0] = 100;  // object 0 never takes part
  values[1] = 100;
  values[2] = -5;   // active but not placed: stays, and is no neighbour within the line
  values[4] = 100;  // inactive: stays and is no neighbour
  rect.PoprawPozycjeObiektowLinia(values, &chart);
  EXPECT_EQ(values[0], 100);
  EXPECT_EQ(values[1], 100);  // 100 from each end and no neighbour: both gaps wide
  EXPECT_EQ(values[2], -5);
  EXPECT_EQ(values[4], 100);
  rect.PoprawPozycjeObiektowLinia(values, nullptr);
  rect.PoprawPozycjeObiektowLinia(nullptr, &chart);
}

TEST_F(SpreadTest, PlainArraysSpreadOnTheirRange) {
  double line[4] = {std::nan(""), 95, 50, -1};  // entry 0 is never read
  rect.PlaceObjectsLine(line, 4, 100, false);
  EXPECT_LE(line[1], 100 - 18.2 + 1e-9);  // pushed down, away from the end 100
  EXPECT_EQ(line[2], 50);
  EXPECT_EQ(line[3], -1);

  double full[3] = {0, 95, 50};
  rect.PlaceObjectsLine(full, 3, 0, false);  // range 0: the line 0..360
  EXPECT_EQ(full[1], 95);
  EXPECT_EQ(full[2], 50);
  rect.PlaceObjectsLine(nullptr, 3, 0, false);
}

}  // namespace
