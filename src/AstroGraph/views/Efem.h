// TEphemerides: writes a daily ephemeris, the ecliptic positions of the active objects at
// midnight of every day of 1999, one line per day grouped by month, into "efem.txt" beside
// the program and, at the same time, to a console stream. It draws nothing.
#pragma once
#include <fstream>
#include <iosfwd>
#include <string>

#include "AstroGraph/Tgraph.h"
#include "core/Calendar.h"

class TChartInfo;
class TChartObjects;

class TEphemerides : public TAstrologyGraph {
 public:
  // Owns a chart input (the present moment at the default place) and a chart computed for it.
  explicit TEphemerides(host::TComponent* owner);
  ~TEphemerides() override;

  void Paint() override {}
  void InitTEphemerides() {}

  // Writes the whole table anew, each day's chart computed whole at the chart input's place
  // (the axes and the Part of Fortune for that day too). False, with a log line, when the
  // file cannot be opened or written; nothing is written then.
  bool TablicaEfemeryd();
  // Writes the text to the console stream, then to the table file, as it stands.
  void LancuchNaEkran(const std::string& text);

  // Where the console copy goes: standard error unless a caller gives another stream
  // (standard output is the web program's response).
  std::ostream* Console;

  TChartInfo* ChartInfo = nullptr;        // owned
  TChartObjects* ChartObjects = nullptr;  // owned
  TCalendarUtil CalendarUtil;
  std::ofstream File;
  int PositionFormat = 0;  // 1 once a table was written

  static constexpr int kFirstYear = 1999;
  static constexpr int kLastYear = 1999;

  // The four characters that head an object's column.
  static std::string HeadingName(int object);
  // One column of a day line: "  " or " R" (retrograde), then degrees, the sign's
  // abbreviation and minutes ("  15Ar07"); an object without a position gets a mark of the
  // same width.
  std::string Cell(int object);
};
