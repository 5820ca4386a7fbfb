/*
 * Keeps the geometry of a grid and finds the cell under a point. Changes to counts, fixed cells or
 * scroll position pass through ClampScroll, so the hit test can walk the fixed cells first and
 * then go on from a valid first scrolled cell. Mouse and click calls go straight to the handler,
 * if one is set.
 */
#include "platform/Grid.h"

#include <algorithm>

namespace host {

TCustomGrid::TCustomGrid(TComponent* owner) : TGraphicControl(owner) {}

void TCustomGrid::SetColCount(int n) {
  colCount_ = std::max(n, 0);
  // At least one column stays unfixed while there are any: cut to 3 columns, a grid with 4 fixed
  // ones keeps 2.
  if (fixedCols_ >= colCount_) fixedCols_ = std::max(colCount_ - 1, 0);
  ClampScroll();
}

void TCustomGrid::SetRowCount(int n) {
  rowCount_ = std::max(n, 0);
  if (fixedRows_ >= rowCount_) fixedRows_ = std::max(rowCount_ - 1, 0);
  ClampScroll();
}

void TCustomGrid::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, std::max(colCount_ - 1, 0));
  ClampScroll();
}

void TCustomGrid::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, std::max(rowCount_ - 1, 0));
  ClampScroll();
}

int TCustomGrid::ColWidth(int col) const {
  if (col >= 0 && col < static_cast<int>(colWidths_.size()) && colWidths_[col] >= 0) return colWidths_[col];
  return DefaultColWidth;
}

int TCustomGrid::RowHeight(int row) const {
  if (row >= 0 && row < static_cast<int>(rowHeights_.size()) && rowHeights_[row] >= 0) return rowHeights_[row];
  return DefaultRowHeight;
}

void TCustomGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  // Columns skipped over are filled with -1 and so still follow DefaultColWidth; a width that is
  // set is at least 0, never that mark.
  if (static_cast<int>(colWidths_.size()) <= col) colWidths_.resize(col + 1, -1);
  colWidths_[col] = std::max(width, 0);
  Invalidate();
}

void TCustomGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount_) return;
  if (static_cast<int>(rowHeights_.size()) <= row) rowHeights_.resize(row + 1, -1);
  rowHeights_[row] = std::max(height, 0);
  Invalidate();
}

void TCustomGrid::SetLeftCol(int col) {
  leftCol_ = col;
  ClampScroll();
  Invalidate();
}

void TCustomGrid::SetTopRow(int row) {
  topRow_ = row;
  ClampScroll();
  Invalidate();
}

void TCustomGrid::ClampScroll() {
  // The inner max keeps the upper bound from falling below the lower, as std::clamp requires:
  // without columns both are 0.
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(colCount_ - 1, fixedCols_));
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(rowCount_ - 1, fixedRows_));
}

// Sums extents until the edge passes n; cells between the fixed ones and first take no space. With
// one fixed cell, first 3, extents 64 and lineWidth 1, offset 64 gives 0 and offset 65 gives 3.
int TCustomGrid::CellAt(int n, int limit, int fixed, int first, int count, int lineWidth,
                        const std::function<int(int)>& extent) {
  if (n < 0 || n >= limit) return -1;
  long long edge = 0;
  for (int i = 0; i < fixed; ++i) {
    edge += extent(i) + lineWidth;
    if (n < edge) return i;
  }
  for (int i = first; i < count; ++i) {
    edge += extent(i) + lineWidth;
    if (n < edge) return i;
  }
  return -1;
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const int lw = std::max(GridLineWidth, 0);
  col = CellAt(x, Width, fixedCols_, leftCol_, colCount_, lw, [this](int i) { return ColWidth(i); });
  row = CellAt(y, Height, fixedRows_, topRow_, rowCount_, lw, [this](int i) { return RowHeight(i); });
  if (col < 0 || row < 0) col = row = -1;
}

void TCustomGrid::Click() {
  if (OnClick) OnClick(this);
}

void TCustomGrid::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomGrid::MouseDown(TMouseButton button, unsigned shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, unsigned shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TCustomGrid::MouseMove(unsigned shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

TDBGrid::TDBGrid(TComponent* owner) : TCustomGrid(owner) {
  SetFixedCols(1);
  SetFixedRows(1);
  // SetColWidth ignores columns outside the count; column 0 is there because the base starts with
  // 5.
  SetColWidth(0, kIndicatorWidth);
}

}  // namespace host
