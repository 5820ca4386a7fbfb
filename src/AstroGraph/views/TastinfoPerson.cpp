// TAstrologyCustomInfo: the person and time lines: chart kind, names, progressed and natal
// dates, places, zones, the Julian day and the sidereal time, composite members, the
// derived-houses line, the compact person block and the product header.
#include "AstroGraph/views/Infotexts.h"
#include "AstroGraph/views/Tastinfo.h"
#include "calc/Cobjects.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "platform/Text.h"

namespace {

// The first notice is used on printed output, the other two on screen; InfoHeader picks them by
// index, so their order matters.
const char* const kNotices[3] = {"Chart information", "Positions computed with the Swiss Ephemeris",
                                 "Times in hours east of Greenwich"};

// Closes the block of progressed data in PersonInfo, unless BlankLineAfterProgInfo puts a blank
// line there instead.
const char* const kProgressClosingLine = "-------------------";

// Covers only charts whose own family is progressed or directed. A composite of such charts fails
// this test, which is why PersonInfo also asks IsSecondaryType().
bool ProgressFamily(TGeneralChartType f) { return f == gctProgressions || f == gctDirections; }

// The date is in the Julian calendar: the calendar the record computes it in (its own
// choice, or under AUTO the date before the reform).
bool JulianDate(const TCInfoPartNatal& part) { return part.CalendarFlag() == 0; }

}  // namespace

// The date may come back as more than one string, depending on the two day-of-week flags. Each
// string becomes a row of its own, so LastMaxY moves down once per string.
void TAstrologyCustomInfo::DateLines(int x, const std::string& date, int year, int month, int day) {
  for (const std::string& line : DateWithDayLines(date, year, month, day, ShowDayOfWeek, DayOfWeekInNewLine))
    Line(x, line);
}

// In one-line mode the town line already carries the coordinates, so withCoordinates counts only
// when withTown is false. Otherwise the two flags are independent and can give two lines, one or
// none.
void TAstrologyCustomInfo::PlaceLines(int x, const TChartInfo& info, bool withTown, bool withCoordinates) {
  if (ShowGeoDataInOneLine) {
    if (withTown)
      Line(x, info.GetTownNameWithCoords());
    else if (withCoordinates)
      Line(x, FormatCoordinatesLine(info.GetLatitude(), info.GetLongitude()));
    return;
  }
  if (withTown) Line(x, info.GetTownName());
  if (withCoordinates) Line(x, FormatCoordinatesLine(info.GetLatitude(), info.GetLongitude()));
}

// Draws the panel's own chart as member 0, then, for a composite only, walks the chain of its
// members. Each nested call starts at LastMaxY, so the blocks stack without the caller working out
// heights.
int TAstrologyCustomInfo::PersonInfo(int x, int y) {
  Place(x, y);
  try {
    TChartInfo* own = ChartObjects ? ChartObjects->getChartInfo() : nullptr;
    if (!ShowPersonInfo || !own) return LastMaxY;
    PersonInfo(x, LastMaxY, 0, own);
    if (own->GetGeneralChartType() != gctComposite) return LastMaxY;
    // Progressed members are skipped here because ShowDynamicProgrParts lists them as compact
    // lines inside the composite's own block. Passing 1 as member leaves out the natal place
    // lines.
    for (TChartInfo* m = own->getNextChartInfo(); m; m = m->getNextChartInfo())
      if (m->getMarkedForDynamicChange() && !m->IsProgChartType()) PersonInfo(3, LastMaxY, 1, m);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::PersonInfo(int x, int y) --> failed!");
  }
  return LastMaxY;
}

// Builds one block from top to bottom: composite heading, kind of progression, names, progressed
// date and place, natal date and place, sidereal time, blank line. The font colour is state shared
// by these steps, so each group sets its colour before its first line.
int TAstrologyCustomInfo::PersonInfo(int x, int y, int member, TChartInfo* info) {
  Place(x, y);
  // The right edge mirrors the left margin: with a layout width of 300 and x of 3, right-aligned
  // text ends at 297. AlignBlock changes x, so the code below must use the new value. The old
  // alignment is put back after the catch, so an exception cannot leave the target changed.
  const int align = AlignBlock(x, LayoutWidth() - x);
  try {
    PlainText();
    if (ChartObjects && info) {
      const TGeneralChartType family = info->GetGeneralChartType();
      const TChartType type = info->GetChartType();
      const TChartType simple = info->GetSimpleChartType();
      const bool secondary = info->IsSecondaryType();
      const bool marked = info->ContainMarkedForDynamicChange();

      if (family == gctComposite) {
        SetGeneralChartTypeColor(gctComposite);
        std::string head = info->GetSimpleChartTypeStr(type, true, false);
        const int count = info->GetSimpleChainCount();
        // A count of 3 adds "(3)" to the heading; a count of 2 or less adds nothing.
        if (count > 2) head += "(" + std::to_string(count) + ")";
        // The comma leads on to the kind line below, which for a secondary type is lower-cased and
        // indented by one space.
        if (secondary) head += ",";
        Line(x, head);
      }

      if (ProgressFamily(family) || secondary) {
        // A secondary type takes the colour of its simple type's family, since its own family
        // would give the composite colour already used for the heading.
        if (BlackAndWhite)
          SetFontColor(CurrentColors->Foreground);
        else
          SetGeneralChartTypeColor(secondary ? TChartInfo::ReturnGeneralChartType(simple) : family);
        // With primary axes the planets and the axes move by different methods, so each gets its
        // own line: the planets by the chart's simple type, the axes and houses by primary
        // progressions.
        if (info->getPrimaryAxes()) {
          Line(x, "Planety: " + host::LowerCase(info->GetSimpleChartTypeStr(simple, true, true)));
          Line(x, "Osie, domy: " + host::LowerCase(info->GetSimpleChartTypeStr(ctPrimaryProgressions, true, true)));
        } else {
          std::string kind = info->GetSimpleChartTypeStr(simple, true, false);
          if (secondary) kind = " " + host::LowerCase(kind);
          Line(x, kind);
        }
        if (type == ctUserRateProgressions) Line(x, "dni/dni: 1/" + FormatFixed(info->getProgRate(), 8, 6));
        if (type == ctDirectionsUserRate) {
          // A user-defined rate is shown together with its year length regardless of
          // ShowYearLongitude; the three direction types below show the year length only when that
          // flag is set.
          Line(x, "stopnie/rok: " + FormatFixed(info->getProgRate(), 8, 6) + "/" +
                      FormatFixed(info->getProDirectYear(), 3, 6));
        } else if ((type == ctDirectionsOneDegree || type == ctMeanSolarArcDirections ||
                    type == ctSolarArcDirections) &&
                   ShowYearLongitude) {
          Line(x, "D\xB3. roku w dniach: " + FormatFixed(info->getProDirectYear(), 3, 6));
        }
      }

      // Returns to the chart's own family colour, because the kind lines above may have left
      // another one selected.
      SetGeneralChartTypeColor(family);
      if (ShowNamesInOneLine) {
        Line(x, info->GetAllNamesP(StartWithFirstName));
      } else if (StartWithFirstName) {
        Line(x, info->GetFirstName());
        Line(x, info->GetLastName());
      } else {
        Line(x, info->GetLastName());
        Line(x, info->GetFirstName());
      }
      if (theCS()->ShowTypeOfEvent) Line(x, info->GetTypeOfEvent());

      // A secondary composite has one progressed date to show only while no member is marked for
      // dynamic change. Once one is marked, the compact member lines take the place of that date.
      if (ProgressFamily(family) || (secondary && !marked)) {
        SetGeneralChartTypeColor(TChartInfo::ReturnGeneralChartType(simple));
        DateLines(x, info->GetLongProgDate(DateFormat, DateSeparator, TimeSeparator, true), info->getProgYear(),
                  info->getProgMonth(), info->getProgDay());
      } else if (family == gctComposite && marked) {
        ShowDynamicProgrParts(x, member, info);
      }

      if (ProgressFamily(family) || (family == gctComposite && type == ctRelationalDavison) ||
          (secondary && !marked)) {
        if (info->GeoCoordsUsedForChart()) {
          // Derived coordinates suppress the town name unless GetIsSubTypeForPlace() holds. When
          // town is false the last argument is true, so the coordinates are still printed in both
          // layouts.
          const bool town = !info->DerivedGeoCoordsUsedForChart() || info->GetIsSubTypeForPlace();
          PlaceLines(x, *info, town, !ShowGeoDataInOneLine || !town);
        }
        Line(x, FormatZoneLine(info->getProgTimeZone(), info->getProgSummerTime(), info->getSummerTimeStatus()));
        // For a composite only the progressed calendar type is tested; for other families the
        // calendar of ProgPart can also bring up the line.
        if (info->getProgCalendType() == JULIAN || (family != gctComposite && JulianDate(info->ProgPart)))
          Line(x, GetUIString(2211));
        if (ShowJulianDay && family == gctProgressions) Line(x, FormatJulianDayLine(info->getProgJD()));
        Line(x, BlankLineAfterProgInfo ? " " : kProgressClosingLine);
      }

      SetFontColor(CurrentColors->Foreground);
      // ShowNatalDataWithProgressed hides this section for progressions only; directions keep
      // their natal data whatever the flag says.
      if (family != gctProgressions || ShowNatalDataWithProgressed) {
        // Among composites only the relational Davison type gets a date, zone and Julian day here.
        const bool natalDate = family != gctComposite || type == ctRelationalDavison;
        if (natalDate)
          DateLines(x, info->GetLongBaseDate(DateFormat, DateSeparator, TimeSeparator, true), info->GetYear(),
                    info->GetMonth(), info->GetDay());
        if (family != gctProgressions && member == 0 && info->GeoCoordsUsedForChart()) PlaceLines(x, *info, true, true);
        if (natalDate) {
          Line(x, FormatZoneLine(info->GetTimeZone(), info->GetSummerTime(), info->getSummerTimeStatus()));
          if (JulianDate(info->NatalPart)) Line(x, GetUIString(2211));
          if (ShowJulianDay) Line(x, FormatJulianDayLine(info->GetNatalJD()));
        }
      }

      if (ShowSiderealTime) {
        SetFontColor(CurrentColors->Foreground);
        Line(x, FormatRAMCLine(ChartObjects->GetRAMC()));
      }
      BlankLine();
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::PersonInfo(int x, int y, int member, TChartInfo* info) --> failed!");
  }
  SetTextAlign(align);
  return LastMaxY;
}

// Works from the panel's own chart and ignores the last two arguments. The caller's x has already
// been aligned, and OneLinePersonInfo relies on that to place its pieces.
int TAstrologyCustomInfo::ShowDynamicProgrParts(int x, int /*unused*/, TChartInfo* /*info*/) {
  Place(x);
  try {
    TChartInfo* own = ChartObjects ? ChartObjects->getChartInfo() : nullptr;
    if (!ShowPersonInfo || !own || own->GetGeneralChartType() != gctComposite) return LastMaxY;
    int number = 0;
    for (TChartInfo* m = own->getNextChartInfo(); m; m = m->getNextChartInfo()) {
      // Counts every member, listed or not, so the number is the member's place in the chain: if
      // only the third one qualifies, its line starts with "3. ".
      ++number;
      if (m->getMarkedForDynamicChange() && m->IsProgChartType()) OneLinePersonInfo(x, 1, m, number);
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::ShowDynamicProgrParts(...) --> failed!");
  }
  return LastMaxY;
}

// Writes number, type letters and date as a single row. A member that is neither single nor
// progressed or directed, such as a nested composite, is reduced to "...".
int TAstrologyCustomInfo::OneLinePersonInfo(int x, int /*unused*/, TChartInfo* info, int number) {
  Place(x);
  try {
    PlainText();
    if (!ChartObjects || !info) return LastMaxY;
    const TGeneralChartType family = info->GetGeneralChartType();
    if (family != gctSingle && !ProgressFamily(family)) {
      Line(x, "...");
      return LastMaxY;
    }
    SetGeneralChartTypeColor(TChartInfo::ReturnGeneralChartType(info->GetSimpleChartType()));
    std::string letters = TChartInfo::_GetStrChartTypeLetters(info->GetSimpleChartType());
    if (info->getPrimaryAxes()) letters += TChartInfo::_GetStrChartTypeLetters(ctPrimaryProgressions);
    const std::string date = family == gctSingle
                                 ? info->GetLongBaseDate(DateFormat, DateSeparator, TimeSeparator, true)
                                 : info->GetLongProgDate(DateFormat, DateSeparator, TimeSeparator, true);
    const std::string pieces[4] = {std::to_string(number) + ". ", letters, ": ", date};
    // The pieces follow one another from the left end of the whole line, whatever the
    // block's alignment.
    int total = 0;
    // The full width must be known before drawing, because x is turned into the left end of the
    // line. For a total of 120, a centred x of 150 becomes 90 and a right-aligned x of 290 becomes
    // 170.
    for (const std::string& p : pieces) total += TextWidth(p);
    const int align = SetTextAlign(host::TA_LEFT);
    if (align == host::TA_RIGHT) x -= total;
    if (align == host::TA_CENTER) x -= total / 2;
    const int height = TextHeight(pieces[3]);
    // The same height is used for both arguments, so a row below the panel's edge still advances
    // LastMaxY by a full line. The lambda moves x past each piece, and only the date goes through
    // TextAt, which shortens it to fit and returns the advance.
    Row(height, height, [&](int row) {
      for (int i = 0; i < 3; ++i) {
        DrawTextWin(x, row, pieces[i]);
        x += TextWidth(pieces[i]);
      }
      return TextAt(x, row, pieces[3]);
    });
    SetTextAlign(align);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::OneLinePersonInfo(...) --> failed!");
  }
  return LastMaxY;
}

// Right-aligned text ends 4 pixels inside the layout width here, whatever x the caller passes.
int TAstrologyCustomInfo::PlanetaricStaticInfo(int x, int y) {
  Place(x, y);
  const int align = AlignBlock(x, LayoutWidth() - 4);
  try {
    PlainText();
    if (ChartObjects) Line(x, GetUIString(2105) + ": " + ChartObjects->FDerivedHousesStartPointName);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::PlanetaricStaticInfo(int x, int y) --> failed!");
  }
  SetTextAlign(align);
  return LastMaxY;
}

// Alignment follows kind and not QorTextAlign; any value other than 1 or 2 keeps the caller's x
// and aligns left. The return for a missing chart comes before the alignment is changed, so
// nothing needs restoring there.
int TAstrologyCustomInfo::DrawCenteredPersonInfo(int x, int y, unsigned kind) {
  Place(x, y);
  TChartInfo* info = ChartObjects ? ChartObjects->getChartInfo() : nullptr;
  if (!info) return LastMaxY;
  // Centred on the panel's own middle: the targets add Left themselves.
  int flags = host::TA_LEFT;
  if (kind == 1) {
    flags = host::TA_CENTER;
    x = LayoutWidth() / 2;
  } else if (kind == 2) {
    flags = host::TA_RIGHT;
    x = LayoutWidth() - 4;
  }
  const int align = SetTextAlign(flags);
  try {
    PlainText();
    Line(x, info->GetAllNamesPWithDT(DateFormat, DateSeparator, TimeSeparator, true, true));
    Line(x, info->GetFullGeoCoords());
    const std::string kindText = info->GetChartTypeStr(true);
    // The kind line is left out when its text is empty, so that it takes up no row.
    if (!kindText.empty()) Line(x, kindText);
    if (theCS()->ShowTypeOfEvent) Line(x, info->GetTypeOfEvent());
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::DrawCenteredPersonInfo(int x, int y, unsigned kind) --> failed!");
  }
  SetTextAlign(align);
  return LastMaxY;
}

// The oneLine flag matters only while printing, where it joins title and notice into one
// sentence-like line. On screen the title and two notices are followed by a blank line that
// separates them from the next block.
int TAstrologyCustomInfo::InfoHeader(int x, int y, bool oneLine) {
  Place(x, y);
  try {
    PlainText();
    const std::string title = std::string(kProductName) + " ver. " + kProductVersion;
    if (Printing && oneLine) {
      Line(x, title + ". " + kNotices[0] + ".");
    } else if (Printing) {
      Line(x, title);
      Line(x, kNotices[0]);
    } else {
      Line(x, title);
      Line(x, kNotices[1]);
      Line(1, kNotices[2]);
      BlankLine();
    }
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::InfoHeader(int x, int y, bool oneLine) --> failed!");
  }
  return LastMaxY;
}
