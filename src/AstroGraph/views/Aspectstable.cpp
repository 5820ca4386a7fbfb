// TAspectsTable: construction, setters, the paint sequence, the cell size, the object filter,
// the side columns, the bottom sign lines, the mirror helpers and the frame.
#include "AstroGraph/views/Aspectstable.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"

namespace {

// Gives a chart back the activation it had when the keeper was made: current and saved
// activation of every object and the virtual bodies' records, whatever happened between.
class TActivationKeeper {
 public:
  // The chart must not be null and must outlive the keeper, which only holds the pointer. A
  // virtual body without a record leaves its slot false, and Restore passes over it the same way.
  explicit TActivationKeeper(TChartObjects* chart) : chart_(chart) {
    for (int i = 0; i < kObjCount; ++i) {
      active_[i] = chart->GetActive(i);
      saved_[i] = chart->GetSavedActive(i);
    }
    for (int k = 0; k < kVirtualCount; ++k)
      if (const TVirtActiveBodyRecord* r = chart->VirtObjRecs().Rec(k)) records_[k] = r->ActiveState;
  }
  // Destructors are noexcept by default, so an exception leaving here would end the program. It is
  // logged instead, which also covers a keeper destroyed while another exception is on its way.
  ~TActivationKeeper() {
    try {
      Restore();
    } catch (...) {
      utl_AddErrLogLine("TAspectsTable: the chart's activation could not be restored!");
    }
  }
  TActivationKeeper(const TActivationKeeper&) = delete;
  TActivationKeeper& operator=(const TActivationKeeper&) = delete;

 private:
  void Restore() {
    // The chart's own ChangeSavedState is put back at the end. Take an object saved as 1 but
    // currently 0, whose saved state was since changed to 0: the first pass sets both to 1, the
    // second finds current 1 against 0 and clears the current state alone. In the opposite order
    // the side effect on the current state would stay.
    const bool keep = chart_->GetChangeSavedState();
    // Saved states first (they take the current along), then the current ones alone.
    chart_->SetChangeSavedState(true);
    for (int i = 0; i < kObjCount; ++i)
      if (chart_->GetSavedActive(i) != saved_[i]) chart_->SetActiveState(i, saved_[i] != 0);
    chart_->SetChangeSavedState(false);
    for (int i = 0; i < kObjCount; ++i)
      if (chart_->GetActive(i) != active_[i]) chart_->SetActiveState(i, active_[i] != 0);
    chart_->SetChangeSavedState(keep);
    for (int k = 0; k < kVirtualCount; ++k)
      if (TVirtActiveBodyRecord* r = chart_->VirtObjRecs().Rec(k)) r->ActiveState = records_[k];
  }

  TChartObjects* chart_;
  int active_[kObjCount];
  int saved_[kObjCount];
  bool records_[kVirtualCount] = {};
};

void LogFailure(const char* where, const std::exception* e) {
  utl_AddErrLogLine(where);
  if (e) utl_AddErrLogLine(e->what());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cell geometry

int TAspectsTable::CellWidthFor(int designWidth) {
  // The extended product W x 1.2 x (1/18), with 1.2 a double, lies just below W / 15 when
  // that is a whole number other than 0.
  int q = designWidth / 15;
  // A width of 250 gives 16, but 240, exactly 16 times 15, gives 15, and -30 gives -1. A width of
  // 15 gives 0, and RysujTabelaAspekty then draws no cells.
  if (designWidth != 0 && designWidth % 15 == 0) q += designWidth > 0 ? -1 : 1;
  return q;
}

int TAspectsTable::CellHeightFor(int cellWidth, int designWidth, int designHeight) {
  // A zero width would divide by zero below. A cell width of 15 in a square of 239 gives 15 x
  // 0.707 = 10.6 before TruncPixels, so cells in a square are lower than they are wide.
  if (designWidth == 0) return 0;
  return TruncPixels(static_cast<long double>(cellWidth) * 0.707106781 * designHeight / designWidth);
}

// ---------------------------------------------------------------------------------------
// Construction

TAspectsTable::TAspectsTable(host::TComponent* owner) : TAspectsTableBase(owner) {
  Height = 240;
  Width = 360;
  InitTAspectsTable();
}

TAspectsTable::TAspectsTable(host::TComponent* owner, TChartObjects* chart) : TAspectsTableBase(owner) {
  // InitTAspectsTable creates OwnAspects, so the chart can only be attached after it; the other
  // way round the aspects would have no chart on either side. Unlike the first constructor, this
  // one leaves the size as the base set it.
  InitTAspectsTable();
  SetChartObjects(chart);
}

TAspectsTable::~TAspectsTable() {
  try {
    SetChartObjects(nullptr);
    OwnAspects.reset();
  } catch (...) {
    utl_AddErrLogLine("TAspectsTable::~TAspectsTable() --> failed!");
  }
}

void TAspectsTable::InitTAspectsTable() {
  try {
    ActiveRowCount = 0;
    std::fill(std::begin(SignOrSectorOfObject), std::end(SignOrSectorOfObject), 0);
    PlaneType = 0;
    PercentAspectShow = ShowObjectGlyphAtLeft = ShowEclipticPos = true;
    ShowEquatorPos = ShowComputedPos = ObjsInSectorsInfo = ShowDwadas = ZywiolyYangYin = false;
    ShowAspectCells = ShowDiagonalMarkerObjects = true;
    AddToDiagGlyphX = AddToDiagGlyphY = 0;
    ShowAspOrbMark = ShowAppSepMark = ShowInfoAtBottom = ShowCopyrightInfo = ShowQlityElemTable = true;
    TightAspectsPromil = 250;
    OnlyTightAspects = false;
    TightAspectType = tatPercentOfOrb;
    ShowEdge = Mirror = MirrorPrepare = false;
    ShowCommentary = true;
    OrbTextScale = 0.5;
    Test1 = Test2 = 0.0;
    ObjectGlyphScale = AspectGlyphScale = 1.0;
    ShowBottomSign = ShowBottomDecan = false;
    ShowBottomDwada = true;
    ShowWWWAddressOnPrintouts = false;
    if (Name.empty()) Name = "TAspectsTable";
    Font.Height = host::FontHeightFromPoints(7);
    Font.Name = "Arial";
    Font.CharSet = 238;
    Visible = true;
    FontOfObjectGlyph.Height = -18;
    FontOfZodiacGlyph.Height = -13;
    // Created last, so an exception anywhere above leaves the pointer null. Code that uses
    // OwnAspects must test it first.
    OwnAspects = std::make_unique<TChartAspects>(nullptr, nullptr, Parallel ? 1 : 0);
  } catch (...) {
    utl_AddErrLogLine("TAspectsTable::InitTAspectsTable() --> failed!");
  }
}

// ---------------------------------------------------------------------------------------
// Setters

void TAspectsTable::SetChartObjects(TChartObjects* chart) {
  TChartObjects::ObserveChart(this, &ChartObjects, chart);
  if (OwnAspects) {
    // Both sides get the same chart, because the table shows the aspects of one chart's objects
    // among themselves. Null clears both.
    OwnAspects->SetR1(chart);
    OwnAspects->SetR2(chart);
  }
  Invalidate();
}

void TAspectsTable::SetChartAspects(const TChartAspects* aspects) {
  // The contents are copied and the caller keeps its object. While ShowAspectCells is on, a paint
  // fills the own aspects again from the chart before drawing them.
  if (aspects && OwnAspects) *OwnAspects = *aspects;
  Invalidate();
}

void TAspectsTable::setParallel(bool v) {
  TAspectsTableBase::setParallel(v);  // invalidates
  if (OwnAspects) OwnAspects->SetParallel(v);
}

void TAspectsTable::SetPlaneType(TPlaneType plane) { SetAndInvalidate(PlaneType, plane); }
void TAspectsTable::SetOnlyTightAspects(bool v) { SetAndInvalidateOnChange(OnlyTightAspects, v); }
void TAspectsTable::SetTightAspectType(TTightAspectType v) { SetAndInvalidateOnChange(TightAspectType, v); }
void TAspectsTable::SetShowDwadas(bool v) { SetAndInvalidateOnChange(ShowDwadas, v); }
void TAspectsTable::SetShowBottomSign(bool v) { SetAndInvalidateOnChange(ShowBottomSign, v); }
void TAspectsTable::SetShowBottomDecan(bool v) { SetAndInvalidateOnChange(ShowBottomDecan, v); }
void TAspectsTable::SetShowBottomDwada(bool v) { SetAndInvalidateOnChange(ShowBottomDwada, v); }
void TAspectsTable::SetZywiolyYangYin(bool v) { SetAndInvalidateOnChange(ZywiolyYangYin, v); }
void TAspectsTable::SetShowEdge(bool v) { SetAndInvalidateOnChange(ShowEdge, v); }
void TAspectsTable::SetShowAspectCells(bool v) { SetAndInvalidate(ShowAspectCells, v); }
void TAspectsTable::SetShowDiagonalMarkerObjects(bool v) { SetAndInvalidate(ShowDiagonalMarkerObjects, v); }
void TAspectsTable::SetAddToDiagGlyphX(int v) { SetAndInvalidate(AddToDiagGlyphX, v); }
void TAspectsTable::SetAddToDiagGlyphY(int v) { SetAndInvalidate(AddToDiagGlyphY, v); }
void TAspectsTable::SetShowAspOrbMark(bool v) { SetAndInvalidate(ShowAspOrbMark, v); }
void TAspectsTable::SetShowAppSepMark(bool v) { SetAndInvalidate(ShowAppSepMark, v); }
void TAspectsTable::SetShowInfoAtBottom(bool v) { SetAndInvalidate(ShowInfoAtBottom, v); }
void TAspectsTable::SetShowCopyrightInfo(bool v) { SetAndInvalidate(ShowCopyrightInfo, v); }
void TAspectsTable::SetShowQlityElemTable(bool v) { SetAndInvalidate(ShowQlityElemTable, v); }
void TAspectsTable::SetTightAspectsPromil(int v) { SetAndInvalidate(TightAspectsPromil, v); }
void TAspectsTable::SetPercentAspectShow(bool v) { SetAndInvalidate(PercentAspectShow, v); }
void TAspectsTable::SetShowObjectGlyphAtLeft(bool v) { SetAndInvalidate(ShowObjectGlyphAtLeft, v); }
void TAspectsTable::SetShowEclipticPos(bool v) { SetAndInvalidate(ShowEclipticPos, v); }
void TAspectsTable::SetShowEquatorPos(bool v) { SetAndInvalidate(ShowEquatorPos, v); }
void TAspectsTable::SetShowComputedPos(bool v) { SetAndInvalidate(ShowComputedPos, v); }
void TAspectsTable::SetObjsInSectorsInfo(bool v) { SetAndInvalidate(ObjsInSectorsInfo, v); }
void TAspectsTable::SetMirror(bool v) { SetAndInvalidate(Mirror, v); }
void TAspectsTable::SetMirrorPrepare(bool v) { SetAndInvalidate(MirrorPrepare, v); }
void TAspectsTable::SetShowCommentary(bool v) { SetAndInvalidate(ShowCommentary, v); }
void TAspectsTable::SetOrbTextScale(double v) { SetAndInvalidate(OrbTextScale, v); }
void TAspectsTable::SetTest1(double v) { SetAndInvalidate(Test1, v); }
void TAspectsTable::SetTest2(double v) { SetAndInvalidate(Test2, v); }
void TAspectsTable::SetObjectGlyphScale(double v) { SetAndInvalidate(ObjectGlyphScale, v); }
void TAspectsTable::SetAspectGlyphScale(double v) { SetAndInvalidate(AspectGlyphScale, v); }

void TAspectsTable::DrawDateTimeDstLine(int x, int y) {
  TAspectsTableBase::DrawDateTimeDstLine(ChartObjects, nullptr, false, true, y, x);
}

// ---------------------------------------------------------------------------------------
// Colours and lines

TColor TAspectsTable::FrameColor() const {
  return BlackAndWhite || WhiteBackground ? CurrentColors->Foreground : CurrentColors->GreyStrong;
}

TColor TAspectsTable::LightFrameColor() const {
  return BlackAndWhite || WhiteBackground ? CurrentColors->Foreground : CurrentColors->GreySoft;
}

int TAspectsTable::LineDash() const { return CurrentColors->UseColors ? 0 : 1; }

bool TAspectsTable::ReadyToDraw() const {
  // Rows are reached as rowObjects_[j - 1] for j up to ActiveRowCount, so the two counts must
  // agree. Cells of at least one pixel also keep the divisions in MirrorPoint and CellTextPoint
  // away from zero.
  return ChartObjects && OwnAspects && ActiveRowCount == static_cast<int>(rowObjects_.size()) && CellWidth >= 1 &&
         CellHeight >= 1;
}

void TAspectsTable::ColumnLine(int x) {
  SetDrawColor(FrameColor());
  DrawDash(x, OriginY, x, OriginY + ActiveRowCount * CellHeight, LineDash());
}

// ---------------------------------------------------------------------------------------
// Paint

void TAspectsTable::Paint() {
  try {
    if (!HasTarget()) return;
    if (ChartObjects) RysujTabelaAspekty(Mirror, MirrorPrepare);
    DrawEdge();
  } catch (const std::exception& e) {
    LogFailure("TAspectsTable::Paint() --> failed!", &e);
  } catch (...) {
    LogFailure("TAspectsTable::Paint() --> failed!", nullptr);
  }
}

void TAspectsTable::RysujTabelaAspekty(bool mirror, bool mirrorPrepare) {
  if (!HasTarget() || !ChartObjects) return;
  // InitDrawObjects switches objects on and off in the chart itself. The keeper stands outside the
  // try block, so its destructor undoes that on every way out, early returns and caught exceptions
  // included.
  TActivationKeeper keeper(ChartObjects);
  try {
    OriginX = OriginY = 0;
    // Activation comes first, because TabUstawWartosci makes its rows from the active objects. The
    // cell size it computes is then needed by everything drawn later.
    InitDrawObjects();
    TabUstawWartosci();
    // Cells narrower or lower than a pixel hold nothing.
    if (CellWidth < 1 || CellHeight < 1) return;
    // The measuring run and the paint read the same aspects.
    if (ShowAspectCells && OwnAspects) {
      OwnAspects->SetParallel(Parallel);
      OwnAspects->WypelnijTabliceAspektow(ChartObjects);
    }
    if (!FitToControl(mirror, mirrorPrepare)) return;
    DrawParts(mirror, mirrorPrepare);
  } catch (...) {
    utl_AddErrLogLine("TAspectsTable::RysujTabelaAspekty(bool AMirror, bool AMirrorPrepare) --> failed!");
  }
}

void TAspectsTable::DrawParts(bool mirror, bool mirrorPrepare) {
  // Copied before the grid moves the origin and changes fonts, so that the element table can start
  // from the same state as the grid did.
  const TGraphDrawState start = *this;
  DrawGridAndColumns(mirror, mirrorPrepare);
  if (ShowQlityElemTable && elementsFit_) {
    EnterElementTable(start);
    DrawElements();
  }
  TurtleLineScale = 1;
}

void TAspectsTable::DrawGridAndColumns(bool mirror, bool mirrorPrepare) {
  // Side columns standing left of the grid go first, because they move OriginX to where the grid
  // begins. In a mirrored table with mirrorPrepare the call only measures, which leaves that width
  // free at the left; the real columns then follow at the right of the grid.
  if (!mirror)
    TabPozycjeBoczne(false, false);
  else if (mirrorPrepare)
    TabPozycjeBoczne(true, true);
  InitDrawObjects();
  const int gridTop = OriginY;
  if (ShowAspectCells && OwnAspects) TablicaAspektow(mirror);
  if (mirror) {
    // Beside the grid's rows, not below its bottom sign lines.
    OriginY = gridTop;
    TabPozycjeBoczne(true, false);
  } else if (mirrorPrepare) {
    TabPozycjeBoczne(false, true);
  }
}

void TAspectsTable::EnterElementTable(const TGraphDrawState& start) {
  // MeasuringCanvas belongs to the state that is overwritten next, so the present one is held
  // across the copy and put back.
  host::TCanvas* const measuring = MeasuringCanvas;
  static_cast<TGraphDrawState&>(*this) = start;
  MeasuringCanvas = measuring;
  // The grid's own argument of the scale is not passed on.
  SetTurtleScale(2.0 * cellScale_);
  TurtleScaleArg = start.TurtleScaleArg;
}

void TAspectsTable::DrawElements() {
  try {
    DrawTableQualitiesElements();
  } catch (...) {
    utl_AddErrLogLine("'DrawTableQualitiesElements()' in 'TAspectsTable::RysujTabelaAspekty(...) --> failed!");
  }
}

void TAspectsTable::InitDrawObjects() {
  if (!ChartObjects) return;
  try {
    // The chart is really changed: objects whose switch is on are activated, while a switch that
    // is off removes nothing. Call this only while a TActivationKeeper guards the chart, or the
    // changes outlast the paint.
    ChartObjects->ComputeCoordinates(PlaneType);
    if (!OnlyActiveObjs)
      for (const TDefActiveEntry& e : DefActiveTable)
        if (this->*e.Switch) ChartObjects->ActivateObject(e.Object);
    if (!ActiveOppObjs) {
      auto hide = [this](int object) {
        // An object goes only when the first of its pair is active, so an axis keeps at least one
        // active end. oIC and oDes also stay when their own switch asks for them.
        if (ChartObjects->IsFirstObjectInPairAxisActive(static_cast<TAllObjects>(object)))
          ChartObjects->DeactivateObject(object);
      };
      hide(oMSo);
      hide(oSNo);
      if (!DefActive_oIC) hide(oIC);
      if (!DefActive_oDes) hide(oDes);
      hide(oCovtx);
      hide(oWestPoint);
    }
  } catch (...) {
    utl_AddErrLogLine("TAspectsTable::InitDrawObjects() --> failed!");
  }
}

void TAspectsTable::TabUstawWartosci() {
  // When printing, the rectangle is left as it was set. On screen the table is a square: 400 by
  // 240 gives side 240, while 360 by 240 is not wider than 1.5 times its height and gives 0.6666 x
  // 360 = 239.98, cut to 239.
  if (!Printing) {
    if (Width > 1.5 * Height) {
      RealRectCoords(Height, Height);
    } else {
      const int side = TruncPixels(static_cast<long double>(Width) * 0.6666);
      RealRectCoords(side, side);
    }
  }
  rowObjects_.clear();
  // Object 0 never gets a row, as the loop starts at 1. ActiveRowCount is taken from the list
  // straight afterwards, which keeps the equality that ReadyToDraw tests.
  for (int i = 1; i < kObjCount; ++i)
    if (ChartObjects && ChartObjects->IsObjectActive(i) && Positioned(i)) rowObjects_.push_back(i);
  ActiveRowCount = static_cast<int>(rowObjects_.size());
  CellWidth = CellWidthFor(RealRectWidth);
  CellHeight = CellHeightFor(CellWidth, RealRectWidth, RealRectHeight);
}

// ---------------------------------------------------------------------------------------
// Side columns

void TAspectsTable::SideColumnFonts() {
  TFontChangingScope changing(*this);
  SetFontHeight(Font, CellWidth, OffScreenTarget() ? 0.65 : 0.56, CellHeight);
  SetFontHeight(FontOfZodiacGlyph, CellWidth, OffScreenTarget() ? 0.9 : 0.85, CellHeight);
}

void TAspectsTable::PositionColumnFont() {
  if (Printing) return;
  TFontChangingScope changing(*this);
  // A cell height of 10 gives a font height of -6. Printing keeps the font set by SideColumnFonts.
  // Text columns that follow the positions measure with whatever is set here.
  const int h = TruncPixels(0.6 * CellHeight);
  if (Font.Height != -h) Font.Height = -h;
}

namespace {

// The side columns in their order, left to right.
using TSideColumn = int (TAspectsTable::*)(int, bool);
// TabPozycjeBoczne relies on the glyph column being entry 0 when it moves that column to the end.
// Each function takes the left edge and returns the right one, so a hidden column returns x
// unchanged.
constexpr TSideColumn kSideColumns[] = {
    &TAspectsTable::DrawObjectGlyphColumn,        &TAspectsTable::DrawObjectEclLongitudeColumn,
    &TAspectsTable::DrawObjectInSectorColumn,     &TAspectsTable::DrawObjectDwadaColumn,
    &TAspectsTable::DrawObjectEquLongitudeColumn, &TAspectsTable::DrawObjectActualCoordsLongColumn};

}  // namespace

int TAspectsTable::SideColumnsAtLeast() {
  if (!ReadyToDraw()) return 0;
  TGraphStateScope keep(*this);
  SideColumnFonts();
  int x = 0;
  for (const TSideColumn column : kSideColumns) {
    if (column != &TAspectsTable::DrawObjectEclLongitudeColumn) {
      x = (this->*column)(x, true);
      continue;
    }
    // The positions' column is as wide as its widest row: its first row, drawn on the
    // measuring canvas where there is one, or nothing; the columns after it in its font.
    if (!ShowEclipticPos) continue;
    PositionColumnFont();
    // A first row without a position returns x itself, so the width reached so far is kept. Later
    // rows may be wider, which makes the result a lower bound only.
    if (MeasuringCanvas && ActiveRowCount > 0) x = std::max(x, DrawPositionRow(x, 1));
  }
  return x;
}

void TAspectsTable::TabPozycjeBoczne(bool mirror, bool measureOnly) {
  if (!ReadyToDraw()) return;
  SideColumnFonts();
  // Drawn at the right of a mirrored grid, the glyph column comes last.
  const bool glyphLast = mirror && !measureOnly;
  const int f = OriginX;
  int x = f;
  auto run = [&](TSideColumn c) {
    // Each column starts where the last one ended. OriginX is left at the right edge even after a
    // measuring run, and that shift is what DrawGridAndColumns uses.
    OriginX = x;
    x = (this->*c)(x, measureOnly);
  };
  for (size_t i = glyphLast ? 1 : 0; i < std::size(kSideColumns); ++i) run(kSideColumns[i]);
  if (glyphLast) run(kSideColumns[0]);
  const int e = x;
  OriginX = e;

  // The sector column counts in plane 0 only, the same condition its own function uses. Without
  // it, other planes could get frame lines around no column at all.
  const bool anyShown = ShowObjectGlyphAtLeft || ShowEclipticPos || (ObjsInSectorsInfo && PlaneType == 0) ||
                        ShowDwadas || ShowEquatorPos || ShowComputedPos;
  if (measureOnly || !anyShown) return;
  const int dash = LineDash(), bottom = OriginY + ActiveRowCount * CellHeight;
  SetDrawColor(LightFrameColor());
  // One line more than there are rows, for the top and the bottom. The bottom one is drawn again
  // below in the frame colour, so the light lines must come first.
  for (int i = 0; i <= ActiveRowCount; ++i) DrawDash(f, OriginY + i * CellHeight, e, OriginY + i * CellHeight, dash);
  SetDrawColor(FrameColor());
  DrawDash(e, OriginY, e, bottom, dash);
  DrawDash(f, bottom, e, bottom, dash);
}

int TAspectsTable::DrawObjectGlyphColumn(int x, bool measureOnly) {
  if (!ShowObjectGlyphAtLeft || !ReadyToDraw()) return x;
  // The glyph is centred on half the column width: a cell width of 15 makes the column 11 wide and
  // puts the centre 5 in. The middle of row j is its bottom line less half a cell.
  const int width = TruncPixels(0.75 * CellWidth);
  if (measureOnly) return x + width;
  ColumnLine(x);
  SetFontHeight(FontOfObjectGlyph, CellWidth, 1, CellHeight);
  SetTurtleScale(2.0 * cellScale_);
  for (int j = 1; j <= ActiveRowCount; ++j)
    DrawObject(rowObjects_[j - 1], x + TruncPixels(0.375 * CellWidth), OriginY + j * CellHeight - CellHeight / 2, -1,
               false);
  return x + width;
}

int TAspectsTable::DrawObjectEclLongitudeColumn(int x, bool measureOnly) {
  // The width is that of the widest row and is known only once the rows are drawn, so a measuring
  // run returns x.
  if (!ShowEclipticPos || measureOnly || !ReadyToDraw()) return x;
  ColumnLine(x);
  PositionColumnFont();
  UseTextFont(false);
  int end = x;
  for (int j = 1; j <= ActiveRowCount; ++j) end = std::max(end, DrawPositionRow(x, j));
  return end;
}

int TAspectsTable::DrawPositionRow(int x, int j) {
  const int object = rowObjects_[j - 1];
  const double lon = ChartObjects->getObjLongValue(object);
  // Written as a negated test so that NaN is refused along with negative values. The row then
  // stays blank and adds no width.
  if (!(lon >= 0)) return x;
  const bool harmonic = ChartObjects->getHarmonicChart() && ChartObjects->getNHarmonic() > 0;
  UseTextFont(false);
  const int tx = x + TextWidth("B") / 2;
  const int ty = TruncPixels(RowTop(j) + (CellHeight - TextHeight("0")) * 0.625);
  // In a harmonic chart the value is divided by the harmonic number and passed with 360: 90 in
  // harmonic 3 goes in as 30. The test for a number above 0 protects that division. Other charts
  // pass the value undivided, with 30.
  const int after = harmonic ? DrawInfoSign(tx, ty, 360, lon / ChartObjects->getNHarmonic(), true, ShowObjSeconds, 0,
                                            false, false, BlackAndWhiteObjPos, ObjPosStrType)
                             : DrawInfoSign(tx, ty, 30, lon, true, ShowObjSeconds, 1, false, false,
                                            BlackAndWhiteObjPos, ObjPosStrType);
  SetFontColor(CurrentColors->Foreground);
  // A negative speed is backward motion and is marked R; otherwise two blanks take its place. The
  // width of either is part of the returned right edge.
  const std::string mark = ChartObjects->getObjSpeed(object) < 0 ? " R" : "  ";
  DrawTextWin(after, ty, mark);
  return after + TextWidth(mark);
}

bool TAspectsTable::Positioned(int object) const {
  return ChartObjects && ChartObjects->HasPlanePosition(object);
}

TColor TAspectsTable::SectorColor(int object) { return SignColor(SectorOf(object)); }

int TAspectsTable::SectorOf(int object) const {
  return ChartObjects && ChartObjects->getObjLongitude(object) >= 0 ? ChartObjects->getObjInSector(object) : 0;
}

// The caller fixes the width before any row is drawn, so measuring and drawing return the same
// right edge. rowText fills in the text and may move tx; when it returns false the row stays
// blank.
template <typename RowText>
int TAspectsTable::DrawTextColumn(int x, bool measureOnly, bool shown, int width, RowText rowText) {
  if (!shown || !ReadyToDraw()) return x;
  if (measureOnly) return x + width;
  ColumnLine(x);
  SetBrushStyle(host::bsClear);
  UseTextFont(false);
  for (int j = 1; j <= ActiveRowCount; ++j) {
    const int object = rowObjects_[j - 1];
    std::string text;
    int tx = x;
    if (!rowText(object, text, tx)) continue;
    SetFontColor(SectorColor(object));
    DrawTextWin(tx, RowTop(j) + (CellHeight - TextHeight("0")) / 2, text);
  }
  return x + width;
}

int TAspectsTable::DrawObjectInSectorColumn(int x, bool measureOnly) {
  UseTextFont(false);
  const int width = TextWidth("0000");
  return DrawTextColumn(x, measureOnly, ObjsInSectorsInfo && PlaneType == 0, width,
                        [&](int object, std::string& text, int& tx) {
                          // Objects from oAsc to oMC get dashes instead of a sector number. For
                          // the others a sector below 1 means there is none, and the row stays
                          // empty.
                          if (object >= oAsc && object <= oMC) {
                            text = "--";
                          } else {
                            const int sector = SectorOf(object);
                            if (sector < 1) return false;
                            text = " " + std::to_string(sector);
                          }
                          tx = x + (width - TextWidth(text)) / 2;
                          return true;
                        });
}

int TAspectsTable::DrawObjectDwadaColumn(int x, bool measureOnly) {
  if (!ShowDwadas || !ReadyToDraw()) return x;
  SetFontHeight(FontOfZodiacGlyph, CellWidth, 0.75, CellHeight);
  const int width = TruncPixels(0.75 * CellWidth);
  if (measureOnly) return x + width;
  ColumnLine(x);
  for (int j = 1; j <= ActiveRowCount; ++j) {
    const double lon = ChartObjects->getObjLongValue(rowObjects_[j - 1]);
    if (!(lon >= 0)) continue;
    const int sign = TAstroUtil::DwadaFromDeg(lon);
    SetDrawColor(SignColor(sign));
    DrawSign(sign, x + TruncPixels(0.375 * CellWidth), OriginY + j * CellHeight - CellHeight / 2, false);
  }
  return x + width;
}

namespace {

// A coordinate right-aligned to three integer places and four decimals.
template <typename Graph>
bool RightAlignedDegrees(Graph& g, double value, int x, std::string& text, int& tx) {
  if (!(value >= 0)) return false;
  NormalSpac(text, value);
  // All texts end at the same x, one digit plus the width of 000.0000 from the left edge. The
  // columns are 000.000000 wide, two characters more than the number, so about one digit stays
  // free on each side.
  tx = x + g.TextWidth("0") + g.TextWidth("000.0000") - g.TextWidth(text);
  return true;
}

}  // namespace

int TAspectsTable::DrawObjectEquLongitudeColumn(int x, bool measureOnly) {
  UseTextFont(false);
  return DrawTextColumn(x, measureOnly, ShowEquatorPos, TextWidth("000.000000"),
                        [&](int object, std::string& text, int& tx) {
                          return RightAlignedDegrees(*this, ChartObjects->getObjRightAsc(object), x, text, tx);
                        });
}

// Prints the same getObjLongValue as the positions' column, but as plain degrees and without
// dividing by the harmonic number. The column before it reads the right ascension instead.
int TAspectsTable::DrawObjectActualCoordsLongColumn(int x, bool measureOnly) {
  UseTextFont(false);
  return DrawTextColumn(x, measureOnly, ShowComputedPos, TextWidth("000.000000"),
                        [&](int object, std::string& text, int& tx) {
                          return RightAlignedDegrees(*this, ChartObjects->getObjLongValue(object), x, text, tx);
                        });
}

// ---------------------------------------------------------------------------------------
// Bottom sign lines

int TAspectsTable::DrawBootomSignLine(int kind, bool mirror) {
  if (!ReadyToDraw()) return CellHeight;
  // The lines keep their place under the grid in a mirrored table too (the columns of a
  // mirrored grid belong to the same objects); their label then stands at their right end,
  // on the side of the side columns.
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight, dash = LineDash();
  SetFontHeight(Font, CW, 0.5, CH);
  UseTextFont(false);
  const int W = TextWidth("DEKANATB");
  // With 12 rows and a cell width of 15, a mirrored label starts at 180 and its outer line stands
  // at 180 + W. Unmirrored, the label fills the space from -W to 0, left of the grid's first cell.
  const int labelLeft = mirror ? R * CW : -W, outer = mirror ? R * CW + W : -W;
  DrawDashMirror(OriginX, OriginY, labelLeft, (R + 1) * CH, labelLeft + W, (R + 1) * CH, dash, false);
  DrawDashMirror(OriginX, OriginY, outer, R * CH, outer, (R + 1) * CH, dash, false);

  static const int kLabels[3] = {3010, 3011, 3013};
  static const double kGlyphScales[3] = {0.85, 0.8, 0.75};
  const std::string label = kind >= 0 && kind <= 2 ? GetUIString(kLabels[kind]) : " ";
  if (kind >= 0 && kind <= 2) SetFontHeight(FontOfZodiacGlyph, CW, kGlyphScales[kind], CH);
  RysujTextWinMirror(OriginX, OriginY, TruncPixels(labelLeft + TextWidth("B") * 0.5),
                     TruncPixels(R * CH + (CH - TextHeight("0")) * 0.625), 0, 0, label, false);

  for (int q = 1; q <= R; ++q) {
    const double lon = ChartObjects->getObjLongValue(rowObjects_[q - 1]);
    if (lon >= 0) {
      // Signs count from 1: 95 degrees gives 95 / 30 = 3 in whole numbers, plus 1 is sign 4. A
      // kind other than 1 or 2 takes this formula too.
      const int sign = kind == 1   ? ::DecanFromDeg(lon)
                       : kind == 2 ? TAstroUtil::DwadaFromDeg(lon)
                                   : TruncPixels(lon) / 30 + 1;
      SetDrawColor(SignColor(sign));
      DrawSign(sign, TruncPixels(OriginX + (q - 1) * CW + 0.5 * CW), OriginY + R * CH + CH / 2, false);
    }
    SetDrawColor(CurrentColors->Foreground);
    // Each cell draws its bottom and left lines, even when its object has no position; the last
    // right line follows after the loop.
    DrawDashMirror(OriginX, OriginY, (q - 1) * CW, (R + 1) * CH, q * CW, (R + 1) * CH, dash, false);
    DrawDashMirror(OriginX, OriginY, (q - 1) * CW, R * CH, (q - 1) * CW, (R + 1) * CH, dash, false);
  }
  SetDrawColor(CurrentColors->Foreground);
  DrawDashMirror(OriginX, OriginY, R * CW, R * CH, R * CW, (R + 1) * CH, dash, false);
  // Moves the origin below this line, so that the next call puts its own line underneath.
  OriginY += CH;
  return CH;
}

// ---------------------------------------------------------------------------------------
// Mirror helpers

host::TPoint TAspectsTable::MirrorPoint(int ox, int oy, int x, int y, bool mirror) const {
  // Mirroring swaps row and column and rescales, since cells need not be square. With cells of 15
  // by 10, the point (30, 10), corner of column 2 and row 1, becomes (15, 20), corner of column 1
  // and row 2. Both cell sizes must be above 0 before a mirrored call.
  if (!mirror) return {CoordSum(ox, x), CoordSum(oy, y)};
  return {TruncPixels(ox + y * (static_cast<double>(CellWidth) / CellHeight)),
          TruncPixels(oy + x * (static_cast<double>(CellHeight) / CellWidth))};
}

void TAspectsTable::DrawDashMirror(int ox, int oy, int x1, int y1, int x2, int y2, int dash, bool mirror) {
  const host::TPoint a = MirrorPoint(ox, oy, x1, y1, mirror), b = MirrorPoint(ox, oy, x2, y2, mirror);
  DrawDash(a.x, a.y, b.x, b.y, dash);
}

void TAspectsTable::DrawBoxMirror(int ox, int oy, int x1, int y1, int x2, int y2, int frameWidth, int frameHeight,
                                  bool mirror) {
  const host::TPoint a = MirrorPoint(ox, oy, x1, y1, mirror), b = MirrorPoint(ox, oy, x2, y2, mirror);
  // Transposed, the frame's width and height change places too.
  DrawBox(a.x, a.y, b.x, b.y, mirror ? frameHeight : frameWidth, mirror ? frameWidth : frameHeight);
}

namespace {

// Where a text of a cell goes: the corner transposed when mirrored, the offset kept.
host::TPoint CellTextPoint(int ox, int oy, int x, int y, int dx, int dy, int cw, int ch, bool mirror) {
  // The offset is neither swapped nor scaled, so a text keeps its gap from the corner. With cells
  // of 15 by 10, corner (30, 10) and offset (2, 3) give (17, 23) from the origin when mirrored.
  if (!mirror) return {TAstrologyGraph::CoordSum(ox, x, dx), TAstrologyGraph::CoordSum(oy, y, dy)};
  return {TruncPixels(static_cast<double>(cw) / ch * y + ox + dx),
          TruncPixels(static_cast<double>(ch) / cw * x + oy + dy)};
}

}  // namespace

int TAspectsTable::RysujTextFixedWinMirror(int ox, int oy, int x, int y, int dx, int dy, const std::string& text,
                                           bool mirror) {
  const host::TPoint p = CellTextPoint(ox, oy, x, y, dx, dy, CellWidth, CellHeight, mirror);
  return DrawTextFixedWin(p.x, p.y, text);
}

int TAspectsTable::RysujTextWinMirror(int ox, int oy, int x, int y, int dx, int dy, const std::string& text,
                                      bool mirror) {
  const host::TPoint p = CellTextPoint(ox, oy, x, y, dx, dy, CellWidth, CellHeight, mirror);
  return DrawTextWin(p.x, p.y, text);
}

// ---------------------------------------------------------------------------------------
// Frame

void TAspectsTable::DrawEdge() {
  try {
    if (!ShowEdge) return;
    SetDrawColor(FrameColor());
    // Pixels count from 0, so a size of 360 by 240 has its last column at 359 and its last row at
    // 239. Each line starts at the corner where the previous one ended, and the fourth closes the
    // frame at the top left.
    const int dash = LineDash(), r = Width - 1, b = Height - 1;
    DrawDash(0, 0, 0, b, dash);
    DrawDash(0, b, r, b, dash);
    DrawDash(r, b, r, 0, dash);
    DrawDash(r, 0, 0, 0, dash);
  } catch (...) {
    utl_AddErrLogLine("TAspectsTable::DrawEdge() --> failed!");
  }
}
