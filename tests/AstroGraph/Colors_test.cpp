// Colour schemes, colour sets and colour-definition files.
#include <gtest/gtest.h>


#include <climits>
#include <stdexcept>
#include <vector>

#include "AstroGraph/Colors.h"
#include "calc/Virtobjs.h"
#include "core/Chartsettings.h"
#include "platform/IniFile.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "support/LogScope.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"

using testing_support::ExeDirScope;
using testing_support::LogScope;
using testing_support::MessageCapture;
using testing_support::TempDir;

namespace {

// The two colour schemes and the virtual body records are shared by the whole program, and tests
// here overwrite them. Both schemes are therefore rebuilt before and after each test, and the
// records are closed afterwards, so that no test depends on the one before it.
class ColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetCoreState();
    theWhiteBcg()->InitWhiteBackground();
    theBlackBcg()->InitBlackBackground();
  }
  void TearDown() override {
    theWhiteBcg()->InitWhiteBackground();
    theBlackBcg()->InitBlackBackground();
    closeTheVirtObjRecs();
    testing_support::ResetCoreState();
  }
};

// Checks a sample of slots in both schemes, with the light value before the dark one. Colours hold
// blue in the high byte and red in the low one, so 0x0000FF is red and 0x00FFFF is yellow. The
// object table runs several groups together: Leo as an object is slot 31 = 26 + 5, and the cusp of
// house 7 is slot 45 = 38 + 7.
TEST_F(ColorsTest, BuiltInSchemes) {
  const GlobColors& w = *theWhiteBcg();
  const GlobColors& b = *theBlackBcg();
  struct Case {
    const char* what;
    TColor light, dark, gotLight, gotDark;
  } cases[] = {
      {"background", 0xFFFFFF, 0x000000, w.BackgroundColor, b.BackgroundColor},
      {"fill", 0xFFFFFF, 0x000000, w.FillSymbolColor, b.FillSymbolColor},
      {"Earth (earth)", 0x000080, 0x0000FF, w.ObjectColor[0], b.ObjectColor[0]},
      {"Sun (fire)", 0x008080, 0x00FFFF, w.ObjectColor[1], b.ObjectColor[1]},
      {"Moon (water)", 0x800000, 0xFFFF00, w.ObjectColor[2], b.ObjectColor[2]},
      {"Mercury (air)", 0x008000, 0x00FF00, w.ObjectColor[3], b.ObjectColor[3]},
      {"Saturn (earth)", 0x000080, 0x0000FF, w.ObjectColor[7], b.ObjectColor[7]},
      {"North Node (main 6)", 0x808000, 0x808000, w.ObjectColor[13], b.ObjectColor[13]},
      {"Medium Coeli (earth)", 0x000080, 0x0000FF, w.ObjectColor[22], b.ObjectColor[22]},
      {"Leo as object (fire)", 0x008080, 0x00FFFF, w.ObjectColor[31], b.ObjectColor[31]},
      {"house cusp 7 (air)", 0x008000, 0x00FF00, w.ObjectColor[45], b.ObjectColor[45]},
      {"Pallas (main 8)", 0x800080, 0xFF00FF, w.ObjectColor[51], b.ObjectColor[51]},
      {"Part of Fortune (main 8)", 0x800080, 0xFF00FF, w.ObjectColor[64], b.ObjectColor[64]},
      {"virtual body 98 (main 8)", 0x800080, 0xFF00FF, w.ObjectColor[98], b.ObjectColor[98]},
      {"axis Ascendant", 0x008080, 0x00FFFF, w.AxesColor[0], b.AxesColor[0]},
      {"axis Imum Coeli", 0x800000, 0xFFFF00, w.AxesColor[2], b.AxesColor[2]},
      {"sign Leo (fire)", 0x008080, 0x00FFFF, w.SignGlyphColor[5], b.SignGlyphColor[5]},
      {"sign Virgo (earth)", 0x000080, 0x0000FF, w.SignGlyphColor[6], b.SignGlyphColor[6]},
      {"house 7 (air)", 0x008000, 0x00FF00, w.HouseGlyphColor[7], b.HouseGlyphColor[7]},
      {"conjunction", 0x008080, 0x00FFFF, w.AspectColor[1], b.AspectColor[1]},
      {"opposition", 0x000080, 0x0000FF, w.AspectColor[2], b.AspectColor[2]},
      {"contra-parallel", 0x8000FF, 0x8000FF, w.AspectColor[21], b.AspectColor[21]},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.gotLight, c.light) << c.what;
    EXPECT_EQ(c.gotDark, c.dark) << c.what;
  }
  // A freshly built scheme has no customized flags; the file tests below rely on this when they
  // check which objects a read has flagged.
  for (int k = 0; k < GlobColors::kObjects; ++k) EXPECT_EQ(w.ObjectCustomized[k], 0);
}

// Every colour of the built-in tables and of both fresh schemes has its own palette entry,
// so that the bitmap shows it exactly.
TEST_F(ColorsTest, BuiltInColoursAreExactOnThePalette) {
  std::vector<TColor> colours;
  for (const TColor* table : {GlobColors::kMainADeep, GlobColors::kMainA}) colours.insert(colours.end(), table, table + 9);
  colours.insert(colours.end(), GlobColors::kRainbowA, GlobColors::kRainbowA + 8);
  colours.insert(colours.end(), GlobColors::kElemADeep, GlobColors::kElemADeep + 4);
  colours.insert(colours.end(), GlobColors::kElemA, GlobColors::kElemA + 4);
  colours.insert(colours.end(), GlobColors::kAspADeep, GlobColors::kAspADeep + GlobColors::kAspects);
  colours.insert(colours.end(), GlobColors::kAspA, GlobColors::kAspA + GlobColors::kAspects);
  for (const GlobColors* s : {theWhiteBcg(), theBlackBcg()}) {
    colours.insert(colours.end(), {s->BackgroundColor, s->FillSymbolColor});
    colours.insert(colours.end(), s->ObjectColor, s->ObjectColor + GlobColors::kObjects);
    colours.insert(colours.end(), s->AxesColor, s->AxesColor + 4);
    // Signs and houses are numbered from 1 to 12, so the range starts at slot 1 and ends before
    // slot 13; slot 0 is left out.
    colours.insert(colours.end(), s->SignGlyphColor + 1, s->SignGlyphColor + 13);
    colours.insert(colours.end(), s->HouseGlyphColor + 1, s->HouseGlyphColor + 13);
    colours.insert(colours.end(), s->AspectColor, s->AspectColor + GlobColors::kAspects);
  }
  for (TColor c : {TColor(0x008000), TColor(0xFF0000), clLime, clSilver, clGray}) colours.push_back(c);
  // Each colour goes to its palette index and back. Two different colours sharing one entry could
  // not both return unchanged, so the loop also catches such clashes.
  for (TColor c : colours) EXPECT_EQ(host::PaletteColor(host::PaletteIndex(c)), c) << std::hex << c;
}

// One set is taken through its switches in sequence, so each step starts from the state the last
// one left. ColorTable holds the nine main colours first, with objects, signs, houses and aspects
// at their own offsets: kObject + 1 is the Sun and has to follow the scheme of the chosen
// background.
TEST_F(ColorsTest, ColourSetFollowsItsSwitches) {
  TInternalColors set;  // built for the dark background
  EXPECT_EQ(set.Foreground, clWhite);
  EXPECT_EQ(set.ColorTable[TInternalColors::kObject + 1], 0x00FFFF);
  EXPECT_EQ(set.ColorTable[0], 0x000000);  // kMainA

  set.SetWhiteBackground(true);
  EXPECT_EQ(set.Foreground, clBlack);
  EXPECT_EQ(set.PlainBackground, clWhite);
  EXPECT_EQ(set.ColorTable[TInternalColors::kObject + 1], 0x008080);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(set.ColorTable[i], GlobColors::kMainADeep[i]);
  EXPECT_EQ(set.ColorTable[TInternalColors::kSign + 5], 0x008080);
  EXPECT_EQ(set.ColorTable[TInternalColors::kHouse + 7], 0x008000);
  EXPECT_EQ(set.ColorTable[TInternalColors::kAspect + 2], 0x000080);
  EXPECT_EQ(set.GreyStrong, 0x808080);

  // The transit set paints all 99 object entries in one colour. Black and white then overrides it
  // while it is still selected, which on this white background gives black.
  set.SetColorCustSet(ccsTransit);
  for (int k = 0; k < 99; ++k) ASSERT_EQ(set.ColorTable[TInternalColors::kObject + k], 0xFF0000);
  set.SetBlackAndWhite(true);
  for (int k = 0; k < 99; ++k) ASSERT_EQ(set.ColorTable[TInternalColors::kObject + k], 0x000000);
  set.SetBlackAndWhite(false);
  // Leaving black and white must not block a later choice of set: progression gives its single
  // green, and the normal set brings back the scheme's own colour for the Moon, 0x800000.
  set.SetColorCustSet(ccsProgression);
  EXPECT_EQ(set.ColorTable[TInternalColors::kObject + 5], 0x008000);
  set.SetColorCustSet(ccsNormal);
  EXPECT_EQ(set.ColorTable[TInternalColors::kObject + 2], 0x800000);

  // Printing turns both greys black, although GreyStrong was 0x808080 for the same background a
  // few steps earlier.
  set.SetPrinting(true);
  EXPECT_EQ(set.GreyStrong, 0);
  EXPECT_EQ(set.GreySoft, 0);
}

TEST_F(ColorsTest, HexStringToColor) {
  struct Case {
    const char* text;
    TColor want;
  } cases[] = {{"0000FF", 0x0000FF}, {"R0000FF", 0x0000FF}, {"r123456", 0x123456},
               {"FF00FF", 0xFF00FF}, {"ff", 0xFF},
               {"123456", 0x123456}};
  // A leading R in either case is skipped before the digits are read. Without it fewer than six
  // digits will do, as "ff" shows, whereas "R12" is refused below.
  for (const Case& c : cases) EXPECT_EQ(Qor_HexStringToColor(c.text), c.want) << c.text;
  // The text is read as the digits after an implied "0x": a sign, a blank or a prefix of
  // its own makes it no number.
  for (const char* bad : {"", "XYZ", "12 34", "R12", "Rzz0000", "0x", "123456789", "-1", "+FF", "0x12",
                          " 12", "12 "})
    EXPECT_THROW(Qor_HexStringToColor(bad), std::invalid_argument) << bad;
  // Short values are padded with zeros to six digits. Negative colours have to be written as plain
  // hex digits too, because the reader refuses a minus sign.
  EXPECT_EQ(Qor_ColorToHexString(0x00ABCD), "00ABCD");
  // Every colour's text reads back as that colour (a colour file without the key keeps it).
  for (TColor c : {0, 0x00ABCD, 0xFFFFFF, 0x1000000, 0x1FFFFFFF, -1, INT_MIN})
    EXPECT_EQ(Qor_HexStringToColor(Qor_ColorToHexString(c)), c) << c;
}

TEST_F(ColorsTest, EmptyNameGivesBuiltInColoursAndReadsNoFile) {
  TempDir dir;
  // The colour folder "Forms" is looked up under the program's folder, so pointing that at a
  // temporary directory keeps the test's files away from real ones.
  ExeDirScope exe(dir.path());
  // A marker value that no built-in table gives the Sun: its replacement by 0x008080 shows that an
  // empty name rebuilds the scheme instead of leaving it as it was.
  theWhiteBcg()->ObjectColor[1] = 0x123456;
  theWhiteBcg()->ReadFromFile(true, "");
  EXPECT_EQ(theWhiteBcg()->ObjectColor[1], 0x008080);
  EXPECT_FALSE(host::FileExists(dir.path() + "Forms"));
}

TEST_F(ColorsTest, SaveAndReadBackRoundTrip) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  for (bool white : {true, false}) {
    GlobColors& s = white ? *theWhiteBcg() : *theBlackBcg();
    // Values differ by index, so a colour saved under the wrong key shows up. The Sun, object 1,
    // gets 0x010000 + 0x33 and is expected in the file as "010033".
    for (int k = 0; k < 75; ++k) s.ObjectColor[k] = 0x010000 * k + 0x33;
    s.AxesColor[3] = 0xABCDEF;
    for (int i = 1; i <= 12; ++i) s.SignGlyphColor[i] = 0x000100 * i;
    for (int i = 1; i <= 12; ++i) s.HouseGlyphColor[i] = 0x0A0000 + i;
    // The sum may carry into the next byte: aspect 14 gives 0xF0 + 14 = 0xFE, and aspect 21 gives
    // 0xF0 + 21 = 0x105. These are the texts expected below for Aspect_51 and Aspect_-2.
    for (int a = 1; a < 22; ++a) s.AspectColor[a] = 0x0000F0 + a;
    // This has to be a full copy and not a reference, since s is rebuilt before the file is read
    // back.
    const GlobColors saved = s;
    s.SaveToFile(false, white, "Round");
    // Restoring the built-in colours first means that the values compared below can have come from
    // the file alone.
    if (white)
      s.InitWhiteBackground();
    else
      s.InitBlackBackground();
    s.ReadFromFile(white, "Round");
    for (int k = 0; k < 75; ++k) ASSERT_EQ(s.ObjectColor[k], saved.ObjectColor[k]) << k;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.AxesColor[i], saved.AxesColor[i]);
    for (int i = 1; i <= 12; ++i) {
      EXPECT_EQ(s.SignGlyphColor[i], saved.SignGlyphColor[i]);
      EXPECT_EQ(s.HouseGlyphColor[i], saved.HouseGlyphColor[i]);
    }
    for (int a = 1; a < 22; ++a) EXPECT_EQ(s.AspectColor[a], saved.AspectColor[a]) << a;
    EXPECT_EQ(s.BackgroundColor, white ? clWhite : clBlack);
  }
  // The files as written: the index names both palettes, keys as the format gives them.
  const host::TIniFile index(dir.path() + "Forms/Round.c");
  // The light scheme was saved first and the dark one second under the same name, so the second
  // save must keep the light entry already in the index.
  EXPECT_EQ(index.ReadString("Definition files", "Light background file", ""), "Round");
  EXPECT_EQ(index.ReadString("Definition files", "Dark background file", ""), "Round");
  const host::TIniFile light(dir.path() + "Forms/Round.cw");
  EXPECT_EQ(light.ReadString("ObjectColors", "Sun", ""), "010033");
  EXPECT_EQ(light.ReadString("Axes Colors", "Medium Coeli", ""), "ABCDEF");
  EXPECT_EQ(light.ReadString("Sign glyph colors", "Saggitarius", ""), "000900");
  EXPECT_EQ(light.ReadString("House glyph colors", "House 12", ""), "0A000C");
  EXPECT_EQ(light.ReadString("Aspect colors", "Aspect_51", ""), "0000FE");
  EXPECT_EQ(light.ReadString("Aspect colors", "Aspect_-2", ""), "000105");
  EXPECT_TRUE(host::FileExists(dir.path() + "Forms/Round.cb"));
  // A folder in the name does not lead out of the colour folder.
  theWhiteBcg()->SaveToFile(false, true, "../Out");
  EXPECT_TRUE(host::FileExists(dir.path() + "Forms/Out.cw"));
  EXPECT_FALSE(host::FileExists(dir.path() + "Out.cw"));
}

TEST_F(ColorsTest, MonochromeSaveWritesForeground) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  // The first argument asks for a monochrome save. It changes the scheme in memory as well as the
  // file: objects and aspects turn black, while the background is still written as white.
  theWhiteBcg()->SaveToFile(true, true, "Mono");
  EXPECT_EQ(theWhiteBcg()->ObjectColor[1], clBlack);
  EXPECT_EQ(theWhiteBcg()->AspectColor[2], clBlack);
  const host::TIniFile light(dir.path() + "Forms/Mono.cw");
  EXPECT_EQ(light.ReadString("BackgroundColor", "BackgroundColor", ""), "FFFFFF");
  EXPECT_EQ(light.ReadString("ObjectColors", "Moon", ""), "000000");
}

TEST_F(ColorsTest, MissingFilesKeepBuiltInColours) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  // With this switch set, reading a scheme must not create the colour folder, even though the name
  // is not empty.
  theCS()->SkipFolderCreation = 1;
  theWhiteBcg()->ReadFromFile(true, "Std");
  EXPECT_FALSE(host::FileExists(dir.path() + "Forms"));
  const GlobColors& w = *theWhiteBcg();
  EXPECT_EQ(w.ObjectColor[1], 0x008080);
  EXPECT_EQ(w.AspectColor[1], 0x008080);
  EXPECT_EQ(w.BackgroundColor, clWhite);
  // The flag does not prove that a file held the key. With no file at all, the first 75 objects
  // keep their built-in colours and are still flagged, because each lookup succeeded with its
  // default.
  for (int k = 0; k < 75; ++k) EXPECT_EQ(w.ObjectCustomized[k], 1) << k;
  // Without the switch the folder is made.
  theCS()->SkipFolderCreation = 0;
  theWhiteBcg()->ReadFromFile(true, "Std");
  EXPECT_TRUE(host::FileExists(dir.path() + "Forms"));
}

TEST_F(ColorsTest, IndexAndPaletteNames) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  host::MakeDirs(dir.path() + "Forms");
  // The folder part of an index entry is dropped, so "sub\Bare" leads to Forms/Bare.cw. The
  // extension is added whatever the entry ends in, so "Ext.cb" leads to Ext.cb.cb.
  dir.write("Forms/Pal.c", "[Definition files]\nLight background file=sub\\Bare\nDark background file=Ext.cb\n");
  dir.write("Forms/Bare.cw", "[ObjectColors]\nSun=0000FF\nMoon=R0000FF\n");
  dir.write("Forms/Ext.cb.cb", "[ObjectColors]\nSun=00FF00\n");
  // A name with a folder and an extension reads the bare name's index.
  theWhiteBcg()->ReadFromFile(true, "/some/where/Pal.txt");
  EXPECT_EQ(theWhiteBcg()->ObjectColor[1], clRed);
  EXPECT_EQ(theWhiteBcg()->ObjectColor[2], clRed);
  // An entry that already ends in ".cb" gets a second one.
  theBlackBcg()->ReadFromFile(false, "Pal");
  EXPECT_EQ(theBlackBcg()->ObjectColor[1], clLime);
}

// A bad object value ends the object loop but not the read. The Sun is taken, the Moon fails, and
// Mercury keeps its built-in colour although its own entry is valid; axes and aspects are then
// read as usual. The failure goes to the log and raises no message, unlike a bad background value.
TEST_F(ColorsTest, BadObjectValueStopsTheObjectsOnly) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  LogScope log;
  MessageCapture messages;
  dir.write("Forms/Bad.c", "[Definition files]\nLight background file=Bad\n");
  dir.write("Forms/Bad.cw",
            "[ObjectColors]\nSun=0000FF\nMoon=nothex\nMercury=FF0000\n"
            "[Axes Colors]\nAscendant=111111\n[Aspect colors]\nAspect_180=222222\n");
  theWhiteBcg()->ReadFromFile(true, "Bad");
  const GlobColors& w = *theWhiteBcg();
  EXPECT_EQ(w.ObjectColor[1], clRed);
  EXPECT_EQ(w.ObjectColor[3], 0x008000);  // not reached
  // Read first, then flagged: the object with the bad value and those after it stay unflagged.
  EXPECT_EQ(w.ObjectCustomized[1], 1);
  EXPECT_EQ(w.ObjectCustomized[2], 0);
  EXPECT_EQ(w.ObjectCustomized[3], 0);
  EXPECT_EQ(w.AxesColor[0], 0x111111);
  EXPECT_EQ(w.AspectColor[2], 0x222222);
  EXPECT_TRUE(log.contains("reading object (normal + virtual table) colors failed!"));
  EXPECT_EQ(messages.count(), 0u);
}

// The background is read ahead of the other groups, and "white" is not hex. The failure ends the
// whole overlay, so the valid Ascendant entry is never applied, and the user gets one message.
TEST_F(ColorsTest, BadBackgroundValueEndsTheOverlayWithAMessage) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  MessageCapture messages;
  dir.write("Forms/Bg.c", "[Definition files]\nLight background file=Bg\n");
  dir.write("Forms/Bg.cw", "[BackgroundColor]\nBackgroundColor=white\n[Axes Colors]\nAscendant=111111\n");
  theWhiteBcg()->ReadFromFile(true, "Bg");
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.messages()[0].first, "Error!");
  EXPECT_EQ(messages.messages()[0].second, "GlobColors::CustomizeFromExternalFile(...) - unexpected error!");
  EXPECT_EQ(theWhiteBcg()->AxesColor[0], 0x008080);  // not read
}

TEST_F(ColorsTest, VirtualBodyWithoutKeyTakesItsRecordColour) {
  TempDir dir;
  ExeDirScope exe(dir.path());
  // Virtual bodies follow the 75 fixed objects, so record 0 has colour slot 75 and record 1 has
  // slot 76. The record's name serves as the key in the colour file.
  TVirtActiveBodyRecord* rec = theVirtObjRecs()->Rec(0);
  ASSERT_NE(rec, nullptr);
  rec->Name = "Body One";
  rec->WColor = 0x010203;
  rec->BColor = 0x040506;
  TVirtActiveBodyRecord* rec2 = theVirtObjRecs()->Rec(1);
  rec2->Name = "Body Two";
  dir.write("Forms/V.c", "[Definition files]\nLight background file=V\nDark background file=V\n");
  dir.write("Forms/V.cw", "[ObjectColors]\nBody Two=0A0B0C\n");
  // The dark file exists but has no keys, so the first body falls back to BColor, just as the
  // light scheme falls back to WColor.
  dir.write("Forms/V.cb", "");
  theWhiteBcg()->ReadFromFile(true, "V");
  EXPECT_EQ(theWhiteBcg()->ObjectColor[75], 0x010203);
  // Unlike the fixed objects, a virtual body without a key stays unflagged; the second body, whose
  // key is present, is flagged.
  EXPECT_EQ(theWhiteBcg()->ObjectCustomized[75], 0);
  EXPECT_EQ(theWhiteBcg()->ObjectColor[76], 0x0A0B0C);
  EXPECT_EQ(theWhiteBcg()->ObjectCustomized[76], 1);
  theBlackBcg()->ReadFromFile(false, "V");
  EXPECT_EQ(theBlackBcg()->ObjectColor[75], 0x040506);
}

}  // namespace
