// TAstrologyCustomInfo: the chart information panel. It lists the person, time, place,
// reference frame, house cusps and object positions of one chart as text lines.
#pragma once
#include <cstdint>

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
  // Background and frame (unless transparent); the chart's coordinates are brought up to date.
  void Paint() override;

  int getLastMaxY() const { return LastMaxY; }
  bool StillWantThisObjects(int object) const;

 private:
  void SetSwitch(bool& field, bool v);
  bool fontHandlers_ = false;
};
