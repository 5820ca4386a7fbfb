// Cusp lines and sub-cusp ticks, axis lines with their arrow heads, and aspect lines.
#include <set>

#include "CustwhelFixture.h"
#include "calc/Aspects.h"
#include "core/AstroUtil.h"

using host::TCanvasOp;
using host::TCanvasRecord;
using host::TRecordingCanvas;
using wheeltest::HandChart;
using wheeltest::Lines;
using wheeltest::ScreenAngle;
using wheeltest::TestWheel;
using wheeltest::WheelTest;

using WheelLinesTest = WheelTest;

namespace {

// The records a line with that dash leaves on an external canvas of a fresh wheel.
std::vector<std::vector<int>> DashRecords(TWheelPoint a, TWheelPoint b, int dash) {
  // The reference goes through a wheel's own DrawDash, so tests compare against whatever pattern a
  // dash number gives and need not spell the pattern out.
  TestWheel ref;
  TRecordingCanvas rec;
  ref.SetExternalCanvas(&rec);
  ref.DrawDash(a.x, a.y, b.x, b.y, dash);
  std::vector<std::vector<int>> out;
  for (const TCanvasRecord& r : rec.Records()) {
    // Each record is flattened to its operation followed by its coordinates. Pen and colour are
    // left out, so tests that care about them must check them separately.
    std::vector<int> v{static_cast<int>(r.Op)};
    v.insert(v.end(), r.Coords.begin(), r.Coords.end());
    out.push_back(v);
  }
  return out;
}

// Flattens the records exactly as DashRecords does; the two results can only be compared with ==
// while both keep the same layout.
std::vector<std::vector<int>> AllRecords(const TRecordingCanvas& rec) {
  std::vector<std::vector<int>> out;
  for (const TCanvasRecord& r : rec.Records()) {
    std::vector<int> v{static_cast<int>(r.Op)};
    v.insert(v.end(), r.Coords.begin(), r.Coords.end());
    out.push_back(v);
  }
  return out;
}

// Number of distinct 2.5-degree directions that hold a dotted tick of that colour.
int DottedTicks(const TRecordingCanvas& rec, int cx, int cy, TColor colour) {
  // A dotted tick leaves several pixels along one ray, so pixels are rounded to the nearest
  // 2.5-degree step and counted once per step. The modulo folds the top step into the first: 359.5
  // / 2.5 rounds to 144, which becomes 0.
  std::set<long> dirs;
  for (const TCanvasRecord& r : rec.RecordsOf(TCanvasOp::SetPixel))
    if (r.Color == colour)
    dirs.insert(std::lround(ScreenAngle(r.Coords[0] - cx, r.Coords[1] - cy) / 2.5) % 144);
  return static_cast<int>(dirs.size());
}

// Input angles shared by the tests. C, S and colours are used from index 1, and their element 0
// stays unset. The cusps stand at 1, 31, ... 331 and the sub-cusps at 0, 2.5, ... 357.5, so no
// cusp coincides with a sub-cusp, and each sub-cusp falls in a direction of its own in
// DottedTicks. Every cusp has a different red, which shows whose colour a line took.
struct Angles {
  double C[13], S[145], O[99];
  TColor colours[13];
  Angles() {
    for (int i = 1; i <= 12; ++i) {
      C[i] = 30.0 * (i - 1) + 1.0;
      colours[i] = RGBColor(i * 10, 0, 0);
    }
    for (int i = 1; i <= 144; ++i) S[i] = 2.5 * (i - 1);
    // Zeroing has to come before the four axis entries are set, or it would wipe them.
    for (double& o : O) o = 0;
    O[19] = 180;
    O[20] = 90;
    O[21] = 0;
    O[22] = 270;
  }
};

}  // namespace

TEST_F(WheelLinesTest, SubCuspTicksPerMode) {
  struct Case {
    // The modes do not add up like bit flags: 1 gives 24 ticks and 2 gives 60, but 3 gives all 144
    // rather than 84.
    int mode, ticks;
  } cases[] = {{1, 24}, {2, 60}, {4, 132}, {3, 144}, {7, 144}, {0, 0}};
  for (const Case& c : cases) {
    TestWheel w;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    Angles a;
    w.HousesLines(false, true, 0, 0, 0, 0.9, 0.6, a.C, a.S, c.mode, a.O, a.colours);
    EXPECT_EQ(DottedTicks(rec, w.CenterX, w.CenterY, w.CurrentColors->GreyStrong), c.ticks) << c.mode;
    // The cusp lines are recorded as lines and the ticks as pixels, so the number of lines stays
    // 12 whatever the mode.
    EXPECT_EQ(Lines(rec).size(), 12u) << c.mode;
    if (c.ticks > 0) {
      EXPECT_EQ(rec.RecordsOf(TCanvasOp::SetPixel)[0].Color, w.CurrentColors->GreyStrong);
    }
  }
  // Sub-cusps not computed: no ticks; a negative sub-cusp is skipped.
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  Angles a;
  // A negative first entry stands for the whole table, so all 144 ticks disappear although the
  // other 143 entries are still valid.
  a.S[1] = -1;
  w.HousesLines(false, true, 0, 0, 0, 0.9, 0.6, a.C, a.S, 3, a.O, a.colours);
  EXPECT_EQ(DottedTicks(rec, w.CenterX, w.CenterY, w.CurrentColors->GreyStrong), 0);
  // With the first entry valid again, a negative value further on costs only its own tick: 144 - 1
  // = 143.
  a.S[1] = 0;
  a.S[2] = -1;
  rec.Clear();
  w.HousesLines(false, true, 0, 0, 0, 0.9, 0.6, a.C, a.S, 3, a.O, a.colours);
  EXPECT_EQ(DottedTicks(rec, w.CenterX, w.CenterY, w.CurrentColors->GreyStrong), 143);
}

TEST_F(WheelLinesTest, CuspLinesUseTheirOwnScalesAndColours) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  Angles a;
  // The 10 and 20 are pixels taken off the half size of 240, one for each direction. The
  // horizontal radius becomes 230 and the vertical 220, so the outer ends lie on an ellipse of 207
  // by 198 pixels.
  w.HousesLines(false, true, 2, 10, 20, 0.9, 0.6, a.C, a.S, 0, a.O, a.colours);
  const auto lines = Lines(rec);
  ASSERT_EQ(lines.size(), 12u);
  for (int i = 1; i <= 12; ++i) {
    const auto& r = lines[i - 1];
    const TWheelPoint in = WheelPolarPoint(240, 240, 0.6 * 230, 0.6 * 220, a.C[i]);
    const TWheelPoint out = WheelPolarPoint(240, 240, 0.9 * 230, 0.9 * 220, a.C[i]);
    EXPECT_EQ(r.Coords, (std::vector<int>{in.x, in.y, out.x, out.y})) << i;
    EXPECT_EQ(r.Pen.Color, a.colours[i]);
    EXPECT_EQ(r.Pen.Style, host::psDot);
  }
  // The cusp lines were dotted; the pen must be solid and one pixel wide again afterwards, or the
  // next drawing would inherit their style.
  EXPECT_EQ(rec.Pen.Style, host::psSolid);
  EXPECT_EQ(rec.Pen.Width, 1);
}

TEST_F(WheelLinesTest, AxisCuspsDashRule) {
  struct Case {
    const char* name;
    bool mark;
    double asc;  // O[19]; C[1] is 1.0
    // Dash expected on cusps 1, 4, 7 and 10; the other cusps have dash 3 in every row. An
    // Ascendant 0.005 degrees from the first cusp still counts as on it, while one 4 degrees away
    // does not.
    int axisDash;
  } cases[] = {
      {"Ascendant off the first cusp", true, 5.0, 1},
      {"Ascendant on the first cusp", true, 1.005, 3},
      {"not marked", false, 5.0, 3},
  };
  for (const Case& c : cases) {
    TestWheel w;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    Angles a;
    a.O[19] = c.asc;
    w.HousesLines(c.mark, true, 7, 0, 0, 0.9, 0.6, a.C, a.S, 0, a.O, a.colours);
    std::vector<std::vector<int>> want;
    for (int i = 1; i <= 12; ++i) {
      const bool axis = i == 1 || i == 4 || i == 7 || i == 10;
      // P multiplies by a radius of 239 pixels, but the cusp lines are measured from 240. The
      // factor 240 / 239 makes up for that: the inner end comes to 0.6 * 240 = 144 pixels.
      const auto part = DashRecords(w.P(0.6 * 240 / 239.0, a.C[i]), w.P(0.9 * 240 / 239.0, a.C[i]),
                                    axis ? c.axisDash : 3);
      want.insert(want.end(), part.begin(), part.end());
    }
    // The whole sequence is compared, so the cusps must also be drawn in the order 1 to 12 with
    // nothing in between.
    EXPECT_EQ(AllRecords(rec), want) << c.name;
  }
}

TEST_F(WheelLinesTest, NothingWithoutLayoutOrWhenHidden) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  Angles a;
  // A width other than 1 is set first, so that the check below shows the call resets the pen even
  // when it draws nothing.
  w.SetPenWidth(3);
  w.HousesLines(true, false, 0, 0, 0, 0.9, 0.6, a.C, a.S, 3, a.O, a.colours);
  EXPECT_TRUE(rec.Records().empty());
  EXPECT_EQ(rec.Pen.Width, 1);
  w.BCDims = nullptr;
  // The previous call has already put the width back to 1, so it is widened again to give the next
  // check something to detect.
  w.SetPenWidth(3);
  w.AxesLinesExt(true, 2, 2, starthousesAsc, 0, 0, 0.9, 0.3, a.C, a.O, clRed, clRed, clRed, clRed,
                 TAxisArrow{}, TAxisArrow{});
  w.AscLine(true, 2, 2, true, 0, starthousesAsc, 0, 0, 0.9, 0.3, a.C, a.S, 3, a.O, true, 60, 0.07,
            true, 60, 0.07, clRed, clRed, clRed, clRed, a.colours);
  EXPECT_TRUE(rec.Records().empty());
  EXPECT_EQ(rec.Pen.Width, 1);
}

TEST_F(WheelLinesTest, AxisLinesAndArrowHeads) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  Angles a;
  const double outerR = 0.9, innerR = 0.3;
  w.AxesLines(true, 3, 2, starthousesAsc, 0, 0, outerR, innerR, a.C, a.O, true, 60, 0.07, false, 60,
              0.07, clRed, clBlue, clGreen, clYellow);
  const auto lines = Lines(rec);
  ASSERT_EQ(lines.size(), 6u);  // Asc, Desc, two wings, MC, IC
  // The Ascendant (screen angle 180) with pen width 3: its outer end lies 2 x outerR pixels
  // inside the outer circle.
  const TWheelPoint pw = WheelPolarPoint(240, 240, (239 - 2) * outerR, (239 - 2) * outerR, 180);
  // The Ascendant line runs from its outer end inward, whereas the Descendant line checked below
  // starts at its inner end. Code that reads the coordinates by position depends on this.
  EXPECT_EQ(lines[0].Coords, (std::vector<int>{pw.x, pw.y, w.P(innerR, 180).x, w.P(innerR, 180).y}));
  EXPECT_NEAR(pw.x - w.P(outerR, 180).x, 2 * outerR, 1.0);
  EXPECT_EQ(lines[0].Pen.Width, 3);
  EXPECT_EQ(lines[0].Pen.Color, clRed);
  EXPECT_EQ(lines[1].Pen.Color, clBlue);
  EXPECT_EQ(lines[1].Coords[0], w.P(innerR, 0).x);
  // Wings: 0.07 of the radius at 30 degrees either side of the axis, from the tip outward.
  for (int k = 2; k <= 3; ++k) {
    const auto& r = lines[k];
    EXPECT_EQ((TWheelPoint{r.Coords[0], r.Coords[1]}), pw);
    // The wing starts at the shortened tip, but its length is measured from the point on the full
    // outer radius: 0.07 * 239 is about 16.7 pixels.
    const double dx = r.Coords[2] - w.P(outerR, 180).x, dy = r.Coords[3] - w.P(outerR, 180).y;
    EXPECT_NEAR(std::hypot(dx, dy), 0.07 * 239, 1.5);
    // The wing end lies inward of the tip, 30 degrees off the axis direction.
    const double wingDir = ScreenAngle(-dx, -dy);
    EXPECT_NEAR(wheeltest::AngleGap(wingDir, 180), 30, 3);
    EXPECT_EQ(r.Pen.Color, clRed);
  }
  EXPECT_EQ(lines[4].Pen.Width, 2);
  // The colour arguments come in the order Ascendant, Descendant, IC, MC, but the MC is drawn
  // before the IC. That is why the fourth colour, yellow, appears on the earlier line.
  EXPECT_EQ(lines[4].Pen.Color, clYellow);
  EXPECT_EQ(lines[5].Pen.Color, clGreen);
  EXPECT_EQ(rec.Pen.Width, 1);

  // The MC head appears only when switched on; a closed head gets its third line.
  rec.Clear();
  TAxisArrow mc;
  mc.closed = true;
  w.AxesLinesExt(true, 2, 2, starthousesAsc, 0, 0, outerR, innerR, a.C, a.O, clRed, clBlue, clGreen,
                 clYellow, TAxisArrow{false}, mc);
  // Four axis lines plus the three sides of the closed MC head; the Ascendant head is switched
  // off.
  EXPECT_EQ(Lines(rec).size(), 7u);
}

TEST_F(WheelLinesTest, FirstCuspAsAscendantDrawsOnTheCusps) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  Angles a;
  w.AxesLinesExt(true, 1, 1, starthouses1CuspAsAsc, 0, 0, 0.9, 0.3, a.C, a.O, clRed, clRed, clRed,
                 clRed, TAxisArrow{false}, TAxisArrow{false});
  const auto lines = Lines(rec);
  ASSERT_EQ(lines.size(), 4u);
  // Cusps in drawing order: Ascendant, Descendant, MC, IC. The first cusp is at 1 degree and O[19]
  // at 180, so a line wrongly taken from O would end elsewhere.
  const int idx[4] = {1, 7, 10, 4};
  for (int k = 0; k < 4; ++k) {
    const auto& r = lines[k];
    const TWheelPoint inner = w.P(0.3, a.C[idx[k]]);
    // The Descendant and IC lines start at their inner end, the other two finish there.
    const bool innerFirst = k == 1 || k == 3;
    EXPECT_EQ(r.Coords[innerFirst ? 0 : 2], inner.x) << k;
    EXPECT_EQ(r.Coords[innerFirst ? 1 : 3], inner.y) << k;
  }
  // Without colours the axis lines are dotted.
  rec.Clear();
  w.CurrentColors->UseColors = false;
  w.AxesLinesExt(true, 1, 1, starthousesAsc, 0, 0, 0.9, 0.3, a.C, a.O, clRed, clRed, clRed, clRed,
                 TAxisArrow{false}, TAxisArrow{false});
  EXPECT_TRUE(Lines(rec).empty());
  EXPECT_FALSE(rec.RecordsOf(TCanvasOp::SetPixel).empty());
}

namespace {

// A chart with the Sun and the Moon in a trine whose orb is g per mille of the maximum.
struct AspectScene {
  HandChart chart;
  // Built from the address of chart, so chart has to stay declared before it.
  TChartAspects aspects{&chart, &chart, 0};
  double O[99] = {};
  int g = 0;
  explicit AspectScene(int promille) {
    chart.Show(1, 10.0);
    chart.Show(2, 130.0);
    const double max = aspects.GetMaxAspectOrbExt(4, 1, 2);
    // The extra half per mille puts the orb in the middle of its step, so dropping the fraction
    // gives the wanted number: 399 is placed at 399.5 and reads back as 399.
    chart.Show(2, 130.0 + (promille + 0.5) / 1000.0 * max);
    // The table is filled only after the Moon has its final longitude; filled earlier it would
    // hold the exact trine.
    aspects.WypelnijTabliceAspektow(&chart);
    g = std::abs(aspects.GetAspOrb_Promil(1, 2));
    // Screen angles of the two bodies, from which the line's ends are computed; they are
    // independent of the longitudes above.
    O[1] = 170;
    O[2] = 50;
  }
};

}  // namespace

TEST_F(WheelLinesTest, AspectLineDashAndWidth) {
  struct Case {
    const char* name;
    int promille;
    // The per mille value is divided by this unit. Zero and negative units cannot serve as a step,
    // and those rows expect a solid line one pixel wide.
    int solidUnit;
    bool byWidth, onlyTight;
    int tightType;
    bool drawn;
    // The whole part of orb / unit: 800 / 400 gives 2, and 399 / 400 gives 0, a solid line. With
    // only tight aspects shown the orb is first multiplied by 1000 / unit, so 900 becomes 2250 and
    // gives dash 5.
    int dash;   // when not by width
    // The rows with a positive unit fit 5 - orb / unit with the fraction dropped: 999 / 400 leaves
    // 2.5, so width 2, and 950 / 300 leaves 1.8, so width 1.
    int width;  // when by width
  } cases[] = {
      {"399 within the unit: solid", 399, 400, false, false, 0, true, 0, 0},
      {"800: dash 2", 800, 400, false, false, 0, true, 2, 0},
      {"800 by width: 3", 800, 400, true, false, 0, true, 0, 3},
      {"399 by width: 4", 399, 400, true, false, 0, true, 0, 4},
      {"999 by width: 2", 999, 400, true, false, 0, true, 0, 2},
      {"950 by width of unit 300: 1", 950, 300, true, false, 0, true, 0, 1},
      {"tight 251: hidden", 251, 400, false, true, tatPercentOfOrb, false, 0, 0},
      {"tight 200: rescaled, dash 1", 200, 400, false, true, tatPercentOfOrb, true, 1, 0},
      {"tight 120 with unit 100: dash 12 after rescaling", 120, 100, false, true, tatPercentOfOrb,
       true, 12, 0},
      {"unit 0: solid, width 1", 900, 0, false, false, 0, true, 0, 1},
      {"unit -5 tight: solid, width 1", 200, -5, true, true, tatPercentOfOrb, true, 0, 1},
      {"other tight type filters nothing, rescales", 900, 400, false, true, 7, true, 5, 0},
      {"dwadasamsa trine too: drawn, rescaled", 100, 400, false, true, tatDwadaOnly, true, 0, 0},
      {"trine by sign only: hidden", 800, 400, false, true, tatDwadaOnly, false, 0, 0},
  };
  for (const Case& c : cases) {
    AspectScene s(c.promille);
    // Guards the scene itself: with another aspect or a neighbouring per mille value, the row
    // would test a different case from the one it names.
    ASSERT_EQ(s.aspects.GetAspNumer(1, 2), 4) << c.name;
    ASSERT_EQ(s.g, c.promille) << c.name;
    if (c.tightType == tatDwadaOnly) {  // the scene is what the row says
      ASSERT_EQ(TAstroUtil::AspectBySignDwada(4, s.chart.getObjLongValue(1), s.chart.getObjLongValue(2)) != 0,
                c.drawn)
          << c.name;
    }
    TestWheel w;
    w.ShowSolidPromil = c.solidUnit;
    w.OnlyTightAspects = c.onlyTight;
    w.TightAspectType = static_cast<TTightAspectType>(c.tightType);
    w.Dims.ShowAspLinesOrbByWidth = c.byWidth;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, nullptr, &s.aspects);
    if (!c.drawn) {
      EXPECT_TRUE(rec.Records().empty()) << c.name;
      continue;
    }
    const TWheelPoint p1 = WheelPolarPoint(240, 240, 239 * 0.32, 239 * 0.32, s.O[1]);
    const TWheelPoint p2 = WheelPolarPoint(240, 240, 239 * 0.32, 239 * 0.32, s.O[2]);
    // Solid lines are recorded as a single line with a pen, so ends, width and colour can be read
    // from it. Other dashes are compared with the reference records, which cover the geometry
    // only.
    if (c.width > 0 || c.dash == 0) {
      const auto lines = Lines(rec);
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines[0].Coords, (std::vector<int>{p1.x, p1.y, p2.x, p2.y})) << c.name;
      if (c.width > 0) {
        EXPECT_EQ(lines[0].Pen.Width, c.width) << c.name;
      }
      EXPECT_EQ(lines[0].Pen.Color, w.CurrentColors->ColorTable[TInternalColors::kAspect + 4]);
    } else {
      EXPECT_EQ(AllRecords(rec), DashRecords(p1, p2, c.dash)) << c.name;
    }
    EXPECT_EQ(rec.Pen.Width, 1) << c.name;
  }
}

TEST_F(WheelLinesTest, AspectLinesNeedLayoutActiveObjectsAndTheSecondSet) {
  AspectScene s(100);
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  w.BCDims = nullptr;
  w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, nullptr, &s.aspects);
  EXPECT_TRUE(rec.Records().empty());
  w.BCDims = &w.Dims;

  HandChart second;  // nothing active
  w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, &second, &s.aspects);
  EXPECT_TRUE(rec.Records().empty());
  // Longitude 0 makes no trine with the Sun, yet the line appears: here the second set only has to
  // have the Moon active.
  second.Show(2, 0);
  w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, &second, &s.aspects);
  EXPECT_EQ(Lines(rec).size(), 1u);

  // Black and white: the strong grey.
  rec.Clear();
  w.BlackAndWhite = true;
  w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, nullptr, &s.aspects);
  ASSERT_EQ(Lines(rec).size(), 1u);
  w.BlackAndWhite = false;
  // An object made inactive after the table was filled is not drawn: the table is refilled.
  rec.Clear();
  // The aspect table still holds the trine from when the scene was built, so a drawing that relied
  // on it unrefreshed would show the line.
  s.chart.Hide(2);
  w.DrawSingleAspectsInside(240, 240, 239, 239, 0.32, s.O, &s.chart, nullptr, &s.aspects);
  EXPECT_TRUE(rec.Records().empty());
}
