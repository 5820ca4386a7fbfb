// The original host's grid without a widget: column widths, row heights, fixed and scrolled
// cells, and the mapping of a point of the control to the cell under it; the mouse events
// that the host delivers to it.
#pragma once
#include <functional>
#include <vector>

#include "platform/Components.h"

namespace host {

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// Shift state bits.
constexpr unsigned ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

using TMouseEvent = std::function<void(TComponent* sender, TMouseButton button, unsigned shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, unsigned shift, int x, int y)>;

class TCustomGrid : public TGraphicControl {
 public:
  explicit TCustomGrid(TComponent* owner = nullptr);

  // Counts below 0 become 0; the fixed counts are kept below the totals when they change.
  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetColCount(int n);
  void SetRowCount(int n);
  void SetFixedCols(int n);
  void SetFixedRows(int n);

  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  int GridLineWidth = 1;  // the line after each cell belongs to that cell

  // A cell's width or height: its own value when set, else the default.
  int ColWidth(int col) const;
  int RowHeight(int row) const;
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);

  // The first scrolled column and row shown after the fixed ones (kept within the grid).
  int LeftCol() const { return leftCol_; }
  int TopRow() const { return topRow_; }
  void SetLeftCol(int col);
  void SetTopRow(int row);

  // The cell under the point (x, y) of the control. A point outside the control or beyond
  // the last cell gives -1 for both.
  void MouseToCell(int x, int y, int& col, int& row) const;

  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // What the host sends when the user acts on the control.
  void Click();
  void DblClick();
  void MouseDown(TMouseButton button, unsigned shift, int x, int y);
  void MouseUp(TMouseButton button, unsigned shift, int x, int y);
  void MouseMove(unsigned shift, int x, int y);

 private:
  // The cell of one axis at offset n from the control's edge, -1 for none.
  static int CellAt(int n, int limit, int fixed, int first, int count, int lineWidth,
                    const std::function<int(int)>& extent);
  void ClampScroll();
  int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  int leftCol_ = 1, topRow_ = 1;
  std::vector<int> colWidths_, rowHeights_;  // -1: the default
};

// A data grid: an indicator column and a title row are its fixed cells.
class TDBGrid : public TCustomGrid {
 public:
  static constexpr int kIndicatorWidth = 11;
  explicit TDBGrid(TComponent* owner = nullptr);
};

}  // namespace host
