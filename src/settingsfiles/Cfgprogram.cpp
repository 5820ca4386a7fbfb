// Program settings, the default place and world clocks, export locations and the
// interpretation switches of the configuration file. These loaders use literal defaults.
#include "AstroGraph/Colors.h"
#include "AstroGraph/Glyphtables.h"
#include "calc/Virtobjs.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/Utilmath.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "settingsfiles/Cfgfile.h"

namespace {

using cfg::Is;

// One row per member: section, key, default and, for CoordsCenterBody, the range 0 to 98.
// ActiveCountry and the three keys ending in LastStepUsed are read here but are in no table of
// WriteProgramSettings, so changes to those members do not reach the file through it. Defaults of
// the rows marked signed 8-bit must lie within -128 to 127.
const cfg::Key kProgramSettings[] = {
    CS_KEY("ProgramSettings", ShowSimpleAstroClock, Is(false)),
    CS_KEY("ProgramSettings", ShowOnlyNatalChartsInMainTab, Is(false)),
    CS_KEY("ProgramSettings", AddRecordToBufferAsLast, Is(true)),
    CS_KEY("ProgramSettings", FirstChartFromBuffer, Is(true)),
    CS_KEY("ProgramSettings", SkipEditTownFields, Is(false)),
    CS_KEY("ProgramSettings", ActiveCountry, Is(1)),
    CS_KEY("SavedDynamicSettings", SaveLastTimeGeoStepMode, Is(1)),  // signed 8-bit
    CS_KEY("SavedDynamicSettings", BasicTimeLastStepUsed, Is(4)),
    CS_KEY("SavedDynamicSettings", SlippedTimeLastStepUsed, Is(9)),
    CS_KEY("SavedDynamicSettings", BasicGeoLastStepUsed, Is(0)),
    CS_KEY("ProgramSettings", SingleChartInfoAtLeft, Is(false)),
    CS_KEY("ProgramSettings", ChartInfosOnBothSides, Is(false)),
    CS_KEY("ProgramSettings", CoordsCenter, Is(0)),
    CS_KEY("ProgramSettings", CoordsCenterBody, Is(0), cfg::Within(0, 98)),
    CS_KEY("ProgramSettings", EnableDirections, Is(true)),
    CS_KEY("ProgramSettings", EnablePrimaryDirections, Is(true)),
    CS_KEY("ProgramSettings", EnableConverseForward, Is(true)),
    CS_KEY("ProgramSettings", EnableFixedStars, Is(true)),
    CS_KEY("ProgramSettings", EnableArabianParts, Is(true)),
    CS_KEY("ProgramSettings", CustomInfoFontSize, Is(1)),  // signed 8-bit
    CS_KEY("ProgramSettings", ShowNatalDataWithProgressed, Is(true)),
    CS_KEY("ProgramSettings", ShowYearLongitude, Is(true)),
    CS_KEY("ProgramSettings", ShowTypeOfEvent, Is(false)),
    CS_KEY("ProgramSettings", ShowDayOfWeek, Is(true)),
    CS_KEY("ProgramSettings", DayOfWeekInNewLine, Is(false)),
    CS_KEY("ProgramSettings", ShowNamesInOneLine, Is(true)),
    CS_KEY("ProgramSettings", ShowGeoDataInOneLine, Is(true)),
    CS_KEY("ProgramSettings", HideStandardPlaneType, Is(true)),
    CS_KEY("ProgramSettings", HideStandardCoordsCenter, Is(true)),
    CS_KEY("ProgramSettings", HideStandardPositionType, Is(true)),
    CS_KEY("ProgramSettings", ShowObjPosAsZodiacPosInSectors, Is(true)),
    CS_KEY("ProgramSettings", ShowAcceptAsOK, Is(true)),
    CS_KEY("ProgramSettings", TPDDialogLayout, Is(5)),
    CS_KEY("ProgramSettings", UseGifExportExternalPaths, Is(false)),
    CS_KEY("ProgramSettings", DrawPointAsLine, Is(0)),
};

// The town of the default place "52N15", "21E00".
const char* const kDefaultTown = "Warszawa";
// Address prefix of an export name that has none of its own.
const char* const kDefaultUrlPrefix = "http://localhost/";

// A time zone as text, normalised to the number it holds (a bad text becomes "0").
std::string ZoneText(const std::string& text) { return host::FloatToStr(utlNumberToDouble(text)); }

// Borrowed pointers to the four strings that ReadPlace fills. None may be null, since each is
// dereferenced untested. Callers initialise by position and the types are all alike, so the
// compiler will not notice latitude and longitude changing places.
struct Place {
  std::string *town, *latitude, *longitude, *zone;
};

// Each key falls back by itself: a section holding only a TownName gives that town with the
// coordinates 52N15 and 21E00 and zone 1. All four strings are overwritten, so earlier values do
// not survive.
void ReadPlace(const host::TCustomIniFile& ini, const char* section, const Place& p) {
  *p.town = ini.ReadString(section, "TownName", kDefaultTown);
  *p.latitude = ini.ReadString(section, "Latitude", "52N15");
  *p.longitude = ini.ReadString(section, "Longitude", "21E00");
  *p.zone = ZoneText(ini.ReadString(section, "TimeZone", "1"));
}

// Shared lookup of the two export getters. The name is put in lower case first, so "Charts" and
// "charts" both find the key "charts"; a key missing from the section gives dflt.
std::string ExportLookup(const char* section, const std::string& name, const std::string& dflt,
                         const char* operation) {
  // Remains empty if the callback does not get as far as the assignment. The caller then receives
  // an empty string and not dflt.
  std::string path;
  cfg::ReadCfgFile(operation, cfg::LoadFailureText(operation, 200), [&](const host::TCustomIniFile& ini) {
    path = ini.ReadString(section, host::LowerCase(name), dflt);
  });
  return path;
}

}  // namespace

void TChartSettings::GetProgramSettings() {
  cfg::ReadCfgFile("GetProgramSettings()", "TChartSettings::GetProgramSettings() - unexpected error! ",
                   [&](const host::TCustomIniFile& ini) { cfg::ReadKeys(ini, *this, kProgramSettings); });
}

// Reads the places first, then the object definitions and the colours, because the clocks, the
// glyph scales and the backgrounds each depend on a value read just before them.
void TChartSettings::GetDataFromIniFile() {
  std::string fileName;
  cfg::FormCfgFileName(fileName, "Error", "Error: Orvana config file not set!");
  cfg::Guarded([&] {
    const host::TMemIniFile ini(fileName);
    cfg::ReportIfUnreadable("TChartSettings::GetDataFromIniFile()", ini);
    ReadPlace(ini, "Geographic coords", {&DefaultTownName, &DefaultLatitude, &DefaultLongitude, &DefaultTimeZone});
    // Clock 1 has no section of its own and shows the default place. The copies must follow
    // ReadPlace, or they would hold the place from before this load.
    Clock1TownName = DefaultTownName;
    Clock1Latitude = DefaultLatitude;
    Clock1Longitude = DefaultLongitude;
    Clock1TimeZone = DefaultTimeZone;
    // The current value serves as the default here, so a missing key leaves the switch as it was.
    // The result is stored as exactly 1 or 0.
    DefaultComputerTimeZone =
        ini.ReadBool("Geographic coords", "ComputerTimeZone", DefaultComputerTimeZone != 0) ? 1 : 0;
    // With none of the five index keys present, the country becomes 0 and the state, county, town
    // and variant become -1.
    DefaultCountryIdx = ini.ReadInteger("Geographic coords", "CountryIdx", 0);
    DefaultStateIdx = ini.ReadInteger("Geographic coords", "StateIdx", -1);
    DefaultCountyIdx = ini.ReadInteger("Geographic coords", "CountyIdx", -1);
    DefaultTownIdx = ini.ReadInteger("Geographic coords", "TownIdx", -1);
    DefaultVariantIdx = ini.ReadInteger("Geographic coords", "VariantIdx", -1);
    // Clocks 2 and 3 fall back to the literal place inside ReadPlace, not to the default place
    // read above: a user living elsewhere with no "Clock2" section still gets Warszawa there.
    ReadPlace(ini, "Clock2", {&Clock2TownName, &Clock2Latitude, &Clock2Longitude, &Clock2TimeZone});
    ReadPlace(ini, "Clock3", {&Clock3TownName, &Clock3Latitude, &Clock3Longitude, &Clock3TimeZone});

    // Only the bare name is stored. Folder and extension are added below, so a missing key leads
    // to "VirtObjs.odf" in the program's folder.
    ObjDefsFileName = ini.ReadString("Custom object definitions", "ObjDefsFileName", "VirtObjs");
    TVirtObjectRecords* records = theVirtObjRecs();
    // Has to come before the loop, which takes its glyph scales from the loaded records. The 24
    // matches the objects 75 to 98.
    records->LoadDefs(24, host::ExeDir() + ObjDefsFileName + ".odf");
    // Object n belongs to record n - 75, so object 80 takes the scale of record 5 and object 98
    // that of record 23. An object without a record keeps the scale it had.
    for (int n = 75; n <= 98; ++n)
      if (const TVirtActiveBodyRecord* rec = records->Rec(n - 75)) TTFObjectGlyphScale[n] = rec->GlyphScale;

    ColorDefsFile = ini.ReadString("Color definitions", "ColorDefsFile", "");
    // Both backgrounds load from the same file, told apart by the flag, so the name must be read
    // first.
    theWhiteBcg()->ReadFromFile(true, ColorDefsFile);
    theBlackBcg()->ReadFromFile(false, ColorDefsFile);
  });
}

std::string TChartSettings::GetExportDriveRootPath(const std::string& name) {
  return ExportLookup("FileExportPath", name, host::ExeDir(), "GetExportDriveRootPath()");
}

std::string TChartSettings::GetExportUrlRootPath(const std::string& name) {
  return ExportLookup("UrlExportPath", name, kDefaultUrlPrefix, "GetExportUrlRootPath()");
}

// Loads the two interpretation settings and also repairs them: a switch that is off and an empty
// path are replaced in memory and in the file. Without a file name it returns early and leaves
// both members alone.
void TChartSettings::GlyphwrightLoadFromIniFile() {
  std::string fileName;
  if (!cfg::FormCfgFileName(fileName, "Error:", cfg::LoadFailureText("GlyphwrightLoadFromIniFile()", 201)))
    return;
  const char* const who = "TChartSettings::GlyphwrightLoadFromIniFile()";
  cfg::Guarded([&] {
    // Not const, unlike the ini object in GetDataFromIniFile, because keys may be changed. The
    // changes wait in memory until UpdateFile.
    host::TMemIniFile ini(fileName);
    cfg::ReportIfUnreadable(who, ini);
    // Stored back only where the file still holds what was read: what another process saved
    // since stays.
    EnableInterpret = ini.ReadBool("Options", "EnableInterpret", false);
    // A stored false does not last: it is switched on at each load, just like a missing key.
    if (!EnableInterpret) {
      EnableInterpret = true;
      ini.WriteStringUnlessChanged("Options", "EnableInterpret", "1");
    }
    InterpretTextsPath = ini.ReadString("Options", "InterpretTextsPath", "");
    if (InterpretTextsPath.empty()) {
      // A relative path, resolved against the current directory of the process and not against
      // ExeDir().
      InterpretTextsPath = ".\\TEXTS";
      ini.WriteStringUnlessChanged("Options", "InterpretTextsPath", InterpretTextsPath);
    }
    // An unreadable file is left as it is (said above).
    if (!ini.ReadError().empty()) return;
    // A failed save, for example on a write-protected file, is only logged. Both members are
    // already set, so the session runs with the repaired values and the next load tries again.
    try {
      ini.UpdateFile();
    } catch (const std::exception& e) {
      utl_AddErrLogLine(std::string(who) + " --> the switched-on keys were not saved: " + e.what());
    }
  });
}
