// The main settings loader, the language switch and the start-up load sequence.
#include <memory>

#include "AstroGraph/Tgraph.h"
#include "calc/Activeobjs.h"
#include "calc/Classephe.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/Text.h"
#include "settingsfiles/Cfgfile.h"
#include "settingsfiles/Settingsfiles.h"

namespace {

using cfg::Is;

// Lengths count bytes, which are characters in the 8-bit texts used here. Zero and negative limits
// are handled before the cast, since a negative one would become a huge size. A shorter text is
// left alone because resize would pad it with zero bytes.
void CutTo(std::string& text, int maxLength) {
  if (maxLength <= 0)
    text.clear();
  else if (text.size() > static_cast<size_t>(maxLength))
    text.resize(static_cast<size_t>(maxLength));
}

// The keys are split into small tables because LoadFromIniFile guards each table separately: an
// exception costs the remaining rows of that table only. Rows without a default keep the value the
// field already has.
const cfg::Key kAstroComputations[] = {
    CS_KEY("AstroComputations", EpochOfAyanamsa),
    CS_KEY("AstroComputations", AyanamsaAtEpoch),
    CS_KEY("AstroComputations", EpochOfEquatorialAyanamsa),
    CS_KEY("AstroComputations", EquatorialAyanamsaAtEpoch),
};

const cfg::Key kDateTexts[] = {
    CS_KEY("General", DateFormat),
    CS_KEY("General", DateSeparator),
    CS_KEY("General", TimeSeparator),
};

const cfg::Key kLanguage[] = {
    {"Language", "UILanguage", CS_GLOBAL(Qor_UILanguage), Is("en")},
};

// The menu file name is kept in the file without its extension, which the hook adds each time:
// "_test" becomes "_test.mnu", and a stored "_test.mnu" would become "_test.mnu.mnu".
const cfg::Key kStartup[] = {
    CS_KEY("Startup", MainWindowMaximized),
    CS_KEY("Startup", MainWindowHeight),
    CS_KEY("Startup", MainWindowWidth),
    CS_KEY("Startup", LoadIconsFromFile, Is(false)),
    CS_KEY("Startup", LoadMainMenuFromFile, Is(false)),
    CS_KEY("Startup", MainMenuFileName, Is("_test"), {},
           [](TChartSettings& s) { s.MainMenuFileName += ".mnu"; }),
    CS_KEY("Startup", VerticalMenusLayout),
    CS_KEY("Startup", ToolBarSettingsOrientation),
    CS_KEY("Startup", ShowToolBarDB),
    CS_KEY("Startup", ShowToolBarCharts),
    CS_KEY("Startup", ShowToolBarSpecial1),
    CS_KEY("Startup", ShowDBWindow),
    CS_KEY("Startup", ShowDBWindowMaximized, Is(false)),
    CS_KEY("General", AllRecordsFromBuffer, Is(false)),
};

// WheelWidth and WheelHeight must stay above the two WndMaximized rows that default to them. With
// WheelWidth=500 in the file and no WndMaximizedWheelWidth, both fields end up as 500.
const cfg::Key kDatabase[] = {
    CS_KEY("Database", DBPersonsPath, cfg::InExeFolder("Osoby")),
    CS_KEY("Database", DBTownsPath, cfg::InExeFolder("Miasta")),
    CS_KEY("Database", ShowAllDatabases),
    CS_KEY("Database", ShowMiniWheel),
    CS_KEY("Database", TurnOnMiniWheel),
    CS_KEY("Database", ShowProgressTab),
    CS_KEY("Database", ShowCompositeTab),
    CS_KEY("Database", ShowCommandPanel),
    CS_KEY("Database", WndDefWidth),
    CS_KEY("Database", WndDefHeight),
    CS_KEY("Database", WheelWidth),
    CS_KEY("Database", WheelHeight),
    CS_KEY("Database", WndMaximizedWheelWidth, cfg::SameAs(CS_FIELD(WheelWidth))),
    CS_KEY("Database", WndMaximizedWheelHeight, cfg::SameAs(CS_FIELD(WheelHeight))),
    CS_KEY("Database", WheelAtLeft),
    CS_KEY("Database", WheelAtTop),
};

// A stored 9 becomes 5 and a stored -1 becomes 0, while a missing key gives 3.
const cfg::Key kPersonSort[] = {
    CS_KEY("Database", PersonSortIndex, Is(3), cfg::Clamp(0, 5)),
};

// An index outside 0..2 goes to 1 and not to the nearer bound, so a stored 7 gives 1.
// LoadFromIniFile sets the same value when reading this table fails.
const cfg::Key kEphemeris[] = {
    {"Custom object definitions", "Ephemeris", CS_GLOBAL(Qor_Sweph_EphemerisIndex), Is(1),
     cfg::Fallback(0, 2, 1)},
    {"Custom object definitions", "LogSwitchToVSOP87D", CS_GLOBAL(Qor_Sweph_Log_SwitchedTOVSOP87D),
     Is(false)},
};

const cfg::Key kDefinitionFiles[] = {
    CS_KEY("Color definitions", ColorDefsFile, Is("")),
    CS_KEY("Custom object definitions", ObjDefsFileName, Is("VirtObjs")),
};

// Font sizes from the file stay within 1..1000.
constexpr cfg::Limit kFontSize = cfg::Clamp(1, 1000);

// The MaxLength rows come first because the hooks of the strings cut to them, defaults included:
// with MaxLengthUserString2=10 the default "__ podaj swoje dane __" is stored as "__ podaj s". The
// literal of UserString1 is split after \xB9 because the d that follows is a hex digit and would
// be taken into the escape.
const cfg::Key kUser[] = {
    CS_KEY("User", MaxLengthUserString1, Is(30)),
    CS_KEY("User", MaxLengthUserString2, Is(30)),
    CS_KEY("User", MaxLengthUserString3, Is(30)),
    CS_KEY("User", ShowUserInfoAndDate, Is(true)),
    CS_KEY("User", UserString1, Is("Kosmogram sporz\xB9" "dzi\xB3"), {},
           [](TChartSettings& s) { CutTo(s.UserString1, s.MaxLengthUserString1); }),
    CS_KEY("User", UserString2, Is("__ podaj swoje dane __"), {},
           [](TChartSettings& s) { CutTo(s.UserString2, s.MaxLengthUserString2); }),
    CS_KEY("User", UserString3, Is(""), {},
           [](TChartSettings& s) { CutTo(s.UserString3, s.MaxLengthUserString3); }),
    CS_KEY("User", ShowUserString1, Is(false)),
    CS_KEY("User", ShowUserString2, Is(false)),
    CS_KEY("User", ShowUserString3, Is(false)),
    CS_KEY("User", FontSizeUserString1, Is(8), kFontSize),
    CS_KEY("User", FontSizeUserString2, Is(10), kFontSize),
    CS_KEY("User", FontSizeUserString3, Is(10), kFontSize),
    CS_KEY("User", ShowDateLine, Is(false)),
    CS_KEY("User", FontSizeDateLine, Is(7), kFontSize),
};

const cfg::Key kEditRecord[] = {
    CS_KEY("EditRecord", AddMoreSexCategories),
};

const cfg::Key kPositionTexts[] = {
    CS_KEY("General", ObjPosStrType),
    CS_KEY("General", ShowDateSeconds),
    CS_KEY("General", ShowObjSeconds),
    CS_KEY("General", ShowCuspSeconds),
};

// These rows are spelled out because CS_KEY would use the whole dotted field name as the key.
// ReadKey looks at IntegerAsSwitch only for an unsigned char target.
const cfg::Key kTransits[] = {
    {"Transits", "LastYearForProgressions", CS_FIELD(ConfigTransitReport.LastYearForProgressions)},
    {"Transits", "LastMonthForProgressions", CS_FIELD(ConfigTransitReport.LastMonthForProgressions)},
    {"Transits", "LastDayForProgressions", CS_FIELD(ConfigTransitReport.LastDayForProgressions)},
    {"Transits", "ShowDateComputed", CS_FIELD(ConfigTransitReport.ShowDateComputed), cfg::kCurrent,
     {}, nullptr, cfg::Form::IntegerAsSwitch},
};

// LogTime has to be read before LogMSecs, whose hook consults it: LogTime=0 with LogMSecs=1 leaves
// LogMSecs false.
const cfg::Key kLogAndOptions[] = {
    CS_KEY("Log", LogFilename, Is("Orvana.log")),
    CS_KEY("Log", AppendToLog, Is(false)),
    CS_KEY("Log", KeepLogOpen, Is(false)),
    CS_KEY("Log", LogLine, Is(false)),
    CS_KEY("Log", LogDate, Is(true)),
    CS_KEY("Log", LogTime, Is(true)),
    // Milliseconds only with the time.
    CS_KEY("Log", LogMSecs, Is(false), {},
           [](TChartSettings& s) { s.LogMSecs = s.LogMSecs && s.LogTime; }),
    CS_KEY("Log", LogOpenApp, Is(false)),
    CS_KEY("Log", LogCloseApp, Is(false)),
    CS_KEY("Log", LogOpenChart1, Is(false)),
    CS_KEY("Log", LogOpenChart1TwoZodiacs, Is(false)),
    CS_KEY("Log", LogOpenChart1ZodiacDwadas, Is(false)),
    CS_KEY("Log", LogOpenChart1AspFigure, Is(false)),
    CS_KEY("Log", LogOpenChart1PlanetaricStatic, Is(false)),
    CS_KEY("Log", LogOpenChart1Dwadas, Is(false)),
    CS_KEY("Log", LogOpenChart1Harmonic, Is(false)),
    CS_KEY("Log", LogOpenChart2, Is(false)),
    CS_KEY("Log", LogAspFigures, Is(false)),
    CS_KEY("Options", EnableInterpret, Is(false)),
    CS_KEY("Options", InterpretTextsPath, Is(".\\TEXTS")),
    CS_KEY("Options", EnableWWWExport, Is(false)),
};

// Stores one key back into the loader's copy of the file, on its own. The save writes it only
// where the file then lacks it or still holds what was read: a value another process saved
// since is not undone, and a key that holds its value already costs no save.
void WriteBack(host::TMemIniFile& ini, const std::string& section, const std::string& key,
               const std::string& value) {
  cfg::Guarded([&] { ini.WriteStringUnlessChanged(section, key, value); });
}

// The timer interval and the birthday switch, read and stored back.
void ReadClockAndBirthday(host::TMemIniFile& ini, TChartSettings& cs) {
  // The interval is read as an int, so the current value is clamped into that range before it
  // serves as the default.
  const int interval = ini.ReadInteger("Clock settings", "TimerInterval", ToIntClamped(cs.TimerInterval));
  cs.TimerInterval = interval;
  cs.ShowBirthdayOnlyIfPersonBirthChart = ini.ReadBool(
      "Birthday mode", "ShowBirthdayOnlyIfPersonBirthChart", cs.ShowBirthdayOnlyIfPersonBirthChart);
  // With SkipFolderCreation set, both values are still loaded but not stored back.
  // ReadConfirmations differs: it returns before reading anything.
  if (cs.SkipFolderCreation != 0) return;
  WriteBack(ini, "Clock settings", "TimerInterval", host::IntToStr(interval));
  WriteBack(ini, "Birthday mode", "ShowBirthdayOnlyIfPersonBirthChart",
            cs.ShowBirthdayOnlyIfPersonBirthChart ? "1" : "0");
}

// The confirmation switches, read and stored back; untouched while folders are not created.
void ReadConfirmations(host::TMemIniFile& ini, TChartSettings& cs) {
  if (cs.SkipFolderCreation != 0) return;
  struct Switch {
    const char* key;
    bool* field;
  };
  const Switch switches[] = {{"CloseApplication", &cs.CloseApplication},
                             {"CloseTransitList", &cs.CloseTransitList},
                             {"DBSearchDialog", &cs.DBSearchDialog},
                             {"WndTranSrchAdv", &cs.WndTranSrchAdv}};
  // The section name must match the files already saved, so its spelling cannot change without
  // losing the stored switches. All four switches are read before any is stored back, so a read
  // that throws leaves the copy without partial edits from this step.
  for (const Switch& s : switches) *s.field = ini.ReadBool("CofirmationOnClose", s.key, *s.field);
  for (const Switch& s : switches) WriteBack(ini, "CofirmationOnClose", s.key, *s.field ? "1" : "0");
}

// Sign rulers: a stored object outside 1..98 keeps the table entry.
void ReadSignRulers(const host::TCustomIniFile& ini) {
  for (int sign = 1; sign <= 12; ++sign) {
    int& rule = TQorActiveObjects::rules[sign];
    // The present ruler is passed as the default, so a missing key changes nothing. An unusable
    // number such as 0 or 120 is ignored, not clamped. The table is shared by the whole process
    // and does not belong to one settings object.
    const int v = ini.ReadInteger("SignRulers", TQorActiveObjects::GetSignNameEn(sign), rule);
    if (v >= 1 && v <= 98) rule = v;
  }
}

void ReadActivePlanes(const host::TCustomIniFile& ini, TChartSettings& cs) {
  cfg::ForEachPlaneSwitch(cs, [&](const std::string& key, bool& on) { on = ini.ReadBool("ActivePlanes", key, on); });
  // Plane 0 is on in all three sets whatever the file says. This must follow the loop, which reads
  // index 0 as well.
  cs.PurePlane[0] = cs.TradPlaneAsSigns[0] = cs.PurePlaneAsSigns[0] = true;
}

}  // namespace

// Takes the language code from the front of the text, up to a semicolon or, only if there is none,
// a colon. "pl : Polski" is cut to "pl ", trimmed to "pl", and switches Polish on because the
// comparison ignores case. Qor_UILanguage keeps the letters as written. The work is done on a
// copy, since the loader passes Qor_UILanguage itself.
void set_Qor_UILanguage(const std::string& text) {
  try {
    std::string language = text;
    size_t cut = language.find(';');
    if (cut == std::string::npos) cut = language.find(':');
    if (cut != std::string::npos) language.erase(cut);
    Qor_UILanguage = host::Trim(language);
    Qor_Use_Polish_Lang_Ver = host::UpperCase(Qor_UILanguage) == "PL" ? 1 : 0;
  } catch (...) {
    cfg::ErrorBox("set_Qor_UILanguage(...) - unexpected error!");
  }
}

void TChartSettings::LoadFromIniFile() {
  std::string fileName;
  if (!cfg::FormCfgFileName(fileName, "Error:", cfg::LoadFailureText("LoadFromIniFile()", 200))) return;
  // The keys read and stored back at once go into this copy, whose edits are saved at the end
  // (none when the file holds them as they are); a file that cannot be written keeps its values.
  const char* const who = "TChartSettings::LoadFromIniFile()";
  // Declared outside the guarded step so that the copy outlives a failure inside it and can still
  // be saved and used for the house-system keys.
  std::unique_ptr<host::TMemIniFile> ini;
  cfg::Guarded([&] {
    ini = std::make_unique<host::TMemIniFile>(fileName);
    cfg::ReportIfUnreadable(who, *ini);
    auto group = [&](std::span<const cfg::Key> rows) {
      return cfg::Guarded([&] { cfg::ReadKeys(*ini, *this, rows); });
    };
    group(kAstroComputations);
    group(kDateTexts);
    // Reading and switching share one step: if the read throws, the language switch is skipped as
    // well.
    cfg::Guarded([&] {
      cfg::ReadKeys(*ini, *this, kLanguage);
      set_Qor_UILanguage(Qor_UILanguage);
    });
    group(kStartup);
    group(kDatabase);
    group(kPersonSort);
    // A failed read may leave the index at whatever it held before, so it is put back to the
    // table's default.
    if (!group(kEphemeris)) Qor_Sweph_EphemerisIndex = 1;
    cfg::Guarded([&] { ReadClockAndBirthday(*ini, *this); });
    cfg::Guarded([&] { ReadConfirmations(*ini, *this); });
    group(kDefinitionFiles);
    group(kUser);
    group(kEditRecord);
    group(kPositionTexts);
    cfg::Guarded([&] { ReadSignRulers(*ini); });
    cfg::Guarded([&] { cfg::ReadDrawingKeys(*ini, *this); });
    group(kTransits);
    cfg::Guarded([&] { ReadActivePlanes(*ini, *this); });
    group(kLogAndOptions);
    LoadGlyphConfig();
  });
  // The pointer is null only when the copy could not be constructed.
  // InitComboBoxHouseSystemDefaults then opens the file on its own and shows its box if that fails
  // too.
  if (ini) {
    // A file that could not be read is left as it is (said above).
    if (ini->ReadError().empty()) {
      // Guarded would swallow the reason, which belongs in the log here. The values already loaded
      // stay in force even when the save fails.
      try {
        ini->UpdateFile();
      } catch (const std::exception& e) {
        utl_AddErrLogLine(std::string(who) + " --> the keys read back were not saved: " + e.what());
      }
    }
    // Needs no guard because ReadHouseSystemKeys catches its own failures and shows a box. It also
    // runs on the empty copy of an unreadable file, where the keys keep their current values.
    cfg::ReadHouseSystemKeys(*ini, *this);
  } else {
    InitComboBoxHouseSystemDefaults();
  }
}

// Runs the start-up loads in a fixed order, with the main file first so that its settings are in
// place before the graph library is initialised and the later loaders run. The settings object
// must exist before this is called.
void LoadStartupSettings() {
  TChartSettings* cs = theCS();
  cs->LoadFromIniFile();
  InitAstrologyGraphLib();
  cs->GetProgramSettings();
  cs->GetStartActiveObjects();
  cs->ReadObjectWeightsFromRegistry();
  cs->GetStartActiveAspects();
  cs->GetNatalAspectsOrbs();
  cs->GetCompareAspectsOrbs();
  cs->GetTransitAspectsOrbs();
  cs->GetDataFromIniFile();
}
