// Wheels of three to six real charts painted on a raster: the ring radii found by rays from
// the centre, each chart's Sun marker against the ephemeris library, and every glyph inside
// its own ring.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MultiwheelFixture.h"
#include "platform/Bitmap.h"
#include "support/RasterDump.h"

namespace {

using mwtest::MultiWheelTest;

struct Moment {
  int y, mo, d, h, mi;
  double lon, lat;
};

// Six charts: natal, later natal, a progression-like moment, two transits, a far place.
const Moment kMoments[6] = {
    {2000, 1, 1, 12, 0, 21.0, 52.25},   {1990, 6, 1, 0, 0, -70.0, -33.0},
    {1985, 10, 17, 7, 30, 2.35, 48.85}, {2024, 3, 20, 3, 6, 0.0, 51.5},
    {1969, 7, 20, 20, 17, 139.7, 35.7}, {2012, 12, 21, 11, 11, -122.4, 37.8},
};

// Distances from the centre at which black runs begin along a ray, outermost first.
std::vector<double> BlackRuns(const host::TBitmap& bmp, double cx, double cy, double angleDeg,
                              double from, double to) {
  std::vector<double> runs;
  bool inBlack = false;
  const double a = angleDeg * M_PI / 180.0;
  for (double d = from; d >= to; d -= 0.25) {
    const int x = static_cast<int>(cx + d * std::cos(a)),
              y = static_cast<int>(cy + d * std::sin(a));
    const bool black = bmp.Color(x, y) == clBlack;
    if (black && !inBlack) runs.push_back(d);
    inBlack = black;
  }
  return runs;
}

// The Sun's longitude from the library, for a moment in UT.
double SunLongitude(const Moment& m) {
  double xx[6];
  char err[256];
  const double jd = swe_julday(m.y, m.mo, m.d, m.h + m.mi / 60.0, SE_GREG_CAL);
  const int flags = swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, xx, err);
  EXPECT_GE(flags, 0) << err;
  EXPECT_TRUE(flags & SEFLG_SWIEPH);
  return xx[0];
}

class ManyChartsTest : public MultiWheelTest {
 protected:
  static constexpr int kSide = 800;

  // A wheel of n charts on a white raster, laid out as a user gets it: the design the
  // number of belts chooses (six belts have none: the six-chart design is applied).
  void PaintWheel(int n, host::TBitmap& bmp, std::unique_ptr<TMultiWheel>& w) {
    charts_.clear();
    for (int i = 0; i < n; ++i) {
      const Moment& m = kMoments[i];
      charts_.push_back(MakeChart(m.y, m.mo, m.d, m.h, m.mi, m.lon, m.lat));
    }
    w = std::make_unique<TMultiWheel>(nullptr);
    w->SetNumberOfWheels(n);
    if (n == 6) w->MWDims->W6_InitDims_UrUrKonPro1Pro1Tran();
    for (int i = 0; i < n; ++i) w->GetWheelBeltDims(i)->SetChartObjects(charts_[i].chart.get());
    w->Visible = false;
    w->SetWidth(kSide);
    w->SetHeight(kSide);
    w->SetWhiteBackground(true);
    w->SetTransparent(false);
    bmp.Fill(clWhite);
    w->SetBitmapCanvas(&bmp.Canvas());
    w->Paint();
  }

  std::vector<Chart> charts_;
};

TEST_F(ManyChartsTest, RingsSunMarkersAndGlyphsOfThreeToSixCharts) {
  double sun[6];
  for (int i = 0; i < 6; ++i) sun[i] = SunLongitude(kMoments[i]);
  swe_close();
  TChartObjects::swephSetPath();  // the library state belongs to the program again

  for (int n = 3; n <= 6; ++n) {
    host::TBitmap bmp(kSide, kSide);
    std::unique_ptr<TMultiWheel> w;
    PaintWheel(n, bmp, w);
    testing_support::SaveTestImage(bmp, "multiwheel_" + std::to_string(n) + "_charts");
    const TBaseChartDims* d = w->BCDims;
    const double R = w->RadiusX;
    const double cx = w->CenterX, cy = w->CenterY;
    // A ring's radius in pixels: the design's fraction of the radius, truncated.
    const auto Px = [&](double r) { return std::trunc(r * R); };

    // Every belt is laid out: no zero radius.
    std::vector<double> rings;
    for (int i = 0; i < n; ++i) {
      const TWheelBeltDims* b = w->GetWheelBeltDims(i);
      for (double r : {b->R10PlanetsOuterRadius, b->R20PlanetsInnerRadius, b->R30ZodiacOutlnRadius,
                       b->R40ZodiacOuterRadius, b->R50ZodiacInnerRadius, b->R60ZodiacInnOutlRadius,
                       b->R110HousesOuterRadius, b->R120HousesInnerRadius, b->R70AxesOuterRadius,
                       b->R80AxesInnerRadius})
        EXPECT_GT(r, 0) << n << " charts, belt " << i;
      const std::pair<bool, double> shown[] = {{b->R10PlanetsOuterShow, b->R10PlanetsOuterRadius},
                                               {b->R20PlanetsInnerShow, b->R20PlanetsInnerRadius},
                                               {b->R30ZodiacOutlnShow, b->R30ZodiacOutlnRadius},
                                               {b->R40ZodiacOuterShow, b->R40ZodiacOuterRadius},
                                               {b->R50ZodiacInnerShow, b->R50ZodiacInnerRadius},
                                               {b->R60ZodiacInnOutlShow, b->R60ZodiacInnOutlRadius},
                                               {b->R110HousesOuterShow, b->R110HousesOuterRadius},
                                               {b->R120HousesInnerShow, b->R120HousesInnerRadius}};
      for (const auto& [on, r] : shown)
        if (on) rings.push_back(r);
      // All belts share belt 0's zodiac orientation.
      EXPECT_NEAR(b->SignStartAngles[1], w->GetWheelBeltDims(0)->SignStartAngles[1], 1e-9);
    }
    if (d->ShowCircleAspects) rings.push_back(d->RadiusAspectsCircle);
    if (d->ShowCircleOutline) rings.push_back(d->RadiusOutline);

    // Rays half way between the five-degree ticks: each ring of the design is crossed
    // within one pixel of its radius on nearly every ray (a ray may meet a glyph or an axis
    // line first, and on a diagonal the pixel grid can put the circle a little further off).
    const double aries = w->GetWheelBeltDims(0)->SignStartAngles[1];
    const int rays = 72;
    std::vector<int> found(rings.size(), 0);
    int clean = 0;
    for (int k = 0; k < rays; ++k) {
      const auto runs =
          BlackRuns(bmp, cx, cy, aries + 2.5 + 5 * k, R + 3, d->RadiusAspectsCircle * R - 2);
      int matched = 0;
      for (size_t j = 0; j < rings.size(); ++j) {
        const bool hit = std::any_of(runs.begin(), runs.end(),
                                     [&](double r) { return std::fabs(r - Px(rings[j])) <= 1.0; });
        found[j] += hit;
      }
      for (double r : runs)
        matched += std::any_of(rings.begin(), rings.end(),
                               [&](double e) { return std::fabs(r - Px(e)) <= 1.0; });
      clean += matched == static_cast<int>(runs.size());
    }
    for (size_t j = 0; j < rings.size(); ++j)
      EXPECT_GE(found[j], rays * 5 / 6) << n << " charts, ring at " << rings[j];
    // Black runs elsewhere are glyphs or axis lines that a ray happens to cross.
    EXPECT_GE(clean, rays * 5 / 6) << n << " charts";

    const double cusp1 = charts_[0].chart->GetCuspLongValue(1);
    for (int i = 0; i < n; ++i) {
      TWheelBeltDims* b = w->GetWheelBeltDims(i);
      // The Sun's position triangle: its tip on the glyph ring's edge at 180 - L + cusp 1
      // of the chart the belts align with.
      const double t = std::fmod(180.0 - sun[i] + cusp1 + 720.0, 360.0) * M_PI / 180.0;
      const double r0 = b->ObjectsFromCenter ? b->R20PlanetsInnerRadius : b->R10PlanetsOuterRadius;
      const int x = w->CenterX + static_cast<int>((w->RadiusX - 1) * r0 * std::cos(t));
      const int y = w->CenterY + static_cast<int>((w->RadiusY - 1) * r0 * std::sin(t));
      host::TBitmap probe(1, 1);
      probe.Canvas().SetPixel(0, 0, b->Colors.ColorTable[TInternalColors::kObject + 1]);
      bool tip = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          tip = tip || bmp.Color(x + dx, y + dy) == probe.Color(0, 0);
      EXPECT_TRUE(tip) << n << " charts, belt " << i << " Sun at " << sun[i] << " (" << x << ","
                       << y << ")";

      // Every glyph stays inside its own ring.
      for (int k = 0; k < TWheelBeltDims::kObjects; ++k) {
        if (!b->ChartObjects->ShowGlyph(k)) continue;
        EXPECT_LE(b->GlyphRadiusFactors[k], b->R10PlanetsOuterRadius)
            << n << " charts, belt " << i << " object " << k;
        EXPECT_GE(b->GlyphRadiusFactors[k], b->R20PlanetsInnerRadius)
            << n << " charts, belt " << i << " object " << k;
      }
    }
  }
}

}  // namespace
