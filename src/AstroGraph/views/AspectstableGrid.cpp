// TAspectsTable: the lower-triangle aspect grid (cell contents, orb and applying texts, tight
// aspect frames, diagonal glyphs), its lines and the footnotes under it.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AstroGraph/views/Aspectstable.h"
#include "AstroGraph/views/Infotexts.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "platform/RecordingCanvas.h"

namespace {

// The nearest whole number, halves rounded down.
int RoundHalfDown(double v) { return TruncPixels(std::ceil(v - 0.5)); }

// Polish for "orbs in percent of the maximum range"; the leading blank parts it from the asterisk
// that DrawFootnotes puts in front.
const char* const kPercentNote = " Orby w procentach maksymalnego zakresu.";
const char* const kRightsNotice = "(c) Orvana authors";
const char* const kWebAddress = "orvana.example";

constexpr TColor kDarkPurple = 0x400080;  // red 128, blue 64
// The low byte holds red and the high one blue, so 0x800000 is blue 128 and 0xFFFF00 is green and
// blue at 255.
constexpr TColor kNavy = 0x800000;
constexpr TColor kAqua = 0xFFFF00;

// The axes, the minor axes and the house cusps.
bool FramePoint(int object) {
  const int kind = TQorActiveObjects::CatalogueKind(object);
  return kind == okMainAxis || kind == okMinorAxis || kind == okHouseCusp;
}

// Modes in which a pair without an aspect leaves the cell without glyph or arc. Modes such as
// satShowAllArcs or the midpoint ones still have a value to show for such a pair. DrawGridCell and
// PassGridCell both branch on this test, so a mode added here changes the drawn and the measured
// grid alike.
bool GlyphCellType(TShowAspectType t) {
  return t == satShowGlyph || t == satShowGlyphBySign || t == satShowArc || t == satShowGlyphByHouse;
}

}  // namespace

// Paints the cells first and the rules over them, then the sign lines and the footnotes below. The
// cell size, the origin and rowObjects_ must be settled beforehand, since the coordinates derive
// from them. When ReadyToDraw refuses, the origin stays where it was.
void TAspectsTable::TablicaAspektow(bool mirror) {
  if (!ReadyToDraw()) return;
  UseTextFont(false);
  // A measuring run leaves out what stays within a cell's lines (the lines' ink holds it),
  // but not what a cell leaves for the glyphs after it. It notes the lines before the cells'
  // glyphs: a grid too large for the control is given up before they are measured.
  const bool measuring = MeasuringCanvas != nullptr;
  if (measuring) DrawGridRules(mirror);
  // Here s is the row and k the column, both from 1: k < s lies below the diagonal, k == s on it,
  // and cells with k > s only move the turtle pen. A measuring run still draws the diagonal, so
  // that its object glyphs are measured.
  for (int s = 1; s <= ActiveRowCount; ++s)
    for (int k = 1; k <= ActiveRowCount; ++k)
      if (measuring && k < s)
        PassGridCell(k, s);
      else
        DrawGridCell(k, s, mirror);
  if (!measuring) DrawGridRules(mirror);
  DrawBottomLines(mirror);
  DrawFootnotes();
  // Leaves the origin at the right edge of the grid for what is drawn beside it: 10 rows of 20
  // pixels move it by 200. A second call would start there unless OriginX is set back.
  OriginX += ActiveRowCount * CellWidth;
}

// Fills one cell. Below the diagonal the mode decides between an aspect glyph, an arc and a
// midpoint, and most of those branches return early; on the diagonal the object's own glyph is
// drawn. State left behind, such as the turtle scale and the brush style, must be matched by
// PassGridCell, or a measuring run would give later glyphs other settings than the real one.
void TAspectsTable::DrawGridCell(int k, int s, bool mirror) {
  const int CW = CellWidth, CH = CellHeight;
  const int column = rowObjects_[k - 1], row = rowObjects_[s - 1];
  // Lifts the turtle pen for the diagonal glyph; the first test also keeps the division from a
  // zero line scale. Cells with an aspect glyph set the pen again below, without this lift.
  const int d = TurtleLineScale > 0 && TurtleScale / TurtleLineScale > 2 ? 5 * TurtleLineScale : 0;
  TurtlePenX = k * CW - CW / 2;
  TurtlePenY = s * CH - CH / 2 - d;

  const int A = CellAspect(column, row);
  if (k < s && !(A == 0 && GlyphCellType(ShowAspectType))) {
    SetTurtleScale((Printing ? 1.3608 : 1.0) * cellScale_);
    // CellAspect keeps A within 0 to kAspectKindCount - 1, so the index stays in the aspect part
    // of the colour table.
    SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kAspect + A]);
    // Half a cell and another sixth back from the right edge is a third into the cell, as in
    // DrawAspectGlyph: with CW 30 and k 2 it is 60 - 15 - 5 = 40, ten pixels past the left line at
    // 30.
    TurtlePenX = k * CW - CW / 2 - CW / 6;
    TurtlePenY = s * CH - CH / 2;
    if (Visible) {
      TFontChangingScope changing(*this);
      const int h = TruncPixels(CH * AspectGlyphScale);
      if (FontOfAspectGlyph.Height != -h) FontOfAspectGlyph.Height = -h;
    }
    // Every text of the cell stays within its lines; a glyph may touch them.
    const host::TPoint corner = CellCorner(k, s, mirror);
    // Arcs are written as text, so they get the narrower bounds that leave out the lines.
    const bool arc = ShowAspectType == satShowArc || ShowAspectType == satShowAllArcs ||
                     ShowAspectType == satShowAllArcsFull;
    const host::TRect inside = arc ? CellInside(corner) : CellWithLines(corner);
    // DrawClearOf runs this repeatedly to measure and once more to draw, so it must take shift and
    // scale from its arguments alone. The glyph call counts column and row from 0, while the arc
    // call counts from 1 and takes the row first.
    auto content = [&](int dx, int dy, double scale) {
      if (arc)
        DrawAspectArc(column, row, mirror, s, k, dx, dy, scale);
      else
        DrawAspectGlyph(A, k - 1, s - 1, mirror, dx, dy, scale);
    };
    // The first two groups of modes carry neither orb texts nor a tight frame. If their content
    // fits at no size, the cell stays blank, as the result is not looked at.
    switch (ShowAspectType) {
      case satShowAllArcs:
      case satShowAllArcsFull:
      case satShowGlyphBySign:
      case satShowGlyphByHouse:
        DrawClearOf({}, corner.x, corner.y, inside, content);
        return;
      case satShowMidpointSign:
      case satShowMidpointDwada:
      case satShowMidpointShortPos:
      case satShowMidpointFullPosTwoLines:
      case satShowMidpointFullPos:
        DrawMidpointPos(ChartObjects, ChartObjects, column, row, k, s, mirror);
        return;
      default: {
        const bool tight = TightAspect(A, column, row);
        // Leaves the cell without glyph and texts; PassGridCell repeats this test.
        if (OnlyTightAspects && !tight) return;
        // The glyph or arc keeps clear of the orb and applying texts; in a cell too small for
        // all three the letter gives way first, then the orb.
        TCellTexts texts = LayoutCellTexts(k, s);
        // Each failed round takes away one text and its box, so two shown texts allow at most
        // three rounds. When not even the glyph alone fits, both texts have gone by then.
        while (!DrawClearOf(texts.Boxes(corner), corner.x, corner.y, inside, content)) {
          if (texts.letter)
            texts.letter = false;
          else if (texts.orb)
            texts.orb = false;
          else
            break;  // no room even alone: left out
        }
        // The frame comes after the glyph and before the texts, because DrawCellTexts also clears
        // the solid brush set for it.
        if (A != 0 && tight) {
          if (Printing) {
            SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : kDarkPurple);
            // Thickness follows the printer's pen: a width of 3 gives 5.4, cut to 5.
            const int frame = TruncPixels(GetPenWidth() * 1.8);
            DrawBoxMirror(OriginX, OriginY, (k - 1) * CW, (s - 1) * CH, k * CW, s * CH, frame, frame, mirror);
          } else {
            const TColor c = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->GreySoft;
            SetBrushColor(c);
            SetDrawColor(c);
            const int frame = BlackAndWhite ? 1 : 2;
            // One pixel inside the cell's lines, so the rules drawn afterwards do not cover it.
            // With cells of 30 by 20, column 2 and row 3 give a frame from (31, 41) to (59, 59).
            DrawBoxMirror(OriginX, OriginY, (k - 1) * CW + 1, (s - 1) * CH + 1, k * CW - 1, s * CH - 1, frame, frame,
                          mirror);
          }
        }
        DrawCellTexts(texts, corner);
        return;
      }
    }
  } else if (k == s) {
    SetTurtleScale(2.0 * cellScale_);
    if (Visible) {
      TFontChangingScope changing(*this);
      const int h = TruncPixels(CH * ObjectGlyphScale);
      if (FontOfObjectGlyph.Height != -h) FontOfObjectGlyph.Height = -h;
    }
    SetFontHeight(FontOfObjectGlyph, CW, 1, CH);
    // No mirroring is needed, since a diagonal cell maps onto itself: in cells of 30 by 20 the
    // third one starts at (60, 40), and CellCorner would turn that into 1.5 * 40 = 60 and 60 / 1.5
    // = 40.
    if (ShowDiagonalMarkerObjects)
      DrawObject(column, TruncPixels(OriginX + TurtlePenX + AddToDiagGlyphX),
                 TruncPixels(OriginY + TurtlePenY + AddToDiagGlyphY), -1, false);
  }
  // Below the diagonal, control gets here just for cells without a glyph, as the other branches
  // return. In the by-sign and by-house modes such a pair may still have an aspect by orb, and its
  // texts are then drawn.
  if (k < s) DrawCellTexts(LayoutCellTexts(k, s), CellCorner(k, s, mirror));
}

// The aspect the cell shows: from the signs, from the house numbers treated as signs, or from the
// computed aspects. Numbers out of range become 0, meaning none, so that callers can index tables
// with the result. LayoutCellTexts asks OwnAspects directly, so in the first two modes it can see
// another aspect than this one.
int TAspectsTable::CellAspect(int column, int row) const {
  int A;
  if (ShowAspectType == satShowGlyphBySign)
    A = TAstroUtil::AspectBySign(ChartObjects->getObjLongValue(column), ChartObjects->getObjLongValue(row));
  else if (ShowAspectType == satShowGlyphByHouse)
    A = TAstroUtil::AspectBySignId(ChartObjects->getObjectInEclHouse(column), ChartObjects->getObjectInEclHouse(row));
  else
    A = OwnAspects->GetAspNumer(column, row);
  return A < 0 || A >= kAspectKindCount ? 0 : A;
}

bool TAspectsTable::TightAspect(int aspect, int column, int row) const {
  // In this mode the orb plays no part. Otherwise its sign is dropped and the limit itself still
  // counts: with a limit of 100, an orb of -100 is tight and 101 is not.
  if (TightAspectType == tatDwadaOnly)
    return TAstroUtil::AspectBySignDwada(aspect, ChartObjects->getObjLongValue(column),
                                         ChartObjects->getObjLongValue(row)) != 0;
  return std::abs(OwnAspects->GetAspOrb_Promil(column, row)) <= TightAspectsPromil;
}

// Stands in for DrawGridCell below the diagonal while measuring. It draws nothing and repeats just
// the turtle scale and the cleared brush, which the glyphs after it depend on. A change to the
// branches there must be made here too.
void TAspectsTable::PassGridCell(int k, int s) {
  const int column = rowObjects_[k - 1], row = rowObjects_[s - 1];
  const int A = CellAspect(column, row);
  bool texts = true;
  // A blank glyph cell skips the scale but still goes through the texts, so the flag stays true
  // for it.
  if (!(A == 0 && GlyphCellType(ShowAspectType))) {
    SetTurtleScale((Printing ? 1.3608 : 1.0) * cellScale_);
    switch (ShowAspectType) {
      case satShowAllArcs:
      case satShowAllArcsFull:
      case satShowGlyphBySign:
      case satShowGlyphByHouse:
      case satShowMidpointSign:
      case satShowMidpointDwada:
      case satShowMidpointShortPos:
      case satShowMidpointFullPosTwoLines:
      case satShowMidpointFullPos:
        texts = false;
        break;
      default:
        texts = !(OnlyTightAspects && !TightAspect(A, column, row));
    }
  }
  // The same range test as in LayoutCellTexts: a pair that passes it has the brush cleared by
  // DrawCellTexts, even when no text is shown.
  const int pair = OwnAspects->GetAspNumer(column, row);
  if (texts && pair > 0 && pair < kAspectKindCount) SetBrushStyle(host::bsClear);
}

// Holds the shown texts alone, orb first, so dropping a text also frees its room for the glyph.
// Stored boxes are relative to the cell's corner.
std::vector<host::TRect> TAspectsTable::TCellTexts::Boxes(host::TPoint corner) const {
  std::vector<host::TRect> out;
  if (orb) out.push_back(orbBox.Moved(corner.x, corner.y));
  if (letter) out.push_back(letterBox.Moved(corner.x, corner.y));
  return out;
}

// Mirroring swaps column and row by rescaling each offset to the other side's cell size. In cells
// of 30 by 20, k 1 and s 3 lie at (0, 40), which becomes 30 / 20 * 40 = 60 and 0: column 3, row 1.
// Both cell sizes must be nonzero.
host::TPoint TAspectsTable::CellCorner(int k, int s, bool mirror) const {
  const int x = (k - 1) * CellWidth, y = (s - 1) * CellHeight;
  if (!mirror) return {CoordSum(OriginX, x), CoordSum(OriginY, y)};
  return {TruncPixels(static_cast<double>(CellWidth) / CellHeight * y + OriginX),
          TruncPixels(static_cast<double>(CellHeight) / CellWidth * x + OriginY)};
}

// Decides text, font and place of the orb and applying marks without drawing them. The result is
// relative to the cell's corner, so one layout serves for the mirrored place too. It leaves Font
// at a size of its own, so later text must set the height again.
TAspectsTable::TCellTexts TAspectsTable::LayoutCellTexts(int k, int s) {
  TCellTexts t;
  const int column = rowObjects_[k - 1], row = rowObjects_[s - 1];
  const int A = OwnAspects->GetAspNumer(column, row);
  if (A <= 0 || A >= kAspectKindCount) return t;
  t.aspect = true;
  const int CW = CellWidth, CH = CellHeight;
  const int p = std::abs(OwnAspects->GetAspOrb_Promil(column, row));
  int orb;
  if (PercentAspectShow) {
    // Per mille to percent, halves down: 25 gives 2.5 and shows 2, while 37 gives 3.7 and shows 4.
    orb = RoundHalfDown(std::fabs(p * 0.1));
  } else {
    const double m =
        Parallel ? OwnAspects->GetParAspectOrb(column, row) : OwnAspects->GetMaxAspectOrbExt(A, column, row);
    // The share of the pair's largest orb, back in degrees: 8 degrees at 437 per mille is 3.496,
    // shown as 3.
    orb = RoundHalfDown(std::fabs(m * p * 0.001));
  }
  t.color = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kAspect + A];
  t.orbText = std::to_string(orb);
  t.orb = ShowAspOrbMark;
  // Parallels carry no applying flag, nor do two points of the house frame: they have no
  // speed of their own.
  t.letter = ShowAppSepMark && !Parallel && !(FramePoint(column) && FramePoint(row));
  t.letterText = OwnAspects->GetAspAppSep(column, row) ? "a" : "s";
  const double f = PercentAspectShow ? (OffScreenTarget() ? 0.85 : 0.75) : 0.9;
  SetFontHeight(Font, CW, OrbTextScale * f, CH);
  t.orbFont = Font.Height;
  SetFontHeight(Font, CW, OffScreenTarget() ? 0.5 : OrbTextScale, CH);
  t.letterFont = Font.Height;
  // Lifted off the tight frame at the bottom where there is room for it.
  double u = PercentAspectShow && p <= TightAspectsPromil ? 0.04 : 0;
  TFontChangingScope changing(*this);
  // Ends because each round either leaves or gives something up: the lift once, then font size
  // down to -1, then the letter, then the orb.
  for (;;) {
    Font.Height = t.orbFont;
    UseTextFont(false);
    const int orbH = TextHeight(t.orbText);
    // Bottom right, a tenth of the width off the right line: with CW 40 and a text 12 wide the
    // left edge is 40 - 16 = 24. With CH 30, a text 10 high starts at 20, or at 18 with the lift.
    t.orbBox = host::TRect::At(TruncPixels(CW - (TextWidth(t.orbText) + 0.1 * CW)), TruncPixels(CH - (orbH + u * CH)),
                               DrawTextFixedWin_XPos(0, 0, t.orbText), orbH);
    Font.Height = t.letterFont;
    UseTextFont(false);
    const int letterW = TextWidth(t.letterText);
    t.letterBox = host::TRect::At(TruncPixels(CW - (letterW + 0.1 * CW)), 0, letterW, TextHeight(t.letterText));
    // Each text's ink within the cell's lines.
    const host::TRect inside = CellInside({0, 0});
    // Measures real ink, which may reach past the text's box. A hidden text passes, so it cannot
    // force the other to shrink.
    auto within = [&](bool shown, int font, const host::TRect& box, const std::string& text) {
      if (!shown) return true;
      Font.Height = font;
      UseTextFont(false);
      return inside.Holds(MeasureDrawing([&] { DrawTextFixedWin(box.left, box.top, text); }).ink);
    };
    const std::vector<host::TRect> boxes = t.Boxes({0, 0});
    const bool apart = boxes.size() < 2 || !boxes[0].Hits(boxes[1]);
    if (apart && within(t.orb, t.orbFont, t.orbBox, t.orbText) &&
        within(t.letter, t.letterFont, t.letterBox, t.letterText))
      break;
    // The two texts one above the other, or one across a line: first without the lift, then
    // smaller; else the letter goes, then the orb.
    if (u != 0) {
      u = 0;
    } else if (t.orbFont < -1 && t.letterFont < -1) {
      // Heights are negative, so adding one makes the text smaller: -9 becomes -8. Both shrink
      // together and stop before either reaches 0.
      ++t.orbFont;
      ++t.letterFont;
    } else if (t.letter) {
      t.letter = false;
    } else {
      t.orb = false;
      break;
    }
  }
  return t;
}

void TAspectsTable::DrawCellTexts(const TCellTexts& t, host::TPoint corner) {
  // A cell with an aspect clears the brush a tight frame left solid, texts shown or not.
  if (!t.aspect) return;
  SetDrawColor(t.color);
  SetFontColor(t.color);
  SetBrushStyle(host::bsClear);
  if (!t.orb && !t.letter) return;
  TFontChangingScope changing(*this);
  if (t.orb) {
    // The height found by the layout must be set again before each text, or its ink would no
    // longer match the box it was checked with.
    Font.Height = t.orbFont;
    UseTextFont(false);
    DrawTextFixedWin(corner.x + t.orbBox.left, corner.y + t.orbBox.top, t.orbText);
  }
  if (t.letter) {
    Font.Height = t.letterFont;
    UseTextFont(false);
    DrawTextFixedWin(corner.x + t.letterBox.left, corner.y + t.letterBox.top, t.letterText);
  }
}

void TAspectsTable::DrawAspectInTable(int aspect, int column, int row, bool mirror) {
  DrawAspectGlyph(aspect, column, row, mirror, 0, 0, 1.0);
}

// Draws the glyph at a given shift and size, with column and row counted from 0. Both the font and
// the turtle are scaled, whichever of them DrawAspect uses.
void TAspectsTable::DrawAspectGlyph(int aspect, int column, int row, bool mirror, int dx, int dy, double scale) {
  SetFontHeight(FontOfAspectGlyph, CellWidth, scale, CellHeight);
  const double turtle = TurtleScaleArg;
  if (scale != 1.0) SetTurtleScale(turtle * scale);
  const int c = mirror ? row : column, r = mirror ? column : row;
  DrawAspect(aspect, OriginX + CellWidth / 3 + c * CellWidth + dx, OriginY + CellHeight / 2 + r * CellHeight + dy,
             false);
  // Without this, sizes tried one after another would multiply: 0.9 and then 0.8 would draw at
  // 0.72. The font needs no such step, as its height is set afresh on each call.
  if (scale != 1.0) SetTurtleScale(turtle);
}

// Writes the arc in whole degrees; row and column count from 1 here. A pair without a usable value
// draws nothing, which FindClearOf takes as a fit, so the cell's texts keep their place.
void TAspectsTable::DrawAspectArc(int columnObject, int rowObject, bool mirror, int row, int column, int dx, int dy,
                                  double scale) {
  if (!OwnAspects) return;
  const TChartAspects& a = *OwnAspects;
  double v;
  if (!Parallel) {
    v = ShowAspectType == satShowArc           ? a.GetArcIfAspectExist(columnObject, rowObject)
        : ShowAspectType == satShowAllArcsFull ? a.GetArc360(columnObject, rowObject)
                                               : a.GetArc(columnObject, rowObject);
    // Written as a negation so that NaN is turned away together with negative values.
    if (!(v >= 0)) return;
  } else {
    v = ShowAspectType == satShowArc           ? a.GetParallelArcIfAspectExist(columnObject, rowObject)
        : ShowAspectType == satShowAllArcsFull ? a.GetParallelArc180(columnObject, rowObject)
                                               : a.GetParallelArc(columnObject, rowObject);
    // Parallel arcs may be negative, so just values of -180 and below, NaN and infinity leave the
    // cell blank.
    if (!(v > -180) || !std::isfinite(v)) return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%3d", RoundHalfDown(v));
  SetFontHeight(Font, CellWidth, OrbTextScale * scale, CellHeight);
  UseTextFont(false);
  // The padding blanks take their digit cells but draw nothing.
  const std::string digits(text);
  const size_t blanks = digits.find_first_not_of(' ');
  // Keeps numbers of one to three digits aligned on the right: 7 is padded to "  7", so it starts
  // two digit widths further in, 12 pixels for digits 6 wide.
  const int pad = blanks == std::string::npos ? 0 : static_cast<int>(blanks) * TextWidth("5");
  RysujTextFixedWinMirror(OriginX, OriginY, (column - 1) * CellWidth, (row - 1) * CellHeight,
                          TruncPixels(0.1 * CellWidth) + pad + dx, TruncPixels(0.3 * CellHeight) + dy,
                          blanks == std::string::npos ? digits : digits.substr(blanks), mirror);
}

// Draws the grid as a staircase: light lines between cells, and the frame colour on the outside
// and along the steps. With R 3 and cells of 30 by 20, row 2 gets light lines from (1, 40) to (30,
// 40) and from (30, 40) to (30, 60), then the step from (30, 20) down to (30, 40) and across to
// (60, 40).
void TAspectsTable::DrawGridRules(bool mirror) {
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight, dash = LineDash();
  auto line = [&](int x1, int y1, int x2, int y2) { DrawDashMirror(OriginX, OriginY, x1, y1, x2, y2, dash, mirror); };
  SetDrawColor(FrameColor());
  line(0, CH, 0, R * CH);
  for (int s = 1; s <= R; ++s) {
    SetDrawColor(s < R ? LightFrameColor() : FrameColor());
    // Inner lines start at 1, so the light colour does not overwrite the left frame at 0.
    line(s < R ? 1 : 0, s * CH, (s - 1) * CW, s * CH);
    if (s > 1) line((s - 1) * CW, s * CH, (s - 1) * CW, R * CH);
    SetDrawColor(FrameColor());
    if (s < R) line((s - 1) * CW, s * CH, s * CW, s * CH);
    if (s > 1) line((s - 1) * CW, (s - 1) * CH, (s - 1) * CW, s * CH);
  }
}

void TAspectsTable::DrawBottomLines(bool mirror) {
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight, dash = LineDash();
  if (ShowBottomSign || ShowBottomDecan || ShowBottomDwada) {
    SetDrawColor(CurrentColors->Foreground);
    // Closes the last diagonal cell, whose lower edge DrawGridRules leaves open.
    DrawDashMirror(OriginX, OriginY, (R - 1) * CW, R * CH, R * CW, R * CH, dash, false);
    if (ShowBottomSign) DrawBootomSignLine(0, mirror);
    if (ShowBottomDecan) DrawBootomSignLine(1, mirror);
    if (ShowBottomDwada) DrawBootomSignLine(2, mirror);
  }
}

// Sets the small font even when no footnote follows, then stacks the notes below the grid.
void TAspectsTable::DrawFootnotes() {
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight;
  SetDrawColor(FrameColor());
  {
    TFontChangingScope changing(*this);
    if (OffScreenTarget()) {
      SetFontHeight(Font, CW, 0.45, CH);
      // Caps the size at 8 either way, as a height may carry either sign.
      if (Font.Height < -8 || Font.Height > 8) Font.Height = -8;
    } else {
      SetFontHeight(Font, CW, 0.4, CH);
      if (host::FontPointsFromHeight(Font.Height) > 7) Font.Height = host::FontHeightFromPoints(7);
    }
  }
  if (!ShowCommentary || !ShowInfoAtBottom || !footnotesFit_) return;
  // Replaces the size worked out above on every target but the printer.
  if (!Printing) Font.Height = host::FontHeightFromPoints(7);
  UseTextFont(false);
  SetFontColor(BlackAndWhite ? CurrentColors->Foreground : WhiteBackground ? kNavy : kAqua);
  double P = 0;
  // P is captured by reference, so each row starts below the heights added so far. The first lies
  // a third of a cell under the grid: origin 10, three rows of 32 give 10 + 96 + 10.67, cut to
  // 116.
  auto rowY = [&](double extra) { return TruncPixels(OriginY + R * CH + extra + CH * (1.0 / 3) + P); };
  if (PercentAspectShow) {
    DrawTextWin(2, rowY(0), std::string("*") + kPercentNote);
    P += 1.1 * TextHeight("O");
  }
  if (ShowCopyrightInfo) {
    std::string line = std::string(kProductName) + " v." + kProductVersion + " " + kRightsNotice;
    // With the switch on, the address is left to the centred line that a print run adds below.
    line += ShowWWWAddressOnPrintouts ? "." : std::string(" (") + kWebAddress + ").";
    DrawTextWin(2, rowY(0), line);
    P += TextHeight("O");
  }
  if (Printing && ShowWWWAddressOnPrintouts) {
    P += TextHeight("O");
    host::TPrinter& printer = host::Printer();
    {
      TFontChangingScope changing(*this);
      // Eight points at the printer's resolution: at 600 dots per inch this is 4800 / 72, cut to
      // 66. It has to precede the width measurement, which uses this font.
      printer.Canvas.Font.Height = -(8 * printer.Canvas.DpiY() / 72);
    }
    const int w = printer.Canvas.TextWidth(kWebAddress);
    // Goes straight to the printer's canvas, centred on the page rather than the grid: a page 4800
    // wide and a text 800 wide start at 2000. Top is added to the row for the same reason.
    printer.Canvas.TextOut((printer.PageWidth - w) / 2, rowY(Top), kWebAddress);
  }
}
