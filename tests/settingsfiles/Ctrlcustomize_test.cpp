// The setting appliers on charts, chart documents, the stepper, glyph fonts and multi-wheels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Multiwheeldims.h"
#include "AstroGraph/multiwheel/Wheeldims.h"
#include "AppliedValues.h"
#include "SettingsFixture.h"
#include "calc/Activeobjs.h"
#include "calc/Chartdata.h"
#include "core/Astserv.h"
#include "platform/Bitmap.h"
#include "settingsfiles/Ctrlcustomize.h"
#include "support/RasterDump.h"

using namespace settingstest;

namespace {

// Runs the customize functions, which copy the global chart settings onto live objects, and reads
// the results back from charts, chart documents, the stepper, wheel belts and wheels. Settings
// have to be changed before an applier runs, because it works from the values they hold at that
// moment. Charts and painted wheels are compared with a twin given the same values through its own
// setters, while the stepper and the glyph fonts are checked against tables of expected results.
// Belts and wheels go through rows that pair a setting with the property it lands in and the
// repaint it should cause. Several tests also pass null, which has to do nothing.
class AppliersTest : public SettingsTest {
 protected:
  // Settings that differ from the built-in values wherever an applier reads them.
  void ChangeSettings() {
    TChartSettings& cs = CS();
    cs.HouseSystem = 2;  // Koch
    cs.TruePositions = true;
    cs.TopoPositions = true;
    cs.EpochOfAyanamsa = 2440000.5;
    cs.AyanamsaAtEpoch = -23.5;
    cs.EpochOfEquatorialAyanamsa = 2430000.5;
    cs.EquatorialAyanamsaAtEpoch = -22.25;
    cs.HousesDwada = 1;
    // The active objects live in a static table rather than in the settings object, so they are
    // changed separately. One object goes off and one goes on, which covers both directions.
    TQorActiveObjects::global_active[oCer] = 0;
    TQorActiveObjects::global_active[oChiron] = 1;
  }

  // The same values set on a chart through its own setters.
  static void SetDirectly(TChartObjects& chart) {
    // Reads whatever the settings hold now, so a test must call ChangeSettings before this for the
    // values to differ from the built-in ones.
    const TChartSettings& cs = *theCS();
    chart.InitTQorActiveObjects();
    chart.SetHouseSystem(static_cast<THouseSystem>(cs.HouseSystem));
    chart.SetTruePositions(cs.TruePositions);
    chart.SetTopoPositions(cs.TopoPositions);
    chart.SetEpochOfAyanamsa(cs.EpochOfAyanamsa);
    chart.SetAyanamsaAtEpoch(cs.AyanamsaAtEpoch);
    chart.SetEpochOfEquatorialAyanamsa(cs.EpochOfEquatorialAyanamsa);
    chart.SetEquatorialAyanamsaAtEpoch(cs.EquatorialAyanamsaAtEpoch);
    chart.setHousesDwada(cs.HousesDwada);
  }

  static void ExpectSameChart(TChartObjects& a, TChartObjects& b) {
    // The first checks cover the stored options and the ayanamsas. The loops below compare
    // computed longitudes and cusps, so a value that was stored but never used in the calculation
    // also shows. Doubles are compared exactly because both charts should run the same calculation
    // on the same input.
    EXPECT_EQ(a.GetHouseSystem(), b.GetHouseSystem());
    EXPECT_EQ(a.GetTruePositions(), b.GetTruePositions());
    EXPECT_EQ(a.GetTopoPositions(), b.GetTopoPositions());
    EXPECT_EQ(a.GetEpochOfAyanamsa(), b.GetEpochOfAyanamsa());
    EXPECT_EQ(a.GetAyanamsaAtEpoch(), b.GetAyanamsaAtEpoch());
    EXPECT_EQ(a.GetAyanamsa(), b.GetAyanamsa());
    EXPECT_EQ(a.GetEquatorialAyanamsa(), b.GetEquatorialAyanamsa());
    EXPECT_EQ(a.getHousesDwada(), b.getHousesDwada());
    for (int n = 0; n < 99; ++n) {
      EXPECT_EQ(a.GetActive(n), b.GetActive(n)) << n;
      EXPECT_EQ(a.getObjLongitude(n), b.getObjLongitude(n)) << n;
    }
    // Cusps are numbered from 1 to 12, unlike the objects above, which start at 0.
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(a.GetCuspLongValue(h), b.GetCuspLongValue(h)) << h;
  }
};

}  // namespace

TEST_F(AppliersTest, ChartObjectsTakeTheSettingsThroughTheirSetters) {
  ChangeSettings();
  // Each chart gets its own input built from the same data, so nothing done to one can reach the
  // other. The inputs are declared before the charts that point to them and are therefore
  // destroyed after them.
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects applied(nullptr, info.get(), false);
  auto info2 = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects direct(nullptr, info2.get(), false);
  // Taken before the applier runs, while the chart still has apparent positions; the later
  // inequality proves that the positions were recomputed and not just the flag set.
  const double apparentSun = applied.getObjLongitude(oSun);
  calctest::CountingView view;
  TChartObjects* cell = nullptr;
  applied.AddGraph(&view, &cell);
  // Puts the chart at odds with the global table, where this object is off, so the later check for
  // 0 shows that the applier switches objects off as well as on.
  applied.ActivateObject(oCer);

  CustomizeChartObjects(&applied);
  SetDirectly(direct);
  ExpectSameChart(applied, direct);
  EXPECT_EQ(applied.GetHouseSystem(), hsKoch);
  EXPECT_EQ(applied.GetActive(oCer), 0);
  EXPECT_EQ(applied.GetActive(oChiron), 1);
  EXPECT_TRUE(applied.GetTruePositions());
  EXPECT_NE(applied.getObjLongitude(oSun), apparentSun);  // recomputed with true positions
  EXPECT_GT(view.invalidations, 0);
  // The view is declared after the chart and is destroyed first, so it has to be unregistered here
  // or the chart would be left with a dangling pointer.
  applied.RemoveGraph(&view, &cell);

  // A chart input with a house system of its own keeps it.
  auto own = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  own->ComputPart.HouseSystem = 3;
  TChartObjects regio(nullptr, own.get(), false);
  // The settings ask for Koch, so an applier that ignored the input's own house system would
  // visibly replace this one. The topocentric check below shows that the other settings are still
  // applied.
  regio.SetHouseSystem(hsRegiomontanus);
  CustomizeChartObjects(own.get(), &regio);
  EXPECT_EQ(regio.GetHouseSystem(), hsRegiomontanus);
  EXPECT_TRUE(regio.GetTopoPositions());

  // Nothing happens without objects.
  CustomizeChartObjects(nullptr);
  CustomizeChartObjects(info.get(), nullptr);
  CustomizeChartData(nullptr);
}

TEST_F(AppliersTest, ChartDocumentsTakeTheSettings) {
  ChangeSettings();
  TChartData data;
  TChartData direct;
  CustomizeChartData(&data);
  SetDirectly(*direct.GetChartObjects());
  ExpectSameChart(*data.GetChartObjects(), *direct.GetChartObjects());
  EXPECT_EQ(data.GetChartObjects()->GetHouseSystem(), hsKoch);
  // Checked on its own because ExpectSameChart does not compare this epoch.
  EXPECT_EQ(data.GetChartObjects()->GetEpochOfEquatorialAyanamsa(), 2430000.5);
}

// Mode 1 takes the basic time step for the families tried. Mode 2 takes it for single charts but
// the slipped step for directions and progressions, and leaves a composite's time step alone. Both
// modes take the geographic step from the one remembered value. Steps are held within limits: a
// time step of 17 or 40 becomes 16, a geographic step of 12 becomes 10, and 0 or -2 becomes 1.
TEST_F(AppliersTest, StepperStepsFromTheRememberedOnes) {
  struct Case {
    int mode;
    TGeneralChartType family;
    int basic, slipped, geo;
    int time, geoStep;  // expected
  };
  const Case cases[] = {
      {1, gctSingle, 6, 11, 3, 6, 3},
      {1, gctProgressions, 6, 11, 3, 6, 3},
      {2, gctSingle, 6, 11, 3, 6, 3},
      {2, gctDirections, 6, 11, 3, 11, 3},
      {2, gctProgressions, 6, 11, 3, 11, 3},
      {2, gctComposite, 6, 11, 3, 4, 3},  // keeps the step the stepper chose
      {0, gctSingle, 6, 11, 3, 4, 7},     // nothing remembered
      {44, gctSingle, 6, 11, 3, 4, 7},    // an unknown mode changes nothing either
      {1, gctSingle, 0, 11, -2, 1, 1},    // 0 or less becomes 1
      {1, gctSingle, 17, 11, 12, 16, 10},
      {2, gctDirections, 6, 40, 3, 16, 3},
  };
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  for (const Case& c : cases) {
    CS().SaveLastTimeGeoStepMode = static_cast<unsigned char>(c.mode);
    CS().BasicTimeLastStepUsed = c.basic;
    CS().SlippedTimeLastStepUsed = c.slipped;
    CS().BasicGeoLastStepUsed = c.geo;
    // A new stepper for each case, so a step applied by one row cannot pass for a kept step in the
    // next. The chart info goes in first because it sets the 4 and 7 that the unchanged rows
    // expect.
    TChangeChartInfoServer server;
    server.SetChartInfo(info.get());  // time step 4, geographic step 7
    CustomizeChangeChartInfoServer(c.family, &server);
    EXPECT_EQ(server.GetTimeStepNumber(), c.time) << c.mode << "/" << int(c.family) << "/" << c.basic;
    EXPECT_EQ(server.GetGeographicStepNumber(), c.geoStep) << c.mode << "/" << int(c.family);
  }
  CustomizeChangeChartInfoServer(gctSingle, nullptr);

  TChangeChartInfoServer server;
  server.SetChartInfo(info.get());
  server.SetTimeStepNumber(12);
  server.SetGeographicStepNumber(2);
  // Saving knows no chart family: the single time step of 12 goes into both the basic and the
  // slipped value, although applying tells the two apart.
  SaveToMemoryAstServerLastStep(&server);
  EXPECT_EQ(CS().BasicTimeLastStepUsed, 12);
  EXPECT_EQ(CS().SlippedTimeLastStepUsed, 12);
  EXPECT_EQ(CS().BasicGeoLastStepUsed, 2);
  SaveToMemoryAstServerLastStep(nullptr);
  EXPECT_EQ(CS().BasicTimeLastStepUsed, 12);
}

// The character set of all four fonts follows the object glyph setting alone: 2 for the original
// family in any letter case, 1 for the other two tried. The character table is chosen for each
// font from its own name, so "Vezuvova" signs keep table 2 even in rows where the character set is
// 1.
TEST_F(AppliersTest, GlyphFontsOfAWheel) {
  struct Case {
    const char* object;
    int charSet;
    int objectTable;
  };
  const Case cases[] = {{"Orvanum Original", 2, 0}, {"orvanum original", 2, 0}, {"Orvanum Visual", 1, 1},
                        {"Vezuvova", 1, 2}};
  for (const Case& c : cases) {
    TMultiWheel wheel(nullptr);
    CS().ObjectGlyph = c.object;
    CS().SignGlyph = "Vezuvova";
    CS().HouseGlyph = "Orvanum Visual";
    CS().AspectGlyph = "Orvanum Original Fixed";
    // Drops the repaints left from construction, so the count checked at the end comes from the
    // applier alone.
    wheel.ClearInvalidation();
    utl_CustomizeFonts(&wheel);
    // The name is kept as the setting spells it; letter case is ignored only when the character
    // set and table are chosen.
    EXPECT_EQ(wheel.FontOfObjectGlyph.Name, c.object);
    EXPECT_EQ(wheel.FontOfZodiacGlyph.Name, "Vezuvova");
    // Each setting names its own font.
    EXPECT_EQ(wheel.FontOfHousesGlyph.Name, "Orvanum Visual");
    EXPECT_EQ(wheel.FontOfAspectGlyph.Name, "Orvanum Original Fixed");
    for (const host::TFontDesc* f : {&wheel.FontOfObjectGlyph, &wheel.FontOfZodiacGlyph,
                                     &wheel.FontOfAspectGlyph, &wheel.FontOfHousesGlyph})
      EXPECT_EQ(f->CharSet, c.charSet) << c.object;
    EXPECT_EQ(wheel.CharTableObjGlyphs, c.objectTable) << c.object;
    EXPECT_EQ(wheel.CharTableZodGlyphs, 2);
    EXPECT_EQ(wheel.CharTableHouGlyphs, 1);
    EXPECT_EQ(wheel.CharTableAspGlyphs, 0);
    EXPECT_GT(wheel.InvalidationCount(), 0);
  }
}

namespace {

// Belt 0 of a wheel that repaints on every plain belt setter.
struct BeltOfWheel {
  // Without this the belt's setters would not repaint the wheel, and the rows that expect a
  // repaint would fail.
  BeltOfWheel() { wheel.AutoDimsUpdate = true; }
  int InvalidationCount() const { return wheel.InvalidationCount(); }
  void ClearInvalidation() { wheel.ClearInvalidation(); }
  // Must stay declared before the belt, whose initializer asks the finished wheel for it.
  TMultiWheel wheel{nullptr};
  TWheelBeltDims* belt = wheel.GetWheelBeltDims(0);
};

}  // namespace

TEST_F(AppliersTest, BeltTakesTheWheelSettings) {
  using B = BeltOfWheel;
  // Some values change form on the way: ObjectsOnOneRadius set to 5 arrives as true, and a thick
  // line switch becomes a width of 2 when on and 1 when off. A row with nullptr in place of the
  // expected value names a property the applier must leave as it was.
  const std::vector<AppliedValue<B>> rows = {
      {"StartHousesAtPoint", [](TChartSettings& s) { s.StartHousesAtPoint = 2; },
       [](const TChartSettings& s) { return Text(s.StartHousesAtPoint); },
       [](const B& b) { return Text(static_cast<int>(b.belt->StartHousesAtPoint)); }, kEveryTime},
      {"ObjectsOnOneRadius", [](TChartSettings& s) { s.ObjectsOnOneRadius = 5; },
       [](const TChartSettings& s) { return Text(s.ObjectsOnOneRadius != 0); },
       [](const B& b) { return Text(b.belt->ObjectsOnOneRadius); }, kEveryTime},
      {"PlaceGlyphsOnWheel", [](TChartSettings& s) { s.PlaceGlyphsOnWheel = sdwotByIncObjID; },
       [](const TChartSettings& s) { return Text(s.PlaceGlyphsOnWheel); },
       [](const B& b) { return Text(static_cast<int>(b.belt->PlaceGlyphsOnWheel)); }, kNever},
      OTHER(B, ShowSectorLines, belt->ShowSectorLines, Flip, kEveryTime),
      OTHER(B, SectorLineType, belt->SectorLineType, SetTo<3>, kEveryTime),
      OTHER(B, ColorHouseCusps, belt->ColorHouseCusps, Flip, kEveryTime),
      OTHER(B, ShowPlanetPosDots, belt->ShowPlanetPosDots, Flip, kEveryTime),
      OTHER(B, ShowObjPosTriangles, belt->ShowObjPosTriangles, Flip, kEveryTime),
      OTHER(B, PlanetsOuterMarginBelt, belt->PlanetsOuterMarginBelt, SetTo<0.05>, kNever),
      OTHER(B, PlanetsInnerMarginBelt, belt->PlanetsInnerMarginBelt, SetTo<0.04>, kNever),
      OTHER(B, MarginAroundGlyphScale, belt->MarginAroundGlyphScale, SetTo<1.25>, kNever),
      OTHER(B, TestGlyphBackgroundFill, belt->TestGlyphBackgroundFill, Flip, kNever),
      {"ThickLineAscLine", [](TChartSettings& s) { Flip(s.ThickLineAscLine); },
       [](const TChartSettings& s) { return Text(s.ThickLineAscLine ? 2 : 1); },
       [](const B& b) { return Text(b.belt->LineWidthAscLine); }, kNever},
      {"ThickLineMCLine", [](TChartSettings& s) { Flip(s.ThickLineMCLine); },
       [](const TChartSettings& s) { return Text(s.ThickLineMCLine ? 2 : 1); },
       [](const B& b) { return Text(b.belt->LineWidthMCLine); }, kNever},
      // Not applied.
      {"ObjectGlyphFontScale", [](TChartSettings&) {}, nullptr,
       [](const B& b) { return Text(b.belt->ObjectGlyphFontScale); }, kNever},
  };
  CheckRows<B>(rows, [] { return std::make_unique<B>(); }, [](B* b) { utl_CustomizeMultiWheelBelt(b->belt); });

  // The belt's plain setters repaint the wheel only while it asks for that.
  TMultiWheel wheel(nullptr);
  TWheelBeltDims* belt = wheel.GetWheelBeltDims(0);
  wheel.ClearInvalidation();
  utl_CustomizeMultiWheelBelt(belt);
  EXPECT_EQ(wheel.InvalidationCount(), 0);

  // A harmonic chart's belt never shows sector lines; any other chart's follows the setting.
  CS().ShowSectorLines = true;
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  // The harmonic exception depends on the chart attached to the belt, so the same setting is
  // applied with an ordinary chart first and then with that chart marked harmonic.
  belt->SetChartObjects(&chart);
  utl_CustomizeMultiWheelBelt(belt);
  EXPECT_TRUE(belt->ShowSectorLines);
  chart.setHarmonicChart(true);
  utl_CustomizeMultiWheelBelt(belt);
  EXPECT_FALSE(belt->ShowSectorLines);
  // The chart is declared after the wheel and is destroyed before it, so the belt must let go of
  // it here.
  belt->SetChartObjects(nullptr);
  utl_CustomizeMultiWheelBelt(nullptr);
}

// The object glyph row changes only the letter case of the original family. Another family there
// would also move the character set of all four fonts, and the row would no longer test the name
// alone.
TEST_F(AppliersTest, WheelTakesItsSwitchesAndGlyphFonts) {
  using W = TMultiWheel;
  // Each glyph font setting changed to a family of the same character set and table.
  const std::vector<AppliedValue<W>> rows = {
      SAME(W, BlackAndWhite, Flip, kEveryTime),
      SAME(W, WhiteBackground, Flip, kEveryTime),
      SAME(W, SymbolFillWheel, Flip, kEveryTime),
      {"StartHousesAtPoint", [](TChartSettings& s) { s.StartHousesAtPoint = 2; },
       [](const TChartSettings& s) { return Text(s.StartHousesAtPoint); },
       [](const W& w) { return Text(static_cast<int>(w.StartHousesAtPoint)); }, kEveryTime},
      OTHER(W, ObjectGlyph, FontOfObjectGlyph.Name, [](std::string& v) { v = "ORVANUM ORIGINAL"; }, kEveryTime),
      OTHER(W, SignGlyph, FontOfZodiacGlyph.Name, [](std::string& v) { v = "Orvanum Original Fixed"; }, kEveryTime),
      OTHER(W, HouseGlyph, FontOfHousesGlyph.Name, [](std::string& v) { v = "Orvanum Original Fixed"; }, kEveryTime),
      OTHER(W, AspectGlyph, FontOfAspectGlyph.Name, [](std::string& v) { v = "Orvanum Original Fixed"; }, kEveryTime),
      // Not applied.
      {"TightAspectsPromil", [](TChartSettings& s) { s.TightAspectsPromil = 310.0; }, nullptr,
       [](const W& w) { return Text(w.TightAspectsPromil); }, kNever},
  };
  CheckRows<W>(rows, [] { return std::make_unique<W>(nullptr); }, utl_CustomizeMultiWheel);
  utl_CustomizeMultiWheel(nullptr);
}

// A one-chart wheel without aspects painted on a bitmap after `configure`.
static void PaintWheel(TChartObjects& chart, host::TBitmap& bmp, const std::function<void(TMultiWheel&)>& configure) {
  TMultiWheel w(nullptr);
  w.Visible = false;
  w.SetWidth(bmp.Width());
  w.SetHeight(bmp.Height());
  w.RealRectCoords(w.Width, w.Height);
  w.SetTransparent(false);
  w.SetBitmapCanvas(&bmp.Canvas());
  // The chart is attached before the layouts are set up, and the configuring callback runs after
  // them and just before painting, so its values are the ones drawn.
  w.GetWheelBeltDims(0)->SetChartObjects(&chart);
  w.MWDims->InitAllChartDimsLayouts();
  w.MWDims->W1_SetStandardWheelWithNoAsp();
  w.SetShowAspects(false);
  configure(w);
  w.Paint();
  // The chart belongs to the caller, which goes on to paint it with another wheel, so this wheel
  // releases it before it is destroyed.
  w.GetWheelBeltDims(0)->SetChartObjects(nullptr);
}

// The wheel the applier sets up draws the same picture as a wheel given the same values
// through its setters.
TEST_F(AppliersTest, WheelDrawsAsWithTheSameValuesSetDirectly) {
  TChartSettings& cs = CS();
  cs.WhiteBackground = false;
  cs.BlackAndWhite = false;
  cs.SymbolFillWheel = true;
  cs.StartHousesAtPoint = 1;
  cs.ObjectGlyph = "Orvanum Visual";
  auto info = MakeInput(1990, 6, 15, 12, 30, 0, 21.0, 52.25);
  TChartObjects chart(nullptr, info.get(), false);
  // Called from both callbacks before painting, so a wrong property is reported by name and not
  // only as a difference between pictures.
  auto expectSettings = [](TMultiWheel& w) {
    EXPECT_FALSE(w.WhiteBackground);
    EXPECT_TRUE(w.SymbolFillWheel);
    EXPECT_EQ(w.StartHousesAtPoint, starthouses1Cusp);
  };
  host::TBitmap a(400, 400), b(400, 400), plain(400, 400);
  PaintWheel(chart, a, [&](TMultiWheel& w) {
    utl_CustomizeMultiWheel(&w);
    expectSettings(w);
  });
  PaintWheel(chart, b, [&](TMultiWheel& w) {
    w.SetBlackAndWhite(false);
    w.SetWhiteBackground(false);
    w.SetSymbolFillWheel(true);
    w.SetStartHousesAtPoint(starthouses1Cusp);
    NameGlyphFonts(w, "Orvanum Visual");
    expectSettings(w);
  });
  // A wheel with no settings applied serves as the control: without it, two equal pictures could
  // also mean that the settings had no effect on either.
  PaintWheel(chart, plain, [](TMultiWheel&) {});
  testing_support::SaveTestImage(a, "applied-dark-wheel");
  EXPECT_EQ(a.Indices(), b.Indices());
  EXPECT_NE(a.Indices(), plain.Indices());
  // The dark scheme fills the wheel's disc.
  auto dark = [this](const host::TBitmap& bmp) {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) n += bmp.Color(x, y) == tables_.black.BackgroundColor ? 1 : 0;
    return n;
  };
  // The bitmap has 160000 pixels, and a disc of the full 400 pixel width covers about 125660 of
  // them. More than 100000 dark pixels therefore means a filled disc and not just dark lines,
  // while the plain wheel must stay under 10000.
  EXPECT_GT(dark(a), 100000);
  EXPECT_LT(dark(plain), 10000);
}
