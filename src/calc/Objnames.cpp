// Names of objects, signs and houses, and the short-code parser.
#include <cctype>
#include <cstdio>

#include "calc/Activeobjs.h"
#include "core/UIStrings.h"
#include "platform/Text.h"

namespace {

// Each row holds the spellings of one object. The pl and gen columns must go through Cp before
// they leave this unit; the other three are plain ASCII and are returned as they stand.
struct ObjNames {
  const char* eng;
  const char* pl;   // UTF-8 here, Windows-1250 when handed out
  const char* gen;  // UTF-8 here
  const char* two;
  const char* three;
};

// Objects 0..26 and 51..74 (27..50 are signs and cusps, named below).
const ObjNames kFirst[27] = {
    {"Earth", "Ziemia", "Ziemi", "EA", "EAR"},
    {"Sun", "Słońce", "Słońca", "SO", "SUN"},
    {"Moon", "Księżyc", "Księżyca", "MO", "MOO"},
    {"Mercury", "Merkury", "Merkurego", "ME", "MER"},
    {"Venus", "Wenus", "Wenus", "VE", "VEN"},
    {"Mars", "Mars", "Marsa", "MA", "MAR"},
    {"Jupiter", "Jowisz", "Jowisza", "JU", "JUP"},
    {"Saturn", "Saturn", "Saturna", "SA", "SAT"},
    {"Uranus", "Uran", "Urana", "UR", "URA"},
    {"Neptune", "Neptun", "Neptuna", "NE", "NEP"},
    {"Pluto", "Pluton", "Plutona", "PL", "PLU"},
    {"Proserpina", "Prozerpina", "Proserpiny", "PR", "PRO"},
    {"Ceres", "Ceres", "Ceres", "CE", "CER"},
    {"Mean North Node", "Średni węzeł płn.", "Śr. Węzła Płn.", "MNN", "MNN"},
    {"Mean South Node", "Średni węzeł płd.", "Śr. Węzła Płd.", "MSN", "MSN"},
    {"True North Node", "Węzeł płn.", "Węzła Płn.", "NN", "TNN"},
    {"True South Node", "Węzeł płd.", "Węzła Płd.", "SN", "TSN"},
    {"Lilith", "Lilith", "Lilith", "LL", "LIL"},
    {"Selena", "Selena", "Seleny", "SE", "SEL"},
    {"Ascendant", "Ascendent", "Ascendentu", "AS", "ASC"},
    {"Imum Coeli", "Imum Coeli", "Imum Coeli", "IC", "IC "},
    {"Descendant", "Descendent", "Descendentu", "DS", "DSC"},
    {"Medium Coeli", "Medium Coeli", "Medium Coeli", "MC", "MC "},
    {"Vertex", "Werteks", "Vertexu", "VT", "VTX"},
    {"Covertex", "AntyWerteks", "Antyvertexu", "CV", "CVX"},
    {"East Point", "EastPoint", "East Point", "EP", "EP "},
    {"West Point", "WestPoint", "West Point", "WP", "WP "},
};

// Row 0 is object 51, so an object's row is its number less 51: the Part of Fortune, object 64, is
// row 13. The lookup goes by position alone and GetNumberOfShortObjName has the same numbers
// written into its cases, so a moved or inserted row breaks both.
const ObjNames kLast[24] = {
    {"(2) Pallas", "Pallas (2)", "Pallas", "PA", "PAL"},
    {"(4) Vesta", "Vesta (4)", "Vesty", "VS", "VES"},
    {"(10) Hygiea", "Hygiea (10)", "Hygiei", "HY", "HYG"},
    {"(704) Interamnia", "Interamnia (704)", "Interamnii", "IN", "INT"},
    {"(511) Davida", "Davida (511)", "Davidy", "DA", "DAV"},
    {"(65) Cybele", "Cybele (65)", "Cybele", "CY", "CYB"},
    {"(52) Europa", "Europa (52)", "Europy", "EU", "EUR"},
    {"(3) Juno", "Juno (3)", "Juno", "JN", "JUN"},
    {"(2060) Chiron", "Chiron (2060)", "Chirona", "CH", "CHI"},
    {"(5145) Pholus", "Pholus (5145)", "Pholusa", "PH", "PHO"},
    {"(7066) Nessus", "Nessus (7066)", "Nessusa", "NU", "NES"},
    {"(8405) Asbolus", "Asbolus (8405)", "Asbulosa", "AB", "ASB"},
    {"(10199) Chariklo", "Chariklo (10199)", "Chariklo", "CO", "CHA"},
    {"Part of Fortune", "Punkt Szczęścia", "Punktu szczęścia", "PF", "PoF"},
    {"Cupido", "Cupido", "Cupida", "CU", "CUP"},
    {"Hades", "Hades", "Hadesa", "HA", "HAD"},
    {"Zeus", "Zeus", "Zeusa", "ZE", "ZEU"},
    {"Kronos", "Kronos", "Kronosa", "KR", "KRO"},
    {"Apollon", "Apollon", "Apollona", "AP", "APO"},
    {"Admetos", "Admetos", "Admetosa", "AD", "ADM"},
    {"Vulkanus", "Vulkanus", "Vulkanusa", "VU", "VUL"},
    {"Poseidon", "Poseidon", "Poseidona", "PO", "POS"},
    {"Nibiru", "Nibiru", "Nibiru", "NB", "NIB"},
    {"Bacchus (R.Proserpina)", "Bacchus (R.Proserpina)", "Telvorski Proserpina", "TLVRSK", "TLVRSK"},
};

// Row 0 stands for no sign and has null gen and loc pointers, so code reading those two columns
// must deal with sign 0 before it calls Cp.
struct SignNames {
  const char* eng;
  const char* pl;
  const char* gen;
  const char* loc;
  const char* two;
  const char* three;
};

// Signs 0..12; the genitive and locative of 0 are UI text 2500.
const SignNames kSigns[13] = {
    {"Not a Zodiac Sign", "Nie jest to znak Zodiaku", nullptr, nullptr, "NO", "NON"},
    {"Aries", "Baran", "Barana", "Baranie", "AR", "ARI"},
    {"Taurus", "Byk", "Byka", "Byku", "TA", "TAU"},
    {"Gemini", "Bliźnięta", "Bliźniąt", "Bliźniętach", "GE", "GEM"},
    {"Cancer", "Rak", "Raka", "Raku", "CN", "CAN"},
    {"Leo", "Lew", "Lwa", "Lwie", "LE", "LEO"},
    {"Virgo", "Panna", "Panny", "Pannie", "VI", "VIR"},
    {"Libra", "Waga", "Wagi", "Wadze", "LI", "LIB"},
    {"Scorpio", "Skorpion", "Skorpiona", "Skorpionie", "SC", "SCO"},
    {"Saggitarius", "Strzelec", "Strzelca", "Strzelcu", "SG", "SAG"},
    {"Capricorn", "Koziorożec", "Koziorożca", "Koziorożcu", "CP", "CAP"},
    {"Aquarius", "Wodnik", "Wodnika", "Wodniku", "AQ", "AQU"},
    {"Pisces", "Ryby", "Ryb", "Rybach", "PI", "PIS"},
};

// This is a printable text and not a null pointer: a caller that passes an unknown number gets a
// string it can show, and has to compare with this text to notice the miss.
const char* const kNull = "NULL";

// The tables are kept in UTF-8 and converted on each call, at the moment a name is handed out.
std::string Cp(const char* utf8) { return host::Utf8ToWin1250(utf8); }

// Gives the table row of an object, or null for 27..50 and for numbers above 74 or below 0. The
// name methods try it first and go on to the sign, cusp and virtual ranges only on null.
const ObjNames* Fixed(int n) {
  if (n >= 0 && n <= 26) return &kFirst[n];
  if (n >= 51 && n <= 74) return &kLast[n - 51];
  return nullptr;
}

// The record list counts from 0, hence the subtraction. The first call can load the definition
// file, because theVirtObjRecs builds its list on demand, and the long-name methods check the
// result for null.
const TVirtActiveBodyRecord* VirtRec(int n) { return theVirtObjRecs()->Rec(n - kFirstVirtual); }

// Pads to two digits, so cusp 7 becomes "H07", a form that GetNumberOfShortObjName reads back as
// object 45.
std::string HouseCode(int h) {
  char b[16];
  std::snprintf(b, sizeof b, "H%02d", h);
  return b;
}

// Zero passes, since it means no sign. Methods whose table column or text range has no entry for 0
// test for it separately.
bool SignOk(int s) { return s >= 0 && s <= 12; }

// The common answer to a number out of range in the short-code, sign and house getters: it calls
// MessageShow first and then yields the "NULL" text. The long-name methods and GetDwadaIngressName
// return that text without the call.
std::string Bad() {
  TQorActiveObjects::MessageShow();
  return kNull;
}

// A virtual body's code: "U" and its position 1..24 as two digits ("U01".."U24").
std::string VirtCode(int n) {
  // Subtracting 74 makes the position count from 1: object 75 gives "U01" and object 98 gives
  // "U24".
  char b[16];
  std::snprintf(b, sizeof b, "U%02d", n - 74);
  return b;
}

}  // namespace

// The Polish setting hands the whole request to GetObjNamePL. Otherwise objects 0..74, signs and
// cusps included, are UI texts 2300..2374, so object 19 is text 2319, while virtual bodies take
// the name from their record.
std::string TQorActiveObjects::GetObjName(int n) {
  if (Qor_Use_Polish_Lang_Ver) return GetObjNamePL(n);
  if (n >= 0 && n <= 74) return GetUIString(2300 + n);
  if (n >= kFirstVirtual && n <= 98) {
    const TVirtActiveBodyRecord* r = VirtRec(n);
    return r ? r->Name : kNull;
  }
  if (n == kStationDR) return "D->R";
  if (n == kStationRD) return "R->D";
  return kNull;
}

// Works without the UI texts, so the result does not depend on the language setting.
// InitStandardObjectList fills the names of objects 0..74 from here, which needs only the tables
// above and so does not touch the virtual list.
std::string TQorActiveObjects::GetObjEngName(int n) {
  if (const ObjNames* o = Fixed(n)) return o->eng;
  // Objects 27..38 are the signs 1..12: object 30 is row 4, Cancer. Objects 39..50 are the cusps
  // 1..12 in the same way, so 39 gives "1 house cusp".
  if (n >= 27 && n <= 38) return kSigns[n - 26].eng;
  if (n >= 39 && n <= 50) return std::to_string(n - 38) + " house cusp";
  if (n >= kFirstVirtual && n <= 98) {
    const TVirtActiveBodyRecord* r = VirtRec(n);
    if (!r) return kNull;
    // CfgName is preferred because it is also the key under which LoadDefs looks up the body's
    // activation; the display name serves only when it is empty.
    return r->CfgName.empty() ? r->Name : r->CfgName;
  }
  if (n == kStationDR) return "D->R";
  if (n == kStationRD) return "R->D";
  return kNull;
}

// Only table text is converted by Cp. A virtual body's name is returned just as its record holds
// it.
std::string TQorActiveObjects::GetObjNamePL(int n) {
  if (const ObjNames* o = Fixed(n)) return Cp(o->pl);
  if (n >= 27 && n <= 38) return Cp(kSigns[n - 26].pl);
  if (n >= 39 && n <= 50) return std::to_string(n - 38) + " dom";
  if (n >= kFirstVirtual && n <= 98) {
    const TVirtActiveBodyRecord* r = VirtRec(n);
    return r ? r->Name : kNull;
  }
  if (n == kStationDR) return "D->R";
  if (n == kStationRD) return "R->D";
  return kNull;
}

// The genitive forms, for use inside a Polish phrase. Virtual bodies have no such form in their
// records, so their whole range shares one fixed text.
std::string TQorActiveObjects::GetObjName_Odm2Dop(int n) {
  if (const ObjNames* o = Fixed(n)) return Cp(o->gen);
  if (n >= 27 && n <= 38) return Cp(kSigns[n - 26].gen);
  if (n >= 39 && n <= 50) return std::to_string(n - 38) + " domu";
  if (n >= kFirstVirtual && n <= 98) return "Virt objs not supported!";
  if (n == kStationDR) return "D->R";
  if (n == kStationRD) return "R->D";
  return kNull;
}

// Signs, cusps and virtual bodies are covered as well as the fixed objects, but the two station
// numbers have no branch of their own here, unlike in the long-name methods.
std::string TQorActiveObjects::GetShortObjName(int n) {
  if (const ObjNames* o = Fixed(n)) return o->two;
  if (n >= 27 && n <= 38) return kSigns[n - 26].two;
  if (n >= 39 && n <= 50) return HouseCode(n - 38);
  if (n >= kFirstVirtual && n <= 98) return VirtCode(n);
  return Bad();
}

// Differs from GetShortObjName only for fixed objects and signs; cusps and virtual bodies have a
// single code, such as "H07" or "U01", that serves both lengths.
std::string TQorActiveObjects::GetShortObjName3Let(int n) {
  if (const ObjNames* o = Fixed(n)) return o->three;
  if (n >= 27 && n <= 38) return kSigns[n - 26].three;
  if (n >= 39 && n <= 50) return HouseCode(n - 38);
  if (n >= kFirstVirtual && n <= 98) return VirtCode(n);
  return Bad();
}

// Sign texts lie in blocks of 13, with 0 as the first entry: 2500..2512 here and 2513..2525 for
// the English names.
std::string TQorActiveObjects::GetSignName(TZodiacSignNumber s) { return SignOk(s) ? GetUIString(2500 + s) : Bad(); }
std::string TQorActiveObjects::GetSignNameEn(TZodiacSignNumber s) { return SignOk(s) ? GetUIString(2513 + s) : Bad(); }
std::string TQorActiveObjects::GetSignName2Let(TZodiacSignNumber s) { return SignOk(s) ? kSigns[s].two : Bad(); }
std::string TQorActiveObjects::GetSignName3Let(TZodiacSignNumber s) { return SignOk(s) ? kSigns[s].three : Bad(); }

std::string TQorActiveObjects::GetSignName_Odm2Dop(int s) {
  if (!SignOk(s)) return Bad();
  // Sign 0 has to be caught here, because its gen pointer is null and must not reach Cp.
  return s == 0 ? GetUIString(2500) : Cp(kSigns[s].gen);
}

std::string TQorActiveObjects::GetSignName_Odm6Msc(int s) {
  if (!SignOk(s)) return Bad();
  // The same guard as in the genitive method: row 0 has no loc text.
  return s == 0 ? GetUIString(2500) : Cp(kSigns[s].loc);
}

// House 0 means no house and gets a word of its own; 1..12 share the cusp codes, so house 3 and
// object 41 both read "H03".
std::string TQorActiveObjects::GetHouseName3Let(int h) {
  if (h < 0 || h > 12) return Bad();
  return h == 0 ? "NON" : HouseCode(h);
}

std::string TQorActiveObjects::GetHouseName_Odm6Msc(int h) {
  if (h < 0 || h > 12) return Bad();
  return h == 0 ? "brak domu" : std::to_string(h) + " domu";
}

// The block for signs 1..12 is 2526..2537 and has no entry for 0. Without the special case, sign 0
// would fetch 2525, which is the English name of sign 12.
std::string TQorActiveObjects::GetIngressSignName(int s) {
  if (!SignOk(s)) return Bad();
  return GetUIString(s == 0 ? 2500 : 2525 + s);
}

// Continues the numbering with 2538..2549. Here too sign 0 must be diverted, as 2537 is the
// ingress text of sign 12. A bad number returns "NULL" without calling MessageShow.
std::string TQorActiveObjects::GetDwadaIngressName(int s) {
  if (!SignOk(s)) return kNull;
  return GetUIString(s == 0 ? 2500 : 2537 + s);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of "<digit>", "0<digit 1..9>" or "1<0..2>" after a prefix; -1 when none fits.
// A lone digit must be the whole rest of the text.
int NumberForm(const std::string& rest) {
  // "7" and "07" both give 7 and "12" gives 12, while "0", "13" and "70" give -1. Only the first
  // two characters of the longer forms are checked, so "07x" still gives 7.
  if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9') return rest[0] - '0';
  if (rest.size() >= 2 && rest[0] == '0' && rest[1] >= '1' && rest[1] <= '9') return rest[1] - '0';
  if (rest.size() >= 2 && rest[0] == '1' && rest[1] >= '0' && rest[1] <= '2') return 10 + (rest[1] - '0');
  return -1;
}

}  // namespace

// Turns a code back into an object number, or -1 when nothing fits. Letter case is ignored, and
// for most codes two letters decide, so "SUN" and "su" both give 1 and "TLVRSK" is recognised by
// its "TL". An inner switch without a match falls through to the final -1.
int TQorActiveObjects::GetNumberOfShortObjName(const std::string& text) {
  if (text.size() < 2) return -1;
  const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
  // The zero stands in for a missing third letter, so a bare "MN" or "MS" matches no node and
  // gives -1.
  const char c = text.size() > 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[2]))) : '\0';
  switch (a) {
    case 'A':
      switch (b) { case 'B': return 62; case 'D': return 70; case 'P': return 69; case 'S': return 19; }
      break;
    case 'C':
      switch (b) {
        case 'E': return 12; case 'H': return 59; case 'O': return 63;
        case 'U': return 65; case 'V': return 24; case 'Y': return 56;
      }
      break;
    case 'D':
      if (b == 'A') return 55;
      if (b == 'S') return 21;
      if (b == 'H') {
        std::string rest = text.substr(2);
        // Accepts "DH5" and "DH05" alike, both giving 119; the results span 115..123.
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9') return 114 + (rest[0] - '0');
        if (rest.size() >= 2 && rest[0] == '0' && rest[1] >= '1' && rest[1] <= '9') return 114 + (rest[1] - '0');
        return -1;
      }
      break;
    case 'E':
      switch (b) { case 'A': return 0; case 'P': return 25; case 'U': return 57; }
      break;
    case 'H':
      if (b == 'A') return 66;
      if (b == 'Y') return 53;
      // The letter codes are tested first, then a digit marks a cusp: "H07" gives 38 + 7 = 45.
      if (IsDigit(text[1])) {
        int k = NumberForm(text.substr(1));
        return k > 0 ? 38 + k : -1;
      }
      break;
    case 'I':
      if (b == 'C') return 20;
      if (b == 'N') return 54;
      break;
    case 'J':
      if (b == 'N') return 58;
      if (b == 'U') return 6;
      break;
    case 'K':
      if (b == 'R') return 68;
      break;
    case 'L':
      if (b == 'L') return 17;
      break;
    case 'M':
      switch (b) {
        case 'A': return 5; case 'C': return 22; case 'E': return 3; case 'O': return 2;
        // Two letters are not enough for the mean nodes, whose codes are "MNN" and "MSN", so the
        // third one is required.
        case 'N': return c == 'N' ? 13 : -1;
        case 'S': return c == 'N' ? 14 : (c == 'E' ? 18 : -1);
      }
      break;
    case 'N':
      switch (b) { case 'B': return 73; case 'E': return 9; case 'N': return 15; case 'U': return 61; }
      break;
    case 'P':
      switch (b) {
        case 'A': return 51; case 'E': return 11; case 'F': return 64;
        case 'H': return 60; case 'L': return 10; case 'O': return 72;
      }
      break;
    case 'S':
      // Both the two-letter "SO" and the start of "SUN" stand for the Sun. The switch has no
      // default, so a digit goes on to the sign test below.
      switch (b) { case 'A': return 7; case 'N': return 16; case 'O': return 1; case 'U': return 1; }
      if (IsDigit(text[1])) {
        // "S05" gives 26 + 5 = 31, the object number of Leo.
        int k = NumberForm(text.substr(1));
        return k > 0 ? 26 + k : -1;
      }
      break;
    case 'T':
      if (b == 'L') return 74;
      break;
    case 'U':
      if (b == 'O') return 75;
      if (b == 'R') return 8;
      break;
    case 'V':
      switch (b) { case 'E': return 4; case 'S': return 52; case 'T': return 23; case 'U': return 71; }
      break;
    case 'W':
      if (b == 'P') return 26;
      break;
    case 'Z':
      if (b == 'E') return 67;
      break;
  }
  return -1;
}
