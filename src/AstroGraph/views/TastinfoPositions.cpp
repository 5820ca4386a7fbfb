// TAstrologyCustomInfo: the lower blocks: the reference frame of the positions, the house
// cusps (as lines or as a ruled table), one line per object with its glyph and position, and
// one line per object with its house.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AstroGraph/views/Infotexts.h"
#include "AstroGraph/views/Tastinfo.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/Text.h"

namespace {

// Shown where an object has no position (a longitude of -1) instead of a value.
const char* const kNoPosition = "--";

// Objects whose latitude is listed on the ecliptic: all but the Vertex group, the signs
// and the cusps.
bool LatitudeAllowed(int object) { return (object >= 0 && object <= 22) || (object >= 51 && object <= 98); }

// "5th harmonic", "2.5nd harmonic".
std::string HarmonicLine(double n) {
  const std::string word = " " + GetUIString(2114);
  // Negated so that NaN leaves here too: the cast to int below is undefined for NaN and for values
  // beyond the int range. Such a number gets no ordinal suffix.
  if (!(std::fabs(n) < 1e9)) return host::FloatToStr(n) + word;
  const int whole = static_cast<int>(n);
  // The suffix follows the whole part: 2.5 keeps its fraction in print but takes the ending of 2,
  // while 5.0 equals its whole part and prints as 5.
  const std::string number = n != whole ? host::FloatToStr(n) : std::to_string(whole);
  return number + GetUINumberSuffix(whole) + word;
}

}  // namespace

// Draws one cusp in plain degrees for both house blocks and returns the text height, which their
// row callbacks pass on. The house must be 1 to 12, since it is added to kHouse as an index into
// the colour table.
int TAstrologyCustomInfo::CuspDegreesRow(int numberX, int valueX, int row, int house) {
  const TColor fg = CurrentColors->Foreground;
  const TColor colour = CurrentColors->ColorTable[TInternalColors::kHouse + house];
  DrawVariable12TwoCiphers(numberX, row, house, BlackAndWhite ? fg : colour);
  std::string value;
  NormalSpac(value, ChartObjects->GetCuspLongValue(house));
  SetDrawColor(BlackAndWhiteCuspPos || BlackAndWhite ? fg : colour);
  return DrawTextFixedWin(valueX, row, value);
}

// Collects the lines in a list first, so that counting and drawing follow the same conditions.
// With countOnly the result is a number of lines, otherwise the new LastMaxY. Without a chart the
// count is 0 and no line is drawn.
int TAstrologyCustomInfo::UkladOdniesienia(int x, int y, bool countOnly) {
  Place(x, y);
  const int align = AlignBlock(x, LayoutWidth() - x - 2);
  int count = 0;
  try {
    if (ChartObjects) {
      TChartObjects& c = *ChartObjects;
      // PlanetsPositionsInfo later chooses between signs and degrees by this value without
      // computing it again.
      CoordinateGroup = c.ComputeCoordinates(PlaneType);
      UseTextFont(false);
      SetBrushStyle(host::bsClear);
      SetFontColor(WhiteBackground ? static_cast<TColor>(0x008000) : static_cast<TColor>(0x00FF00));
      // The ecliptic (also as plane 9) is named unless hidden; any other plane always.
      std::vector<std::string> lines;
      if (PlaneType != 0 && PlaneType != 9)
        lines.push_back(TChartObjects::_GetStrPlane(PlaneType));
      else if (!HideStandardPlaneType)
        lines.push_back(TChartObjects::_GetStrPlane(0));
      if (c.FEclPosByHouseLatCircle && TChartObjects::IsSwephHouseSys(c.GetHouseSystem()))
        lines.push_back("Ecl. lon. by house circle");
      if (c.FDerivedPlaneStartPoint >= 99)
        lines.push_back(GetUIString(2224) + " " + host::FloatToStr(c.FDerivedPlaneStart));
      if (c.GetUseForeignSectorPlane()) {
        lines.push_back("Planety w domach");
        lines.push_back("    drugiego kosmogramu");
      }
      if (PlaneType == 27 || PlaneType == 2)
        lines.push_back(GetUIString(2240) + " = " + FormatFixed(Mod360(c.GetAyanamsa()), 0, 6) + " trop.");
      if (PlaneType == 32 || PlaneType == 3)
        lines.push_back(GetUIString(2240) + " = " + FormatFixed(Mod360(c.GetEquatorialAyanamsa()), 0, 6));
      if (c.FDwadaChart) lines.push_back(GetUIString(2102));
      if (c.getHarmonicChart()) lines.push_back(HarmonicLine(c.getNHarmonic()));
      // A departure from the standard is listed whatever the Hide switches say; they suppress just
      // the line naming the standard. The position type below follows the same rule.
      const bool otherCentre = c.GetCenterBody() != oEar;
      if (otherCentre || !HideStandardCoordsCenter) lines.push_back(GetUIString(otherCentre ? 2241 : 2242));
      if (c.GetTruePositions() || !HideStandardPositionType)
        lines.push_back(GetUIString(c.GetTruePositions() ? 2243 : 2244));
      if (c.GetTopoPositions()) lines.push_back(GetUIString(2246));

      if (countOnly)
        count = static_cast<int>(lines.size());
      else
        for (const std::string& line : lines) Line(x, line);
      // This blank line is not part of the count. It is dropped when the plane is 0 and the three
      // standard lines are hidden; plane 9 still gets it.
      if (PlaneType != 0 || !HideStandardPlaneType || !HideStandardCoordsCenter || !HideStandardPositionType)
        LastMaxY += TextHeight("B");
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::UkladOdniesienia(int x, int y, bool countOnly) --> failed!");
  }
  // Stands after the try, so that an exception does not leave the block's alignment behind for
  // later drawing.
  SetTextAlign(align);
  return countOnly ? count : LastMaxY;
}

int TAstrologyCustomInfo::SektoryInfoSingle(int x, int y) {
  Place(x, y);
  if (!ChartObjects) return LastMaxY;
  // The columns are placed from their left ends.
  const int align = SetTextAlign(host::TA_LEFT);
  try {
    TChartObjects& c = *ChartObjects;
    const int margin = x;
    const bool right = QorTextAlign == qortaRight;
    CoordinateGroup = c.ComputeCoordinates(PlaneType);
    const int rowHeight = GlyphRowHeight();
    UseTextFont(false);
    SetPenWidth(1);
    SetDrawColor(CurrentColors->Foreground);

    // Right-aligned lines and rows wider than the panel keep their heads inside, as a line
    // does: what they lose is at their ends.
    auto rightAligned = [&](int width) { return std::max(FrameWidth(), LayoutWidth() - width - margin); };
    const std::string header = c.GetStrHouseSystem();
    int hx = margin;
    if (right) {
      const int w = TextWidth(header);
      // Centres the header over the house column. With a column of 100, a header of 60, a margin
      // of 5 and a layout of 300, the width passed is 80 and hx is 215, in the middle of a column
      // from 195 to 295. A header wider than the column ends at the margin instead.
      hx = rightAligned(w + std::max(0, (getHouseTextWidth() - w) / 2));
    }
    Line(hx, header);
    if (c.getGeodeticHouses() && c.getChartInfo()) {
      const std::string geodetic = "Geodetic= " + c.getChartInfo()->getGeodeticLongitudeStr();
      Line(right ? rightAligned(TextWidth(geodetic)) : margin, geodetic);
    }

    const int cx = right ? rightAligned(getHouseTextWidth()) : 1;
    // Measured on a two-digit number, so that the values of cusps 1 and 12 start in the same
    // column.
    const int numberWidth = TextWidth("12.X");
    const bool allTwelve = c.GetHouseSystem() == hsAPCHouseSystem;
    const TColor fg = CurrentColors->Foreground;
    const int line = TextHeight("B");
    for (int h = 1; h <= 12; ++h) {
      // Cusps 4 to 9 lie opposite the printed ones, normally 180 degrees away, so six rows
      // suffice. The APC system gets twelve, because its opposite cusps need not be half a circle
      // apart.
      if (!allTwelve && h >= 4 && h <= 9) continue;
      Row(rowHeight, line, [&](int row) {
        // Outside sign coordinates a cusp is printed as a plain angle, unless the switch asks for
        // the zodiac form there too.
        if (CoordinateGroup != kCoordsSigns && !ShowObjPosAsZodiacPosInSectors)
          return CuspDegreesRow(cx, cx + numberWidth, row, h);
        const TColor house = CurrentColors->ColorTable[TInternalColors::kHouse + h];
        const int height = DrawVariable12TwoCiphers(cx, row, h, BlackAndWhiteCuspPos || BlackAndWhite ? fg : house);
        DrawInfoSign(cx + numberWidth, row, 30, c.GetCuspLongValue(h), true, ShowCuspSeconds, 1, ShowHouseCuspDwada,
                     false, BlackAndWhiteCuspPos, ObjPosStrType);
        return height;
      });
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::SektoryInfoSingle(int x, int y) --> failed!");
  }
  SetTextAlign(align);
  return LastMaxY;
}

// Draws the rows first and the ruling and header last, because the right border, the row height
// and the number of rows are known only after the rows have run. Six cusps are listed here for
// every house system.
int TAstrologyCustomInfo::SektoryInfoSingleTable(int x, int y) {
  Place(x, y);
  if (!ChartObjects) return LastMaxY;
  const int align = SetTextAlign(host::TA_LEFT);
  try {
    TChartObjects& c = *ChartObjects;
    const int top = LastMaxY;  // y kept within the layout's limits
    CoordinateGroup = c.ComputeCoordinates(PlaneType);
    const int glyphRow = GlyphRowHeight();
    UseTextFont(false);
    SetPenWidth(1);

    std::string header = c.GetStrHouseSystem();
    if (c.getGeodeticHouses() && c.getChartInfo())
      header += ", Geodetic= " + c.getChartInfo()->getGeodeticLongitudeStr();
    const int headerHeight = TextHeight(header);
    LastMaxY += headerHeight;
    int right = x + TextWidth(header);
    int column = 0, rowHeight = headerHeight, rows = 0;
    const int wB = TextWidth("B");
    const TColor fg = CurrentColors->Foreground;
    // Only whole rows above the bottom edge are drawn and ruled.
    const bool headerFits = RowFits(top, headerHeight);
    for (int h : {1, 2, 3, 10, 11, 12}) {
      const int advance = Row(std::max(glyphRow, rowHeight), rowHeight, [&](int row) {
        // Counted inside the callback, so that the ruling covers just the rows whose callback has
        // run.
        ++rows;
        if (CoordinateGroup != kCoordsSigns && !ShowObjPosAsZodiacPosInSectors)
          return CuspDegreesRow(x, x + TextWidth("12.B"), row, h);
        const TColor house = CurrentColors->ColorTable[TInternalColors::kHouse + h];
        const int height =
            DrawVariable12TwoCiphersNoDot(x + wB / 2, row, h, BlackAndWhiteCuspPos || BlackAndWhite ? fg : house);
        if (h == 1) {
          // Width of the number column: with a B of 8 pixels it is 20, the number starts at x + 4
          // and the value at x + 24.
          column = static_cast<int>(2.5 * wB);
          right = std::max(right, x + column);
        }
        const int end = DrawInfoSign(x + column + wB / 2, row, 30, c.GetCuspLongValue(h), true, ShowCuspSeconds, 1,
                                     ShowHouseCuspDwada, false, BlackAndWhiteCuspPos, ObjPosStrType);
        right = std::max(right, end);
        return height;
      });
      // The first row's advance replaces the header's height and becomes the step for the later
      // rows and for the ruling.
      if (h == 1) rowHeight = advance;
    }
    // The header's height is in LastMaxY already, so its space stays reserved though no frame is
    // drawn. This early exit has to restore the alignment itself.
    if (!headerFits) {
      SetTextAlign(align);
      return LastMaxY;
    }

    // The ruling within the panel's sides; a table wholly beside the panel has none there.
    const host::TRect inside = Inside();
    const int left = std::max(x, inside.left), last = std::min(right, inside.right - 1);
    SetPenColor(fg);
    SetPenStyle(host::psSolid);
    if (left <= last) {
      DrawLine(left, top, last, top);
      DrawLine(left, top, left, top + rowHeight);
      DrawLine(last, top, last, top + rowHeight);
      // Each pass draws the sides and the top edge of row j; the line after the loop closes the
      // table. With 6 rows of 16 pixels the header takes 0 to 16 and the closing line lies 7 * 16
      // = 112 below top.
      for (int j = 1; j <= rows; ++j) {
        const int y1 = top + rowHeight * j, y2 = top + rowHeight * (j + 1);
        DrawLine(left, y1, left, y2);
        // In the plain-degrees form column stays 0, so the test fails and no divider is drawn. It
        // also fails when the divider would lie beyond the clipped borders.
        if (left < x + column && x + column < last) DrawLine(x + column, y1, x + column, y2);
        DrawLine(last, y1, last, y2);
        DrawLine(left, y1, last, y1);
      }
      DrawLine(left, top + rowHeight * (rows + 1), last, top + rowHeight * (rows + 1));
    }

    UseTextFont(false);
    SetFontColor(fg);
    SetTextAlign(host::TA_CENTER);
    TextAt((left + last) / 2, top, header);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::SektoryInfoSingleTable(int x, int y) --> failed!");
  }
  SetTextAlign(align);
  return LastMaxY;
}

// Prints glyph, position and optional latitude in one of three forms: harmonic, zodiac sign or
// plain degrees. CoordinateGroup is used as it stands, so it must have been set for the current
// plane before this call.
void TAstrologyCustomInfo::PlanetsPositionsInfo(int x) {
  Place(x);
  const int turtle = static_cast<int>(TurtleScale);
  const int align = SetTextAlign(host::TA_LEFT);
  try {
    UseTextFont(false);
    if (PutBlankLineBeforeObjects) LastMaxY += TextHeight("B");
    if (ChartObjects) {
      TChartObjects& c = *ChartObjects;
      const bool right = QorTextAlign == qortaRight;
      const bool harmonic = c.getHarmonicChart();
      const bool asDegrees = CoordinateGroup == kCoordsHouses && !ShowObjPosAsZodiacPosInSectors;
      // Column widths in the text font.
      const int width30 = getObjectTextWidth_30Sign(), width360 = getObjectTextWidth_360Deg();
      const int wR = TextWidth("R"), wR2 = TextWidth("R2"), wR22 = TextWidth("R22"), w0 = TextWidth("0");
      const int gap = TextWidth("B");  // before the latitude
      const int line = TextHeight("B"), rowHeight = GlyphRowHeight();
      UseObjectGlyphFont(1, false);
      const int w = TextWidth("B"), g = TextHeight("B");
      const TColor fg = CurrentColors->Foreground;

      for (int k = 0; k < kObjCount; ++k) {
        if (!ListedObject(k)) continue;
        Row(rowHeight, line, [&](int row) {
          double v = c.getObjLongValue(k);
          int x0 = x;
          // A right-aligned row wider than the panel keeps its head inside, as a line does:
          // what it loses is at its end.
          if (right) x0 = std::max(FrameWidth(), LayoutWidth() - (asDegrees ? width360 : width30) - x);
          if (v == -1) {
            // No position in this plane: the glyph and a mark, no value.
            DrawObject(k, x0 + w, row + g / 2, -1, false);
            UseTextFont(false);
            SetDrawColor(fg);
            return TextAt(x0 + 2 * w, row, kNoPosition);
          }
          int a, height;
          if (harmonic) {
            // The test for -1 has to come before this division: the 5th harmonic would turn -1
            // into -0.2, which no longer reads as a missing position. A value of 300 is shown as
            // 60 there.
            v /= c.getNHarmonic();
            DrawObject(k, x0 + w, row + g / 2, -1, false);
            UseTextFont(false);
            if (!BlackAndWhiteObjPos) SetDrawColor(fg);
            a = DrawInfoSign(x0 + 2 * w, row, 360, v, true, ShowObjSeconds, 0, false, false, true, ObjPosStrType);
            SetDrawColor(fg);
            height = DrawTextWin(a + wR / 2, row, c.getObjSpeed(k) < 0 ? "R " : "  ");
            // Steps over the room for the mark whether or not an R was printed, so that retrograde
            // motion does not shift the latitude. A speed of 0 counts as direct.
            a += wR22;
          } else if (!asDegrees) {
            DrawObject(k, x0 + w, row + g / 2, -1, false);
            UseTextFont(false);
            if (!BlackAndWhiteObjPos) SetDrawColor(fg);
            a = DrawInfoSign(x0 + 2 * w, row, 30, v, true, ShowObjSeconds, 1, ShowObjectDwada, false,
                             BlackAndWhiteObjPos, ObjPosStrType);
            SetDrawColor(fg);
            height = DrawTextWin(a, row, c.getObjSpeed(k) < 0 ? "R " : "  ");
            a += wR2;
          } else {
            DrawObject(k, x0 + w, row + g / 2 + 1, -1, false);
            UseTextFont(false);
            std::string value;
            NormalSpac(value, v);
            TColor colour = fg;
            if (!BlackAndWhite && !BlackAndWhiteObjPos) {
              // Plane 8 colours by the object's sector, other planes by 30-degree division: 95
              // gives 3 + 1 = 4. The range test below keeps results such as 13, from a value of
              // 360, out of the colour table.
              const int sign = PlaneType == 8 ? c.getObjInSector(k) : static_cast<int>(v / 30) + 1;
              colour = sign >= 1 && sign <= 12 ? CurrentColors->ColorTable[TInternalColors::kSign + sign] : fg;
            }
            SetDrawColor(colour);
            height = DrawTextFixedWin(x0 + 2 * w + w0, row, value);
            // DrawTextFixedWin returns the height, so the end of the text is asked for separately
            // with the same arguments. This form prints no R mark.
            a = DrawTextFixedWin_XPos(x0 + 2 * w + w0, row, value);
          }
          // On the ecliptic LatitudeAllowed selects the objects; in another plane the value is
          // shown for each listed object that has a position.
          if (ShowDeclinations && (LatitudeAllowed(k) || (PlaneType != 0 && PlaneType != 9))) {
            SetDrawColor(BlackAndWhite ? fg : CurrentColors->GreyStrong);
            DrawTextFixedWin(a + gap, row, SzAltitude(c.getObjLatValue(k), false));
          }
          UseTextFont(false);
          return height;
        });
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::PlanetsPositionsInfo(int x) --> failed!");
  }
  SetTextAlign(align);
  TurtleScale = turtle;
}

void TAstrologyCustomInfo::PlanetsInHouseInfo(int x) {
  Place(x);
  const int turtle = static_cast<int>(TurtleScale);
  const int align = SetTextAlign(host::TA_LEFT);
  try {
    UseTextFont(false);
    LastMaxY += static_cast<int>(0.4 * TextHeight("B"));
    if (ChartObjects) {
      TChartObjects& c = *ChartObjects;
      const int line = TextHeight("B"), rowHeight = GlyphRowHeight();
      for (int k = 0; k < kObjCount; ++k) {
        if (!ListedObject(k) || (k >= oAsc && k <= oMC)) continue;
        Row(rowHeight, line, [&](int row) {
          // The columns are measured in the object's own glyph font, row by row, unlike
          // PlanetsPositionsInfo, which measures once for the list.
          UseObjectGlyphFont(k, false);
          const int wB = TextWidth("B"), hB = TextHeight("B");
          DrawObject(k, x + static_cast<int>(0.75 * wB), row + static_cast<int>(0.5 * hB), -1, false);
          int nx = x + static_cast<int>(1.5 * wB);
          UseTextFont(false);
          if (!BlackAndWhiteObjPos) SetDrawColor(CurrentColors->Foreground);
          // An object without a position lies in no house.
          const int house = c.HasPosition(k) ? c.getObjectInEclHouse(k) : -1;
          // Catches the -1 set above as well as a result outside 1 to 12 from the chart, so that
          // the mark is printed instead of a false house number.
          if (house < 1 || house > 12) return TextAt(nx, row, kNoPosition);
          // Moves a single digit one place to the right, so that a 9 stands in line with the 2 of
          // 12.
          if (house < 10) nx += TextWidth("1");
          return TextAt(nx, row, std::to_string(house));
        });
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::PlanetsInHouseInfo(int x) --> failed!");
  }
  SetTextAlign(align);
  TurtleScale = turtle;
}
