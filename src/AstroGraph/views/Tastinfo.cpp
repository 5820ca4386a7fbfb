// TAstrologyCustomInfo: construction, defaults, chart attachment and the property setters.
#include "AstroGraph/views/Tastinfo.h"

#include <algorithm>

#include "calc/Activeobjs.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "core/Utilmath.h"

namespace {

const char* const kInfoGlyphFontName = "Orvanum Original Fixed";

}  // namespace

TAstrologyCustomInfo::TAstrologyCustomInfo(host::TComponent* owner) : TAstrologyGraph(owner) {
  try {
    SetTransparent(false);
    InitTCustomInfo();
    Width = 180;
    Height = 620;
    // Until this is set, FontChanged leaves changes of the two text fonts to the base class. It is
    // set last so that a font change during set-up cannot replace the 180 by 620 size.
    fontHandlers_ = true;
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::TAstrologyCustomInfo(TComponent* Owner) --> failed!");
  }
}

TAstrologyCustomInfo::TAstrologyCustomInfo(host::TComponent* owner, TChartObjects* objects)
    : TAstrologyGraph(owner) {
  try {
    if (Name == "0") Name = "TAstrologyCustomInfo";
    Visible = true;
    // Unlike the other constructor, this one makes a transparent panel, for which Paint draws
    // neither background nor edge.
    SetTransparent(true);
    InitTCustomInfo();
    Width = 180;
    Height = 620;
    fontHandlers_ = true;
    // The chart is attached only after InitTCustomInfo, which clears ChartObjects. The plane is
    // then set once more, because without a chart SetPlaneType can only record coordinate group 0.
    setChartObjects(objects);
    SetPlaneType(0);
  } catch (...) {
    utl_AddErrLogLine(
        "TAstrologyCustomInfo::TAstrologyCustomInfo(TComponent* Owner, TChartObjects* ChartObjects) --> failed!");
  }
}

TAstrologyCustomInfo::~TAstrologyCustomInfo() {
  try {
    // Detaches the panel from its chart before the field goes, since an observed chart holds the
    // address of ChartObjects.
    setChartObjects(nullptr);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::~TAstrologyCustomInfo() --> failed!");
  }
}

void TAstrologyCustomInfo::InitTCustomInfo() {
  // An observed chart keeps the address of ChartObjects: it is told before the field is
  // cleared, or it would later write into a freed panel.
  if (ChartObjects) ChartObjects->RemoveGraph(this, &ChartObjects);
  TurtleScale = 1.0;
  if (CurrentColors) CurrentColors->CurrentColor = clWhite;
  ColonAsDegreeSign = true;

  host::TFontDesc f = FontOfObjectGlyph;
  f.Name = kInfoGlyphFontName;
  f.CharSet = 1;
  f.Height = -13;
  SetFontOfObjectGlyph(f);
  f = FontOfZodiacGlyph;
  f.Name = kInfoGlyphFontName;
  f.CharSet = 1;
  f.Height = -13;
  SetFontOfZodiacGlyph(f);
  f = FontOfAspectGlyph;
  f.Name = kInfoGlyphFontName;
  f.CharSet = 1;
  SetFontOfAspectGlyph(f);
  f = FontOfHousesGlyph;
  f.Name = kInfoGlyphFontName;
  SetFontOfHousesGlyph(f);

  QorTextAlign = qortaLeft;
  LastMaxY = BitmapCanvas ? 0 : 1;
  SetBrushStyle(host::bsClear);
  if (CurrentColors) {
    SetBrushColor(CurrentColors->PlainBackground);
    SetFontColor(CurrentColors->Foreground);
  }
  SetPenWidth(1);
  // Cleared without the setter, as RemoveGraph above has already told the chart. From here to the
  // end of the set-up the panel has no chart.
  ChartObjects = nullptr;
  WantedObjects = nullptr;

  ShowNatalDataWithProgressed = true;
  ShowYearLongitude = true;
  ShowJulianDay = false;
  ShowSiderealTime = false;
  ShowDayOfWeek = true;
  DayOfWeekInNewLine = false;
  ShowNamesInOneLine = false;
  ShowGeoDataInOneLine = false;
  BlankLineAfterProgInfo = false;
  HideStandardPlaneType = false;
  HideStandardCoordsCenter = true;
  HideStandardPositionType = false;
  ShowPersonInfo = true;
  ShowCoordsInfo = true;
  ShowHousesInfo = true;
  ShowObjsInHouseInfo = false;
  ShowObjectPosInfo = true;
  PutBlankLineBeforeObjects = true;
  ShowObjPosAsZodiacPosInSectors = false;
  ShowDeclinations = true;
  ShowHouseCuspDwada = false;
  ShowObjectDwada = true;
  BlackAndWhiteObjPos = false;
  BlackAndWhiteCuspPos = false;
  StartWithFirstName = true;

  DateFormat = 1;
  DateSeparator = '-';
  TimeSeparator = ':';
  // Comes after ChartObjects is cleared, so the coordinate group starts at 0 and does not stem
  // from an earlier chart.
  SetPlaneType(0);
}

void TAstrologyCustomInfo::setChartObjects(TChartObjects* value) {
  try {
    // The field is handed over by address and not assigned here, so the registration with the
    // chart and the pointer change in one place. A plain assignment would leave the chart unaware
    // of this panel.
    TChartObjects::ObserveChart(this, &ChartObjects, value);
    Invalidate();
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::setChartObjects(TChartObjects* Value) --> failed!");
  }
}


// These setters differ only in their field. All go through SetAndInvalidate; writing a public
// field directly bypasses it.
void TAstrologyCustomInfo::SetShowNatalDataWithProgressed(bool v) { SetAndInvalidate(ShowNatalDataWithProgressed, v); }
void TAstrologyCustomInfo::SetShowYearLongitude(bool v) { SetAndInvalidate(ShowYearLongitude, v); }
void TAstrologyCustomInfo::SetShowJulianDay(bool v) { SetAndInvalidate(ShowJulianDay, v); }
void TAstrologyCustomInfo::SetShowSiderealTime(bool v) { SetAndInvalidate(ShowSiderealTime, v); }
void TAstrologyCustomInfo::SetShowDayOfWeek(bool v) { SetAndInvalidate(ShowDayOfWeek, v); }
void TAstrologyCustomInfo::SetDayOfWeekInNewLine(bool v) { SetAndInvalidate(DayOfWeekInNewLine, v); }
void TAstrologyCustomInfo::SetShowNamesInOneLine(bool v) { SetAndInvalidate(ShowNamesInOneLine, v); }
void TAstrologyCustomInfo::SetShowGeoDataInOneLine(bool v) { SetAndInvalidate(ShowGeoDataInOneLine, v); }
void TAstrologyCustomInfo::SetBlankLineAfterProgInfo(bool v) { SetAndInvalidate(BlankLineAfterProgInfo, v); }
void TAstrologyCustomInfo::SetHideStandardPlaneType(bool v) { SetAndInvalidate(HideStandardPlaneType, v); }
void TAstrologyCustomInfo::SetHideStandardCoordsCenter(bool v) { SetAndInvalidate(HideStandardCoordsCenter, v); }
void TAstrologyCustomInfo::SetHideStandardPositionType(bool v) { SetAndInvalidate(HideStandardPositionType, v); }
void TAstrologyCustomInfo::SetShowPersonInfo(bool v) { SetAndInvalidate(ShowPersonInfo, v); }
void TAstrologyCustomInfo::SetShowCoordsInfo(bool v) { SetAndInvalidate(ShowCoordsInfo, v); }
void TAstrologyCustomInfo::SetShowHousesInfo(bool v) { SetAndInvalidate(ShowHousesInfo, v); }
void TAstrologyCustomInfo::SetShowObjectPosInfo(bool v) { SetAndInvalidate(ShowObjectPosInfo, v); }
void TAstrologyCustomInfo::SetShowObjsInHouseInfo(bool v) { SetAndInvalidate(ShowObjsInHouseInfo, v); }
void TAstrologyCustomInfo::SetPutBlankLineBeforeObjects(bool v) { SetAndInvalidate(PutBlankLineBeforeObjects, v); }
void TAstrologyCustomInfo::SetShowObjPosAsZodiacPosInSectors(bool v) {
  SetAndInvalidate(ShowObjPosAsZodiacPosInSectors, v);
}
void TAstrologyCustomInfo::SetShowDeclinations(bool v) { SetAndInvalidate(ShowDeclinations, v); }
void TAstrologyCustomInfo::SetShowHouseCuspDwada(bool v) { SetAndInvalidate(ShowHouseCuspDwada, v); }
void TAstrologyCustomInfo::SetShowObjectDwada(bool v) { SetAndInvalidate(ShowObjectDwada, v); }
void TAstrologyCustomInfo::SetBlackAndWhiteObjPos(bool v) { SetAndInvalidate(BlackAndWhiteObjPos, v); }
void TAstrologyCustomInfo::SetBlackAndWhiteCuspPos(bool v) { SetAndInvalidate(BlackAndWhiteCuspPos, v); }

void TAstrologyCustomInfo::SetStartWithFirstName(bool v) { SetAndInvalidate(StartWithFirstName, v); }
void TAstrologyCustomInfo::SetQorTextAlign(TQorInfoTextAlign v) { SetAndInvalidate(QorTextAlign, v); }
void TAstrologyCustomInfo::SetDateFormat(int v) { SetAndInvalidate(DateFormat, v); }
void TAstrologyCustomInfo::SetDateSeparator(char v) { SetAndInvalidate(DateSeparator, v); }
void TAstrologyCustomInfo::SetTimeSeparator(char v) { SetAndInvalidate(TimeSeparator, v); }

void TAstrologyCustomInfo::SetPlaneType(TPlaneType plane) {
  PlaneType = plane;
  // Provisional: DrawBlocks replaces the group with the result of ComputeCoordinates before
  // anything is printed. Without a chart it is 0.
  CoordinateGroup = ChartObjects ? TChartObjects::ReturnCoordinateGroup(plane) : 0;
  Invalidate();
}

void TAstrologyCustomInfo::SetGeneralChartTypeColor(TGeneralChartType family) {
  // Without a chart, its input or a colour set the font colour stays as it was.
  if (!ChartObjects || !ChartObjects->getChartInfo() || !CurrentColors) return;
  TColor color = CurrentColors->Foreground;
  // Directions and progressions have their own colours, one for a white background and one for a
  // black one. Other families, and all of them in black and white, keep the foreground colour.
  if (!BlackAndWhite) {
    if (family == gctDirections)
      color = WhiteBackground ? static_cast<TColor>(0x000080) : static_cast<TColor>(0x9090FF);
    else if (family == gctProgressions)
      color = WhiteBackground ? static_cast<TColor>(0x808000) : static_cast<TColor>(0xFFFF00);
  }
  SetFontColor(color);
}

void TAstrologyCustomInfo::FontChanged(const host::TFontDesc* sender) {
  // The sender is compared by address, so it must be the member itself; a copy with equal contents
  // goes to the base class, as do the glyph fonts.
  if (fontHandlers_ && sender == &Font) {
    Font_Font_Changed();
  } else if (fontHandlers_ && sender == &FixedWidthFont) {
    Font_FixedWidthFont_Changed();
  } else {
    TAstrologyGraph::FontChanged(sender);
  }
}

void TAstrologyCustomInfo::Font_Font_Changed() { ResizeToFont(Font); }
void TAstrologyCustomInfo::Font_FixedWidthFont_Changed() { ResizeToFont(FixedWidthFont); }

void TAstrologyCustomInfo::ResizeToFont(const host::TFontDesc& font) {
  // The qualified call is essential: the override would recognise the same font, come back here
  // and recurse without end.
  TAstrologyGraph::FontChanged(&font);
  // The panel grows with the font: 8 points give 176 by 616, close to the size the constructors
  // set.
  const int size = host::FontPointsFromHeight(font.Height);
  Width = size * 22;
  Height = size * 77;
}

void TAstrologyCustomInfo::Paint() {
  try {
    // Only an opaque panel on a screen or bitmap gets a background and an edge. FrameWidth tests
    // the same two flags to keep text off that edge, so the two conditions must change together.
    if (!Transparent && !Printing && CurrentColors) {
      const TColor back = WhiteBackground ? clWhite : clBlack;
      SetDrawColor(back);
      SetBrushColor(back);
      DrawBlock(0, 0, Width - 2, Height - 2);
      SetDrawColor(CurrentColors->GreyStrong);
      SetBrushColor(CurrentColors->GreyStrong);
      DrawEdge(0, 0, Width - 1, Height - 1);
    }
    DrawBlocks();
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::Paint() --> failed!");
  }
}

void TAstrologyCustomInfo::DrawBlocks() {
  if (!HasTarget() || !ChartObjects) return;
  // Recomputed on every draw, so the blocks print coordinates of the current plane even if the
  // chart last served another one.
  CoordinateGroup = ChartObjects->ComputeCoordinates(PlaneType);
  RysujInfo();
}

void TAstrologyCustomInfo::RysujInfo(int plane, TChartObjects* objects) {
  // The given chart is put in place for this one drawing, without being observed. The pointer is
  // restored after the try block, so a failed drawing does not leave the panel on a borrowed
  // chart. PlaneType and the coordinate group keep their new values.
  TChartObjects* const observed = ChartObjects;
  try {
    ChartObjects = objects;
    // Must follow the exchange of charts, because the coordinate group depends on whether
    // ChartObjects is set.
    SetPlaneType(static_cast<TPlaneType>(plane));
    DrawBlocks();
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::RysujInfo(int PlaneType, TChartObjects* ChartObjects) --> failed!");
  }
  ChartObjects = observed;
}

void TAstrologyCustomInfo::RysujInfo() {
  const int turtle = static_cast<int>(TurtleScale);
  try {
    int x = 2;
    if (QorTextAlign == qortaCenter) x = 0;
    if (QorTextAlign == qortaRight) x = 8;
    LastMaxY = 0;
    SetTurtleScale(1.0);
    DegreeSignStyle = ColonAsDegreeSign ? 0 : -1;
    SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : CurrentColors->GreyStrong);
    SetPenColor(CurrentColors->Foreground);
    SetBrushColor(CurrentColors->PlainBackground);
    // LastMaxY is the running vertical position that the blocks share: each starts where the one
    // before it stopped, so the order of the calls is the order on the panel. If a block throws,
    // those after it are not drawn.
    LastMaxY = 2;
    if (ChartObjects && ChartObjects->FUseDerivedHouses) PlanetaricStaticInfo(x, 2);
    PersonInfo(x, LastMaxY);
    if (ShowCoordsInfo) UkladOdniesienia(x, LastMaxY, false);
    // Harmonic charts get no house block.
    if (ShowHousesInfo && ChartObjects && !ChartObjects->getHarmonicChart()) SektoryInfoSingle(x, LastMaxY);
    if (ShowObjectPosInfo) PlanetsPositionsInfo(x);
    if (ShowObjsInHouseInfo) PlanetsInHouseInfo(x);
  } catch (...) {
    utl_AddErrLogLine("TAstrologyCustomInfo::RysujInfo() --> failed!");
  }
  TurtleScale = turtle;
}

// ---------------------------------------------------------------------------------------
// Block helpers

int TAstrologyCustomInfo::AlignBlock(int& x, int rightX) {
  // The anchors come from the panel's width whatever the target: an invisible panel
  // drawing to a bitmap centres and right-aligns inside its own rectangle too.
  switch (QorTextAlign) {
    case qortaCenter:
      // Centred text takes x as its middle and right-aligned text takes it as its right edge, so x
      // is replaced to suit the mode. Left-aligned text keeps the caller's x.
      x = LayoutWidth() / 2;
      return SetTextAlign(host::TA_CENTER);
    case qortaRight:
      x = rightX;
      return SetTextAlign(host::TA_RIGHT);
    default:
      return SetTextAlign(host::TA_LEFT);
  }
}

void TAstrologyCustomInfo::Place(int& x, int y) {
  // Positions out of range are pulled to the drawing limit and not rejected. The caller's x is
  // changed too, so what it draws next uses the limited value.
  x = std::clamp(x, -host::kCoordLimit, host::kCoordLimit);
  LastMaxY = std::clamp(y, -host::kCoordLimit, host::kCoordLimit);
}

int TAstrologyCustomInfo::Line(int x, const std::string& text) {
  const int height = TextHeight(text);
  // The text is drawn inside the callback, at the row that Row passes in, and the callback's
  // result goes back to Row.
  return Row(height, height, [&](int row) { return TextAt(x, row, text); });
}

int TAstrologyCustomInfo::TextAt(int x, int row, const std::string& text) {
  return DrawTextWin(x, row, FitWidth(x, row, text));
}

// One pixel for the edge that Paint draws; a transparent or printed panel has none.
int TAstrologyCustomInfo::FrameWidth() const { return !Transparent && !Printing ? 1 : 0; }

bool TAstrologyCustomInfo::RowFits(int y, int height) const {
  // Added in 64 bits, so a y near the int limit cannot wrap round and seem to fit. A row may end
  // exactly at the frame: with Height 620 and a frame of 1, a row 13 high fits at 606 but not at
  // 607.
  return static_cast<long long>(y) + height <= Height - FrameWidth();
}

host::TRect TAstrologyCustomInfo::Inside() const {
  const int edge = FrameWidth();
  // The width comes from LayoutWidth, as for the centred anchor, so alignment and clipping use the
  // same rectangle.
  return {edge, edge, LayoutWidth() - edge, Height - edge};
}

std::string TAstrologyCustomInfo::FitWidth(int x, int row, std::string text) {
  // Characters are dropped from the end until the text's box lies inside the frame. The box is
  // measured anew each time because centred and right-aligned text also moves its left side as it
  // shortens. A row above or below the frame can never fit and ends up empty.
  const host::TRect inside = Inside();
  while (!text.empty() && !inside.Holds(TextBox(x, row, text))) text.pop_back();
  return text;
}

// A row mixes text with object and zodiac glyphs, so it needs the tallest of the three fonts. The
// text font is selected last: it is needed for the final measurement and stays selected for the
// caller.
int TAstrologyCustomInfo::GlyphRowHeight() {
  UseObjectGlyphFont(1, false);
  const int glyph = TextHeight("B");
  UseZodiacGlyphFont(false);
  const int sign = TextHeight("B");
  UseTextFont(false);
  return std::max({TextHeight("B"), glyph, sign});
}

void TAstrologyCustomInfo::PlainText() {
  // Undoes the font, colour and brush that a glyph or a coloured entry may have left selected, so
  // the next text does not inherit them.
  UseTextFont(false);
  SetFontColor(CurrentColors->Foreground);
  SetBrushStyle(host::bsClear);
}

// A blank line is as high as the last line drawn; before any line has a height, the height of "B"
// stands in.
void TAstrologyCustomInfo::BlankLine() { LastMaxY += lastLineHeight_ > 0 ? lastLineHeight_ : TextHeight("B"); }

bool TAstrologyCustomInfo::ListedObject(int object) {
  if (!ChartObjects || !ChartObjects->IsObjectActive(object) || !StillWantThisObjects(object)) return false;
  const auto o = static_cast<TAllObjects>(object);
  // The two ends of an axis lie opposite each other, so the second is left out while the first is
  // active. With only the second active, it is listed.
  return !(ChartObjects->IsObjectSecondPairOfAxis(o) && ChartObjects->IsFirstObjectInPairAxisActive(o));
}

// ---------------------------------------------------------------------------------------
// Column widths

namespace {

const char* const kSecondsSample = "59\"";

}  // namespace

int TAstrologyCustomInfo::getHouseTextWidth() {
  // Widths are measured from sample strings, not counted in characters, so they follow the font. A
  // new part in the printed row needs its sample here, or the columns will overlap.
  int w = TextWidth("12.B59B59'GG");
  if (ShowCuspSeconds) w += TextWidth(kSecondsSample);
  if (ShowHouseCuspDwada) w += TextWidth("GG");
  return w;
}

int TAstrologyCustomInfo::getObjectLonTextWidth_30Sign() {
  int w = TextWidth("GG59GG59'");
  if (ShowObjSeconds) w += TextWidth(kSecondsSample);
  // Added whatever the switches say, as is the R below; only the seconds and the dwada part are
  // optional.
  w += TextWidth("GG");
  if (ShowObjectDwada) w += TextWidth("GG");
  return w + TextWidth("R");
}

int TAstrologyCustomInfo::getObjectLonTextWidth_360Deg() {
  std::string sample;
  // The sample is formatted by NormalSpac from a value with three-digit degrees, so the width
  // follows whatever notation that function writes.
  NormalSpac(sample, 360.999999);
  return TextWidth(sample) + TextWidth("GG") + TextWidth(kSecondsSample) + TextWidth("R");
}

int TAstrologyCustomInfo::getObjectLatTextWidth() { return TextWidth("GG+59:59'"); }

int TAstrologyCustomInfo::getObjectTextWidth_30Sign() {
  // The second column takes space only when declinations are shown; switched off, the row narrows
  // to the longitude part.
  return getObjectLonTextWidth_30Sign() + (ShowDeclinations ? getObjectLatTextWidth() : 0);
}

int TAstrologyCustomInfo::getObjectTextWidth_360Deg() {
  return getObjectLonTextWidth_360Deg() + (ShowDeclinations ? getObjectLatTextWidth() : 0);
}

// Uses the layout by signs; without a chart there is nothing to list and the width is 0.
int TAstrologyCustomInfo::getObjectTextWidth() { return ChartObjects ? getObjectTextWidth_30Sign() : 0; }

bool TAstrologyCustomInfo::StillWantThisObjects(int object) const {
  // No filter set means that every object is wanted.
  if (!WantedObjects) return true;
  // The number is checked before the filter is asked, so only 0..98 reach it; anything else counts
  // as not wanted.
  if (object < 0 || object > 98) return false;
  return WantedObjects->IsObjectActive(object);
}
