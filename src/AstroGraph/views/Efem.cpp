// TEphemerides: the daily ephemeris table.
#include "AstroGraph/views/Efem.h"

#include <iostream>
#include <vector>

#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/Utilmath.h"
#include "platform/Paths.h"

namespace {

// Column headings by object number; the virtual bodies take their own names.
const char* const kHeadings[75] = {
    "Ziemia", "Slonce", "Ksiezyc", "Merkury", "Wenus", "Mars", "Jowisz", "Saturn", "Uran", "Neptun",
    "Pluton", "Transpluton", "Ceres", "MNN", "MSN", "TNN", "TSN", "Lilith", "Selena", "Ascendent",
    "Imum Coeli", "Descendent", "Medium Coeli", "Vertex", "CoVertex", "East Point", "West Point",
    "", "", "", "", "", "", "", "", "", "", "", "",  // signs
    "", "", "", "", "", "", "", "", "", "", "", "",  // cusps
    "Pallas", "Vesta", "Hygiea", "Interamnia", "Davida", "Cybele", "Europa", "Juno", "Chiron",
    "Pholus", "Nessus", "Asbolus", "Chariklo", "PFortune", "Cupido", "Hades", "Zeus", "Kronos",
    "Apollon", "Admetos", "Vulkanus", "Poseidon", "Nibiru", "Bacchus"};

// Eight characters, like a filled cell: two for the blank or R mark, then two each for degrees,
// sign and minutes. Another length would shift the columns to its right.
const char* const kNoPositionCell = "  ------";

// Leaves out 0 and 23..50, which in the heading table are the Earth, the vertex and east/west
// points, the signs and the cusps. Numbers from 75 on pass here but lie beyond that table;
// HeadingName asks TQorActiveObjects for them.
bool ShownObject(int object) { return (object >= 1 && object <= 22) || (object >= 51 && object <= 98); }

}  // namespace

TEphemerides::TEphemerides(host::TComponent* owner) : TAstrologyGraph(owner), Console(&std::cerr) {
  try {
    if (Name.empty()) Name = "TEphemerides";
    // The input is made first because the chart is constructed on it. If either throws, the
    // pointers not yet set stay null, and TablicaEfemeryd then returns false.
    ChartInfo = new TChartInfo(this);
    ChartObjects = new TChartObjects(this, ChartInfo, false);
    InitTEphemerides();
  } catch (...) {
    utl_AddErrLogLine("TEphemerides::TEphemerides(TComponent* Owner) --> failed!");
  }
}

TEphemerides::~TEphemerides() {
  try {
    // The chart leaves its input before either goes.
    delete ChartObjects;
    ChartObjects = nullptr;
    delete ChartInfo;
    ChartInfo = nullptr;
    if (File.is_open()) File.close();
  } catch (...) {
    utl_AddErrLogLine("TEphemerides::~TEphemerides() --> failed!");
  }
}

void TEphemerides::LancuchNaEkran(const std::string& text) {
  if (Console) *Console << text;
  File << text;
}

std::string TEphemerides::HeadingName(int object) {
  std::string name = object >= 0 && object < 75 ? kHeadings[object] : TQorActiveObjects::GetObjEngName(object);
  // Pads or cuts to exactly four: "MNN" gains a blank, "Slonce" becomes "Slon". With the two
  // blanks the heading line puts on each side, this gives the eight characters of a cell.
  name.resize(4, ' ');
  return name;
}

std::string TEphemerides::Cell(int object) {
  const double longitude = ChartObjects->getObjLongitude(object);
  if (!ChartObjects->HasPosition(object) || !ChartObjects->GetPosValid(object)) return kNoPositionCell;
  int signIndex = 0;
  std::string degrees, minutes, seconds;
  stringZodiac(30, longitude, signIndex, degrees, minutes, seconds);
  // A negative speed marks retrograde motion. The seconds from stringZodiac are dropped, so the
  // cell ends with the minutes.
  return std::string(ChartObjects->getObjSpeed(object) < 0 ? " R" : "  ") + degrees + GetSignAbbrev(signIndex + 1) +
         minutes;
}

bool TEphemerides::TablicaEfemeryd() {
  if (!ChartInfo || !ChartObjects) return false;
  const std::string path = host::ExeFile("efem.txt");
  try {
    // The stream is a member and may still be open or in a failed state from an earlier run, so
    // both are reset before it is reused. Binary mode keeps each "\n" a single byte on every
    // platform.
    if (File.is_open()) File.close();
    File.clear();
    File.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!File.is_open()) {
      utl_AddErrLogLine("TEphemerides::TablicaEfemeryd() --> cannot open '" + path + "'!");
      return false;
    }
    PositionFormat = 1;
    // The Julian day is computed once, for 1 January, and then advanced by 1.0 per printed line.
    // The loops must therefore visit every calendar day exactly once and in order, or dates and
    // positions drift apart.
    double jd = TCalendarUtil::SetJulianL(kFirstYear, 1, 1, 0.0, 1);
    // The columns are chosen once, before the loops, so that the heading and all day lines list
    // the same objects in the same order.
    std::vector<int> shown;
    for (int k = 0; k < kObjCount; ++k)
      if (ShownObject(k) && ChartObjects->IsObjectActive(k)) shown.push_back(k);
    std::string heading = " Year/Mo/Dy ";
    for (int k : shown) heading += "  " + HeadingName(k) + "  ";
    heading += "\n";

    for (int year = kFirstYear; year <= kLastYear; ++year) {
      for (int month = 1; month <= 12; ++month) {
        LancuchNaEkran(heading);
        const int days = TCalendarUtil::DniWMiesiacu(year, month);
        for (int day = 1; day <= days; ++day) {
          // The whole chart of the day at the chart's place: the axes and the Part of
          // Fortune too, with that day's sidereal time and obliquity.
          ChartObjects->ComputeChart(ChartInfo, jd, ChartInfo->GetLongitude(), ChartInfo->GetLatitude(),
                                     ChartInfo->getGeodeticLongitude(), false, false);
          jd += 1.0;
          std::string line = " " + FormatDateString(year, month, day, 0, '-') + " ";
          for (int k : shown) line += Cell(k);
          LancuchNaEkran(line + "\n");
        }
        // A form feed separates the months. The last month gets none, so the table does not end
        // with an empty page.
        if (!(year == kLastYear && month == 12)) LancuchNaEkran("\n\f");
      }
    }
    File.close();
    // Closing flushes what is still buffered, so a write error may show only now; testing before
    // the close could miss it.
    if (File.fail()) {
      utl_AddErrLogLine("TEphemerides::TablicaEfemeryd() --> writing '" + path + "' failed!");
      return false;
    }
    if (Console) Console->flush();
    return true;
  } catch (...) {
    utl_AddErrLogLine("TEphemerides::TablicaEfemeryd() --> failed!");
    if (File.is_open()) File.close();
    return false;
  }
}
