#include "AstroGraph/Glyphfonts.h"

#include <cctype>
#include <initializer_list>
#include <utility>

const char* const kFamilyOrvanumOriginal = "Orvanum Original";
const char* const kFamilyOrvanumVisual = "Orvanum Visual";
const char* const kFamilyOrvanumOriginalFixed = "Orvanum Original Fixed";
const char* const kFamilyOrvanumVisualFixed = "Orvanum Visual Fixed";
const char* const kFamilyVezuvova = "Vezuvova";

namespace {

using Entry = std::pair<unsigned char, char32_t>;

// Unicode symbols by meaning. Objects without a symbol of their own (the four axes, Vertex,
// Covertex, the East and West Points, Asbolus, Chariklo, the two further hypothetical
// bodies) have no entry and are drawn as strokes.
constexpr char32_t kEarth = 0x2641, kSun = 0x2609, kMoon = 0x263D, kMercury = 0x263F,
                   kVenus = 0x2640, kMars = 0x2642, kJupiter = 0x2643, kSaturn = 0x2644,
                   kUranus = 0x2645, kNeptune = 0x2646, kPluto = 0x2647, kProserpina = 0x2BD8,
                   kCeres = 0x26B3, kNorthNode = 0x260A, kSouthNode = 0x260B, kLilith = 0x26B8,
                   kSelena = 0x2BDD, kPallas = 0x26B4, kJuno = 0x26B5, kVesta = 0x26B6,
                   kHygiea = 0x2BDA, kChiron = 0x26B7, kPholus = 0x2BDB, kNessus = 0x2BDC,
                   kFortune = 0x2297, kCupido = 0x2BE0, kHades = 0x2BE1, kZeus = 0x2BE2,
                   kKronos = 0x2BE3, kApollon = 0x2BE4, kAdmetos = 0x2BE5, kVulkanus = 0x2BE6,
                   kPoseidon = 0x2BE7, kAries = 0x2648;

// Aspect glyph codes, shared by every family (the aspect font has one table). The minor
// aspects without a Unicode symbol (quintiles, deciles, septiles, noviles) are strokes.
const std::initializer_list<Entry> kAspectEntries = {
    {0x74, 0x260C},  // conjunction
    {0x7A, 0x260D},  // opposition
    {0x77, 0x25A1},  // square
    {0x78, 0x25B3},  // trine
    {0x76, 0x26B9},  // sextile
    {0x79, 0x26BB},  // quincunx
    {0x75, 0x26BA},  // semi-sextile
    {0x7C, 0x2220},  // semi-square
    {0x7B, 0x26BC},  // sesquiquadrate
    {0x72, 0x2225},  // parallel
};

void Put(host::TGlyphMap& map, unsigned char code, char32_t symbol) {
  // The first meaning listed for a code wins.
  if (map[code] == 0) map[code] = symbol;
}

void PutAll(host::TGlyphMap& map, std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Put(map, e.first, e.second);
}

// House numbers 1..12 are the codes 21..2C. Houses 1 to 9 and the digit codes 30..39 draw
// as digits; houses 10 to 12 have no one-character symbol (the drawing writes their number).
void PutHousesAndDigits(host::TGlyphMap& map) {
  for (int h = 1; h <= 9; ++h) Put(map, static_cast<unsigned char>(0x20 + h), U'0' + h);
  for (int d = 0; d <= 9; ++d) Put(map, static_cast<unsigned char>(0x30 + d), U'0' + d);
}

void PutSigns(host::TGlyphMap& map, unsigned char firstCode) {
  for (int s = 0; s < 12; ++s) Put(map, static_cast<unsigned char>(firstCode + s), kAries + s);
}

host::TGlyphMap BuildOriginal() {
  host::TGlyphMap m{};
  // Codes the web set-up writes for objects 1..11 come first: D4 and D5 are both Jupiter,
  // 47 and D7 both Saturn, D8 and D9 both Uranus.
  PutAll(m, {{0x41, kSun}, {0x42, kMoon}, {0x43, kMercury}, {0x44, kVenus}, {0xD3, kMars},
             {0xD4, kJupiter}, {0x47, kSaturn}, {0xD8, kUranus}, {0xDB, kNeptune}, {0xDD, kPluto},
             {0x8E, kProserpina}});
  PutAll(m, {{0x5A, kEarth}, {0xD5, kJupiter}, {0xD7, kSaturn}, {0xD9, kUranus}, {0x4C, kCeres},
             {0x53, kNorthNode}, {0x54, kSouthNode}, {0xDE, kNorthNode}, {0xDF, kSouthNode},
             {0x55, kLilith}, {0x56, kSelena}, {0x57, kPallas}, {0x58, kVesta}, {0x59, kHygiea},
             {0x5C, kJuno}, {0x6F, kChiron}, {0x70, kPholus}, {0x6E, kNessus}, {0x5F, kFortune},
             {0xAC, kCupido}, {0xAD, kHades}, {0xB1, kZeus}, {0xAE, kKronos}, {0xAB, kApollon},
             {0xAA, kAdmetos}, {0xB0, kVulkanus}, {0xAF, kPoseidon}});
  PutSigns(m, 0xE0);
  PutHousesAndDigits(m);
  PutAll(m, kAspectEntries);
  return m;
}

host::TGlyphMap BuildVisual() {
  host::TGlyphMap m{};
  // 2A is both Proserpina (object 11) and house 10 here; houses 10 to 12 have no symbol,
  // so 2A draws Proserpina.
  PutHousesAndDigits(m);
  PutAll(m, {{0x2A, kProserpina}, {0x5A, kEarth}, {0x41, kSun}, {0x42, kMoon}, {0x43, kMercury}, {0x44, kVenus},
             {0x45, kMars}, {0x46, kJupiter}, {0x47, kSaturn}, {0x48, kUranus}, {0x49, kNeptune},
             {0x4A, kPluto}, {0x4C, kCeres}, {0x53, kNorthNode}, {0x54, kSouthNode},
             {0x51, kNorthNode}, {0x52, kSouthNode}, {0x55, kLilith}, {0x56, kSelena},
             {0x57, kPallas}, {0x58, kVesta}, {0x59, kHygiea}, {0x5C, kJuno}, {0x6F, kChiron},
             {0x70, kPholus}, {0x6E, kNessus}, {0x5F, kFortune}, {0xAC, kCupido}, {0xAE, kHades},
             {0xB1, kZeus}, {0xAD, kKronos}, {0xAB, kApollon}, {0xAA, kAdmetos},
             {0xB0, kVulkanus}, {0xAF, kPoseidon}});
  PutSigns(m, 0x61);
  PutAll(m, kAspectEntries);
  return m;
}

host::TGlyphMap BuildVezuvova() {
  host::TGlyphMap m{};
  // Codes 65..69 are both planets (Sun to Mars) and signs (Scorpio to Pisces), 5F both the
  // Part of Fortune and Taurus, 2C both Ceres and house 12. The web road's wheel draws its
  // planets from the object table, so the object meanings win.
  PutAll(m, {{0x65, kSun}, {0x66, kMoon}, {0x67, kMercury}, {0x68, kVenus}, {0x69, kMars},
             {0x6A, kJupiter}, {0x6B, kSaturn}, {0x6C, kUranus}, {0x6D, kNeptune}, {0x6E, kPluto},
             {0xA6, kProserpina}, {0x2C, kCeres}, {0xAC, kNorthNode}, {0xAD, kSouthNode},
             {0x5F, kFortune}});
  PutSigns(m, 0x5E);
  PutHousesAndDigits(m);
  PutAll(m, kAspectEntries);
  return m;
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

const host::TGlyphMap& GlyphFamilyMap(int row) {
  static const host::TGlyphMap original = BuildOriginal();
  static const host::TGlyphMap visual = BuildVisual();
  static const host::TGlyphMap vezuvova = BuildVezuvova();
  static const host::TGlyphMap none{};
  switch (row) {
    case 0: return original;
    case 1: return visual;
    case 2: return vezuvova;
    default: return none;
  }
}

void RegisterAstrologyGlyphFamilies() {
  if (host::IsGlyphFamily(kFamilyOrvanumOriginal) && host::IsGlyphFamily(kFamilyOrvanumVisual) &&
      host::IsGlyphFamily(kFamilyOrvanumOriginalFixed) &&
      host::IsGlyphFamily(kFamilyOrvanumVisualFixed) && host::IsGlyphFamily(kFamilyVezuvova))
    return;
  host::RegisterGlyphFamily(kFamilyOrvanumOriginal, GlyphFamilyMap(0));
  host::RegisterGlyphFamily(kFamilyOrvanumOriginalFixed, GlyphFamilyMap(0));
  host::RegisterGlyphFamily(kFamilyOrvanumVisual, GlyphFamilyMap(1));
  host::RegisterGlyphFamily(kFamilyOrvanumVisualFixed, GlyphFamilyMap(1));
  host::RegisterGlyphFamily(kFamilyVezuvova, GlyphFamilyMap(2));
}

int GlyphCharTableForFontName(const std::string& name) {
  const std::string n = Lower(name);
  if (n == Lower(kFamilyOrvanumVisual) || n == Lower(kFamilyOrvanumVisualFixed)) return 1;
  if (n == Lower(kFamilyVezuvova)) return 2;
  return 0;
}

char32_t GlyphMeaning(TGlyphKind kind, int index) {
  switch (kind) {
    case TGlyphKind::Object: {
      static const char32_t kObjects[75] = {
          kEarth, kSun, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune,
          kPluto, kProserpina, kCeres, kNorthNode, kSouthNode, kNorthNode, kSouthNode, kLilith,
          kSelena, 0, 0, 0, 0, 0, 0, 0, 0,
          // 27..38: the signs
          kAries, kAries + 1, kAries + 2, kAries + 3, kAries + 4, kAries + 5, kAries + 6,
          kAries + 7, kAries + 8, kAries + 9, kAries + 10, kAries + 11,
          // 39..50: the house cusps by number
          U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', 0, 0, 0,
          // 51..63: asteroids and centaurs; the font's digits at the codes of 54..57 are no
          // symbols of theirs
          kPallas, kVesta, kHygiea, 0, 0, 0, 0, kJuno, kChiron, kPholus, kNessus, 0, 0,
          // 64..74
          kFortune, kCupido, kHades, kZeus, kKronos, kApollon, kAdmetos, kVulkanus, kPoseidon, 0, 0};
      return index >= 0 && index < 75 ? kObjects[index] : 0;
    }
    case TGlyphKind::Sign:
      return index >= 1 && index <= 12 ? kAries + (index - 1) : 0;
    case TGlyphKind::House:
      return index >= 1 && index <= 9 ? U'0' + index : 0;
    case TGlyphKind::Aspect: {
      static const char32_t kAspects[22] = {0,      0x260C, 0x260D, 0x25A1, 0x25B3, 0x26B9,
                                            0x26BB, 0x26BA, 0x2220, 0x26BC, 0,      0,
                                            0,      0,      0,      0,      0,      0,
                                            0,      0,      0x2225, 0};
      return index >= 0 && index < 22 ? kAspects[index] : 0;
    }
  }
  return 0;
}
