// Seeded random coordinate texts, as a query can send them, through the coordinate parser
// and through a whole chart computation.
#include <cmath>
#include <random>

#include "calc/Chartdata.h"
#include "core/Utilmath.h"
#include "WebTestSupport.h"

namespace {

std::string RandomText(std::mt19937& rng, size_t maxLength) {
  static const char kAlphabet[] = "0123456789NSEWnsew.,;:'\"-+ %\x00\xff\x80";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  std::string s(rng() % (maxLength + 1), ' ');
  for (char& c : s) c = alphabet[rng() % alphabet.size()];
  return s;
}

}  // namespace

TEST(CoordsFuzz, ParserGivesFiniteValues) {
  std::mt19937 rng(20240611);
  for (int n = 0; n < 50000; ++n) {
    const std::string text = RandomText(rng, n % 10 == 0 ? 400 : 24);
    const double v = IntoLiczba(text);
    ASSERT_TRUE(std::isfinite(v)) << text;
    ASSERT_LT(std::fabs(v), 1e9) << text;
  }
}

// Well-formed texts against the plain arithmetic: degrees, letter, minutes.
TEST(CoordsFuzz, WellFormedTextsParseExactly) {
  std::mt19937 rng(7);
  for (int n = 0; n < 5000; ++n) {
    const int d = static_cast<int>(rng() % 181), m = static_cast<int>(rng() % 60);
    const char letter = "NSEW"[rng() % 4];
    char text[32];
    std::snprintf(text, sizeof text, "%d%c%02d", d, letter, m);
    const double expected = (letter == 'S' || letter == 'W' ? -1 : 1) * (d + m / 60.0);
    ASSERT_NEAR(IntoLiczba(std::string(text)), expected, 1e-9) << text;
  }
}

// Random place texts reach the full computation: every position stays finite or absent.
TEST(CoordsFuzz, ChartsWithRandomPlaces) {
  webtest::ResetWebState();
  TWebModule1 module;
  std::mt19937 rng(99);
  for (int n = 0; n < 60; ++n) {
    TChartData chart(nullptr, true);
    TChartInfo* info = chart.GetChartInfo();
    info->SetYear(1990);
    info->SetMonth(6);
    info->SetDay(15);
    info->SetLongitudeStr(RandomText(rng, 12));
    info->SetLatitudeStr(RandomText(rng, 12));
    chart.SetRefreshLater(false);
    TChartObjects* objects = chart.GetChartObjects();
    for (int k = 0; k <= 98; ++k) ASSERT_TRUE(std::isfinite(objects->getObjLongitude(k))) << k;
    for (int h = 1; h <= 12; ++h) ASSERT_TRUE(std::isfinite(objects->GetCuspLongValue(h))) << h;
  }
  webtest::ResetWebState();
}
