// Glyph configuration files: which character of a glyph font draws which object, sign or
// aspect, and how large each object glyph is drawn; the alternative planet characters.
#include <memory>

#include "AstroGraph/Glyphtables.h"
#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "core/Utilmath.h"
#include "platform/Text.h"
#include "settingsfiles/Cfgfile.h"

namespace {

const char* const kEncodings = "AstroSymbolEncodingsFont0";

struct ObjectKey {
  const char* key;
  int object;
};

// Object keys of the encodings section, in reading order.
const ObjectKey kObjectKeys[] = {
    {"Sun", 1},           {"Moon", 2},         {"Mercury", 3},      {"Venus", 4},
    {"Mars", 5},          {"Jupiter", 6},      {"Saturn", 7},       {"Uranus", 8},
    {"Neptune", 9},       {"Pluto", 10},       {"Proserpina", 11},  {"Ceres", 12},
    {"Pallas", 51},       {"Vesta", 52},       {"Hygiea", 53},      {"Interamnia", 54},
    {"Davida", 55},       {"Cybele", 56},      {"Europa", 57},      {"Juno", 58},
    {"Chiron", 59},       {"Pholus", 60},      {"Nessus", 61},      {"Asbolus", 62},
    {"Chariklo", 63},     {"TrueMoonNorthNode", 15}, {"TrueMoonSouthNode", 16},
    {"Aries", 27},        {"Taurus", 28},      {"Gemini", 29},      {"Cancer", 30},
    {"Leo", 31},          {"Virgo", 32},       {"Libra", 33},       {"Scorpio", 34},
    {"Sagittarius", 35},  {"Capricorn", 36},   {"Aquarius", 37},    {"Pisces", 38},
};

// Objects whose characters SaveGlyphSymbols stores, in writing order.
const ObjectKey kSavedKeys[] = {{"Mercury", 3}, {"Venus", 4},   {"Mars", 5},
                                {"Jupiter", 6}, {"Saturn", 7},  {"Uranus", 8},
                                {"Neptune", 9}, {"Pluto", 10},  {"Proserpina", 11},
                                {"Capricorn", 36}};

// The alternative characters of the planets Mercury (3) to Proserpina (11); 0 ends a row.
const unsigned char kAlternatives[9][6] = {
    {0x43, 0xD1}, {0x44, 0xD0}, {0xD3, 0xD2, 0x45}, {0xD4, 0xD5, 0x46}, {0x47, 0xD7, 0xD6},
    {0xD8, 0xD9, 0x48}, {0xDB, 0x49, 0xDA}, {0xDD, 0x4A, 0x60, 0xBD, 0xBE, 0xDC},
    {0x8E, 0xF0, 0x90}};

// The object must be 3..11, which the callers check before calling, since object - 3 indexes the
// table directly. Cells without an initialiser are zero and end the count, so Mercury (3) has 2
// alternatives. Pluto (10) fills all six cells, and there only the n < 6 test stops the loop.
int AlternativeCount(int object) {
  int n = 0;
  while (n < 6 && kAlternatives[object - 3][n] != 0) ++n;
  return n;
}

// Row of the object glyph table that a font's encodings fill.
int ObjectRow(const std::string& fontName) { return host::SameText(fontName, "Vezuvova") ? 2 : 0; }

// The key carries the angle times 1000 without padding: 60 gives "Asp60000". Zero would come out
// as "Asp0", so it has its own spelling. Kinds 20 and 21 are answered by name before the angle
// table is touched.
std::string AspectKey(int kind) {
  if (kind == 20) return "Asp_Parallel";
  if (kind == 21) return "Asp_AntiParallel";
  const double angle = TChartAspects::aspectangle[kind];
  if (angle == 0) return "Asp0000";
  return "Asp" + std::to_string(ToIntClamped(angle * 1000));
}

// A character code read over the glyph's current character; the low 8 bits are taken.
void ReadGlyphChar(const host::TCustomIniFile& ini, const std::string& key, char& glyph) {
  if (!ini.ValueExists(kEncodings, key)) return;
  // The cast keeps a glyph above 0x7F a positive code; where char is signed it would otherwise be
  // passed as a negative default.
  const int code = ini.ReadInteger(kEncodings, key, static_cast<unsigned char>(glyph));
  glyph = static_cast<char>(code & 0xFF);
}

void ReadGlyphChar(const host::TCustomIniFile& ini, const std::string& key, std::string& glyph) {
  char c = glyph.empty() ? '\0' : glyph[0];
  // Without this test a missing key would turn an empty glyph into a text of one zero character.
  // When the key exists, only the first character is replaced and the rest of the text stays.
  if (!ini.ValueExists(kEncodings, key)) return;
  ReadGlyphChar(ini, key, c);
  if (glyph.empty())
    glyph.assign(1, c);
  else
    glyph[0] = c;
}

}  // namespace

// Objects, signs and aspects come from three files, each in its own guarded step, so a failure in
// one does not keep the others from loading. Every key is read over the present entry, so the
// tables must already hold their defaults. Failures show no box.
void TChartSettings::LoadGlyphConfig() {
  // A glyph configuration file that cannot be read leaves the tables as they are, and says so.
  auto open = [](const std::string& fileName) {
    auto ini = std::make_unique<const host::TMemIniFile>(fileName);
    cfg::ReportIfUnreadable("TChartSettings::LoadGlyphConfig()", *ini);
    return ini;
  };
  cfg::Guarded([&] {
    const auto file = open(GetGlyphsFileName(ObjectGlyph));
    const host::TCustomIniFile& ini = *file;
    for (int n = 0; n <= 74; ++n)
      TTFObjectGlyphScale[n] = cfg::ReadReal(ini, "GlyphScales", TQorActiveObjects::GetObjEngName(n),
                                             TTFObjectGlyphScale[n]);
    // The font name chooses both the file and the table row. Objects whose entry in that row is
    // null are skipped, because there is no text to write into.
    const int row = ObjectRow(ObjectGlyph);
    for (const ObjectKey& k : kObjectKeys)
      if (char* entry = TTFObjectGlyph[row][k.object]) ReadGlyphChar(ini, k.key, entry[0]);
  });
  cfg::Guarded([&] {
    const auto ini = open(GetGlyphsFileName(SignGlyph));
    // The sign keys are taken from the object table by position: 26 + 1 is Aries and 26 + 12 is
    // Pisces. A key added or removed ahead of Aries shifts this index.
    for (int sign = 1; sign <= 12; ++sign)
      ReadGlyphChar(*ini, kObjectKeys[26 + sign].key, TTFSignGlyph[0][sign]);
  });
  cfg::Guarded([&] {
    const auto ini = open(GetGlyphsFileName(AspectGlyph));
    for (int kind = 1; kind <= 21; ++kind) ReadGlyphChar(*ini, AspectKey(kind), TTFAspectGlyph[kind]);
  });
}

// A result of 0 can mean the first alternative, but also an object outside 3..11, a null entry or
// a character that is not in the row. The glyph is compared as unsigned char because a signed one
// above 0x7F would never equal a table cell.
int TChartSettings::GetGlyphSymbolLp(int object) {
  if (object < 3 || object > 11 || !TTFObjectGlyph[0][object]) return 0;
  const unsigned char glyph = static_cast<unsigned char>(TTFObjectGlyph[0][object][0]);
  // 0x8F is not in the table row; it is reported under the same number as 0x90, the row's third
  // character.
  if (object == 11 && glyph == 0x8F) return 2;
  for (int a = 0; a < AlternativeCount(object); ++a)
    if (kAlternatives[object - 3][a] == glyph) return a;
  return 0;
}

void TChartSettings::SetGlyphSymbol(int object, int alternative) {
  // The object range is tested first, so AlternativeCount is never called with an index outside
  // its table. A call out of range changes nothing.
  if (object < 3 || object > 11 || alternative < 0 || alternative >= AlternativeCount(object)) return;
  if (char* entry = TTFObjectGlyph[0][object])
    entry[0] = static_cast<char>(kAlternatives[object - 3][alternative]);
}

// Codes are written as numbers 0..255, the form ReadGlyphChar reads back. The edits stay in the
// copy until UpdateFile, so an earlier failure leaves the file alone and shows a box with the
// reason.
void TChartSettings::SaveGlyphSymbols() {
  try {
    host::TMemIniFile ini(GetGlyphsFileName(ObjectGlyph));
    const int row = ObjectRow(ObjectGlyph);
    for (const ObjectKey& k : kSavedKeys)
      if (const char* entry = TTFObjectGlyph[row][k.object])
        ini.WriteInteger(kEncodings, k.key, static_cast<unsigned char>(entry[0]));
    ini.UpdateFile();
  } catch (const std::exception& e) {
    cfg::ErrorBox(cfg::WithReason("TChartSettings::SaveGlyphSymbols() - unexpected error! ", e));
  } catch (...) {
    cfg::ErrorBox("TChartSettings::SaveGlyphSymbols() - unexpected error! ");
  }
}
