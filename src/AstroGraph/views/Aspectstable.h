// TAspectsTable: the aspect table of one chart. A block of side columns (object glyph,
// position, sector, dwad, right ascension, decimal position), the lower-triangle aspect grid
// with the object glyphs on its diagonal, up to three bottom lines of sign, decan and dwad
// glyphs, footnotes, and a table that counts the objects by element and quality. The table
// observes its chart and owns its aspect finder; a paint leaves the chart's activation as it
// found it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AstroGraph/Custwhel.h"
#include "AstroGraph/views/Aspectstablebase.h"
#include "houses/Planes.h"

class TChartObjects;
class TChartAspects;

class TAspectsTable : public TAspectsTableBase {
 public:
  // A 360 x 240 table without a chart.
  explicit TAspectsTable(host::TComponent* owner);
  // A table of the chart (may be null), sized as the drawing base sets it.
  TAspectsTable(host::TComponent* owner, TChartObjects* chart);
  ~TAspectsTable() override;

  // --- Fields ---
  // Active objects with a position.
  int ActiveRowCount = 0;
  TChartObjects* ChartObjects = nullptr;  // not owned; the table observes it
  std::unique_ptr<TChartAspects> OwnAspects;
  int SignOrSectorOfObject[99] = {};
  TPlaneType PlaneType = 0;
  bool PercentAspectShow = true;
  bool ShowObjectGlyphAtLeft = true;
  bool ShowEclipticPos = true;
  bool ShowEquatorPos = false;
  bool ShowComputedPos = false;
  bool ObjsInSectorsInfo = false;
  bool ShowDwadas = false;
  bool ZywiolyYangYin = false;
  bool ShowAspectCells = true;
  bool ShowDiagonalMarkerObjects = true;
  int AddToDiagGlyphX = 0, AddToDiagGlyphY = 0;
  bool ShowAspOrbMark = true;
  bool ShowAppSepMark = true;
  bool ShowInfoAtBottom = true;
  bool ShowCopyrightInfo = true;
  bool ShowQlityElemTable = true;
  int TightAspectsPromil = 250;
  bool OnlyTightAspects = false;
  TTightAspectType TightAspectType = tatPercentOfOrb;
  bool ShowEdge = false;
  bool Mirror = false;
  bool MirrorPrepare = false;
  bool ShowCommentary = true;
  double OrbTextScale = 0.5;
  double Test1 = 0.0, Test2 = 0.0;
  double ObjectGlyphScale = 1.0;
  double AspectGlyphScale = 1.0;
  bool ShowBottomSign = false, ShowBottomDecan = false, ShowBottomDwada = true;
  bool ShowWWWAddressOnPrintouts = false;

  // --- Cell geometry (whole pixels) ---
  // The side of a grid cell for a design rectangle W wide: W x 1.2 / 18 as the extended
  // product gives it, which falls just short at every positive multiple of 15.
  static int CellWidthFor(int designWidth);
  // trunc(cellWidth x 0.707106781 x designHeight / designWidth); 0 for an empty design.
  static int CellHeightFor(int cellWidth, int designWidth, int designHeight);

  void InitTAspectsTable();
  // Side columns, grid and element table of the chart, then the frame.
  void Paint() override;
  void RysujTabelaAspekty(bool mirror, bool mirrorPrepare);
  // The chart's values in the table's plane and the objects the table shows.
  virtual void InitDrawObjects();
  // The design rectangle, the number of rows and the cell size.
  virtual void TabUstawWartosci();
  virtual void TabPozycjeBoczne(bool mirror, bool measureOnly);
  // The grid with its lines, bottom sign lines and footnotes; OriginX then stands at the
  // grid's right edge.
  virtual void TablicaAspektow(bool mirror);
  // Two element tables side by side, by sign and by sector.
  virtual void DrawChartElementsQualities();
  using TAstrologyGraph::DrawEdge;
  // The frame around the control, when ShowEdge is set.
  virtual void DrawEdge();
  virtual void SetChartObjects(TChartObjects* chart);
  // Copies the aspect set's orbs, kinds and pair matrix into the table's own.
  virtual void SetChartAspects(const TChartAspects* aspects);
  virtual void SetPlaneType(TPlaneType plane);
  virtual void SetOnlyTightAspects(bool v);
  virtual void SetTightAspectType(TTightAspectType v);
  void setParallel(bool v) override;

  // --- Setters that invalidate only on a change ---
  void SetShowDwadas(bool v);
  void SetShowBottomSign(bool v);
  void SetShowBottomDecan(bool v);
  void SetShowBottomDwada(bool v);
  void SetZywiolyYangYin(bool v);
  void SetShowEdge(bool v);
  // --- ... and every time ---
  void SetShowAspectCells(bool v);
  void SetShowDiagonalMarkerObjects(bool v);
  void SetAddToDiagGlyphX(int v);
  void SetAddToDiagGlyphY(int v);
  void SetShowAspOrbMark(bool v);
  void SetShowAppSepMark(bool v);
  void SetShowInfoAtBottom(bool v);
  void SetShowCopyrightInfo(bool v);
  void SetShowQlityElemTable(bool v);
  void SetTightAspectsPromil(int v);
  void SetPercentAspectShow(bool v);
  void SetShowObjectGlyphAtLeft(bool v);
  void SetShowEclipticPos(bool v);
  void SetShowEquatorPos(bool v);
  void SetShowComputedPos(bool v);
  void SetObjsInSectorsInfo(bool v);
  void SetMirror(bool v);
  void SetMirrorPrepare(bool v);
  void SetShowCommentary(bool v);
  void SetOrbTextScale(double v);
  void SetTest1(double v);
  void SetTest2(double v);
  void SetObjectGlyphScale(double v);
  void SetAspectGlyphScale(double v);

  // The chart's date, zone and day lines, right-aligned at x.
  void DrawDateTimeDstLine(int x, int y);

  // --- Side columns: each starts at x and returns where the next one starts ---
  int DrawObjectGlyphColumn(int x, bool measureOnly);
  int DrawObjectEclLongitudeColumn(int x, bool measureOnly);
  // Row j of the positions' column starting at x; returns where its text ends (x without a
  // position).
  int DrawPositionRow(int x, int j);
  int DrawObjectInSectorColumn(int x, bool measureOnly);
  int DrawObjectDwadaColumn(int x, bool measureOnly);
  int DrawObjectEquLongitudeColumn(int x, bool measureOnly);
  int DrawObjectActualCoordsLongColumn(int x, bool measureOnly);
  // One line of sign (kind 0), decan (1) or dwad (2) glyphs under the grid, one cell per
  // grid column; OriginY moves one row down. Returns the cell height.
  int DrawBootomSignLine(int kind, bool mirror);

  // --- Grid cells ---
  // The aspect glyph of a cell (column and row from 0).
  void DrawAspectInTable(int aspect, int column, int row, bool mirror);
  // The arc text of a cell (row and column from 1).
  // Moved by (dx, dy) and with its font scaled when it must keep clear of the cell's texts.
  void DrawAspectArc(int columnObject, int rowObject, bool mirror, int row, int column, int dx = 0, int dy = 0,
                     double scale = 1.0);

  // --- Element and quality tables ---
  void DrawTableQualitiesElements();
  // One table at (x, y): kind 0 counts every object, kind 8 objects 0..12.
  void RysujTabelaZywiolyJakosci(int kind, int x, int y, int width, int height);
  void DrawSingleQARow(int kind, int row, int bodyHeight, int bodyWidth, int bodyTop, int bodyLeft);

  // --- Mirror helpers: points relative to (ox, oy); mirrored, every point is transposed ---
  void DrawDashMirror(int ox, int oy, int x1, int y1, int x2, int y2, int dash, bool mirror);
  void DrawBoxMirror(int ox, int oy, int x1, int y1, int x2, int y2, int frameWidth, int frameHeight, bool mirror);
  // The point (ox + x, oy + y); mirrored, (x, y) transposed in cell units.
  host::TPoint MirrorPoint(int ox, int oy, int x, int y, bool mirror) const;
  // Mirrored, the cell corner (x, y) is transposed, the offset (dx, dy) is not.
  int RysujTextFixedWinMirror(int ox, int oy, int x, int y, int dx, int dy, const std::string& text, bool mirror);
  int RysujTextWinMirror(int ox, int oy, int x, int y, int dx, int dy, const std::string& text, bool mirror);

  // The objects of the rows (and columns) of the last paint, in order.
  const std::vector<int>& RowObjects() const { return rowObjects_; }

 protected:
  // The colours of the frame and of the light frame lines.
  TColor FrameColor() const;
  TColor LightFrameColor() const;
  // Lines are dotted when the colour set draws without colours.
  int LineDash() const;
  // A full-length vertical line at x over the rows, in the frame colour.
  void ColumnLine(int x);
  // The state a paint sets up (chart, aspect finder, rows, cells of a pixel or more): the
  // drawing parts called on their own draw nothing without it.
  bool ReadyToDraw() const;
  // The object has a position (in the table's plane too): only such objects get a row.
  bool Positioned(int object) const;
  // Top of row j (1..ActiveRowCount).
  int RowTop(int j) const { return OriginY + (j - 1) * CellHeight; }

  // Where the table fits its control: the cell width, where its side columns and grid start,
  // and whether the footnotes and the element table have room.
  struct TFit {
    int cellWidth = 0;
    int insetX = 0, insetY = 0;
    bool footnotes = true, elements = true;
  };
  // The measuring run: the table drawn onto a canvas that notes where its ink would land,
  // for the widest cells, from the design's down, with which every part lands inside the
  // control and clear of the element table; parts that fit at no size (the footnotes, then
  // the element table) are left out. None when nothing fits. What stays within a cell's
  // lines is not drawn in it.
  virtual std::optional<TFit> MeasureFit(bool mirror, bool mirrorPrepare);

 private:
  class TFitSearch;
  void DrawGridCell(int k, int s, bool mirror);
  // What a lower-triangle cell leaves for the cells after it without drawing it: the stroke
  // scale of a cell with content (the next diagonal glyph's place depends on it) and the clear
  // brush of a cell that reaches its texts.
  void PassGridCell(int k, int s);
  // The aspect a cell shows (0 for none) and whether its aspect is tight.
  int CellAspect(int column, int row) const;
  bool TightAspect(int aspect, int column, int row) const;
  // The orb number and the applying letter of a cell (each shown or not), their boxes
  // relative to its corner; aspect is set when the cell's pair has an aspect.
  struct TCellTexts {
    bool aspect = false;
    bool orb = false, letter = false;
    std::string orbText, letterText;
    int orbFont = 0, letterFont = 0;
    host::TRect orbBox, letterBox;
    TColor color = 0;
    std::vector<host::TRect> Boxes(host::TPoint corner) const;
  };
  // Right-aligned at the cell's top (the letter) and bottom (the orb), one clear of the other.
  TCellTexts LayoutCellTexts(int k, int s);
  void DrawCellTexts(const TCellTexts& texts, host::TPoint corner);
  // The top-left corner of cell (k, s); mirrored, transposed.
  host::TPoint CellCorner(int k, int s, bool mirror) const;
  void DrawAspectGlyph(int aspect, int column, int row, bool mirror, int dx, int dy, double scale);
  // The lines of the grid's rows and columns, and the bottom sign lines under it.
  void DrawGridRules(bool mirror);
  void DrawBottomLines(bool mirror);
  void DrawFootnotes();
  // Everything after the cell size: side columns, grid, element table.
  void DrawParts(bool mirror, bool mirrorPrepare);
  // The side columns and the grid with its lines, bottom lines and footnotes.
  void DrawGridAndColumns(bool mirror, bool mirrorPrepare);
  // The element table starts from the drawing state the parts started from, in the text font
  // the grid left and with the stroke scale of the grid's glyphs.
  void EnterElementTable(const TGraphDrawState& start);
  // The element table in the drawing state as it stands.
  void DrawElements();
  // The cells of the measured fit (or those of the design where nothing is measured); false,
  // with a log line, when nothing fits.
  bool FitToControl(bool mirror, bool mirrorPrepare);
  bool footnotesFit_ = true, elementsFit_ = true;
  // The share of the design's cell width the cells were shrunk to; stroke glyphs follow it.
  double cellScale_ = 1.0;
  // Where the side columns and the grid start.
  int insetX_ = 0, insetY_ = 0;
  // The common frame of a text column: nothing when hidden, the width when measuring, else
  // the column's line, a clear brush and the text of each row (text and x for an object).
  template <typename RowText>
  int DrawTextColumn(int x, bool measureOnly, bool shown, int width, RowText rowText);
  // The fonts the side columns start with, and the text font the positions' column sets.
  void SideColumnFonts();
  void PositionColumnFont();
  // No more than the width the side columns take when drawn, measured without drawing them
  // (but the first row of the positions, on a measuring canvas).
  int SideColumnsAtLeast();
  // Colour of a row's text in the sector and coordinate columns.
  TColor SectorColor(int object);
  // The object's sector; 0 for an object without a position.
  int SectorOf(int object) const;
  // SignOrSectorOfObject as the sign of each object's longitude (by the given reading; 0
  // without a position), or as its sector.
  void FillSignsOfObjects(double (TChartObjects::*longitude)(int) const);
  void FillSectorsOfObjects();
  std::vector<int> rowObjects_;
};
