// The rows of every key: a table of plain rows, each reading its target through a plain
// function, and the keys that follow a pattern added in loops.
#include "EveryKey.h"

#include <map>

#include "AstroGraph/views/Comboboxhousesystem.h"
#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "calc/Classephe.h"
#include "calc/Virtobjs.h"
#include "core/Chartinf.h"
#include "core/UIStrings.h"

namespace settingstest {

namespace {

// A key of the table. A switch row (stored null) stores and expects the opposite of the
// switch's current value.
struct FixedRow {
  // Section name without its brackets, which FileOf adds. Rows of one section need not stand
  // together in the table, because FileOf gathers them by this text, comparing it exactly, case
  // included.
  const char* section;
  // Goes into the file as spelled here. A reader may ask with another case: the FileExportPath row
  // stores "chart" and its reader asks for "Chart".
  const char* key;
  // The text after the equals sign, blanks and all. Null asks EveryKey to work it out from the
  // present value of the switch; `expected` must then be null too, as a fixed text there would fit
  // only one of the two states.
  const char* stored;
  // What `loaded` must return once the file is read. It differs from `stored` where loading
  // changes the text or fills several targets: " pl ;Polish" must come back as "pl/1", a name and
  // a flag joined by a slash, and TownName "Krakow" as "Krakow/Krakow", because the one key sets
  // both the default town and the first clock.
  const char* expected;
  // A plain function pointer rather than a std::function, so that the rows can be constant
  // expressions. Only lambdas without captures convert to it, so a reader that needs an index
  // belongs in the loops of EveryKey. It looks its target up at each call and so serves both
  // before and after loading.
  std::string (*loaded)();
  // Copied to KeyRow::written. True is the default, so only a row that no writer stores has to say
  // false.
  bool written = true;
  // Copied to KeyRow::sameAsMissing. It comes after `written`, so a row that gives a reason must
  // spell out `written` as well, as the LogTime row does.
  const char* sameAsMissing = "";
};

// The member name doubles as the key through #field, so the two must be spelled alike; a row whose
// key differs from its member, or whose target lies outside theCS(), is written out by hand.
// ROW("Startup", MainWindowHeight, "777") stores "777" under MainWindowHeight and expects "777"
// from Text(theCS()->MainWindowHeight). One text serves as stored and expected, so it must already
// have the form that Text gives the loaded value.
#define ROW(section, field, stored) \
  FixedRow{section, #field, stored, stored, [] { return Text(theCS()->field); }}
// Differs from ROW in the last initializer, which sets `written` to false. The key is still
// expected to load; it is only not expected back from a writer.
#define ROW_UNWRITTEN(section, field, stored) \
  FixedRow{section, #field, stored, stored, [] { return Text(theCS()->field); }, false}
// Passes null for both texts, so EveryKey stores the opposite of what the switch holds when the
// list is built, and the row does not depend on the built-in value. The member must print as "1"
// when on, because EveryKey takes any other text as off.
#define SWITCH_ROW(section, field) ROW(section, field, nullptr)

// The order of the rows shapes the text FileOf makes: sections come in the order of their first
// row, keys in row order. ProgramSettings resumes after the SavedDynamicSettings rows and still
// ends up as one section. The last row reads record 0 of the virtual bodies, so its reader relies
// on the body of kBodies being defined by the time it is called.
constexpr FixedRow kFixedRows[] = {
    ROW("AstroComputations", EpochOfAyanamsa, "2451000.5"),
    ROW("AstroComputations", AyanamsaAtEpoch, "-24.5"),
    ROW("AstroComputations", EpochOfEquatorialAyanamsa, "2440000.25"),
    ROW("AstroComputations", EquatorialAyanamsaAtEpoch, "-23.75"),

    ROW_UNWRITTEN("General", DateFormat, "2"),
    ROW_UNWRITTEN("General", DateSeparator, "/"),
    ROW_UNWRITTEN("General", TimeSeparator, "."),
    ROW_UNWRITTEN("General", AllRecordsFromBuffer, "1"),
    ROW("General", ObjPosStrType, "2"),
    ROW("General", ShowDateSeconds, "1"),
    ROW("General", ShowObjSeconds, "1"),
    ROW("General", ShowCuspSeconds, "1"),
    ROW("General", HouseSystem, "5"),
    ROW("General", HousesDwada, "1"),
    {"General", "HSHousesSortType", "1", "1", [] { return Text(HSHousesSortType); }},
    ROW("General", TruePositions, "1"),
    ROW("General", TopoPositions, "1"),
    ROW_UNWRITTEN("General", defaultPlaneType_ProgPrim, "7"),
    ROW("General", Sign2PhaseName, "1"),

    {"Language", "UILanguage", " pl ;Polish", "pl/1",
     [] { return Qor_UILanguage + "/" + Text(static_cast<int>(Qor_Use_Polish_Lang_Ver)); }},

    ROW("Startup", MainWindowMaximized, "0"),
    ROW("Startup", MainWindowHeight, "777"),
    ROW("Startup", MainWindowWidth, "999"),
    ROW("Startup", LoadIconsFromFile, "1"),
    ROW("Startup", LoadMainMenuFromFile, "1"),
    {"Startup", "MainMenuFileName", "menu", "menu.mnu", [] { return theCS()->MainMenuFileName; },
           false},
    ROW("Startup", VerticalMenusLayout, "1"),
    ROW("Startup", ToolBarSettingsOrientation, "2"),
    ROW_UNWRITTEN("Startup", ShowToolBarDB, "0"),
    ROW_UNWRITTEN("Startup", ShowToolBarCharts, "0"),
    ROW_UNWRITTEN("Startup", ShowToolBarSpecial1, "1"),
    ROW_UNWRITTEN("Startup", ShowDBWindow, "0"),
    ROW_UNWRITTEN("Startup", ShowDBWindowMaximized, "1"),

    ROW_UNWRITTEN("Database", DBPersonsPath, "/data/persons"),
    ROW_UNWRITTEN("Database", DBTownsPath, "/data/towns"),
    ROW("Database", ShowAllDatabases, "1"),
    ROW("Database", ShowMiniWheel, "0"),
    ROW("Database", TurnOnMiniWheel, "0"),
    ROW("Database", ShowProgressTab, "0"),
    ROW("Database", ShowCompositeTab, "0"),
    ROW("Database", ShowCommandPanel, "1"),
    ROW("Database", WndDefWidth, "600"),
    ROW("Database", WndDefHeight, "400"),
    ROW("Database", WheelWidth, "200"),
    ROW("Database", WheelHeight, "210"),
    ROW("Database", WndMaximizedWheelWidth, "300"),
    ROW("Database", WndMaximizedWheelHeight, "310"),
    ROW("Database", WheelAtLeft, "1"),
    ROW("Database", WheelAtTop, "1"),
    ROW("Database", PersonSortIndex, "5"),

    {"Custom object definitions", "Ephemeris", "2", "2", [] { return Text(Qor_Sweph_EphemerisIndex); },
     false},
    {"Custom object definitions", "LogSwitchToVSOP87D", "1", "1",
     [] { return Text(Qor_Sweph_Log_SwitchedTOVSOP87D); }, false},
    ROW("Custom object definitions", ObjDefsFileName, "Bodies"),

    {"Clock settings", "TimerInterval", "20", "20", [] { return Text(theCS()->TimerInterval); }, false},
    ROW_UNWRITTEN("Birthday mode", ShowBirthdayOnlyIfPersonBirthChart, "0"),
    ROW("CofirmationOnClose", CloseApplication, "0"),
    ROW("CofirmationOnClose", CloseTransitList, "0"),
    ROW_UNWRITTEN("CofirmationOnClose", DBSearchDialog, "0"),
    ROW_UNWRITTEN("CofirmationOnClose", WndTranSrchAdv, "0"),

    ROW("Color definitions", ColorDefsFile, "Mine"),

    ROW("User", MaxLengthUserString1, "40"),
    ROW("User", MaxLengthUserString2, "41"),
    ROW("User", MaxLengthUserString3, "42"),
    ROW("User", ShowUserInfoAndDate, "0"),
    ROW("User", UserString1, "Made by A"),
    ROW("User", UserString2, "Second line"),
    ROW("User", UserString3, "Third line"),
    ROW("User", ShowUserString1, "1"),
    ROW("User", ShowUserString2, "1"),
    ROW("User", ShowUserString3, "1"),
    ROW("User", FontSizeUserString1, "9"),
    ROW("User", FontSizeUserString2, "11"),
    ROW("User", FontSizeUserString3, "12"),
    ROW("User", ShowDateLine, "1"),
    ROW("User", FontSizeDateLine, "8"),

    ROW_UNWRITTEN("EditRecord", AddMoreSexCategories, "1"),

    ROW("Wheels", ObjectGlyph, "Orvanum Visual"),
    ROW("Wheels", SignGlyph, "Vezuvova"),
    ROW("Wheels", HouseGlyph, "Orvanum Original Fixed"),
    ROW("Wheels", AspectGlyph, "Orvanum Visual Fixed"),
    ROW("Wheels", PlanetsOuterMarginBelt, "0.05"),
    ROW("Wheels", PlanetsInnerMarginBelt, "0.04"),
    ROW("Wheels", MarginAroundGlyphScale, "1.25"),
    ROW("Wheels", TestGlyphBackgroundFill, "1"),
    ROW("Wheels", Chart1ObjGlyphSizeNoAsp, "3.5"),
    ROW("Wheels", Chart1ObjGlyphSizeAsp, "2.75"),
    ROW("Wheels", Chart2ObjGlyphSize, "1.9"),
    ROW("Wheels", ShowProgressOnSingleChart, "1"),
    ROW("Wheels", ShowTransitOnSingleChart, "1"),
    ROW("Wheels", StartHousesAtPoint, "2"),
    ROW("Wheels", ObjectsOnOneRadius, "1"),
    ROW("Wheels", PlaceGlyphsOnWheel, "1"),
    ROW_UNWRITTEN("Wheels", ChartDrawRelativeShift, "15.5"),
    ROW_UNWRITTEN("Wheels", ChartDrawClokwise, "1"),
    ROW("Wheels", SymbolFillWheel, "1"),
    ROW("Wheels", ShowWheelDegrees, "1"),
    ROW_UNWRITTEN("Wheels", HarmonicChartDrawRelativeShift, "7.25"),
    ROW_UNWRITTEN("Wheels", HarmonicChartDrawClokwise, "1"),
    ROW("Wheels", ShowAspectsInChart, "1"),
    ROW("Wheels", ShowSectorLines, "0"),
    ROW("Wheels", SectorLineType, "3"),
    ROW("Wheels", ColorHouseCusps, "1"),
    ROW("Wheels", ShowPlanetPosDots, "1"),
    ROW("Wheels", ShowObjPosTriangles, "0"),
    ROW("Wheels", ThickLineAscLine, "0"),
    ROW("Wheels", ThickLineMCLine, "0"),
    ROW("Wheels", Chart1WheelDesignAsp, "a.w1"),
    ROW("Wheels", Chart1WheelDesignNoAsp, "b.w1"),
    ROW("Wheels", Chart1WheelDesignHarmonic, "c.w1"),
    ROW("Wheels", Chart1WheelDesignHarmonicNoAsp, "d.w1"),
    ROW("Wheels", Chart1LoadExternalDesign, "1"),
    ROW("Wheels", Chart1LoadExternalHarmonicDesign, "1"),
    ROW("Wheels", ForceMandalaStyleWheel, "0"),
    ROW("Wheels", UseSmallerCircles, "1"),
    ROW("Wheels", WhiteBackground, "0"),
    ROW("Wheels", BlackAndWhite, "1"),

    ROW("AstroGraphs", TightAspectsPromil, "300.5"),

    ROW("AspectTables", ShowAspOrbMark, "0"),
    ROW("AspectTables", PercentAspectShow, "1"),
    ROW("AspectTables", ShowAppSepMark, "0"),
    ROW_UNWRITTEN("AspectTables", ShowWWWAddressOnPrintouts, "1"),
    ROW("AspectTables", ShowLeftDwadas, "1"),
    ROW("AspectTables", ShowBottomSign, "0"),
    ROW("AspectTables", ShowBottomDecan, "1"),
    ROW("AspectTables", ShowBottomDwada, "0"),
    ROW("AspectTables", ShowAspectType, "4"),
    ROW("AspectTables", TightAspectType, "1"),
    ROW("AspectTables", ShowDateTimeLabel, "0"),
    ROW("AspectTables", ShowCopyrightInfo, "0"),
    ROW("AspectTables", ShowComplAxesPoints, "1"),
    SWITCH_ROW("AspectTables", DefActive_oSun),
    SWITCH_ROW("AspectTables", DefActive_oMoo),
    SWITCH_ROW("AspectTables", DefActive_oMer),
    SWITCH_ROW("AspectTables", DefActive_oVen),
    SWITCH_ROW("AspectTables", DefActive_oMar),
    SWITCH_ROW("AspectTables", DefActive_oJup),
    SWITCH_ROW("AspectTables", DefActive_oSat),
    SWITCH_ROW("AspectTables", DefActive_oUra),
    SWITCH_ROW("AspectTables", DefActive_oNep),
    SWITCH_ROW("AspectTables", DefActive_oPlu),
    SWITCH_ROW("AspectTables", DefActive_oPro),
    SWITCH_ROW("AspectTables", DefActive_oCer),
    SWITCH_ROW("AspectTables", DefActive_oMNo),
    SWITCH_ROW("AspectTables", DefActive_oNod),
    SWITCH_ROW("AspectTables", DefActive_ooLilith),
    SWITCH_ROW("AspectTables", DefActive_ooSelena),
    SWITCH_ROW("AspectTables", DefActive_oAsc),
    SWITCH_ROW("AspectTables", DefActive_oIC),
    SWITCH_ROW("AspectTables", DefActive_oDes),
    SWITCH_ROW("AspectTables", DefActive_oMC),
    SWITCH_ROW("AspectTables", DefActive_oVtx),

    ROW("AstroInfo", ShowHouseCuspDwada, "1"),
    ROW("AstroInfo", ShowObjectDwada, "1"),
    ROW("AstroInfo", RelativeDwadaSize, "0.6"),
    ROW("AstroInfo", ShowJulianDay, "1"),
    ROW("AstroInfo", ShowSiderealTime, "1"),
    ROW("AstroInfo", ShowDeclinations, "1"),

    {"Transits", "LastYearForProgressions", "2040", "2040",
     [] { return Text(theCS()->ConfigTransitReport.LastYearForProgressions); }, false},
    {"Transits", "LastMonthForProgressions", "6", "6",
     [] { return Text(theCS()->ConfigTransitReport.LastMonthForProgressions); }, false},
    {"Transits", "LastDayForProgressions", "15", "15",
     [] { return Text(theCS()->ConfigTransitReport.LastDayForProgressions); }, false},
    {"Transits", "ShowDateComputed", "0", "0",
     [] { return Text(theCS()->ConfigTransitReport.ShowDateComputed); }, false},

    ROW_UNWRITTEN("Log", LogFilename, "my.log"),
    ROW("Log", AppendToLog, "1"),
    ROW_UNWRITTEN("Log", KeepLogOpen, "1"),
    ROW("Log", LogLine, "1"),
    ROW("Log", LogDate, "0"),
    // LogMSecs is read only while LogTime is on, and the key's missing value is on.
    {"Log", "LogTime", "1", "1", [] { return Text(theCS()->LogTime); }, true,
           "LogMSecs needs LogTime on"},
    ROW("Log", LogMSecs, "1"),
    ROW("Log", LogOpenApp, "1"),
    ROW("Log", LogCloseApp, "1"),
    ROW("Log", LogOpenChart1, "1"),
    ROW("Log", LogOpenChart1TwoZodiacs, "1"),
    ROW("Log", LogOpenChart1ZodiacDwadas, "1"),
    ROW_UNWRITTEN("Log", LogOpenChart1AspFigure, "1"),
    ROW_UNWRITTEN("Log", LogOpenChart1PlanetaricStatic, "1"),
    ROW_UNWRITTEN("Log", LogOpenChart1Dwadas, "1"),
    ROW_UNWRITTEN("Log", LogOpenChart1Harmonic, "1"),
    ROW("Log", LogOpenChart2, "1"),
    ROW_UNWRITTEN("Log", LogAspFigures, "1"),
    ROW_UNWRITTEN("Options", EnableInterpret, "1"),
    ROW_UNWRITTEN("Options", InterpretTextsPath, "texts"),
    ROW_UNWRITTEN("Options", EnableWWWExport, "1"),

    ROW("ProgramSettings", ShowSimpleAstroClock, "1"),
    ROW("ProgramSettings", ShowOnlyNatalChartsInMainTab, "1"),
    ROW("ProgramSettings", AddRecordToBufferAsLast, "0"),
    ROW("ProgramSettings", FirstChartFromBuffer, "0"),
    ROW("ProgramSettings", SkipEditTownFields, "1"),
    ROW_UNWRITTEN("ProgramSettings", ActiveCountry, "3"),
    ROW("SavedDynamicSettings", SaveLastTimeGeoStepMode, "2"),
    ROW_UNWRITTEN("SavedDynamicSettings", BasicTimeLastStepUsed, "6"),
    ROW_UNWRITTEN("SavedDynamicSettings", SlippedTimeLastStepUsed, "11"),
    ROW_UNWRITTEN("SavedDynamicSettings", BasicGeoLastStepUsed, "3"),
    ROW("ProgramSettings", SingleChartInfoAtLeft, "1"),
    ROW("ProgramSettings", ChartInfosOnBothSides, "1"),
    ROW("ProgramSettings", CoordsCenter, "1"),
    ROW("ProgramSettings", CoordsCenterBody, "5"),
    ROW("ProgramSettings", EnableDirections, "0"),
    ROW("ProgramSettings", EnablePrimaryDirections, "0"),
    ROW("ProgramSettings", EnableConverseForward, "0"),
    ROW("ProgramSettings", EnableFixedStars, "0"),
    ROW("ProgramSettings", EnableArabianParts, "0"),
    ROW("ProgramSettings", CustomInfoFontSize, "3"),
    ROW("ProgramSettings", ShowNatalDataWithProgressed, "0"),
    ROW("ProgramSettings", ShowYearLongitude, "0"),
    ROW("ProgramSettings", ShowTypeOfEvent, "1"),
    ROW("ProgramSettings", ShowDayOfWeek, "0"),
    ROW("ProgramSettings", DayOfWeekInNewLine, "1"),
    ROW("ProgramSettings", ShowNamesInOneLine, "0"),
    ROW("ProgramSettings", ShowGeoDataInOneLine, "0"),
    ROW("ProgramSettings", HideStandardPlaneType, "0"),
    ROW("ProgramSettings", HideStandardCoordsCenter, "0"),
    ROW("ProgramSettings", HideStandardPositionType, "0"),
    ROW("ProgramSettings", ShowObjPosAsZodiacPosInSectors, "0"),
    ROW("ProgramSettings", ShowAcceptAsOK, "0"),
    ROW("ProgramSettings", TPDDialogLayout, "2"),
    ROW("ProgramSettings", UseGifExportExternalPaths, "1"),
    ROW("ProgramSettings", DrawPointAsLine, "1"),

    {"Geographic coords", "TownName", "Krakow", "Krakow/Krakow",
     [] { return DefaultTownName + "/" + Clock1TownName; }},
    {"Geographic coords", "Latitude", "50N04", "50N04/50N04",
     [] { return DefaultLatitude + "/" + Clock1Latitude; }},
    {"Geographic coords", "Longitude", "19E56", "19E56/19E56",
     [] { return DefaultLongitude + "/" + Clock1Longitude; }},
    {"Geographic coords", "TimeZone", "2.50", "2.5/2.5",
     [] { return DefaultTimeZone + "/" + Clock1TimeZone; }},
    {"Geographic coords", "ComputerTimeZone", "0", "0", [] { return Text(DefaultComputerTimeZone); }},
    {"Geographic coords", "CountryIdx", "4", "4", [] { return Text(DefaultCountryIdx); }},
    {"Geographic coords", "StateIdx", "2", "2", [] { return Text(DefaultStateIdx); }},
    {"Geographic coords", "CountyIdx", "3", "3", [] { return Text(DefaultCountyIdx); }},
    {"Geographic coords", "TownIdx", "7", "7", [] { return Text(DefaultTownIdx); }},
    {"Geographic coords", "VariantIdx", "1", "1", [] { return Text(DefaultVariantIdx); }},
    {"Clock2", "TownName", "Gdansk", "Gdansk", [] { return Clock2TownName; }, false},
    {"Clock2", "Latitude", "54N21", "54N21", [] { return Clock2Latitude; }, false},
    {"Clock2", "Longitude", "18E39", "18E39", [] { return Clock2Longitude; }, false},
    {"Clock2", "TimeZone", "-3", "-3", [] { return Clock2TimeZone; }, false},
    {"Clock3", "TownName", "Lima", "Lima", [] { return Clock3TownName; }, false},
    {"Clock3", "Latitude", "12S03", "12S03", [] { return Clock3Latitude; }, false},
    {"Clock3", "Longitude", "77W03", "77W03", [] { return Clock3Longitude; }, false},
    {"Clock3", "TimeZone", "-5", "-5", [] { return Clock3TimeZone; }, false},

    {"FileExportPath", "chart", "/exports/", "/exports/",
     [] { return theCS()->GetExportDriveRootPath("Chart"); }, false},
    {"UrlExportPath", "chart", "https://example.org/c/", "https://example.org/c/",
     [] { return theCS()->GetExportUrlRootPath("CHART"); }, false},

    {"ActiveObjectsUser", "Quaoar", "0", "0",
     [] { return Text(theVirtObjRecs()->Rec(0)->ActiveState); }},
};

#undef ROW
#undef ROW_UNWRITTEN
#undef SWITCH_ROW

}  // namespace

// The result depends on the moment of the call, since a switch that is on now is stored as "0".
// Build the list from the start-up state, before loading the file it describes, and keep it for
// the comparison: a second list built after loading would have the switches flipped back. The
// readers look at live state, so the same rows give the loaded values when they are called later.
std::vector<KeyRow> EveryKey() {
  std::vector<KeyRow> rows;
  for (const FixedRow& f : kFixedRows) {
    // The reader runs here only for rows without a fixed text. For a switch that is on it returns
    // "1", the comparison is true and Flipped gives "0"; any other text counts as off and gives
    // "1".
    const std::string stored = f.stored ? f.stored : Flipped(f.loaded() == "1");
    // A null `expected` falls back to the computed text, so a switch must load as exactly what was
    // stored. The KeyRow constructor turns the char pointers into strings and wraps the function
    // pointer in a std::function. savedAs is left empty, which means a writer stores the loaded
    // value.
    rows.push_back({f.section, f.key, stored, f.expected ? f.expected : stored, f.loaded, f.written,
                    f.sameAsMissing});
  }

  // [ActivePlanes]: entry 0 of each array is forced on after loading.
  for (int i = 0; i < TChartSettings::kPurePlanes; ++i) {
    // The index is appended to each name to form the key, such as PurePlane0 and TradPlaneAsSigns0
    // in the first pass of the outer loop. The same name selects the array in the reader, so a
    // further name here needs its own branch there; without one it would read PurePlaneAsSigns.
    for (const std::string name : {"PurePlane", "TradPlaneAsSigns", "PurePlaneAsSigns"}) {
      // Captures copies of the name and the index, because the reader is kept in the row and
      // called after both loop variables are gone.
      auto value = [name, i] {
        // Fetched on each call instead of being captured, so that the row holds no pointer to a
        // settings object.
        const TChartSettings* cs = theCS();
        const bool* arr = name == "PurePlane" ? cs->PurePlane
                          : name == "TradPlaneAsSigns" ? cs->TradPlaneAsSigns
                                                       : cs->PurePlaneAsSigns;
        return Text(arr[i]);
      };
      // The reader already serves here, before loading, to learn the present value that the stored
      // text must oppose.
      const bool builtIn = value() == "1";
      // After the first entry, the opposite of the present value is both stored and expected.
      // Entry 0 does not follow the file: if the switch is on now, "0" is stored and "1" is still
      // expected. That can equal the value of a missing key, so the row gives a reason in
      // sameAsMissing.
      rows.push_back({"ActivePlanes", name + std::to_string(i), Flipped(builtIn),
                      i == 0 ? "1" : Flipped(builtIn), value, true, i == 0 ? "entry 0 is forced on" : ""});
    }
  }
  // [SignRulers]: any object 1..98.
  for (int sign = 1; sign <= 12; ++sign)
    rows.push_back({"SignRulers", TQorActiveObjects::GetSignNameEn(sign), Text(20 + sign), Text(20 + sign),
                    [sign] { return Text(TQorActiveObjects::rules[sign]); }});
  // The house-system switches of the pickers.
  struct Switch {
    // Spelled like the global it belongs to.
    const char* key;
    // Points to an int, not a bool, so Text prints the number itself: a loaded switch must be
    // exactly 1 or 0 to match, and a value such as 2 would not.
    int* target;
  };
  // Holding addresses lets one loop both read the present value and build a reader. Name and
  // address must agree, or the row would store one switch and look at another. The globals outlive
  // this local array, so the readers may keep the addresses.
  const Switch switches[] = {
      {"EnableHSPlacidus", &EnableHSPlacidus},     {"EnableHSKoch", &EnableHSKoch},
      {"EnableHSRegiomontanus", &EnableHSRegiomontanus}, {"EnableHSCampanus", &EnableHSCampanus},
      {"EnableHSPorphyry", &EnableHSPorphyry},     {"EnableHSTopocentric", &EnableHSTopocentric},
      {"EnableHSMeridian", &EnableHSMeridian},     {"EnableHSMorinus", &EnableHSMorinus},
      {"EnableHSNeoPorphyry", &EnableHSNeoPorphyry}, {"EnableHSAlcabitius", &EnableHSAlcabitius},
      {"EnableHSEqualAsc", &EnableHSEqualAsc},     {"EnableHSEqualMC", &EnableHSEqualMC},
      {"EnableHSWhole", &EnableHSWhole},           {"EnableHSWholeSun", &EnableHSWholeSun},
      {"EnableHSVehlow", &EnableHSVehlow},         {"EnableHSPellarin", &EnableHSPellarin},
      {"EnableHSAPC", &EnableHSAPC},               {"EnableHSHorizon", &EnableHSHorizon},
      {"EnableHSNaturalGraduation", &EnableHSNaturalGraduation}, {"EnableHSVedic", &EnableHSVedic},
      {"EnableHSShripati", &EnableHSShripati},     {"EnableHSVedicPlacidus", &EnableHSVedicPlacidus},
      {"EnableHSVedicCorvatine", &EnableHSVedicCorvatine}, {"EnableHSGauquelin", &EnableHSGauquelin},
      {"EnableHSNull", &EnableHSNull}};
  // The reader copies the pointer out of `s` and keeps no reference to `s`, since the array ends
  // with this function. The comparison with 0 makes any nonzero present value count as on, so that
  // "0" is stored for it.
  for (const Switch& s : switches)
    rows.push_back({"General", s.key, Flipped(*s.target != 0), Flipped(*s.target != 0),
                    [t = s.target] { return Text(*t); }});

  // [ActiveObjects]: the group switches and objects 0..74.
  for (int g = 0; g < kActiveGroupCount; ++g) {
    // Computed once and used for both texts, so that stored and expected cannot drift apart.
    const std::string v = Flipped(TQorActiveObjects::global_ActiveGroup[g]);
    // Key and target share the index g, so ActiveGroupKeys and global_ActiveGroup must keep the
    // same order.
    rows.push_back({"ActiveObjects", TQorActiveObjects::ActiveGroupKeys[g], v, v,
                    [g] { return Text(TQorActiveObjects::global_ActiveGroup[g]); }});
  }
  // Stops before index 75, the slot of the virtual body; the active state of that body has its own
  // row under ActiveObjectsUser.
  for (int n = 0; n < 75; ++n) {
    // An object active by default gets "0" and an inactive one "2", so the stored text opposes the
    // default in both cases. Storing 2 rather than 1 also requires the number itself to survive
    // loading, not merely on or off.
    const std::string v = Text(TQorActiveObjects::GetDefaultActive(n) ? 0 : 2);
    // `true` and the empty reason repeat the defaults only to reach the last parameter, savedAs.
    // For Earth the load must still give v; only the text that a writer puts back differs.
    rows.push_back({"ActiveObjects", TQorActiveObjects::GetObjEngName(n), v, v,
                    [n] { return Text(TQorActiveObjects::global_active[n]); }, true, "",
                    n == oEar ? "1" : ""});  // Earth is always stored as active
  }
  // [ObjectWeights]: objects 0..74 and the one defined virtual body.
  for (int n = 0; n < 76; ++n) {
    // Each object gets its own weight, so a value that lands at a neighbour's index is noticed:
    // 0.3 for object 0, 0.301 for object 1, 0.375 for index 75. The divisor has to be a double,
    // because integer division would give 0 for every n here and make all the weights equal.
    const std::string v = Text(0.3 + n / 1000.0);
    // GetObjEngName is asked only for indexes below 75. The key at 75 is the name given in
    // kBodies, so the two must change together.
    rows.push_back({"ObjectWeights", n < 75 ? TQorActiveObjects::GetObjEngName(n) : "Quaoar", v, v,
                    [n] { return Text(TQorActiveObjects::globalplanetweight[n]); }});
  }
  // [ActiveAspects]: the nine group switches and kinds 1..19.
  const char* const groups[9] = {"ActiveMainGroup",     "ActiveMainHard",      "ActiveMainSoft",
                                 "ActiveMainDisturb",   "ActiveMinorGroup",    "ActiveMinorHard",
                                 "ActiveMinorQuintile", "ActiveMinorSeptile",  "ActiveMinorNovile"};
  // The index ties `groups` to TablesSnapshot::AspectGroup, which lists the same nine switches in
  // the same order. Reordering one without the other would make a row name one switch and read
  // another.
  for (int g = 0; g < 9; ++g) {
    // Reads the global through the pointer before loading; the reader in the row asks for the
    // pointer again and so sees what the load left there.
    const std::string v = Flipped(*TablesSnapshot::AspectGroup(g));
    rows.push_back({"ActiveAspects", groups[g], v, v, [g] { return Text(*TablesSnapshot::AspectGroup(g)); }});
  }
  // Indexed by aspect kind, so kinds[3] names the switch global_active_aspect[3]; the order is
  // that of the table, not of the angles. Entry 0 is null and only keeps the numbering. The keys
  // of the sevenths have to stay literal: 360/7 is 51.428... and is rounded to 51_43, but
  // 102.857... is cut to 102_85, so no single rounding rule yields them.
  const char* const kinds[20] = {nullptr,      "0degrees",      "180degrees",    "90degrees",
                                 "120degrees", "60degrees",     "150degrees",    "30degrees",
                                 "45degrees",  "135degrees",    "72degrees",     "144degrees",
                                 "36degrees",  "108degrees",    "51_43degrees",  "102_85degrees",
                                 "154_29degrees", "40degrees",  "80degrees",     "160degrees"};
  // Starts at 1 because building a string from the null entry 0 would be undefined behaviour.
  for (int k = 1; k < 20; ++k) {
    const std::string v = Flipped(TChartAspects::global_active_aspect[k]);
    rows.push_back({"ActiveAspects", kinds[k], v, v, [k] { return Text(TChartAspects::global_active_aspect[k]); }});
  }
  // The three orb tables.
  const char* const orbKeys[20] = {nullptr,      "Orb_0_deg",      "Orb_180_deg",    "Orb_90_deg",
                                   "Orb_120_deg", "Orb_60_deg",    "Orb_150_deg",    "Orb_30_deg",
                                   "Orb_45_deg",  "Orb_135_deg",   "Orb_72_deg",     "Orb_144_deg",
                                   "Orb_36_deg",  "Orb_108_deg",   "Orb_51_43_deg",  "Orb_102_85_deg",
                                   "Orb_154_29_deg", "Orb_40_deg", "Orb_80_deg",     "Orb_160_deg"};
  // Must follow the numbering of TablesSnapshot::Orbs: 0 is singleorb, 1 is compareorb and 2 is
  // transitorb.
  const char* const orbSections[3] = {"NatalAspectOrbs", "CompareAspectOrbs", "TransitAspectOrbs"};
  // Three tables of 19 kinds give 57 rows. The same 19 keys recur in each section, so only the
  // section tells the tables apart in the file.
  for (int s = 0; s < 3; ++s)
    for (int k = 1; k < 20; ++k) {
      // Runs from 9.75 (s = 0, k = 1) down to 3.25 (s = 2, k = 19). Values differ within a table,
      // and at one k they differ between the tables, so a mixed-up kind or table shows. The same
      // number does recur across tables at another k: 8.75 is both s = 0, k = 5 and s = 1, k = 1.
      // Quarters are exact in binary, so no rounding enters the text.
      const std::string v = Text(10.0 - s - k * 0.25);
      // Both indexes are captured by value, and Orbs(s) is resolved when the reader is called.
      rows.push_back({orbSections[s], orbKeys[k], v, v, [s, k] { return Text(TablesSnapshot::Orbs(s)[k]); }});
    }
  // The rows own their strings, and the readers hold copies, so nothing in them refers to the
  // local tables. sameAsMissing stays a bare pointer, which works because the reasons are string
  // literals.
  return rows;
}

// Nothing is escaped, trimmed or checked for duplicates: the stored text " pl ;Polish" becomes the
// line "UILanguage= pl ;Polish", and a key named by two rows is written twice. No rows give an
// empty text.
std::string FileOf(const std::vector<KeyRow>& rows, const std::string& eol) {
  // Keeps the sections in the order of their first row, which the map cannot do because it sorts
  // by name.
  std::vector<std::string> order;
  std::map<std::string, std::string> body;
  for (const KeyRow& r : rows) {
    // Has to come before the append below, whose operator[] creates the entry; after it, count
    // would be 1 for every section and `order` would stay empty.
    if (!body.count(r.section)) order.push_back(r.section);
    body[r.section] += r.key + "=" + r.stored + eol;
  }
  std::string text;
  // Every name in `order` has an entry in `body`, so the lookup adds none. Sections follow each
  // other without a blank line, and each line, headings included, ends with `eol`.
  for (const std::string& s : order) text += "[" + s + "]" + eol + body[s];
  return text;
}

}  // namespace settingstest
