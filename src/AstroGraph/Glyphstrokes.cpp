/*
 * Turns short stroke strings into pen moves for drawing glyphs without a font. A string is picked
 * from one of the tables, for text through VectorCharStrokes, and passed to WalkTurtle, which
 * reads it command by command: MoveOf gives the unit step of a letter, NFromPch the count, and
 * PenPixel the whole pixels handed to the two callbacks. Nothing is kept between walks. The header
 * has to come before the tables, since its extern declarations give these const arrays external
 * linkage.
 */
#include "AstroGraph/Glyphstrokes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

// clang-format off
const char* const szDrawObject[99] = {
    "ND4NL4NR4U4LGLDGD2FDRFR2ERUEU2HULHL",  // 0
    "U0BH3DGD2FDRFR2ERUEU2HULHL2GL",  // 1
    "BG3E2U2H2ER2FRDFD2GDLGL2H",  // 2
    "BD4UNL2NR2U2REU2HNE2L2NH2GD2FR",  // 3
    "LHU2ER2FD2GLD2NL2NR2D2",  // 4
    "HLG2DF2RE2UHE3ND2L2",  // 5
    "BH3RFDGDGDR5NDNR2U6E",  // 6
    "BH3R2NUNR2D3ND3RERFDGDF",  // 7
    "BD4NEHURBFULU3NUNR2L2NU2DGBU5NFBR6GD3F",  // 8
    "BD4U2NL2NR2U5NUNRLBL2NUNLDF2R2E2UNRU",  // 9
    "D2NL2NR2D2BU8GFEHBL3D2F2R2E2U2",  // 10
    "BU2D3ND3NR2L2BH2UE2R4F2D",  // 11
    "BD4UNL3NR3U2RE2UH2L2G",  // 12
    "BG2LGFEU2HU2E2R2F2D2GD2FEHL",  // 13
    "BH2LHEFD2GD2F2R2E2U2HU2EFGL",  // 14
    "BG2LGFEU2HU2E2R2F2D2GD2FEHL",  // 15
    "BH2LHEFD2GD2F2R2E2U2HU2EFGL",  // 16
    "BG4E8BG2FD2G2L2H2U2E2R2F",  // 17
    "BG4E8BG2FD2G2L2H2U2E2R2F",  // 18
    "BG4U4NR2U3EFD7BR2NURU2HU2RDBR3ULD5RU",  // 19
    "BH4R2NR2D8NL2R2BR4NUL2U8R2D",  // 20
    "BH4D8REU6HLBF7DRU2HU2RDBG4NRU3NRU2R",  // 21
    "BG4U8F2ND6E2D8BR4NUL2U8R2D",  // 22
    "U2NHNEBD4NGNFU2L2NHNGR4NEF",  // 23
    "U2NHNEBD4NGNFU2L2NHNGR4NENFH2G2F2E2",  // 24
    "BH4NR3D4NR2D4R3BR2U8R2FD2GL2",  // 25
    "BH4D8E2F2U8BD8BR2U8R2F1D2G1L2",  // 26
    "ND4HU2HLGDFBR6EUHLGD2G",  // 27
    "BL3D2F2R2E2U2H2NE2L2NH2G2",  // 28
    "BLU3LHBR7GLNL3D6NL3RFBL7ERU3",  // 29
    "BGNDHLGDFRNEFR2EREBU3NHDGLHUENRHL2GLG",  // 30
    "BF4H2UEU2H2L2G2D2FDGH",  // 31
    "BF4BLHNGNHEU5GHND5HGND6HGND6H",  // 32
    "BGNL3HUER2FDGR3BD2L8",  // 33
    "BH4FND6EFND6EFD6FREU",  // 34
    "BG4E3NH2NF2E5NL2D2",  // 35
    "BH3NLNUD3FND2EU2ENF2UFERFDGLF2D2G",  // 36
    "BG4EUEDFDEUEDFDEUEBU5GDGUHUGDGUHUGDG",  // 37
    "NL4NR4BH4F2D4G2BR8H2U4E2",  // 38
    "BD2NLNRU4L",  // 39
    "BHBUR2D2L2D2R2",  // 40
    "BHBUR2D2NL2D2L2",  // 41
    "BHBUD2R2NU2D2",  // 42
    "BEBUL2D2R2D2L2",  // 43
    "NLRD2L2U4R2",  // 44
    "BHBUR2DG2D",  // 45
    "NRLU2R2D4L2U2",  // 46
    "NRLU2R2D4L2",  // 47
    "BH2NLD4NLRBR2U4R2D4L2",  // 48
    "BH2NLD4NLRBR2RNRU4L",  // 49
    "BH2NLD4NLRBR2NR2U2R2U2L2",  // 50
    "BD4UNL3NR3UE2HUHNUGDGF2",  // 51
    "BU4DBG3NLFDF2E2UERBH2GDGHUH",  // 52
    "BD4UNL2NR2U4NL4NR4NE3NF3NG3NH3U3",  // 53
    " ",  // 54
    " ",  // 55
    " ",  // 56
    " ",  // 57
    "BD4UNL2NR2U4NL4NR4NE3NF3NG3NH3U3",  // 58
    "BG2LDFEULU3NURFRFBU5GLGLU2",  // 59
    "BG2LDFEULU3NURFRFBU5GLGLU2",  // 60
    "BG2LDFEULU3NURFRFBU5GLGLU2",  // 61
    " ",  // 62
    " ",  // 63
    "NE2NF2NG2H2GD2F2R2E2U2H2L2G",  // 64
    "BH4BRFDG2DR8BG3UNL2NR2U5LUEFDL",  // 65
    "BENUNL2NR2D3ND2NR2L2H2U2E2R4",  // 66
    "BU4NG2NF2D7NDBLHLBR6LGL2GLBR6LHL",  // 67
    "BU2D3ND3NR2L2BH2UE2R4F2D",  // 68
    "U3NLR2NRD3NL2NR2D4NRL2NLU4L4UEUH",  // 69
    "BUNU2NL2NR2D2ND3LHU2ENHR2NEFD2GL",  // 70
    "G2DGR6HUH2U4NG2F2",  // 71
    "ND4U4BL3DF2R2E2UBD8UH2L2G2D",  // 72
    "BU2D3ND3NR2L2BH2UE2R4F2D",  // 73
    "BU2D3ND3NR2L2BH2UE2R4F2D",  // 74
    " ",  // 75
    " ",  // 76
    " ",  // 77
    " ",  // 78
    " ",  // 79
    " ",  // 80
    " ",  // 81
    " ",  // 82
    " ",  // 83
    " ",  // 84
    " ",  // 85
    " ",  // 86
    nullptr,  // 87
    nullptr,  // 88
    nullptr,  // 89
    nullptr,  // 90
    nullptr,  // 91
    nullptr,  // 92
    nullptr,  // 93
    nullptr,  // 94
    nullptr,  // 95
    nullptr,  // 96
    nullptr,  // 97
    nullptr,  // 98
};

// The twelve strings repeat entries 27..38 of szDrawObject, where the signs appear as objects.
// They are separate literals, so a changed shape has to be edited in both tables to stay the same.
// Slot 0 is an empty string, which leaves the pen at its start.
const char* const szDrawSign[13] = {
    "",
    "ND4HU2HLGDFBR6EUHLGD2G",  // 1
    "BL3D2F2R2E2U2H2NE2L2NH2G2",  // 2
    "BLU3LHBR7GLNL3D6NL3RFBL7ERU3",  // 3
    "BGNDHLGDFRNEFR2EREBU3NHDGLHUENRHL2GLG",  // 4
    "BF4H2UEU2H2L2G2D2FDGH",  // 5
    "BF4BLHNGNHEU5GHND5HGND6HGND6H",  // 6
    "BGNL3HUER2FDGR3BD2L8",  // 7
    "BH4FND6EFND6EFD6FREU",  // 8
    "BG4E3NH2NF2E5NL2D2",  // 9
    "BH3NLNUD3FND2EU2ENF2UFERFDGLF2D2G",  // 10
    "BG4EUEDFDEUEDFDEUEBU5GDGUHUGDGUHUGDG",  // 11
    "NL4NR4BH4F2D4G2BR8H2U4E2",  // 12
};

// Entries 39..50 of szDrawObject hold the same twelve strings. House 7, walked from (0,0) at scale
// and ratio 1, moves blank to (-1,-2), then draws through (1,-2), (1,-1) and (-1,1) to (-1,2).
const char* const szDrawHouse[13] = {
    "",
    "BD2NLNRU4L",  // 1
    "BHBUR2D2L2D2R2",  // 2
    "BHBUR2D2NL2D2L2",  // 3
    "BHBUD2R2NU2D2",  // 4
    "BEBUL2D2R2D2L2",  // 5
    "NLRD2L2U4R2",  // 6
    "BHBUR2DG2D",  // 7
    "NRLU2R2D4L2U2",  // 8
    "NRLU2R2D4L2",  // 9
    "BH2NLD4NLRBR2U4R2D4L2",  // 10
    "BH2NLD4NLRBR2RNRU4L",  // 11
    "BH2NLD4NLRBR2NR2U2R2U2L2",  // 12
};

// Shapes are laid out around the starting point, not from a corner. Aspect 3 goes blank to (-4,-4)
// and draws a square of side 8 through (4,-4), (4,4) and (-4,4) back to where it began.
const char* const szDrawAspect[22] = {
    "",
    "HLG2DF2RE2UHE4",  // 1
    "BGL2GDFREU2E2U2ERFDGL2",  // 2
    "BH4R8D8L8U8",  // 3
    "BU4GDGDGDGDR8UHUHUHUH",  // 4
    "BLNH3NG3RNU4ND4RNE3F3",  // 5
    "BG4EUEUEUEUNL4NR4BDFDFDFDF",  // 6
    "BH4FDFDFDFDNL4NR4BUEUEUEUE",  // 7
    "BE4G8R8",  // 8
    "BD2L3U6R6D6L3D2R2",  // 9
    "F4BU3U2HULHL2GLDGD2FDRFR2E3",  // 10
    "BD2U3NR3NU3L3BD5R6",  // 11
    "BU2D3NR3ND3L3BU5R6",  // 12
    "BH3R6G6",  // 13
    "BR3L5HUER4FD4GL4H",  // 14
    "BF2UHL2GFR3DGL3BE6LNLU2NRLBL4LNLD2NLR",  // 15
    "BL2R4G4BE6LNLU2NRLBL4LNLD2NLR",  // 16
    "BL2R4G4BE6L7NLU2NLR3ND2R3ND2R",  // 17
    "BF2UHL2GFR3DGL3BU6LNLU2NLRBR2F2E2",  // 18
    "BU4BLD8BR2U8",  // 19
    "BU4BLD8BR2U8BF3BLL6BD2R6",  // 20
    nullptr,  // 21
};

// Unlike the glyph tables, characters hang from the top left of their cell: code 76 is six units
// down and four right from the start. Descenders go lower, as in code 112, which reaches 8 units
// down.
const char* const szDrawChar[97] = {
    "",  // 32
    "BR2D4BD2D0",  // 33
    "BRD2BR2U2",  // 34
    "BD2R4BD2L4BFU4BR2D4",  // 35
    "BR2D6BENL3EHL2HER3",  // 36
    "RDLNUBR4G4BR4DLUR",  // 37
    "BD2NF4UEFDG2DFRE2",  // 38
    "BR2DG",  // 39
    "BR3G2D2F2",  // 40
    "BRF2D2G2",  // 41
    "BD2FNGRNU2ND2RNEF",  // 42
    "BD3R2NU2ND2R2",  // 43
    "BD5BR2DG",  // 44
    "BD3R4",  // 45
    "BD6BRRULD",  // 46
    "BD5E4",  // 47
    "BDD4NE4FR2EU4HL2G",  // 48
    "BFED6NLR",  // 49
    "BDER2FDG4R4",  // 50
    "BDER2FDGNLFDGL2H",  // 51
    "D3R3NU3ND3R",  // 52
    "NR4D3R3FDGL2H",  // 53
    "BR3NFL2GD4FR2EUHL3",  // 54
    "R4DG4D",  // 55
    "BDDFNR2GDFR2EUHEUHL2G",  // 56
    "BD5FR2EU4HL2GDFR3",  // 57
    "BR2BD2D0BD2D0",  // 58
    "BR2BD2D0BD2G",  // 59
    "BR3G3F3",  // 60
    "BD2R4BD2L4",  // 61
    "BRF3G3",  // 62
    "BDER2FDGLDBD2D0",  // 63
    "BF2DFEU2HL2GD4FR2",  // 64
    "BD6U4E2F2D2NL4D2",  // 65
    "D6R3EUHNL3EUHL3",  // 66
    "BR3NFL2GD4FR2E",  // 67
    "D6R2E2U2H2L2",  // 68
    "NR4D3NR3D3R4",  // 69
    "NR4D3NR3D3",  // 70
    "BR3NFL2GD4FR2EU2L2",  // 71
    "D3ND3R4NU3D3",  // 72
    "BRRNRD6NLR",  // 73
    "BD4DFR2EU5",  // 74
    "D3ND3RNE3F3",  // 75
    "D6R4",  // 76
    "ND6F2NDE2D6",  // 77
    "ND6F4ND2U4",  // 78
    "BDD4FR2EU4HL2G",  // 79
    "R3FDGL3NU3D3",  // 80
    "BDD4FRENHNFEU3HL2G",  // 81
    "ND6R3FDGL2NLF3",  // 82
    "BR3NFL2GDFR2FDGL2H",  // 83
    "R2NR2D6",  // 84
    "D5FR2EU5",  // 85
    "D2FDFNDEUEU2",  // 86
    "D6E2NUF2U6",  // 87
    "DF4DBL4UE4U",  // 88
    "D2FRND3REU2",  // 89
    "R4DG4DR4",  // 90
    "BR3L2D6R2",  // 91
    "BDF4",  // 92
    "BRR2D6L2",  // 93
    "BD2E2F2",  // 94
    "BD6R4",  // 95
    "BR2DF",  // 96
    "BF4G2LHU2ER2FD3",  // 97
    "D5NDFR2EU2HL2G",  // 98
    "BF4BUHL2GD2FR2E",  // 99
    "BR4D5NDGL2HU2ER2F",  // 100
    "BD4R4UHL2GD2FR3",  // 101
    "BD3RNR3ND3U2ERF",  // 102
    "BD8R3EU4HL2GD2FR2E",  // 103
    "D3ND3ER2FD3",  // 104
    "BR2D0BD2D4",  // 105
    "BR2D0BD2D5GLH",  // 106
    "D4ND2REREBD4HLH",  // 107
    "BR2D6",  // 108
    "BD2DND3EFNDEFD3",  // 109
    "BD2DND3ER2FD3",  // 110
    "BD3D2FR2EU2HL2G",  // 111
    "BD2DND5ER2FD2GL2H",  // 112
    "BR4BD8U5HL2GD2FR2E",  // 113
    "BD2DND3ER2F",  // 114
    "BD6R3EHL2HER3",  // 115
    "BR2D2NL2NR2D4",  // 116
    "BD2D3FRE2NU2D2",  // 117
    "BD2DFDFEUEU",  // 118
    "BD2D3FENUFEU3",  // 119
    "BD2F2NG2NE2F2",  // 120
    "BD2D3FR2ENU3D2GL3",  // 121
    "BD2R4G4R4",  // 122
    "BR3GDGFDF",  // 123
    "BR2D2BD2D2",  // 124
    "BRFDFGDG",  // 125
    "BFEFE",  // 126
    "BD6R4",  // 127
    "BR2FGHE",  // 128
};
// clang-format on

const char* VectorCharStrokes(unsigned char code) {
  // The bounds match the 97 entries: code 32 reads index 0, 65 reads 33 and 128 reads 96.
  if (code < 32 || code > 128) return nullptr;
  return szDrawChar[code - 32];
}

int NFromPch(const char*& p) {
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 1;
  long n = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    // Growth stops once n has six digits, so it stays at or below 999999 and cannot overflow.
    // "1234567" gives 123456, yet the 7 is still consumed, so it is not taken for the next
    // command.
    if (n < 100000) n = n * 10 + (*p - '0');
    ++p;
  }
  return static_cast<int>(n);
}

namespace {

// Whole pixels of a pen coordinate, truncated toward zero and kept well within int.
int PenPixel(double v) {
  constexpr double kLimit = 1e9;
  // A NaN would pass through the clamp unchanged, and converting it to int is undefined, so it is
  // caught first.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Y grows downward, so U is -1 and D is +1. For any other character dx and dy are left unset, and
// the caller may read them only after a true result.
bool MoveOf(char c, int& dx, int& dy) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'U': dx = 0; dy = -1; return true;
    case 'D': dx = 0; dy = 1; return true;
    case 'L': dx = -1; dy = 0; return true;
    case 'R': dx = 1; dy = 0; return true;
    case 'E': dx = 1; dy = -1; return true;
    case 'F': dx = 1; dy = 1; return true;
    case 'G': dx = -1; dy = 1; return true;
    case 'H': dx = -1; dy = -1; return true;
    default: return false;
  }
}

}  // namespace

// A null string returns the start position without calling back. The ratio stretches y only: "F2"
// from (10,10) with scale 2 and ratio 1.5 takes 4 steps and gives line(10, 10, 14, 16). The pen
// keeps its fractions throughout; only the callback arguments are truncated. Either callback may
// be empty.
TTurtlePen WalkTurtle(const char* strokes, double x, double y, double scale, double ratio,
                      const std::function<void(int, int)>& point,
                      const std::function<void(int, int, int, int)>& line) {
  TTurtlePen pen{x, y};
  if (!strokes) return pen;
  int dx = 0, dy = 0;
  bool haveDirection = false;
  const char* p = strokes;
  while (*p) {
    bool blank = false, back = false;
    // Prefixes, in any order; B wins over N.
    for (;;) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
      if (c == 'B') {
        blank = true;
        ++p;
      } else if (c == 'N') {
        back = true;
        ++p;
      } else {
        break;
      }
    }
    // A string that ends in a bare prefix stops here; going on would move p past the terminator.
    if (!*p) break;
    int mx, my;
    if (MoveOf(*p, mx, my)) {
      dx = mx;
      dy = my;
      haveDirection = true;
    }
    // Any other character repeats the previous direction; a string that starts with one
    // has no direction and the command is skipped.
    ++p;
    // The count is read before the direction test, so a skipped command takes its digits with it.
    const int n = NFromPch(p);
    if (!haveDirection) continue;
    // The fraction is dropped for each command separately. At scale 1.5 a count of 1 gives 1 step
    // and a count of 2 gives 3, so "RR" is shorter than "R2". At scale 0.5 a count of 1 gives no
    // step.
    const double steps = n * scale;
    // A stroke longer than any drawing is cut short rather than walked for ever.
    const long k = std::isfinite(steps) ? static_cast<long>(std::min(std::max(steps, 0.0), 1e6)) : 0;
    // Leaving the loop here is what lets B override N: the pen stays at the new place.
    if (blank) {
      pen.x += dx * static_cast<double>(k);
      pen.y += dy * ratio * static_cast<double>(k);
      continue;
    }
    const TTurtlePen p0 = pen;
    // This is called even when k is 0, which is how "D0" sets a dot, as in character 33.
    if (point) point(PenPixel(pen.x), PenPixel(pen.y));
    // The steps only advance the pen; the callbacks get one point and one line per command, not
    // one per pixel.
    for (long i = 0; i < k; ++i) {
      pen.x += dx;
      pen.y += dy * ratio;
    }
    if (line)
      line(PenPixel(p0.x), PenPixel(p0.y), PenPixel(pen.x), PenPixel(pen.y));
    // N takes the pen back with its fractions intact, so several strokes can leave one centre, as
    // in "NL4NR4".
    if (back) pen = p0;
  }
  return pen;
}
