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
        canvas_{ink_.Pen, ink_.Brush, ink_.Font, ink_.GetTextAlign(), ink_.PenPos()} {}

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
  // The side columns and the grid measured at one placement.
  struct TGrid {
    std::vector<host::TRect> boxes;
    bool unbounded = false;
    TElementStart elements;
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
  std::optional<TFit> FitAt(int cw, TFit stage) {
    stage.cellWidth = cw;
    const bool elements = stage.elements && t_.ShowQlityElemTable;
    if (reading_ && elements && !Inside(ElementBoxes(FootnotesStart(cw, stage)), t_.Width, t_.Height))
      return std::nullopt;
    const TGrid* grid = Grid(cw, stage, 0, 0);
    if (!grid) return std::nullopt;
    if (Fits(*grid, elements)) return stage;
    const host::TRect extent = ExtentOf(grid->boxes);
    const int left = std::max(0, -extent.left), top = std::max(0, -extent.top);
    if (!(left || top) || left >= t_.Width / 4 || top >= CellHeightFor(cw, t_.RealRectWidth, t_.RealRectHeight))
      return std::nullopt;
    grid = Grid(cw, stage, left, top);
    if (!grid || !Fits(*grid, elements)) return std::nullopt;
    stage.insetX = left;
    stage.insetY = top;
    return stage;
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

  const TGrid* Grid(int cw, const TFit& stage, int left, int top) {
    const auto key = std::make_tuple(cw, left, top, stage.footnotes);
    auto it = grids_.find(key);
    if (it == grids_.end()) {
      Start(cw, stage, left, top);
      t_.DrawGridAndColumns(mirror_, mirrorPrepare_);
      TGrid g{ink_.Boxes(), ink_.Unbounded(), ElementStart()};
      it = grids_.emplace(key, std::move(g)).first;
    }
    // The footnotes were read right, or every width they ruled out is tried again.
    if (reading_ && t_.ShowQlityElemTable && stage.elements && !(it->second.elements == FootnotesStart(cw, stage))) {
      misread_ = true;
      return nullptr;
    }
    return &it->second;
  }

  // The element table's start where the grid ends with its footnotes: drawn alone, they
  // leave the text font the element table starts with. Their text without its cell (whatever
  // the brush) is kept for FootnotesWiderThanControl.
  struct TFootnotes {
    TElementStart elements;
    host::TRect text;
  };
  const TFootnotes& Footnotes(int cw, const TFit& stage) {
    const auto key = std::make_pair(cw, stage.footnotes);
    auto it = footnotes_.find(key);
    if (it == footnotes_.end()) {
      Start(cw, stage, 0, 0);
      ink_.Brush.SetStyle(host::bsClear);
      t_.DrawFootnotes();
      const host::TRect text = ink_.Extent();
      it = footnotes_.emplace(key, TFootnotes{ElementStart(), text}).first;
    }
    return it->second;
  }
  const TElementStart& FootnotesStart(int cw, const TFit& stage) { return Footnotes(cw, stage).elements; }

  // The footnotes stand at x = 2 in a font of their own whatever the cells: where their text
  // leaves the control on a side, it does so at every width.
  bool FootnotesWiderThanControl(const TFit& stage) {
    if (!stage.footnotes) return false;
    const host::TRect text = Footnotes(design_, stage).text;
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
  std::map<std::tuple<int, int, int, bool>, TGrid> grids_;
  std::map<std::pair<int, bool>, TFootnotes> footnotes_;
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
