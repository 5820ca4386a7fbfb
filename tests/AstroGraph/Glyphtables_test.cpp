/*
 * Checks the built-in characters of the object glyph table and that the functions in the neighbour
 * namespace read and write that same table, not a copy. The table is shared by the whole process,
 * so a test that changes an entry has to put it back.
 */
#include "AstroGraph/Glyphtables.h"

#include <gtest/gtest.h>

#include "core/NeighbourData.h"

namespace {

TEST(ObjectGlyphTable, BuiltInRowsAndTheCoreHook) {
  // Row 0: Earth, Sun, Pluto, Proserpina; row 1: Proserpina; row 2: Vezuvova.
  EXPECT_STREQ(TTFObjectGlyph[0][0], "Z");
  EXPECT_STREQ(TTFObjectGlyph[0][1], "A");
  // Plain char may be signed, in which case 0xDD would read as -35 and never match.
  EXPECT_EQ(static_cast<unsigned char>(TTFObjectGlyph[0][10][0]), 0xDD);
  EXPECT_EQ(static_cast<unsigned char>(TTFObjectGlyph[0][11][0]), 0x8E);
  EXPECT_STREQ(TTFObjectGlyph[1][11], "*");
  EXPECT_EQ(static_cast<unsigned char>(TTFObjectGlyph[2][11][0]), 0xA6);
  EXPECT_STREQ(TTFObjectGlyph[2][64], "_");
  EXPECT_STREQ(TTFObjectGlyph[2][17], " ");
  // Virtual bodies default to the digits 1..9, then 0.
  EXPECT_STREQ(TTFObjectGlyph[0][75], "1");
  EXPECT_STREQ(TTFObjectGlyph[1][83], "9");
  EXPECT_STREQ(TTFObjectGlyph[0][98], "0");
  for (int o = 0; o < neighbour::kGlyphTableObjects; ++o) {
    EXPECT_EQ(TTFObjectGlyph[3][o], nullptr);
    EXPECT_EQ(TTFObjectGlyph[4][o], nullptr);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(TTFObjectGlyph[r][o][1], '\0') << r << "," << o;
  }
  EXPECT_EQ(ObjectGlyphFontName, "Orvanum Original");

  // Core and calc reach the same table and name.
  EXPECT_EQ(neighbour::ObjectGlyphEntry(1, 80), TTFObjectGlyph[1][80]);
  EXPECT_EQ(neighbour::GetObjectGlyphFontName(), "Orvanum Original");
  ASSERT_TRUE(neighbour::SetObjectGlyphChar(0, 90, 'Q'));
  EXPECT_STREQ(TTFObjectGlyph[0][90], "Q");
  // Restores the default digit for whatever runs next.
  TTFObjectGlyph[0][90][0] = '0';
}

}  // namespace
