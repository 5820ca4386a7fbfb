// The table inside its control: painted on a larger raster of a colour no view uses, nothing
// changes outside the control, the element table stays clear of the grid, and the cells
// shrink only where the design's cells do not fit. Inside a cell no two texts overlap, and a
// pair of axes gets no applying letter.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "AspectsTableFixture.h"
#include "AstroGraph/Glyphtables.h"
#include "platform/MeasuringCanvas.h"
#include "support/LogScope.h"
#include "support/RasterDump.h"
#include "support/TestSupport.h"

using namespace aspectstest;

namespace {

constexpr TColor kOutside = 0x00FFFF;  // yellow

// 33 objects switched on (the planets, nodes, Lilith and Selena, the minor axes, the asteroids
// and centaurs with files, the Part of Fortune and the Witte bodies), computed with the chart.
void ThirtyThree(TChartObjects& c) {
  c.SetChangeSavedState(true);
  for (int k : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18,
                23, 24, 25, 26, 51, 52, 58, 59, 60, 64, 65, 66, 67, 68, 69, 70})
    c.ActivateObject(k);
  c.SetChangeSavedState(false);
  c.ComputeChart();
}

// The text columns beside the object glyphs, no positions, no bottom lines and no diagonal
// glyphs: the grid's lines are then its rightmost ink.
void TextColumnsWithoutDiagonalGlyphs(TAspectsTable& t) {
  t.SetShowEclipticPos(false);
  t.SetObjsInSectorsInfo(true);
  t.SetShowDwadas(true);
  t.SetShowEquatorPos(true);
  t.SetShowComputedPos(true);
  t.SetShowBottomDwada(false);
  t.SetShowDiagonalMarkerObjects(false);
}

struct Box {
  int x1, y1, x2, y2;  // [x1, x2) x [y1, y2)
  bool Hits(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// Pixels changed from kOutside outside the control at (left, top) of the given size.
int OutsidePixels(const host::TBitmap& bmp, int left, int top, int width, int height) {
  int outside = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (!(x >= left && x < left + width && y >= top && y < top + height)) outside += bmp.Color(x, y) != kOutside;
  return outside;
}

class AspectsTableFit : public AspectsTableTest {
 protected:
  // Every default object. Proserpina has no ephemeris file here, so it has no position and
  // no row; the Vertex has one only when the chart was computed with it switched on.
  static void EveryDefaultObject(TAspectsTable& t) {
    t.SetDefActive_oCer(true);
    t.SetDefActive_oMNo(true);
    t.SetDefActive_ooLilith(true);
    t.SetDefActive_ooSelena(true);
    t.SetDefActive_oIC(true);
    t.SetDefActive_oDes(true);
    t.SetDefActive_oVtx(true);
  }

  // The text boxes of a paint on the recording canvas, by the lower-triangle cell their
  // centre lies in; blanks draw nothing and are left out.
  std::map<std::pair<int, int>, std::vector<Box>> CellTexts(const TAspectsTable& t) const {
    const int R = t.ActiveRowCount, CW = t.CellWidth, CH = t.CellHeight, left = t.OriginX - R * CW;
    const int top = GridTop(t);
    std::map<std::pair<int, int>, std::vector<Box>> cells;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      if (r.Text.find_first_not_of(' ') == std::string::npos) continue;
      const host::TSize s = host::MeasureText(r.Font, r.Text);
      int x = r.Coords[0];
      if ((r.TextAlign & host::TA_CENTER) == host::TA_CENTER)
        x -= s.cx / 2;
      else if (r.TextAlign & host::TA_RIGHT)
        x -= s.cx;
      const Box b = {x, r.Coords[1], x + s.cx, r.Coords[1] + s.cy};
      const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
      if (cx < left || cy < top) continue;
      const int k = (cx - left) / CW + 1, row = (cy - top) / CH + 1;
      if (k < row && row <= R) cells[{k, row}].push_back(b);
    }
    return cells;
  }
};

}  // namespace

TEST_F(AspectsTableFit, DrawsOnlyInsideItsRectangle) {
  struct Case {
    const char* name;
    int width, height;
    void (*setUp)(TAspectsTable&);
    bool designCellsFit;
    int rows;
    bool vertex;  // the chart computed with the Vertex on
  };
  const Case kCases[] = {
      {"360x240", 360, 240, nullptr, true, 14, false},
      {"720x480", 720, 480, nullptr, true, 14, false},
      {"720x480_every_column", 720, 480, [](TAspectsTable& t) { ShowEveryColumn(t); }, false, 14, false},
      {"1200x700_every_default_object", 1200, 700, [](TAspectsTable& t) { EveryDefaultObject(t); }, true, 19,
       false},
      {"1200x700_20_rows", 1200, 700, [](TAspectsTable& t) { EveryDefaultObject(t); }, false, 20, true},
      {"900x480_mirrored", 900, 480, [](TAspectsTable& t) { t.SetMirror(true); }, true, 14, false},
      {"480x300_every_column_arcs", 480, 300,
       [](TAspectsTable& t) {
         ShowEveryColumn(t);
         t.setShowAspectType(satShowAllArcs);
       },
       false, 14, false},
  };
  constexpr int kLeft = 40, kTop = 30;
  for (const Moment& m : {Moments()[0], Moments()[2]}) {
    for (const Case& c : kCases) {
      Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
      if (c.vertex) {
        chart.chart->ActivateObject(oVtx);
        chart.chart->ComputeChart();
        ASSERT_TRUE(chart.chart->HasPosition(oVtx));
      }
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(m.y));
      testing_support::LogScope log;
      host::TBitmap bmp(c.width + 2 * kLeft, c.height + 2 * kTop);
      bmp.Fill(kOutside);
      bmp.Canvas().Brush.SetColor(clWhite);
      bmp.Canvas().FillRect(kLeft, kTop, kLeft + c.width, kTop + c.height);
      TAspectsTable t(nullptr, chart.chart.get());
      t.SetDimensions(c.width, c.height);
      if (c.setUp) c.setUp(t);
      t.SetVisible(false);
      t.SetBitmapCanvas(&bmp.Canvas());
      t.SetPosition(kLeft, kTop);
      t.Paint();
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
      EXPECT_EQ(t.ActiveRowCount, c.rows);
      int ink = 0;
      for (int y = kTop; y < kTop + c.height; ++y)
        for (int x = kLeft; x < kLeft + c.width; ++x) ink += bmp.Color(x, y) != clWhite;
      EXPECT_EQ(OutsidePixels(bmp, kLeft, kTop, c.width, c.height), 0);
      EXPECT_GT(ink, 3000);
      // The cells the design gives where they fit, smaller cells where they do not.
      TAspectsTable design(nullptr);
      design.Width = c.width;
      design.Height = c.height;
      design.TabUstawWartosci();
      if (c.designCellsFit)
        EXPECT_EQ(t.CellWidth, design.CellWidth);
      else
        EXPECT_LT(t.CellWidth, design.CellWidth);
      EXPECT_GE(t.CellWidth, design.CellWidth / 2);
      // No row of the side columns and the grid reaches under the element table.
      if (!t.Mirror) {
        const Box table = {c.width - c.width / 3 - 3, 3, c.width - 6 + 1, 3 + c.height / 3 + 1};
        const int gridLeft = t.OriginX - t.ActiveRowCount * t.CellWidth, top = GridTop(t);
        for (int s = 1; s <= t.ActiveRowCount; ++s) {
          const Box row = {0, top + (s - 1) * t.CellHeight, gridLeft + s * t.CellWidth, top + s * t.CellHeight};
          EXPECT_FALSE(row.Hits(table)) << "row " << s;
        }
      }
      const std::string gif = testing_support::SaveTestImage(bmp, std::string("aspects_fit_") + c.name);
      const testing_support::PilBoxReading pil =
          testing_support::PilReadBox(gif, kLeft, kTop, kLeft + c.width, kTop + c.height);
      EXPECT_EQ(pil.outside, 0);
    }
  }
}

TEST_F(AspectsTableFit, PartsThatFitAtNoCellSizeAreLeftOut) {
  // The footnotes' lines are wider than the control: the table is drawn without them.
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  testing_support::LogScope log;
  host::TBitmap bmp(200 + 20, 400 + 20);
  bmp.Fill(kOutside);
  TAspectsTable t(nullptr, chart.chart.get());
  t.SetDimensions(200, 400);
  t.SetVisible(false);
  t.SetBitmapCanvas(&bmp.Canvas());
  t.SetPosition(10, 10);
  t.SetMetafileCanvas(&rec_);
  t.Paint();
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(t.ActiveRowCount, 14);
  EXPECT_GT(t.CellWidth, 0);
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) EXPECT_EQ(r.Text.find("Orvana"), std::string::npos);
  EXPECT_EQ(OutsidePixels(bmp, 10, 10, 200, 400), 0);
}

// A table whose fit can be forced, and the fit its own search found.
class TForcedFitTable : public TAspectsTable {
 public:
  explicit TForcedFitTable(TChartObjects* chart) : TAspectsTable(nullptr, chart) {}
  std::optional<TFit> found, forced;

  // Where the whole paint with cells c wide, the parts given, lands inside the control and
  // clear of the element table: at its place or moved in as the search moves it (none where
  // it does neither).
  std::optional<host::TPoint> PaintFits(const host::TCanvas& like, int c, bool footnotes, bool elements) {
    for (int pass = 0, left = 0, top = 0; pass < 2; ++pass) {
      // The element table is painted last: its ink is what follows the grid's.
      bool unbounded = false;
      size_t gridBoxes = 0;
      const TFit fit{.cellWidth = c, .insetX = left, .insetY = top, .footnotes = footnotes, .elements = elements};
      const std::vector<host::TRect> all = Ink(like, fit, unbounded, gridBoxes);
      const std::vector<host::TRect> grid(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(gridBoxes));
      const host::TRect control{0, 0, Width, Height};
      bool fits = !unbounded;
      host::TRect table;
      for (size_t k = 0; k < all.size(); ++k) {
        fits = fits && control.Holds(all[k]);
        if (k >= gridBoxes) table = table.United(all[k]);
      }
      if (!table.Empty())
        for (const host::TRect& b : grid) fits = fits && !b.Hits(table);
      if (fits) return host::TPoint{left, top};
      host::TRect gridExtent;
      for (const host::TRect& b : grid) gridExtent = gridExtent.United(b);
      left = std::max(0, -gridExtent.left);
      top = std::max(0, -gridExtent.top);
      if (!(left || top) || left >= Width / 4 || top >= CellHeightFor(c, RealRectWidth, RealRectHeight))
        return std::nullopt;
    }
    return std::nullopt;
  }
  // The widest cells from the design's down whose whole paint fits, the footnotes and then
  // the element table left out where nothing fits with them.
  std::optional<TFit> WidestThatFits(const host::TCanvas& like) {
    TGraphStateScope keep(*this);
    InitDrawObjects();
    TabUstawWartosci();
    const int design = CellWidth;
    for (const auto& [footnotes, elements] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}})
      for (int c = design; c >= 1; --c) {
        if (CellHeightFor(c, RealRectWidth, RealRectHeight) < 1) continue;
        if (const std::optional<host::TPoint> at = PaintFits(like, c, footnotes, elements))
          return TFit{.cellWidth = c, .insetX = at->x, .insetY = at->y, .footnotes = footnotes, .elements = elements};
      }
    return std::nullopt;
  }

 protected:
  std::optional<TFit> MeasureFit(bool mirror, bool mirrorPrepare) override {
    if (forced) return forced;
    return found = TAspectsTable::MeasureFit(mirror, mirrorPrepare);
  }
  // The side columns and the grid come before the element table.
  void TabPozycjeBoczne(bool mirror, bool measureOnly) override {
    TAspectsTable::TabPozycjeBoczne(mirror, measureOnly);
    if (ink_) gridBoxes_ = ink_->Boxes().size();
  }
  void TablicaAspektow(bool mirror) override {
    TAspectsTable::TablicaAspektow(mirror);
    if (ink_) gridBoxes_ = ink_->Boxes().size();
  }

 private:
  host::TMeasuringCanvas* ink_ = nullptr;
  size_t gridBoxes_ = 0;
  // The ink of a paint with the fit given: every cell drawn, as a paint draws it, onto a
  // measuring canvas that stands in for the metafile.
  // gridBoxes is how many of its boxes come before the element table.
  std::vector<host::TRect> Ink(const host::TCanvas& like, const TFit& fit, bool& unbounded, size_t& gridBoxes) {
    TGraphStateScope keep(*this);
    host::TMeasuringCanvas ink(like);
    host::TCanvas* const metafile = MetafileCanvas;
    MetafileCanvas = ink_ = &ink;
    gridBoxes_ = 0;
    forced = fit;
    RysujTabelaAspekty(Mirror, MirrorPrepare);
    forced.reset();
    MetafileCanvas = metafile;
    ink_ = nullptr;
    unbounded = ink.Unbounded();
    gridBoxes = gridBoxes_;
    return ink.Boxes();
  }
};

TEST_F(AspectsTableFit, TheCellsAreTheWidestWhosePaintFits) {
  // The oracle paints the whole table, every cell drawn, at every width from the design's
  // down; the search draws the grid without its cells' contents, keeps what it measured, and
  // gives a width up at the first box that rules it out. Tables of 33 objects overrun the
  // bottom or run into the element table at most widths above the one that fits.
  struct Case {
    const char* name;
    int width, height;
    void (*setUp)(TAspectsTable&);
    bool firstChartOnly = false;  // the cell modes and sizes one chart shows well enough
    bool thirtyThree = false;     // 33 objects switched on in the chart
  };
  const Case kCases[] = {
      {"360x240", 360, 240, nullptr},
      {"100x100", 100, 100, nullptr},
      {"900x480_mirrored", 900, 480, [](TAspectsTable& t) { t.SetMirror(true); }},
      {"720x480_every_column", 720, 480, [](TAspectsTable& t) { ShowEveryColumn(t); }},
      {"300x4000_every_column", 300, 4000, [](TAspectsTable& t) { ShowEveryColumn(t); }},
      {"720x480_positions_and_bottom_lines", 720, 480,
       [](TAspectsTable& t) {
         t.SetShowEquatorPos(true);
         t.SetShowComputedPos(true);
         t.SetObjsInSectorsInfo(true);
         t.SetShowDwadas(true);
         t.SetShowBottomSign(true);
         t.SetShowBottomDecan(true);
       }},
      {"1200x700_no_left_glyphs", 1200, 700,
       [](TAspectsTable& t) {
         t.SetShowObjectGlyphAtLeft(false);
         t.SetShowEclipticPos(false);
         t.SetShowBottomSign(true);
       }},
      {"1500x500_no_left_glyphs", 1500, 500,
       [](TAspectsTable& t) {
         t.SetShowObjectGlyphAtLeft(false);
         t.SetShowEclipticPos(false);
         t.SetShowBottomSign(true);
       }},
      {"250x180_midpoint_signs", 250, 180, [](TAspectsTable& t) { t.setShowAspectType(satShowMidpointSign); }, true},
      {"480x300_midpoint_positions_mirror_prepared", 480, 300,
       [](TAspectsTable& t) {
         t.setShowAspectType(satShowMidpointFullPosTwoLines);
         t.SetMirror(true);
         t.SetMirrorPrepare(true);
       }, true},
      {"360x240_all_arcs", 360, 240, [](TAspectsTable& t) { t.setShowAspectType(satShowAllArcsFull); }, true},
      {"640x640_tight_by_dwad_black_and_white", 640, 640,
       [](TAspectsTable& t) {
         t.SetOnlyTightAspects(true);
         t.SetTightAspectType(tatDwadaOnly);
         t.SetBlackAndWhite(true);
       }, true},
      {"200x400_glyphs_by_sign_tight", 200, 400,
       [](TAspectsTable& t) {
         t.setShowAspectType(satShowGlyphBySign);
         t.SetOnlyTightAspects(true);
       }, true},
      {"1x1", 1, 1, nullptr, true},
      {"7x7", 7, 7, nullptr, true},
      {"40x20", 40, 20, nullptr, true},
      {"20000x20000", 20000, 20000, nullptr, true},
      {"33_objects_1200x800", 1200, 800, nullptr, true, true},
      {"33_objects_720x480_every_column", 720, 480, [](TAspectsTable& t) { ShowEveryColumn(t); }, true, true},
      {"33_objects_1200x800_positions_and_bottom_lines", 1200, 800,
       [](TAspectsTable& t) {
         t.SetShowEquatorPos(true);
         t.SetShowComputedPos(true);
         t.SetObjsInSectorsInfo(true);
         t.SetShowDwadas(true);
         t.SetShowBottomSign(true);
         t.SetShowBottomDecan(true);
       }, true, true},
      {"33_objects_900x480_mirrored", 900, 480, [](TAspectsTable& t) { t.SetMirror(true); }, true, true},
      {"33_objects_250x180", 250, 180, nullptr, true, true},
      // Without colours the lines are dotted.
      {"360x240_dotted", 360, 240, [](TAspectsTable& t) { t.CurrentColors->UseColors = false; }},
      {"1200x800_dotted_every_column", 1200, 800,
       [](TAspectsTable& t) {
         t.CurrentColors->UseColors = false;
         ShowEveryColumn(t);
       }},
      {"33_objects_720x480_dotted", 720, 480, [](TAspectsTable& t) { t.CurrentColors->UseColors = false; }, true,
       true},
      // The cells found sit where a width is ruled out without a run one pixel further: the
      // grid's last column line, or the bottom sign line's end, on the control's last column;
      // the line over a diagonal cell, or the footnotes, ending a pixel left of the element
      // table.
      {"33_objects_565x339_last_column_line_on_the_edge", 565, 339, TextColumnsWithoutDiagonalGlyphs, true, true},
      {"33_objects_580x348_bottom_line_on_the_edge", 580, 348,
       [](TAspectsTable& t) {
         TextColumnsWithoutDiagonalGlyphs(t);
         t.SetShowBottomSign(true);
       }, true, true},
      {"570x570_stair_beside_the_element_table", 570, 570, TextColumnsWithoutDiagonalGlyphs, true},
      {"373x600_footnotes_beside_the_element_table", 373, 600, nullptr, true},
  };
  for (const Moment& m : {Moments()[0], Moments()[2]}) {
    Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
    Chart many = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
    ThirtyThree(*many.chart);
    for (const Case& c : kCases) {
      if (c.firstChartOnly && m.y != Moments()[0].y) continue;
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(m.y));
      host::TRecordingCanvas rec;
      TForcedFitTable t((c.thirtyThree ? many : chart).chart.get());
      t.SetVisible(false);
      t.SetMetafileCanvas(&rec);
      if (c.setUp) c.setUp(t);
      t.SetDimensions(c.width, c.height);
      const auto expected = t.WidestThatFits(rec);
      rec.Clear();
      t.Paint();
      ASSERT_EQ(t.found.has_value(), expected.has_value());
      if (!expected) continue;
      EXPECT_EQ(t.found->cellWidth, expected->cellWidth);
      EXPECT_EQ(t.found->insetX, expected->insetX);
      EXPECT_EQ(t.found->insetY, expected->insetY);
      EXPECT_EQ(t.found->footnotes, expected->footnotes);
      EXPECT_EQ(t.found->elements, expected->elements);
    }
  }
}

TEST_F(AspectsTableFit, BottomLinesKeepTheirLabelsInside) {
  // The label cell of the bottom lines stands left of the grid; narrow side columns leave
  // it no room, and the table moves right rather than lose the labels or draw past its edge.
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  struct Case {
    const char* name;
    bool glyphs, positions;
  };
  for (const Case c : {Case{"no side columns", false, false}, Case{"glyphs only", true, false},
                       Case{"glyphs and positions", true, true}}) {
    SCOPED_TRACE(c.name);
    testing_support::LogScope log;
    host::TBitmap bmp(720 + 20, 480 + 20);
    bmp.Fill(kOutside);
    TAspectsTable t(nullptr, chart.chart.get());
    t.SetDimensions(720, 480);
    t.SetShowObjectGlyphAtLeft(c.glyphs);
    t.SetShowEclipticPos(c.positions);
    t.SetShowBottomSign(true);
    t.SetShowBottomDecan(true);
    t.SetVisible(false);
    t.SetMetafileCanvas(&rec_);
    t.SetBitmapCanvas(&bmp.Canvas());
    t.SetPosition(10, 10);
    rec_.Clear();
    t.Paint();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    std::set<std::string> labels;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) labels.insert(r.Text);
    for (const char* label : {"Sign", "Decanate", "Dwad."}) EXPECT_EQ(labels.count(label), 1u) << label;
    EXPECT_EQ(OutsidePixels(bmp, 10, 10, 720, 480), 0);
  }
}

TEST_F(AspectsTableFit, NoTwoTextsOfACellOverlap) {
  struct Mode {
    const char* name;
    TShowAspectType type;
    bool percent;
  };
  const Mode kModes[] = {{"glyph", satShowGlyph, true},
                         {"glyph, orbs in degrees", satShowGlyph, false},
                         {"arc", satShowArc, true},
                         {"arc, orbs in degrees", satShowArc, false},
                         {"midpoint on two lines", satShowMidpointFullPosTwoLines, true},
                         {"midpoint on one line", satShowMidpointFullPos, true},
                         {"midpoint, short", satShowMidpointShortPos, true},
                         {"midpoint sign", satShowMidpointSign, true},
                         {"midpoint dwad", satShowMidpointDwada, true},
                         {"all arcs", satShowAllArcs, true},
                         {"all arcs, full", satShowAllArcsFull, true},
                         {"glyph by sign", satShowGlyphBySign, true},
                         {"glyph by house", satShowGlyphByHouse, true}};
  int cellsSeen = 0;
  for (const Moment& m : Moments()) {
    Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
    for (const Mode& mode : kModes)
      for (int width : {360, 540, 720, 1500}) {
        SCOPED_TRACE(std::string(mode.name) + " " + std::to_string(width) + " " + std::to_string(m.y));
        auto t = Table(chart.chart.get(), width, width * 2 / 3);
        t->SetShowQlityElemTable(false);
        t->setShowAspectType(mode.type);
        t->SetPercentAspectShow(mode.percent);
        rec_.Clear();
        t->Paint();
        const auto cells = CellTexts(*t);
        ASSERT_FALSE(cells.empty());
        for (const auto& [cell, boxes] : cells) {
          ++cellsSeen;
          for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
              EXPECT_FALSE(boxes[i].Hits(boxes[j])) << "cell " << cell.first << "," << cell.second;
        }
      }
  }
  EXPECT_GT(cellsSeen, 2000);
}

TEST_F(AspectsTableFit, InTinyCellsTheAspectOutlivesItsTexts) {
  // Sun-Moon a trine (arc 120), Sun-Mercury a square (90), Moon-Mercury a semisextile (30):
  // in cells too small for all three texts the letter goes first, then the orb, never the
  // glyph or the arc while it fits within the cell's lines.
  auto chart = HandChart({{oSun, {10.0, 0.98}}, {oMoo, {130.0, 13.0}}, {oMer, {100.0, 1.2}}});
  struct Case {
    int width;
    TShowAspectType type;
    std::vector<std::string> wanted;
  };
  const std::string trine(1, GetTTFAspectGlyph(4, 0)), square(1, GetTTFAspectGlyph(3, 0)),
      semisextile(1, GetTTFAspectGlyph(7, 0));
  const Case cases[] = {{150, satShowArc, {"1", "2", "9", "3"}},
                        {150, satShowGlyph, {trine, square, semisextile}},
                        {80, satShowGlyph, {trine, square, semisextile}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.type == satShowArc ? " arc" : " glyph"));
    auto t = Table(chart.get(), c.width, c.width * 2 / 3);
    t->SetOnlyActiveObjs(true);
    t->SetShowQlityElemTable(false);
    t->setShowAspectType(c.type);
    rec_.Clear();
    t->Paint();
    ASSERT_EQ(t->ActiveRowCount, 3);
    std::multiset<std::string> texts;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) texts.insert(r.Text);
    for (const std::string& w : c.wanted) EXPECT_GE(texts.count(w), 1u) << w << " at cell width " << t->CellWidth;
  }

  // In cells of 4 pixels no three digits fit between the lines: an arc shows whole, within
  // its cell's lines, or not at all, and the orb and letter have given way to it.
  auto t = Table(chart.get(), 100, 66);
  t->SetOnlyActiveObjs(true);
  t->SetShowQlityElemTable(false);
  t->setShowAspectType(satShowArc);
  rec_.Clear();
  t->Paint();
  ASSERT_EQ(t->ActiveRowCount, 3);
  ASSERT_LE(t->CellWidth, 5);
  const int CW = t->CellWidth, CH = t->CellHeight, left = t->OriginX - 3 * CW, top = GridTop(*t);
  const std::map<std::pair<int, int>, std::string> arcs = {{{1, 2}, "120"}, {{1, 3}, "90"}, {{2, 3}, "30"}};
  std::map<std::pair<int, int>, std::string> shown;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
    if (r.Font.Name != t->Font.Name) continue;
    constexpr int kShift = 1 << 16;
    host::TRect ink;
    host::RenderText(r.Font, r.Coords[0] + kShift, r.Coords[1] + kShift, r.TextAlign, r.Text, 2 * kShift,
                     2 * kShift, [&](int y, int x1, int x2) {
                       ink = ink.United({x1 - kShift, y - kShift, x2 + 1 - kShift, y + 1 - kShift});
                     });
    if (ink.Empty() || ink.left < left || ink.top < top) continue;
    const int k = (ink.left - left) / CW + 1, s = (ink.top - top) / CH + 1;
    if (k >= s || s > 3) continue;  // not a lower-triangle cell
    const host::TRect inside{left + (k - 1) * CW + 1, top + (s - 1) * CH + 1, left + k * CW, top + s * CH};
    EXPECT_TRUE(inside.Holds(ink)) << "'" << r.Text << "' in cell " << k << "," << s;
    for (char ch : r.Text)
      if (ch != ' ') shown[{k, s}] += ch;
  }
  EXPECT_FALSE(shown.empty());
  for (const auto& [cell, text] : shown) EXPECT_EQ(text, arcs.at(cell)) << "cell " << cell.first << "," << cell.second;
}

TEST_F(AspectsTableFit, TwoAxesGetNoApplyingLetter) {
  // The axes and cusps carry the nominal speed 360 the chart gives them.
  auto chart = HandChart({{oSun, {0.5, 0.98}},
                          {oAsc, {90.0, 360}},
                          {oMC, {0.0, 360}},
                          {oVtx, {181.0, 360}},
                          {oCusp1 + 4, {92.0, 360}}});
  auto t = Table(chart.get(), 1500, 1000);
  t->SetOnlyActiveObjs(true);
  t->SetShowQlityElemTable(false);
  rec_.Clear();
  t->Paint();
  ASSERT_EQ(t->RowObjects(), std::vector<int>({oSun, oAsc, oMC, oVtx, oCusp1 + 4}));
  const int R = t->ActiveRowCount, CW = t->CellWidth, CH = t->CellHeight, left = t->OriginX - R * CW;
  const int top = GridTop(*t);
  std::map<std::pair<int, int>, std::string> letters;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut))
    if (r.Text == "a" || r.Text == "s") {
      const host::TPoint c = Centre(r);
      letters[{(c.x - left) / CW + 1, (c.y - top) / CH + 1}] += r.Text;
    }
  auto cell = [&](int a, int b) {
    const auto& rows = t->RowObjects();
    const int k = static_cast<int>(std::find(rows.begin(), rows.end(), a) - rows.begin()) + 1;
    const int s = static_cast<int>(std::find(rows.begin(), rows.end(), b) - rows.begin()) + 1;
    EXPECT_NE(t->OwnAspects->GetAspNumer(a, b), 0) << a << "-" << b;
    return std::make_pair(k, s);
  };
  struct Pair {
    int a, b;
    bool letter;
  };
  for (const Pair p : {Pair{oSun, oAsc, true}, Pair{oSun, oMC, true}, Pair{oAsc, oMC, false},
                       Pair{oMC, oVtx, false}, Pair{oAsc, oCusp1 + 4, false}, Pair{oSun, oVtx, true}}) {
    const std::pair<int, int> c = cell(p.a, p.b);
    EXPECT_EQ(letters.count(c) == 1, p.letter) << p.a << "-" << p.b;
  }
}

TEST_F(AspectsTableFit, EveryTextStaysWithinItsCellsLines) {
  // Two objects a degree apart give one lower-triangle cell, so that every text of the grid
  // but the object glyphs on the diagonal is that cell's: its ink, as the text renders, must
  // lie within the cell's lines, not on them. The midpoints cover every sign, one and two
  // digits of degrees and wide and narrow minutes; the sizes are 46 from 300 x 200 to
  // 1965 x 1310 for the midpoint texts in two lines and in one, every third for the others.
  const double midpoints[] = {28.97, 38.81, 78.13, 90.02, 149.999, 161.58, 208.47, 238.8, 257.05, 288.88, 318.4, 359.2};
  struct Mode {
    TShowAspectType type;
    int sizeStep;
  };
  const Mode modes[] = {{satShowMidpointFullPosTwoLines, 1}, {satShowMidpointFullPos, 1}, {satShowMidpointShortPos, 3},
                        {satShowMidpointSign, 3},            {satShowMidpointDwada, 3},   {satShowArc, 3},
                        {satShowAllArcs, 3},                 {satShowAllArcsFull, 3},     {satShowGlyph, 3}};
  for (const Mode& mode : modes)
    for (int i = 0; i < 46; i += mode.sizeStep)
      for (const double m : midpoints) {
        const int width = 300 + 37 * i, height = width * 2 / 3;
        SCOPED_TRACE("mode " + std::to_string(mode.type) + ", " + std::to_string(width) + "x" + std::to_string(height) +
                     ", midpoint " + std::to_string(m));
        auto chart = HandChart({{oSun, {m - 0.5, 0.98}}, {oMoo, {std::fmod(m + 0.5, 360.0), 13.0}}});
        auto t = Table(chart.get(), width, height);
        t->SetOnlyActiveObjs(true);
        t->setShowAspectType(mode.type);
        t->SetShowQlityElemTable(false);
        t->SetShowInfoAtBottom(false);
        t->SetShowObjectGlyphAtLeft(false);
        t->SetShowEclipticPos(false);
        t->SetShowBottomDwada(false);
        rec_.Clear();
        t->Paint();
        ASSERT_EQ(t->ActiveRowCount, 2);
        const int CW = t->CellWidth, CH = t->CellHeight;
        const host::TPoint corner{t->OriginX - 2 * CW, t->OriginY + CH};  // the lines on its edges
        const host::TRect inside{corner.x + 1, corner.y + 1, corner.x + CW, corner.y + CH};
        const host::TRect withLines{corner.x, corner.y, corner.x + CW + 1, corner.y + CH + 1};
        int texts = 0;
        for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
          if (r.Font.Name == t->FontOfObjectGlyph.Name && r.Font.Height == t->FontOfObjectGlyph.Height) continue;
          constexpr int kShift = 1 << 16;
          host::TRect ink;
          host::RenderText(r.Font, r.Coords[0] + kShift, r.Coords[1] + kShift, r.TextAlign, r.Text, 2 * kShift,
                           2 * kShift, [&](int y, int x1, int x2) {
                             ink = ink.United({x1 - kShift, y - kShift, x2 + 1 - kShift, y + 1 - kShift});
                           });
          if (ink.Empty()) continue;  // blanks
          ++texts;
          // The aspect glyph may touch the lines; a text stays off them.
          const bool glyph = mode.type == satShowGlyph && r.Font.Name == t->FontOfAspectGlyph.Name;
          EXPECT_TRUE((glyph ? withLines : inside).Holds(ink))
              << "'" << r.Text << "' inks " << ink.left << ".." << ink.right << " x " << ink.top << ".." << ink.bottom
              << " in the cell from " << corner.x << "," << corner.y;
        }
        EXPECT_GT(texts, 0);
      }
}


TEST_F(AspectsTableFit, AWidthIsGivenUpAtTheFirstBoxThatRulesItOut) {
  // 31 rows in 1200 x 800: the design's cells and most below them overrun the right edge with
  // the grid's last column line and are ruled out without a run; of the others most overrun
  // the bottom with the first line of the side columns, so the search draws the grid after
  // them only for the few widths next to the one that fits.
  class TCountingTable : public TAspectsTable {
   public:
    explicit TCountingTable(TChartObjects* chart) : TAspectsTable(nullptr, chart) {}
    int columns = 0, grids = 0;
    std::optional<TFit> fit;

   protected:
    std::optional<TFit> MeasureFit(bool mirror, bool mirrorPrepare) override {
      measuring_ = true;
      fit = TAspectsTable::MeasureFit(mirror, mirrorPrepare);
      measuring_ = false;
      return fit;
    }
    void TabPozycjeBoczne(bool mirror, bool measureOnly) override {
      columns += measuring_;
      TAspectsTable::TabPozycjeBoczne(mirror, measureOnly);
    }
    void TablicaAspektow(bool mirror) override {
      grids += measuring_;
      TAspectsTable::TablicaAspektow(mirror);
    }

   private:
    bool measuring_ = false;
  };
  Chart chart = MakeChart(2000, 1, 1, 12, 0, 21.0, 52.25);
  ThirtyThree(*chart.chart);
  host::TRecordingCanvas rec;
  TCountingTable t(chart.chart.get());
  t.SetVisible(false);
  t.SetMetafileCanvas(&rec);
  t.SetDimensions(1200, 800);
  t.Paint();
  ASSERT_TRUE(t.fit.has_value());
  ASSERT_EQ(t.ActiveRowCount, 31);
  const int tried = TAspectsTable::CellWidthFor(800) - t.fit->cellWidth + 1;
  EXPECT_GT(tried, 15);
  // The bottom sign line's right end, right of the glyph column at least.
  int pastTheEdge = 0;
  for (int cw = t.fit->cellWidth + 1; cw <= TAspectsTable::CellWidthFor(800); ++cw)
    pastTheEdge += 31 * cw + static_cast<int>(0.75 * cw) >= 1200;
  EXPECT_GT(pastTheEdge, 10);
  EXPECT_LE(t.columns, tried - pastTheEdge);
  EXPECT_LE(t.grids, 6) << "of " << tried << " widths tried";
}
