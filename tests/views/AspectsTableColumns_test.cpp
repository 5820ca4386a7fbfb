// The side columns and the bottom sign lines, read back by row: retrograde marks against the
// library's speeds, sectors (plane 0 only, "--" for the angles), a harmonic chart's positions,
// and one sign cell under every grid column.
#include <swephexp.h>

#include "AspectsTableFixture.h"

using namespace aspectstest;

namespace {

class AspectsTableColumns : public AspectsTableTest {
 protected:
  // The texts of the text font in each row of the side columns, left to right.
  std::vector<std::string> RowTexts(const TAspectsTable& t, int fromX, int toX) {
    std::vector<std::vector<std::pair<int, std::string>>> rows(t.ActiveRowCount);
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      if (r.Font.Name != t.Font.Name) continue;
      const host::TPoint c = Centre(r);
      if (c.x < fromX || c.x >= toX || c.y < 0 || c.y >= t.ActiveRowCount * t.CellHeight) continue;
      rows[c.y / t.CellHeight].push_back({r.Coords[0], r.Text});
    }
    std::vector<std::string> out;
    for (auto& row : rows) {
      std::sort(row.begin(), row.end());
      std::string s;
      for (const auto& p : row) s += p.second;
      out.push_back(s);
    }
    return out;
  }
  // The side columns span from 0 to the grid's left edge.
  static int GridLeft(const TAspectsTable& t) { return t.OriginX - t.ActiveRowCount * t.CellWidth; }
};

}  // namespace

TEST_F(AspectsTableColumns, RetrogradeMarksAndSectors) {
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  const Moment& m = Moments()[0];
  Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
  const double jd = swe_julday(m.y, m.mo, m.d, m.h + m.mi / 60.0, SE_GREG_CAL);
  for (TPlaneType plane : {TPlaneType(0), TPlaneType(5)}) {
    SCOPED_TRACE(static_cast<int>(plane));
    auto t = Table(chart.chart.get(), 1500, 1000);
    t->SetObjsInSectorsInfo(true);
    t->SetPlaneType(plane);
    rec_.Clear();
    t->Paint();
    const std::vector<std::string> rows = RowTexts(*t, 0, GridLeft(*t));
    ASSERT_EQ(rows.size(), t->RowObjects().size());
    int retrograde = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
      const int o = t->RowObjects()[j];
      SCOPED_TRACE(o);
      double speed = 361;  // the angles
      if (o <= 10 || o == 12 || o == 15) {
        double x[6];
        char err[256];
        const int body = o <= 10 ? SE_SUN + o - 1 : o == 12 ? SE_CERES : SE_TRUE_NODE;
        ASSERT_GE(swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err), 0) << err;
        speed = x[3];
      }
      const bool marked = rows[j].find(" R") != std::string::npos;
      EXPECT_EQ(marked, speed < 0) << rows[j];
      retrograde += marked;
      // The sector follows the position text: "--" for the angles, only in plane 0.
      // An object the chart gives no sector shows none.
      const bool angle = o == oAsc || o == oMC;
      const int inSector = chart.chart->getObjInSector(o);
      const std::string sector = angle ? "--" : inSector >= 1 ? " " + std::to_string(inSector) : "";
      if (plane == 0 && !sector.empty()) {
        EXPECT_NE(rows[j].find(sector), std::string::npos) << rows[j];
      }
      if (plane != 0) {
        EXPECT_EQ(rows[j].find("--"), std::string::npos) << rows[j];
      }
    }
    EXPECT_GE(retrograde, 3) << "Saturn, Uranus, Neptune and Pluto go backwards";
  }
}

TEST_F(AspectsTableColumns, HarmonicPositionsWithoutSigns) {
  auto chart = HandChart({{oMer, {100.0, 1.5}}, {oVen, {251.5, -0.3}}});
  chart->setHarmonicChart(true);
  chart->setNHarmonic(4);
  auto t = Table(chart.get(), 1500, 1000);
  t->SetOnlyActiveObjs(true);
  rec_.Clear();
  t->Paint();
  const std::vector<std::string> rows = RowTexts(*t, 0, GridLeft(*t));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            " 25\xB0"
            "00'  ");
  EXPECT_EQ(rows[1],
            " 62\xB0"
            "52' R");
  // No sign glyph beside them.
  int signGlyphs = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
    const auto code = static_cast<unsigned char>(r.Text[0]);
    if (r.Font.Name == t->FontOfZodiacGlyph.Name && code >= 0xE0 && code <= 0xEB && Centre(r).x < GridLeft(*t) &&
        Centre(r).y < t->ActiveRowCount * t->CellHeight)
      ++signGlyphs;
  }
  EXPECT_EQ(signGlyphs, 0);
}

TEST_F(AspectsTableColumns, OneSignCellUnderEveryGridColumn) {
  // Earth with a position (as in a heliocentric chart) is active but no grid column: the sign
  // lines have no cell for it either, so that each sign stands under its own object.
  auto chart = HandChart({{oEar, {123.0, 1}}, {oMer, {10.0, 1}}, {oVen, {200.0, 1}}, {oMar, {333.3, 1}}});
  chart->GainObjMeaning(oEar);
  ASSERT_TRUE(chart->IsObjectActive(oEar));
  auto t = Table(chart.get(), 1500, 1000);
  t->SetOnlyActiveObjs(true);
  t->SetShowBottomSign(true);
  t->SetShowBottomDecan(true);
  t->SetShowQlityElemTable(false);
  rec_.Clear();
  t->Paint();
  ASSERT_EQ(t->RowObjects(), std::vector<int>({oMer, oVen, oMar}));
  const int R = t->ActiveRowCount, CW = t->CellWidth, CH = t->CellHeight, left = GridLeft(*t);
  // Aries 10, Libra 20, Pisces 3.3 degrees: sign, decan and dwad lines.
  const std::vector<std::vector<int>> expected = {{1, 7, 12}, {5, 3, 12}, {5, 3, 1}};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    std::map<int, int> signs;  // column -> sign drawn
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      const host::TPoint c = Centre(r);
      if (r.Font.Name != t->FontOfZodiacGlyph.Name || c.y < (R + kind) * CH || c.y >= (R + kind + 1) * CH) continue;
      signs[(c.x - left) / CW + 1] = static_cast<unsigned char>(r.Text[0]) - 0xE0 + 1;
    }
    EXPECT_EQ(signs, (std::map<int, int>{{1, expected[kind][0]}, {2, expected[kind][1]}, {3, expected[kind][2]}}));
  }
}
