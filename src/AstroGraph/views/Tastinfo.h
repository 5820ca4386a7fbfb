// TAstrologyCustomInfo: the chart information panel. It lists the person, time, place,
// reference frame, house cusps and object positions of one chart as text lines.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "AstroGraph/Tgraph.h"
#include "core/Calendar.h"
#include "core/Chartinf.h"
#include "houses/Planes.h"

class TChartObjects;
class TQorActiveObjects;

// Text alignment of the panel's lines.
using TQorInfoTextAlign = std::uint8_t;
constexpr TQorInfoTextAlign qortaLeft = 0;
constexpr TQorInfoTextAlign qortaCenter = 1;
constexpr TQorInfoTextAlign qortaRight = 2;

class TAstrologyCustomInfo : public TAstrologyGraph {
 public:
  // A panel without a chart, opaque.
  explicit TAstrologyCustomInfo(host::TComponent* owner);
  // A panel registered as an observer of 'objects' (may be null), transparent.
  TAstrologyCustomInfo(host::TComponent* owner, TChartObjects* objects);
  ~TAstrologyCustomInfo() override;

  // --- Fields ---
  TChartObjects* ChartObjects = nullptr;        // not owned; the panel observes it
  TQorActiveObjects* WantedObjects = nullptr;   // not owned; optional filter of the listed objects
  bool ColonAsDegreeSign = true;
  TCalendarUtil CalendarUtil;
  TCoordinateGroup CoordinateGroup = 0;
  int LastMaxY = 1;
  TPlaneType PlaneType = 0;

  bool ShowNatalDataWithProgressed = true;
  bool ShowYearLongitude = false;
  bool ShowJulianDay = false;
  bool ShowSiderealTime = false;
  bool ShowDayOfWeek = true;
  bool DayOfWeekInNewLine = false;
  bool ShowNamesInOneLine = false;
  bool ShowGeoDataInOneLine = false;
  bool BlankLineAfterProgInfo = false;
  bool HideStandardPlaneType = false;
  bool HideStandardCoordsCenter = true;
  bool HideStandardPositionType = false;
  bool ShowPersonInfo = true;
  bool ShowCoordsInfo = true;
  bool ShowHousesInfo = true;
  bool ShowObjsInHouseInfo = false;
  bool ShowObjectPosInfo = true;
  bool PutBlankLineBeforeObjects = false;
  bool ShowObjPosAsZodiacPosInSectors = false;
  bool ShowDeclinations = true;
  bool ShowHouseCuspDwada = false;
  bool ShowObjectDwada = false;
  bool BlackAndWhiteObjPos = false;
  bool BlackAndWhiteCuspPos = false;
  bool StartWithFirstName = false;

  TQorInfoTextAlign QorTextAlign = qortaLeft;
  int DateFormat = 0;
  char DateSeparator = '-';
  char TimeSeparator = ':';

  // --- Set-up ---
  void InitTCustomInfo();

  // --- Setters (each stores and invalidates, changed or not) ---
  virtual void setChartObjects(TChartObjects* value);
  virtual void SetShowNatalDataWithProgressed(bool v);
  virtual void SetShowYearLongitude(bool v);
  virtual void SetShowJulianDay(bool v);
  virtual void SetShowSiderealTime(bool v);
  virtual void SetShowDayOfWeek(bool v);
  virtual void SetDayOfWeekInNewLine(bool v);
  virtual void SetShowNamesInOneLine(bool v);
  virtual void SetShowGeoDataInOneLine(bool v);
  virtual void SetBlankLineAfterProgInfo(bool v);
  virtual void SetHideStandardPlaneType(bool v);
  virtual void SetHideStandardCoordsCenter(bool v);
  virtual void SetHideStandardPositionType(bool v);
  virtual void SetShowPersonInfo(bool v);
  virtual void SetShowCoordsInfo(bool v);
  virtual void SetShowHousesInfo(bool v);
  virtual void SetShowObjectPosInfo(bool v);
  virtual void SetShowObjsInHouseInfo(bool v);
  virtual void SetPutBlankLineBeforeObjects(bool v);
  virtual void SetShowObjPosAsZodiacPosInSectors(bool v);
  virtual void SetShowDeclinations(bool v);
  virtual void SetShowHouseCuspDwada(bool v);
  virtual void SetShowObjectDwada(bool v);
  virtual void SetBlackAndWhiteObjPos(bool v);
  virtual void SetBlackAndWhiteCuspPos(bool v);
  // The panel resizes to 22 x 77 times the font's point size.
  virtual void Font_Font_Changed();
  virtual void Font_FixedWidthFont_Changed();
  virtual void SetPlaneType(TPlaneType plane);
  // Font colour of the lines of a chart family.
  virtual void SetGeneralChartTypeColor(TGeneralChartType family);

  void SetStartWithFirstName(bool v);
  void SetQorTextAlign(TQorInfoTextAlign v);
  void SetDateFormat(int v);
  void SetDateSeparator(char v);
  void SetTimeSeparator(char v);

  // Routes a change of the text font or the fixed-width font to its handler.
  void FontChanged(const host::TFontDesc* sender = nullptr) override;
  // Background and frame (unless transparent), then, on a drawing target and with a chart,
  // the chart's coordinates brought up to date and every text block.
  void Paint() override;
  // The text blocks, top-down from the panel's top.
  void RysujInfo();
  // The blocks of a chart the panel does not observe, in the given plane; the observed
  // chart stays attached.
  void RysujInfo(int plane, TChartObjects* objects);

  // After a paint: the bottom of the laid-out text, also where it runs below the panel's
  // bottom edge and its lower lines were left out.
  int getLastMaxY() const { return LastMaxY; }
  bool StillWantThisObjects(int object) const;

  // --- Widths of the right-aligned columns, in the font selected at the call ---
  int getHouseTextWidth();
  int getObjectLonTextWidth_30Sign();
  int getObjectLonTextWidth_360Deg();
  int getObjectLatTextWidth();
  int getObjectTextWidth_30Sign();
  int getObjectTextWidth_360Deg();
  int getObjectTextWidth();

  // --- Person and time lines (TastinfoPerson.cpp); each returns LastMaxY ---
  // The chart's own input, then the composite members marked for dynamic change.
  int PersonInfo(int x, int y);
  // One chart input; member 1 leaves out the natal place lines.
  int PersonInfo(int x, int y, int member, TChartInfo* info);
  // One compact line per progressed member of a composite marked for dynamic change.
  int ShowDynamicProgrParts(int x, int unused, TChartInfo* info);
  int OneLinePersonInfo(int x, int unused, TChartInfo* info, int number);
  // The derived-houses line.
  int PlanetaricStaticInfo(int x, int y);
  // Names with date, place and zone, chart kind and event: kind 0 left, 1 centred, 2 right.
  int DrawCenteredPersonInfo(int x, int y, unsigned kind);
  // The product's name, version and notices.
  int InfoHeader(int x, int y, bool oneLine);

  // --- Frame, cusp and position lines (TastinfoPositions.cpp) ---
  // The reference frame; in count mode the number of frame lines, nothing drawn.
  int UkladOdniesienia(int x, int y, bool countOnly);
  int SektoryInfoSingle(int x, int y);
  // The cusps as a ruled table.
  int SektoryInfoSingleTable(int x, int y);
  void PlanetsPositionsInfo(int x);
  void PlanetsInHouseInfo(int x);

 private:
  // Base handling of a font change, then the panel resized to the font.
  void ResizeToFont(const host::TFontDesc& font);
  // With a drawing target and a chart: the chart's coordinates brought up to date, then the
  // text blocks.
  void DrawBlocks();
  // The text font in the foreground colour over a clear brush.
  void PlainText();
  // Sets the target's text alignment for QorTextAlign and moves x: centred to the panel's
  // middle, right-aligned to rightX. Returns the alignment to restore.
  int AlignBlock(int& x, int rightX);
  // One row of the panel at LastMaxY, `height` pixels tall. Where it fits above the bottom
  // edge, draw(row) draws it and returns how far it advances; whatever of it, text or glyph,
  // would cross an edge of the panel is left out, as a text line loses its last characters.
  // Below the edge the row is laid out, not drawn, and advances by `laidOut`. LastMaxY grows
  // by the advance, which is returned.
  template <typename Draw>
  int Row(int height, int laidOut, Draw draw) {
    const int row = LastMaxY;
    int advance = laidOut;
    if (RowFits(row, height)) {
      TInkBoundsScope inside(*this, Inside());
      advance = draw(row);
    }
    LastMaxY += advance;
    lastLineHeight_ = advance;
    return advance;
  }
  // The panel's pixels within its frame.
  host::TRect Inside() const;
  // The panel's width as its blocks lay it out, and a block's x and first row, kept within
  // host::kCoordLimit whatever a caller passes, so that the layout's sums stay within int.
  int LayoutWidth() const { return std::min(Width, host::kCoordLimit); }
  void Place(int& x, int y);
  // The same for a block that goes on from LastMaxY.
  void Place(int& x) { Place(x, LastMaxY); }
  // One text line as a row at x; one too wide for the panel loses its last characters.
  int Line(int x, const std::string& text);
  // The text at (x, row), less the last characters that would leave the panel; its height.
  int TextAt(int x, int row, const std::string& text);
  // 1 where the panel draws its frame, else 0.
  int FrameWidth() const;
  // A row of the given height from y lies above the panel's bottom edge (above its frame
  // when the frame is drawn).
  bool RowFits(int y, int height) const;
  // The longest head of the text that, written at (x, row) in the current alignment, keeps
  // its ink inside the panel.
  std::string FitWidth(int x, int row, std::string text);
  // The height of an object or cusp row: the text's or the glyph's, whichever is taller.
  int GlyphRowHeight();
  // One blank line of the last line's height.
  void BlankLine();
  void DateLines(int x, const std::string& date, int year, int month, int day);
  void PlaceLines(int x, const TChartInfo& info, bool withTown, bool withCoordinates);
  // A cusp as four-decimal degrees after its number; returns the row's height.
  int CuspDegreesRow(int numberX, int valueX, int row, int house);
  // Whether an object gets a line of the position and house lists.
  bool ListedObject(int object);
  bool fontHandlers_ = false;
  int lastLineHeight_ = 0;
};
