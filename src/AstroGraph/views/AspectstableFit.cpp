// TAspectsTable: fitting the table into its control. The parts are first drawn onto a canvas
// that only notes where ink would land (the contents of the grid's cells, which stay within
// the cells' lines, are left out); the cells are the widest, from the design's down, with
// which the table's parts land inside the control and clear of the element table.
//
// Each cell width is tried once for each placement and state of the footnotes: the side
// columns and the grid are measured once and kept, and the element table, which depends only
// on the text font and stroke scale it starts with, once for each of them. Where the grid
// ends with its footnotes, the text font the element table starts with is the footnotes' own,
// found without drawing the rest: a width at which the element table alone leaves the
// control fails without drawing the grid, and footnotes wider than the control rule out every
// width that keeps them.
//
// A width that fails is given up at the first box that rules it out: one past the control's
// right or bottom edge (moving the table in cannot bring it back), or, where the element
// table is measured first, one on the element table wherever the table could be moved in.
// Most widths above the one that fits fail early: the rows overrun the bottom with the first
// line drawn, or the top rows run into the element table with the side columns. Before any
// run, a width is ruled out by lines every run draws at places known from the cell size and
// the side columns' least width: the grid's right end past the control's edge, the stair
// over a diagonal cell on the element table or a footnote on it or past an edge at every
// move. The measuring canvas notes a dotted row or column line as one box.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "AstroGraph/views/Aspectstable.h"
#include "core/Displog.h"
#include "platform/MeasuringCanvas.h"

namespace {

bool Inside(const std::vector<host::TRect>& boxes, int width, int height) {
  const host::TRect control{0, 0, width, height};
  return std::all_of(boxes.begin(), boxes.end(), [&](const host::TRect& b) { return control.Holds(b); });
}

host::TRect ExtentOf(const std::vector<host::TRect>& boxes) {
  host::TRect all;
  for (const host::TRect& b : boxes) all = all.United(b);
  return all;
}

}  // namespace

// One search for the widest cells that fit, over the runs it has measured.
class TAspectsTable::TFitSearch {
 public:
  TFitSearch(TAspectsTable& table, const host::TCanvas& first, bool mirror, bool mirrorPrepare)
      : t_(table),
        ink_(first, true),
        mirror_(mirror),
        mirrorPrepare_(mirrorPrepare),
        start_(table),
        font_(table.Font),
        color_(table.CurrentColors ? table.CurrentColors->CurrentColor : 0),
        design_(table.CellWidth),
        canvas_{ink_.Pen, ink_.Brush, ink_.Font, ink_.GetTextAlign(), ink_.PenPos()} {
    ink_.SetJoinDots(true);
  }

  // The widest cells that fit, the parts that fit at no size left out. With footnote reading
  // on, a grid whose element table did not start as its footnotes left it sets
  // FootnotesMisread and the search ends without a fit.
  std::optional<TFit> Run(bool footnoteReading) {
    reading_ = footnoteReading;
    misread_ = false;
    int narrowest = 1;
    while (narrowest <= design_ && CellHeightFor(narrowest, t_.RealRectWidth, t_.RealRectHeight) < 1) ++narrowest;
    for (const TFit stage : {TFit{.footnotes = true, .elements = true}, TFit{.footnotes = false, .elements = true},
                             TFit{.footnotes = false, .elements = false}}) {
      if (design_ < narrowest) break;
      if (reading_ && FootnotesWiderThanControl(stage)) continue;
      for (int cw = design_; cw >= narrowest; --cw) {
        if (std::optional<TFit> fit = FitAt(cw, stage)) return fit;
        if (misread_) return std::nullopt;
      }
    }
    return std::nullopt;
  }
  bool FootnotesMisread() const { return misread_; }

 private:
  // What the element table starts from: the whole drawing state, the text font (its colour
  // aside) and what it takes from the canvas as it finds it.
  struct TElementStart {
    TGraphDrawState state;
    host::TFontDesc font;
    host::TPenStyle penStyle = host::psSolid;
    int textAlign = 0;
    bool operator==(const TElementStart&) const = default;
  };
  // How a run of the side columns and the grid ended: drawn whole, or given up at a box
  // outside the control or on the element table.
  enum class TEnd { Whole, Outside, OnElements };
  // The side columns and the grid measured at one placement. A run given up has noted the
  // boxes up to the one that ended it, and no element start.
  struct TGrid {
    std::vector<host::TRect> boxes;
    bool unbounded = false;
    TElementStart elements;
    TEnd end = TEnd::Whole;
    host::TRect table;  // the element table's extent a run given up on it was held to
  };
  struct TCanvasState {
    host::TPen pen;
    host::TBrush brush;
    host::TFontDesc font;
    int textAlign;
    host::TPoint penPos;
  };

  // The cells cw wide fit, at their place or moved in: glyphs that fill their cells may
  // reach a pixel or two past the control's top or left edge, and the label cell of the
  // bottom sign lines past its left edge where the side columns are narrower than it.
  //
  // The element table is measured before the grid (where its start is read from the
  // footnotes) at the design's width, and at every width once one has failed late or the table
  // alone left the control, so that the next ones can fail on it early; widths that fail with
  // their first box are tried without it.
  std::optional<TFit> FitAt(int cw, TFit stage) {
    stage.cellWidth = cw;
    if (PastTheRightEdge(cw)) return RuledOutBeforeTheGrid();
    const bool elements = stage.elements && t_.ShowQlityElemTable;
    const int cellHeight = CellHeightFor(cw, t_.RealRectWidth, t_.RealRectHeight);
    host::TRect table;
    if (reading_ && elements && (tableFirst_ || cw == design_)) {
      const std::vector<host::TRect>& boxes = ElementBoxes(FootnotesStart(cw, stage));
      if (!Inside(boxes, t_.Width, t_.Height)) return RuledOutBeforeTheGrid();
      table = ExtentOf(boxes);
      if (StairOnTheTable(cw, cellHeight, table) || FootnotesOnTheTable(cw, cellHeight, stage, table))
        return RuledOutBeforeTheGrid();
    }
    const host::TPoint farthest = Farthest(cellHeight);
    const TGrid* grid = Grid(cw, stage, 0, 0, table, farthest);
    if (!grid) return std::nullopt;
    if (grid->end == TEnd::Whole || grid->boxes.size() > 1) tableFirst_ = true;
    if (grid->end != TEnd::Whole) return std::nullopt;
    if (Fits(*grid, elements)) return stage;
    const host::TRect extent = ExtentOf(grid->boxes);
    const int left = std::max(0, -extent.left), top = std::max(0, -extent.top);
    if (!(left || top) || left >= t_.Width / 4 || top >= cellHeight) return std::nullopt;
    if (MovedInFails(*grid, elements, {left, top})) return std::nullopt;
    grid = Grid(cw, stage, left, top, table, {0, 0});
    if (!grid || grid->end != TEnd::Whole || !Fits(*grid, elements)) return std::nullopt;
    stage.insetX = left;
    stage.insetY = top;
    return stage;
  }

  // A width ruled out before its grid was drawn: the widths after it have the element table
  // measured first.
  std::nullopt_t RuledOutBeforeTheGrid() {
    tableFirst_ = true;
    return std::nullopt;
  }

  // Some widths are ruled out by what every run draws whatever the cells hold, where the side
  // columns and the grid are drawn unmirrored: the grid starts right of the side columns, which
  // are at least SideColumns wide, and the footnotes follow the grid and its bottom lines.
  bool GridUnmirrored() const {
    return !mirror_ && !mirrorPrepare_ && t_.ShowAspectCells && t_.OwnAspects && t_.ChartObjects &&
           t_.ActiveRowCount == static_cast<int>(t_.RowObjects().size());
  }
  // A grid of two rows or more has lines, and a drawing pen leaves ink at each end of a solid
  // line and at the start of a dotted one (its last dot lies less than a period before its end).
  // No dot is drawn past 65,536 pixels: on a control up to half that, the lines the rules name
  // lie within that window, or lines beside them leave the control there.
  bool LinesKnown() const {
    return GridUnmirrored() && t_.ActiveRowCount >= 2 && canvas_.pen.Style != host::psClear &&
           (t_.LineDash() == 0 || (t_.Width <= 32768 && t_.Height <= 32768));
  }
  // The side columns' least width with cells cw wide, measured once a width.
  long long SideColumns(int cw) {
    auto it = sides_.find(cw);
    if (it == sides_.end()) {
      Start(cw, TFit{}, 0, 0);
      it = sides_.emplace(cw, t_.SideColumnsAtLeast()).first;
    }
    return it->second;
  }
  // How far before its end a line's last ink may lie.
  long long DotShortfall() const { return t_.DotGap(t_.LineDash()); }

  // The grid's last column line, or the bottom lines' right end where they are shown, at or
  // past the control's right edge: no move brings it back.
  bool PastTheRightEdge(int cw) {
    if (!LinesKnown()) return false;
    const int rows = t_.ActiveRowCount;
    const bool bottomLines = t_.ShowBottomSign || t_.ShowBottomDecan || t_.ShowBottomDwada;
    return SideColumns(cw) + static_cast<long long>(bottomLines ? rows : rows - 1) * cw >= t_.Width;
  }

  // The line over row s + 1's diagonal cell, from x = (s - 1) cw to s cw right of the side
  // columns at y = s ch, for s below the last row. Where, at every move down, it stands within
  // the element table's height and reaches past the table's left side, it ends on the table
  // or, starting right of the table, past the control's right edge (the table reaching within
  // a cell of that edge), whatever the side columns' width and the move right.
  bool StairOnTheTable(int cw, int cellHeight, const host::TRect& table) {
    if (table.Empty() || !LinesKnown()) return false;
    const long long reach = static_cast<long long>(cw) - DotShortfall() + 1;
    if (table.right + reach <= t_.Width) return false;
    const long long sides = SideColumns(cw);
    for (int s = 1; s < t_.ActiveRowCount; ++s) {
      const long long y = static_cast<long long>(s) * cellHeight;
      if (y < table.top || y + cellHeight - 1 >= table.bottom) continue;
      if (sides + static_cast<long long>(s - 1) * cw + reach > table.left) return true;
    }
    return false;
  }

  // The footnotes stand below the grid and its bottom lines, at x = 2 whatever the cells: a
  // line of theirs that would rule the width out as a run's first box rules it out wherever
  // the table is moved.
  bool FootnotesOnTheTable(int cw, int cellHeight, const TFit& stage, const host::TRect& table) {
    if (table.Empty() || !stage.footnotes || !GridUnmirrored()) return false;
    const int below = (t_.ShowBottomSign + t_.ShowBottomDecan + t_.ShowBottomDwada) * cellHeight;
    for (const host::TRect& b : Footnotes(cw, stage).lines)
      if (!b.Empty() && Verdict(b.Moved(0, below), 0, 0, table, Farthest(cellHeight)) != TEnd::Whole) return true;
    return false;
  }

  // Moved in, the table stands at most this far right and down.
  host::TPoint Farthest(int cellHeight) const { return {t_.Width / 4 - 1, cellHeight - 1}; }

  // Whether a box of a run at (left, top) rules out its width, and how: at (0, 0) only where
  // no move of up to `farthest` to the right and down would help (each coordinate of a run
  // moved in moves by the move or by one less), elsewhere anywhere outside the control or on
  // the element table (none where the table is empty).
  TEnd Verdict(const host::TRect& b, int left, int top, const host::TRect& table, host::TPoint farthest) const {
    if (!(left || top)) {
      if (b.right > t_.Width || b.bottom > t_.Height) return TEnd::Outside;
      const bool onTable = !table.Empty() && b.left + farthest.x < table.right && table.left < b.right &&
                           b.top + farthest.y < table.bottom && table.top < b.bottom;
      return onTable ? TEnd::OnElements : TEnd::Whole;
    }
    if (!host::TRect{0, 0, t_.Width, t_.Height}.Holds(b)) return TEnd::Outside;
    return !table.Empty() && b.Hits(table) ? TEnd::OnElements : TEnd::Whole;
  }

  // Every box inside the control, and nothing of the grid under the element table.
  bool Fits(const TGrid& grid, bool elements) {
    if (grid.unbounded || !Inside(grid.boxes, t_.Width, t_.Height)) return false;
    if (!elements) return true;
    const std::vector<host::TRect>& table = ElementBoxes(grid.elements);
    if (!Inside(table, t_.Width, t_.Height)) return false;
    const host::TRect extent = ExtentOf(table);
    if (extent.Empty()) return true;
    return std::none_of(grid.boxes.begin(), grid.boxes.end(), [&](const host::TRect& b) { return b.Hits(extent); });
  }

  // Whether the run moved in by `move` fails as this run at (0, 0) shows: each of its boxes
  // moves by the move or by one less, and one that stays outside the control or on the element
  // table at every such move fails it, as does an element table outside the control.
  bool MovedInFails(const TGrid& grid, bool elements, host::TPoint move) {
    host::TRect extent;
    if (elements) {
      const std::vector<host::TRect>& table = ElementBoxes(grid.elements);
      if (!Inside(table, t_.Width, t_.Height)) return true;
      extent = ExtentOf(table);
    }
    return grid.unbounded || std::any_of(grid.boxes.begin(), grid.boxes.end(), [&](const host::TRect& b) {
             return Verdict(b, 0, 0, extent, move) != TEnd::Whole;
           });
  }

  // The drawing state and canvas the parts start from, with cells cw wide at (left, top).
  void Start(int cw, const TFit& stage, int left, int top) {
    static_cast<TGraphDrawState&>(t_) = start_;
    t_.MeasuringCanvas = &ink_;
    t_.Font = font_;
    if (t_.CurrentColors) t_.CurrentColors->CurrentColor = color_;
    ink_.Pen = canvas_.pen;
    ink_.Brush = canvas_.brush;
    ink_.Font = canvas_.font;
    ink_.SetTextAlign(canvas_.textAlign);
    ink_.MoveTo(canvas_.penPos.x, canvas_.penPos.y);
    ink_.Clear();
    t_.CellWidth = cw;
    t_.CellHeight = CellHeightFor(cw, t_.RealRectWidth, t_.RealRectHeight);
    t_.cellScale_ = static_cast<double>(cw) / design_;
    t_.footnotesFit_ = stage.footnotes;
    t_.elementsFit_ = stage.elements;
    t_.insetX_ = t_.OriginX = left;
    t_.insetY_ = t_.OriginY = top;
  }

  // Where the element table would start, as the drawing stands.
  TElementStart ElementStart() {
    t_.EnterElementTable(start_);
    TElementStart s{t_, t_.Font, ink_.Pen.Style, ink_.GetTextAlign()};
    s.state.MeasuringCanvas = nullptr;
    s.font.Color = 0;
    return s;
  }

  // The run of the side columns and the grid with cells cw wide at (left, top), given up at
  // the first box that rules the width out (an empty table: none on the element table).
  const TGrid* Grid(int cw, const TFit& stage, int left, int top, const host::TRect& table, host::TPoint farthest) {
    const auto key = std::make_tuple(cw, left, top, stage.footnotes);
    auto it = grids_.find(key);
    // A run given up on the element table holds for that table alone.
    if (it != grids_.end() && it->second.end == TEnd::OnElements && !(it->second.table == table)) {
      grids_.erase(it);
      it = grids_.end();
    }
    if (it == grids_.end()) {
      Start(cw, stage, left, top);
      TGrid g;
      ink_.StopWhen([&](const host::TRect& b) {
        g.end = Verdict(b, left, top, table, farthest);
        return g.end != TEnd::Whole;
      });
      try {
        t_.DrawGridAndColumns(mirror_, mirrorPrepare_);
        g.elements = ElementStart();
      } catch (const host::TMeasuringCanvas::TStopped&) {
        if (g.end == TEnd::OnElements) g.table = table;
      }
      ink_.StopWhen(nullptr);
      g.boxes = ink_.Boxes();
      g.unbounded = ink_.Unbounded();
      it = grids_.emplace(key, std::move(g)).first;
    }
    // The footnotes were read right, or every width they ruled out is tried again.
    if (it->second.end == TEnd::Whole && reading_ && t_.ShowQlityElemTable && stage.elements &&
        !(it->second.elements == FootnotesStart(cw, stage))) {
      misread_ = true;
      return nullptr;
    }
    return &it->second;
  }

  // The element table's start where the grid ends with its footnotes: drawn alone, they
  // leave the text font the element table starts with. Each line's text without its cell
  // (whatever the brush) is kept, the grid and its bottom lines at the top.
  struct TFootnotes {
    TElementStart elements;
    std::vector<host::TRect> lines;
  };
  const TFootnotes& Footnotes(int cw, const TFit& stage) {
    const auto key = std::make_pair(cw, stage.footnotes);
    auto it = footnotes_.find(key);
    if (it == footnotes_.end()) {
      Start(cw, stage, 0, 0);
      ink_.Brush.SetStyle(host::bsClear);
      t_.DrawFootnotes();
      std::vector<host::TRect> lines = ink_.Boxes();
      it = footnotes_.emplace(key, TFootnotes{ElementStart(), std::move(lines)}).first;
    }
    return it->second;
  }
  const TElementStart& FootnotesStart(int cw, const TFit& stage) { return Footnotes(cw, stage).elements; }

  // The footnotes stand at x = 2 in a font of their own whatever the cells: where their text
  // leaves the control on a side, it does so at every width.
  bool FootnotesWiderThanControl(const TFit& stage) {
    if (!stage.footnotes) return false;
    const host::TRect text = ExtentOf(Footnotes(design_, stage).lines);
    return !text.Empty() && (text.left < 0 || text.right > t_.Width);
  }

  const std::vector<host::TRect>& ElementBoxes(const TElementStart& s) {
    for (const auto& [start, boxes] : elements_)
      if (start == s) return boxes;
    static_cast<TGraphDrawState&>(t_) = s.state;
    t_.MeasuringCanvas = &ink_;
    t_.Font = s.font;
    ink_.Pen.Style = s.penStyle;
    ink_.SetTextAlign(s.textAlign);
    ink_.Clear();
    t_.DrawElements();
    // Something whose ink cannot be told puts the table outside any control.
    std::vector<host::TRect> boxes = ink_.Boxes();
    if (ink_.Unbounded()) boxes.push_back({-1, -1, 0, 0});
    elements_.emplace_back(s, std::move(boxes));
    return elements_.back().second;
  }

  TAspectsTable& t_;
  host::TMeasuringCanvas ink_;
  const bool mirror_, mirrorPrepare_;
  const TGraphDrawState start_;
  const host::TFontDesc font_;
  const TColor color_;
  const int design_;
  const TCanvasState canvas_;
  bool reading_ = false, misread_ = false;
  // The element table is measured before each grid from now on.
  bool tableFirst_ = false;
  std::map<std::tuple<int, int, int, bool>, TGrid> grids_;
  std::map<std::pair<int, bool>, TFootnotes> footnotes_;
  std::map<int, long long> sides_;
  std::deque<std::pair<TElementStart, std::vector<host::TRect>>> elements_;
};

bool TAspectsTable::FitToControl(bool mirror, bool mirrorPrepare) {
  footnotesFit_ = elementsFit_ = true;
  cellScale_ = 1.0;
  insetX_ = insetY_ = 0;
  // A printed table is laid out on the page.
  if (Printing) return true;
  Target first;
  if (!FirstTarget(first)) return true;
  const int designCellWidth = CellWidth;
  const std::optional<TFit> fit = MeasureFit(mirror, mirrorPrepare);
  if (!fit || fit->cellWidth < 1 || designCellWidth < 1) {
    OriginX = OriginY = 0;
    utl_AddErrLogLine("TAspectsTable: the table does not fit its control of " + std::to_string(Width) + " x " +
                      std::to_string(Height) + " pixels");
    return false;
  }
  footnotesFit_ = fit->footnotes;
  elementsFit_ = fit->elements;
  insetX_ = OriginX = fit->insetX;
  insetY_ = OriginY = fit->insetY;
  CellWidth = fit->cellWidth;
  CellHeight = CellHeightFor(fit->cellWidth, RealRectWidth, RealRectHeight);
  cellScale_ = static_cast<double>(fit->cellWidth) / designCellWidth;
  return true;
}

std::optional<TAspectsTable::TFit> TAspectsTable::MeasureFit(bool mirror, bool mirrorPrepare) {
  Target first;
  if (!FirstTarget(first) || CellWidth < 1) return std::nullopt;
  TGraphStateScope keep(*this);
  struct TKeep {
    TAspectsTable& t;
    int cellWidth, cellHeight, originX, originY;
    ~TKeep() {
      t.CellWidth = cellWidth;
      t.CellHeight = cellHeight;
      t.OriginX = originX;
      t.OriginY = originY;
      t.footnotesFit_ = t.elementsFit_ = true;
      t.cellScale_ = 1.0;
      t.insetX_ = t.insetY_ = 0;
    }
  } keepCells{*this, CellWidth, CellHeight, OriginX, OriginY};
  // The footnotes are read where they end the grid, as they do in an unmirrored table with
  // its cells.
  const bool footnotesLast = !mirror && !mirrorPrepare && ShowAspectCells && OwnAspects;
  TFitSearch search(*this, *first.canvas, mirror, mirrorPrepare);
  std::optional<TFit> fit = search.Run(footnotesLast);
  if (search.FootnotesMisread()) {
    utl_AddErrLogLine("TAspectsTable: the element table did not start as the footnotes left it");
    fit = search.Run(false);
  }
  return fit;
}
