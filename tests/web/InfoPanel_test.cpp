// The information panel as the image request uses it: defaults, chart observation, setters,
// font-driven size and the layout under the wheel.
#include "AstroGraph/views/Tastinfo.h"

#include "calc/Chartdata.h"
#include "WebTestSupport.h"

namespace {

// Panels are built directly on TAstrologyCustomInfo, with and without chart objects, and checked
// through their public fields, their invalidation flag and the observer count of the chart. The
// fixture gives each test a reset process state and a live web module. Where a chart is used it is
// declared before the panel, so the panel is destroyed first and can leave the chart's observers
// while the chart still exists. Invalidation checks follow one pattern: clear the flag, make one
// change, then read NeedsPaint.
class InfoPanelTest : public ::testing::Test {
 protected:
  // The reset must come first: the module's constructor fills globals such as ModuleName and the
  // ephemeris path, and a later reset would empty them again under the live module.
  void SetUp() override {
    webtest::ResetWebState();
    module_ = std::make_unique<TWebModule1>();
  }
  void TearDown() override {
    // The module is released before the reset, so its destructor runs while the globals it was
    // made with still stand.
    module_.reset();
    webtest::ResetWebState();
  }
  std::unique_ptr<TWebModule1> module_;
};

}  // namespace

TEST_F(InfoPanelTest, DefaultsWithAChart) {
  TChartData chart(nullptr);
  TAstrologyCustomInfo p(nullptr, chart.GetChartObjects());
  EXPECT_EQ(p.ChartObjects, chart.GetChartObjects());
  EXPECT_EQ(p.WantedObjects, nullptr);
  EXPECT_TRUE(p.Transparent);
  EXPECT_TRUE(p.Visible);
  EXPECT_EQ(p.Width, 180);
  EXPECT_EQ(p.Height, 620);
  EXPECT_TRUE(p.ColonAsDegreeSign);
  EXPECT_EQ(p.LastMaxY, 1);
  EXPECT_EQ(p.PlaneType, 0);
  EXPECT_EQ(p.QorTextAlign, qortaLeft);
  EXPECT_EQ(p.DateFormat, 1);
  EXPECT_EQ(p.DateSeparator, '-');
  EXPECT_EQ(p.TimeSeparator, ':');
  EXPECT_DOUBLE_EQ(p.TurtleScale, 1.0);
  // Every switch as the constructor leaves it (four differ from their declared defaults).
  const struct {
    // The name travels with the value so that a failing row says which switch is wrong. The values
    // are copied when the table is built, straight after construction and before anything else
    // touches the panel.
    const char* name;
    bool value, expected;
  } switches[] = {
      {"ShowNatalDataWithProgressed", p.ShowNatalDataWithProgressed, true},
      {"ShowYearLongitude", p.ShowYearLongitude, true},
      {"ShowJulianDay", p.ShowJulianDay, false},
      {"ShowSiderealTime", p.ShowSiderealTime, false},
      {"ShowDayOfWeek", p.ShowDayOfWeek, true},
      {"DayOfWeekInNewLine", p.DayOfWeekInNewLine, false},
      {"ShowNamesInOneLine", p.ShowNamesInOneLine, false},
      {"ShowGeoDataInOneLine", p.ShowGeoDataInOneLine, false},
      {"BlankLineAfterProgInfo", p.BlankLineAfterProgInfo, false},
      {"HideStandardPlaneType", p.HideStandardPlaneType, false},
      {"HideStandardCoordsCenter", p.HideStandardCoordsCenter, true},
      {"HideStandardPositionType", p.HideStandardPositionType, false},
      {"ShowPersonInfo", p.ShowPersonInfo, true},
      {"ShowCoordsInfo", p.ShowCoordsInfo, true},
      {"ShowHousesInfo", p.ShowHousesInfo, true},
      {"ShowObjsInHouseInfo", p.ShowObjsInHouseInfo, false},
      {"ShowObjectPosInfo", p.ShowObjectPosInfo, true},
      {"PutBlankLineBeforeObjects", p.PutBlankLineBeforeObjects, true},
      {"ShowObjPosAsZodiacPosInSectors", p.ShowObjPosAsZodiacPosInSectors, false},
      {"ShowDeclinations", p.ShowDeclinations, true},
      {"ShowHouseCuspDwada", p.ShowHouseCuspDwada, false},
      {"ShowCuspSeconds", p.ShowCuspSeconds, false},
      {"ShowObjectDwada", p.ShowObjectDwada, true},
      {"ShowObjSeconds", p.ShowObjSeconds, false},
      {"BlackAndWhiteObjPos", p.BlackAndWhiteObjPos, false},
      {"BlackAndWhiteCuspPos", p.BlackAndWhiteCuspPos, false},
      {"BlackAndWhite", p.BlackAndWhite, false},
      {"WhiteBackground", p.WhiteBackground, true},
      {"StartWithFirstName", p.StartWithFirstName, true},
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run lists every switch that differs.
  for (const auto& sw : switches) EXPECT_EQ(sw.value, sw.expected) << sw.name;
  EXPECT_DOUBLE_EQ(p.RelativeDwadaSize, 1.0);
  EXPECT_EQ(p.Left, 0);
  EXPECT_EQ(p.Top, 0);
  EXPECT_EQ(p.CoordinateGroup, 0);
  for (const host::TFontDesc* f : {&p.FontOfObjectGlyph, &p.FontOfZodiacGlyph, &p.FontOfAspectGlyph,
                                   &p.FontOfHousesGlyph})
    EXPECT_EQ(f->Name, "Orvanum Original Fixed");
  EXPECT_EQ(p.FontOfObjectGlyph.Height, -13);
  EXPECT_EQ(p.FontOfZodiacGlyph.Height, -13);
  EXPECT_EQ(p.FontOfObjectGlyph.CharSet, 1);
  EXPECT_EQ(p.FontOfAspectGlyph.CharSet, 1);
}

TEST_F(InfoPanelTest, WithoutAChartIsOpaque) {
  TAstrologyCustomInfo p(nullptr);
  EXPECT_FALSE(p.Transparent);
  EXPECT_EQ(p.ChartObjects, nullptr);
  EXPECT_EQ(p.Width, 180);
  EXPECT_EQ(p.Height, 620);
  EXPECT_EQ(p.DateFormat, 1);
  // Without chart objects even the number 500 is answered with true; no chart is needed to decide.
  EXPECT_TRUE(p.StillWantThisObjects(500));
  p.Paint();  // background and frame only; nothing to compute
}

TEST_F(InfoPanelTest, ObservesItsChartUntilDestroyedOrSwitched) {
  TChartData a(nullptr), b(nullptr);
  TChartObjects* ca = a.GetChartObjects();
  // The count is a baseline rather than an assumed zero. It serves for b as well at the end, since
  // both charts are built the same way and have no panel yet.
  const int before = ca->GraphCount();
  {
    TAstrologyCustomInfo p(nullptr, ca);
    EXPECT_EQ(ca->GraphCount(), before + 1);
    // Without this the flag could still be set from construction, and the check after the year
    // change would prove nothing.
    p.ClearInvalidation();
    a.GetChartInfo()->SetYear(1970);  // recomputes and invalidates the observers
    EXPECT_TRUE(p.NeedsPaint());

    // Switching has to do both halves: leave a, whose count falls back to the baseline, and join
    // b.
    p.setChartObjects(b.GetChartObjects());
    EXPECT_EQ(ca->GraphCount(), before);
    EXPECT_EQ(p.ChartObjects, b.GetChartObjects());
    p.ClearInvalidation();
    // The old chart must no longer reach the panel. The change to b that follows shows that the
    // clear flag came from leaving a, not from a panel that had stopped listening altogether.
    a.GetChartInfo()->SetYear(1971);
    EXPECT_FALSE(p.NeedsPaint());
    b.GetChartInfo()->SetYear(1971);
    EXPECT_TRUE(p.NeedsPaint());
  }
  // Gone from the chart it watched: a later recomputation touches nothing freed.
  EXPECT_EQ(b.GetChartObjects()->GraphCount(), before);
  // No assertion follows: a panel still registered here would be reached through a dangling
  // pointer, which shows as a crash or a memory checker report.
  b.GetChartInfo()->SetYear(1972);
}

TEST_F(InfoPanelTest, SettersInvalidateEvenWithoutChange) {
  TChartData chart(nullptr);
  TAstrologyCustomInfo p(nullptr, chart.GetChartObjects());
  using Setter = void (TAstrologyCustomInfo::*)(bool);
  // Member pointers let one loop drive setters of the same signature. Three of these switches are
  // already true after construction, so setting them to true changes nothing and still must
  // invalidate; ShowJulianDay starts false and covers the real change.
  const Setter setters[] = {&TAstrologyCustomInfo::SetShowJulianDay, &TAstrologyCustomInfo::SetShowPersonInfo,
                            &TAstrologyCustomInfo::SetShowObjectDwada,
                            &TAstrologyCustomInfo::SetStartWithFirstName};
  for (Setter s : setters) {
    p.ClearInvalidation();
    (p.*s)(true);
    EXPECT_TRUE(p.NeedsPaint());
  }
  p.ClearInvalidation();
  // This one takes a character, so it stands outside the loop; the default '-' becomes '.'.
  p.SetDateSeparator('.');
  EXPECT_TRUE(p.NeedsPaint());
  EXPECT_EQ(p.DateSeparator, '.');
}

TEST_F(InfoPanelTest, FontChangeResizes) {
  TAstrologyCustomInfo p(nullptr);
  // Starting from the panel's own font keeps its other properties, so the height is the only thing
  // that differs.
  host::TFontDesc f = p.FixedWidthFont;
  f.Height = host::FontHeightFromPoints(10);
  // Setting the font recomputes the panel size: it starts at 180 by 620 and must end at 220 by
  // 770. No chart is involved, so the size cannot come from chart data.
  p.SetFixedWidthFont(f);
  EXPECT_EQ(p.Width, 220);
  EXPECT_EQ(p.Height, 770);
}

TEST_F(InfoPanelTest, ChartFamilyColours) {
  TChartData chart(nullptr);
  TAstrologyCustomInfo p(nullptr, chart.GetChartObjects());
  p.SetBitmapCanvas(nullptr);
  p.SetGeneralChartTypeColor(gctDirections);
  EXPECT_EQ(p.Canvas().Font.Color, static_cast<TColor>(0x000080));
  p.SetGeneralChartTypeColor(gctProgressions);
  EXPECT_EQ(p.Canvas().Font.Color, static_cast<TColor>(0x808000));
  // Coming back to the single chart after two other families shows that the foreground is
  // restored, not merely left over from the start. The comparison uses the panel's own colours, so
  // it holds for another palette too.
  p.SetGeneralChartTypeColor(gctSingle);
  EXPECT_EQ(p.Canvas().Font.Color, p.CurrentColors->Foreground);
}

TEST_F(InfoPanelTest, LaidOutUnderTheWheel) {
  TChartData chart(nullptr);
  TAstrologyCustomInfo p(nullptr, chart.GetChartObjects());
  // For an image 640 high with a wheel of 480, one row is left between them: 640 - 480 - 1 = 159.
  // The panel starts at row 481 and ends exactly at the image's lower edge, 481 + 159 = 640.
  p.SetDimensions(480, 640 - 480 - 1);
  p.SetPosition(0, 481);
  EXPECT_EQ(p.Width, 480);
  EXPECT_EQ(p.Height, 159);
  EXPECT_EQ(p.Left, 0);
  EXPECT_EQ(p.Top, 481);
  // The same sum gives -1 when the image is only as high as the wheel, so the setter has to raise
  // it.
  p.SetDimensions(480, 480 - 480 - 1);  // no room left: the panel keeps a size of 1
  EXPECT_EQ(p.Height, 1);
}
