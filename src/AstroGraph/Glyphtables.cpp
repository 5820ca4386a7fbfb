/*
 * Supplies the font character for each sign, object, house and aspect, together with the font
 * names, size factors and presence flags that go with them. Sign and object characters are picked
 * by a row, which stands for a font family, and by the number of the glyph; aspects and houses
 * have one list for all rows. The getters check their indices and answer a space where a table has
 * no character. The object table and its font name are also registered with the neighbour code
 * during static initialisation. The tables are writable globals, so a change to them shows in
 * later lookups.
 */
#include "AstroGraph/Glyphtables.h"

#include "calc/Virtobjs.h"

// Characters are bytes of the glyph font's symbol encoding. The signs as objects (27..38)
// use the sign characters, the house cusps (39..50) the house numbers, and the virtual
// bodies 75..98 default to the digits 1..9 and then 0.
namespace {

// Each cell is a one-character string with its terminator, because TTFObjectGlyph hands out char
// pointers. Codes from 0x80 up are negative where char is signed, so cast to unsigned char before
// using one as an index. A code need not be unique: 0x35..0x38 serve objects 54..57 and again
// 79..82.
char gObjGlyphRow0[neighbour::kGlyphTableObjects][2] = {
    {'\x5A', 0}, {'\x41', 0}, {'\x42', 0}, {'\x43', 0}, {'\x44', 0}, {'\xD3', 0}, {'\xD5', 0}, {'\xD7', 0}, {'\xD9', 0}, {'\xDB', 0},
    {'\xDD', 0}, {'\x8E', 0}, {'\x4C', 0}, {'\x53', 0}, {'\x54', 0}, {'\xDE', 0}, {'\xDF', 0}, {'\x55', 0}, {'\x56', 0}, {'\x4D', 0},
    {'\x4E', 0}, {'\x4F', 0}, {'\x50', 0}, {'\x5D', 0}, {'\x5E', 0}, {'\x9B', 0}, {'\x9C', 0}, {'\xE0', 0}, {'\xE1', 0}, {'\xE2', 0},
    {'\xE3', 0}, {'\xE4', 0}, {'\xE5', 0}, {'\xE6', 0}, {'\xE7', 0}, {'\xE8', 0}, {'\xE9', 0}, {'\xEA', 0}, {'\xEB', 0}, {'\x21', 0},
    {'\x22', 0}, {'\x23', 0}, {'\x24', 0}, {'\x25', 0}, {'\x26', 0}, {'\x27', 0}, {'\x28', 0}, {'\x29', 0}, {'\x2A', 0}, {'\x2B', 0},
    {'\x2C', 0}, {'\x57', 0}, {'\x58', 0}, {'\x59', 0}, {'\x35', 0}, {'\x36', 0}, {'\x37', 0}, {'\x38', 0}, {'\x5C', 0}, {'\x6F', 0},
    {'\x70', 0}, {'\x6E', 0}, {'\x71', 0}, {'\x6D', 0}, {'\x5F', 0}, {'\xAC', 0}, {'\xAD', 0}, {'\xB1', 0}, {'\xAE', 0}, {'\xAB', 0},
    {'\xAA', 0}, {'\xB0', 0}, {'\xAF', 0}, {'\x4B', 0}, {'\x5B', 0}, {'\x31', 0}, {'\x32', 0}, {'\x33', 0}, {'\x34', 0}, {'\x35', 0},
    {'\x36', 0}, {'\x37', 0}, {'\x38', 0}, {'\x39', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0},
    {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0},
};

// Differs from row 0 at objects 5..11, 15, 16 and 27..38, and has the codes of 66 and 68
// exchanged. Here 0x2A stands for both object 11 and object 48, so a code alone does not tell
// which object was meant.
char gObjGlyphRow1[neighbour::kGlyphTableObjects][2] = {
    {'\x5A', 0}, {'\x41', 0}, {'\x42', 0}, {'\x43', 0}, {'\x44', 0}, {'\x45', 0}, {'\x46', 0}, {'\x47', 0}, {'\x48', 0}, {'\x49', 0},
    {'\x4A', 0}, {'\x2A', 0}, {'\x4C', 0}, {'\x53', 0}, {'\x54', 0}, {'\x51', 0}, {'\x52', 0}, {'\x55', 0}, {'\x56', 0}, {'\x4D', 0},
    {'\x4E', 0}, {'\x4F', 0}, {'\x50', 0}, {'\x5D', 0}, {'\x5E', 0}, {'\x9B', 0}, {'\x9C', 0}, {'\x61', 0}, {'\x62', 0}, {'\x63', 0},
    {'\x64', 0}, {'\x65', 0}, {'\x66', 0}, {'\x67', 0}, {'\x68', 0}, {'\x69', 0}, {'\x6A', 0}, {'\x6B', 0}, {'\x6C', 0}, {'\x21', 0},
    {'\x22', 0}, {'\x23', 0}, {'\x24', 0}, {'\x25', 0}, {'\x26', 0}, {'\x27', 0}, {'\x28', 0}, {'\x29', 0}, {'\x2A', 0}, {'\x2B', 0},
    {'\x2C', 0}, {'\x57', 0}, {'\x58', 0}, {'\x59', 0}, {'\x35', 0}, {'\x36', 0}, {'\x37', 0}, {'\x38', 0}, {'\x5C', 0}, {'\x6F', 0},
    {'\x70', 0}, {'\x6E', 0}, {'\x71', 0}, {'\x6D', 0}, {'\x5F', 0}, {'\xAC', 0}, {'\xAE', 0}, {'\xB1', 0}, {'\xAD', 0}, {'\xAB', 0},
    {'\xAA', 0}, {'\xB0', 0}, {'\xAF', 0}, {'\x4B', 0}, {'\x5B', 0}, {'\x31', 0}, {'\x32', 0}, {'\x33', 0}, {'\x34', 0}, {'\x35', 0},
    {'\x36', 0}, {'\x37', 0}, {'\x38', 0}, {'\x39', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0},
    {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0}, {'\x30', 0},
};

// Only objects 1..16 and 64 have a character; the rest, including the virtual bodies, are spaces.
// Objects 13 and 15 share 0xAC, and 14 and 16 share 0xAD. Some codes mean a sign in this same
// family: 0x65 is object 1 here and sign 8 in TTFSignGlyph.
char gObjGlyphRow2[neighbour::kGlyphTableObjects][2] = {
    {'\x20', 0}, {'\x65', 0}, {'\x66', 0}, {'\x67', 0}, {'\x68', 0}, {'\x69', 0}, {'\x6A', 0}, {'\x6B', 0}, {'\x6C', 0}, {'\x6D', 0},
    {'\x6E', 0}, {'\xA6', 0}, {'\x2C', 0}, {'\xAC', 0}, {'\xAD', 0}, {'\xAC', 0}, {'\xAD', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x5F', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
    {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0}, {'\x20', 0},
};

}  // namespace

// The entries point into the cells above and hold no copies, so writing to a cell changes what its
// entry shows. The last two rows are null pointers, which a reader has to test for, as
// GetTTFObjectGlyph does. If the object count grows, the added entries are null as well until they
// are filled in.
char* TTFObjectGlyph[neighbour::kGlyphTableRows][neighbour::kGlyphTableObjects] = {
    {gObjGlyphRow0[0], gObjGlyphRow0[1], gObjGlyphRow0[2], gObjGlyphRow0[3], gObjGlyphRow0[4],
     gObjGlyphRow0[5], gObjGlyphRow0[6], gObjGlyphRow0[7], gObjGlyphRow0[8], gObjGlyphRow0[9],
     gObjGlyphRow0[10], gObjGlyphRow0[11], gObjGlyphRow0[12], gObjGlyphRow0[13],
     gObjGlyphRow0[14], gObjGlyphRow0[15], gObjGlyphRow0[16], gObjGlyphRow0[17],
     gObjGlyphRow0[18], gObjGlyphRow0[19], gObjGlyphRow0[20], gObjGlyphRow0[21],
     gObjGlyphRow0[22], gObjGlyphRow0[23], gObjGlyphRow0[24], gObjGlyphRow0[25],
     gObjGlyphRow0[26], gObjGlyphRow0[27], gObjGlyphRow0[28], gObjGlyphRow0[29],
     gObjGlyphRow0[30], gObjGlyphRow0[31], gObjGlyphRow0[32], gObjGlyphRow0[33],
     gObjGlyphRow0[34], gObjGlyphRow0[35], gObjGlyphRow0[36], gObjGlyphRow0[37],
     gObjGlyphRow0[38], gObjGlyphRow0[39], gObjGlyphRow0[40], gObjGlyphRow0[41],
     gObjGlyphRow0[42], gObjGlyphRow0[43], gObjGlyphRow0[44], gObjGlyphRow0[45],
     gObjGlyphRow0[46], gObjGlyphRow0[47], gObjGlyphRow0[48], gObjGlyphRow0[49],
     gObjGlyphRow0[50], gObjGlyphRow0[51], gObjGlyphRow0[52], gObjGlyphRow0[53],
     gObjGlyphRow0[54], gObjGlyphRow0[55], gObjGlyphRow0[56], gObjGlyphRow0[57],
     gObjGlyphRow0[58], gObjGlyphRow0[59], gObjGlyphRow0[60], gObjGlyphRow0[61],
     gObjGlyphRow0[62], gObjGlyphRow0[63], gObjGlyphRow0[64], gObjGlyphRow0[65],
     gObjGlyphRow0[66], gObjGlyphRow0[67], gObjGlyphRow0[68], gObjGlyphRow0[69],
     gObjGlyphRow0[70], gObjGlyphRow0[71], gObjGlyphRow0[72], gObjGlyphRow0[73],
     gObjGlyphRow0[74], gObjGlyphRow0[75], gObjGlyphRow0[76], gObjGlyphRow0[77],
     gObjGlyphRow0[78], gObjGlyphRow0[79], gObjGlyphRow0[80], gObjGlyphRow0[81],
     gObjGlyphRow0[82], gObjGlyphRow0[83], gObjGlyphRow0[84], gObjGlyphRow0[85],
     gObjGlyphRow0[86], gObjGlyphRow0[87], gObjGlyphRow0[88], gObjGlyphRow0[89],
     gObjGlyphRow0[90], gObjGlyphRow0[91], gObjGlyphRow0[92], gObjGlyphRow0[93],
     gObjGlyphRow0[94], gObjGlyphRow0[95], gObjGlyphRow0[96], gObjGlyphRow0[97],
     gObjGlyphRow0[98]},
    {gObjGlyphRow1[0], gObjGlyphRow1[1], gObjGlyphRow1[2], gObjGlyphRow1[3], gObjGlyphRow1[4],
     gObjGlyphRow1[5], gObjGlyphRow1[6], gObjGlyphRow1[7], gObjGlyphRow1[8], gObjGlyphRow1[9],
     gObjGlyphRow1[10], gObjGlyphRow1[11], gObjGlyphRow1[12], gObjGlyphRow1[13],
     gObjGlyphRow1[14], gObjGlyphRow1[15], gObjGlyphRow1[16], gObjGlyphRow1[17],
     gObjGlyphRow1[18], gObjGlyphRow1[19], gObjGlyphRow1[20], gObjGlyphRow1[21],
     gObjGlyphRow1[22], gObjGlyphRow1[23], gObjGlyphRow1[24], gObjGlyphRow1[25],
     gObjGlyphRow1[26], gObjGlyphRow1[27], gObjGlyphRow1[28], gObjGlyphRow1[29],
     gObjGlyphRow1[30], gObjGlyphRow1[31], gObjGlyphRow1[32], gObjGlyphRow1[33],
     gObjGlyphRow1[34], gObjGlyphRow1[35], gObjGlyphRow1[36], gObjGlyphRow1[37],
     gObjGlyphRow1[38], gObjGlyphRow1[39], gObjGlyphRow1[40], gObjGlyphRow1[41],
     gObjGlyphRow1[42], gObjGlyphRow1[43], gObjGlyphRow1[44], gObjGlyphRow1[45],
     gObjGlyphRow1[46], gObjGlyphRow1[47], gObjGlyphRow1[48], gObjGlyphRow1[49],
     gObjGlyphRow1[50], gObjGlyphRow1[51], gObjGlyphRow1[52], gObjGlyphRow1[53],
     gObjGlyphRow1[54], gObjGlyphRow1[55], gObjGlyphRow1[56], gObjGlyphRow1[57],
     gObjGlyphRow1[58], gObjGlyphRow1[59], gObjGlyphRow1[60], gObjGlyphRow1[61],
     gObjGlyphRow1[62], gObjGlyphRow1[63], gObjGlyphRow1[64], gObjGlyphRow1[65],
     gObjGlyphRow1[66], gObjGlyphRow1[67], gObjGlyphRow1[68], gObjGlyphRow1[69],
     gObjGlyphRow1[70], gObjGlyphRow1[71], gObjGlyphRow1[72], gObjGlyphRow1[73],
     gObjGlyphRow1[74], gObjGlyphRow1[75], gObjGlyphRow1[76], gObjGlyphRow1[77],
     gObjGlyphRow1[78], gObjGlyphRow1[79], gObjGlyphRow1[80], gObjGlyphRow1[81],
     gObjGlyphRow1[82], gObjGlyphRow1[83], gObjGlyphRow1[84], gObjGlyphRow1[85],
     gObjGlyphRow1[86], gObjGlyphRow1[87], gObjGlyphRow1[88], gObjGlyphRow1[89],
     gObjGlyphRow1[90], gObjGlyphRow1[91], gObjGlyphRow1[92], gObjGlyphRow1[93],
     gObjGlyphRow1[94], gObjGlyphRow1[95], gObjGlyphRow1[96], gObjGlyphRow1[97],
     gObjGlyphRow1[98]},
    {gObjGlyphRow2[0], gObjGlyphRow2[1], gObjGlyphRow2[2], gObjGlyphRow2[3], gObjGlyphRow2[4],
     gObjGlyphRow2[5], gObjGlyphRow2[6], gObjGlyphRow2[7], gObjGlyphRow2[8], gObjGlyphRow2[9],
     gObjGlyphRow2[10], gObjGlyphRow2[11], gObjGlyphRow2[12], gObjGlyphRow2[13],
     gObjGlyphRow2[14], gObjGlyphRow2[15], gObjGlyphRow2[16], gObjGlyphRow2[17],
     gObjGlyphRow2[18], gObjGlyphRow2[19], gObjGlyphRow2[20], gObjGlyphRow2[21],
     gObjGlyphRow2[22], gObjGlyphRow2[23], gObjGlyphRow2[24], gObjGlyphRow2[25],
     gObjGlyphRow2[26], gObjGlyphRow2[27], gObjGlyphRow2[28], gObjGlyphRow2[29],
     gObjGlyphRow2[30], gObjGlyphRow2[31], gObjGlyphRow2[32], gObjGlyphRow2[33],
     gObjGlyphRow2[34], gObjGlyphRow2[35], gObjGlyphRow2[36], gObjGlyphRow2[37],
     gObjGlyphRow2[38], gObjGlyphRow2[39], gObjGlyphRow2[40], gObjGlyphRow2[41],
     gObjGlyphRow2[42], gObjGlyphRow2[43], gObjGlyphRow2[44], gObjGlyphRow2[45],
     gObjGlyphRow2[46], gObjGlyphRow2[47], gObjGlyphRow2[48], gObjGlyphRow2[49],
     gObjGlyphRow2[50], gObjGlyphRow2[51], gObjGlyphRow2[52], gObjGlyphRow2[53],
     gObjGlyphRow2[54], gObjGlyphRow2[55], gObjGlyphRow2[56], gObjGlyphRow2[57],
     gObjGlyphRow2[58], gObjGlyphRow2[59], gObjGlyphRow2[60], gObjGlyphRow2[61],
     gObjGlyphRow2[62], gObjGlyphRow2[63], gObjGlyphRow2[64], gObjGlyphRow2[65],
     gObjGlyphRow2[66], gObjGlyphRow2[67], gObjGlyphRow2[68], gObjGlyphRow2[69],
     gObjGlyphRow2[70], gObjGlyphRow2[71], gObjGlyphRow2[72], gObjGlyphRow2[73],
     gObjGlyphRow2[74], gObjGlyphRow2[75], gObjGlyphRow2[76], gObjGlyphRow2[77],
     gObjGlyphRow2[78], gObjGlyphRow2[79], gObjGlyphRow2[80], gObjGlyphRow2[81],
     gObjGlyphRow2[82], gObjGlyphRow2[83], gObjGlyphRow2[84], gObjGlyphRow2[85],
     gObjGlyphRow2[86], gObjGlyphRow2[87], gObjGlyphRow2[88], gObjGlyphRow2[89],
     gObjGlyphRow2[90], gObjGlyphRow2[91], gObjGlyphRow2[92], gObjGlyphRow2[93],
     gObjGlyphRow2[94], gObjGlyphRow2[95], gObjGlyphRow2[96], gObjGlyphRow2[97],
     gObjGlyphRow2[98]},
    {},
    {},
};

std::string ObjectGlyphFontName = "Orvanum Original";

namespace {

// The flag exists for its initialiser, which performs the registration before main in the usual
// case. The order against static initialisers of other source files is not fixed, so those should
// not count on the data being registered.
const bool gGlyphDataRegistered = [] {
  neighbour::TGlyphData data;
  // The address of the whole two-dimensional array is passed, so both dimensions are part of the
  // type and must agree with the field.
  data.ObjectGlyph = &TTFObjectGlyph;
  // Passing the address lets a reader of the pointer see a font name that is assigned later.
  data.ObjectGlyphFontName = &ObjectGlyphFontName;
  neighbour::RegisterGlyphData(data);
  return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------
// Sign, aspect and house glyphs, presence tables and font names.


std::string TTFSignGlyph[neighbour::kGlyphTableRows][13] = {
    {"", "\xE0", "\xE1", "\xE2", "\xE3", "\xE4", "\xE5", "\xE6", "\xE7", "\xE8", "\xE9", "\xEA", "\xEB"},
    {"", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"},
    {"", "\x5E", "\x5F", "\x60", "\x61", "\x62", "\x63", "\x64", "\x65", "\x66", "\x67", "\x68", "\x69"},
    {},
    {},
};

// One list serves every family. Aspects 12 and 13 share 0x87, so the character does not tell them
// apart, although their stroke drawings differ. Aspect 21 has a character here but is marked
// absent in DefineAspectGlyph.
std::string TTFAspectGlyph[22] = {"\x20", "\x74", "\x7A", "\x77", "\x78", "\x76", "\x79", "\x75",
                                  "\x7C", "\x7B", "\x7D", "\x7E", "\x87", "\x87", "\x88", "\x89",
                                  "\x82", "\x83", "\x84", "\x86", "\x72", "\x73"};

// The code is 0x20 plus the house number, the same as for objects 39..50 in rows 0 and 1: house 10
// and object 48 are both 0x2A.
std::string TTFHouseGlyph[13] = {"\x20", "\x21", "\x22", "\x23", "\x24", "\x25", "\x26",
                                 "\x27", "\x28", "\x29", "\x2A", "\x2B", "\x2C"};

// Indexed by object only, so a factor cannot differ between families. Only 19..26 and 64 are below
// 1.0. If the object count grows, entries not listed become 0.0, not 1.0.
double TTFObjectGlyphScale[neighbour::kGlyphTableObjects] = {
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 0..9
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.8,   // 10..19
    0.85, 0.8, 0.85, 0.75, 0.75, 0.75, 0.75, 1.0, 1.0, 1.0,  // 20..29
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 30..39
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 40..49
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 50..59
    1.0,  1.0,  1.0, 1.0, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0,   // 60..69
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 70..79
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,   // 80..89
    1.0,  1.0,  1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};       // 90..98

// All 99 objects are marked present, even those that have just a space in row 2, so the flag says
// nothing about a particular family.
unsigned char DefinedObjectGlyph[neighbour::kGlyphTableObjects] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Signs count from 1, so slot 0 is marked absent.
unsigned char DefinedSignGlyph[13] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Both ends are marked absent: 0, which is a space in the table, and 21, which has no strokes
// either.
unsigned char DefineAspectGlyph[22] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
unsigned char DefineHouseGlyph[13] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// The getters below do not look at this switch, so a caller that honours it has to test it before
// asking for a character.
int UseTTFFonts = 1;

// A font name and the row given to the getters belong together. Object 5 is 0xD3 in row 0 but 0x45
// in row 1, so changing the family without the row picks another symbol.
std::string SignGlyphFontName = "Orvanum Original";
std::string HouseGlyphFontName = "Orvanum Original";
std::string AspectGlyphFontName = "Orvanum Original";
// These four names go with row 1.
std::string VisualSignGlyphFontName = "Orvanum Visual";
std::string VisualObjectGlyphFontName = "Orvanum Visual";
std::string VisualHouseGlyphFontName = "Orvanum Visual";
std::string VisualAspectGlyphFontName = "Orvanum Visual";
// The fixed names belong to the "Orvanum Original" families, so they use row 0 and not row 1.
std::string FixedSignGlyphFontName = "Orvanum Original Fixed";
std::string FixedObjectGlyphFontName = "Orvanum Original Fixed";
std::string FixedHouseGlyphFontName = "Orvanum Original Fixed";
std::string FixedAspectGlyphFontName = "Orvanum Original Fixed";

// Sign 0 is refused along with other numbers outside 1..12, so the empty first column is not read.
char GetTTFSignGlyph(int sign, int row) {
  if (sign < 1 || sign > 12 || row < 0 || row >= neighbour::kGlyphTableRows) return ' ';
  const std::string& s = TTFSignGlyph[row][sign];
  // The last two rows hold empty strings, which become a space here.
  return s.empty() ? ' ' : s[0];
}

// Unlike signs, objects count from 0, so 0 is a valid number.
char GetTTFObjectGlyph(int object, int row) {
  if (object < 0 || object >= neighbour::kGlyphTableObjects || row < 0 ||
      row >= neighbour::kGlyphTableRows)
    return ' ';
  // The pointer is null in the last two rows, so it is tested before its first character is read.
  const char* s = TTFObjectGlyph[row][object];
  return (s && s[0]) ? s[0] : ' ';
}

// Virtual bodies 75..98 take their character from records 0..23, whatever the row: object 80 reads
// record 5. The symbol is returned as it is, so a zero is not turned into a space.
char GetTTFObjectGlyph(int object, int row, const TVirtObjectRecords* records) {
  if (object >= 75 && object <= 98 && records) {
    if (const TVirtActiveBodyRecord* rec = records->Rec(object - 75))
      return static_cast<char>(rec->Symbol);
  }
  // Ordinary objects, and virtual bodies without a record, use the table: object 80 then gives '6'
  // in row 0 and a space in row 2. The range checks happen there too.
  return GetTTFObjectGlyph(object, row);
}

// The row is accepted for symmetry with the other getters but has no effect, as there is a single
// aspect list.
char GetTTFAspectGlyph(int aspect, int /*row*/) {
  // Aspect 0 passes this test and gives the space stored in its slot.
  if (aspect < 0 || aspect > 21 || TTFAspectGlyph[aspect].empty()) return ' ';
  return TTFAspectGlyph[aspect][0];
}
