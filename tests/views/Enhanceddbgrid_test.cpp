// The data grid: which cell lies under a point, and the mouse events that bring the point.
#include "AstroGraph/views/Enhanceddbgrid.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct CellCase {
  int x, y, col, row;
};

// Five columns (the indicator, 11 wide, and four of 64) and five rows (the titles and four)
// of 24, each with a one-pixel line after it.
void ExpectCells(const TEnhancedDBGrid& grid, std::initializer_list<CellCase> cases, const char* what) {
  for (const CellCase& c : cases) {
    int col = 99, row = 99;
    grid.MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row)) << what << " at " << c.x << "," << c.y;
  }
}

TEST(DataGrid, PointsMapToTheCellUnderThem) {
  TEnhancedDBGrid grid(nullptr);
  grid.Width = 300;
  grid.Height = 150;
  EXPECT_EQ(std::make_pair(grid.FixedCols(), grid.FixedRows()), std::make_pair(1, 1));
  ExpectCells(grid,
              {{0, 0, 0, 0},
               {11, 24, 0, 0},  // the line after a cell belongs to it
               {12, 25, 1, 1},
               {76, 49, 1, 1},
               {77, 50, 2, 2},
               {271, 124, 4, 4},
               {272, 10, -1, -1},  // beyond the last column
               {10, 125, -1, -1},  // beyond the last row
               {-1, 5, -1, -1},
               {5, -1, -1, -1}},
              "plain");

  grid.SetLeftCol(3);
  grid.SetTopRow(2);
  ExpectCells(grid, {{11, 24, 0, 0}, {12, 25, 3, 2}, {141, 74, 4, 3}, {142, 30, -1, -1}, {20, 75, 3, 4}, {20, 100, -1, -1}}, "scrolled");

  grid.SetLeftCol(1);
  grid.SetTopRow(1);
  grid.Width = 100;  // cells past the control's edge are not under any point of it
  grid.SetColWidth(1, 30);
  grid.GridLineWidth = 0;
  ExpectCells(grid, {{11, 23, 1, 0}, {40, 24, 1, 1}, {41, 23, 2, 0}, {99, 23, 2, 0}, {100, 23, -1, -1}}, "narrow");

  grid.SetColCount(0);
  ExpectCells(grid, {{0, 0, -1, -1}}, "empty");
}

TEST(DataGrid, AMouseHandlerFindsTheCellUnderTheMouse) {
  TEnhancedDBGrid grid(nullptr);
  grid.Width = 300;
  grid.Height = 150;
  std::pair<int, int> hit{-9, -9};
  int clicks = 0, moves = 0, ups = 0;
  grid.OnMouseDown = [&](host::TComponent* sender, host::TMouseButton button, unsigned shift, int x, int y) {
    EXPECT_EQ(sender, &grid);
    EXPECT_EQ(button, host::mbLeft);
    EXPECT_EQ(shift, host::ssLeft);
    grid.MouseToCell(x, y, hit.first, hit.second);
  };
  grid.OnMouseUp = [&](host::TComponent*, host::TMouseButton, unsigned, int, int) { ++ups; };
  grid.OnMouseMove = [&](host::TComponent*, unsigned, int, int) { ++moves; };
  grid.OnClick = [&](host::TComponent*) { ++clicks; };
  grid.MouseMove(0, 100, 60);
  grid.MouseDown(host::mbLeft, host::ssLeft, 100, 60);
  grid.MouseUp(host::mbLeft, host::ssLeft, 100, 60);
  grid.Click();
  grid.DblClick();  // nobody listens
  EXPECT_EQ(hit, std::make_pair(2, 2));
  EXPECT_EQ(std::vector<int>({moves, ups, clicks}), std::vector<int>({1, 1, 1}));
}

}  // namespace
