/*
 * Builds the one settings object and fills it with the built-in defaults. The first theCS() call
 * runs the constructor, which runs Init: the language is set first, then the remaining fields and
 * the house picker's switches, each step behind its own exception handler. No configuration file
 * is read here, so loading one is a separate step that has to come after construction, because a
 * later Init overwrites what was loaded. closeTheCS() deletes the object, and every pointer
 * obtained from theCS() before that is then dangling.
 */
#include "core/Chartsettings.h"

#include "core/NeighbourData.h"
#include "core/UIStrings.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace {

// Null means no object exists. Only theCS() sets it to an object and only closeTheCS() clears it,
// so callers must not delete what theCS() hands them.
TChartSettings* gSettings = nullptr;

// Picker switches after Init, in the order of neighbour::kHousePickerSwitchNames.
constexpr int kHousePickerDefaults[neighbour::kHousePickerSwitches] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // Corvatine .. Whole
    1, 1, 1, 1, 1, 1,                       // WholeSun .. Horizon
    1,                                      // NaturalGraduation
    0, 0, 0, 0, 0,                          // Vedic .. Gauquelin
    1};                                     // Null

}  // namespace

// Runs while TChartSettings is being constructed, before its body calls Init. A later Init
// therefore keeps values changed in this record.
TConfigTransitReport::TConfigTransitReport()
    : LastYearForProgressions(2030),
      LastMonthForProgressions(12),
      LastDayForProgressions(31),
      ShowDateComputed(1) {}

TChartSettings::TChartSettings() {
  // Set before Init because Init's handlers test it to decide whether to show a box. Init leaves
  // both switches alone, so a caller that turned the boxes off keeps them off through another
  // Init.
  ShowErrorBoxes = 1;
  SkipFolderCreation = 0;
  try {
    // Init handles failures of its two steps itself, so this handler catches only what escapes
    // from those handlers, such as an exception from the message call. Construction still
    // completes and theCS() gets its object.
    Init();
  } catch (...) {
    host::ShowMessage("Error:", "TChartSettings::TChartSettings() - unexpected error! ");
  }
}

TChartSettings::~TChartSettings() = default;

void TChartSettings::Init() {
  try {
    // Kept apart from the field step, so that a failure here still lets the other defaults be set.
    InitLanguage();
  } catch (...) {
    if (ShowErrorBoxes == 1)
      host::ShowMessage("Error:", "TChartSettings::Init() - unknown error! (010)");
  }
  try {
    // The assignments run top to bottom. If one throws, the fields before it have their defaults
    // and those after it keep the values they had before the call.
    InitFields();
  } catch (...) {
    if (ShowErrorBoxes == 1)
      host::ShowMessage("Error:", "TChartSettings::Init() - error initializing data (100)! ");
  }
}

void TChartSettings::InitLanguage() {
  Qor_UILanguage = "en";
  Qor_Use_Polish_Lang_Ver = 0;
}

void TChartSettings::InitFields() {
  // [General]
  DateFormat = 0;
  DateSeparator = '-';
  TimeSeparator = ':';
  TruePositions = false;
  TopoPositions = false;
  HouseSystem = 0;
  HousesDwada = 0;
  defaultPlaneType_ProgPrim = 4;
  AllRecordsFromBuffer = false;
  ObjPosStrType = 0;
  ShowDateSeconds = false;
  ShowObjSeconds = false;
  ShowCuspSeconds = false;
  Sign2PhaseName = false;

  // [ActivePlanes]
  for (int i = 0; i < kPurePlanes; ++i) {
    // Indexes 0, 1 and 13 start switched on here, while the two AsSigns arrays start with 0 and
    // 16. So i = 13 gives true, false, false and i = 16 gives false, true, true.
    PurePlane[i] = (i == 0 || i == 1 || i == 13);
    TradPlaneAsSigns[i] = (i == 0 || i == 16);
    PurePlaneAsSigns[i] = (i == 0 || i == 16);
  }

  // [ProgramSettings]
  CoordsCenter = 0;
  CoordsCenterBody = 0;
  EnableDirections = true;
  EnablePrimaryDirections = true;
  EnableConverseForward = true;
  EnableFixedStars = true;
  EnableArabianParts = true;
  ShowSimpleAstroClock = false;
  ShowOnlyNatalChartsInMainTab = false;
  AddRecordToBufferAsLast = true;
  FirstChartFromBuffer = true;
  SkipEditTownFields = false;
  ActiveCountry = 1;
  SingleChartInfoAtLeft = true;
  ChartInfosOnBothSides = true;
  CustomInfoFontSize = 0;
  ShowNatalDataWithProgressed = true;
  ShowYearLongitude = true;
  ShowTypeOfEvent = false;
  ShowDayOfWeek = true;
  DayOfWeekInNewLine = true;
  ShowNamesInOneLine = false;
  ShowGeoDataInOneLine = false;
  HideStandardPlaneType = true;
  HideStandardCoordsCenter = true;
  HideStandardPositionType = true;
  ShowObjPosAsZodiacPosInSectors = false;
  ShowAcceptAsOK = true;
  TPDDialogLayout = 5;
  UseGifExportExternalPaths = false;
  DrawPointAsLine = false;

  // [AstroComputations]
  EpochOfAyanamsa = 2451545.0;
  // Each angle belongs to the epoch on the line before it, so the two must be changed as a pair.
  // 2451545.0 is the Julian day number of the standard epoch J2000.0.
  AyanamsaAtEpoch = -29.2083;
  EpochOfEquatorialAyanamsa = 2451545.0;
  EquatorialAyanamsaAtEpoch = -29.2083;

  // [Startup]
  MainWindowMaximized = 1;
  MainWindowHeight = 620;
  MainWindowWidth = 840;
  LoadIconsFromFile = false;
  LoadMainMenuFromFile = false;
  MainMenuFileName = std::string("_test") + ".mnu";
  VerticalMenusLayout = false;
  ToolBarSettingsOrientation = 1;
  ShowToolBarDB = true;
  ShowToolBarCharts = true;
  ShowToolBarSpecial1 = false;
  ShowDBWindow = true;
  ShowDBWindowMaximized = false;

  // [Database]
  DBPersonsPath = "";
  DBTownsPath = "";
  WndDefWidth = 582;
  WndDefHeight = 416;
  WheelWidth = 160;
  WheelHeight = 160;
  // Copies the value just assigned, 160, so these two lines must stay below WheelWidth and
  // WheelHeight. The copy is made once; changing WheelWidth later does not alter the maximized
  // size.
  WndMaximizedWheelWidth = WheelWidth;
  WndMaximizedWheelHeight = WheelHeight;
  WheelAtLeft = false;
  WheelAtTop = false;
  PersonSortIndex = 3;
  ShowAllDatabases = false;
  ShowMiniWheel = true;
  TurnOnMiniWheel = true;
  ShowProgressTab = true;
  ShowCompositeTab = true;
  ShowCommandPanel = false;

  // [EditRecord]
  AddMoreSexCategories = false;

  // [SavedDynamicSettings]
  SaveLastTimeGeoStepMode = 1;
  BasicTimeLastStepUsed = 4;
  SlippedTimeLastStepUsed = 9;
  BasicGeoLastStepUsed = 7;

  // [Wheels]
  Chart1WheelDesignAsp = "Dazuzud.w1";
  Chart1WheelDesignNoAsp = "MandalaNoAsp.w1";
  Chart1WheelDesignHarmonic = "Harmonic.w1";
  Chart1WheelDesignHarmonicNoAsp = "HarmonicNoAsp.w1";
  Chart1LoadExternalDesign = false;
  Chart1LoadExternalHarmonicDesign = false;
  ForceMandalaStyleWheel = true;
  UseSmallerCircles = false;
  WhiteBackground = true;
  BlackAndWhite = false;
  StartHousesAtPoint = 0;
  ObjectsOnOneRadius = 0;
  PlaceGlyphsOnWheel = 0;
  ChartDrawRelativeShift = 0.0;
  ChartDrawClokwise = false;
  ShowWheelDegrees = 0;
  SymbolFillWheel = false;
  HarmonicChartDrawRelativeShift = 0.0;
  HarmonicChartDrawClokwise = false;
  ShowAspectsInChart = false;
  ThickLineAscLine = true;
  ThickLineMCLine = true;
  ShowSectorLines = true;
  SectorLineType = 7;
  ColorHouseCusps = false;
  ShowPlanetPosDots = false;
  ShowObjPosTriangles = true;
  PlanetsOuterMarginBelt = 0.0;
  PlanetsInnerMarginBelt = 0.0;
  MarginAroundGlyphScale = 1.0;
  TestGlyphBackgroundFill = false;
  Chart1ObjGlyphSizeNoAsp = 3.0;
  Chart1ObjGlyphSizeAsp = 2.5;
  ShowProgressOnSingleChart = false;
  ShowTransitOnSingleChart = false;
  Chart2ObjGlyphSize = 1.7;
  ObjectGlyph = "Orvanum Original";
  SignGlyph = "Orvanum Original";
  HouseGlyph = "Orvanum Original";
  AspectGlyph = "Orvanum Original";

  // [AspectTables]
  ShowLeftDwadas = false;
  ShowBottomSign = true;
  ShowBottomDecan = false;
  ShowBottomDwada = true;
  ShowAspectType = 0;
  TightAspectType = 0;
  ShowDateTimeLabel = true;
  ShowCopyrightInfo = true;
  ShowAspOrbMark = true;
  PercentAspectShow = false;
  ShowAppSepMark = true;
  ShowWWWAddressOnPrintouts = false;
  ShowComplAxesPoints = false;
  DefActive_oSun = true;
  DefActive_oMoo = true;
  DefActive_oMer = true;
  DefActive_oVen = true;
  DefActive_oMar = true;
  DefActive_oJup = true;
  DefActive_oSat = true;
  DefActive_oUra = true;
  DefActive_oNep = true;
  DefActive_oPlu = true;
  DefActive_oPro = true;
  DefActive_oCer = false;
  DefActive_oMNo = false;
  DefActive_oNod = true;
  DefActive_ooLilith = false;
  DefActive_ooSelena = false;
  DefActive_oAsc = true;
  DefActive_oIC = false;
  DefActive_oDes = false;
  DefActive_oMC = true;
  DefActive_oVtx = false;

  // [AstroGraphs]
  TightAspectsPromil = 250.0;

  // [AstroInfo]
  ShowJulianDay = false;
  ShowSiderealTime = false;
  ShowDeclinations = false;
  ShowHouseCuspDwada = false;
  ShowObjectDwada = false;
  RelativeDwadaSize = 0.8;

  // [Clock settings], [Birthday mode], [CofirmationOnClose]
  TimerInterval = 15.0;
  ShowBirthdayOnlyIfPersonBirthChart = true;
  CloseApplication = true;
  CloseTransitList = true;
  DBSearchDialog = true;
  WndTranSrchAdv = true;

  // [Color definitions], [Custom object definitions]
  ColorDefsFile = "Std";
  ObjDefsFileName = "KBOs";

  // [User]
  ShowUserInfoAndDate = true;
  // These limits are only stored here and nothing in this function applies them. The default texts
  // below fit: UserString1 has 20 characters and UserString2 has 22.
  MaxLengthUserString1 = 30;
  MaxLengthUserString2 = 30;
  MaxLengthUserString3 = 30;
  ShowUserString1 = false;
  ShowUserString2 = false;
  ShowUserString3 = false;
  // The bytes are in the single-byte Windows-1250 code page, not UTF-8, so a reader expecting
  // UTF-8 has to convert them. The literal is split after \xB9 because a hex escape swallows every
  // hex digit that follows, and the "d" of "dzi" would become part of it.
  UserString1 = "Kosmogram sporz\xB9" "dzi\xB3";  // "sporządził"
  UserString2 = "__ podaj swoje dane __";
  UserString3 = "";
  FontSizeUserString1 = 8;
  FontSizeUserString2 = 10;
  FontSizeUserString3 = 10;
  ShowDateLine = false;
  FontSizeDateLine = 7;

  // [Log]: LogFilename keeps the text construction gave it.
  AppendToLog = false;
  KeepLogOpen = false;
  LogLine = false;
  LogDate = false;
  LogTime = false;
  LogMSecs = false;
  LogOpenApp = false;
  LogCloseApp = false;
  LogOpenChart1 = false;
  LogOpenChart1TwoZodiacs = false;
  LogOpenChart1ZodiacDwadas = false;
  LogOpenChart1PlanetaricStatic = false;
  LogOpenChart1AspFigure = false;
  LogOpenChart1Dwadas = false;
  LogOpenChart1Harmonic = false;
  LogOpenChart2 = false;
  LogAspFigures = false;

  // [Options]
  EnableInterpret = false;
  InterpretTextsPath = ".TEXTS";
  EnableWWWExport = false;

  // The house-system picker's switches.
  if (const neighbour::THousePickerData* picker = neighbour::HousePickerData()) {
    // These switches lie outside the object, so constructing a TChartSettings or calling Init
    // again resets them for the whole process. A null picker, or a null pointer within it, is
    // skipped and its switch stays as it was.
    if (picker->HSHousesSortType) *picker->HSHousesSortType = 0;
    // Index i pairs a switch with the same position in kHousePickerDefaults, so the table must
    // follow the order of the picker's names. Positions 20 to 24 write 0; the others in the listed
    // 26 write 1.
    for (int i = 0; i < neighbour::kHousePickerSwitches; ++i)
      if (picker->EnableHS[i]) *picker->EnableHS[i] = kHousePickerDefaults[i];
  }
}

// The name is joined on directly, here and in the two functions below, so the separator has to
// come from the end of ExeDir().
std::string TChartSettings::GetCfgFileName() { return host::ExeDir() + "Orvana" + ".cfg"; }

std::string TChartSettings::GetObjectsCfgFileName() {
  return host::ExeDir() + "ActiveObjects" + ".cfg";
}

std::string TChartSettings::GetGlyphsFileName(const std::string& glyphFontName) {
  std::string name;
  // Drops space characters only; tabs and other characters stay. "Orvanum Original" gives
  // "OrvanumOriginal.cff", and an empty font name gives just ".cff".
  for (char c : glyphFontName)
    if (c != ' ') name += c;
  return host::ExeDir() + name + ".cff";
}

std::string TChartSettings::ActiveObjectsSection() { return "ActiveObjects"; }

TChartSettings* theCS() {
  // The pointer is set only after the constructor returns. Code reached from Init must therefore
  // not call theCS(), since it would still see null and start building another object. If the
  // allocation throws, the pointer stays null and the next call tries again.
  if (!gSettings) gSettings = new TChartSettings();
  return gSettings;
}

void closeTheCS() {
  TChartSettings* s = gSettings;
  // Cleared before the delete, so the global never points at an object being destroyed. A second
  // call finds null, and deleting null does nothing.
  gSettings = nullptr;
  try {
    delete s;
  } catch (...) {
  }
}
