// TAspectsTable: fitting the table into its control. A paint is first run onto a canvas that
// only notes where ink would land (the contents of the grid's cells, which stay within the
// cells' lines, are left out of it); where the table's parts leave the control or run into the
// element table, the cells shrink until they do not.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "AstroGraph/Tgraphmeasure.h"
#include "AstroGraph/views/Aspectstable.h"
#include "core/Displog.h"

namespace {

// The groups of the measuring run: the grid with its side columns and footnotes, and the
// element table.
enum TTableInk { kGridInk = 0, kElementsInk = 1 };

// Every box inside the control, and nothing of the grid's group under the element table.
bool Fits(const TMeasuringCanvas& ink, int width, int height) {
  if (ink.Unbounded()) return false;
  const host::TRect control{0, 0, width, height};
  for (int group : {kGridInk, kElementsInk})
    for (const host::TRect& b : ink.Boxes(group))
      if (!control.Holds(b)) return false;
  const host::TRect elements = ink.Extent(kElementsInk);
  if (elements.Empty()) return true;
  const std::vector<host::TRect>& grid = ink.Boxes(kGridInk);
  return std::none_of(grid.begin(), grid.end(), [&](const host::TRect& b) { return b.Hits(elements); });
}

// A smaller cell width for the ink seen: the parts that grow with the cell scaled down by the
// share of the control they overran, or to end left of the element table they ran into;
// none where the ink tells nothing.
std::optional<int> ShrunkWidth(const TMeasuringCanvas& ink, int cellWidth, int width, int height) {
  const host::TRect all = ink.Extent(kGridInk);
  if (all.Empty() || ink.Unbounded()) return std::nullopt;
  double f = 1.0;
  if (all.right > width && all.right > 1) f = std::min(f, static_cast<double>(width) / all.right);
  if (all.bottom > height && all.bottom > 1) f = std::min(f, static_cast<double>(height) / all.bottom);
  const host::TRect elements = ink.Extent(kElementsInk);
  if (!elements.Empty() && elements.left > 0)
    for (const host::TRect& b : ink.Boxes(kGridInk))
      if (b.Hits(elements) && b.right > elements.left) f = std::min(f, static_cast<double>(elements.left) / b.right);
  if (f >= 1.0) return std::nullopt;
  return std::min(cellWidth - 1, static_cast<int>(std::floor(cellWidth * f)));
}

}  // namespace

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
  if (!FirstTarget(first)) return std::nullopt;
  const int designCellWidth = CellWidth;
  TMeasuringCanvas ink(*first.canvas);
  ink.MoveTo(first.canvas->PenPos().x - first.dx, first.canvas->PenPos().y - first.dy);
  TGraphStateScope keep(*this);
  MeasuringCanvas = &ink;
  struct TKeep {
    TAspectsTable& t;
    int cellWidth, cellHeight;
    ~TKeep() {
      t.CellWidth = cellWidth;
      t.CellHeight = cellHeight;
      t.footnotesFit_ = t.elementsFit_ = true;
      t.cellScale_ = 1.0;
      t.insetX_ = t.insetY_ = 0;
    }
  } keepCells{*this, CellWidth, CellHeight};
  // Whether the table fits with cells cw wide, at its place or moved in: glyphs that fill
  // their cells may reach a pixel or two past the control's top or left edge, and the label
  // cell of the bottom sign lines past its left edge where the side columns are narrower than
  // it.
  auto fitsAt = [&](int cw, TFit stage) -> std::optional<TFit> {
    CellWidth = cw;
    CellHeight = CellHeightFor(cw, RealRectWidth, RealRectHeight);
    cellScale_ = static_cast<double>(cw) / designCellWidth;
    auto measure = [&](int left, int top) {
      ink.Clear();
      insetX_ = left;
      insetY_ = top;
      OriginX = left;
      OriginY = top;
      DrawParts(mirror, mirrorPrepare);
      return Fits(ink, Width, Height);
    };
    stage.cellWidth = cw;
    if (measure(0, 0)) return stage;
    const host::TRect grid = ink.Extent(kGridInk);
    const int left = std::max(0, -grid.left), top = std::max(0, -grid.top);
    if ((left || top) && left < Width / 4 && top < CellHeight && measure(left, top)) {
      stage.insetX = left;
      stage.insetY = top;
      return stage;
    }
    return std::nullopt;
  };
  // The narrowest cells with a pixel of height.
  int narrowest = 1;
  while (narrowest <= designCellWidth && CellHeightFor(narrowest, RealRectWidth, RealRectHeight) < 1) ++narrowest;
  // Parts that fit at no cell size are left out, the footnotes first.
  for (const TFit stage : {TFit{0, 0, 0, true, true}, TFit{0, 0, 0, false, true}, TFit{0, 0, 0, false, false}}) {
    footnotesFit_ = stage.footnotes;
    elementsFit_ = stage.elements;
    if (designCellWidth < narrowest) break;
    if (std::optional<TFit> fit = fitsAt(designCellWidth, stage)) return fit;
    // Cells that fit, below the design's, in a few measuring runs: the ink of a failed size
    // tells how far to shrink (where it tells nothing, or four times running no more than a
    // pixel, the sizes left are halved); between a size that fits and one that does not, the
    // size just below the failing one is tried, then the sizes by halves. Cells a pixel wider than
    // those found do not fit; where rounding or the move inward lets a yet wider size fit,
    // it is not looked for.
    int failing = designCellWidth, singleSteps = 0;
    std::optional<TFit> found;
    while (!found) {
      const std::optional<int> shrunk = ShrunkWidth(ink, failing, Width, Height);
      singleSteps = shrunk && *shrunk == failing - 1 ? singleSteps + 1 : 0;
      int next = shrunk && singleSteps < 4 ? *shrunk : narrowest + (failing - narrowest) / 2;
      if (next >= failing) next = failing - 1;
      if (next < narrowest) break;
      if ((found = fitsAt(next, stage))) break;
      failing = next;
    }
    if (!found) continue;
    // The size just below the last that failed first: where it fits, nothing between is left.
    if (failing - found->cellWidth > 1) {
      if (std::optional<TFit> fit = fitsAt(failing - 1, stage)) return fit;
      --failing;
    }
    for (int low = found->cellWidth; failing - low > 1;) {
      const int middle = low + (failing - low) / 2;
      if (std::optional<TFit> fit = fitsAt(middle, stage)) {
        found = fit;
        low = middle;
      } else {
        failing = middle;
      }
    }
    return found;
  }
  return std::nullopt;
}

void TAspectsTable::MarkElementTableInk() {
  if (MeasuringCanvas) MeasuringCanvas->SetGroup(kElementsInk);
}
