// TAspectsTable: fitting the table into its control. A paint is first run onto a canvas that
// only notes where ink would land; where the table's parts leave the control or run into
// the element table, the cells shrink until they do not.
#include <algorithm>
#include <cmath>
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

// A smaller cell width that cannot be too small for the overflow seen: the parts that grow
// with the cell are scaled down by the share of the control they overran.
int ShrunkWidth(const TMeasuringCanvas& ink, int cellWidth, int width, int height) {
  const host::TRect all = ink.Extent(kGridInk);
  if (all.Empty() || ink.Unbounded()) return cellWidth - 1;
  double f = 1.0;
  if (all.right > width && all.right > 1) f = std::min(f, static_cast<double>(width) / all.right);
  if (all.bottom > height && all.bottom > 1) f = std::min(f, static_cast<double>(height) / all.bottom);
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
  TMeasuringCanvas ink(*first.canvas);
  ink.MoveTo(first.canvas->PenPos().x - first.dx, first.canvas->PenPos().y - first.dy);

  int fitted = 0;
  {
    TGraphStateScope keep(*this);
    MeasuringCanvas = &ink;
    struct Stage {
      bool footnotes, elements;
    };
    // Parts that fit at no cell size are left out, the footnotes first.
    for (const Stage stage : {Stage{true, true}, Stage{false, true}, Stage{false, false}}) {
      footnotesFit_ = stage.footnotes;
      elementsFit_ = stage.elements;
      for (int cw = designCellWidth; cw >= 1 && fitted == 0;) {
        CellWidth = cw;
        CellHeight = CellHeightFor(cw, RealRectWidth, RealRectHeight);
        if (CellHeight < 1) break;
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
        bool fits = measure(0, 0);
        // Glyphs that fill their cells may reach a pixel or two past the control's top or
        // left edge, and the label cell of the bottom sign lines past its left edge where the
        // side columns are narrower than it: the table moves in by that much before its
        // cells shrink.
        const host::TRect grid = ink.Extent(kGridInk);
        const long long left = std::max(0, -grid.left), top = std::max(0, -grid.top);
        if (!fits && (left || top) && left < Width / 4 && top < CellHeight)
          fits = measure(static_cast<int>(left), static_cast<int>(top));
        if (fits)
          fitted = cw;
        else
          cw = ShrunkWidth(ink, cw, Width, Height);
      }
      if (fitted) break;
    }
  }
  OriginX = insetX_;
  OriginY = insetY_;
  if (!fitted) {
    utl_AddErrLogLine("TAspectsTable: the table does not fit its control of " + std::to_string(Width) + " x " +
                      std::to_string(Height) + " pixels");
    return false;
  }
  CellWidth = fitted;
  CellHeight = CellHeightFor(fitted, RealRectWidth, RealRectHeight);
  cellScale_ = static_cast<double>(fitted) / designCellWidth;
  return true;
}

void TAspectsTable::MarkElementTableInk() {
  if (MeasuringCanvas) MeasuringCanvas->SetGroup(kElementsInk);
}
