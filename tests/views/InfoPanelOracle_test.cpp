// The information panel's numbers against the ephemeris library: every position and cusp
// it prints for real charts, the Julian day and the sidereal time.
#include <swephexp.h>

#include <cmath>
#include <cstdio>

#include "InfoPanelFixture.h"

using namespace infotest;

namespace {

struct Moment {
  int y, mo, d, h, mi, s;
  double zone, dst, lon, lat;
};

const Moment kMoments[] = {
    {2000, 1, 1, 12, 0, 0, 0, 0, 21.0, 52.25},      {1987, 7, 14, 3, 30, 0, -5, 1, -74.0, 40.7},
    {2024, 2, 29, 23, 59, 30, 11, 0, 151.2, -33.9}, {1955, 11, 5, 6, 15, 45, 3.5, 0, 51.4, 35.7},
    {1912, 4, 15, 2, 20, 0, 0, 0, -50.0, 41.7},
};

// Our objects with the library's bodies.
struct Body {
  int object, body;
};
const Body kBodies[] = {{1, SE_SUN},     {2, SE_MOON},   {3, SE_MERCURY},   {4, SE_VENUS},      {5, SE_MARS},
                        {6, SE_JUPITER}, {7, SE_SATURN}, {8, SE_URANUS},    {9, SE_NEPTUNE},    {10, SE_PLUTO},
                        {12, SE_CERES},  {13, SE_MEAN_NODE}, {15, SE_TRUE_NODE}, {17, SE_MEAN_APOG}};

// Degrees within the sign, minutes and seconds, each cut to a whole number.
std::string ZodiacText(double lon) {
  const double d = std::floor(lon);
  const double m = std::floor((lon - d) * 60);
  const double s = std::floor(((lon - d) * 60 - m) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d\xB0%02d'%02d\"", static_cast<int>(d) % 30, static_cast<int>(m), static_cast<int>(s));
  return buf;
}

// A latitude to the nearest minute, with its sign.
std::string LatitudeText(double lat) {
  const double a = std::fabs(lat) + 0.5 / 60;
  const int d = static_cast<int>(a);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%2d:%02d'", lat < 0 ? '-' : '+', d, static_cast<int>((a - d) * 60));
  return buf;
}

int Sign(double lon) { return static_cast<int>(lon / 30) + 1; }
int Dwad(double lon) { return (static_cast<int>(lon / 30) + static_cast<int>(std::fmod(lon, 30) / 2.5)) % 12 + 1; }

// Computes the chart of the input with the bodies above alone.
void ComputeBodies(TChartObjects& chart, TChartInfo* in) {
  chart.setChartInfo(in);
  chart.SetChangeSavedState(true);
  for (int k = 0; k < kObjCount; ++k) chart.DeactivateObject(k);
  for (const Body& b : kBodies) chart.ActivateObject(b.object);
  chart.SetActivateFirstObjects(false);
  chart.SetRefreshLater(false);
  in->SetRefreshLater(false);
}

class InfoPanelOracle : public InfoPanelTest {
 protected:
  // A panel with the sidereal time and seconds of positions and cusps.
  std::unique_ptr<TAstrologyCustomInfo> SecondsPanel(TChartObjects* chart) {
    auto p = Panel(chart);
    p->SetDimensions(300, 900);
    p->SetShowSiderealTime(true);
    p->SetShowObjSeconds(true);
    p->SetShowCuspSeconds(true);
    return p;
  }
  // The rows that hold a degree sign: the cusps, then the objects.
  std::vector<TextRow> PositionRows(const TAstrologyCustomInfo& p) const {
    std::vector<TextRow> positions;
    for (const TextRow& r : Rows(rec_, p.Font.Name))
      if (r.text.find('\xB0') != std::string::npos) positions.push_back(r);
    return positions;
  }
};

}  // namespace

TEST_F(InfoPanelOracle, PositionsCuspsJulianDayAndSiderealTime) {
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(std::to_string(m.y));
    auto info = InfoPanelTest::Person("Test", "Chart", m.y, m.mo, m.d, m.h, m.mi, m.s, m.zone, m.dst, "Somewhere", m.lon, m.lat);
    TChartInfo* in = info.get();
    TChartObjects chart(nullptr, true);
    ComputeBodies(chart, in);

    auto p = SecondsPanel(&chart);
    p->SetShowJulianDay(true);
    const std::vector<std::string> lines = PaintedLines(*p);

    // Julian day and sidereal time.
    const double utHours = m.h + m.mi / 60.0 + m.s / 3600.0 - m.zone - m.dst;
    const double jd = swe_julday(m.y, m.mo, m.d, utHours, SE_GREG_CAL);
    char jdLine[64];
    std::snprintf(jdLine, sizeof jdLine, "JD = %11.6f", jd);
    EXPECT_NE(std::find(lines.begin(), lines.end(), jdLine), lines.end()) << jdLine;
    const auto ramcLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("RAMC = ", 0) == 0; });
    ASSERT_NE(ramcLine, lines.end());
    const double ramc = std::stod(ramcLine->substr(7));
    EXPECT_LT(std::fabs(swe_difdeg2n(ramc, swe_sidtime(jd) * 15 + m.lon)), 0.006) << *ramcLine;

    // The cusp rows, then one row per object.
    const std::vector<TextRow> positions = PositionRows(*p);
    ASSERT_EQ(positions.size(), 6 + std::size(kBodies));
    std::vector<int> signs;  // signs as drawn: each cusp's, then each object's with its dwad

    double eclNut[6], cusps[13], ascmc[10];
    char err[256];
    ASSERT_GE(swe_calc_ut(jd, SE_ECL_NUT, 0, eclNut, err), 0) << err;
    swe_houses_armc(chart.GetRAMC(), m.lat, eclNut[0], 'U', cusps, ascmc);
    const int houses[] = {1, 2, 3, 10, 11, 12};
    std::vector<int> expectedSigns;
    for (int i = 0; i < 6; ++i) {
      const std::string expected = std::to_string(houses[i]) + ". " + ZodiacText(cusps[houses[i]]);
      EXPECT_EQ(positions[i].text, expected) << "cusp " << houses[i];
      expectedSigns.push_back(Sign(cusps[houses[i]]));
    }
    for (size_t i = 0; i < std::size(kBodies); ++i) {
      double x[6];
      const int flags = swe_calc_ut(jd, kBodies[i].body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
      ASSERT_GE(flags, 0) << err;
      ASSERT_TRUE(flags & SEFLG_SWIEPH) << "object " << kBodies[i].object << " fell back";
      const std::string expected = ZodiacText(x[0]) + (x[3] < 0 ? "R " : "  ") + LatitudeText(x[1]);
      EXPECT_EQ(positions[6 + i].text, expected) << "object " << kBodies[i].object;
      expectedSigns.push_back(Sign(x[0]));
      expectedSigns.push_back(Dwad(x[0]));
    }
    for (const auto& r : rec_.RecordsOf(host::TCanvasOp::TextOut)) {
      const auto c = static_cast<unsigned char>(r.Text.empty() ? 0 : r.Text[0]);
      if (r.Font.Name == p->FontOfZodiacGlyph.Name && c >= 0xE0 && c <= 0xEB) signs.push_back(c - 0xE0 + 1);
    }
    EXPECT_EQ(signs, expectedSigns);
  }
}

// A midpoint composite of two charts: every position the panel prints is the midpoint of the
// library's positions of the members, every cusp the library's house of the composite's RAMC
// (itself the midpoint of the members' sidereal times) at the members' mean latitude.
TEST_F(InfoPanelOracle, CompositePositionsAndCusps) {
  swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  auto head = InfoPanelTest::Person("Para", "Kontakt", 2000, 1, 1, 12, 0, 0, 0, 0, "Somewhere", 0, 0);
  head->SetChartType(ctContactComposite);
  head->SetIsSubTypeForPlace(false);
  const Moment members[] = {kMoments[1], kMoments[2]};
  for (int k = 1; k >= 0; --k) {
    const Moment& m = members[k];
    head->InsertChartInfoIntoChain(
        InfoPanelTest::Person("M", "M", m.y, m.mo, m.d, m.h, m.mi, m.s, m.zone, m.dst, "Here", m.lon, m.lat).release());
  }
  TChartObjects chart(nullptr, true);
  ComputeBodies(chart, head.get());
  auto p = SecondsPanel(&chart);
  const std::vector<std::string> lines = PaintedLines(*p);

  double jd[2], eps = 0, lat = 0, ramc[2];
  char err[256];
  for (int k = 0; k < 2; ++k) {
    const Moment& m = members[k];
    jd[k] = swe_julday(m.y, m.mo, m.d, m.h + m.mi / 60.0 + m.s / 3600.0 - m.zone - m.dst, SE_GREG_CAL);
    double x[6];
    ASSERT_GE(swe_calc_ut(jd[k], SE_ECL_NUT, 0, x, err), 0) << err;
    eps += x[0] / 2;
    lat += m.lat / 2;
    ramc[k] = swe_sidtime0(jd[k], x[0], 0) * 15 + m.lon;  // the mean sidereal time
  }
  const auto ramcLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("RAMC = ", 0) == 0; });
  ASSERT_NE(ramcLine, lines.end());
  const double mid = swe_degnorm(ramc[0] + swe_difdeg2n(ramc[1], ramc[0]) / 2);
  EXPECT_LT(std::fabs(swe_difdeg2n(std::stod(ramcLine->substr(7)), mid)), 1e-4) << *ramcLine;

  const std::vector<TextRow> positions = PositionRows(*p);
  ASSERT_EQ(positions.size(), 6 + std::size(kBodies));
  double cusps[13], ascmc[10];
  swe_houses_armc(chart.GetRAMC(), lat, eps, 'U', cusps, ascmc);
  const int houses[] = {1, 2, 3, 10, 11, 12};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(positions[i].text, std::to_string(houses[i]) + ". " + ZodiacText(cusps[houses[i]])) << houses[i];
  for (size_t i = 0; i < std::size(kBodies); ++i) {
    double a[6], b[6];
    ASSERT_GE(swe_calc_ut(jd[0], kBodies[i].body, SEFLG_SWIEPH, a, err), 0) << err;
    ASSERT_GE(swe_calc_ut(jd[1], kBodies[i].body, SEFLG_SWIEPH, b, err), 0) << err;
    const double lon = swe_degnorm(a[0] + swe_difdeg2n(b[0], a[0]) / 2);
    // A composite moves nowhere: no retrograde mark.
    EXPECT_EQ(positions[6 + i].text, ZodiacText(lon) + "  " + LatitudeText((a[1] + b[1]) / 2))
        << "object " << kBodies[i].object;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Kontaktowy"), lines.end());
}
