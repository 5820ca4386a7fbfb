// Display angles of a belt and the axis-visibility rules.
#include <cmath>
#include <functional>
#include <string>

#include "MultiwheelFixture.h"
#include "houses/Housesystems.h"

namespace {

using mwtest::MultiWheelTest;

// Gives the tests below one shared way to bring a belt's stored angles and visibility flags up to
// date.
class AnglesTest : public MultiWheelTest {
 protected:
  // Runs the belt's three steps in a fixed order: plane type, longitudes, then the arrays of
  // angles. The results are stored on the belt, so a test that changes a drawing setting must call
  // this again before it reads them.
  static void Prepare(TWheelBeltDims* b) {
    b->InitInternalPlaneType();
    b->AssignLongitudes();
    b->FillArrays();
  }
};

TEST_F(AnglesTest, BeltWithoutChartUsesFixedAngles) {
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->ShowAxesGlyphs = true;
  b->ShowAxesLines = false;
  b->ShowSectorLines = true;
  // A value other than zero, so that the check for zeros below shows that preparing the belt
  // resets old object angles.
  b->ObjectAngles[5] = 77;
  Prepare(b);
  // Entry 0 is unused, as signs and cusps count from 1. Entry i is 180 - 30 * (i - 1), brought
  // into [0, 360): entry 3 is 120, and entry 8 is -30, hence 330.
  const double want[13] = {0, 180, 150, 120, 90, 60, 30, 0, 330, 300, 270, 240, 210};
  for (int i = 1; i <= 12; ++i) {
    EXPECT_DOUBLE_EQ(b->SignStartAngles[i], want[i]) << i;
    EXPECT_DOUBLE_EQ(b->CuspAngles[i], want[i]) << i;
  }
  // Without a chart, -1 marks a dwad cusp that has no angle, while the object angles become 0.
  for (int i = 1; i <= 144; ++i) EXPECT_EQ(b->DwadCuspAngles[i], -1);
  for (int i = 0; i < 99; ++i) EXPECT_EQ(b->ObjectAngles[i], 0);
  // With no chart to apply rules to, the three visible flags simply repeat the user's switches set
  // above.
  EXPECT_TRUE(b->AxesGlyphsVisible);
  EXPECT_FALSE(b->AxesLinesVisible);
  EXPECT_TRUE(b->SectorLinesVisible);

  // Clockwise drawing mirrors each angle to 360 minus itself, so 150 becomes 210. Zero stays 0,
  // because 360 lies outside the range.
  w.BCDims->ChartDrawClokwise = true;
  Prepare(b);
  for (int i = 1; i <= 12; ++i)
    EXPECT_DOUBLE_EQ(b->SignStartAngles[i], want[i] == 0 ? 0 : 360 - want[i]) << i;
}

TEST_F(AnglesTest, NatalChartStartsAtCuspOneOnTheLeft) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  b->ShowAxesGlyphs = true;
  Prepare(b);
  // The reference is the longitude placed at 180 degrees, on the left. Cusp 1 is its own reference
  // here, so L and R cancel and its angle is exactly 180.
  EXPECT_DOUBLE_EQ(b->ReferenceLongitude, c.chart->GetCuspLongValue(1));
  EXPECT_NEAR(b->CuspAngles[1], 180.0, 1e-9);
  // The Sun: 180 - L + R, in [0, 360).
  const double sun = c.chart->getObjLongValue(1);
  // std::fmod keeps the sign of its first argument, so 720 is added to keep that argument positive
  // before the reduction.
  double want = std::fmod(180.0 - sun + b->ReferenceLongitude + 720.0, 360.0);
  EXPECT_NEAR(b->ObjectAngles[1], want, 1e-9);
  // The first sign begins at longitude 0, so the formula for the Sun loses its L term.
  EXPECT_NEAR(b->SignStartAngles[1], std::fmod(180.0 + b->ReferenceLongitude, 360.0), 1e-9);
  // The switch for the axis glyphs is on, yet an ordinary natal chart hides them; the lines and
  // sectors keep their own switches.
  EXPECT_FALSE(b->AxesGlyphsVisible);
  EXPECT_TRUE(b->AxesLinesVisible);
  EXPECT_TRUE(b->SectorLinesVisible);

  // The shift is subtracted: 180 - 10 = 170. Clockwise drawing then mirrors the shifted angle, 360
  // - 170 = 190; mirroring before the shift would give 170 again.
  w.BCDims->ChartDrawRelativeShift = 10;
  Prepare(b);
  EXPECT_NEAR(b->CuspAngles[1], 170.0, 1e-9);
  w.BCDims->ChartDrawClokwise = true;
  Prepare(b);
  EXPECT_NEAR(b->CuspAngles[1], 190.0, 1e-9);
}

TEST_F(AnglesTest, SecondBeltAlignsWithTheFirstUnlessTheIndexIsOutOfRange) {
  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  auto c2 = MakeChart(1990, 6, 1, 0, 0, -70, -33);
  TMultiWheel w(nullptr);
  w.MWDims->AddNewWheelBeltDims();
  TWheelBeltDims* b0 = w.GetWheelBeltDims(0);
  TWheelBeltDims* b1 = w.GetWheelBeltDims(1);
  b0->SetChartObjects(c1.chart.get());
  b1->SetChartObjects(c2.chart.get());
  Prepare(b0);
  Prepare(b1);
  EXPECT_DOUBLE_EQ(b1->ReferenceLongitude, c1.chart->GetCuspLongValue(1));
  // There are only two belts, so index 5 names none and the belt falls back to cusp 1 of its own
  // chart.
  b1->AlignWheel = 5;
  Prepare(b1);
  EXPECT_DOUBLE_EQ(b1->ReferenceLongitude, c2.chart->GetCuspLongValue(1));
}

// G, L and S as functions of the user's switches.
enum Rule { kG, kA, kGandA, kGorA, kL, kS, kOff, kOn, kGorL };
bool Eval(Rule r, bool sG, bool sL, bool sS, bool sA) {
  switch (r) {
    case kG: return sG;
    case kA: return sA;
    case kGandA: return sG && sA;
    case kGorA: return sG || sA;
    case kL: return sL;
    case kS: return sS;
    case kOff: return false;
    case kOn: return true;
    case kGorL: return sG || sL;
  }
  return false;
}

// One row of the table: setup changes the chart or the wheel, and g, l and s are the rules
// expected for the axis glyphs, the axis lines and the sector lines.
struct VisCase {
  const char* what;
  int plane;
  std::function<void(TChartObjects*, TMultiWheel*)> setup;
  Rule g, l, s;
};

TEST_F(AnglesTest, AxisVisibilityByPlaneHouseSystemAndChartKind) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  // Builds a setup that writes one house system into every entry of the table, so the result does
  // not depend on which entry the belt looks up. The inner lambda copies hs because it runs after
  // this call has returned.
  auto houses = [](unsigned char hs) {
    return [hs](TChartObjects* ch, TMultiWheel*) {
      for (auto& row : ch->FHouseSystemTable)
        for (auto& e : row) e = hs;
    };
  };
  // Means no special condition, not a chart without houses: those cases use hsNull.
  auto none = houses(hsCorvatine);
  const VisCase cases[] = {
      {"ecliptic natal", 0, none, kOff, kL, kS},
      {"sidereal natal", 2, none, kOff, kL, kS},
      {"ecliptic, no houses", 0, houses(hsNull), kGandA, kOff, kOff},
      {"whole signs from cusp 1 as Asc", 0,
       [](TChartObjects* ch, TMultiWheel* w) {
         for (auto& row : ch->FHouseSystemTable)
           for (auto& e : row) e = hsWhole;
         w->StartHousesAtPoint = starthouses1CuspAsAsc;
       },
       kOn, kL, kS},
      {"plane 9", 9, none, kGandA, kOff, kOff},
      {"plane 32", 32, none, kGandA, kOff, kOff},
      {"harmonic", 0, [](TChartObjects* ch, TMultiWheel*) { ch->FHarmonicChart = true; }, kGandA, kOff, kOff},
      {"row a, plane 1", 1, none, kG, kOff, kS},
      {"row a, plane 38", 38, none, kG, kOff, kS},
      {"row b, plane 4", 4, none, kOff, kOff, kOff},
      {"row b, plane 37", 37, none, kOff, kOff, kOff},
      {"row c, plane 24", 24, none, kA, kOff, kS},
      {"row d, plane 18", 18, none, kG, kOff, kOff},
      {"row e, plane 8", 8, none, kOff, kL, kS},
      {"plane 8 without houses", 8, houses(hsNull), kOff, kOff, kOff},
      {"plane 18 without houses", 18, houses(hsNull), kG, kOff, kOff},
      {"dwadasamsa chart", 0, [](TChartObjects* ch, TMultiWheel*) { ch->FDwadaChart = true; }, kGorA, kOff, kOff},
      {"pure plane", 1, [](TChartObjects* ch, TMultiWheel*) { ch->FIsPurePlane = true; }, kG, kOff, kOff},
      {"derived houses", 9, [](TChartObjects* ch, TMultiWheel*) { ch->FUseDerivedHouses = true; }, kGandA, kOff, kOn},
      {"relative shift", 4, [](TChartObjects* ch, TMultiWheel*) { ch->FUsePlanetaricRelativeShift = true; }, kOff, kOff, kOn},
      {"composite family", 1,
       [](TChartObjects* ch, TMultiWheel*) {
         ch->getChartInfo()->SetRefreshLater(true);  // the family is not recomputed here
         ch->getChartInfo()->UseCompositeAxes = false;
         ch->getChartInfo()->SetGeneralChartType(3);
       },
       kGorL, kOff, kS},
      {"chart kind 3 without composite axes", 0,
       [](TChartObjects* ch, TMultiWheel*) {
         ch->getChartInfo()->SetRefreshLater(true);
         ch->getChartInfo()->SetChartType(3);
         ch->getChartInfo()->SetGeneralChartType(gctProgressions);
         ch->getChartInfo()->UseCompositeAxes = false;
       },
       kG, kL, kS},
      {"chart kind 3 with composite axes", 0,
       [](TChartObjects* ch, TMultiWheel*) {
         ch->getChartInfo()->SetRefreshLater(true);
         ch->getChartInfo()->SetChartType(3);
         ch->getChartInfo()->SetGeneralChartType(gctProgressions);
         // The only difference from the case before; it turns the glyph rule from kG to kOff.
         ch->getChartInfo()->UseCompositeAxes = true;
       },
       kOff, kL, kS},
      {"no automatic change", 4, [](TChartObjects*, TMultiWheel* w) { w->BCDims->AutoChangeAxesVisibility = false; },
       kG, kL, kS},
  };
  // Columns are sG, sL, sS and sA. The first two rows set just one of sG and sA, which separates
  // "and" from "or"; the last row lets kGandA come out true.
  const bool combos[][4] = {{true, false, true, false}, {false, true, false, true}, {true, true, true, true}};
  for (const VisCase& vc : cases) {
    for (const auto& sw : combos) {
      // The setups write into the chart and never undo it, so each combination needs a new one.
      auto fresh = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
      TMultiWheel w(nullptr);
      TWheelBeltDims* b = w.GetWheelBeltDims(0);
      b->SetChartObjects(fresh.chart.get());
      vc.setup(fresh.chart.get(), &w);
      // Set by hand after the setup, and only the visibility step is run, so the rules see exactly
      // this plane.
      b->PlaneType = static_cast<TPlaneType>(vc.plane);
      b->ShowAxesGlyphs = sw[0];
      b->ShowAxesLines = sw[1];
      b->ShowSectorLines = sw[2];
      b->ShowAspectsToAxes = sw[3];
      b->SetAxesVisibleState();
      const std::string label = std::string(vc.what) + " sG" + std::to_string(sw[0]) + " sL" +
                                std::to_string(sw[1]) + " sS" + std::to_string(sw[2]) + " sA" +
                                std::to_string(sw[3]);
      auto rule = [&](Rule r) { return r == kGorL ? (sw[1] || sw[0]) : Eval(r, sw[0], sw[1], sw[2], sw[3]); };
      EXPECT_EQ(b->AxesGlyphsVisible, rule(vc.g)) << label;
      EXPECT_EQ(b->AxesLinesVisible, rule(vc.l)) << label;
      EXPECT_EQ(b->SectorLinesVisible, rule(vc.s)) << label;
    }
  }
  (void)c;
}

TEST_F(AnglesTest, ReductionIntoACircle) {
  struct Case {
    // For 1e11, 360 * 277777777 = 99999999720 leaves 280, and the negative value gives 360 - 280 =
    // 80. NaN and infinity have no remainder and must give 0.
    double x, want;
  } cases[] = {{725, 5},   {360, 0},           {-30, 330},        {-720, 0},
               {1e11, 280}, {-1e11, 80},       {std::nan(""), 0}, {INFINITY, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TWheelBeltDims::Mod(c.x), c.want) << c.x;
  // A far rotation of the drawing is reduced at once, not stepped down.
  auto chart = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(chart.chart.get());
  w.BCDims->ChartDrawRelativeShift = 1e11 + 10;
  Prepare(b);
  // The shift reduces to 280 + 10 = 290. The tolerance is wide because doubles near 1e11 are about
  // 1.5e-5 apart.
  EXPECT_NEAR(b->CuspAngles[1], 180.0 - 290.0 + 360.0, 1e-3);
}

TEST_F(AnglesTest, DerivedHousesTakeCuspOneAsReference) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  w.StartHousesAtPointZodiac = shapzZodiacChart;
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  Prepare(b);
  EXPECT_EQ(b->ReferenceLongitude, 0);  // the wheel starts at the zodiac
  c.chart->FUseDerivedHouses = true;
  // Only the longitudes are assigned again, since the reference is all that is checked; derived
  // houses override the zodiac start.
  b->AssignLongitudes();
  EXPECT_DOUBLE_EQ(b->ReferenceLongitude, c.chart->GetCuspLongValue(1));
}

}  // namespace
