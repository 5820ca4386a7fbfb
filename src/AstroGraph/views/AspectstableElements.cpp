// TAspectsTable: the tables that count the chart's objects by element (rows) and quality
// (columns), by sign or by sector.
#include <algorithm>
#include <cmath>

#include "AstroGraph/Glyphtables.h"
#include "AstroGraph/views/Aspectstable.h"
#include "calc/Cobjects.h"
#include "core/UIStrings.h"
#include "platform/RecordingCanvas.h"

namespace {

// Signs of each element in the cardinal, fixed and mutable columns.
constexpr int kFire[3] = {1, 5, 9};
constexpr int kEarth[3] = {10, 2, 6};
constexpr int kAir[3] = {7, 11, 3};
constexpr int kWater[3] = {4, 8, 12};

// The elements of the rows, in the order of their labels.
const int* RowSigns(int row, bool fireAirFirst) {
  // Both orders must match the label rows in RysujTabelaZywiolyJakosci, or glyphs land beside the
  // wrong letter. The row is not checked here; DrawSingleQARow admits only 0 to 3.
  static const int* const kPlain[4] = {kFire, kEarth, kAir, kWater};
  static const int* const kYangFirst[4] = {kFire, kAir, kEarth, kWater};
  return (fireAirFirst ? kYangFirst : kPlain)[row];
}

// The last object a table of the kind counts.
int LastCounted(int kind) { return kind == 8 ? 12 : 98; }

}  // namespace

// Needs ChartObjects set, which both callers check first. A longitude of 95.5 gives floor(3.18) +
// 1 = 4, the first sign in kWater; a negative one gives 0, which no table counts.
void TAspectsTable::FillSignsOfObjects(double (TChartObjects::*longitude)(int) const) {
  for (int i = 0; i < kObjCount; ++i) {
    const double lon = (ChartObjects->*longitude)(i);
    SignOrSectorOfObject[i] = lon >= 0 ? static_cast<int>(std::floor(lon / 30)) + 1 : 0;
  }
}

// Overwrites the signs in the shared array, so a table by sign has to be drawn before this runs.
void TAspectsTable::FillSectorsOfObjects() {
  for (int i = 0; i < kObjCount; ++i) SignOrSectorOfObject[i] = SectorOf(i);
}

void TAspectsTable::DrawTableQualitiesElements() {
  if (!ChartObjects) return;
  FillSignsOfObjects(&TChartObjects::getObjLongValue);
  if (Printing) {
    const int page = host::Printer().PageWidth;
    RysujTabelaZywiolyJakosci(0, TruncPixels(page - page * 0.25), 1, TruncPixels(Width * 0.34), Height / 2);
  } else {
    // The right edge comes to Width - 6 whatever the rounding of Width / 3, the same x the date
    // line is given below.
    RysujTabelaZywiolyJakosci(0, Width - Width / 3 - 3, 3, Width / 3 - 3, Height / 3);
    if (ShowDateTimeLabel) DrawDateTimeDstLine(Width - 6, Height / 3 + 7);
  }
  // No table is drawn after this: the array is left holding sectors for whatever reads it next.
  FillSectorsOfObjects();
}

// Each table reads the array as it stands, so the fill and draw calls must stay paired in this
// order. The second table, of kind 8, counts objects 0 to 12 only.
void TAspectsTable::DrawChartElementsQualities() {
  if (!ChartObjects) return;
  UseTextFont(false);
  const int top = TextHeight("Fazy");
  FillSignsOfObjects(&TChartObjects::getObjLongitude);
  RysujTabelaZywiolyJakosci(0, 1, top, Width / 3 - 3, Height / 2);
  FillSectorsOfObjects();
  RysujTabelaZywiolyJakosci(8, Width / 3, top, Width / 3 - 3, Height / 2);
}

void TAspectsTable::RysujTabelaZywiolyJakosci(int kind, int x, int y, int width, int height) {
  // Nothing fits a table without room or a drawing without a design rectangle.
  if (!ChartObjects || width <= 0 || height <= 0 || Width <= 0 || Height <= 0 || RealRectWidth <= 0 ||
      RealRectHeight <= 0)
    return;
  UseTextFont(false);
  SetPenWidth(1);
  SetBrushStyle(host::bsClear);
  SetFontColor(CurrentColors->Foreground);
  const int right = x + width, bottom = y + height, dash = LineDash();
  if (Printing) Left = TruncPixels(host::Printer().PageWidth * 0.02);

  const bool polish = Qor_Use_Polish_Lang_Ver != 0;
  static const char* const kHeadings[2][3] = {{"Cardinal", "Fixed", "Mutable"}, {"Kard.", "St.", "Zm."}};
  const char* const* headings = kHeadings[polish ? 1 : 0];
  const double wW = TextWidth("W"), hHead = TextHeight(headings[0]);
  // L and T are the body's left and top, past a label column and a heading row of 1.2 letter sizes
  // each.
  const int L = TruncPixels(1.2 * wW + x + 2), T = TruncPixels(1.2 * hHead + y);
  const int BW = TruncPixels(width - 1.2 * wW), BH = TruncPixels(height - 1.2 * hHead);

  SetDrawColor(FrameColor());
  DrawDash(L, y, right, y, dash);
  // i * BW / 3 - BW / 6 is the middle of column i: with BW = 120 the first heading is centred 20
  // pixels right of L.
  for (int i = 1; i <= 3; ++i)
    DrawTextWin(TruncPixels(i * BW / 3.0 + L - BW / 6.0 - TextWidth(headings[i - 1]) / 2.0),
                TruncPixels(y + 0.1 * hHead), headings[i - 1]);
  DrawDash(x, T, x, bottom, dash);

  static const char* const kLabels[2][2][4] = {{{"F", "E", "A", "W"}, {"F", "A", "E", "W"}},
                                               {{"O", "Z", "P", "W"}, {"O", "P", "Z", "W"}}};
  const char* const* labels = kLabels[polish ? 1 : 0][ZywiolyYangYin ? 1 : 0];
  for (int j = 1; j <= 4; ++j) {
    const std::string label = labels[j - 1];
    DrawTextWin(x + (L - x) / 2 - TextWidth(label) / 2 - 1,
                TruncPixels(j * BH * 0.25 + T - BH / 8.0 - 0.5 * TextHeight(label)), label);
  }
  for (int j = 0; j <= 3; ++j) {
    const int ly = TruncPixels(j * BH * 0.25 + T);
    DrawDash(x, ly, right, ly, dash);
  }
  DrawDash(x, bottom, right, bottom, dash);
  for (int j = 0; j <= 2; ++j) {
    const int lx = TruncPixels(j * BW / 3.0 + L);
    DrawDash(lx, y, lx, bottom, dash);
  }
  DrawDash(right, y, right, bottom, dash);

  // Only signs and sectors 1..12 are counted.
  int counters[13] = {};
  // The bound is inclusive, and the tests must select the same objects as DrawSingleQARow, or the
  // glyph size is worked out for a different number than is drawn.
  for (int i = 0; i <= LastCounted(kind); ++i) {
    const int m = SignOrSectorOfObject[i];
    if (ChartObjects->IsObjectActive(i) && m >= 1 && m <= 12) ++counters[m];
  }
  const int M = *std::max_element(counters + 1, counters + 13);

  // Glyphs small enough for the fullest cell to hold its objects.
  const double r = static_cast<double>(RealRectHeight) / RealRectWidth;
  const double a = (static_cast<double>(Width) / Height) / r;
  // n is the number of glyph lines planned for a cell. With M = 5 and a = 1, sqrt(5) = 2.24 rounds
  // up to 3; with BH = 240 and r = 1 the screen font height is then -(240 / 12) = -20. The minimum
  // of 1 keeps an empty table from dividing by zero.
  const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(M / a))));
  {
    TFontChangingScope changing(*this);
    if (Printing) {
      const int ppi = host::Printer().Canvas.DpiX();
      const int points = std::abs(TruncPixels(BH / r / (4.0 * n * ppi / 96)) * 72 / host::kScreenPixelsPerInch);
      FontOfObjectGlyph.Height = host::FontHeightFromPoints(points);
    } else {
      FontOfObjectGlyph.Height = -TruncPixels(BH / r / (4.0 * n));
    }
  }
  for (int row = 0; row <= 3; ++row) DrawSingleQARow(kind, row, BH, BW, T, L);
}

void TAspectsTable::DrawSingleQARow(int kind, int row, int bodyHeight, int bodyWidth, int bodyTop, int bodyLeft) {
  if (row < 0 || row > 3 || !ChartObjects) return;
  // One glyph, that of object 1 in object 0's font, sets the spacing for the whole row.
  UseObjectGlyphFont(0, false);
  const std::string sun(1, GetTTFObjectGlyph(1, CharTableObjGlyphs));
  const int gw = TextWidth(sun), gh = TextHeight(sun);
  const int* signs = RowSigns(row, ZywiolyYangYin);
  // Each column keeps its own line and next place, since the objects come in index order and
  // switch between columns.
  int line[3] = {0, 0, 0}, place[3] = {1, 1, 1};
  for (int i = 0; i <= LastCounted(kind); ++i) {
    if (!ChartObjects->IsObjectActive(i)) continue;
    const int m = SignOrSectorOfObject[i];
    // A sign of another element, or 0, is not found and gives 3, so the object is left to another
    // row or to none.
    const int c = static_cast<int>(std::find(signs, signs + 3, m) - signs);
    if (c == 3) continue;
    UseObjectGlyphFont(i, false);
    // Places are 0.8 of a glyph apart. In a cell 60 wide with gw = 20, place 3 needs 48 and stays,
    // place 4 needs 64 and starts a new line.
    if (bodyWidth / 3 < gw * place[c] * 0.8) {
      ++line[c];
      place[c] = 1;
    }
    const int columnLeft = bodyLeft + c * bodyWidth / 3;
    DrawObject(i, TruncPixels(0.6 * gw + columnLeft + gw * (place[c] - 1) * 0.8),
               TruncPixels(0.78 * gh + bodyTop + row * bodyHeight / 4.0 + gh * line[c] * 1.18), -1, false);
    ++place[c];
  }
}
