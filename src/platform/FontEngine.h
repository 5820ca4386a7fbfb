// Text through FreeType: monochrome rendering, rotation by the font's escapement, and
// a fixed family table instead of a font configuration. Ordinary text is drawn in
// DejaVu Sans (bold: DejaVu Sans Bold), fixed-pitch text in DejaVu Sans Mono; a
// character the chosen face lacks is taken from Symbola when that has it. Text bytes are
// Windows-1250 and become Unicode here.
//
// Glyph families map their single-byte character codes to Unicode symbols; a drawing asks
// FontCanDrawChar and draws a character no face has in its own way.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Components.h"

namespace host {

struct TTextMetrics {
  int Ascent = 0;   // pixels above the baseline
  int Descent = 0;  // pixels below it
  int Height = 0;   // Ascent + Descent
  int EmPixels = 0;
};

// Metrics of a font: a negative Height is the em size in pixels, a positive one the cell
// height (ascent plus descent); 0 takes the default size. Sizes are kept within 1..2000
// pixels.
TTextMetrics FontMetrics(const TFontDesc& font);

// Forgets the glyphs loaded and the fonts resolved so far, as at start-up (the font files
// stay open): the next text loads its glyphs again.
void ClearGlyphCache();

// Width (sum of the hinted advances, whole pixels) and height of a text, unrotated.
TSize MeasureText(const TFontDesc& font, const std::string& text);

// A glyph family: code 0 to 255 -> Unicode code point; 0 leaves the code without a glyph.
using TGlyphMap = std::array<char32_t, 256>;

// Registers (or replaces) a glyph family under its name (matched without regard to
// ASCII case). Process-wide; tests reset it with ClearGlyphFamilies.
void RegisterGlyphFamily(const std::string& family, const TGlyphMap& map);
void ClearGlyphFamilies();
bool IsGlyphFamily(const std::string& family);

// Font files added by name: the family a file declares joins the family table (matched
// without regard to ASCII case) and is drawn from that file, ahead of any glyph table of
// the same name. Files are looked for in FontsFolder(), the program folder's "Fonts/".
// Adding and removing only change the table; no file is ever written or deleted.
std::string FontsFolder();
// True when the file is present and holds a font; its family is then in the table.
bool AddFontFile(const std::string& fileName);
// Takes out the family added from that file name; false when none was.
bool RemoveFontFile(const std::string& fileName);

// Whether the font can draw the character code: for a glyph family, the code is mapped
// and a face has that symbol; for a text font, a face has the Unicode character of the
// Windows-1250 byte.
bool FontCanDrawChar(const TFontDesc& font, unsigned char code);

// The Unicode text a font draws for the bytes (a glyph family's unmapped codes become 0).
std::u32string DecodeText(const TFontDesc& font, const std::string& text);

// Renders the ink of a text: plot(y, x1, x2) for every run of set pixels x1..x2 (inclusive)
// of row y inside the clip rectangle [0, clipWidth) x [0, clipHeight), row by row and left
// to right within each glyph. (x, y) is the reference point placed by the text
// alignment flags, rotated with the font's escapement (tenths of a degree,
// counter-clockwise). A solid background, when asked (cell != nullptr), is reported as
// the four corners of the rotated text cell (all (-1, -1) when the text is far off).
void RenderText(const TFontDesc& font, int x, int y, int align, const std::string& text, int clipWidth,
                int clipHeight, const std::function<void(int y, int x1, int x2)>& plot,
                std::array<TPoint, 4>* cell = nullptr);

// Where RenderText would put a text's ink and its text cell (a rotated cell's bounding box),
// without drawing it: from the same glyph images, so that the ink box is exact. The ink is
// empty for a text without ink. A text far beyond int is placed at +-2^30.
struct TTextBoxes {
  TRect ink, cell;
};
TTextBoxes TextBoxes(const TFontDesc& font, int x, int y, int align, const std::string& text);

}  // namespace host
