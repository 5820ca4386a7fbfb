// Glyph configuration files of the glyph fonts, and the alternative planet characters.
#include "SettingsFixture.h"

using namespace settingstest;

namespace {

// Adds a reader for the object glyph table to the settings fixture. The tests write .cff files
// into the fixture's directory, choose fonts by name through CS(), load, and then look at the
// global tables.
class GlyphsTest : public SettingsTest {
 protected:
  // Returns the code as unsigned: on a platform with signed char, 0xD1 read directly from the
  // table would be negative and never equal the expected 209.
  static unsigned char Object(int row, int object) {
    return static_cast<unsigned char>(TTFObjectGlyph[row][object][0]);
  }
};

}  // namespace

TEST_F(GlyphsTest, ObjectSignAndAspectFontFiles) {
  CS().ObjectGlyph = "Orvanum Original";
  CS().SignGlyph = "Sign Font";
  CS().AspectGlyph = "Aspect Font";
  // Row 2 is sampled before the load because Venus=65 must land in row 0 alone for this font.
  const unsigned char venusRow2 = Object(2, 4);
  // Comma and semicolon both act as decimal separators, so 1,25 gives 1.25 and 0;9 gives 0.9.
  // Object 35 is spelt "Saggitarius" among the scales but "Sagittarius" among the encodings.
  dir_.write("OrvanumOriginal.cff",
             "[GlyphScales]\nSun=1,25\nMoon=0\n(2) Pallas=0;9\nSaggitarius=2\nMars=junk\n"
             "[AstroSymbolEncodingsFont0]\nSun=300\nVenus=65\nTrueMoonNorthNode=66\nSagittarius=67\n"
             "Chariklo=-1\nMoon=x\n");
  dir_.write("SignFont.cff", "[AstroSymbolEncodingsFont0]\nAries=97\nSagittarius=98\nSaggitarius=99\n");
  // The keys carry thousandths of a degree: 1080/7 is 154.28571, so Asp154285 is found and
  // Asp154286 is a decoy whose "2" must not appear.
  dir_.write("AspectFont.cff",
             "[AstroSymbolEncodingsFont0]\nAsp0000=48\nAsp154285=49\nAsp154286=50\nAsp51428=51\n"
             "Asp_Parallel=52\nAsp_AntiParallel=53\n");
  const double moonScale = TTFObjectGlyphScale[2];
  const unsigned char moon = Object(0, 2);
  CS().LoadGlyphConfig();
  EXPECT_EQ(TTFObjectGlyphScale[1], 1.25);
  EXPECT_EQ(TTFObjectGlyphScale[2], moonScale);  // 0 keeps the scale
  EXPECT_EQ(TTFObjectGlyphScale[51], 0.9);
  EXPECT_EQ(TTFObjectGlyphScale[35], 2.0);
  EXPECT_EQ(Object(0, 1), 44);  // 300: the low 8 bits
  EXPECT_EQ(Object(0, 4), 65);
  EXPECT_EQ(Object(0, 15), 66);
  EXPECT_EQ(Object(0, 35), 67);
  EXPECT_EQ(Object(0, 63), 255);
  EXPECT_EQ(Object(0, 2), moon);  // not a number: the current character
  EXPECT_EQ(Object(2, 4), venusRow2);
  EXPECT_EQ(TTFSignGlyph[0][1], "a");
  EXPECT_EQ(TTFSignGlyph[0][9], "b");  // the sign key is spelt "Sagittarius"
  EXPECT_EQ(TTFAspectGlyph[1], "0");
  EXPECT_EQ(TTFAspectGlyph[16], "1");  // 1080/7 degrees: truncated, not rounded
  EXPECT_EQ(TTFAspectGlyph[14], "3");
  EXPECT_EQ(TTFAspectGlyph[20], "4");
  EXPECT_EQ(TTFAspectGlyph[21], "5");
  // The encoding Moon=x falls back without a message, unlike a bad scale.
  EXPECT_EQ(Messages().count(), 1u);  // the scale "junk"
}

TEST_F(GlyphsTest, VezuvovaEncodingsGoToRowTwo) {
  for (const char* name : {"Vezuvova", "VEZUVOVA"}) {
    // Without the restore, the second pass would find the first pass's 70 in row 2 and pass even
    // if nothing was loaded.
    tables_.Restore();
    CS().ObjectGlyph = name;
    dir_.write("Vezuvova.cff", "[AstroSymbolEncodingsFont0]\nMercury=70\n");
    dir_.write("VEZUVOVA.cff", "[AstroSymbolEncodingsFont0]\nMercury=70\n");
    const unsigned char row0 = Object(0, 3);
    CS().LoadGlyphConfig();
    EXPECT_EQ(Object(2, 3), 70) << name;
    EXPECT_EQ(Object(0, 3), row0) << name;
  }
  // Saving writes row 2 of the Vezuvova font, whatever SetGlyphSymbol chose in row 0.
  CS().SetGlyphSymbol(3, 1);
  // Different characters in the two rows reveal which one is saved. ObjectGlyph still holds the
  // loop's last name, hence the upper-case file below.
  TTFObjectGlyph[2][3][0] = 71;
  CS().SaveGlyphSymbols();
  EXPECT_EQ(host::TIniFile(dir_.file("VEZUVOVA.cff")).ReadString("AstroSymbolEncodingsFont0", "Mercury", ""), "71");
}

TEST_F(GlyphsTest, AlternativePlanetCharacters) {
  struct Case {
    int object, alternative;
    unsigned char code;
  };
  const Case table[] = {{3, 1, 0xD1}, {4, 1, 0xD0}, {5, 2, 0x45}, {6, 1, 0xD5}, {7, 2, 0xD6},
                        {8, 2, 0x48}, {9, 1, 0x49}, {10, 2, 0x60}, {10, 5, 0xDC}, {11, 1, 0xF0},
                        {11, 0, 0x8E}};
  for (const Case& c : table) {
    CS().SetGlyphSymbol(c.object, c.alternative);
    EXPECT_EQ(Object(0, c.object), c.code) << c.object << "/" << c.alternative;
    EXPECT_EQ(CS().GetGlyphSymbolLp(c.object), c.alternative) << c.object;
  }
  // Out of range: nothing changes.
  const unsigned char pro = Object(0, 11);
  // The pairs go past an object's last alternative (10 accepts 5 but not 6), below zero, or to
  // objects just outside 3 to 11.
  for (const auto& [object, alternative] : std::vector<std::pair<int, int>>{{11, 3}, {3, 2}, {10, 6}, {2, 0}, {12, 1}, {5, -1}}) {
    const unsigned char before = Object(0, object);
    CS().SetGlyphSymbol(object, alternative);
    EXPECT_EQ(Object(0, object), before) << object << "/" << alternative;
  }
  EXPECT_EQ(Object(0, 11), pro);
  // Writing the table directly shows that the getter works the alternative out from the current
  // character. 0 is also its answer for an unknown character or an object without alternatives.
  TTFObjectGlyph[0][11][0] = static_cast<char>(0x8F);
  EXPECT_EQ(CS().GetGlyphSymbolLp(11), 2);
  TTFObjectGlyph[0][10][0] = 'Z';
  EXPECT_EQ(CS().GetGlyphSymbolLp(10), 0);
  EXPECT_EQ(CS().GetGlyphSymbolLp(1), 0);

  // The chosen characters of objects 3 to 11 and of Capricorn go to the object font's file,
  // where the loader finds them again.
  CS().ObjectGlyph = "Orvanum Original";
  CS().SetGlyphSymbol(10, 3);
  CS().SaveGlyphSymbols();
  const host::TIniFile cff(dir_.file("OrvanumOriginal.cff"));
  const std::vector<std::string> keys = cff.ReadSection("AstroSymbolEncodingsFont0");
  EXPECT_EQ(keys, (std::vector<std::string>{"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
                                            "Neptune", "Pluto", "Proserpina", "Capricorn"}));
  EXPECT_EQ(cff.ReadInteger("AstroSymbolEncodingsFont0", "Pluto", 0), 0xBD);
  // Moves Pluto off alternative 3, so that only the load can bring it back.
  CS().SetGlyphSymbol(10, 0);
  CS().LoadGlyphConfig();
  EXPECT_EQ(CS().GetGlyphSymbolLp(10), 3);
}

TEST_F(GlyphsTest, FontNamesThatDifferOnlyInBlanksShareAFile) {
  EXPECT_EQ(TChartSettings::GetGlyphsFileName("Orvanum Original"),
            TChartSettings::GetGlyphsFileName(" Orvanum  Original "));
  CS().ObjectGlyph = " Orvanum  Original ";
  dir_.write("OrvanumOriginal.cff", "[AstroSymbolEncodingsFont0]\nCeres=90\n");
  CS().LoadGlyphConfig();
  EXPECT_EQ(Object(0, 12), 90);
  // A missing file leaves every table alone.
  tables_.Restore();
  // The tables were restored first because the load above left 90 at Ceres, which would differ
  // from the snapshot.
  CS().ObjectGlyph = CS().SignGlyph = CS().AspectGlyph = "Nothing Here";
  CS().LoadGlyphConfig();
  for (int o = 0; o < neighbour::kGlyphTableObjects; ++o) {
    EXPECT_EQ(TTFObjectGlyph[0][o][0], tables_.objectGlyphs[0][o]) << o;
    EXPECT_EQ(TTFObjectGlyphScale[o], tables_.glyphScales[o]) << o;
  }
}
