// The element and quality table: the object glyphs it places in each row and column against
// an independent count by sign from the library's positions, in both orders of the row labels;
// the yang (fire and air) and yin (earth and water) sums follow.
#include <swephexp.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>

#include "AspectsTableFixture.h"
#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Glyphtables.h"

using namespace aspectstest;

namespace {

using Counts = std::array<std::array<int, 3>, 4>;  // [element][quality]
enum Element { kFire, kEarth, kAir, kWater };

int ElementOfSign(int sign) { return (sign - 1) % 4; }
int QualityOfSign(int sign) { return (sign - 1) % 3; }
Element ElementOfLabel(const std::string& l) { return l == "F" ? kFire : l == "E" ? kEarth : l == "A" ? kAir : kWater; }

class AspectsTableElements : public AspectsTableTest {
 protected:
  // Whether the table draws an object's glyph from its glyph font (else as strokes).
  static bool FontGlyph(TAspectsTable& t, int object) {
    return UseTTFFonts == 1 && DefinedObjectGlyph[object] == 1 &&
           t.GlyphFromFont(static_cast<int>(TGlyphKind::Object), object, t.FontOfObjectGlyph,
                           static_cast<unsigned char>(GetTTFObjectGlyph(object, t.CharTableObjGlyphs)));
  }

  // The glyph counts as drawn, by the element its row label names and by column. Font glyphs
  // are found as texts; the strokes of the other listed objects by their colour.
  Counts Drawn(TAspectsTable& t, std::vector<std::string>& labels) {
    const int left = t.Width - t.Width / 3 - 3, top = 3, right = left + t.Width / 3 - 3, bottom = top + t.Height / 3;
    struct Piece {
      host::TPoint centre;
      int y;
      std::string text, font;
    };
    std::vector<Piece> pieces;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      const host::TPoint c = Centre(r);
      if (c.x >= left && c.x < right && c.y >= top && c.y < bottom)
        pieces.push_back({c, r.Coords[1], r.Text, r.Font.Name});
    }
    // Headings give the column pitch, row labels the row pitch.
    std::vector<host::TPoint> headings, rowLabels;
    labels.clear();
    for (const Piece& p : pieces) {
      if (p.font != t.Font.Name) continue;
      if (p.text == "Cardinal" || p.text == "Fixed" || p.text == "Mutable") headings.push_back(p.centre);
      if (p.text.size() == 1) {
        rowLabels.push_back(p.centre);
        labels.push_back(p.text);
      }
    }
    EXPECT_EQ(headings.size(), 3u);
    EXPECT_EQ(rowLabels.size(), 4u);
    Counts counts{};
    if (headings.size() != 3 || rowLabels.size() != 4) return counts;
    const double colPitch = headings[1].x - headings[0].x, bodyLeft = headings[0].x - colPitch / 2;
    const double rowPitch = (rowLabels[3].y - rowLabels[0].y) / 3.0, bodyTop = rowLabels[0].y - rowPitch / 2;
    auto count = [&](double x, double y) {
      const int col = static_cast<int>(std::floor((x - bodyLeft) / colPitch));
      const int row = static_cast<int>(std::floor((y - bodyTop) / rowPitch));
      EXPECT_TRUE(col >= 0 && col < 3 && row >= 0 && row < 4) << x << "," << y;
      if (col >= 0 && col < 3 && row >= 0 && row < 4) ++counts[ElementOfLabel(labels[row])][col];
    };
    for (const Piece& p : pieces)
      if (p.font == t.FontOfObjectGlyph.Name) count(p.centre.x, p.y);
    std::set<TColor> strokeColours;
    for (int o : t.RowObjects()) {
      if (FontGlyph(t, o)) continue;
      const TColor c = t.CurrentColors->ColorTable[TInternalColors::kObject + o];
      EXPECT_TRUE(strokeColours.insert(c).second) << "stroke glyphs told apart by colour";
      int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN;
      for (const auto& r : rec_.RecordsOf(host::TCanvasOp::LineTo)) {
        if (r.Pen.Color != c || r.Coords[0] < bodyLeft || r.Coords[0] >= right || r.Coords[1] < bodyTop ||
            r.Coords[1] >= bottom)
          continue;
        x1 = std::min({x1, r.Coords[0], r.Coords[2]});
        x2 = std::max({x2, r.Coords[0], r.Coords[2]});
        y1 = std::min({y1, r.Coords[1], r.Coords[3]});
      }
      EXPECT_NE(x1, INT_MAX) << "strokes of object " << o;
      if (x1 != INT_MAX) count((x1 + x2) / 2.0, y1);
    }
    return counts;
  }
};

}  // namespace

TEST_F(AspectsTableElements, CountsBySignAgainstTheLibrary) {
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  for (const Moment& m : Moments()) {
    for (bool yangFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(m.y) + (yangFirst ? " yang first" : ""));
      Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
      auto t = Table(chart.chart.get(), 1200, 900);
      t->SetZywiolyYangYin(yangFirst);
      rec_.Clear();
      t->Paint();

      // Our own count: the listed bodies by the library, the angles at the chart's sidereal time.
      const double jd = swe_julday(m.y, m.mo, m.d, m.h + m.mi / 60.0, SE_GREG_CAL);
      double eclNut[6], cusps[13], ascmc[10], x[6];
      char err[256];
      ASSERT_GE(swe_calc_ut(jd, SE_ECL_NUT, 0, eclNut, err), 0) << err;
      swe_houses_armc(chart.chart->GetRAMC(), m.lat, eclNut[0], 'P', cusps, ascmc);
      Counts expected{};
      for (int o : t->RowObjects()) {
        double lon;
        if (o == 19 || o == 22) {
          lon = ascmc[o == 19 ? SE_ASC : SE_MC];
        } else {
          const int body = o <= 10 ? SE_SUN + o - 1 : o == 12 ? SE_CERES : o == 15 ? SE_TRUE_NODE : -1;
          ASSERT_GE(body, 0) << "object " << o;
          ASSERT_GE(swe_calc_ut(jd, body, SEFLG_SWIEPH, x, err), 0) << err;
          lon = x[0];
        }
        const int sign = static_cast<int>(lon / 30) + 1;
        ++expected[ElementOfSign(sign)][QualityOfSign(sign)];
      }

      std::vector<std::string> labels;
      const Counts drawn = Drawn(*t, labels);
      EXPECT_EQ(labels, yangFirst ? std::vector<std::string>({"F", "A", "E", "W"})
                                  : std::vector<std::string>({"F", "E", "A", "W"}));
      EXPECT_EQ(drawn, expected);
      auto sum = [](const std::array<int, 3>& r) { return r[0] + r[1] + r[2]; };
      EXPECT_EQ(sum(drawn[kFire]) + sum(drawn[kAir]), sum(expected[kFire]) + sum(expected[kAir])) << "yang";
      EXPECT_EQ(sum(drawn[kEarth]) + sum(drawn[kWater]), sum(expected[kEarth]) + sum(expected[kWater])) << "yin";
      int total = 0;
      for (const auto& r : drawn) total += sum(r);
      EXPECT_EQ(total, t->ActiveRowCount) << "every listed object once, Earth without a position not at all";
      // After drawing the entries hold the sectors.
      for (int o : t->RowObjects()) EXPECT_EQ(t->SignOrSectorOfObject[o], chart.chart->getObjInSector(o));
    }
  }
}

TEST_F(AspectsTableElements, EmptyTableAndObjectsOutsideTheSigns) {
  // A chart whose only objects have no sign: nothing counted, nothing drawn, no fault.
  auto chart = HandChart({{3, {10.0, 1.0}}, {4, {200.0, 1.0}}});
  auto t = Table(chart.get(), 900, 600);
  for (int i = 0; i < kObjCount; ++i) t->SignOrSectorOfObject[i] = i == 3 ? 0 : i == 4 ? 13 : -1;
  rec_.Clear();
  t->RysujTabelaZywiolyJakosci(0, 600, 3, 297, 200);
  int glyphs = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) glyphs += r.Font.Name == t->FontOfObjectGlyph.Name;
  EXPECT_EQ(glyphs, 0);
  EXPECT_LT(t->FontOfObjectGlyph.Height, 0) << "sized for one glyph";
  // The sector table counts only objects 0..12.
  for (int i = 0; i < kObjCount; ++i) t->SignOrSectorOfObject[i] = 1;
  t->SignOrSectorOfObject[3] = 5;
  chart->ActivateObject(30);
  rec_.Clear();
  t->RysujTabelaZywiolyJakosci(8, 600, 3, 297, 200);
  glyphs = 0;
  for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) glyphs += r.Font.Name == t->FontOfObjectGlyph.Name;
  EXPECT_EQ(glyphs, 2) << "Mercury and Venus, not object 30";
}
