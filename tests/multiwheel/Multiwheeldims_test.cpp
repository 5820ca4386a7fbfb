// The layout model: belts, the pair list, its lookups and the automatic design choice.
#include "MultiwheelFixture.h"

#include "calc/Aspects.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

namespace {

using mwtest::MultiWheelTest;

// Adds nothing to the shared fixture; it only gives these tests their own suite name, while the
// chart helper and the temporary folder come from the base classes.
class LayoutModelTest : public MultiWheelTest {};

// One belt gives no pairs, since n belts give n * (n - 1) / 2. The test pins the defaults that the
// later tests start from.
TEST_F(LayoutModelTest, NewWheelHoldsOneBeltNoPairsAndTheStandardDesign) {
  TMultiWheel w(nullptr);
  EXPECT_EQ(w.Width, 240);
  EXPECT_EQ(w.Height, 240);
  EXPECT_EQ(w.FontOfZodiacGlyph.Height, -24);
  EXPECT_EQ(w.FontOfObjectGlyph.Height, -35);
  EXPECT_EQ(w.ActiveBelt, 0);
  EXPECT_FALSE(w.AutoDimsUpdate);
  ASSERT_NE(w.MWDims, nullptr);
  // Both names reach the same record, so a write through BCDims changes the layout model itself.
  EXPECT_EQ(w.BCDims, w.MWDims->BaseDims);
  EXPECT_EQ(w.GetNumberOfWheels(), 1);
  EXPECT_EQ(w.GetNumberOfPairs(), 0);
  EXPECT_TRUE(w.MWDims->SeparateHouses);
  EXPECT_TRUE(w.MWDims->ShowAspects);
  EXPECT_EQ(w.BCDims->DesignName, "Orvana standard wheel with aspects");
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->R50ZodiacInnerRadius, 0.87);
  EXPECT_EQ(w.GetWheelBeltDims(0)->RingColors[3], clBlack);
  // No folder is made by a new wheel.
  EXPECT_FALSE(testing_support::RunCommand("ls " + dir_.path()).find("Forms") != std::string::npos);
  EXPECT_EQ(w.FormsFolder, dir_.path() + "Forms/");
}

// Checks the numbering of the pair list after each added belt, from two belts (1 pair) to six (15
// pairs).
TEST_F(LayoutModelTest, PairsFollowTheBeltsUpToSix) {
  TMultiWheel w(nullptr);
  TMultiWheelDims* m = w.MWDims;
  for (int n = 2; n <= 6; ++n) {
    m->AddNewWheelBeltDims();
    ASSERT_EQ(m->GetNumberOfWheels(), n);
    ASSERT_EQ(m->GetNumberOfPairs(), n * (n - 1) / 2);
    for (int b = 1; b < n; ++b) {
      for (int a = 0; a < b; ++a) {
        // Pair (a, b) with a < b sits at b * (b - 1) / 2 + a, so the order is (0,1), (0,2), (1,2),
        // (0,3) and so on; pair (1,3) is at 3 + 1 = 4. A new belt's pairs go after the existing
        // ones, whose indices therefore stay the same.
        TComparePairDims* p = m->GetMWheelsList(b * (b - 1) / 2 + a);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->FirstBeltIndex, a);
        EXPECT_EQ(p->SecondBeltIndex, b);
        EXPECT_EQ(p->FirstBelt, m->GetWheelBeltDims(a));
        EXPECT_EQ(p->SecondBelt, m->GetWheelBeltDims(b));
        // The lookup by belts accepts either order and returns the one shared pair object.
        EXPECT_EQ(m->GetMWheelBeltDims(a, b), p);
        EXPECT_EQ(m->GetMWheelBeltDims(b, a), p);
      }
    }
  }
  // A belt paired with itself, a negative index and an index past the last belt each give null.
  // With six belts the valid pair indices are 0 to 14 and the belt indices 0 to 5.
  EXPECT_EQ(m->GetMWheelBeltDims(2, 2), nullptr);
  EXPECT_EQ(m->GetMWheelBeltDims(-1, 2), nullptr);
  EXPECT_EQ(m->GetMWheelBeltDims(0, 6), nullptr);
  EXPECT_EQ(m->GetMWheelsList(15), nullptr);
  EXPECT_EQ(m->GetWheelBeltDims(6), nullptr);
}

TEST_F(LayoutModelTest, GrowingKeepsThePairSettingsAndInitAppliesNoDesignBeyondFive) {
  TMultiWheel w(nullptr);
  TMultiWheelDims* m = w.MWDims;
  m->AddNewWheelBeltDims();
  m->AddNewWheelBeltDims();
  // Three belts have pairs 0 to 2. Switching off 0 and 2 but not 1 makes a reset or a shift of the
  // settings visible after the next belt is added.
  m->GetMWheelsList(0)->ShowAspects = false;
  m->GetMWheelsList(2)->ShowAspects = false;
  m->AddNewWheelBeltDims();
  EXPECT_FALSE(m->GetMWheelsList(0)->ShowAspects);
  EXPECT_TRUE(m->GetMWheelsList(1)->ShowAspects);
  EXPECT_FALSE(m->GetMWheelsList(2)->ShowAspects);
  // Index 5 is pair (2,3), the last one the fourth belt brings; new pairs start with aspects
  // shown.
  EXPECT_TRUE(m->GetMWheelsList(5)->ShowAspects);

  m->SetNumberOfWheels(2);  // never shrinks
  EXPECT_EQ(m->GetNumberOfWheels(), 4);
  m->SetNumberOfWheels(6);
  EXPECT_EQ(m->GetNumberOfWheels(), 6);
  // Marker values that a design would overwrite. No automatic design exists for six belts, so the
  // name and the radius must survive the call below, while the ring colour is set back to black.
  w.BCDims->DesignName = "kept";
  w.GetWheelBeltDims(0)->R40ZodiacOuterRadius = 0.5;
  w.GetWheelBeltDims(0)->RingColors[0] = clRed;
  m->InitAllChartDimsLayouts();
  EXPECT_EQ(w.BCDims->DesignName, "kept");
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->R40ZodiacOuterRadius, 0.5);
  EXPECT_EQ(w.GetWheelBeltDims(0)->RingColors[0], clBlack);  // the colour set still runs
}

TEST_F(LayoutModelTest, InsertingOrRemovingABeltRebuildsThePairs) {
  TMultiWheel w(nullptr);
  TMultiWheelDims* m = w.MWDims;
  m->AddNewWheelBeltDims();
  // Inserting at 0 moves the existing belts up by one, so pair (0,1) must now start at the new
  // belt, not at the one that used to be first.
  TWheelBeltDims* inserted = m->InsertNewWheelBeltDims(0);
  ASSERT_EQ(m->GetNumberOfWheels(), 3);
  EXPECT_EQ(m->GetWheelBeltDims(0), inserted);
  ASSERT_EQ(m->GetNumberOfPairs(), 3);
  EXPECT_EQ(m->GetMWheelBeltDims(0, 1)->FirstBelt, inserted);
  // Removing the middle belt changes which belts the remaining pair joins. Its pointers must match
  // the current belt list, or they would still refer to the removed belt.
  m->RemoveChartDims(m->GetWheelBeltDims(1));
  ASSERT_EQ(m->GetNumberOfWheels(), 2);
  ASSERT_EQ(m->GetNumberOfPairs(), 1);
  EXPECT_EQ(m->GetMWheelsList(0)->FirstBelt, m->GetWheelBeltDims(0));
  EXPECT_EQ(m->GetMWheelsList(0)->SecondBelt, m->GetWheelBeltDims(1));
  m->RemoveChartDims(m->GetWheelBeltDims(1));
  EXPECT_EQ(m->GetNumberOfPairs(), 0);
  EXPECT_EQ(m->InsertWheelBeltDims(0, nullptr), nullptr);
  // Painting after the changes touches no freed belt (ASan watches).
  host::TRecordingCanvas canvas;
  w.Visible = false;
  w.SetBitmapCanvas(&canvas);
  w.Paint();
}

TEST_F(LayoutModelTest, AutomaticDesignChoiceForOneAndTwoBelts) {
  TMultiWheel w(nullptr);
  TMultiWheelDims* m = w.MWDims;
  w.SetShowAspects(false);
  m->InitAllChartDimsLayouts();
  EXPECT_EQ(w.BCDims->DesignName, "Orvana standard wheel without aspects");
  w.SetShowAspects(false);
  // The second version brings its own aspect circle, so aspects end up shown although they were
  // switched off just before.
  w.SetPrinting(true);  // re-applies the layout: printing chooses the second version
  EXPECT_EQ(w.BCDims->DesignName, "Orvana 2nd wheel with small aspects' circle");
  EXPECT_TRUE(w.GetShowAspects());
  w.SetPrinting(false);
  m->AddNewWheelBeltDims();
  m->InitAllChartDimsLayouts();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->PlanetDotsRadius, 0.67);
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(1)->R50ZodiacInnerRadius, 0.9);
  // With this flag set the automatic choice leaves the radii alone; 0.33 is a marker that the
  // two-belt design would replace with 0.9.
  w.ExternalWheelDesign = true;
  w.GetWheelBeltDims(1)->R50ZodiacInnerRadius = 0.33;
  m->InitAllChartDimsLayouts();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(1)->R50ZodiacInnerRadius, 0.33);
}

TEST_F(LayoutModelTest, AutomaticDesignChoiceForThreeToFiveBelts) {
  // Growing a wheel lays out every belt: none is left at the zero radii of a new belt.
  const struct {
    int belts;
    double innerR30;  // belt 0's zodiac outline in the chosen design
  } cases[] = {{3, 0.56}, {4, 0.235}, {5, 0.215}};
  for (const auto& c : cases) {
    TMultiWheel w(nullptr);
    // No separate layout call follows: setting the number of belts applies the design itself,
    // unlike adding a single belt in the test above.
    w.SetNumberOfWheels(c.belts);
    ASSERT_EQ(w.GetNumberOfWheels(), c.belts);
    EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->R30ZodiacOutlnRadius, c.innerR30) << c.belts;
    for (int i = 0; i < c.belts; ++i) {
      const TWheelBeltDims* b = w.GetWheelBeltDims(i);
      EXPECT_GT(b->R20PlanetsInnerRadius, 0) << c.belts << " belt " << i;
      EXPECT_GT(b->R10PlanetsOuterRadius, b->R20PlanetsInnerRadius) << c.belts << " belt " << i;
      EXPECT_GT(b->R40ZodiacOuterRadius, 0) << c.belts << " belt " << i;
    }
    // The last belt is the outermost, and its zodiac reaches the full wheel radius. Radii are
    // fractions of that radius.
    EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(c.belts - 1)->R40ZodiacOuterRadius, 1.0) << c.belts;
  }

  // Three belts with a harmonic chart in belt 0 take the harmonic design; a design chosen
  // from outside is kept.
  auto chart = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  // Must be set before the wheel grows, because the design is chosen during SetNumberOfWheels from
  // the chart in belt 0.
  chart.chart->FHarmonicChart = true;
  TMultiWheel w(nullptr);
  w.GetWheelBeltDims(0)->SetChartObjects(chart.chart.get());
  w.SetNumberOfWheels(3);
  EXPECT_EQ(w.BCDims->DesignName, "Orvana harmonic double wheel with aspects");
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(2)->R30ZodiacOutlnRadius, 0.9);
  w.ExternalWheelDesign = true;
  // 0.5 belongs to neither candidate: the harmonic design gives 0.9 and the ordinary three-belt
  // design 1.0. The chart stops being harmonic while the flag is on, so the change to 1.0 shows up
  // only once the flag is cleared.
  w.GetWheelBeltDims(2)->R30ZodiacOutlnRadius = 0.5;
  chart.chart->FHarmonicChart = false;
  w.MWDims->InitAllChartDimsLayouts();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(2)->R30ZodiacOutlnRadius, 0.5);
  w.ExternalWheelDesign = false;
  w.MWDims->InitAllChartDimsLayouts();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(2)->R30ZodiacOutlnRadius, 1.0);
}

TEST_F(LayoutModelTest, ActiveBeltAndTheSwitchesItSelects) {
  TMultiWheel w(nullptr);
  w.MWDims->AddNewWheelBeltDims();
  // Out-of-range indices are clamped to the existing belts: -3 becomes 0, and 5 becomes 1 with two
  // belts.
  w.SetActiveBelt(-3);
  EXPECT_EQ(w.ActiveBelt, 0);
  w.SetActiveBelt(5);
  EXPECT_EQ(w.ActiveBelt, 1);
  // The belts get opposite values while belt 1 is active, so each result shows which belt was
  // used: sector lines follow belt 0, axes lines follow the active belt, and setting the aspects
  // changes the active belt only.
  w.GetWheelBeltDims(0)->ShowSectorLines = true;
  w.GetWheelBeltDims(1)->ShowSectorLines = false;
  w.GetWheelBeltDims(0)->ShowAxesLines = true;
  w.GetWheelBeltDims(1)->ShowAxesLines = false;
  EXPECT_TRUE(w.MWDims->GetShowSectorLines());
  EXPECT_FALSE(w.MWDims->GetShowAxesLines());
  w.MWDims->SetShowAspects(false);
  EXPECT_FALSE(w.GetWheelBeltDims(1)->ShowAspects);
  EXPECT_TRUE(w.GetWheelBeltDims(0)->ShowAspects);
}

// The target keeps its own number of belts: belt 0 is copied, while the source's second belt,
// marked 0.456, has no counterpart and adds none.
TEST_F(LayoutModelTest, CopyingAModelCopiesTheCommonBeltsAndTheRecordOnly) {
  TMultiWheel one(nullptr), two(nullptr);
  two.MWDims->AddNewWheelBeltDims();
  two.GetWheelBeltDims(0)->R10PlanetsOuterRadius = 0.123;
  two.GetWheelBeltDims(1)->R10PlanetsOuterRadius = 0.456;
  two.BCDims->RadiusOutline = 0.9;
  two.MWDims->SeparateHouses = false;
  one.SetMWDims(two.MWDims);
  EXPECT_EQ(one.GetNumberOfWheels(), 1);
  EXPECT_DOUBLE_EQ(one.GetWheelBeltDims(0)->R10PlanetsOuterRadius, 0.123);
  EXPECT_DOUBLE_EQ(one.BCDims->RadiusOutline, 0.9);
  EXPECT_FALSE(one.MWDims->SeparateHouses);
  // The back pointer must stay with the target; copied along with the record, it would point at
  // the other wheel.
  EXPECT_EQ(one.BCDims->OwnerWheel, &one);
}

}  // namespace
