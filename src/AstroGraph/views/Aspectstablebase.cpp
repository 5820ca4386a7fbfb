// TAspectsTableBase: defaults, the object filter switches, the short info lines, the cell
// font rule and the midpoint cell.
#include "AstroGraph/views/Aspectstablebase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AstroGraph/views/Infotexts.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Calendar.h"
#include "core/Chartinf.h"
#include "core/Chartsettings.h"
#include "platform/RecordingCanvas.h"

// Ties each switch to its object, so that defaults and copying can run over the switches in a
// loop. The order matters: InitTAspectsTableBase pairs its defaults with these entries by
// position. A new switch needs its entry, its default at the same index and a larger
// kDefActiveCount.
const TAspectsTableBase::TDefActiveEntry TAspectsTableBase::DefActiveTable[kDefActiveCount] = {
    {&TAspectsTableBase::DefActive_oSun, oSun},         {&TAspectsTableBase::DefActive_oMoo, oMoo},
    {&TAspectsTableBase::DefActive_oMer, oMer},         {&TAspectsTableBase::DefActive_oVen, oVen},
    {&TAspectsTableBase::DefActive_oMar, oMar},         {&TAspectsTableBase::DefActive_oJup, oJup},
    {&TAspectsTableBase::DefActive_oSat, oSat},         {&TAspectsTableBase::DefActive_oUra, oUra},
    {&TAspectsTableBase::DefActive_oNep, oNep},         {&TAspectsTableBase::DefActive_oPlu, oPlu},
    {&TAspectsTableBase::DefActive_oPro, oPro},         {&TAspectsTableBase::DefActive_oCer, oCer},
    {&TAspectsTableBase::DefActive_oMNo, oMNo},         {&TAspectsTableBase::DefActive_oNod, oNod},
    {&TAspectsTableBase::DefActive_ooLilith, ooLilith}, {&TAspectsTableBase::DefActive_ooSelena, ooSelena},
    {&TAspectsTableBase::DefActive_oAsc, oAsc},         {&TAspectsTableBase::DefActive_oIC, oIC},
    {&TAspectsTableBase::DefActive_oDes, oDes},         {&TAspectsTableBase::DefActive_oMC, oMC},
    {&TAspectsTableBase::DefActive_oVtx, oVtx},
};

TAspectsTableBase::TAspectsTableBase(host::TComponent* owner) : TAstrologyGraph(owner) { InitTAspectsTableBase(); }

// Writes the fields directly instead of through the setters, so no repaint is asked for during
// construction.
void TAspectsTableBase::InitTAspectsTableBase() {
  ShowDateTimeLabel = false;
  // Read by position against DefActiveTable. Indexes 11 and 12 switch off oCer and oMNo, 14 and 15
  // ooLilith and ooSelena, 17 and 18 oIC and oDes, and 20 oVtx; the rest start switched on.
  static const bool kDefaults[kDefActiveCount] = {true,  true,  true, true,  true,  true,  true,
                                                  true,  true,  true, true,  false, false, true,
                                                  false, false, true, false, false, true,  false};
  for (int i = 0; i < kDefActiveCount; ++i) this->*DefActiveTable[i].Switch = kDefaults[i];
}

// ---------------------------------------------------------------------------------------
// Setters

void TAspectsTableBase::SetDefActiveSwitch(bool TAspectsTableBase::*field, bool v) {
  // The one way for the switch setters below to store a value; the member pointer picks the field,
  // so each setter has to pass the field of its own name.
  SetAndInvalidateOnChange(this->*field, v);
}

void TAspectsTableBase::SetOnlyActiveObjs(bool v) { SetAndInvalidateOnChange(OnlyActiveObjs, v); }
void TAspectsTableBase::SetActiveOppObjs(bool v) { SetAndInvalidateOnChange(ActiveOppObjs, v); }
void TAspectsTableBase::SetDefActive_oSun(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oSun, v); }
void TAspectsTableBase::SetDefActive_oMoo(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oMoo, v); }
void TAspectsTableBase::SetDefActive_oMer(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oMer, v); }
void TAspectsTableBase::SetDefActive_oVen(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oVen, v); }
void TAspectsTableBase::SetDefActive_oMar(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oMar, v); }
void TAspectsTableBase::SetDefActive_oJup(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oJup, v); }
void TAspectsTableBase::SetDefActive_oSat(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oSat, v); }
void TAspectsTableBase::SetDefActive_oUra(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oUra, v); }
void TAspectsTableBase::SetDefActive_oNep(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oNep, v); }
void TAspectsTableBase::SetDefActive_oPlu(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oPlu, v); }
void TAspectsTableBase::SetDefActive_oPro(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oPro, v); }
void TAspectsTableBase::SetDefActive_oCer(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oCer, v); }
void TAspectsTableBase::SetDefActive_oMNo(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oMNo, v); }
void TAspectsTableBase::SetDefActive_oNod(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oNod, v); }
void TAspectsTableBase::SetDefActive_ooLilith(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_ooLilith, v); }
void TAspectsTableBase::SetDefActive_ooSelena(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_ooSelena, v); }
void TAspectsTableBase::SetDefActive_oAsc(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oAsc, v); }
void TAspectsTableBase::SetDefActive_oIC(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oIC, v); }
void TAspectsTableBase::SetDefActive_oDes(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oDes, v); }
void TAspectsTableBase::SetDefActive_oMC(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oMC, v); }
void TAspectsTableBase::SetDefActive_oVtx(bool v) { SetDefActiveSwitch(&TAspectsTableBase::DefActive_oVtx, v); }
void TAspectsTableBase::SetShowDateTimeLabel(bool v) { SetAndInvalidateOnChange(ShowDateTimeLabel, v); }

void TAspectsTableBase::setParallel(bool v) { SetAndInvalidate(Parallel, v); }
void TAspectsTableBase::SetBlackAndWhiteObjPos(bool v) { SetAndInvalidate(BlackAndWhiteObjPos, v); }
void TAspectsTableBase::setShowAspectType(TShowAspectType v) { SetAndInvalidate(ShowAspectType, v); }

// Copies the whole object filter from another table. A null source or the table itself changes
// nothing. The fields are assigned without the setters, so the caller has to see to the repaint.
void TAspectsTableBase::SetDefActive(const TAspectsTableBase* source) {
  if (!source || source == this) return;
  OnlyActiveObjs = source->OnlyActiveObjs;
  ActiveOppObjs = source->ActiveOppObjs;
  for (const TDefActiveEntry& e : DefActiveTable) this->*e.Switch = source->*e.Switch;
}

// ---------------------------------------------------------------------------------------
// Short info lines

void TAspectsTableBase::GetShortInfoStrings(TChartObjects* chart, std::string& dateLine, std::string& zoneLine,
                                            std::string& dayLine) {
  // Emptied first, so that each early return hands back three empty lines instead of what the
  // caller had in them.
  dateLine.clear();
  zoneLine.clear();
  dayLine.clear();
  const TChartInfo* info = chart ? chart->getChartInfo() : nullptr;
  if (!info) return;
  const TChartSettings* cs = theCS();
  // A side effect callers can notice: the font colour is the foreground from here on, but stays
  // untouched when there is no chart.
  SetFontColor(CurrentColors->Foreground);
  const TGeneralChartType family = info->GetGeneralChartType();
  // Decides whose moment is described. Progressions and directions show the progressed date, and
  // so does a secondary chart, unless it contains one marked for dynamic change, in which case its
  // base date is used.
  const bool progressed = family == gctProgressions || family == gctDirections ||
                          (info->IsSecondaryType() && !info->ContainMarkedForDynamicChange());
  bool natal = !progressed;
  if (!progressed && family == gctComposite) {
    bool markedMember = false;
    // Walks the chain of member charts, starting after the composite itself; one marked member is
    // enough.
    for (const TChartInfo* m = info->getNextChartInfo(); m; m = m->getNextChartInfo())
      markedMember = markedMember || m->getMarkedForDynamicChange();
    // Among composites, just a Davison chart with no marked member keeps a date of its own to
    // show.
    natal = info->GetChartType() == ctRelationalDavison && !markedMember;
  }
  // What is left are the composites turned down above; their three lines stay empty.
  if (!progressed && !natal) return;

  // The status stays in the line even when it is "0".
  const std::string& status = info->getSummerTimeStatus();
  // A status of "0" thus gives " (0)", while an empty one adds no brackets at all.
  const std::string suffix = status.empty() ? "" : " (" + status + ")";
  // Zone, summer time, date and day must all follow the same flag, or the line would mix the base
  // moment with the progressed one.
  const double zone = progressed ? info->getProgTimeZone() : info->GetTimeZone();
  const double summer = progressed ? info->getProgSummerTime() : info->GetSummerTime();
  zoneLine = "GMT " + FormatSignedDegMinSec(zone) + ", DST " + FormatDegMin(summer) + suffix;
  dateLine = progressed ? info->GetLongProgDate(cs->DateFormat, cs->DateSeparator, cs->TimeSeparator, true)
                        : info->GetLongBaseDate(cs->DateFormat, cs->DateSeparator, cs->TimeSeparator, true);
  // The day of the moment described (the chart input's own day name is empty for every
  // composite, the Davison chart included).
  dayLine = progressed ? TCalendarUtil::DayOfWeekName(info->getProgYear(), info->getProgMonth(), info->getProgDay())
                       : TCalendarUtil::DayOfWeekName(info->GetYear(), info->GetMonth(), info->GetDay());
}

// Writes the info lines of one chart stacked, or of one or two charts on a single line. The second
// chart counts just in the single-line form. With rightAligned, x is the right edge of the text,
// otherwise the left one.
void TAspectsTableBase::DrawDateTimeDstLine(TChartObjects* first, TChartObjects* second, bool oneLine,
                                            bool rightAligned, int y, int x) {
  const TChartSettings* cs = theCS();
  {
    TFontChangingScope changing(*this);
    static const int kPoints[5] = {8, 10, 12, 14, 16};
    // An index outside 0 to 4 keeps the current height; inside, 2 picks 12 points, for instance.
    // The check also guards the array access.
    if (cs->CustomInfoFontSize >= 0 && cs->CustomInfoFontSize <= 4)
      Font.Height = host::FontHeightFromPoints(kPoints[cs->CustomInfoFontSize]);
  }
  UseTextFont(false);
  SetFontColor(CurrentColors->Foreground);
  SetBrushStyle(host::bsClear);
  std::string date, zone, day;
  GetShortInfoStrings(first, date, zone, day);
  if (oneLine) {
    std::string text;
    if (second) {
      std::string date2, zone2, day2;
      GetShortInfoStrings(second, date2, zone2, day2);
      // With two charts the day at the end is the second one's, and it appears whatever
      // ShowDayOfWeek says.
      text = date + ", " + zone + " | " + date2 + ", " + zone2 + " | " + day2;
    } else if (cs->ShowDayOfWeek) {
      text = date + ", " + zone + ", " + day;
    } else {
      text = date + ", " + zone;
    }
    // The width is measured after UseTextFont, so it fits the chosen size: x 500 and a text 120
    // wide start at 380.
    DrawTextWin(rightAligned ? CoordSum(x, -TextWidth(text)) : x, y, text);
    return;
  }
  // Hands back what DrawTextWin returns, which is used as the line's height to place the next one.
  auto line = [&](const std::string& text, int top) {
    return DrawTextWin(rightAligned ? CoordSum(x, -TextWidth(text)) : x, top, text);
  };
  const int h = line(date, y);
  const int h2 = line(zone, CoordSum(y, h));
  // Below both earlier lines: y 10 with two heights of 14 puts the day at 38.
  if (cs->ShowDayOfWeek) line(day, CoordSum(y, h, h2));
}

// ---------------------------------------------------------------------------------------
// Cell fonts and midpoint cells

void TAspectsTableBase::SetFontHeight(host::TFontDesc& font, int cellWidth, double scale, int cellHeight) {
  // On screen the size follows the cell's height; off screen it follows the width times 0.7071,
  // and cellHeight is ignored. Printing also divides by the ratio of printer to screen resolution.
  // Width 40 at scale 0.5 gives 14.14 and a height of -14; a print at six times the resolution
  // with width 240 gives the same -14.
  TFontChangingScope changing(*this);
  double size;
  if (OffScreenTarget()) {
    double f = 1.0;
    if (Printing) f = static_cast<double>(host::Printer().Canvas.DpiX()) / host::kScreenPixelsPerInch;
    size = scale * (cellWidth * 0.707106781 / f);
  } else {
    size = cellHeight * scale;
  }
  const int h = TruncPixels(size);
  if (font.Height != -h) font.Height = -h;
}

// The cell without its lines, for texts. A 30 by 20 cell at (0, 0) gives (1, 1, 30, 20); right and
// bottom are outer edges, so the lines at 30 and 20 stay out as well.
host::TRect TAspectsTableBase::CellInside(host::TPoint corner) const {
  return {CoordSum(corner.x, 1), CoordSum(corner.y, 1), CoordSum(corner.x, CellWidth), CoordSum(corner.y, CellHeight)};
}

// The cell with the lines on all four sides, for glyphs that may touch them: the same cell gives
// (0, 0, 31, 21).
host::TRect TAspectsTableBase::CellWithLines(host::TPoint corner) const {
  return {corner.x, corner.y, CoordSum(corner.x, CellWidth, 1), CoordSum(corner.y, CellHeight, 1)};
}

// Looks for a size and shift at which a drawing misses the boxes in avoid and keeps its ink
// inside. Eight sizes from 1.0 down to 0.3 are tried, each with a list of shifts, so moving is
// preferred to shrinking. The drawing is measured once per size and its boxes are then moved by
// arithmetic; draw must therefore use dx and dy as plain offsets and have no lasting effect of its
// own.
std::optional<TAspectsTableBase::TPlacement> TAspectsTableBase::FindClearOf(
    const std::vector<host::TRect>& avoid, int cellX, int cellY, const host::TRect& inside,
    const std::function<void(int dx, int dy, double scale)>& draw) {
  for (int step = 0; step <= 7; ++step) {
    const double scale = 1.0 - 0.1 * step;
    const TMeasured measured = MeasureDrawing([&] { draw(0, 0, scale); });
    // A drawing that puts down nothing fits as it is, so callers do not drop parts because of it.
    if (measured.cells.empty()) return TPlacement{0, 0, scale};
    host::TRect b;
    for (const host::TRect& o : measured.cells) b = b.United(o);
    const host::TRect& ink = measured.ink;
    // The lowest edge of the boxes to avoid; with none it is the drawing's own top, and the move
    // beneath them becomes zero.
    int below = b.top;
    for (const host::TRect& o : avoid) below = std::max(below, o.bottom);
    // Moves between far coordinates are kept within int.
    auto gap = [](long long to, long long from) { return CoordSum(0, static_cast<int>(std::clamp(to - from, -(1LL << 30), 1LL << 30))); };
    struct Move {
      int dx, dy;
    };
    // Tried in this order: in place, up to the cell's top, over to its left side, then both. A
    // drawing that already fits is thus not moved.
    std::vector<Move> moves = {
        {0, 0}, {0, gap(cellY, b.top)}, {gap(cellX, b.left), 0}, {gap(cellX, b.left), gap(cellY, b.top)}};
    // Going beneath the avoided boxes is worth trying just when the height still fits there. A box
    // from 12 to 22 put below 25 ends at 35, within a cell that ends at 40. The sums are made in
    // 64 bits, as coordinates may be far out.
    if (static_cast<long long>(b.bottom) + below - b.top <= static_cast<long long>(cellY) + CellHeight)
      moves.push_back({0, gap(below, b.top)});
    if (!inside.Empty() && !ink.Empty()) {
      // Back inside from the side its ink leaves.
      const int dx = ink.left < inside.left ? gap(inside.left, ink.left) : ink.right > inside.right ? gap(inside.right, ink.right) : 0;
      const int dy = ink.top < inside.top ? gap(inside.top, ink.top) : ink.bottom > inside.bottom ? gap(inside.bottom, ink.bottom) : 0;
      for (const Move m : {Move{dx, 0}, Move{0, dy}, Move{dx, dy}, Move{dx, gap(below, b.top)}}) moves.push_back(m);
    }
    for (const Move m : moves) {
      // Two measures are at work: the cells, which include blank margins, must miss the other
      // boxes, while for the bounds the ink alone counts. An empty inside means no bounds.
      const host::TRect moved = b.Moved(m.dx, m.dy);
      if (std::any_of(avoid.begin(), avoid.end(), [&](const host::TRect& o) { return o.Hits(moved); })) continue;
      if (!inside.Empty() && !inside.Holds(ink.Moved(m.dx, m.dy))) continue;
      return TPlacement{m.dx, m.dy, scale};
    }
  }
  return std::nullopt;
}

bool TAspectsTableBase::DrawClearOf(const std::vector<host::TRect>& avoid, int cellX, int cellY,
                                    const host::TRect& inside,
                                    const std::function<void(int dx, int dy, double scale)>& draw) {
  // Draws once at the place found. When there is none, nothing is drawn and false tells the caller
  // to give up a part and try again.
  const std::optional<TPlacement> at = FindClearOf(avoid, cellX, cellY, inside, draw);
  if (at) draw(at->dx, at->dy, at->scale);
  return at.has_value();
}

TColor TAspectsTableBase::SignColor(int sign) const {
  // Signs run from 1 to 12; others get the foreground colour instead of an entry outside the sign
  // part of the table.
  if (BlackAndWhiteObjPos || BlackAndWhite || sign < 1 || sign > 12) return CurrentColors->Foreground;
  return CurrentColors->ColorTable[TInternalColors::kSign + sign];
}

// Writes the midpoint of two objects, possibly from two charts, into one cell, as a sign glyph or
// a position depending on the mode. Column and row count from 1. Content that fits at no size or
// with no fewer parts is left out.
void TAspectsTableBase::DrawMidpointPos(TChartObjects* first, TChartObjects* second, int firstObject, int secondObject,
                                        int column, int row, bool mirror) {
  // Relies on the order of the enumeration: the midpoint modes must stay together between these
  // two values.
  if (ShowAspectType < satShowMidpointSign || ShowAspectType > satShowMidpointFullPos) return;
  if (!first || !second) return;
  // An object without a position has no midpoint, in latitude neither.
  if (!(first->getObjLongValue(firstObject) >= 0) || !(second->getObjLongValue(secondObject) >= 0)) return;
  const double a = Parallel ? first->getObjLatValue(firstObject) : first->getObjLongValue(firstObject);
  const double b = Parallel ? second->getObjLatValue(secondObject) : second->getObjLongValue(secondObject);
  const double m = TAstroUtil::Midpoint(a, b);
  if (!(m >= 0)) return;

  UseTextFont(false);
  // Whole degrees by thirties, counted from 1: 95.4 gives 95 / 30 + 1 = 4.
  const int sign = ShowAspectType == satShowMidpointDwada ? TAstroUtil::DwadaFromDeg(m) : TruncPixels(m) / 30 + 1;
  const int c = column - 1, r = row - 1;
  // Mirroring swaps column and row. In cells of 30 by 20, column 2 and row 5 start at (30, 80)
  // from the origin, or at (120, 20) when mirrored. The product is made in 64 bits before
  // ShiftCoord adds it.
  const int x0 = ShiftCoord(OriginX, static_cast<long long>(mirror ? r : c) * CellWidth);
  const int y0 = ShiftCoord(OriginY, static_cast<long long>(mirror ? c : r) * CellHeight);
  // Every text of the cell stays within its lines.
  const host::TRect inside = CellInside({x0, y0});
  auto signGlyph = [&](double glyphScale, double atY, int dx, int dy) {
    // Set on every call, because the fitting tries several sizes through this one font.
    SetFontHeight(FontOfZodiacGlyph, CellWidth, glyphScale, CellHeight);
    SetDrawColor(SignColor(sign));
    DrawSign(sign, TruncPixels(x0 + 0.5 * CellWidth) + dx, TruncPixels(atY) + dy, false);
  };
  // The position, moved by (mx, my) and its fonts scaled.
  auto position = [&](double textScale, double glyphScale, double dx, double dy, bool minutes, int marker, int layout,
                      int mx, int my, double scale) {
    SetFontHeight(Font, CellWidth, MidpointTextScale * textScale * scale, CellHeight);
    SetFontHeight(FontOfZodiacGlyph, CellWidth, glyphScale * scale, CellHeight);
    UseTextFont(false);
    // Here dx and dy are fractions of the cell, while mx and my are the pixels by which the
    // fitting moves the text.
    DrawInfoSign(TruncPixels(x0 + dx * CellWidth) + mx, TruncPixels(y0 + dy * CellHeight) + my, 30, m, minutes, false,
                 marker, false, false, false, layout);
  };
  // A position too wide for the cell at every size drops its least part: the minutes, then
  // the sign glyph.
  struct TPart {
    bool minutes;
    int marker;
  };
  auto positionThatFits = [&](double textScale, double glyphScale, double dx, std::initializer_list<TPart> parts) {
    // Every size is tried with the fuller form before a part is dropped, so small minutes win over
    // larger degrees without them. If the last form fails too, the cell stays blank.
    for (const TPart part : parts)
      if (DrawClearOf({}, x0, y0, inside, [&](int mx, int my, double scale) {
            position(textScale, glyphScale, dx, 0.3, part.minutes, part.marker, 2, mx, my, scale);
          }))
        return;
  };
  switch (ShowAspectType) {
    case satShowMidpointSign:
    case satShowMidpointDwada: {
      const double glyphScale = ShowAspectType == satShowMidpointSign ? 0.75 : 0.65;
      DrawClearOf({}, x0, y0, inside, [&](int dx, int dy, double scale) {
        signGlyph(glyphScale * scale, y0 + CellHeight / 2, dx, dy);
      });
      break;
    }
    case satShowMidpointShortPos:
      positionThatFits(0.95, 0.6, 0.1, {{false, 1}, {false, 0}});
      break;
    case satShowMidpointFullPos:
      positionThatFits(0.65, 0.5, 0.05, {{true, 1}, {false, 1}, {false, 0}});
      break;
    case satShowMidpointFullPosTwoLines:
      // The degrees and minutes, the sign glyph on a line below, clear of them; the minutes
      // give way to the glyph, and the glyph goes where it has no room.
      for (const bool minutes : {true, false}) {
        // Shared by measuring and drawing, so that both see the same text; it reads the minutes
        // flag of the current round.
        auto line = [&](int dx, int dy, double scale) {
          position(0.8, 0.5, 0.15, 0.05, minutes, 0, 1, dx, dy, scale);
        };
        const std::optional<TPlacement> at = FindClearOf({}, x0, y0, inside, line);
        if (!at) continue;
        // Measures the line again at its chosen place to learn which boxes the glyph must miss.
        // Nothing may be drawn for real until the glyph's place is known, since this round may
        // still be given up.
        const std::vector<host::TRect> above = MeasureDrawing([&] { line(at->dx, at->dy, at->scale); }).cells;
        auto glyph = [&](int dx, int dy, double scale) { signGlyph(0.5 * scale, y0 + 0.7 * CellHeight, dx, dy); };
        const std::optional<TPlacement> below = FindClearOf(above, x0, y0, inside, glyph);
        // Gives the glyph a second chance beside the shorter text. In the round without minutes
        // the line is drawn even if the glyph found no room.
        if (!below && minutes) continue;
        line(at->dx, at->dy, at->scale);
        if (below) glyph(below->dx, below->dy, below->scale);
        // Leaves the loop over the minutes, so that a round that succeeded is not followed by a
        // second line on top of it.
        break;
      }
      break;
    default:
      break;
  }
}
