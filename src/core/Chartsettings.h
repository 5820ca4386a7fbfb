// The process-wide settings object: every program option with its built-in default.
// Fields are named by their configuration-file keys; loading and saving them is the
// settings-file layer's work (src/settingsfiles), whose member functions are declared in the
// marked block below and defined in that folder. Init also sets the house-system picker's
// switches, which live above core and are reached through core/NeighbourData.h.
#pragma once
#include <cstdint>
#include <string>

namespace host {
class TCustomIniFile;
}

// Defaults of the transit and progression report.
struct TConfigTransitReport {
  TConfigTransitReport();
  int LastYearForProgressions{};
  int LastMonthForProgressions{};
  int LastDayForProgressions{};
  unsigned char ShowDateComputed{};
};

class TChartSettings {
 public:
  TChartSettings();
  ~TChartSettings();
  TChartSettings(const TChartSettings&) = delete;
  TChartSettings& operator=(const TChartSettings&) = delete;

  // Gives every field and the module data it owns their built-in defaults.
  void Init();

  // Executable folder + "Orvana.cfg".
  static std::string GetCfgFileName();
  // Executable folder + "ActiveObjects.cfg".
  static std::string GetObjectsCfgFileName();
  // Executable folder + the glyph font name without blanks + ".cff".
  static std::string GetGlyphsFileName(const std::string& glyphFontName);
  // "ActiveObjects".
  static std::string ActiveObjectsSection();

  // The web front end's glyph and colour set-up. Defined in src/AstroGraph.
  void CGIApp_InitGlyphConfig();

  // Settings-file loaders and writers (defined in src/settingsfiles). Each opens the
  // configuration file (or a glyph configuration file), works and releases it.
  // Main loader; ends with LoadGlyphConfig and InitComboBoxHouseSystemDefaults.
  void LoadFromIniFile();
  // Saves the settings and the tables they own in one replacement of the file.
  void WriteProgramSettings();
  void WriteRulerships(host::TCustomIniFile* file);
  void WriteRulerships();
  void EraseIniOldSections();
  // Object activation, weights, aspect activation and the three orb tables.
  void GetStartActiveObjects();
  void SaveActivePlanetsToRegistry();
  void ReadObjectWeightsFromRegistry();
  void SaveObjectWeightsToRegistry();
  void GetStartActiveAspects();
  void SaveGlobalAspects();
  void GetNatalAspectsOrbs();
  void GetCompareAspectsOrbs();
  void GetTransitAspectsOrbs();
  void SaveGlobalNatalAspectsOrbsE();
  void SaveGlobalCompareAspectsOrbs();
  void SaveGlobalTransitAspectsOrbs();
  // Glyph configuration files of the glyph fonts.
  void LoadGlyphConfig();
  int GetGlyphSymbolLp(int object);
  void SetGlyphSymbol(int object, int alternative);
  void SaveGlyphSymbols();
  // House-system keys of [General].
  void InitComboBoxHouseSystemDefaults();
  // Program settings, default place and clocks, export locations, interpretation.
  void GetProgramSettings();
  void GetDataFromIniFile();
  std::string GetExportDriveRootPath(const std::string& name);
  std::string GetExportUrlRootPath(const std::string& name);
  void GlyphwrightLoadFromIniFile();

  static constexpr int kPurePlanes = 19;

  // Control switches (no configuration key).
  int ShowErrorBoxes = 1;
  int SkipFolderCreation = 0;

  // [General]
  int DateFormat{};
  char DateSeparator{};
  char TimeSeparator{};
  bool TruePositions{};
  bool TopoPositions{};
  int HouseSystem{};
  int HousesDwada{};
  int defaultPlaneType_ProgPrim{};
  bool AllRecordsFromBuffer{};
  int ObjPosStrType{};
  bool ShowDateSeconds{};
  bool ShowObjSeconds{};
  bool ShowCuspSeconds{};
  bool Sign2PhaseName{};

  // [ActivePlanes], indexed by pure plane 0..18; keys are the field name + index.
  bool PurePlane[kPurePlanes]{};
  bool TradPlaneAsSigns[kPurePlanes]{};
  bool PurePlaneAsSigns[kPurePlanes]{};

  // [ProgramSettings]
  int CoordsCenter{};
  int CoordsCenterBody{};
  bool EnableDirections{};
  bool EnablePrimaryDirections{};
  bool EnableConverseForward{};
  bool EnableFixedStars{};
  bool EnableArabianParts{};
  bool ShowSimpleAstroClock{};
  bool ShowOnlyNatalChartsInMainTab{};
  bool AddRecordToBufferAsLast{};
  bool FirstChartFromBuffer{};
  bool SkipEditTownFields{};
  int ActiveCountry{};
  bool SingleChartInfoAtLeft{};
  bool ChartInfosOnBothSides{};
  signed char CustomInfoFontSize;  // 0..4; signed 8-bit as stored
  bool ShowNatalDataWithProgressed{};
  bool ShowYearLongitude{};
  bool ShowTypeOfEvent{};
  bool ShowDayOfWeek{};
  bool DayOfWeekInNewLine{};
  bool ShowNamesInOneLine{};
  bool ShowGeoDataInOneLine{};
  bool HideStandardPlaneType{};
  bool HideStandardCoordsCenter{};
  bool HideStandardPositionType{};
  bool ShowObjPosAsZodiacPosInSectors{};
  bool ShowAcceptAsOK{};
  int TPDDialogLayout{};
  bool UseGifExportExternalPaths{};
  bool DrawPointAsLine{};

  // [AstroComputations]
  double EpochOfAyanamsa{};
  double AyanamsaAtEpoch{};
  double EpochOfEquatorialAyanamsa{};
  double EquatorialAyanamsaAtEpoch{};

  // [Startup]
  int MainWindowMaximized{};
  int MainWindowHeight{};
  int MainWindowWidth{};
  bool LoadIconsFromFile{};
  bool LoadMainMenuFromFile{};
  std::string MainMenuFileName{};
  bool VerticalMenusLayout{};
  int ToolBarSettingsOrientation{};
  bool ShowToolBarDB{};
  bool ShowToolBarCharts{};
  bool ShowToolBarSpecial1{};
  bool ShowDBWindow{};
  bool ShowDBWindowMaximized{};

  // [Database]
  std::string DBPersonsPath{};
  std::string DBTownsPath{};
  int WndDefWidth{};
  int WndDefHeight{};
  int WheelWidth{};
  int WheelHeight{};
  int WndMaximizedWheelWidth{};
  int WndMaximizedWheelHeight{};
  bool WheelAtLeft{};
  bool WheelAtTop{};
  int PersonSortIndex{};
  bool ShowAllDatabases{};
  bool ShowMiniWheel{};
  bool TurnOnMiniWheel{};
  bool ShowProgressTab{};
  bool ShowCompositeTab{};
  bool ShowCommandPanel{};

  // [EditRecord]
  bool AddMoreSexCategories{};

  // [SavedDynamicSettings]: remembered steps of the chart time and place stepper.
  signed char SaveLastTimeGeoStepMode{};  // signed 8-bit as stored
  int BasicTimeLastStepUsed{};
  int SlippedTimeLastStepUsed{};
  int BasicGeoLastStepUsed{};

  // [Wheels]
  std::string Chart1WheelDesignAsp{};
  std::string Chart1WheelDesignNoAsp{};
  std::string Chart1WheelDesignHarmonic{};
  std::string Chart1WheelDesignHarmonicNoAsp{};
  bool Chart1LoadExternalDesign{};
  bool Chart1LoadExternalHarmonicDesign{};
  bool ForceMandalaStyleWheel{};
  bool UseSmallerCircles{};
  bool WhiteBackground{};
  bool BlackAndWhite{};
  int StartHousesAtPoint{};
  int ObjectsOnOneRadius{};
  int PlaceGlyphsOnWheel{};
  double ChartDrawRelativeShift{};
  bool ChartDrawClokwise{};
  int ShowWheelDegrees{};
  bool SymbolFillWheel{};
  double HarmonicChartDrawRelativeShift{};
  bool HarmonicChartDrawClokwise{};
  bool ShowAspectsInChart{};
  bool ThickLineAscLine{};
  bool ThickLineMCLine{};
  bool ShowSectorLines{};
  int SectorLineType{};
  bool ColorHouseCusps{};
  bool ShowPlanetPosDots{};
  bool ShowObjPosTriangles{};
  double PlanetsOuterMarginBelt{};
  double PlanetsInnerMarginBelt{};
  double MarginAroundGlyphScale{};
  bool TestGlyphBackgroundFill{};
  double Chart1ObjGlyphSizeNoAsp{};
  double Chart1ObjGlyphSizeAsp{};
  bool ShowProgressOnSingleChart{};
  bool ShowTransitOnSingleChart{};
  double Chart2ObjGlyphSize{};
  std::string ObjectGlyph{};
  std::string SignGlyph{};
  std::string HouseGlyph{};
  std::string AspectGlyph{};

  // [AspectTables]
  bool ShowLeftDwadas{};
  bool ShowBottomSign{};
  bool ShowBottomDecan{};
  bool ShowBottomDwada{};
  int ShowAspectType{};
  int TightAspectType{};
  bool ShowDateTimeLabel{};
  bool ShowCopyrightInfo{};
  bool ShowAspOrbMark{};
  bool PercentAspectShow{};
  bool ShowAppSepMark{};
  bool ShowWWWAddressOnPrintouts{};
  bool ShowComplAxesPoints{};
  bool DefActive_oSun{};
  bool DefActive_oMoo{};
  bool DefActive_oMer{};
  bool DefActive_oVen{};
  bool DefActive_oMar{};
  bool DefActive_oJup{};
  bool DefActive_oSat{};
  bool DefActive_oUra{};
  bool DefActive_oNep{};
  bool DefActive_oPlu{};
  bool DefActive_oPro{};
  bool DefActive_oCer{};
  bool DefActive_oMNo{};
  bool DefActive_oNod{};
  bool DefActive_ooLilith{};
  bool DefActive_ooSelena{};
  bool DefActive_oAsc{};
  bool DefActive_oIC{};
  bool DefActive_oDes{};
  bool DefActive_oMC{};
  bool DefActive_oVtx{};

  // [AstroGraphs]
  double TightAspectsPromil{};

  // [AstroInfo]
  bool ShowJulianDay{};
  bool ShowSiderealTime{};
  bool ShowDeclinations{};
  bool ShowHouseCuspDwada{};
  bool ShowObjectDwada{};
  double RelativeDwadaSize{};

  // [Transits]: the record's constructor sets its defaults; Init leaves them.
  TConfigTransitReport ConfigTransitReport;

  // [Clock settings]
  double TimerInterval{};
  // [Birthday mode]
  bool ShowBirthdayOnlyIfPersonBirthChart{};
  // [CofirmationOnClose]
  bool CloseApplication{};
  bool CloseTransitList{};
  bool DBSearchDialog{};
  bool WndTranSrchAdv{};

  // [Color definitions]
  std::string ColorDefsFile{};

  // [Custom object definitions]
  std::string ObjDefsFileName{};

  // [User]
  bool ShowUserInfoAndDate{};
  int MaxLengthUserString1{};
  int MaxLengthUserString2{};
  int MaxLengthUserString3{};
  bool ShowUserString1{};
  bool ShowUserString2{};
  bool ShowUserString3{};
  std::string UserString1{};
  std::string UserString2{};
  std::string UserString3{};
  int FontSizeUserString1{};
  int FontSizeUserString2{};
  int FontSizeUserString3{};
  bool ShowDateLine{};
  int FontSizeDateLine{};

  // [Log]: held only; the line log takes its own settings. Init leaves LogFilename empty.
  std::string LogFilename{};
  bool AppendToLog{};
  bool KeepLogOpen{};
  bool LogLine{};
  bool LogDate{};
  bool LogTime{};
  bool LogMSecs{};
  bool LogOpenApp{};
  bool LogCloseApp{};
  bool LogOpenChart1{};
  bool LogOpenChart1TwoZodiacs{};
  bool LogOpenChart1ZodiacDwadas{};
  bool LogOpenChart1PlanetaricStatic{};
  bool LogOpenChart1AspFigure{};
  bool LogOpenChart1Dwadas{};
  bool LogOpenChart1Harmonic{};
  bool LogOpenChart2{};
  bool LogAspFigures{};

  // [Options]
  bool EnableInterpret{};
  std::string InterpretTextsPath{};
  bool EnableWWWExport{};

 private:
  void InitLanguage();
  void InitFields();
};

// The one settings object, created with its defaults on the first call.
TChartSettings* theCS();
// Deletes the settings object; the next theCS() builds a fresh one.
void closeTheCS();
