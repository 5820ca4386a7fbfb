// Program settings, the default place and world clocks, export locations, interpretation.
#include "SettingsFixture.h"
#include "calc/Virtobjs.h"

using namespace settingstest;

namespace {

using ProgramTest = SettingsTest;

}  // namespace

// The file exists but holds no key, so the checks see what GetProgramSettings takes for a missing
// key. That need not be the built-in value: BasicGeoLastStepUsed starts as 7 and loads as 0.
TEST_F(ProgramTest, EmptyFileGivesTheLiteralDefaults) {
  WriteCfg("");
  TChartSettings& cs = CS();
  // Set to something other than the expected 5, so the check below proves that a missing key
  // overwrites the field instead of leaving it alone.
  cs.TPDDialogLayout = 9;
  cs.GetProgramSettings();
  EXPECT_EQ(cs.BasicGeoLastStepUsed, 0);
  EXPECT_FALSE(cs.SingleChartInfoAtLeft);
  EXPECT_FALSE(cs.ChartInfosOnBothSides);
  EXPECT_EQ(cs.CustomInfoFontSize, 1);
  EXPECT_FALSE(cs.DayOfWeekInNewLine);
  EXPECT_TRUE(cs.ShowNamesInOneLine);
  EXPECT_TRUE(cs.ShowGeoDataInOneLine);
  EXPECT_TRUE(cs.ShowObjPosAsZodiacPosInSectors);
  EXPECT_EQ(cs.TPDDialogLayout, 5);
  EXPECT_EQ(cs.SaveLastTimeGeoStepMode, 1);
}

TEST_F(ProgramTest, ValueRules) {
  WriteCfg("[ProgramSettings]\nDrawPointAsLine=2\nCoordsCenterBody=120\nCustomInfoFontSize=7\n"
           "[SavedDynamicSettings]\nSaveLastTimeGeoStepMode=300\n");
  TChartSettings& cs = CS();
  cs.GetProgramSettings();
  // A stored 2 counts as true, not just 1.
  EXPECT_TRUE(cs.DrawPointAsLine);
  EXPECT_EQ(cs.CoordsCenterBody, 0);     // a centre body outside 0..98
  // The size step and the step mode are kept as read, in their 8-bit fields; their users
  // leave unknown values alone.
  EXPECT_EQ(cs.CustomInfoFontSize, 7);
  // 300 is 256 + 44, so the field keeps 44. That is below 128, so this case says nothing about the
  // sign.
  EXPECT_EQ(cs.SaveLastTimeGeoStepMode, 300 & 0xFF);
}

// The size step and the step mode are signed 8-bit: -1 loads and saves as -1, and "255", as
// older files stored -1, loads as -1 too.
TEST_F(ProgramTest, TheTwoEightBitFieldsAreSigned) {
  struct Case {
    const char* stored;
    int loaded;
    const char* saved;
  };
  // 128 is one past the largest signed 8-bit value and wraps to 128 - 256 = -128. The save then
  // writes the wrapped number, not the text that was read.
  const Case cases[] = {{"-1", -1, "-1"}, {"255", -1, "-1"}, {"-128", -128, "-128"}, {"127", 127, "127"},
                        {"128", -128, "-128"}, {"3", 3, "3"}};
  for (const Case& c : cases) {
    WriteCfg(std::string("[ProgramSettings]\nCustomInfoFontSize=") + c.stored +
             "\n[SavedDynamicSettings]\nSaveLastTimeGeoStepMode=" + c.stored + "\n");
    TChartSettings& cs = CS();
    cs.GetProgramSettings();
    EXPECT_EQ(cs.CustomInfoFontSize, c.loaded) << c.stored;
    EXPECT_EQ(cs.SaveLastTimeGeoStepMode, c.loaded) << c.stored;
    cs.WriteProgramSettings();
    // Compared as text, because the point is the exact form stored: a file that held 255 must now
    // hold -1.
    EXPECT_EQ(Cfg().ReadString("ProgramSettings", "CustomInfoFontSize", ""), c.saved) << c.stored;
    EXPECT_EQ(Cfg().ReadString("SavedDynamicSettings", "SaveLastTimeGeoStepMode", ""), c.saved) << c.stored;
  }
  // Wrapped values are accepted silently, on load and on save.
  EXPECT_EQ(Messages().count(), 0u);
}

TEST_F(ProgramTest, DefaultPlaceAndClocks) {
  struct Case {
    const char* zone;
    const char* normalised;
  };
  // A comma or a colon is taken as the decimal point, so -3:5 means -3.5 and not three hours and
  // five minutes. A plus sign and a trailing zero are dropped.
  const Case zones[] = {{"1.0", "1"}, {"5,5", "5.5"}, {"-3:5", "-3.5"}, {"+2", "2"}, {"junk", "0"}};
  for (const Case& z : zones) {
    WriteCfg(std::string("[Geographic coords]\nTownName=Poznan\nLatitude=52N25\nLongitude=16E55\nTimeZone=") +
             z.zone + "\nComputerTimeZone=0\nCountryIdx=3\nStateIdx=4\nCountyIdx=5\nTownIdx=6\nVariantIdx=7\n"
             "[Clock3]\nTownName=Oslo\nTimeZone=1,0\n");
    // The place and clock values are globals shared by the rounds, so the checks after the loop
    // see the load of the last zone, junk.
    CS().GetDataFromIniFile();
    EXPECT_EQ(DefaultTimeZone, z.normalised) << z.zone;
    EXPECT_EQ(Clock1TimeZone, z.normalised) << z.zone;
  }
  // Counted over all five loads: the four readable zones raise no message, and junk raises one
  // although both the default place and Clock1 end up with its 0.
  EXPECT_EQ(Messages().count(), 1u);  // "junk" is no number
  EXPECT_EQ(DefaultTownName, "Poznan");
  EXPECT_EQ(Clock1TownName, "Poznan");
  EXPECT_EQ(DefaultLatitude, "52N25");
  EXPECT_EQ(Clock1Longitude, "16E55");
  EXPECT_EQ(DefaultComputerTimeZone, 0);
  EXPECT_EQ(DefaultCountryIdx, 3);
  EXPECT_EQ(DefaultVariantIdx, 7);
  // A missing Clock2 takes the default place texts; Clock3 keeps what it holds.
  EXPECT_EQ(Clock2TownName, "Warszawa");
  EXPECT_EQ(Clock2Latitude, "52N15");
  EXPECT_EQ(Clock2Longitude, "21E00");
  // Still 1 although the last load left DefaultTimeZone at 0: Clock2 does not follow the place
  // just read from the file, as Clock1 does.
  EXPECT_EQ(Clock2TimeZone, "1");
  EXPECT_EQ(Clock3TownName, "Oslo");
  EXPECT_EQ(Clock3TimeZone, "1");
  EXPECT_EQ(Clock3Latitude, "52N15");
}

TEST_F(ProgramTest, VirtualBodiesAndColourFiles) {
  // Only the first and the last of the 24 records are defined. Record n sets glyph scale 74 + n,
  // so they land at 75 and 98.
  dir_.write("Mine.odf",
             "[Virtual body No 1]\nName=Sedna\nObjectType=4\nIndex=90377\nActive=1\nGlyphScale=1,5\n"
             "[Virtual body No 24]\nName=Eris\nObjectType=4\nIndex=136199\nActive=1\nGlyphScale=0.5\n");
  // The setting names the definitions file without its .odf extension.
  WriteCfg("[Custom object definitions]\nObjDefsFileName=Mine\n[Color definitions]\nColorDefsFile=\n");
  theWhiteBcg()->ObjectColor[3] = 0x010203;
  theBlackBcg()->ObjectColor[3] = 0x010203;
  CS().ColorDefsFile = "Std";
  // Fills all 24 slots with a wrong scale, so the 1.0 expected for undefined records must come
  // from the load.
  for (int n = 75; n < 99; ++n) TTFObjectGlyphScale[n] = 9;
  CS().GetDataFromIniFile();
  EXPECT_EQ(CS().ObjDefsFileName, "Mine");
  EXPECT_EQ(theVirtObjRecs()->Rec(0)->Name, "Sedna");
  EXPECT_EQ(TTFObjectGlyphScale[75], 1.5);
  EXPECT_EQ(TTFObjectGlyphScale[98], 0.5);
  for (int n = 76; n < 98; ++n) EXPECT_EQ(TTFObjectGlyphScale[n], 1.0) << n;  // undefined records
  // An empty colour-file name gives both schemes their built-in colours.
  EXPECT_EQ(CS().ColorDefsFile, "");
  EXPECT_EQ(theWhiteBcg()->ObjectColor[3], tables_.white.ObjectColor[3]);
  EXPECT_EQ(theBlackBcg()->ObjectColor[3], tables_.black.ObjectColor[3]);
}

TEST_F(ProgramTest, ExportLocations) {
  WriteCfg("[FileExportPath]\nchart=/srv/charts/\n[UrlExportPath]\nchart=https://example.org/\n");
  EXPECT_EQ(CS().GetExportDriveRootPath("Chart"), "/srv/charts/");
  // The key is stored in lower case, and a lookup finds it whatever the case of the name asked
  // for.
  EXPECT_EQ(CS().GetExportDriveRootPath("CHART"), "/srv/charts/");
  EXPECT_EQ(CS().GetExportUrlRootPath("cHaRt"), "https://example.org/");
  EXPECT_EQ(CS().GetExportDriveRootPath("other"), dir_.path());
  EXPECT_EQ(CS().GetExportUrlRootPath("other"), "http://localhost/");
  // A name that cannot be a key is never found.
  EXPECT_EQ(CS().GetExportDriveRootPath("chart=/srv/charts/"), dir_.path());
}

TEST_F(ProgramTest, InterpretationIsSwitchedOnOnce) {
  WriteCfg("[General]\nDateFormat=1\n");
  CS().GlyphwrightLoadFromIniFile();
  EXPECT_TRUE(CS().EnableInterpret);
  EXPECT_EQ(CS().InterpretTextsPath, ".\\TEXTS");
  const std::string after = ReadCfg();
  // Comparing the whole file shows that the existing section stays as it was and the two missing
  // keys are added after it.
  EXPECT_EQ(after, "[General]\nDateFormat=1\n[Options]\nEnableInterpret=1\nInterpretTextsPath=.\\TEXTS\n");
  // Cleared in memory only. The file still says 1, so the second load switches it on again and has
  // nothing to add to the file.
  CS().EnableInterpret = false;
  CS().GlyphwrightLoadFromIniFile();
  EXPECT_TRUE(CS().EnableInterpret);
  EXPECT_EQ(ReadCfg(), after);
}
