// What a grid cell shows for hand-set positions: tight-aspect frames at the per-mille limit,
// the dwad rule with only tight aspects, per-cent rounding, whole-sign glyphs, arcs in
// longitude and latitude, and mirrored midpoint cells.
#include <functional>

#include "AspectsTableFixture.h"
#include "AstroGraph/Glyphtables.h"
#include "core/AstroUtil.h"

using namespace aspectstest;

namespace {

// Mercury and Venus: the table's one lower cell (column Mercury, row Venus).
struct Pair {
  double mercury, venus;
  // Latitudes default to 0, so a case that tests longitudes alone can give two numbers.
  double mercuryLat = 0, venusLat = 0;
};

// A default Cell stands for an empty grid cell: a case that expects {} demands no glyph, no text
// and no frame.
struct Cell {
  int glyph = 0;
  std::string digits, letters;
  bool frame = false;
};

class AspectsTableCells : public AspectsTableTest {
 protected:
  // Paints a chart holding just these two objects, then rebuilds the cell from the recorded
  // drawing calls by position, font and colour. Mercury gets the higher speed, which is what makes
  // a pair applying or separating when the longitudes are swapped.
  Cell PaintPair(const Pair& p, const std::function<void(TAspectsTable&)>& setUp) {
    auto chart = HandChart({{oMer, {p.mercury, 1.5}}, {oVen, {p.venus, 1.2}}});
    chart->setObjLatValue(oMer, p.mercuryLat);
    chart->setObjLatValue(oVen, p.venusLat);
    auto t = Table(chart.get(), 2000, 1000);
    t->SetOnlyActiveObjs(true);
    t->SetShowQlityElemTable(false);
    // Runs after the common settings so that a case can override them; an empty function is
    // skipped.
    if (setUp) setUp(*t);
    rec_.Clear();
    t->Paint();
    EXPECT_EQ(t->RowObjects(), std::vector<int>({oMer, oVen}));
    // OriginX is the grid's right edge, so with two columns the first starts two cell widths to
    // its left. The second row covers CH up to, but not including, 2 * CH.
    const int CW = t->CellWidth, CH = t->CellHeight, left = t->OriginX - 2 * CW;
    auto inCell = [&](int x, int y) { return x >= left && x < left + CW && y >= CH && y < 2 * CH; };
    Cell cell;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      const host::TPoint c = Centre(r);
      if (!inCell(c.x, c.y) || r.Text == " ") continue;
      // The font is tested before the characters: the codes 0x74 and 0x75 are the letters t and u
      // in ASCII and would otherwise be collected as letters.
      if (r.Font.Name == t->FontOfAspectGlyph.Name)
        cell.glyph = static_cast<unsigned char>(r.Text[0]);
      else if (std::isdigit(static_cast<unsigned char>(r.Text[0])) || r.Text == "-")
        cell.digits += r.Text;
      else
        cell.letters += r.Text;
    }
    // The frame is recognised as a soft grey fill whose first corner lies in the cell.
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::FillRect))
      if (r.BrushColor == t->CurrentColors->GreySoft && inCell(r.Coords[0], r.Coords[1])) cell.frame = true;
    return cell;
  }
};

constexpr int kConjunction = 0x74, kInconjunct = 0x75;

}  // namespace

TEST_F(AspectsTableCells, OrbsFramesAndGlyphs) {
  // Builds a set-up function for one tightness rule; the type is captured by value because the
  // function outlives this call.
  auto tight = [](TTightAspectType type) {
    return [type](TAspectsTable& t) {
      t.SetOnlyTightAspects(true);
      t.SetTightAspectType(type);
    };
  };
  // Traced: 12.13 - 10 = 2.13, and 2130 / 8.5 truncates to 250, still tight; 2.14 gives 251, not
  // tight. Under the dwad rule 10 and 12.4 share the 2.5-degree dwad from 10 to 12.5, so the cell
  // is framed although its 282 per mille exceeds 250; 14 lies in the next dwad.
  struct Case {
    const char* name;
    Pair pair;
    std::function<void(TAspectsTable&)> setUp;
    Cell expected;
  };
  // Mercury (1.5 degrees a day) and Venus (1.2): their conjunction orb is 8.5 degrees, the
  // per mille trunc(orb in thousandths / 8.5), the per-cent text that rounded with halves
  // down; square orb 7, parallel orb 1.5.
  const Case kCases[] = {
      {"250 per mille is tight", {10, 12.13}, nullptr, {kConjunction, "25", "a", true}},
      {"251 per mille is not", {10, 12.14}, nullptr, {kConjunction, "25", "a", false}},
      {"12.5 per cent shows 12", {10, 11.064}, nullptr, {kConjunction, "12", "a", true}},
      {"12.6 per cent shows 13", {10, 11.075}, nullptr, {kConjunction, "13", "a", true}},
      {"at the edge of the orb 100", {10, 18.495}, nullptr, {kConjunction, "100", "a", false}},
      {"separating: the faster one ahead", {12.13, 10}, nullptr, {kConjunction, "25", "s", true}},
      {"orb in degrees",
       {10, 16.1},
       [](TAspectsTable& t) { t.SetPercentAspectShow(false); },
       {kConjunction, "6", "a", false}},
      {"not tight, only tight ones", {10, 12.14}, tight(tatPercentOfOrb), {}},
      {"dwads apart, only tight ones", {10, 14}, tight(tatDwadaOnly), {}},
      {"dwads together, only tight ones", {10, 12.4}, tight(tatDwadaOnly), {kConjunction, "28", "a", true}},
      {"whole-sign glyph alone",
       {28, 33},
       [](TAspectsTable& t) { t.setShowAspectType(satShowGlyphBySign); },
       {kInconjunct, "", "", false}},
      {"no aspect", {10, 50}, nullptr, {}},
      {"orbs of another aspect set",
       {10, 12.13},
       [](TAspectsTable& t) {
         // With an orb of 2.0 the separation of 2.13 is no aspect any more, while the default 8.5
         // shows it as 25 per cent.
         TChartAspects narrow(nullptr, nullptr, 0);
         narrow.SetAspectOrb(1, 2.0);
         t.SetChartAspects(&narrow);
       },
       {}},
      {"arc of an aspect, halves down",
       {10, 100.5},
       [](TAspectsTable& t) { t.setShowAspectType(satShowArc); },
       {0, "907", "a", true}},
      {"every arc", {10, 50.6}, [](TAspectsTable& t) { t.setShowAspectType(satShowAllArcs); }, {0, "41", "", false}},
      {"every arc from the slower object",
       {10, 100.4},
       [](TAspectsTable& t) { t.setShowAspectType(satShowAllArcsFull); },
       {0, "270", "", false}},
      {"latitude difference",
       {10, 200, 1.3, -0.7},
       [](TAspectsTable& t) {
         // Parallel mode compares latitudes, so the cell shows 1.3 - (-0.7) = 2 and the 190
         // degrees between the longitudes play no part.
         t.setParallel(true);
         t.setShowAspectType(satShowAllArcs);
       },
       {0, "2", "", false}},
      {"parallel without applying letter",
       {10, 200, 1.3, 1.0},
       [](TAspectsTable& t) { t.setParallel(true); },
       {kConjunction, "20", "", true}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Cell shown = PaintPair(c.pair, c.setUp);
    EXPECT_EQ(shown.glyph, c.expected.glyph);
    // Arc and orb share this string: "907" is the arc 90.5 rounded down to 90, followed by 7 per
    // cent, from 500 / 7 = 71 per mille.
    EXPECT_EQ(shown.digits, c.expected.digits);
    EXPECT_EQ(shown.letters, c.expected.letters);
    EXPECT_EQ(shown.frame, c.expected.frame);
  }
}

TEST_F(AspectsTableCells, MirroredMidpointCellsAreTransposed) {
  Chart chart = MakeChart(1969, 7, 20, 20, 17, -80.6, 28.6);
  // The sign glyph of every midpoint cell, by its cell.
  auto cells = [&](bool mirror) {
    auto t = Table(chart.chart.get(), 2000, 1000);
    t->setShowAspectType(satShowMidpointSign);
    // The bottom line and the side columns are switched off because their sign glyphs use the
    // zodiac font too, and because the cell arithmetic below counts from x = 0.
    t->SetShowBottomDwada(false);
    t->SetShowQlityElemTable(false);
    t->SetShowObjectGlyphAtLeft(false);
    t->SetShowEclipticPos(false);
    t->SetMirror(mirror);
    rec_.Clear();
    t->Paint();
    std::map<std::pair<int, int>, std::string> out;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      if (r.Font.Name != t->FontOfZodiacGlyph.Name) continue;
      const host::TPoint c = Centre(r);
      // Column and row, both from 1: with cells of 40 by 30, a centre at (60, 75) is column 2, row
      // 3.
      const std::pair<int, int> cell = {c.x / t->CellWidth + 1, c.y / t->CellHeight + 1};
      if (cell.first != cell.second) out[cell] = r.Text;  // not the object glyphs of the diagonal
    }
    return std::make_pair(out, t->RowObjects());
  };
  const auto [plain, objects] = cells(false);
  const auto [mirrored, objects2] = cells(true);
  ASSERT_EQ(plain.size(), objects.size() * (objects.size() - 1) / 2);
  // Equal sizes, together with finding each plain cell transposed below, prove that the mirrored
  // grid has no extra cells.
  ASSERT_EQ(mirrored.size(), plain.size());
  for (const auto& [cell, glyph] : plain) {
    EXPECT_LT(cell.first, cell.second) << "lower triangle";
    const auto it = mirrored.find({cell.second, cell.first});
    ASSERT_NE(it, mirrored.end());
    EXPECT_EQ(it->second, glyph);
    // The sign of the shorter-arc midpoint of the two objects.
    const int a = objects[cell.first - 1], b = objects[cell.second - 1];
    const double m = TAstroUtil::Midpoint(chart.chart->getObjLongValue(a), chart.chart->getObjLongValue(b));
    // Sign glyphs run from 0xE0 in steps of 30 degrees: a midpoint of 95 gives 0xE3. The cast
    // matters where char is signed, since such codes would compare as negative.
    EXPECT_EQ(static_cast<unsigned char>(glyph[0]), 0xE0 + static_cast<int>(m / 30)) << a << "/" << b;
  }
}

TEST_F(AspectsTableCells, PartsCalledOutsideAPaintDrawNothing) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  auto t = Table(chart.chart.get(), 720, 480);
  t->ActiveRowCount = 14;  // rows never set up by a paint
  rec_.Clear();
  t->TabPozycjeBoczne(false, false);
  t->TablicaAspektow(false);
  // The line still reports its height, though it draws nothing.
  EXPECT_EQ(t->DrawBootomSignLine(0, false), t->CellHeight);
  // The position passed in comes back unchanged.
  EXPECT_EQ(t->DrawObjectEclLongitudeColumn(5, false), 5);
  t->DrawSingleQARow(0, 1, 100, 100, 0, 0);
  EXPECT_TRUE(rec_.RecordsOf(host::TCanvasOp::TextOut).empty());
  EXPECT_TRUE(rec_.RecordsOf(host::TCanvasOp::LineTo).empty());
}

TEST_F(AspectsTableCells, ObjectsWithoutAPositionGetNoRow) {
  // Only Mercury and Venus have positions; the other default objects are active but have none.
  auto chart = HandChart({{oMer, {10.0, 1.5}}, {oVen, {100.0, 1.2}}});
  // Parallel mode works from latitudes, so both objects need one for the second pass.
  chart->setObjLatValue(oMer, 2.0);
  chart->setObjLatValue(oVen, 1.0);
  for (bool parallel : {false, true}) {
    SCOPED_TRACE(parallel ? "parallel" : "longitude");
    auto t = Table(chart.get(), 2000, 1000);
    t->setShowAspectType(satShowMidpointSign);
    t->setParallel(parallel);
    t->SetShowEclipticPos(false);
    // With the sign line on and the dwad line off, exactly one line of signs is expected under the
    // grid, in row 3.
    t->SetShowBottomSign(true);
    t->SetShowBottomDwada(false);
    rec_.Clear();
    t->Paint();
    EXPECT_EQ(t->RowObjects(), std::vector<int>({oMer, oVen}));
    const int R = t->ActiveRowCount, CW = t->CellWidth, CH = t->CellHeight, left = t->OriginX - R * CW;
    ASSERT_EQ(R, 2);
    // Sign glyphs in the grid: the one midpoint; under it, the two signs.
    std::vector<std::pair<int, int>> grid, bottom;
    std::map<int, int> objectGlyphs;  // by object, of the default ones
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      // Each text is compared with the glyphs of all the default objects, so a glyph drawn for one
      // without a position adds a key and fails the final comparison.
      for (const TAspectsTable::TDefActiveEntry& e : TAspectsTable::DefActiveTable)
        if (r.Font.Name == t->FontOfObjectGlyph.Name && r.Text == std::string(1, GetTTFObjectGlyph(e.Object, 0)))
          ++objectGlyphs[e.Object];
      const auto code = static_cast<unsigned char>(r.Text[0]);
      const host::TPoint c = Centre(r);
      // Keeps the twelve sign codes 0xE0 to 0xEB and drops whatever stands left of the grid.
      if (r.Font.Name != t->FontOfZodiacGlyph.Name || code < 0xE0 || code > 0xEB || c.x < left) continue;
      const std::pair<int, int> cell = {(c.x - left) / CW + 1, c.y / CH + 1};
      (cell.second <= R ? grid : bottom).push_back(cell);
    }
    // Comparing whole lists also catches a sign drawn twice in one cell.
    EXPECT_EQ(grid, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(bottom, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    // Each in the side column, on the diagonal and in the element table; nothing else.
    EXPECT_EQ(objectGlyphs, (std::map<int, int>{{oMer, 3}, {oVen, 3}}));
  }
}
