// Belts, belt pairs, the colour passes and the wheel colour file.
#include "MultiwheelFixture.h"

#include "AstroGraph/Colors.h"
#include "calc/Aspects.h"
#include "support/LogScope.h"
#include "support/TestSupport.h"

namespace {

using mwtest::MultiWheelTest;

class BeltTest : public MultiWheelTest {};

// A fresh belt already has an aspect set of its own, but both ends of that set are null until a
// chart is attached, so code that reads ActiveAspects can meet a set without charts.
TEST_F(BeltTest, NewBeltStartValues) {
  TMultiWheel w(nullptr);
  w.MWDims->AddNewWheelBeltDims();
  TWheelBeltDims* b = w.GetWheelBeltDims(1);  // no design has touched it
  ASSERT_NE(b->ActiveAspects, nullptr);
  EXPECT_EQ(b->ActiveAspects->GetR1(), nullptr);
  EXPECT_EQ(b->ActiveAspects->GetR2(), nullptr);
  EXPECT_EQ(b->PlaneType, 0);
  EXPECT_EQ(b->AlignWheel, 0);
  EXPECT_TRUE(b->AlignByOtherWheel);
  EXPECT_DOUBLE_EQ(b->ObjectGlyphFontScale, 3.0);
  EXPECT_DOUBLE_EQ(b->R90HousesOuterRadius, 0.9);
  EXPECT_EQ(b->SectorLineType, 7);
  EXPECT_EQ(b->StartHousesAtPoint, starthousesAsc);
  EXPECT_TRUE(b->ShowObjPosTriangles);
  EXPECT_TRUE(b->RSimpleMarker1Show);
}

// Attaching copies the chart's plane type into the belt, registers the belt with the chart and
// puts the chart at both ends of the belt's aspect set. Detaching undoes the registration and the
// two ends, but the plane type stays at 5.
TEST_F(BeltTest, AttachingAndDetachingAChart) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  c.chart->setPlaneType(5);
  b->SetChartObjects(c.chart.get());
  EXPECT_EQ(b->PlaneType, 5);
  EXPECT_EQ(c.chart->GraphCount(), 1);
  EXPECT_EQ(b->ActiveAspects->GetR1(), c.chart.get());
  EXPECT_EQ(b->ActiveAspects->GetR2(), c.chart.get());
  b->SetChartObjects(c.chart.get());  // again: still one registration
  EXPECT_EQ(c.chart->GraphCount(), 1);
  b->SetChartObjects(nullptr);
  EXPECT_EQ(c.chart->GraphCount(), 0);
  EXPECT_EQ(b->PlaneType, 5);
  EXPECT_EQ(b->ActiveAspects->GetR1(), nullptr);
  EXPECT_EQ(b->ActiveAspects->GetR2(), nullptr);
}

TEST_F(BeltTest, AxesSwitchesNeedAChart) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  // Without a chart the setter leaves the field false; the same call after a chart is attached
  // sets it.
  b->SetShowAxesGlyphs(true);
  EXPECT_FALSE(b->ShowAxesGlyphs);
  b->SetChartObjects(c.chart.get());
  b->SetShowAxesGlyphs(true);
  EXPECT_TRUE(b->ShowAxesGlyphs);
  b->SetShowAspectsToAxes(false);
  // Switching off clears objects 19 to 24, but switching on brings back 19 to 22 only, so off
  // followed by on does not restore 23 and 24.
  for (int k = 19; k <= 24; ++k) EXPECT_FALSE(c.chart->IsObjectActive(k)) << k;
  b->SetShowAspectsToAxes(true);
  for (int k = 19; k <= 22; ++k) EXPECT_TRUE(c.chart->IsObjectActive(k)) << k;
  EXPECT_FALSE(c.chart->IsObjectActive(23));
  EXPECT_FALSE(c.chart->IsObjectActive(24));
  // The field is cleared directly, past its setter, so the true that follows can only come from
  // SetPlaneType setting it again.
  b->ShowAxesGlyphs = false;
  b->SetPlaneType(9);
  EXPECT_TRUE(b->ShowAxesGlyphs);
}

TEST_F(BeltTest, ExternalAspectsAreObservedNotOwned) {
  auto c = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->SetChartObjects(c.chart.get());
  // Going over to external aspects drops the belt's own set, and the pointer stays null until
  // SetActiveAspects supplies one.
  b->SetExternalChartAspects(true);
  EXPECT_EQ(b->ActiveAspects, nullptr);
  {
    // The set is built without charts, so finding the belt's chart in it shows that
    // SetActiveAspects passes the chart on. The inner scope destroys the set while the belt still
    // points at it.
    TChartAspects outside(nullptr, nullptr, 0);
    b->SetActiveAspects(&outside);
    EXPECT_EQ(b->ActiveAspects, &outside);
    EXPECT_EQ(outside.GetR1(), c.chart.get());
  }  // the outside set clears the belt's pointer when it goes
  EXPECT_EQ(b->ActiveAspects, nullptr);
  // Going back gives the belt a set of its own again, already tied to the chart that stayed
  // attached; SetChartObjects need not be called a second time.
  b->SetExternalChartAspects(false);
  ASSERT_NE(b->ActiveAspects, nullptr);
  EXPECT_EQ(b->ActiveAspects->GetR1(), c.chart.get());
}

// Assignment carries radii such as 0.42 over, while the target keeps its own chart, colours and
// aspect set.
TEST_F(BeltTest, CopyTakesTheLayoutOnly) {
  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  TMultiWheel w(nullptr);
  w.MWDims->AddNewWheelBeltDims();
  TWheelBeltDims* b0 = w.GetWheelBeltDims(0);
  TWheelBeltDims* b1 = w.GetWheelBeltDims(1);
  b0->SetChartObjects(c1.chart.get());
  b0->R40ZodiacOuterRadius = 0.42;
  b0->Colors.Foreground = 0x123456;
  b1->ShowAxesGlyphs = true;
  b0->ShowAxesGlyphs = true;
  *b1 = *b0;
  EXPECT_DOUBLE_EQ(b1->R40ZodiacOuterRadius, 0.42);
  EXPECT_EQ(b1->ChartObjects, nullptr);
  EXPECT_NE(b1->Colors.Foreground, 0x123456);
  // Each belt must keep a separate set, because attaching a chart to a belt writes that chart into
  // the belt's set.
  EXPECT_NE(b1->ActiveAspects, b0->ActiveAspects);
  EXPECT_TRUE(b1->AxesGlyphsVisible);  // recomputed for a belt without a chart: the user's switch
}

TEST_F(BeltTest, ColourPassesOnLightBackground) {
  TMultiWheel w(nullptr);
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  b->ColorHouseCusps = false;
  // A marker colour: the background pass recolours the belts but must leave this one alone, which
  // is checked further down.
  w.BCDims->OutlineKreski = 0x111111;
  w.MWDims->SetWhiteBgColor();
  GlobColors* s = theWhiteBcg();
  // The loop starts at 0 because the array has 13 entries; entry 0 belongs to no coloured cusp and
  // is grey like 2, 3, 5 and the others between the four axes.
  for (int h = 0; h <= 12; ++h) {
    const bool coloured = h == 1 || h == 4 || h == 7 || h == 10;
    EXPECT_EQ(b->CuspColors[h], coloured ? s->HouseGlyphColor[h] : RGBColor(128, 128, 128)) << h;
  }
  EXPECT_EQ(b->AscColor, clBlack);
  EXPECT_EQ(w.BCDims->OutlineKreski, 0x111111);
  b->ColorHouseCusps = true;
  w.MWDims->SetWhiteBgColor();
  // With coloured cusps the axis colours come from the palette, entry 0 for AscColor and entry 3
  // for MCColor; with the switch off AscColor was plain black.
  EXPECT_EQ(b->AscColor, s->AxesColor[0]);
  EXPECT_EQ(b->MCColor, s->AxesColor[3]);
  EXPECT_EQ(b->CuspColors[5], s->HouseGlyphColor[5]);
  w.MWDims->SetBlackBgColor();
  EXPECT_EQ(b->RingColors[0], clWhite);
  EXPECT_EQ(w.BCDims->OutlineCircle, clWhite);
}

TEST_F(BeltTest, PairAxisModeFollowsTheTwoPlanes) {
  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  auto c2 = MakeChart(1990, 6, 1, 0, 0, -70, -33);
  TMultiWheel w(nullptr);
  w.MWDims->AddNewWheelBeltDims();
  // Adding the second belt also made the pair of belts 0 and 1, so it can be fetched here without
  // being created.
  TComparePairDims* p = w.MWDims->GetMWheelsList(0);
  TChartAspects* a = p->FCompareAspects;
  EXPECT_TRUE(p->ShowAspects);
  EXPECT_EQ(p->FirstBeltIndex, 0);
  EXPECT_EQ(p->SecondBeltIndex, 1);
  // Charts reach the pair's aspect set through its belts: the first belt's chart becomes R1 and
  // the second's R2.
  w.GetWheelBeltDims(0)->SetChartObjects(c1.chart.get());
  w.GetWheelBeltDims(1)->SetChartObjects(c2.chart.get());
  EXPECT_EQ(a->GetR1(), c1.chart.get());
  EXPECT_EQ(a->GetR2(), c2.chart.get());
  // Noted before any plane change, since this same value has to come back when both belts are on
  // plane 9.
  const int base = a->CzyWyswtlPomParaObj(19, 20);
  // The plane types are written straight into the fields, so the pair has to be told through
  // CustomizeOnPlaneTypeChange. It acts when the two agree: 4 and 4 switch the axis rule, 4 and 9
  // leave it as it is, 9 and 9 bring the first value back.
  w.GetWheelBeltDims(0)->PlaneType = 4;
  w.GetWheelBeltDims(1)->PlaneType = 4;
  p->CustomizeOnPlaneTypeChange();
  EXPECT_EQ(a->CzyWyswtlPomParaObj(19, 20), TActiveObjsInPairs::IgnoreAxisPairs[0][1]);
  w.GetWheelBeltDims(1)->PlaneType = 9;
  p->CustomizeOnPlaneTypeChange();  // different planes: unchanged
  EXPECT_EQ(a->CzyWyswtlPomParaObj(19, 20), TActiveObjsInPairs::IgnoreAxisPairs[0][1]);
  w.GetWheelBeltDims(0)->PlaneType = 9;
  p->CustomizeOnPlaneTypeChange();
  EXPECT_EQ(a->CzyWyswtlPomParaObj(19, 20), base);

  // Built with the belts swapped, so a copied belt pointer would show. Assignment takes the switch
  // and the index 4, but the pair keeps its own belts and aspect set.
  TComparePairDims other(&w, w.GetWheelBeltDims(1), w.GetWheelBeltDims(0));
  other.ShowAspects = false;
  other.FirstBeltIndex = 4;
  *p = other;
  EXPECT_FALSE(p->ShowAspects);
  EXPECT_EQ(p->FirstBeltIndex, 4);
  EXPECT_EQ(p->FirstBelt, w.GetWheelBeltDims(0));
  EXPECT_EQ(p->FCompareAspects, a);
  const int before = w.InvalidationCount();
  p->SetCompareAspects(nullptr);
  EXPECT_GT(w.InvalidationCount(), before);
}

class ColourFileTest : public MultiWheelTest {};

TEST_F(ColourFileTest, MissingFileGivesBlackOnLight) {
  TMultiWheel w(nullptr);
  for (TColor* c : {&w.BCDims->OutlineKreski, &w.BCDims->AspectsKreski, &w.BCDims->CenterMarkerKreski})
    *c = 0x123456;
  w.SetWhiteBackground(true);
  EXPECT_EQ(w.BCDims->OutlineCircle, clBlack);
  EXPECT_EQ(w.BCDims->OutlineKreski, clBlack);
  EXPECT_EQ(w.BCDims->AspectsKreski, clBlack);
  EXPECT_EQ(w.BCDims->CenterMarkerKreski, clBlack);
  // The defaults follow the background: black lines on light, white lines on dark.
  w.SetWhiteBackground(false);
  EXPECT_EQ(w.BCDims->OutlineKreski, clWhite);
}

TEST_F(ColourFileTest, FileValuesAreBlueGreenRed) {
  // The digits stand for blue, green, red, so 0000FF is red and FF0000 is blue. A leading R before
  // the digits is accepted. AspectsCircle is not in the file and falls back to black.
  dir_.write("wheelcolors.cw", "[Common]\nOutlineCircle=0000FF\nAspectsKreski=R00FF00\n");
  dir_.write("other.cw", "[Common]\nOutlineCircle=FF0000\n");
  TMultiWheel w(nullptr);
  w.SetWhiteBackground(true);
  EXPECT_EQ(w.BCDims->OutlineCircle, clRed);
  EXPECT_EQ(w.BCDims->AspectsCircle, clBlack);
  EXPECT_EQ(w.BCDims->AspectsKreski, RGBColor(0, 0xFF, 0));
  // The design field holds the bare file name; the .cw extension is added when the file is looked
  // up.
  w.BCDims->ColorWhiteDesign = "other";
  w.SetWhiteBackground(true);
  EXPECT_EQ(w.BCDims->OutlineCircle, clBlue);
}

TEST_F(ColourFileTest, BadValueStopsAtThatKeyAndIsLogged) {
  // The bad value sits in the second key, so the first is already applied and the third is not
  // reached: CenterMarkerCircle keeps its marker colour although its own value is well formed.
  dir_.write("wheelcolors.cw", "[Common]\nOutlineCircle=0000FF\nAspectsCircle=zz\nCenterMarkerCircle=0000FF\n");
  testing_support::MessageCapture messages;
  testing_support::LogScope log;
  TMultiWheel w(nullptr);
  w.BCDims->CenterMarkerCircle = 0x654321;
  w.MWDims->ReadAllWheelColorSections(true);
  EXPECT_EQ(w.BCDims->OutlineCircle, clRed);
  EXPECT_EQ(w.BCDims->CenterMarkerCircle, 0x654321);
  EXPECT_TRUE(log.contains("ReadAllWheelColorSections(...) --> 80 failed!"));
}

}  // namespace
