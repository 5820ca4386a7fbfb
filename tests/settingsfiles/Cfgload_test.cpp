// The main loader and the start-up load sequence: every key into its target, the defaults of
// missing keys, the limits, the language switch, and files that are broken in every way.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "AstroGraph/views/Comboboxhousesystem.h"
#include "calc/Activeobjs.h"
#include "calc/Classephe.h"
#include "core/UIStrings.h"
#include "EveryKey.h"
#include "settingsfiles/Settingsfiles.h"

using namespace settingstest;

namespace {

class LoadTest : public SettingsTest {
 protected:
  // The values every row's target holds after the start-up sequence on a given file.
  std::vector<std::string> LoadedValues(const std::vector<KeyRow>& rows, const std::string& cfg) {
    ResetAll();
    dir_.write("VirtObjs.odf", kBodies);
    dir_.write("Bodies.odf", kBodies);
    WriteCfg(cfg);
    LoadStartupSettings();
    std::vector<std::string> out;
    for (const KeyRow& r : rows) out.push_back(r.loaded());
    return out;
  }

  // Loads one snippet with the main loader alone.
  void Load(const std::string& cfg) {
    WriteCfg(cfg);
    CS().LoadFromIniFile();
  }
};

}  // namespace

// A hand-written file that sets every key of every section to a value other than its
// default: each value lands in its target.
TEST_F(LoadTest, EveryKeyLandsInItsTarget) {
  const std::vector<KeyRow> rows = EveryKey();
  const std::vector<std::string> missing = LoadedValues(rows, "");
  const std::vector<std::string> loaded = LoadedValues(rows, FileOf(rows));
  for (size_t i = 0; i < rows.size(); ++i) {
    const KeyRow& r = rows[i];
    EXPECT_EQ(loaded[i], r.expected) << "[" << r.section << "] " << r.key;
    if (*r.sameAsMissing == 0) {
      EXPECT_NE(loaded[i], missing[i]) << "[" << r.section << "] " << r.key << " loads its missing value";
    }
  }
  EXPECT_GT(rows.size(), 500u);
  EXPECT_EQ(Messages().count(), 0u);
}

// Defaults of missing keys that differ from the built-in values, and the write-back of the
// clock, birthday and confirmation keys into a missing file.
TEST_F(LoadTest, MissingFileTakesTheLoadersDefaultsAndGetsTheWriteBackKeys) {
  CS().SkipFolderCreation = 1;
  CS().LoadFromIniFile();
  EXPECT_FALSE(std::filesystem::exists(CfgPath()));
  ResetAll();

  CS().TimerInterval = 15.9;
  CS().ColorDefsFile = "Other";
  CS().LoadFromIniFile();
  const TChartSettings& cs = CS();
  EXPECT_EQ(cs.DBPersonsPath, dir_.path() + "Osoby");
  EXPECT_EQ(cs.DBTownsPath, dir_.path() + "Miasta");
  EXPECT_EQ(cs.ColorDefsFile, "");
  EXPECT_EQ(cs.ObjDefsFileName, "VirtObjs");
  EXPECT_EQ(cs.LogFilename, "Orvana.log");
  EXPECT_TRUE(cs.LogDate);
  EXPECT_TRUE(cs.LogTime);
  EXPECT_EQ(cs.InterpretTextsPath, ".\\TEXTS");
  EXPECT_EQ(cs.MainMenuFileName, "_test.mnu");
  EXPECT_EQ(cs.TimerInterval, 15.0);  // the current value truncated
  EXPECT_EQ(cs.WndMaximizedWheelWidth, cs.WheelWidth);
  EXPECT_EQ(Qor_UILanguage, "en");
  const std::string created = ReadCfg();
  // Truncating a current value that no integer holds saturates; NaN gives 0.
  for (const auto& [current, truncated] :
       std::vector<std::pair<double, double>>{{1e12, 2147483647.0}, {-1e12, -2147483648.0}, {std::nan(""), 0.0}}) {
    std::filesystem::remove(CfgPath());
    CS().TimerInterval = current;
    CS().LoadFromIniFile();
    EXPECT_EQ(CS().TimerInterval, truncated) << current;
  }
  EXPECT_EQ(created,
            "[Clock settings]\nTimerInterval=15\n[Birthday mode]\nShowBirthdayOnlyIfPersonBirthChart=1\n"
            "[CofirmationOnClose]\nCloseApplication=1\nCloseTransitList=1\nDBSearchDialog=1\n"
            "WndTranSrchAdv=1\n");
}

// A file that cannot be written still loads every group; its write-back keys keep their values.
TEST_F(LoadTest, ReadOnlyFileLoadsEveryGroup) {
  const std::vector<KeyRow> rows = EveryKey();
  dir_.write("VirtObjs.odf", kBodies);
  dir_.write("Bodies.odf", kBodies);
  WriteCfg(FileOf(rows));
  const std::string before = ReadCfg();
  ::chmod(CfgPath().c_str(), 0444);
  LoadStartupSettings();
  for (const KeyRow& r : rows) EXPECT_EQ(r.loaded(), r.expected) << "[" << r.section << "] " << r.key;
  EXPECT_EQ(ReadCfg(), before);
  EXPECT_EQ(Messages().count(), 0u);
}

TEST_F(LoadTest, LimitsAndRules) {
  struct Case {
    const char* file;
    std::function<std::string()> value;
    const char* expected;
  };
  auto cs = [] { return theCS(); };
  const Case cases[] = {
      {"[Database]\nPersonSortIndex=-3", [&] { return Text(cs()->PersonSortIndex); }, "0"},
      {"[Database]\nPersonSortIndex=9", [&] { return Text(cs()->PersonSortIndex); }, "5"},
      {"[Custom object definitions]\nEphemeris=3", [] { return Text(Qor_Sweph_EphemerisIndex); }, "1"},
      {"[Custom object definitions]\nEphemeris=-1", [] { return Text(Qor_Sweph_EphemerisIndex); }, "1"},
      {"[Custom object definitions]\nEphemeris=0", [] { return Text(Qor_Sweph_EphemerisIndex); }, "0"},
      {"[SignRulers]\nAries=0\nTaurus=99\nGemini=98\nSaggitarius=2",
       [] {
         return Text(TQorActiveObjects::rules[1]) + "," + Text(TQorActiveObjects::rules[2]) + "," +
                Text(TQorActiveObjects::rules[3]) + "," + Text(TQorActiveObjects::rules[9]);
       },
       "5,11,98,2"},
      {"[User]\nUserString1=abcdefgh\nMaxLengthUserString1=3\nUserString3=xyz\nMaxLengthUserString3=0",
       [&] { return cs()->UserString1 + "|" + cs()->UserString3; }, "abc|"},
      {"[User]\nMaxLengthUserString2=5", [&] { return cs()->UserString2; }, "__ po"},
      {"[User]\nFontSizeUserString1=0\nFontSizeUserString2=5000\nFontSizeDateLine=-4",
       [&] {
         return Text(cs()->FontSizeUserString1) + "," + Text(cs()->FontSizeUserString2) + "," +
                Text(cs()->FontSizeDateLine);
       },
       "1,1000,1"},
      {"[AstroComputations]\nAyanamsaAtEpoch=0", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-29.2083"},
      {"[AstroComputations]\nAyanamsaAtEpoch=-24,5", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-24.5"},
      {"[AstroComputations]\nAyanamsaAtEpoch=-24;5", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-24.5"},
      {"[AstroComputations]\nAyanamsaAtEpoch=1e400", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-29.2083"},
      {"[AstroComputations]\nAyanamsaAtEpoch=nan", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-29.2083"},
      {"[AstroComputations]\nAyanamsaAtEpoch=-inf", [&] { return Text(cs()->AyanamsaAtEpoch); }, "-29.2083"},
      {"[General]\nDateSeparator=", [&] { return Text(static_cast<int>(cs()->DateSeparator)); }, "0"},
      {"[General]\nTimeSeparator=h:", [&] { return Text(cs()->TimeSeparator); }, "h"},
      {"[Log]\nLogTime=0\nLogMSecs=1", [&] { return Text(cs()->LogMSecs); }, "0"},
      {"[Log]\nLogMSecs=1", [&] { return Text(cs()->LogMSecs); }, "1"},
      {"[ActivePlanes]\nPurePlane0=0\nTradPlaneAsSigns0=0\nPurePlaneAsSigns0=0\nPurePlane18=1",
       [&] {
         return Text(cs()->PurePlane[0]) + Text(cs()->TradPlaneAsSigns[0]) + Text(cs()->PurePlaneAsSigns[0]) +
                Text(cs()->PurePlane[18]);
       },
       "1111"},
      {"[Clock settings]\nTimerInterval=20", [&] { return Text(cs()->TimerInterval); }, "20"},
      {"[Clock settings]\nTimerInterval=2.5", [&] { return Text(cs()->TimerInterval); }, "15"},
      {"[Wheels]\nSectorLineType=8", [&] { return Text(cs()->SectorLineType); }, "7"},
      {"[Wheels]\nSectorLineType=-1", [&] { return Text(cs()->SectorLineType); }, "7"},
      {"[Wheels]\nSectorLineType=0", [&] { return Text(cs()->SectorLineType); }, "0"},
      {"[Wheels]\nChart2ObjGlyphSize=0", [&] { return Text(cs()->Chart2ObjGlyphSize); }, "1.7"},
      {"[Wheels]\nChart2ObjGlyphSize=2,25", [&] { return Text(cs()->Chart2ObjGlyphSize); }, "2.25"},
      // Modes and layouts without a limit of their own are taken as read; their users treat
      // unknown values themselves.
      {"[Wheels]\nStartHousesAtPoint=3\nPlaceGlyphsOnWheel=-1",
       [&] { return Text(cs()->StartHousesAtPoint) + "," + Text(cs()->PlaceGlyphsOnWheel); }, "3,-1"},
      {"[AspectTables]\nShowAspectType=11\nTightAspectType=2",
       [&] { return Text(cs()->ShowAspectType) + "," + Text(cs()->TightAspectType); }, "11,2"},
      {"[General]\nObjPosStrType=5", [&] { return Text(cs()->ObjPosStrType); }, "5"},
      {"[General]\nHouseSystem=26", [&] { return Text(cs()->HouseSystem); }, "0"},
      {"[General]\nHouseSystem=-1", [&] { return Text(cs()->HouseSystem); }, "0"},
      {"[General]\nHouseSystem=25", [&] { return Text(cs()->HouseSystem); }, "25"},
      {"[General]\nHSHousesSortType=5", [] { return Text(HSHousesSortType); }, "1"},
      {"[General]\nHSHousesSortType=-2", [] { return Text(HSHousesSortType); }, "0"},
      {"[General]\nEnableHSVedic=2\nEnableHSCorvatine=0", [] { return Text(EnableHSVedic) + Text(EnableHSCorvatine); },
       "21"},
      {"[General]\ndefaultPlaneType_ProgPrim=39", [&] { return Text(cs()->defaultPlaneType_ProgPrim); }, "4"},
      {"[General]\ndefaultPlaneType_ProgPrim=38", [&] { return Text(cs()->defaultPlaneType_ProgPrim); }, "38"},
      {"[Transits]\nShowDateComputed=7", [&] { return Text(cs()->ConfigTransitReport.ShowDateComputed); }, "1"},
  };
  for (const Case& c : cases) {
    ResetAll();
    Load(c.file);
    EXPECT_EQ(c.value(), c.expected) << c.file;
  }
  // The three reals that hold no number show the converter's box.
  EXPECT_EQ(Messages().count(), 3u);
}

TEST_F(LoadTest, LanguageSwitch) {
  struct Case {
    const char* text;
    const char* language;
    int polish;
  };
  const Case cases[] = {{"pl;Polish", "pl", 1}, {"  PL  ", "PL", 1}, {"en:pl", "en", 0},
                        {"pl:x;y", "pl:x", 0}, {"\tpl\r", "pl", 1}, {"", "", 0},
                        {"de", "de", 0}, {"plx", "plx", 0}};
  for (const Case& c : cases) {
    set_Qor_UILanguage(c.text);
    EXPECT_EQ(Qor_UILanguage, c.language) << c.text;
    EXPECT_EQ(Qor_Use_Polish_Lang_Ver, c.polish) << c.text;
  }
  Load("[Language]\nUILanguage=pl;Polish\n");
  EXPECT_EQ(Qor_UILanguage, "pl");
  EXPECT_EQ(Qor_Use_Polish_Lang_Ver, 1);
  Load("[General]\nDateFormat=1\n");  // a missing key: English
  EXPECT_EQ(Qor_UILanguage, "en");
  EXPECT_EQ(Qor_Use_Polish_Lang_Ver, 0);
}

// Files broken in every way load without a crash or a hang, keys they hold whole still count,
// and the rest keeps the defaults.
TEST_F(LoadTest, BrokenFilesLoadWhatTheyCan) {
  std::string binary;
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  // Ten megabytes in lines of about a kilobyte.
  std::string tenMegabytes = "[Startup]\r\nMainWindowHeight=701\r\n";
  const std::string filler(1000, 'x');
  while (tenMegabytes.size() < (10u << 20))
    tenMegabytes += "[Filler]\r\nKey" + std::to_string(tenMegabytes.size()) + "=" + filler + "\r\n";
  tenMegabytes += "[Wheels]\r\nSectorLineType=2\r\n";
  struct Case {
    const char* name;
    std::string file;
    int height;
    int sectorLineType;
  };
  const Case cases[] = {
      {"empty", "", 620, 7},
      {"truncated", "[Startup]\nMainWindowHeight=701\n[Wheels]\nSectorLineTy", 701, 7},
      {"cut inside a value", "[Wheels]\nSectorLineType=2\n[Startup]\nMainWindowHeight=7", 7, 2},
      {"binary", binary, 620, 7},
      {"binary with keys", "[Startup]\nMainWindowHeight=701\n" + binary + "\n[Wheels]\nSectorLineType=2\n", 701, 2},
      {"duplicate sections and keys",
       "[Startup]\nMainWindowHeight=701\nMainWindowHeight=702\n[Wheels]\nSectorLineType=2\n[STARTUP]\n"
       "mainwindowheight=703\n[wheels]\nSectorLineType=3\n",
       701, 2},
      {"odd case and CRLF", "[sTaRtUp]\r\nMAINWINDOWHEIGHT = 701 \r\n[WHEELS]\r\nsectorlinetype=2\r\n", 701, 2},
      {"ten megabytes", tenMegabytes, 701, 2},
      {"NUL bytes", std::string("[Startup]\nMainWindowHeight=7\0" "01\n", 32), 620, 7},
  };
  for (const Case& c : cases) {
    ResetAll();
    const auto start = std::chrono::steady_clock::now();
    Load(c.file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(CS().MainWindowHeight, c.height) << c.name;
    EXPECT_EQ(CS().SectorLineType, c.sectorLineType) << c.name;
    EXPECT_EQ(CS().ObjectGlyph, "Orvanum Original") << c.name;
    EXPECT_EQ(CS().HouseSystem, 0) << c.name;
    EXPECT_LT(seconds, 20.0) << c.name;
  }
  // Decimal separators: ",", ";" and "." all read, in reals of every loader.
  ResetAll();
  Load("[Wheels]\nChart1ObjGlyphSizeNoAsp=3,25\nChart1ObjGlyphSizeAsp=2;5\nChart2ObjGlyphSize=1.5\n"
       "[AstroInfo]\nRelativeDwadaSize=0;75\n");
  EXPECT_EQ(CS().Chart1ObjGlyphSizeNoAsp, 3.25);
  EXPECT_EQ(CS().Chart1ObjGlyphSizeAsp, 2.5);
  EXPECT_EQ(CS().Chart2ObjGlyphSize, 1.5);
  EXPECT_EQ(CS().RelativeDwadaSize, 0.75);
}

// A failure inside one group abandons the rest of that group only.
TEST_F(LoadTest, AFailingGroupLeavesTheOthers) {
  // The number converter's box is shown through the message sink; a sink that throws makes
  // the read of that real fail.
  host::SetMessageSink([](const std::string&, const std::string&) { throw std::runtime_error("box"); });
  Load("[AstroComputations]\nEpochOfAyanamsa=2440000\nAyanamsaAtEpoch=junk\nEpochOfEquatorialAyanamsa=2430000\n"
       "[Startup]\nMainWindowHeight=701\n[ActivePlanes]\nPurePlane0=0\nPurePlane1=0\n"
       "[Wheels]\nMarginAroundGlyphScale=bad\nObjectsOnOneRadius=1\n[AstroInfo]\nShowJulianDay=1\n");
  host::SetMessageSink(nullptr);
  EXPECT_EQ(CS().EpochOfAyanamsa, 2440000);
  EXPECT_EQ(CS().EpochOfEquatorialAyanamsa, 2451545.0);  // after the failure: not read
  EXPECT_EQ(CS().MainWindowHeight, 701);                  // the next group
  EXPECT_FALSE(CS().PurePlane[1]);
  EXPECT_TRUE(CS().PurePlane[0]);
  EXPECT_EQ(CS().ObjectsOnOneRadius, 0);  // the drawing group stopped at the bad real
  EXPECT_FALSE(CS().ShowJulianDay);
}
