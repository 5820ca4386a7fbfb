// The aspects a table lists for real charts (pair, kind, orb in per cent of the maximum orb,
// applying or separating) against a computation of its own: positions and speeds from the
// ephemeris library, the catalogue's angles, natal orbs and object weights, and the pair
// matrix. Read back from what the table draws.
#include <swephexp.h>

#include <cmath>
#include <set>

#include "AspectsTableFixture.h"

using namespace aspectstest;

namespace {

// The catalogue: angle and natal orb of kinds 1..19.
const double kAngle[20] = {0,  0,   180, 90,  120,       60,        150,        30, 45, 135,
                           72, 144, 36,  108, 360.0 / 7, 720.0 / 7, 1080.0 / 7, 40, 80, 160};
const double kNatalOrb[20] = {0,   8.5, 7.8, 7.0, 6.6, 4.6, 4.9, 3.5, 1.5, 1.5,
                              1.5, 1.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
// The aspect glyph characters of kinds 1..19.
const unsigned char kGlyph[20] = {0,    0x74, 0x7A, 0x77, 0x78, 0x76, 0x79, 0x75, 0x7C, 0x7B,
                                  0x7D, 0x7E, 0x87, 0x87, 0x88, 0x89, 0x82, 0x83, 0x84, 0x86};
constexpr double kParallelOrb = 1.5;

double Weight(int object) {
  if (object == 1 || object == 2) return 1.1;
  if ((object >= 13 && object <= 18) || (object >= 23 && object <= 26)) return 0.5;
  return 1.0;
}

// Opposite axes are never paired.
bool PairShown(int a, int b) {
  auto opposite = [](int x, int y) {
    return (x == 19 && y == 21) || (x == 20 && y == 22) || (x == 23 && y == 24) || (x == 25 && y == 26);
  };
  return !opposite(a, b) && !opposite(b, a);
}

struct Position {
  double lon = 0, lat = 0, speed = 0;
};

// The ephemeris bodies of the objects a default table may list.
int Body(int object) {
  if (object >= 1 && object <= 10) return SE_SUN + object - 1;
  switch (object) {
    case 12:
      return SE_CERES;
    case 13:
      return SE_MEAN_NODE;
    case 15:
      return SE_TRUE_NODE;
    case 17:
      return SE_MEAN_APOG;
    default:
      return -1;
  }
}

// What a cell should show: the kind, and the orb in per cent for an orb a little smaller and
// a little larger (the two differ only next to a rounding step).
struct Expected {
  int kind = 0;
  int percentLow = 0, percentHigh = 0;
  bool applying = false;
  bool borderline = false;  // the distance lies at the edge of an orb: either reading holds
};

int RoundHalfDown(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

int Percent(double diff, double maxOrb) {
  const int milli = static_cast<int>(std::trunc(diff * 1000));
  const int promil = static_cast<int>(std::trunc(milli / maxOrb));
  return RoundHalfDown(std::fabs(promil * 0.1));
}

Expected Longitude(const Position& a, const Position& b, int oa, int ob, const std::set<int>& kinds) {
  Expected e;
  double d = std::fabs(swe_difdeg2n(b.lon, a.lon));
  for (int k = 19; k >= 1; --k) {
    if (!kinds.count(k) || !PairShown(oa, ob)) continue;
    const double m = Weight(oa) * kNatalOrb[k] * Weight(ob);
    const double diff = d - kAngle[k];
    if (std::fabs(std::fabs(diff) - m) < 1e-6) e.borderline = true;
    if (!(std::fabs(diff) < m)) continue;
    e.kind = k;
    e.percentLow = Percent(diff - 1e-7, m);
    e.percentHigh = Percent(diff + 1e-7, m);
    const int s1 = swe_difdeg2n(b.lon, a.lon) >= 0 ? 1 : -1;
    const int s2 = a.speed - b.speed >= 0 ? 1 : -1;
    const int s3 = diff >= 0 ? 1 : -1;
    e.applying = s1 * s2 * s3 * std::fabs(diff) >= 0;
  }
  return e;
}

Expected Parallel(const Position& a, const Position& b, int oa, int ob) {
  Expected e;
  const double m = kParallelOrb * Weight(oa) * Weight(ob);
  for (int n = 2; n >= 1; --n) {
    if (!PairShown(oa, ob)) continue;
    const double c = std::fabs(n == 1 ? a.lat - b.lat : std::fabs(a.lat) - std::fabs(b.lat));
    if (std::fabs(c - m) < 1e-6) e.borderline = true;
    if (!(m > c)) continue;
    e.kind = n;
    e.percentLow = Percent(std::max(0.0, c - 1e-7), m);
    e.percentHigh = Percent(c + 1e-7, m);
  }
  return e;
}

// What one cell shows.
struct Shown {
  int glyph = 0;  // aspect glyph character, 0 when none
  std::string digits, letters;
  TColor textColor = -1;
};

class AspectsTableOracle : public AspectsTableTest {
 protected:
  // The lower-triangle cells of the last paint, by (column, row) from 1.
  std::map<std::pair<int, int>, Shown> Cells(const TAspectsTable& t) {
    const int R = t.ActiveRowCount, CW = t.CellWidth, CH = t.CellHeight;
    const int left = t.OriginX - R * CW;
    std::map<std::pair<int, int>, Shown> cells;
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      const host::TPoint c = Centre(r);
      if (c.x < left || c.x >= left + R * CW || c.y < 0 || c.y >= R * CH) continue;
      const int k = (c.x - left) / CW + 1, s = c.y / CH + 1;
      if (k >= s || r.Text.empty() || r.Text == " ") continue;
      Shown& cell = cells[{k, s}];
      if (r.Font.Name == t.FontOfAspectGlyph.Name) {
        cell.glyph = static_cast<unsigned char>(r.Text[0]);
      } else if (std::isdigit(static_cast<unsigned char>(r.Text[0]))) {
        cell.digits += r.Text;
        cell.textColor = r.Font.Color;
      } else {
        cell.letters += r.Text;
      }
    }
    return cells;
  }
};

}  // namespace

TEST_F(AspectsTableOracle, ListedAspectsOfRealCharts) {
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  struct Case {
    bool allKinds, parallel;
  };
  const Case kCases[] = {{false, false}, {true, false}, {false, true}};
  for (const Moment& m : Moments()) {
    for (const Case& cs : kCases) {
      SCOPED_TRACE(std::to_string(m.y) + (cs.allKinds ? " all kinds" : "") + (cs.parallel ? " parallel" : ""));
      Chart chart = MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat);
      auto t = Table(chart.chart.get(), 2000, 1000);
      t->SetShowQlityElemTable(false);
      t->setParallel(cs.parallel);
      std::set<int> kinds = {1, 2, 3, 4, 5, 6, 7};
      if (cs.allKinds) {
        t->OwnAspects->ActivateAllAspects();
        for (int k = 8; k <= 19; ++k) kinds.insert(k);
      }
      rec_.Clear();
      t->Paint();
      const std::vector<int>& objects = t->RowObjects();
      ASSERT_EQ(t->ActiveRowCount, static_cast<int>(objects.size()));
      ASSERT_GE(objects.size(), 13u);

      // Positions of our own: the bodies from the library, the angles from its house routine
      // at the chart's sidereal time (which the library's agrees with to a few thousandths of
      // a degree); the MC carries the zenith's ecliptic latitude.
      const double jd = swe_julday(m.y, m.mo, m.d, m.h + m.mi / 60.0, SE_GREG_CAL);
      const double ramc = chart.chart->GetRAMC();
      EXPECT_LT(std::fabs(swe_difdeg2n(ramc, swe_sidtime(jd) * 15 + m.lon)), 0.006);
      double eclNut[6], cusps[13], ascmc[10];
      char err[256];
      ASSERT_GE(swe_calc_ut(jd, SE_ECL_NUT, 0, eclNut, err), 0) << err;
      swe_houses_armc(ramc, m.lat, eclNut[0], 'P', cusps, ascmc);
      double zenith[3] = {ramc, m.lat, 1}, zenithEcl[3];
      swe_cotrans(zenith, zenithEcl, eclNut[0]);
      std::map<int, Position> pos;
      for (int o : objects) {
        Position& p = pos[o];
        if (o == 19 || o == 22) {
          p.lon = o == 19 ? ascmc[SE_ASC] : ascmc[SE_MC];
          p.lat = o == 19 ? 0 : zenithEcl[1];
          p.speed = 360.9856;  // the angles go round once a sidereal day
        } else {
          const int body = Body(o);
          ASSERT_GE(body, 0) << "object " << o;
          double x[6];
          const int flags = swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
          ASSERT_GE(flags, 0) << err;
          ASSERT_TRUE(flags & SEFLG_SWIEPH) << "object " << o << " fell back";
          p.lon = x[0];
          p.lat = x[1];
          p.speed = x[3];
        }
        EXPECT_NEAR(swe_difdeg2n(chart.chart->getObjLongValue(o), p.lon), 0, 1e-6) << "object " << o;
        EXPECT_NEAR(chart.chart->getObjLatValue(o), p.lat, 1e-6) << "object " << o;
      }

      const auto cells = Cells(*t);
      int listed = 0;
      for (size_t s = 1; s < objects.size(); ++s) {
        for (size_t k = 0; k < s; ++k) {
          const int oa = objects[k], ob = objects[s];
          const Expected e =
              cs.parallel ? Parallel(pos[oa], pos[ob], oa, ob) : Longitude(pos[oa], pos[ob], oa, ob, kinds);
          const auto it = cells.find({static_cast<int>(k) + 1, static_cast<int>(s) + 1});
          const bool shown = it != cells.end() && !it->second.digits.empty();
          SCOPED_TRACE("pair " + std::to_string(oa) + "-" + std::to_string(ob));
          if (e.borderline) continue;
          ASSERT_EQ(shown, e.kind != 0);
          if (!shown) {
            EXPECT_TRUE(it == cells.end() || it->second.glyph == 0);
            continue;
          }
          ++listed;
          const Shown& c = it->second;
          const int percent = std::stoi(c.digits);
          EXPECT_TRUE(percent == e.percentLow || percent == e.percentHigh) << percent << " vs " << e.percentLow;
          EXPECT_EQ(c.textColor, t->CurrentColors->ColorTable[TInternalColors::kAspect + e.kind]);
          if (c.glyph != 0) {
            EXPECT_EQ(c.glyph, kGlyph[e.kind]);
          }
          // Axes, minor axes and cusps move with the sky's daily turn, not on their own.
          auto framePoint = [](int o) { return (o >= 19 && o <= 26) || (o >= 39 && o <= 50); };
          if (cs.parallel || (framePoint(oa) && framePoint(ob)))
            EXPECT_EQ(c.letters, "");
          else
            EXPECT_EQ(c.letters, e.applying ? "a" : "s");
        }
      }
      EXPECT_GT(listed, cs.parallel ? 2 : 10);
    }
  }
}
