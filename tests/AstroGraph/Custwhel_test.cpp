// The wheel base on recording canvases: the pixel rule, tick rings, position arrows, belt
// glyph alignment, placement, background disc and centre markers.
#include <map>

#include "core/AstroUtil.h"
#include "platform/Bitmap.h"

#include "CustwhelFixture.h"

using host::TCanvasOp;
using host::TCanvasRecord;
using host::TRecordingCanvas;
using wheeltest::HandChart;
using wheeltest::Lines;
using wheeltest::ScreenAngle;
using wheeltest::TestWheel;
using wheeltest::WheelTest;

using CustomWheelTest = WheelTest;

// Checks that the offset from the centre is cut toward zero before it is added. With centre 0,
// radius 5.9 and angle 135 the x offset is -4.17 and must give -4, where rounding down would give
// -5. Screen y grows downward, so angle 90 lies below the centre. The last case has unequal radii:
// 20 * cos 60 = 10 gives x 60, and 10 * sin 60 = 8.66 gives y 68.
TEST_F(CustomWheelTest, PixelRuleTruncatesTheOffsetNotTheSum) {
  struct Case {
    int cx, cy;
    double sx, sy, t;
    int x, y;
  } cases[] = {
      {100, 100, 10.7, 10.7, 0, 110, 100},
      {100, 100, 10.7, 10.7, 180, 90, 100},  // floor of the sum would give 89
      {100, 100, 10.7, 10.7, 90, 100, 110},
      {100, 100, 10.7, 10.7, 270, 100, 90},
      {0, 0, 5.9, 5.9, 135, -4, 4},
      {50, 60, 20, 10, 60, 60, 68},
  };
  for (const Case& c : cases) {
    const TWheelPoint p = WheelPolarPoint(c.cx, c.cy, c.sx, c.sy, c.t);
    EXPECT_EQ(p.x, c.x) << c.t;
    EXPECT_EQ(p.y, c.y) << c.t;
  }
  // An angle that is not a number must come back as the kNoCoord marker, not as a converted
  // garbage value.
  const TWheelPoint nan = WheelPolarPoint(10, 10, 5, 5, std::nan(""));
  EXPECT_EQ(nan.x, host::kNoCoord);
  TestWheel w;
  // The wheel's own helper follows the same rule: 0.5 * 239 = 119.5 is cut to 119.
  EXPECT_EQ(w.P(0.5, 180), (TWheelPoint{240 - 119, 240}));
}

namespace {

struct TickCounts {
  int total = 0, longT = 0, mediumT = 0, shortT = 0;
  std::vector<double> longAngles;
};

// Ticks of a ring drawn with lengthOut = lengthIn = 0.1 on a 480 wheel (R = 239).
TickCounts CountTicks(const TRecordingCanvas& c, int cx, int cy) {
  TickCounts n;
  for (const TCanvasRecord& r : Lines(c)) {
    const double len = std::hypot(r.Coords[2] - r.Coords[0], r.Coords[3] - r.Coords[1]);
    ++n.total;
    // A long tick spans both lengths, 0.2 * 239 = 47.8 pixels, so 40 leaves room for coordinates
    // cut to whole pixels. Anything of 22 or less counts as short. Both limits hold only for this
    // radius and these lengths.
    if (len > 40) {
      ++n.longT;
      n.longAngles.push_back(ScreenAngle((r.Coords[0] + r.Coords[2]) / 2.0 - cx,
                                         (r.Coords[1] + r.Coords[3]) / 2.0 - cy));
    } else if (len > 22) {
      ++n.mediumT;
    } else {
      ++n.shortT;
    }
  }
  return n;
}

}  // namespace

// The expected counts follow from the spacing. 360 one-degree ticks split into 36 tens, 36
// remaining fives and 288 others. Harmonic 7 steps by 7 up to 350, which makes 51 ticks: 0, 70 ...
// 350 are the 6 long ones, 35, 105 ... 315 the 5 medium ones, and 40 stay short. Plane 8 uses the
// sub-cusp ring whatever the degree flag says, while plane 21 does so only when the flag is off.
TEST_F(CustomWheelTest, TickRingsPerPlaneAndHarmonic) {
  struct Case {
    const char* name;
    int plane;
    bool degrees;
    bool harmonic;
    double n;
    int total, longT, mediumT, shortT;
  } cases[] = {
      {"five-degree ring", 0, false, false, 0, 72, 36, 0, 36},
      {"degree ring", 0, true, false, 0, 360, 36, 36, 288},
      {"degree ring, plane 36", 36, true, false, 0, 360, 36, 36, 288},
      {"harmonic 7", 0, false, true, 7, 51, 6, 5, 40},
      {"harmonic 0 is no harmonic", 0, false, true, 0, 72, 36, 0, 36},
      {"harmonic -3 is no harmonic", 0, false, true, -3, 72, 36, 0, 36},
      {"plane 8 five-degree: sub-cusp ring", 8, false, false, 0, 72, 12, 0, 60},
      {"plane 8 degree: sub-cusp ring", 8, true, false, 0, 72, 12, 0, 60},
      {"plane 21 five-degree: sub-cusp ring", 21, false, false, 0, 72, 12, 0, 60},
      {"plane 21 degree ring", 21, true, false, 0, 360, 36, 36, 288},
  };
  for (const Case& c : cases) {
    // A new wheel and recorder for each case keep the ticks of one ring out of the next count.
    TestWheel w;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    HandChart chart;
    chart.SetSavedValues();  // the even sub-cusp grid
    chart.FHarmonicChart = c.harmonic;
    chart.FNHarmonic = c.n;
    w.MarksWheel(&chart, c.plane, nullptr, 0, 0.8, 0.1, 0.1, c.degrees, clRed, 1);
    const TickCounts n = CountTicks(rec, w.CenterX, w.CenterY);
    EXPECT_EQ(n.total, c.total) << c.name;
    EXPECT_EQ(n.longT, c.longT) << c.name;
    EXPECT_EQ(n.mediumT, c.mediumT) << c.name;
    EXPECT_EQ(n.shortT, c.shortT) << c.name;
    EXPECT_EQ(rec.Pen.Width, 1) << c.name;
  }
}

// Tick i must stand at 180 - 7 * i, so tick 10 is at 110. The ring stops at i = 50, value 350,
// although 357 would still fit below 360.
TEST_F(CustomWheelTest, HarmonicTicksStepByTheHarmonicNumber) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  HandChart chart;
  chart.FHarmonicChart = true;
  chart.FNHarmonic = 7;
  w.MarksWheel(&chart, 0, nullptr, 0, 0.8, 0.1, 0.1, false, clRed, 1);
  const auto lines = Lines(rec);
  ASSERT_EQ(lines.size(), 51u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& r = lines[i];
    const double a = ScreenAngle(r.Coords[0] - w.CenterX, r.Coords[1] - w.CenterY);
    // Adding 720 keeps the fmod argument positive, since the last tick is at 180 - 350 = -170. The
    // half degree of tolerance absorbs the cut to whole pixels: at radius 0.9 * 239 one pixel is
    // about 0.27 degrees.
    EXPECT_LT(wheeltest::AngleGap(a, std::fmod(180.0 - 7.0 * i + 720, 360)), 0.5) << i;
  }
}

// The zero tick lies at 180 plus the start less both shifts, and clockwise drawing mirrors that
// distance about 180. For the last case 30 - 10 - 5 = 15, so the tick moves from 195 to 165.
TEST_F(CustomWheelTest, TickRingStartShiftsAndDirection) {
  struct Case {
    const char* name;
    double start, layoutShift, chartShift;
    bool clockwise;
    double zeroAt;  // screen angle of the tick for ring value 0
  } cases[] = {
      {"start 30", 30, 0, 0, false, 210},
      {"start 30 clockwise", 30, 0, 0, true, 150},
      {"layout rotation", 30, 10, 0, false, 200},
      {"chart shift", 30, 0, 5, false, 205},
      {"both shifts, clockwise", 30, 10, 5, true, 165},
  };
  for (const Case& c : cases) {
    TestWheel w;
    w.Dims.ChartDrawRelativeShift = c.layoutShift;
    w.Dims.ChartDrawClokwise = c.clockwise;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    HandChart chart;
    chart.FPlanetaricRelativeShift = c.chartShift;
    w.MarksWheel(&chart, 0, nullptr, c.start, 0.8, 0.1, 0.1, false, clRed, 1);
    const auto lines = Lines(rec);
    ASSERT_FALSE(lines.empty()) << c.name;
    // The first line recorded belongs to ring value 0. It runs from the outer end, 0.8 + 0.1, to
    // the inner end, 0.8 - 0.1, so swapping the ends would fail here even if the picture looked
    // the same.
    const auto& r = lines[0];
    EXPECT_EQ((TWheelPoint{r.Coords[0], r.Coords[1]}), w.P(0.9, c.zeroAt)) << c.name;
    EXPECT_EQ((TWheelPoint{r.Coords[2], r.Coords[3]}), w.P(0.7, c.zeroAt)) << c.name;
  }
}

TEST_F(CustomWheelTest, EmptyTickRingDrawsNothingAndKeepsThePen) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  // Width 3 differs from both the requested 2 and the 1 that a drawn ring leaves behind, so the
  // check below shows that an empty ring returns before touching the pen.
  w.SetPenWidth(3);
  w.MarksWheel(nullptr, 0, nullptr, 0, 0.8, 0, 0, true, clRed, 2);
  EXPECT_TRUE(rec.Records().empty());
  EXPECT_EQ(rec.Pen.Width, 3);
  // A sub-cusp ring without a chart still draws its 72 ticks.
  w.MarksWheel(nullptr, 8, nullptr, 0, 0.8, 0.1, 0.1, false, clRed, 2);
  EXPECT_EQ(Lines(rec).size(), 72u);
  // A ring that was drawn leaves the pen at width 1, not at the requested 2 or the earlier 3.
  EXPECT_EQ(rec.Pen.Width, 1);
}

TEST_F(CustomWheelTest, GreyShortTicksAreDashedWithoutColours) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  // Without colours the short ticks are set pixel by pixel, so they no longer appear among the
  // line records. The 72 lines left are the 36 long and 36 medium ticks.
  w.CurrentColors->UseColors = false;
  w.MarksWheel(nullptr, 0, nullptr, 0, 0.8, 0.1, 0.1, true, clRed, 1);
  // Long and medium ticks stay solid; the 288 short ones become dotted.
  EXPECT_EQ(Lines(rec).size(), 72u);
  EXPECT_FALSE(rec.RecordsOf(TCanvasOp::SetPixel).empty());
}

TEST_F(CustomWheelTest, PositionArrowIsTheArcVariantWithThirtyDegrees) {
  TestWheel a, b;
  TRecordingCanvas ra, rb;
  a.SetExternalCanvas(&ra);
  b.SetExternalCanvas(&rb);
  a.PlanetPosArrow(0.7, 0.75, 123.0, clBlue);
  b.PlanetPosArrowArc(0.7, 0.75, 30.0, 123.0, clBlue);
  const auto la = Lines(ra), lb = Lines(rb);
  ASSERT_EQ(la.size(), 3u);
  ASSERT_EQ(lb.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(la[i].Coords, lb[i].Coords);
  // The tip lies on r1 (scale less one pixel), the corners outward of it.
  const TWheelPoint tip = WheelPolarPoint(240, 240, 238 * 0.7, 238 * 0.7, 123.0);
  EXPECT_EQ(la[0].Coords[0], tip.x);
  EXPECT_EQ(la[0].Coords[1], tip.y);
  EXPECT_EQ(la[0].Pen.Color, clBlue);
}

namespace {

// Where the belt put the glyph of sign 1, compared by drawing the sign directly.
std::vector<int> SignRecordAt(TestWheel& w, int sign, double scale, double r, double t) {
  // The recorder is local, so it has to be detached from the wheel before returning. This also
  // drops the canvas the caller had attached, so call the helper only after the drawing under test
  // is done. An empty result means that no text was written.
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  w.SetZodiacSignGlyphScale(scale);
  w.UseZodiacGlyphFont(false);
  const TWheelPoint p = w.P(r, t);
  w.DrawSign(sign, p.x, p.y, false);
  w.SetExternalCanvas(nullptr);
  const auto texts = rec.RecordsOf(TCanvasOp::TextOut);
  return texts.empty() ? std::vector<int>{} : texts.back().Coords;
}

}  // namespace

TEST_F(CustomWheelTest, BeltGlyphAlignment) {
  // Sectors of 30 degrees; sector 1 runs from screen angle 100 to 70.
  double X[13];
  // Index 0 stays unused, as signs count from 1. Adding 360 keeps the angles positive: sector 5
  // would start at -20 and becomes 340.
  for (int k = 1; k <= 12; ++k) X[k] = std::fmod(100 - 30.0 * (k - 1) + 360, 360);
  const double r1 = 0.8, r2 = 0.9, scale = 1.0;
  TestWheel probe;
  TRecordingCanvas m;
  probe.SetExternalCanvas(&m);
  probe.SetZodiacSignGlyphScale(scale);
  probe.UseZodiacGlyphFont(false);
  // The width depends on the glyph scale and font choice, so both are set before measuring, with
  // the same values the belt is drawn with.
  const int tw = probe.TextWidth("A");
  ASSERT_GT(tw, 0);
  // Align 1 puts the glyph half its width inside the sector's start, 100 - 5 = 95, and align 2 the
  // same distance before its end, 70 + 5 = 75. Values 0 and 3 centre it at 85. With u 20 the glyph
  // covers 40 degrees, more than the sector's 30, and both edge alignments give the centre too.
  struct Case {
    const char* name;
    double u;  // half the glyph's angular width to build the wheel for
    int align;
    double expected;
  } cases[] = {
      {"u 5, align 1", 5, 1, 95},  {"u 5, align 2", 5, 2, 75},   {"u 5, align 0", 5, 0, 85},
      {"u 5, align 3", 5, 3, 85},  {"u 20, align 1", 20, 1, 85}, {"u 20, align 2", 20, 2, 85},
  };
  for (const Case& c : cases) {
    // Radius scale for which asin(tw * 0.52 / ((r1 + r2) * R * 0.5)) is u.
    const double R = tw * 0.52 / (std::sin(c.u * std::numbers::pi / 180) * (r1 + r2) * 0.5);
    TestWheel w;
    w.RadiusX = w.RadiusY = R;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    w.ZodiacBelt(0, 0, r1, r2, false, true, c.align, scale, X, X, clRed, false);
    const auto expected = SignRecordAt(w, 1, scale, (r1 + r2) / 2, c.expected);
    bool found = false;
    // The belt writes other texts too, so the match may be anywhere among them.
    for (const auto& r : rec.RecordsOf(TCanvasOp::TextOut)) found = found || r.Coords == expected;
    ASSERT_FALSE(expected.empty()) << c.name;
    EXPECT_TRUE(found) << c.name;
    // Guards against a match by coincidence: a glyph drawn 10 or more degrees away must have other
    // coordinates, otherwise the small wheel could not tell the alignments apart.
    EXPECT_NE(expected, SignRecordAt(w, 1, scale, (r1 + r2) / 2, c.expected == 85 ? 95 : 85))
        << c.name;
  }
}

TEST_F(CustomWheelTest, BeltSectorLinesAndFilledRings) {
  double A[13], B[13];
  for (int k = 1; k <= 12; ++k) {
    A[k] = std::fmod(180 - 30.0 * (k - 1) + 360, 360);
    // The second set is turned by 7 degrees so that a line taken from the wrong array misses its
    // expected end points.
    B[k] = std::fmod(A[k] + 7, 360);
  }
  for (int kind = 0; kind <= 1; ++kind) {
    TestWheel w;
    TRecordingCanvas rec;
    w.SetExternalCanvas(&rec);
    w.ZodiacBelt(kind, 0, 0.8, 0.9, true, false, 0, 1.0, A, B, clGreen, true);
    const auto lines = Lines(rec);
    ASSERT_EQ(lines.size(), 12u);
    // Kind 0 takes its sector lines from the first array, kind 1 from the second.
    const double* X = kind == 0 ? A : B;
    for (int j = 1; j <= 12; ++j) {
      EXPECT_EQ((TWheelPoint{lines[j - 1].Coords[0], lines[j - 1].Coords[1]}), w.P(0.8, X[j]));
      EXPECT_EQ((TWheelPoint{lines[j - 1].Coords[2], lines[j - 1].Coords[3]}), w.P(0.9, X[j]));
      EXPECT_EQ(lines[j - 1].Pen.Color, clGreen);
    }
    // The two rings may be recorded as arcs or as ellipses, so only their sum is fixed.
    EXPECT_EQ(rec.RecordsOf(TCanvasOp::Arc).size() + rec.RecordsOf(TCanvasOp::Ellipse).size(), 2u);
  }
}

TEST_F(CustomWheelTest, BeltFloodFillsOnTheOwnSurfaceOnly) {
  double A[13];
  for (int k = 1; k <= 12; ++k) A[k] = std::fmod(180 - 30.0 * (k - 1) + 360, 360);
  TestWheel w;
  w.Visible = true;
  w.WhiteBackground = true;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  w.Canvas().Pen.Color = clBlack;
  w.Canvas().Brush.SetColor(clWhite);
  w.Canvas().FillRect(0, 0, 480, 480);
  w.ZodiacBelt(0, 0, 0.8, 0.9, true, false, 0, 1.0, A, A, clBlack, true);
  EXPECT_TRUE(rec.RecordsOf(TCanvasOp::FloodFill).empty());
  // Each of the twelve sectors holds its sign's colour on the control's surface.
  host::TBitmap scratch(1, 1);
  for (int k = 1; k <= 12; ++k) {
    // Samples halfway between the rings and between neighbouring cusps. Mod12 leads from sector 12
    // back to 1. Sector 7 runs from 0 to 330, so its middle is 345, not the plain average 165.
    const TWheelPoint p = w.P(0.85, TAstroUtil::Midpoint(A[k], A[TAstroUtil::Mod12(k + 1)]));
    // Passing the expected colour through a bitmap pixel compares two values read back the same
    // way.
    scratch.Canvas().SetPixel(0, 0, w.CurrentColors->ColorTable[TInternalColors::kSign + k]);
    EXPECT_EQ(w.SurfaceBitmap().Color(p.x, p.y), scratch.Color(0, 0)) << k;
  }
}

// The side is the smaller dimension less 4, centred in both directions: 300 by 200 gives 196, left
// (300 - 196) / 2 = 52 and top 2. At 3 by 3 the side would be -1 and is held at 1.
TEST_F(CustomWheelTest, PlaceWheelMakesASquareInTheMiddle) {
  struct Case {
    int w, h, left, top, side;
  } cases[] = {{300, 200, 52, 2, 196}, {200, 300, 2, 52, 196}, {480, 480, 2, 2, 476}, {3, 3, 1, 1, 1}};
  for (const Case& c : cases) {
    TestWheel w;
    w.PlaceWheel(c.w, c.h);
    EXPECT_EQ(w.Left, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(w.Top, c.top) << c.w << "x" << c.h;
    EXPECT_EQ(w.Width, c.side) << c.w << "x" << c.h;
    EXPECT_EQ(w.Height, c.side) << c.w << "x" << c.h;
  }
}

TEST_F(CustomWheelTest, ClearAllPaintsTheBackgroundDisc) {
  TestWheel w;
  w.SetPosition(10, 20);
  TRecordingCanvas bmp;
  w.SetBitmapCanvas(&bmp);
  w.CurrentColors->Background = clYellow;
  w.ClearAll();
  const auto e = bmp.RecordsOf(TCanvasOp::Ellipse);
  ASSERT_EQ(e.size(), 1u);
  // The disc is placed in the parent bitmap, so the wheel's position counts: centre 10 + 240 =
  // 250, less and plus 239 gives 11 and 489. The vertical centre 260 gives 21 and 499.
  EXPECT_EQ(e[0].Coords, (std::vector<int>{11, 21, 489, 499}));
  EXPECT_EQ(e[0].Pen.Color, clYellow);
  EXPECT_EQ(e[0].BrushColor, clYellow);

  TRecordingCanvas bmp2;
  w.SetBitmapCanvas(&bmp2);
  // While printing no disc is drawn, but pen and brush still take the background colour. The new
  // colour shows that this second call set them.
  w.Printing = true;
  w.CurrentColors->Background = clAqua;
  w.ClearAll();
  EXPECT_TRUE(bmp2.Records().empty());
  EXPECT_EQ(bmp2.Pen.Color, clAqua);
  EXPECT_EQ(bmp2.Brush.Color(), clAqua);
  w.Printing = false;
}

TEST_F(CustomWheelTest, StartCentreMarkerEndsWithTheFillDisc) {
  TestWheel w;
  TRecordingCanvas rec;
  w.SetExternalCanvas(&rec);
  w.DrawCenterMarkerStart(0.1, clRed, clWhite, 1.0, 1.0);
  const auto lines = Lines(rec);
  ASSERT_EQ(lines.size(), 2u);
  // The arms reach 0.1 * 239 = 23.9, cut to 23, except the lower one, which is twice as long:
  // 47.8, cut to 47.
  EXPECT_EQ(lines[0].Coords, (std::vector<int>{240, 240 - 23, 240, 240 + 47}));
  EXPECT_EQ(lines[1].Coords, (std::vector<int>{240 - 23, 240, 240 + 23, 240}));
  // The disc has to come last, since it covers the crossing of the two lines.
  const auto& last = rec.Records().back();
  EXPECT_EQ(last.BrushColor, clWhite);
  EXPECT_EQ(last.Pen.Color, clWhite);
}

TEST_F(CustomWheelTest, LayoutBackedAccessors) {
  TestWheel w;
  // Without a layout record the getters must fall back to false or 0, and the setters must do
  // without it.
  w.BCDims = nullptr;
  EXPECT_FALSE(w.GetShowAspects());
  EXPECT_FALSE(w.GetShowRulership());
  EXPECT_EQ(w.GetChartDrawRelativeShift(), 0.0);
  EXPECT_FALSE(w.GetChartDrawClokwise());
  w.SetShowAspects(true);  // no record: only a repaint
  w.SetChartDrawRelativeShift(5);
  w.BCDims = &w.Dims;
  // Rulership and aspects exclude each other: switching one on makes the other read false, checked
  // in both directions.
  w.SetShowRulership(true);
  EXPECT_TRUE(w.GetShowRulership());
  EXPECT_FALSE(w.GetShowAspects());
  w.SetShowAspects(true);
  EXPECT_TRUE(w.GetShowAspects());
  EXPECT_FALSE(w.GetShowRulership());
  w.SetChartDrawRelativeShift(12);
  w.SetChartDrawClokwise(true);
  EXPECT_EQ(w.GetChartDrawRelativeShift(), 12.0);
  EXPECT_TRUE(w.GetChartDrawClokwise());

  // The setters above have already asked for repaints, so the count has to start again from zero
  // here.
  w.ClearInvalidation();
  w.SetOnlyTightAspects(false);
  w.SetTightAspectType(tatPercentOfOrb);
  w.SetTightAspectsPromil(250.0);
  EXPECT_EQ(w.InvalidationCount(), 0);  // unchanged values do not repaint
  w.SetOnlyTightAspects(true);
  w.SetTightAspectType(tatDwadaOnly);
  w.SetTightAspectsPromil(100.0);
  // 400 is already the default, yet the total of four includes this call, so this setter repaints
  // for an unchanged value too, unlike the three above.
  w.SetShowSolidPromil(400);
  EXPECT_EQ(w.InvalidationCount(), 4);
}

// The repaint test above relies on the tight aspect defaults fixed here: changing 250 or
// tatPercentOfOrb would turn its unchanged values into real changes.
TEST_F(CustomWheelTest, NewWheelDefaults) {
  TestWheel w;
  EXPECT_EQ(w.StartHousesAtPointZodiac, shapzHouseChart);
  EXPECT_EQ(w.StartHousesAtPoint, starthouses1Cusp);
  EXPECT_EQ(w.ShowSolidPromil, 400);
  EXPECT_EQ(w.TightAspectsPromil, 250.0);
  EXPECT_EQ(w.TightAspectType, tatPercentOfOrb);
  EXPECT_EQ(w.FontOfObjectGlyph.Name, "Orvanum Original");
  EXPECT_EQ(w.FontOfZodiacGlyph.CharSet, 1);
  EXPECT_EQ(w.FontOfAspectGlyph.Name, "Orvanum Original");
}
