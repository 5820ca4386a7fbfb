/*
 * Pins the start state of the program settings and the behaviour of two hooks through which core
 * reaches data registered from outside. theCS() builds the settings object on first use, and that
 * construction also writes the language globals and any registered picker switches. Later calls
 * return the same object until closeTheCS() drops it, so a test that wants Init to run again must
 * close first. The settings, language and hook tables are shared by the whole process, which is
 * why state is reset around the tests and why local data is unregistered before it goes out of
 * scope.
 */
#include "core/Chartsettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/NeighbourData.h"
#include "core/UIStrings.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

namespace {

class ChartSettingsTest : public ::testing::Test {
 protected:
  // The language test reads "pl" and 1 before its first theCS() call, so this reset has to leave
  // the Polish start values in place and no settings object alive. With an object left over,
  // theCS() would return it and Init would not run.
  void SetUp() override { testing_support::ResetCoreState(false); }
  void TearDown() override { testing_support::ResetCoreState(); }
};

TEST_F(ChartSettingsTest, OneObjectUntilClosedThenAFreshOne) {
  TChartSettings* a = theCS();
  EXPECT_EQ(theCS(), a);
  // The four values written here all differ from the defaults (999 against 160, "Other" against
  // "Std", 0 against 1, 1 against 0), so a field surviving the close would show up below.
  a->WheelWidth = 999;
  a->ColorDefsFile = "Other";
  a->ShowErrorBoxes = 0;
  a->SkipFolderCreation = 1;
  EXPECT_EQ(theCS()->WheelWidth, 999);  // a caller's change stays
  closeTheCS();
  closeTheCS();  // a second close is harmless
  // Freshness is judged by field values and not by comparing b with a, because a new object may
  // get the address of the old one.
  TChartSettings* b = theCS();
  EXPECT_EQ(b->WheelWidth, 160);
  EXPECT_EQ(b->ColorDefsFile, "Std");
  EXPECT_EQ(b->ShowErrorBoxes, 1);
  EXPECT_EQ(b->SkipFolderCreation, 0);
}

TEST_F(ChartSettingsTest, CreationSwitchesTheProgramToEnglish) {
  EXPECT_EQ(Qor_UILanguage, "pl");
  EXPECT_EQ(Qor_Use_Polish_Lang_Ver, 1);
  testing_support::MessageCapture messages;
  // The result is dropped on purpose: the call is made for the side effect of construction, which
  // must change both language globals without raising a message.
  theCS();
  EXPECT_EQ(Qor_UILanguage, "en");
  EXPECT_EQ(Qor_Use_Polish_Lang_Ver, 0);
  EXPECT_EQ(messages.count(), 0u);
  // Init runs only at construction: a later language change stays.
  Qor_Use_Polish_Lang_Ver = 1;
  // This call finds the object already built, so Init is skipped and the 1 assigned above has to
  // survive it.
  EXPECT_EQ(theCS()->HouseSystem, 0);
  EXPECT_EQ(Qor_Use_Polish_Lang_Ver, 1);
}

// Every built-in default, including the fields the drawing, web, view and settings code read.
TEST_F(ChartSettingsTest, BuiltInDefaults) {
  const TChartSettings& s = *theCS();
  // Numbers, flags and characters share one table by being held as double; small integers convert
  // without loss, for example '-' becomes 45. The name is kept for the failure text.
  struct Num {
    const char* name;
    double actual;
    double expected;
  };
// The field argument may be a nested member such as ConfigTransitReport.LastYearForProgressions,
// since it is simply pasted after "s.". The casts are needed because braces reject a narrowing
// conversion from a non-constant int to double.
#define N(field, value) {#field, static_cast<double>(s.field), static_cast<double>(value)}
  const Num numbers[] = {
      N(ShowErrorBoxes, 1), N(SkipFolderCreation, 0),
      // [General]
      N(DateFormat, 0), N(DateSeparator, '-'), N(TimeSeparator, ':'), N(TruePositions, false),
      N(TopoPositions, false), N(HouseSystem, 0), N(HousesDwada, 0),
      N(defaultPlaneType_ProgPrim, 4), N(AllRecordsFromBuffer, false), N(ObjPosStrType, 0),
      N(ShowDateSeconds, false), N(ShowObjSeconds, false), N(ShowCuspSeconds, false),
      N(Sign2PhaseName, false),
      // [ProgramSettings]
      N(CoordsCenter, 0), N(CoordsCenterBody, 0), N(EnableDirections, true),
      N(EnablePrimaryDirections, true), N(EnableConverseForward, true),
      N(EnableFixedStars, true), N(EnableArabianParts, true), N(ShowSimpleAstroClock, false),
      N(ShowOnlyNatalChartsInMainTab, false), N(AddRecordToBufferAsLast, true),
      N(FirstChartFromBuffer, true), N(SkipEditTownFields, false), N(ActiveCountry, 1),
      N(SingleChartInfoAtLeft, true), N(ChartInfosOnBothSides, true),
      N(CustomInfoFontSize, 0), N(ShowNatalDataWithProgressed, true),
      N(ShowYearLongitude, true), N(ShowTypeOfEvent, false), N(ShowDayOfWeek, true),
      N(DayOfWeekInNewLine, true), N(ShowNamesInOneLine, false),
      N(ShowGeoDataInOneLine, false), N(HideStandardPlaneType, true),
      N(HideStandardCoordsCenter, true), N(HideStandardPositionType, true),
      N(ShowObjPosAsZodiacPosInSectors, false), N(ShowAcceptAsOK, true),
      N(TPDDialogLayout, 5), N(UseGifExportExternalPaths, false), N(DrawPointAsLine, false),
      // [AstroComputations]
      N(EpochOfAyanamsa, 2451545.0), N(AyanamsaAtEpoch, -29.2083),
      N(EpochOfEquatorialAyanamsa, 2451545.0), N(EquatorialAyanamsaAtEpoch, -29.2083),
      // [Startup]
      N(MainWindowMaximized, 1), N(MainWindowHeight, 620), N(MainWindowWidth, 840),
      N(LoadIconsFromFile, false), N(LoadMainMenuFromFile, false),
      N(VerticalMenusLayout, false), N(ToolBarSettingsOrientation, 1), N(ShowToolBarDB, true),
      N(ShowToolBarCharts, true), N(ShowToolBarSpecial1, false), N(ShowDBWindow, true),
      N(ShowDBWindowMaximized, false),
      // [Database]
      N(WndDefWidth, 582), N(WndDefHeight, 416), N(WheelWidth, 160), N(WheelHeight, 160),
      N(WndMaximizedWheelWidth, 160), N(WndMaximizedWheelHeight, 160), N(WheelAtLeft, false),
      N(WheelAtTop, false), N(PersonSortIndex, 3), N(ShowAllDatabases, false),
      N(ShowMiniWheel, true), N(TurnOnMiniWheel, true), N(ShowProgressTab, true),
      N(ShowCompositeTab, true), N(ShowCommandPanel, false), N(AddMoreSexCategories, false),
      // [SavedDynamicSettings]
      N(SaveLastTimeGeoStepMode, 1), N(BasicTimeLastStepUsed, 4),
      N(SlippedTimeLastStepUsed, 9), N(BasicGeoLastStepUsed, 7),
      // [Wheels]
      N(Chart1LoadExternalDesign, false), N(Chart1LoadExternalHarmonicDesign, false),
      N(ForceMandalaStyleWheel, true), N(UseSmallerCircles, false), N(WhiteBackground, true),
      N(BlackAndWhite, false), N(StartHousesAtPoint, 0), N(ObjectsOnOneRadius, 0),
      N(PlaceGlyphsOnWheel, 0), N(ChartDrawRelativeShift, 0.0), N(ChartDrawClokwise, false),
      N(ShowWheelDegrees, 0), N(SymbolFillWheel, false), N(HarmonicChartDrawRelativeShift, 0.0),
      N(HarmonicChartDrawClokwise, false), N(ShowAspectsInChart, false),
      N(ThickLineAscLine, true), N(ThickLineMCLine, true), N(ShowSectorLines, true),
      N(SectorLineType, 7), N(ColorHouseCusps, false), N(ShowPlanetPosDots, false),
      N(ShowObjPosTriangles, true), N(PlanetsOuterMarginBelt, 0.0),
      N(PlanetsInnerMarginBelt, 0.0), N(MarginAroundGlyphScale, 1.0),
      N(TestGlyphBackgroundFill, false), N(Chart1ObjGlyphSizeNoAsp, 3.0),
      N(Chart1ObjGlyphSizeAsp, 2.5), N(ShowProgressOnSingleChart, false),
      N(ShowTransitOnSingleChart, false), N(Chart2ObjGlyphSize, 1.7),
      // [AspectTables]
      N(ShowLeftDwadas, false), N(ShowBottomSign, true), N(ShowBottomDecan, false),
      N(ShowBottomDwada, true), N(ShowAspectType, 0), N(TightAspectType, 0),
      N(ShowDateTimeLabel, true), N(ShowCopyrightInfo, true), N(ShowAspOrbMark, true),
      N(PercentAspectShow, false), N(ShowAppSepMark, true), N(ShowWWWAddressOnPrintouts, false),
      N(ShowComplAxesPoints, false), N(DefActive_oSun, true), N(DefActive_oMoo, true),
      N(DefActive_oMer, true), N(DefActive_oVen, true), N(DefActive_oMar, true),
      N(DefActive_oJup, true), N(DefActive_oSat, true), N(DefActive_oUra, true),
      N(DefActive_oNep, true), N(DefActive_oPlu, true), N(DefActive_oPro, true),
      N(DefActive_oCer, false), N(DefActive_oMNo, false), N(DefActive_oNod, true),
      N(DefActive_ooLilith, false), N(DefActive_ooSelena, false), N(DefActive_oAsc, true),
      N(DefActive_oIC, false), N(DefActive_oDes, false), N(DefActive_oMC, true),
      N(DefActive_oVtx, false),
      // [AstroGraphs], [AstroInfo]
      N(TightAspectsPromil, 250.0), N(ShowJulianDay, false), N(ShowSiderealTime, false),
      N(ShowDeclinations, false), N(ShowHouseCuspDwada, false), N(ShowObjectDwada, false),
      N(RelativeDwadaSize, 0.8),
      // [Transits]
      N(ConfigTransitReport.LastYearForProgressions, 2030),
      N(ConfigTransitReport.LastMonthForProgressions, 12),
      N(ConfigTransitReport.LastDayForProgressions, 31),
      N(ConfigTransitReport.ShowDateComputed, 1),
      // [Clock settings], [Birthday mode], [CofirmationOnClose]
      N(TimerInterval, 15.0), N(ShowBirthdayOnlyIfPersonBirthChart, true),
      N(CloseApplication, true), N(CloseTransitList, true), N(DBSearchDialog, true),
      N(WndTranSrchAdv, true),
      // [User]
      N(ShowUserInfoAndDate, true), N(MaxLengthUserString1, 30), N(MaxLengthUserString2, 30),
      N(MaxLengthUserString3, 30), N(ShowUserString1, false), N(ShowUserString2, false),
      N(ShowUserString3, false), N(FontSizeUserString1, 8), N(FontSizeUserString2, 10),
      N(FontSizeUserString3, 10), N(ShowDateLine, false), N(FontSizeDateLine, 7),
      // [Log]
      N(AppendToLog, false), N(KeepLogOpen, false), N(LogLine, false), N(LogDate, false),
      N(LogTime, false), N(LogMSecs, false), N(LogOpenApp, false), N(LogCloseApp, false),
      N(LogOpenChart1, false), N(LogOpenChart1TwoZodiacs, false),
      N(LogOpenChart1ZodiacDwadas, false), N(LogOpenChart1PlanetaricStatic, false),
      N(LogOpenChart1AspFigure, false), N(LogOpenChart1Dwadas, false),
      N(LogOpenChart1Harmonic, false), N(LogOpenChart2, false), N(LogAspFigures, false),
      // [Options]
      N(EnableInterpret, false), N(EnableWWWExport, false),
  };
#undef N
  // The comparison is exact, with no tolerance. Values such as 0.8 or -29.2083 match only if the
  // field holds the full double; a float would come back slightly different. The name tells which
  // row failed, as all rows share this one check.
  for (const Num& n : numbers) EXPECT_EQ(n.actual, n.expected) << n.name;

  // Both sides are std::string so that EXPECT_EQ compares the characters; with plain char pointers
  // it would compare addresses.
  struct Text {
    const char* name;
    std::string actual;
    std::string expected;
  };
#define T(field, value) {#field, s.field, value}
  // In UserString1 the literal is split after \xB9 because a hex escape takes in every hex digit
  // that follows, and the next letter, d, is one. Joining the two pieces would change the byte.
  const Text texts[] = {
      T(MainMenuFileName, "_test.mnu"),
      T(DBPersonsPath, ""),
      T(DBTownsPath, ""),
      T(Chart1WheelDesignAsp, "Dazuzud.w1"),
      T(Chart1WheelDesignNoAsp, "MandalaNoAsp.w1"),
      T(Chart1WheelDesignHarmonic, "Harmonic.w1"),
      T(Chart1WheelDesignHarmonicNoAsp, "HarmonicNoAsp.w1"),
      T(ObjectGlyph, "Orvanum Original"),
      T(SignGlyph, "Orvanum Original"),
      T(HouseGlyph, "Orvanum Original"),
      T(AspectGlyph, "Orvanum Original"),
      T(ColorDefsFile, "Std"),
      T(ObjDefsFileName, "KBOs"),
      T(UserString1, "Kosmogram sporz\xB9" "dzi\xB3"),  // Windows-1250 "sporządził"
      T(UserString2, "__ podaj swoje dane __"),
      T(UserString3, ""),
      T(LogFilename, ""),
      T(InterpretTextsPath, ".TEXTS"),
  };
#undef T
  for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
}

TEST_F(ChartSettingsTest, PlaneSwitchesAndFieldTypes) {
  const TChartSettings& s = *theCS();
  // Each expectation is a condition on the index, so the loop checks the switches that are off as
  // well as those that are on: 0, 1 and 13 for PurePlane, 0 and 16 for the other two arrays.
  for (int i = 0; i < TChartSettings::kPurePlanes; ++i) {
    EXPECT_EQ(s.PurePlane[i], i == 0 || i == 1 || i == 13) << i;
    EXPECT_EQ(s.TradPlaneAsSigns[i], i == 0 || i == 16) << i;
    EXPECT_EQ(s.PurePlaneAsSigns[i], i == 0 || i == 16) << i;
  }
  // The loop above runs to kPurePlanes, while this counts the elements of the array itself.
  // Changing the array length breaks the build here until the number is updated too.
  static_assert(sizeof(s.PurePlane) / sizeof(s.PurePlane[0]) == 19);
  // The defaults table casts everything to double and so cannot notice a changed field type; these
  // checks do, at compile time. decltype on a plain member access gives the declared type, so the
  // const of s does not appear in it.
  static_assert(std::is_same_v<decltype(s.DateSeparator), char>);
  static_assert(std::is_same_v<decltype(s.TimerInterval), double>);
  static_assert(sizeof(s.CustomInfoFontSize) == 1 && sizeof(s.SaveLastTimeGeoStepMode) == 1);
  static_assert(std::is_same_v<decltype(s.ShowWheelDegrees), int>);
}

TEST_F(ChartSettingsTest, FileNamesFormedFromTheProgramFolder) {
  testing_support::TempDir dir;
  // Declared after dir, so it is destroyed first and the program folder stops pointing at the
  // temporary folder before that folder's object goes away.
  testing_support::ExeDirScope exe(dir.path());
  EXPECT_EQ(TChartSettings::GetCfgFileName(), dir.path() + "Orvana.cfg");
  EXPECT_EQ(TChartSettings::GetObjectsCfgFileName(), dir.path() + "ActiveObjects.cfg");
  // All spaces are dropped from the font name, not only the outer ones: " Orvanum  Visual Fixed "
  // gives "OrvanumVisualFixed". An empty name is not refused and leaves just the extension.
  EXPECT_EQ(TChartSettings::GetGlyphsFileName("Orvanum Original"),
            dir.path() + "OrvanumOriginal.cff");
  EXPECT_EQ(TChartSettings::GetGlyphsFileName(" Orvanum  Visual Fixed "),
            dir.path() + "OrvanumVisualFixed.cff");
  EXPECT_EQ(TChartSettings::GetGlyphsFileName(""), dir.path() + ".cff");
  EXPECT_EQ(TChartSettings::ActiveObjectsSection(), "ActiveObjects");
}

// The picker switches live above core; Init reaches them through the registered hook.
TEST_F(ChartSettingsTest, InitSetsTheRegisteredPickerSwitches) {
  closeTheCS();
  ASSERT_EQ(neighbour::HousePickerData(), nullptr);  // the pickers are not linked here
  theCS();                                           // nothing registered: nothing written
  // The object built without a registration has to go, otherwise the theCS() call after
  // registering would return it and Init would never see the table.
  closeTheCS();

  // The start values 7 and -5 are ones Init does not write, so an entry it skipped cannot pass for
  // one it set.
  int sortType = 7;
  int switches[neighbour::kHousePickerSwitches];
  neighbour::THousePickerData data;
  data.HSHousesSortType = &sortType;
  for (int i = 0; i < neighbour::kHousePickerSwitches; ++i) {
    switches[i] = -5;
    data.EnableHS[i] = &switches[i];
  }
  neighbour::RegisterHousePickerData(data);
  theCS();
  // The registered table points at sortType and switches, which are locals. Registering an empty
  // one detaches them before they go out of scope, and HousePickerData() answers null again.
  neighbour::RegisterHousePickerData(neighbour::THousePickerData{});
  EXPECT_EQ(neighbour::HousePickerData(), nullptr);

  EXPECT_EQ(sortType, 0);
  for (int i = 0; i < neighbour::kHousePickerSwitches; ++i) {
    // Held as std::string so that the comparisons below look at the text and not at pointers.
    // Matching by name keeps the list of switches that are off independent of their order.
    const std::string name = neighbour::kHousePickerSwitchNames[i];
    const bool off = name == "EnableHSVedic" || name == "EnableHSShripati" ||
                     name == "EnableHSVedicPlacidus" || name == "EnableHSVedicCorvatine" ||
                     name == "EnableHSGauquelin";
    EXPECT_EQ(switches[i], off ? 0 : 1) << name;
  }
  // Fixes one position in the name table, because the loop above pairs names with switches by
  // index.
  EXPECT_STREQ(neighbour::kHousePickerSwitchNames[19], "EnableHSNaturalGraduation");
}

TEST(NeighbourGlyphHook, AccessorsFollowTheRegisteredTable) {
  // This test has no fixture, so it clears the glyph hook itself instead of relying on what ran
  // before. With nothing registered the accessors must answer null, false and an empty name.
  neighbour::RegisterGlyphData(neighbour::TGlyphData{});
  EXPECT_EQ(neighbour::ObjectGlyphEntry(0, 1), nullptr);
  EXPECT_FALSE(neighbour::SetObjectGlyphChar(0, 1, 'A'));
  EXPECT_EQ(neighbour::GetObjectGlyphFontName(), "");

  // Two rows of entries, each with room for one character and its terminator. The remaining rows
  // of the table below stay null.
  char buffers[2][neighbour::kGlyphTableObjects][2] = {};
  neighbour::TObjectGlyphTable table = {};
  for (int o = 0; o < neighbour::kGlyphTableObjects; ++o) {
    table[0][o] = buffers[0][o];
    table[1][o] = buffers[1][o];
  }
  std::string font = "Orvanum Original";
  neighbour::TGlyphData data;
  data.ObjectGlyph = &table;
  data.ObjectGlyphFontName = &font;
  neighbour::RegisterGlyphData(data);

  // Object 98 is the last valid index, since 99 is refused further down. The write must land in
  // the caller's own buffer.
  EXPECT_TRUE(neighbour::SetObjectGlyphChar(1, 98, '\x8E'));
  EXPECT_EQ(buffers[1][98][0], '\x8E');
  // Both sides are char pointers, so this compares addresses: the accessor hands out the
  // registered buffer itself.
  EXPECT_EQ(neighbour::ObjectGlyphEntry(0, 75), buffers[0][75]);
  // Rows 3 and 4 hold no strings; out-of-range indexes answer null.
  EXPECT_FALSE(neighbour::SetObjectGlyphChar(3, 1, 'A'));
  // Each pair has one index just outside its range: rows end at 4 and objects at 98, and -1 is
  // below both. The first element fixes the pair type for the braces after it.
  for (auto [row, obj] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 99}})
    EXPECT_EQ(neighbour::ObjectGlyphEntry(row, obj), nullptr) << row << "," << obj;
  EXPECT_EQ(neighbour::GetObjectGlyphFontName(), "Orvanum Original");
  // table, buffers and font are locals, so the hook must let go of them before the test returns.
  neighbour::RegisterGlyphData(neighbour::TGlyphData{});
}

}  // namespace
