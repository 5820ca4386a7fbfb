// TAstrologyGraph: glyphs of objects, signs, aspects and houses, glyph-font texts, zodiac
// positions and the texts of angles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Glyphstrokes.h"
#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/Tgraph.h"
#include "calc/Activeobjs.h"
#include "calc/Aspects.h"
#include "calc/Virtobjs.h"
#include "core/AstroUtil.h"
#include "platform/FontEngine.h"

namespace {

// Keeps NaN and infinity out of the conversions to int further down; 0 takes their place.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

template <typename... Args>
std::string Format(const char* fmt, Args... args) {
  // Texts of more than 127 characters are cut. The arguments go through C varargs: pass numbers,
  // characters and C strings, not std::string.
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Cursor of the vector-text writer.
int gTextLineStartX = 0, gTextX = 0, gTextY = 0;

// Degrees, minutes and truncated seconds of a position.
struct TPosition {
  double L;
  int degrees, minutes, seconds;
};

TPosition SplitPosition(int range, double longitude) {
  TPosition p;
  p.L = Finite(TAstroUtil::Mod360(Finite(longitude)));
  p.degrees = range == 30 ? TruncPixels(p.L) - 30 * TruncPixels(p.L / 30) : TruncPixels(p.L);
  const double frac = p.L - std::floor(p.L);
  p.minutes = TruncPixels(frac * 60);
  p.seconds = TruncPixels((frac * 60 - std::floor(frac * 60)) * 60);
  return p;
}

}  // namespace

TVirtObjectRecords* TAstrologyGraph::thisVirtObjRecs() { return VirtObjRecs ? VirtObjRecs : theVirtObjRecs(); }

// For a glyph font it is not enough that the font has the character: it is decoded to its symbol
// and compared with GlyphMeaning. On false the callers turn to strokes, a number or a name, so a
// font with other assignments does not show a wrong symbol.
bool TAstrologyGraph::GlyphFromFont(int kind, int index, const host::TFontDesc& font,
                                    unsigned char code) const {
  if (!host::FontCanDrawChar(font, code)) return false;
  if (!host::IsGlyphFamily(font.Name)) return true;  // a text font of a virtual body
  const std::u32string symbol = host::DecodeText(font, std::string(1, static_cast<char>(code)));
  if (symbol.empty() || symbol[0] == 0) return false;
  const TGlyphKind k = static_cast<TGlyphKind>(kind);
  // Virtual bodies have no fixed meaning: any symbol of their code will do.
  if (k == TGlyphKind::Object && index >= 75) return true;
  return symbol[0] == GlyphMeaning(k, index);
}

// Picks the source once, font before strokes before name, so that measuring and drawing can share
// one result. An object outside 0 to 98 returns the untouched default. The ownFont pointer leads
// into the virtual body records and must not outlive them.
TAstrologyGraph::TObjectGlyph TAstrologyGraph::ObjectGlyph(int object) {
  TObjectGlyph g;
  if (object < 0 || object > 98) return g;
  const bool fromFonts = UseTTFFonts == 1 && DefinedObjectGlyph[object] == 1;
  if (fromFonts) {
    TVirtObjectRecords* recs = thisVirtObjRecs();
    const char ch = GetTTFObjectGlyph(object, CharTableObjGlyphs, recs);
    const TVirtActiveBodyRecord* rec = (object >= 75 && recs) ? recs->Rec(object - 75) : nullptr;
    const bool ownFont = rec && rec->OwnFont;
    host::TFontDesc font = FontOfObjectGlyph;
    if (ownFont) font.Name = rec->FontName;
    if (GlyphFromFont(static_cast<int>(TGlyphKind::Object), object, font, static_cast<unsigned char>(ch))) {
      g.source = TGlyphSource::Font;
      g.ch = ch;
      g.ownFont = ownFont ? rec : nullptr;
      return g;
    }
  }
  // Strokes, also for a glyph no font has; with the glyph fonts on, the two further
  // hypothetical bodies (73, 74) take their strokes too rather than vanish.
  if ((object <= 72 || (fromFonts && object <= 74)) && !StrokesBox(szDrawObject[object]).Empty()) {
    g.source = TGlyphSource::Strokes;
    g.strokes = szDrawObject[object];
    return g;
  }
  // A body is never drawn as nothing: without a symbol of its own it shows its short name.
  g.source = TGlyphSource::Name;
  g.name = TQorActiveObjects::GetShortObjName(object);
  return g;
}

void TAstrologyGraph::DrawObject(int object, int x, int y, TColor color, bool bold) {
  if (object < 0 || object > 98) return;
  SetObjectColor(object, color);
  DrawGlyphShape(object, ObjectGlyph(object), x, y, bold);
}

// The font branch leaves the glyph font selected, unlike ObjectGlyphBox, so text written next
// needs UseTextFont first.
void TAstrologyGraph::DrawGlyphShape(int object, const TObjectGlyph& g, int x, int y, bool bold) {
  if (g.source == TGlyphSource::Font) {
    const int align = GetTextAlign();
    UseObjectGlyphFont(object, bold);
    if (g.ownFont)
      DrawTextNoFontCXY(std::string(1, g.ch), x, y, g.ownFont->MoveX, g.ownFont->MoveY);
    else
      DrawTextNoFontCXY(std::string(1, g.ch), x, y, 0, 0);
    SetTextAlign(align);
  } else if (g.source == TGlyphSource::Strokes) {
    DrawTurtle(g.strokes, x, y);
  } else if (g.source == TGlyphSource::Name) {
    DrawSzCentred(g.name, x, y);
  }
}

host::TRect TAstrologyGraph::ObjectGlyphBox(int object, bool bold) {
  return ObjectGlyphBox(object, ObjectGlyph(object), bold);
}

// The box is relative to the point the glyph is drawn at and follows the centring of
// DrawTextNoFontCXY for alignment 0. With w = 20 and MoveX 0.5, left is -10 + 10 = 0 and right is
// 20. The font is selected first because TextWidth measures with the current one.
host::TRect TAstrologyGraph::ObjectGlyphBox(int object, const TObjectGlyph& g, bool bold) {
  host::TRect box;
  if (g.source == TGlyphSource::Font) {
    UseObjectGlyphFont(object, bold);
    const std::string text(1, g.ch);
    const int w = TextWidth(text), h = TextHeight(text);
    const double cx = g.ownFont ? Finite(g.ownFont->MoveX) : 0.0, cy = g.ownFont ? Finite(g.ownFont->MoveY) : 0.0;
    box.left = TruncPixels(-(w / 2) + (cx != 0 ? cx * w : 0.0));
    box.top = TruncPixels(-(h / 2) + (cy != 0 ? cy * h : 0.0));
    box.right = box.left + w;
    box.bottom = box.top + h;
    UseTextFont(false);
  } else if (g.source == TGlyphSource::Strokes) {
    box = StrokesBox(g.strokes);
  } else if (g.source == TGlyphSource::Name) {
    box = SzCentredBox(g.name);
  }
  return box;
}

host::TRect TAstrologyGraph::StrokesBox(const char* strokes) const {
  // Walked from a point far from 0, where truncation toward zero is the same as flooring.
  constexpr int kOrigin = 1 << 20;
  return StrokesBox(strokes, kOrigin, kOrigin).Moved(-kOrigin, -kOrigin);
}

host::TRect TAstrologyGraph::StrokesBox(const char* strokes, int x, int y) const {
  // A drawing without width has no ratio; 1 avoids the division by zero.
  const double ratio = RealRectWidth != 0 ? static_cast<double>(RealRectHeight) / RealRectWidth : 1.0;
  host::TRect box;
  // One-pixel boxes at the two ends of a stroke suffice, since a straight line stays within the
  // rectangle its ends span. Strokes that mark nothing leave the box empty, which ObjectGlyph and
  // DrawAspect read as having no glyph.
  auto take = [&](int px, int py) { box = box.United(host::TRect::At(px, py, 1, 1)); };
  WalkTurtle(strokes, x, y, TurtleScale, ratio, take, [&](int ax, int ay, int bx, int by) {
    take(ax, ay);
    take(bx, by);
  });
  return box;
}

bool TAstrologyGraph::SignGlyphFromFont(int sign) const {
  if (sign < 1 || sign > 12) return false;
  const char ch = GetTTFSignGlyph(sign, CharTableZodGlyphs);
  return UseTTFFonts == 1 && DefinedSignGlyph[sign] == 1 &&
         GlyphFromFont(static_cast<int>(TGlyphKind::Sign), sign, FontOfZodiacGlyph, static_cast<unsigned char>(ch));
}

// Shares its test with SignGlyphWidth, so the width measured there is that of the form drawn here.
// The colour is left to the caller, and a font glyph leaves the zodiac font selected.
void TAstrologyGraph::DrawSign(int sign, int x, int y, bool bold) {
  if (sign < 1 || sign > 12) return;
  if (SignGlyphFromFont(sign)) {
    UseZodiacGlyphFont(bold);
    DrawTextNoFontCXY(std::string(1, GetTTFSignGlyph(sign, CharTableZodGlyphs)), x, y, 0, 0);
    return;
  }
  DrawTurtle(szDrawSign[sign], x, y);
}

int TAstrologyGraph::SignGlyphWidth(int sign, bool bold) {
  if (sign < 1 || sign > 12) return 0;
  if (!SignGlyphFromFont(sign)) {
    const host::TRect box = StrokesBox(szDrawSign[sign]);
    return box.right - box.left;
  }
  UseZodiacGlyphFont(bold);
  const int w = TextWidth(std::string(1, GetTTFSignGlyph(sign, CharTableZodGlyphs)));
  UseTextFont(false);
  return w;
}

bool TAstrologyGraph::AspectGlyphFromFont(int aspect) const {
  if (aspect < 0 || aspect > 21) return false;
  const std::string& text = TTFAspectGlyph[aspect];
  return UseTTFFonts == 1 && DefineAspectGlyph[aspect] == 1 && !text.empty() &&
         GlyphFromFont(static_cast<int>(TGlyphKind::Aspect), aspect, FontOfAspectGlyph,
                       static_cast<unsigned char>(text[0]));
}

void TAstrologyGraph::DrawAspect(int aspect, int x, int y, bool bold) {
  if (aspect < 0 || aspect > 21) return;
  if (AspectGlyphFromFont(aspect)) {
    UseAspectGlyphFont(bold);
    DrawTextNoFontCXY(TTFAspectGlyph[aspect], x, y, 0, 0);
    return;
  }
  const char* strokes = szDrawAspect[aspect];
  if (!StrokesBox(strokes).Empty())
    DrawTurtle(strokes, x, y);
  else if (aspect > 0)
    // A kind without strokes (the contra-parallel) shows its abbreviation.
    DrawSzCentred(TChartAspects::GetAspectAbrev(aspect), x, y);
}

// Measures what DrawAspect falls back on, strokes or abbreviation, and takes no account of a font
// glyph.
host::TRect TAstrologyGraph::AspectStrokesBox(int aspect) const {
  if (aspect <= 0 || aspect > 21) return {};
  const host::TRect box = StrokesBox(szDrawAspect[aspect]);
  return box.Empty() ? SzCentredBox(TChartAspects::GetAspectAbrev(aspect)) : box;
}

void TAstrologyGraph::DrawHouse(int house, int x, int y, bool bold) {
  if (house < 1 || house > 12) return;
  const std::string& text = TTFHouseGlyph[house];
  if (UseTTFFonts == 1 && DefineHouseGlyph[house] == 1 && !text.empty() &&
      GlyphFromFont(static_cast<int>(TGlyphKind::House), house, FontOfHousesGlyph,
                    static_cast<unsigned char>(text[0]))) {
    UseHousesGlyphFont(bold);
    DrawTextNoFontCXY(text, x, y, 0, 0);
    return;
  }
  if (UseTTFFonts == 1 && DefineHouseGlyph[house] == 1 && house >= 10 &&
      host::IsGlyphFamily(FontOfHousesGlyph.Name)) {
    // Houses 10 to 12 have no one-character symbol: their number is written in the text
    // face at the glyph font's size, so that they match houses 1 to 9.
    host::TFontDesc font = FontOfHousesGlyph;
    // Changed in a local copy, so that FontOfHousesGlyph keeps its own face for houses 1 to 9.
    font.Name = "DejaVu Sans";
    font.CharSet = 238;
    UseGlyphFont(font, bold);
    DrawTextNoFontCXY(std::to_string(house), x, y, 0, 0);
    return;
  }
  DrawTurtle(szDrawHouse[house], x, y);
}

// Centres the text on (x, y), then shifts it by cx and cy, fractions of its width and height. At
// (100,50) with a text 20 by 10, cx 0.5 and cy 0, it starts at 100 - 10 + 10 = 100 across and at
// 45 down.
int TAstrologyGraph::DrawTextNoFontCXY(const std::string& text, int x, int y, double cx, double cy) {
  int w = TextWidth(text);
  const int h = TextHeight(text);
  if (x == host::kNoCoord || y == host::kNoCoord) return h;  // no place: nothing is written
  // With another alignment the canvas places the text sideways itself, so the width drops out
  // here, and the shift by cx with it.
  if (GetTextAlign() != 0) w = 0;
  const double sx = cx != 0 ? Finite(cx) * w : 0.0;
  const double sy = cy != 0 ? Finite(cy) * h : 0.0;
  return DrawTextNoFont(TruncPixels(static_cast<long long>(x) - w / 2 + sx),
                        TruncPixels(static_cast<long long>(y) - h / 2 + sy), text);
}

// The colour is set and a line height returned even for a number outside 1 to 12, so the caller's
// line spacing holds.
int TAstrologyGraph::DrawVariable12TwoCiphers(int x, int y, int number, TColor color) {
  SetDrawColor(color);
  if (number < 1 || number > 12) return TextHeight("B");
  if (number >= 10) return DrawTextNoFont(x, y, Format("%2d. ", number));
  // One-digit numbers start one digit width further right, so that their units stand under those
  // of 10 to 12.
  return DrawTextNoFont(ShiftCoord(x, TextWidth("1")), y, Format("%d. ", number));
}

int TAstrologyGraph::DrawVariable12TwoCiphersNoDot(int x, int y, int number, TColor color) {
  SetDrawColor(color);
  if (number < 1 || number > 12) return TextHeight("B");
  if (number >= 10) return DrawTextNoFont(x, y, Format("%2d", number));
  return DrawTextNoFont(ShiftCoord(x, TextWidth("1")), y, Format("%d", number));
}

// The places of the characters are fixed, because DrawInfoSign cuts this text by index. At range
// 30 the degrees fill two places and two blanks follow, so the minutes start at index 4 and, when
// shown, the seconds at index 7. Ranges from 100 up have three places for the degrees and move
// both by one.
std::string TAstrologyGraph::stringZodiac(int range, double longitude, bool withSeconds) {
  const TPosition p = SplitPosition(range, longitude);
  const bool wide = range >= 100;
  if (withSeconds) {
    const char* fmt;
    if (p.minutes < 10 && p.seconds < 10)
      fmt = wide ? "%3d  0%1d'0%1d\"" : "%2d  0%1d'0%1d\"";
    else if (p.minutes < 10)
      fmt = wide ? "%3d  0%1d'%2d\"" : "%2d  0%1d'%2d\"";
    else if (p.seconds < 10)
      fmt = wide ? "%3d  %2d'0%1d\"" : "%2d  %2d'0%1d\"";
    else
      fmt = wide ? "%3d  %2d'%2d\"" : "%2d  %2d'%2d\"";
    return Format(fmt, p.degrees, p.minutes, p.seconds);
  }
  const char* fmt = p.minutes < 10 ? (wide ? "%3d  0%1d" : "%2d  0%1d") : (wide ? "%3d  %2d" : "%2d  %2d");
  return Format(fmt, p.degrees, p.minutes);
}

void TAstrologyGraph::stringZodiac(int range, double longitude, int& signIndex, std::string& degrees,
                                   std::string& minutes, std::string& seconds) {
  const TPosition p = SplitPosition(range, longitude);
  // Counted from 0, while DrawSign and GetSignAbbrev count signs from 1.
  signIndex = range == 30 ? TruncPixels(p.L / 30) : 0;
  degrees = Format(range >= 100 ? "%3d" : "%2d", p.degrees);
  minutes = Format(p.minutes > 9 ? "%2d" : "0%1d", p.minutes);
  seconds = Format(p.seconds >= 10 ? "%2d" : "0%1d", p.seconds);
}

// Mode 0 gives the place within the sign, mode 1 turns degrees into hours and minutes, and any
// other mode prints the value as it is, without Mod360.
std::string TAstrologyGraph::SzZodiac(double value, int mode, bool withSeconds) {
  value = Finite(value);
  if (mode == 0) {
    const TPosition p = SplitPosition(360, value);
    const int i = TruncPixels(p.L / 30);
    const int degrees = TruncPixels(p.L) - 30 * i;
    if (withSeconds)
      return Format(p.minutes < 10 ? "%2d%2s0%1d'%2d\"" : "%2d%2s%2d'%2d\"", degrees,
                    szSignAbbrev[i >= 0 && i < 12 ? i + 1 : 0], p.minutes, p.seconds);
    return Format(p.minutes < 10 ? "%2d  0%1d" : "%2d  %2d", degrees, p.minutes);
  }
  if (mode == 1) {
    // Half of the last unit shown, in degrees: an hour is 15 degrees, so a minute is 0.25 and a
    // second 1/240. Truncating after this addition rounds to the nearest unit. Mod360 comes after
    // it too, so 359.9 becomes 0.025 and prints as 0h,00m, not as 24h.
    const double d = withSeconds ? 0.0020833333333333333 : 0.125;
    const double c = TAstroUtil::Mod360(value + d);
    const int hours = TruncPixels(c / 15);
    const int minutes = TruncPixels((c - 15 * hours) * 4);
    std::string s = Format("%2dh,%02dm", hours, minutes);
    if (withSeconds) {
      // Whole degrees make whole minutes, four each, so the seconds depend only on the fraction of
      // c.
      const double f = c * 4 - std::floor(c) * 4;  // frac(c) * 4
      s += Format(",%02ds", TruncPixels((f - std::floor(f)) * 60));
    }
    return s;
  }
  return Format(withSeconds ? "%11.7f" : "%7.3f", value);
}

std::string TAstrologyGraph::SzAltitude(double value, bool withSeconds) {
  value = Finite(value);
  const char sign = value < 0 ? '-' : '+';
  // Half an arc second or half an arc minute, so that truncation rounds: 12.996 becomes 13.0043
  // and shows 13 degrees 00, not 12 degrees 59. The sign comes from the value before rounding, so
  // -0.001 still shows a minus.
  const double a = std::fabs(value) + (withSeconds ? 0.0001388888888888889 : 0.008333333333333333);
  const int degrees = TruncPixels(a);
  const double fa = a - std::floor(a);
  const int minutes = TruncPixels(fa * 60);
  const char degreeChar = DegreeSignStyle == -1 ? '\x80' : DegreeSignStyle == 0 ? ':' : '\xF8';
  std::string s = Format("%c%2d%c%02d'", sign, degrees, degreeChar, minutes);
  if (withSeconds) {
    const double fm = fa * 60 - std::floor(fa * 60);
    s += Format("%02d\"", TruncPixels(fm * 60));
  }
  return s;
}

std::string TAstrologyGraph::GetSignAbbrev(int sign) {
  if (sign < 1 || sign > 12) return "NULL";
  return szSignAbbrev[sign];
}

// Each character but the dot takes the room of a 5, so that figures in successive lines stand
// under each other. DrawTextFixedWin_XPos repeats these steps without drawing; the two must
// advance alike.
int TAstrologyGraph::DrawTextFixedWin(int x, int y, const std::string& text) {
  const int wDot = TextWidth("."), wDigit = TextWidth("5");
  for (char ch : text) {
    DrawTextNoFont(x, y, std::string(1, ch));
    x = ShiftCoord(x, ch == '.' ? wDot : wDigit);
  }
  return TextHeight(text);
}

int TAstrologyGraph::DrawTextFixedWin_XPos(int x, int /*y*/, const std::string& text) {
  const int wDot = TextWidth("."), wDigit = TextWidth("5");
  for (char ch : text) x = ShiftCoord(x, ch == '.' ? wDot : wDigit);
  return x;
}

// Centres each character in a cell as wide as B: with a cell of 10, three characters are centred
// at 5, 15 and 25 from x, and 30 is returned. Line breaks take no cell. The old alignment is put
// back at the end.
int TAstrologyGraph::DrawTextFixedXWin(int x, int y, const std::string& text) {
  const int cell = TextWidth("B");
  const int old = SetTextAlign(host::TA_CENTER);
  long long used = 0;
  for (char ch : text) {
    if (ch == '\r' || ch == '\n') continue;
    DrawTextNoFont(ShiftCoord(x, used + cell / 2), y, std::string(1, ch));
    used += cell;
  }
  SetTextAlign(old);
  return static_cast<int>(std::min<long long>(used, std::numeric_limits<int>::max()));
}

// Two calls in one. Without text it sets the cursor to (colourOrX, yOrFlag); with text the
// arguments are a colour and a flag, nonzero to go on in the same line, 0 for a new one. The
// cursor lives outside the object, so all graphs share it and it must be set before the first
// text.
int TAstrologyGraph::DrawTextObsolete(const char* text, int colourOrX, int yOrFlag) {
  if (!text) {
    gTextLineStartX = gTextX = colourOrX;
    gTextY = yOrFlag;
    return gTextY;
  }
  SetDrawColor(colourOrX);
  const std::string s(text);
  DrawSz(s, gTextX, gTextY, 2);
  if (yOrFlag != 0) {
    // Six units of TurtleScale per character: 5 characters at scale 2 advance by 60. A new line
    // goes down 10 units, stretched by the ratio of height to width.
    gTextX = TruncPixels(s.size() * TurtleScale * 6 + gTextX);
    TurtlePenX = gTextX;
  } else {
    gTextX = gTextLineStartX;
    const double ratio = RealRectWidth != 0 ? static_cast<double>(RealRectHeight) / RealRectWidth : 1.0;
    gTextY = TruncPixels(gTextY + 10 * TurtleScale * ratio);
    TurtlePenY = gTextY;
  }
  return gTextY;
}

// ---------------------------------------------------------------------------------------
// Glyphed zodiac positions

int TAstrologyGraph::DrawInfoSign(int x, int y, int range, double longitude, bool withMinutes,
                                  bool withSeconds, int marker, bool withDwad, bool retrogradeCell,
                                  bool monochrome, int layout) {
  if (x == host::kNoCoord || y == host::kNoCoord) return x;
  // Far beyond any surface: kept there so that the advances below cannot overflow.
  x = std::clamp(x, -1000000000, 1000000000);
  y = std::clamp(y, -1000000000, 1000000000);
  longitude = Finite(longitude);
  const int sign = TruncPixels(TAstroUtil::Mod360(longitude)) / 30 + 1;
  const int dwadSign = TAstroUtil::DwadaFromDeg(TAstroUtil::Mod360(longitude));
  const bool plain = monochrome || BlackAndWhite;
  const TColor posColour = plain ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kSign + sign];
  const TColor dwadColour = plain ? CurrentColors->Foreground
                                  : CurrentColors->ColorTable[TInternalColors::kSign + (dwadSign >= 1 && dwadSign <= 12 ? dwadSign : sign)];
  // Layout 0 puts the sign glyph before the degrees, 1 a marker after the figures, 2 the marker
  // between degrees and minutes. Marker 1 is the sign glyph, 2 the letter D, 3 the letter R;
  // layout 0 ignores it.
  if (layout < 0) layout = 0;
  if (layout > 2) layout = 2;
  SetDrawColor(posColour);
  const std::string pos = stringZodiac(range, longitude, withSeconds);
  int signIndex;
  std::string degT, minT, secT;
  stringZodiac(range, longitude, signIndex, degT, minT, secT);

  // The dwad glyph in the zodiac font scaled by RelativeDwadaSize; the font's height is
  // restored afterwards.
  auto drawDwad = [&](int gx, int gy) {
    // The height is changed in FontOfZodiacGlyph itself, since DrawSign selects the zodiac font
    // again for a font glyph. The height returned here must go to restoreZodiacHeight, or later
    // signs stay at the dwad size.
    const int height = FontOfZodiacGlyph.Height;
    {
      TFontChangingScope changing(*this);
      FontOfZodiacGlyph.Height = TruncPixels(height * RelativeDwadaSize);
    }
    UseZodiacGlyphFont(false);
    SetDrawColor(dwadColour);
    DrawSign(dwadSign, gx, gy, false);
    return height;
  };
  auto restoreZodiacHeight = [&](int height) {
    TFontChangingScope changing(*this);
    FontOfZodiacGlyph.Height = height;
  };
  auto drawLetter = [&](int cx, int c) {
    const std::string letter = marker == 2 ? "D" : "R";
    UseTextFont(false);
    DrawTextNoFont(cx + c - TextWidth(letter) / 2, y, letter);
  };

  if (layout <= 1) {
    // Text hangs from y while glyphs are centred on their point, so half a line height brings both
    // to the same middle.
    const int h = TextHeight("B") / 2;
    const int c = TruncPixels(TextWidth("B") * 1.3);
    if (layout == 0) {
      DrawSign(sign, x, y + h, false);
      x += c;
    }
    // DrawSign may have left the zodiac font selected; the digits and their cell widths need the
    // text font.
    UseTextFont(false);
    SetDrawColor(posColour);
    // Degrees right-aligned in digit cells.
    const int w5 = TextWidth("5"), w9 = TextWidth("9");
    const int cells[3] = {w5, w9, w9};
    const size_t n = range < 100 ? 2 : 3;
    for (size_t i = 0; i < n && i < degT.size(); ++i) {
      DrawTextNoFont(x, y, std::string(1, degT[i]));
      x += cells[i];
    }
    DrawTextNoFont(x, y, "\xB0");
    x += TextWidth("\xB0");
    SetDrawColor(posColour);
    if (withMinutes) {
      DrawTextNoFont(x, y, minT);
      // Advancing by the width of 00 rather than of the digits written keeps the columns in line
      // from row to row.
      x += TextWidth("00");
      DrawTextNoFont(x, y, "'");
      x += TextWidth("'");
    }
    if (withSeconds) {
      DrawTextNoFont(x, y, secT);
      x += TextWidth("00");
      DrawTextNoFont(x, y, "\"");
      x += TextWidth("\"");
    }
    if (layout == 1) {
      if (marker == 1)
        DrawSign(sign, x + c, y + h, false);
      else if (marker == 2 || marker == 3)
        drawLetter(x, c);
      if (marker >= 1) {
        if (withDwad)
          x = TruncPixels(0.5 * TextWidth("B") + c + x);
        else
          x += 2 * c;
      }
    }
    if (withDwad) {
      const int wB = TextWidth("B");
      const int height = drawDwad(TruncPixels(wB * 0.55 + x), y + h);
      x = TruncPixels(wB * 0.55 + c + x);
      UseTextFont(false);
      restoreZodiacHeight(height);
    }
    if (retrogradeCell) {
      SetDrawColor(CurrentColors->Foreground);
      DrawTextNoFont(x, y, Format("%c ", ' '));
      x += TextWidth("R2");
    }
    UseTextFont(false);
    return x;
  }

  // Layout 2: the marker between the degrees and the minutes.
  UseTextFont(false);
  SetDrawColor(posColour);
  const size_t dlen = range >= 100 ? 3 : 2;
  if (dlen == 2) {
    if (!pos.empty() && pos[0] == ' ') {
      DrawTextNoFont(x, y, " ");
      x += TextWidth("5");
      DrawTextNoFont(x, y, pos.substr(1, 1));
      x += TextWidth("9");
    } else {
      DrawTextNoFont(x, y, pos.substr(0, 2));
      x += TextWidth("59");
    }
  } else {
    // Three-digit degrees in cells as wide as "5", "9" and "9".
    const int cells[3] = {TextWidth("5"), TextWidth("9"), TextWidth("9")};
    for (size_t i = 0; i < 3 && i < pos.size(); ++i) {
      DrawTextNoFont(x, y, std::string(1, pos[i]));
      x += cells[i];
    }
  }
  const int h = TextHeight("B") / 2;
  const int c = TruncPixels(TextWidth("B") * 1.3);
  if (marker == 1) {
    // A sign glyph wider than its room keeps clear of the degrees and the minutes.
    const int w = SignGlyphWidth(sign, false);
    // The usual room is 2 * c with the glyph in its middle. With c = 13, a glyph 20 wide is
    // centred at x + 13 and x moves by 26; one 30 wide is centred at x + 15 and x moves by 30.
    const int centre = x + std::max(c, w / 2);
    DrawSign(sign, centre, y + h, false);
    x = std::max(x + 2 * c, centre - w / 2 + w);
  } else {
    if (marker == 2 || marker == 3) drawLetter(x, c);
    // The room is taken with or without a letter, so that the minutes line up with those of rows
    // that have one.
    x += 2 * c;
  }
  UseTextFont(false);
  SetDrawColor(posColour);
  if (withMinutes && pos.size() > dlen + 2) {
    DrawTextNoFont(x, y, pos.substr(dlen + 2, 3));
    x += TextWidth("00'");
  }
  if (withSeconds && pos.size() > dlen + 5) {
    DrawTextNoFont(x, y, pos.substr(dlen + 5));
    x += TextWidth("00\"");
  }
  if (withDwad) {
    const int height = FontOfZodiacGlyph.Height;
    {
      TFontChangingScope changing(*this);
      FontOfZodiacGlyph.Height = TruncPixels(height * RelativeDwadaSize);
    }
    UseZodiacGlyphFont(false);
    SetDrawColor(dwadColour);
    // Measured while the reduced zodiac font is selected, so the room scales with the dwad glyph.
    const int wB = TextWidth("B");
    DrawSign(dwadSign, x + wB, y + h, false);
    x += 2 * wB;
    UseTextFont(false);
    restoreZodiacHeight(height);
  }
  return x;
}
