// Vector glyph strokes: every glyph as a small "turtle" drawing of pen moves, and the
// small vector font of the legacy text writer.
//
// A stroke string is a sequence of commands: an optional prefix (B: move without drawing,
// N: draw and come back), a move letter U D L R E F G H (up, down, left, right and the four
// diagonals; case ignored) and an optional decimal count (none: 1). Any other character in
// place of the move repeats the previous direction.
#pragma once
#include <functional>

// Stroke tables; a null entry has no strokes.
extern const char* const szDrawObject[99];  // objects 0..98 (75..86 a blank, 87..98 none)
extern const char* const szDrawSign[13];    // signs 1..12 (0 empty)
extern const char* const szDrawHouse[13];   // house numbers 1..12 (0 empty)
extern const char* const szDrawAspect[22];  // aspects 1..20 (0 empty, 21 none)
extern const char* const szDrawChar[97];    // vector font, character codes 32..128

// The vector-font strokes of a character code, or null outside 32..128.
const char* VectorCharStrokes(unsigned char code);

// Reads the count after a move at *p, consuming its digits: none gives 1.
int NFromPch(const char*& p);

struct TTurtlePen {
  double x = 0, y = 0;
};

// Walks a stroke string from (x, y). `step` is the number of pixel steps per unit,
// `ratio` the vertical factor (design height / width). For each drawn move: point(x, y)
// at its start, then line(x0, y0, x1, y1) over it, all truncated toward zero. Returns the
// pen where the string ended.
TTurtlePen WalkTurtle(const char* strokes, double x, double y, double scale, double ratio,
                      const std::function<void(int, int)>& point,
                      const std::function<void(int, int, int, int)>& line);
