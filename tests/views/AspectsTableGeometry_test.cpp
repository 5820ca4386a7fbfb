// The table's design rectangle and cell size over control widths 0..200 and large ones, square
// and wide, against the host's extended-precision products computed here.
#include <cmath>

#include "AspectsTableFixture.h"

using namespace aspectstest;

namespace {

// The x87 results: W x 0.6666 and W x 1.2 x (1/18) in 64-bit-mantissa arithmetic, with the
// constants 0.6666 and 1.2 as doubles.
int DesignSide(int width) { return static_cast<int>(static_cast<long double>(width) * 0.6666); }
int CellWidth(int design) {
  return static_cast<int>(static_cast<long double>(design) * static_cast<long double>(1.2) * (1.0L / 18));
}
int CellHeight(int cell, int designW, int designH) {
  return designW == 0 ? 0 : static_cast<int>(static_cast<long double>(cell) * 0.707106781 * designH / designW);
}

class AspectsTableGeometry : public AspectsTableTest {};

}  // namespace

TEST_F(AspectsTableGeometry, CellSizeOverWidths) {
  ASSERT_EQ(sizeof(long double), 16u) << "the x87 format is needed for the reference";
  TAspectsTable t(nullptr);
  std::vector<int> widths;
  for (int w = 0; w <= 200; ++w) widths.push_back(w);
  for (int w : {225, 240, 360, 479, 480, 481, 720, 721, 1500, 4095, 4500, 5000, 8190, 8192, 15000, 30000})
    widths.push_back(w);
  for (int w : widths) {
    SCOPED_TRACE(w);
    // A square control: the design is two thirds of the width.
    t.Width = t.Height = w;
    t.TabUstawWartosci();
    const int d = DesignSide(w);
    EXPECT_EQ(t.RealRectWidth, d);
    EXPECT_EQ(t.RealRectHeight, d);
    EXPECT_EQ(t.CellWidth, CellWidth(d));
    EXPECT_EQ(t.CellHeight, CellHeight(CellWidth(d), d, d));
    // A wide control: the design is the height.
    t.Width = 2 * w + 1;
    t.Height = w;
    t.TabUstawWartosci();
    EXPECT_EQ(t.RealRectWidth, w);
    EXPECT_EQ(t.CellWidth, CellWidth(w));
    EXPECT_EQ(t.CellHeight, CellHeight(CellWidth(w), w, w));
    // The rule the table keeps: W / 15, one less at every positive multiple of 15.
    EXPECT_EQ(TAspectsTable::CellWidthFor(w), w / 15 - (w > 0 && w % 15 == 0 ? 1 : 0));
  }
  // A design rectangle that is not square scales the cell height.
  EXPECT_EQ(TAspectsTable::CellHeightFor(31, 480, 240), 10);
  EXPECT_EQ(TAspectsTable::CellHeightFor(31, 0, 240), 0);
}

TEST_F(AspectsTableGeometry, SizesNamedForTheTable) {
  struct Case {
    int width, height, design, cellW, cellH;
  };
  const Case kCases[] = {
      {720, 480, 479, 31, 21},  // exactly 1.5 x the height: two thirds of the width, 0.6666 not 2/3
      {721, 480, 480, 31, 21},  // wider: the height; 480 is a multiple of 15
      {540, 360, 359, 23, 16},      {541, 360, 360, 23, 16},      {361, 240, 240, 15, 10}, {360, 240, 239, 15, 10},
      {7500, 5000, 4999, 333, 235}, {5000, 5000, 3332, 222, 156},  // 5000 x 0.6666 falls just short of 3333
  };
  TAspectsTable t(nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    t.Width = c.width;
    t.Height = c.height;
    t.TabUstawWartosci();
    EXPECT_EQ(t.RealRectWidth, c.design);
    EXPECT_EQ(t.CellWidth, c.cellW);
    EXPECT_EQ(t.CellHeight, c.cellH);
  }
}
