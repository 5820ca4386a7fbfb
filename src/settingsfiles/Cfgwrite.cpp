// The configuration writer: the settings and the process-wide tables they own go into
// "Orvana.cfg" in one replacement of the file. It writes some keys no loader reads and
// leaves some keys the loaders read untouched.
#include "AstroGraph/Colors.h"
#include "AstroGraph/views/Comboboxhousesystem.h"
#include "calc/Activeobjs.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "platform/Paths.h"
#include "settingsfiles/Cfgfile.h"

namespace {

// Steps 1 to 10 of the writing order.
const cfg::Out kProgramToComputations[] = {
    CS_OUT("ProgramSettings", ShowSimpleAstroClock),
    CS_OUT("ProgramSettings", ShowOnlyNatalChartsInMainTab),
    CS_OUT("ProgramSettings", AddRecordToBufferAsLast),
    CS_OUT("ProgramSettings", FirstChartFromBuffer),
    CS_OUT("ProgramSettings", EnableDirections),
    CS_OUT("ProgramSettings", EnablePrimaryDirections),
    CS_OUT("ProgramSettings", EnableConverseForward),
    CS_OUT("ProgramSettings", EnableFixedStars),
    CS_OUT("ProgramSettings", EnableArabianParts),
    CS_OUT("ProgramSettings", SkipEditTownFields),
    CS_OUT("SavedDynamicSettings", SaveLastTimeGeoStepMode),
    CS_OUT("ProgramSettings", SingleChartInfoAtLeft),
    CS_OUT("ProgramSettings", ChartInfosOnBothSides),
    CS_OUT("ProgramSettings", CustomInfoFontSize),
    CS_OUT("ProgramSettings", ShowNatalDataWithProgressed),
    CS_OUT("ProgramSettings", ShowYearLongitude),
    CS_OUT("ProgramSettings", ShowTypeOfEvent),
    CS_OUT("ProgramSettings", ShowDayOfWeek),
    CS_OUT("ProgramSettings", DayOfWeekInNewLine),
    CS_OUT("ProgramSettings", ShowNamesInOneLine),
    CS_OUT("ProgramSettings", ShowGeoDataInOneLine),
    CS_OUT("ProgramSettings", HideStandardPlaneType),
    CS_OUT("ProgramSettings", HideStandardCoordsCenter),
    CS_OUT("ProgramSettings", HideStandardPositionType),
    CS_OUT("ProgramSettings", ShowObjPosAsZodiacPosInSectors),
    CS_OUT("ProgramSettings", CoordsCenter),
    CS_OUT("ProgramSettings", CoordsCenterBody),
    CS_OUT("Startup", MainWindowMaximized),
    CS_OUT("Startup", MainWindowHeight),
    CS_OUT("Startup", MainWindowWidth),
    {"Language", "UILanguage", CS_GLOBAL(Qor_UILanguage)},
    CS_OUT("Startup", LoadIconsFromFile),
    CS_OUT("Startup", LoadMainMenuFromFile),
    CS_OUT("Startup", VerticalMenusLayout),
    CS_OUT("Startup", ToolBarSettingsOrientation),
    CS_OUT("CofirmationOnClose", CloseApplication),
    CS_OUT("CofirmationOnClose", CloseTransitList),
    CS_OUT("Database", ShowAllDatabases),
    CS_OUT("Database", ShowMiniWheel),
    CS_OUT("Database", TurnOnMiniWheel),
    CS_OUT("Database", WheelAtLeft),
    CS_OUT("Database", WheelAtTop),
    CS_OUT("Database", ShowProgressTab),
    CS_OUT("Database", ShowCompositeTab),
    CS_OUT("Database", ShowCommandPanel),
    CS_OUT("Database", PersonSortIndex),
    CS_OUT("Database", WndDefWidth),
    CS_OUT("Database", WndDefHeight),
    CS_OUT("Database", WheelWidth),
    CS_OUT("Database", WheelHeight),
    CS_OUT("Database", WndMaximizedWheelWidth),
    CS_OUT("Database", WndMaximizedWheelHeight),
    CS_OUT("Wheels", Chart1ObjGlyphSizeNoAsp),
    CS_OUT("AstroComputations", EpochOfAyanamsa),
    CS_OUT("AstroComputations", AyanamsaAtEpoch),
    CS_OUT("AstroComputations", EpochOfEquatorialAyanamsa),
    CS_OUT("AstroComputations", EquatorialAyanamsaAtEpoch),
};

// Steps 12 to 14 (the computer-time-zone switch follows them).
const cfg::Out kDefinitionsToPlace[] = {
    CS_OUT("Custom object definitions", ObjDefsFileName),
    CS_OUT("User", ShowUserInfoAndDate),
    CS_OUT("User", MaxLengthUserString1),
    CS_OUT("User", MaxLengthUserString2),
    CS_OUT("User", MaxLengthUserString3),
    CS_OUT("User", UserString1),
    CS_OUT("User", UserString2),
    CS_OUT("User", UserString3),
    CS_OUT("User", ShowUserString1),
    CS_OUT("User", ShowUserString2),
    CS_OUT("User", ShowUserString3),
    CS_OUT("User", FontSizeUserString1),
    CS_OUT("User", FontSizeUserString2),
    CS_OUT("User", FontSizeUserString3),
    CS_OUT("User", ShowDateLine),
    CS_OUT("User", FontSizeDateLine),
    {"Geographic coords", "TownName", CS_GLOBAL(DefaultTownName)},
    {"Geographic coords", "Latitude", CS_GLOBAL(DefaultLatitude)},
    {"Geographic coords", "Longitude", CS_GLOBAL(DefaultLongitude)},
    {"Geographic coords", "TimeZone", CS_GLOBAL(DefaultTimeZone)},
    {"Geographic coords", "CountryIdx", CS_GLOBAL(DefaultCountryIdx)},
    {"Geographic coords", "StateIdx", CS_GLOBAL(DefaultStateIdx)},
    {"Geographic coords", "CountyIdx", CS_GLOBAL(DefaultCountyIdx)},
    {"Geographic coords", "TownIdx", CS_GLOBAL(DefaultTownIdx)},
    {"Geographic coords", "VariantIdx", CS_GLOBAL(DefaultVariantIdx)},
};

// Step 15 before the house-system switches.
const cfg::Out kGeneral[] = {
    CS_OUT("General", ObjPosStrType),
    CS_OUT("General", ShowDateSeconds),
    CS_OUT("General", ShowObjSeconds),
    CS_OUT("General", ShowCuspSeconds),
    CS_OUT("General", HouseSystem),
    CS_OUT("General", HousesDwada),
    {"General", "HSHousesSortType", CS_GLOBAL(HSHousesSortType)},
};

// Steps 17 to 20.
const cfg::Out kPositionsToInfo[] = {
    CS_OUT("General", TruePositions),
    CS_OUT("General", TopoPositions),
    CS_OUT("Wheels", Chart1WheelDesignAsp),
    CS_OUT("Wheels", Chart1WheelDesignNoAsp),
    CS_OUT("Wheels", Chart1WheelDesignHarmonic),
    CS_OUT("Wheels", Chart1WheelDesignHarmonicNoAsp),
    CS_OUT("Wheels", Chart1LoadExternalDesign),
    CS_OUT("Wheels", Chart1LoadExternalHarmonicDesign),
    CS_OUT("Wheels", ForceMandalaStyleWheel),
    CS_OUT("Wheels", UseSmallerCircles),
    CS_OUT("Wheels", WhiteBackground),
    CS_OUT("Wheels", BlackAndWhite),
    CS_OUT("Wheels", StartHousesAtPoint),
    CS_OUT("Wheels", ObjectsOnOneRadius),
    CS_OUT("Wheels", PlaceGlyphsOnWheel),
    CS_OUT("Wheels", ShowAspectsInChart),
    CS_OUT("Wheels", ShowWheelDegrees),
    CS_OUT("Wheels", SymbolFillWheel),
    CS_OUT("Wheels", ShowSectorLines),
    CS_OUT("Wheels", SectorLineType),
    CS_OUT("Wheels", ColorHouseCusps),
    CS_OUT("Wheels", ThickLineAscLine),
    CS_OUT("Wheels", ThickLineMCLine),
    CS_OUT("Wheels", ShowPlanetPosDots),
    CS_OUT("Wheels", ShowObjPosTriangles),
    CS_OUT("Wheels", ObjectGlyph),
    CS_OUT("Wheels", SignGlyph),
    CS_OUT("Wheels", HouseGlyph),
    CS_OUT("Wheels", AspectGlyph),
    CS_OUT("Wheels", MarginAroundGlyphScale),
    CS_OUT("Wheels", PlanetsOuterMarginBelt),
    CS_OUT("Wheels", PlanetsInnerMarginBelt),
    CS_OUT("Wheels", TestGlyphBackgroundFill),
    CS_OUT("Wheels", Chart1ObjGlyphSizeNoAsp),
    CS_OUT("Wheels", Chart1ObjGlyphSizeAsp),
    CS_OUT("Wheels", Chart2ObjGlyphSize),
    CS_OUT("Wheels", ShowProgressOnSingleChart),
    CS_OUT("Wheels", ShowTransitOnSingleChart),
    CS_OUT("AspectTables", ShowAppSepMark),
    CS_OUT("AspectTables", ShowAspOrbMark),
    CS_OUT("AspectTables", PercentAspectShow),
    CS_OUT("AstroGraphs", TightAspectsPromil),
    CS_OUT("AspectTables", ShowLeftDwadas),
    CS_OUT("General", Sign2PhaseName),
    CS_OUT("AspectTables", ShowBottomSign),
    CS_OUT("AspectTables", ShowBottomDecan),
    CS_OUT("AspectTables", ShowBottomDwada),
    CS_OUT("AspectTables", ShowAspectType),
    CS_OUT("AspectTables", TightAspectType),
    CS_OUT("AspectTables", ShowDateTimeLabel),
    CS_OUT("AspectTables", ShowCopyrightInfo),
    CS_OUT("AspectTables", ShowComplAxesPoints),
    CS_OUT("AspectTables", DefActive_oSun),
    CS_OUT("AspectTables", DefActive_oMoo),
    CS_OUT("AspectTables", DefActive_oMer),
    CS_OUT("AspectTables", DefActive_oVen),
    CS_OUT("AspectTables", DefActive_oMar),
    CS_OUT("AspectTables", DefActive_oJup),
    CS_OUT("AspectTables", DefActive_oSat),
    CS_OUT("AspectTables", DefActive_oUra),
    CS_OUT("AspectTables", DefActive_oNep),
    CS_OUT("AspectTables", DefActive_oPlu),
    CS_OUT("AspectTables", DefActive_oPro),
    CS_OUT("AspectTables", DefActive_oCer),
    CS_OUT("AspectTables", DefActive_oMNo),
    CS_OUT("AspectTables", DefActive_oNod),
    CS_OUT("AspectTables", DefActive_ooLilith),
    CS_OUT("AspectTables", DefActive_ooSelena),
    CS_OUT("AspectTables", DefActive_oAsc),
    CS_OUT("AspectTables", DefActive_oIC),
    CS_OUT("AspectTables", DefActive_oDes),
    CS_OUT("AspectTables", DefActive_oMC),
    CS_OUT("AspectTables", DefActive_oVtx),
    CS_OUT("AstroInfo", ShowHouseCuspDwada),
    CS_OUT("AstroInfo", ShowObjectDwada),
    CS_OUT("AstroInfo", RelativeDwadaSize),
    CS_OUT("AstroInfo", ShowJulianDay),
    CS_OUT("AstroInfo", ShowSiderealTime),
    CS_OUT("AstroInfo", ShowDeclinations),
};

// Steps 22 and 23.
const cfg::Out kLogAndProgram[] = {
    CS_OUT("Log", LogLine),
    CS_OUT("Log", AppendToLog),
    CS_OUT("Log", LogDate),
    CS_OUT("Log", LogTime),
    CS_OUT("Log", LogMSecs),
    CS_OUT("Log", LogOpenApp),
    CS_OUT("Log", LogCloseApp),
    CS_OUT("Log", LogOpenChart1),
    CS_OUT("Log", LogOpenChart1TwoZodiacs),
    CS_OUT("Log", LogOpenChart1ZodiacDwadas),
    CS_OUT("Log", LogOpenChart2),
    CS_OUT("ProgramSettings", ShowAcceptAsOK),
    CS_OUT("ProgramSettings", TPDDialogLayout),
    CS_OUT("ProgramSettings", UseGifExportExternalPaths),
    CS_OUT("ProgramSettings", DrawPointAsLine),
};

}  // namespace

// Puts the settings into one ini object in a fixed order: four key tables, with hand-written steps
// between them for values that need a conversion, a loop or a side effect. The members changed and
// the colours reloaded along the way stay so even if the file is not replaced in the end.
void TChartSettings::WriteProgramSettings() {
  // The result tells whether the edit went through, and the last step of the method depends on it.
  // The callback captures by reference, so it works on the live settings and not on a snapshot.
  const bool saved = cfg::EditCfgFile(cfg::UnexpectedError("WriteProgramSettings()"), [&](host::TCustomIniFile& ini) {
    // Read by no loader.
    ini.WriteBool("ProgramSettings", "ShowAppToolBar", true);
    // This table already holds Chart1ObjGlyphSizeNoAsp, which kPositionsToInfo writes again under
    // the same section and key; the later write is the one that stands.
    cfg::WriteKeys(ini, *this, kProgramToComputations);
    // Step 11, between the first two tables. The name stands apart from them because the
    // backgrounds are reloaded from that file along with it.
    ini.WriteString("Color definitions", "ColorDefsFile", ColorDefsFile);
    // Saving also reloads the colours, so a newly chosen definition file takes effect without a
    // restart. The calls mirror those in GetDataFromIniFile: true for the white background, false
    // for the black one. Both run inside the callback, before it is known whether the save
    // succeeds.
    theWhiteBcg()->ReadFromFile(true, ColorDefsFile);
    theBlackBcg()->ReadFromFile(false, ColorDefsFile);
    // Writes the default place but not the places of clocks 2 and 3. Those sections are read by
    // GetDataFromIniFile and appear in none of the tables here, so a change to these clocks is not
    // saved by this method.
    cfg::WriteKeys(ini, *this, kDefinitionsToPlace);
    // The member is a number used as a switch. Any non-zero value is written as true and comes
    // back as 1 on the next load, so a 2 would not survive the round trip.
    ini.WriteBool("Geographic coords", "ComputerTimeZone", DefaultComputerTimeZone != 0);
    cfg::WriteKeys(ini, *this, kGeneral);
    // These keys share the "General" section with the table before them, so a new switch must not
    // reuse one of its names. Each row brings a pointer to its switch, which is dereferenced
    // untested: a row without a target would crash the save.
    for (const cfg::HouseSwitchKey& k : cfg::HouseSwitchKeys()) ini.WriteInteger("General", k.key, *k.target);
    // Takes the overload with a file, so the rulers join the edit already under way. The overload
    // without arguments would start a second edit of the same file inside this one. A failure in
    // there is reported and not passed on, so the steps below still run.
    WriteRulerships(&ini);
    cfg::WriteKeys(ini, *this, kPositionsToInfo);
    // Entry 0 of the three plane arrays is forced on, in the live settings as well as in the file.
    // It has to happen before the next step, which writes the switches as it finds them;
    // afterwards the file could still hold a false.
    PurePlane[0] = TradPlaneAsSigns[0] = PurePlaneAsSigns[0] = true;
    // The walker supplies both the key and the switch, so the key names are not repeated here. The
    // switch arrives by reference, but this callback only reads it.
    cfg::ForEachPlaneSwitch(*this, [&](const std::string& key, bool& on) { ini.WriteBool("ActivePlanes", key, on); });
    cfg::WriteKeys(ini, *this, kLogAndProgram);
  });
  // Runs after the callback has finished and only if the save succeeded, so that anything it takes
  // from the file is already the new content. After a failed save the house-system list is left as
  // it was.
  if (saved) InitComboBoxHouseSystemDefaults();
}

// Writes the rulers into an ini object that belongs to the caller and does not save it; that is
// left to the edit around the call. A null pointer is accepted and does nothing.
void TChartSettings::WriteRulerships(host::TCustomIniFile* file) {
  if (!file) return;
  // Signs count from 1, so rules[0] is never written and the array needs at least 13 elements.
  for (int sign = 1; sign <= 12; ++sign) {
    // Although the try is inside the loop, both handlers return, so the first failure ends the
    // work with a single box instead of up to twelve. If sign 5 fails, signs 1 to 4 are already in
    // the ini object and signs 5 to 12 keep what the file had.
    try {
      // The key is the sign's name from GetSignNameEn, the value its entry in the process-wide
      // rules table. Changing one of those names would leave the ruler stored under the old key
      // behind.
      file->WriteInteger("SignRulers", TQorActiveObjects::GetSignNameEn(sign), TQorActiveObjects::rules[sign]);
    } catch (const std::exception& e) {
      // A standard exception can add its reason to the message. The handler below catches
      // everything else and has only the fixed text to show.
      cfg::ErrorBox(cfg::WithReason("TChartSettings::WriteRulerships(...) - unexpected error! ", e));
      // A plain return, so the caller does not learn of the failure and the surrounding edit goes
      // on to save the signs written so far.
      return;
    } catch (...) {
      cfg::ErrorBox("TChartSettings::WriteRulerships(...) - unexpected error! ");
      return;
    }
  }
}

// Saves the rulers alone, in an edit of its own, for use when no ini object is open. Inside a
// running edit, call the overload with a file instead.
void TChartSettings::WriteRulerships() {
  // Errors have two ways out with the same wording: those from writing a sign are reported by the
  // other overload, those from the edit itself by EditCfgFile. The address of ini is never null,
  // so the guard there does not apply.
  cfg::EditCfgFile("TChartSettings::WriteRulerships(...) - unexpected error! ",
                   [&](host::TCustomIniFile& ini) { WriteRulerships(&ini); });
}

// No box: a failed erasure is logged with its reason.
void TChartSettings::EraseIniOldSections() {
  // A TIniFile works on the file directly, so the erasures need no UpdateFile call, unlike the
  // TMemIniFile used by the loaders.
  host::TIniFile ini(host::ExeDir() + "Orvana.cfg");
  // Note the spelling: "GeographicCoords" is erased, while the section in use is "Geographic
  // coords", with a space and a small c. Putting that one in this list would delete the user's
  // default place.
  for (const char* section : {"GeographicCoords", "AstroSymbolEncodingsFont0"}) {
    // One try per section, so that trouble with the first does not keep the second from being
    // erased.
    try {
      ini.EraseSection(section);
    } catch (const std::exception& e) {
      // The section is wrapped in a std::string because a literal and a char pointer cannot be
      // added. The log then reads, for example, "[GeographicCoords] was not erased:" followed by
      // the reason.
      utl_AddErrLogLine("TChartSettings::EraseIniOldSections() --> [" + std::string(section) +
                        "] was not erased: " + e.what());
    } catch (...) {
    }
  }
}
