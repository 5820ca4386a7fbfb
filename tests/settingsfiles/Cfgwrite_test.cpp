// The configuration writer: round trips, what it leaves alone, saves that fail, and the
// maintenance of old sections.
#include <filesystem>

#include "AstroGraph/views/Comboboxhousesystem.h"
#include "calc/Virtobjs.h"
#include "EveryKey.h"
#include "settingsfiles/Settingsfiles.h"

using namespace settingstest;

namespace {

class WriteTest : public SettingsTest {
 protected:
  // Every writer of the configuration file.
  void SaveAll() {
    TChartSettings& cs = CS();
    cs.WriteProgramSettings();
    cs.SaveActivePlanetsToRegistry();
    cs.SaveObjectWeightsToRegistry();
    cs.SaveGlobalAspects();
    cs.SaveGlobalNatalAspectsOrbsE();
    cs.SaveGlobalCompareAspectsOrbs();
    cs.SaveGlobalTransitAspectsOrbs();
  }

  std::vector<std::string> Values(const std::vector<KeyRow>& rows) {
    std::vector<std::string> out;
    for (const KeyRow& r : rows) out.push_back(r.loaded());
    return out;
  }

  // Files other than the save locks, which stay beside their files.
  int FilesInFolder() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      n += e.is_regular_file() && e.path().extension() != ".lock" ? 1 : 0;
    return n;
  }
};

}  // namespace

// The writer's file from the built-in values, loaded into fresh settings, gives the built-in
// values back, except where the loaders' defaults for keys the writer leaves out differ.
TEST_F(WriteTest, RoundTripOfTheBuiltInValues) {
  const std::vector<KeyRow> rows = EveryKey();
  const std::vector<std::string> builtIn = Values(rows);
  SaveAll();
  ResetAll();
  LoadStartupSettings();
  const std::vector<std::string> loaded = Values(rows);

  // Keys the writer leaves out whose missing-key default is not the built-in value.
  struct Asymmetry {
    const char* key;
    std::string builtIn, loaded;
  };
  const Asymmetry asymmetries[] = {
      {"DBPersonsPath", "", dir_.path() + "Osoby"},
      {"DBTownsPath", "", dir_.path() + "Miasta"},
      {"BasicGeoLastStepUsed", "7", "0"},
      {"LogFilename", "", "Orvana.log"},
      {"InterpretTextsPath", ".TEXTS", ".\\TEXTS"},
  };
  size_t seen = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Asymmetry* a = nullptr;
    for (const Asymmetry& x : asymmetries)
      if (rows[i].key == x.key) a = &x;
    if (a) {
      ++seen;
      EXPECT_EQ(builtIn[i], a->builtIn) << rows[i].key;
      EXPECT_EQ(loaded[i], a->loaded) << rows[i].key;
    } else {
      EXPECT_EQ(loaded[i], builtIn[i]) << "[" << rows[i].section << "] " << rows[i].key;
    }
  }
  EXPECT_EQ(seen, std::size(asymmetries));
  EXPECT_EQ(Messages().count(), 0u);
}

// From a hand-written file: what the writers store comes back; what they leave out is absent
// from their file and loads as a missing key.
TEST_F(WriteTest, RoundTripOfAHandWrittenFile) {
  const std::vector<KeyRow> rows = EveryKey();
  dir_.write("VirtObjs.odf", kBodies);
  dir_.write("Bodies.odf", kBodies);
  WriteCfg("");
  LoadStartupSettings();
  const std::vector<std::string> missing = Values(rows);

  ResetAll();
  WriteCfg(FileOf(rows));
  LoadStartupSettings();
  std::filesystem::remove(CfgPath());
  SaveAll();
  const host::TMemIniFile saved(CfgPath());
  for (const KeyRow& r : rows)
    EXPECT_EQ(saved.ValueExists(r.section, r.key), r.written) << "[" << r.section << "] " << r.key;
  // Written but read by no loader.
  EXPECT_EQ(saved.ReadString("ProgramSettings", "ShowAppToolBar", ""), "1");
  EXPECT_EQ(saved.ReadString("ActiveAspects", "105degrees", ""), saved.ReadString("ActiveAspects", "30degrees", "?"));

  ResetAll();
  LoadStartupSettings();
  for (size_t i = 0; i < rows.size(); ++i) {
    const KeyRow& r = rows[i];
    const std::string& saved = r.savedAs.empty() ? r.expected : r.savedAs;
    EXPECT_EQ(r.loaded(), r.written ? saved : missing[i]) << "[" << r.section << "] " << r.key;
  }
}

TEST_F(WriteTest, SectionsComeInWritingOrder) {
  CS().WriteProgramSettings();
  EXPECT_EQ(Cfg().ReadSections(),
            (std::vector<std::string>{"ProgramSettings", "SavedDynamicSettings", "Startup", "Language",
                                      "CofirmationOnClose", "Database", "Wheels", "AstroComputations",
                                      "Color definitions", "Custom object definitions", "User",
                                      "Geographic coords", "General", "SignRulers", "AspectTables",
                                      "AstroGraphs", "AstroInfo", "ActivePlanes", "Log"}));
  const std::vector<std::string> program = Cfg().ReadSection("ProgramSettings");
  EXPECT_EQ(program.front(), "ShowAppToolBar");
  EXPECT_EQ(program.back(), "DrawPointAsLine");
  const std::vector<std::string> general = Cfg().ReadSection("General");
  EXPECT_EQ(general[6], "HSHousesSortType");
  EXPECT_EQ(general[7], "EnableHSPlacidus");
  EXPECT_EQ(general[general.size() - 3], "TruePositions");
  EXPECT_EQ(general.back(), "Sign2PhaseName");
}

// A save that fails at any point leaves the previous file byte for byte, and says so.
TEST_F(WriteTest, FailedSavesLeaveThePreviousFile) {
  const std::vector<KeyRow> rows = EveryKey();
  const std::string original = FileOf(rows) + "; a comment\r\n[Unknown]\nkept=1";
  WriteCfg(original);
  CS().HouseSystem = 40;
  {
    host::TIniFile::SetBeforeReplaceHook([](const std::string&) { throw host::IniError("disk full"); });
    SaveAll();
    CS().WriteRulerships();
    CS().SaveGlyphSymbols();
    host::TIniFile::SetBeforeReplaceHook(nullptr);
  }
  EXPECT_EQ(ReadCfg(), original);
  EXPECT_EQ(FilesInFolder(), 1);  // no temporary file is left
  const std::vector<std::string> boxes = {
      "TChartSettings::WriteProgramSettings() - unexpected error!",
      "TChartSettings::SaveActivePlanetsToRegistry() - unexpected error!",
      "TChartSettings::SaveObjectWeightsToRegistry() - unexpected error!",
      "TChartSettings::SaveGlobalAspects() - unexpected error!",
      "TChartSettings::SaveGlobalNatalAspectsOrbsE(...) - unexpected error!",
      "TChartSettings::SaveGlobalCompareAspectsOrbs() - unexpected error!",
      "TChartSettings::SaveGlobalTransitAspectsOrbs() - unexpected error!",
      "TChartSettings::WriteRulerships(...) - unexpected error! ",
      "TChartSettings::SaveGlyphSymbols() - unexpected error! "};
  // Each box names the reason of the failure on a line of its own.
  ASSERT_EQ(Messages().count(), boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(Messages().messages()[i].first, "Error:");
    EXPECT_EQ(Messages().messages()[i].second, boxes[i] + "\ndisk full");
  }
  // The failed save did not go on to read the house-system keys back.
  EXPECT_EQ(CS().HouseSystem, 40);

  // Half way through the object keys: a virtual body whose name cannot be a key.
  dir_.write("VirtObjs.odf", "[Virtual body No 1]\nName=a=b\nObjectType=4\nIndex=50000\nActive=1\n");
  closeTheVirtObjRecs();
  CS().SaveActivePlanetsToRegistry();
  CS().SaveObjectWeightsToRegistry();  // one object fails; the others are saved
  EXPECT_NE(ReadCfg(), original);
  EXPECT_EQ(Cfg().ReadString("ObjectWeights", "a=b", "none"), "none");
  EXPECT_EQ(Cfg().ReadString("ActiveObjects", "Sun", ""), "0");  // as the hand-written file had it
}

TEST_F(WriteTest, WriterRulesAndWhatItLeavesAlone) {
  WriteCfg("[General]\nDateFormat=3\n[Transits]\nLastYearForProgressions=2050\n[Options]\nEnableInterpret=1\n"
           "[Database]\nWndMaximizedWheelWidth=999\n");
  TChartSettings& cs = CS();
  cs.PurePlane[0] = false;
  cs.HouseSystem = 40;
  cs.WndMaximizedWheelWidth = 321;
  cs.WheelWidth = 170;
  cs.UserString1 = "one\r\n[Evil]\r\nInjected=1";
  cs.WriteProgramSettings();
  const host::TIniFile ini = Cfg();
  EXPECT_EQ(ini.ReadString("ProgramSettings", "ShowAppToolBar", ""), "1");
  EXPECT_EQ(ini.ReadString("ActivePlanes", "PurePlane0", ""), "1");
  EXPECT_TRUE(cs.PurePlane[0]);
  EXPECT_EQ(ini.ReadString("General", "HouseSystem", ""), "40");
  EXPECT_EQ(cs.HouseSystem, 0);  // read back with its limit
  EXPECT_EQ(EnableHSCorvatine, 1);
  EXPECT_EQ(ini.ReadString("Database", "WndMaximizedWheelWidth", ""), "321");
  EXPECT_EQ(ini.ReadString("Database", "WheelWidth", ""), "170");
  EXPECT_EQ(ini.ReadString("General", "DateFormat", ""), "3");
  EXPECT_EQ(ini.ReadString("Transits", "LastYearForProgressions", ""), "2050");
  EXPECT_EQ(ini.ReadString("Options", "EnableInterpret", ""), "1");
  // A text value stays on one line.
  EXPECT_FALSE(ini.SectionExists("Evil"));
  EXPECT_EQ(ini.ReadString("User", "UserString1", ""), "one  [Evil]  Injected=1");
}

TEST_F(WriteTest, SavingAnEmptyColourFileNameResetsBothSchemes) {
  theWhiteBcg()->ObjectColor[1] = 0x123456;
  theBlackBcg()->AspectColor[2] = 0x654321;
  CS().ColorDefsFile = "";
  CS().WriteProgramSettings();
  EXPECT_EQ(theWhiteBcg()->ObjectColor[1], tables_.white.ObjectColor[1]);
  EXPECT_EQ(theBlackBcg()->AspectColor[2], tables_.black.AspectColor[2]);
}

TEST_F(WriteTest, RulersAndOldSections) {
  TQorActiveObjects::rules[9] = 59;
  CS().WriteRulerships();
  const std::vector<std::pair<std::string, std::string>> rulers = Cfg().ReadSectionValues("SignRulers");
  ASSERT_EQ(rulers.size(), 12u);
  EXPECT_EQ(rulers[8], (std::pair<std::string, std::string>{"Saggitarius", "59"}));
  EXPECT_EQ(rulers[0], (std::pair<std::string, std::string>{"Aries", "5"}));

  const std::string without = "[Geographic coords]\nTownName=X\n";
  WriteCfg(without);
  CS().EraseIniOldSections();
  EXPECT_EQ(ReadCfg(), without);
  WriteCfg("[GeographicCoords]\na=1\n[Geographic coords]\nTownName=X\n[astrosymbolencodingsfont0]\nSun=65\n");
  CS().EraseIniOldSections();
  EXPECT_EQ(ReadCfg(), without);
}
