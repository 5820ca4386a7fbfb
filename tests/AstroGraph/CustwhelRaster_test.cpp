// The wheel base drawn on a raster bitmap, checked from its pixels: circles at the layout
// record's radii, the twelve sector lines, and longitudes at the angles of the drawing rule.
#include <algorithm>

#include "CustwhelFixture.h"
#include "core/AstroUtil.h"
#include "platform/Bitmap.h"
#include "support/RasterDump.h"

using wheeltest::AngleGap;
using wheeltest::TestWheel;
using wheeltest::WheelTest;

using WheelRasterTest = WheelTest;

namespace {

constexpr double kPi = std::numbers::pi;

struct RasterWheel {
  host::TBitmap bmp{480, 480};
  TestWheel w;
  RasterWheel() {
    bmp.Fill(clWhite);
    w.SetBitmapCanvas(&bmp.Canvas());
  }
  bool Is(int x, int y, TColor c) const { return bmp.Contains(x, y) && bmp.Color(x, y) == c; }
};

// Distances from the centre at which a ray at screen angle t meets pixels of colour c: the
// pixels whose centres lie within 0.71 pixel of the ray, grouped into runs along it (one
// value per run, its mean). The host's ellipses leave out their right and bottom edges, so
// the circles around (240, 240) are centred on the corner of that pixel.
std::vector<double> RayHits(const RasterWheel& rw, double t, TColor c) {
  const double ux = std::cos(t * kPi / 180), uy = std::sin(t * kPi / 180);
  std::vector<double> along;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) {
      if (!rw.Is(x, y, c)) continue;
      const double vx = x + 0.5 - 240.0, vy = y + 0.5 - 240.0;
      const double a = vx * ux + vy * uy, perp = std::fabs(vx * uy - vy * ux);
      if (a > 0 && perp <= 0.71) along.push_back(a);
    }
  std::sort(along.begin(), along.end());
  std::vector<double> hits;
  size_t i = 0;
  while (i < along.size()) {
    size_t j = i;
    double sum = 0;
    while (j < along.size() && along[j] - along[i] < 3) sum += along[j++];
    hits.push_back(sum / (j - i));
    i = j;
  }
  return hits;
}

// Screen angles at which a circle of radius rho crosses pixels of colour c (run middles).
std::vector<double> CircleHits(const RasterWheel& rw, double rho, TColor c) {
  std::vector<double> hits;
  std::vector<bool> on;
  const int n = 7200;
  for (int i = 0; i < n; ++i) {
    const double t = i * 360.0 / n;
    const int x = static_cast<int>(std::floor(240.5 + rho * std::cos(t * kPi / 180)));
    const int y = static_cast<int>(std::floor(240.5 + rho * std::sin(t * kPi / 180)));
    on.push_back(rw.Is(x, y, c));
  }
  int first = 0;
  while (first < n && on[first]) ++first;  // start outside a run
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (on[i] && !on[(i + n - 1) % n]) {
      int len = 0;
      while (on[(i + len) % n] && len < n) ++len;
      hits.push_back(std::fmod((i + (len - 1) / 2.0) * 360.0 / n, 360.0));
    }
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

// The drawing rule: a longitude's screen angle.
double RuleAngle(double lon, double start, double shift, bool clockwise) {
  const double a = TAstroUtil::Mod360(180 - lon + start - shift);
  return clockwise ? TAstroUtil::Mod360(-a) : a;
}

}  // namespace

TEST_F(WheelRasterTest, RaysMeetTheCirclesAtTheLayoutRadii) {
  RasterWheel rw;
  const TBaseChartDims& d = rw.w.Dims;
  for (double r : {d.RadiusOutline, d.RadiusAspectsCircle, d.RadiusCenterMarker})
    rw.w.WheelsDrawCircle(r, clBlack, 1.0);
  testing_support::SaveTestImage(rw.bmp, "wheel_circles");
  for (double t : {0.0, 17.0, 45.0, 90.0, 133.0, 200.0, 271.0, 333.3}) {
    const std::vector<double> hits = RayHits(rw, t, clBlack);
    ASSERT_EQ(hits.size(), 3u) << t;
    // The pixel radius of a relative radius is truncated toward zero.
    const double want[3] = {std::trunc(d.RadiusCenterMarker * rw.w.RadiusX),
                            std::trunc(d.RadiusAspectsCircle * rw.w.RadiusX),
                            std::trunc(d.RadiusOutline * rw.w.RadiusX)};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(hits[k], want[k], 1.0) << "ray " << t << " circle " << k;
  }
}

TEST_F(WheelRasterTest, SectorLinesAreThirtyDegreesApartAtTheRuleAngles) {
  struct Chart {
    double asc, shift;
    bool clockwise;
  } charts[] = {{0, 0, false}, {123.4, 0, false}, {301.7, 15, false}, {47.25, 8, true}};
  for (const Chart& c : charts) {
    RasterWheel rw;
    double A[13];
    for (int k = 1; k <= 12; ++k) A[k] = RuleAngle(30.0 * (k - 1), c.asc, c.shift, c.clockwise);
    rw.w.ZodiacBelt(0, 0, 0.6, 0.9, true, false, 0, 1.0, A, A, clBlack, false);
    const std::vector<double> hits = CircleHits(rw, 0.75 * rw.w.RadiusX, clBlack);
    ASSERT_EQ(hits.size(), 12u) << c.asc;
    for (size_t k = 0; k < hits.size(); ++k)
      EXPECT_NEAR(AngleGap(hits[k], hits[(k + 1) % hits.size()]), 30, 0.7) << c.asc << " " << k;
    for (int k = 1; k <= 12; ++k) {
      double best = 360;
      for (double h : hits) best = std::min(best, AngleGap(h, A[k]));
      EXPECT_LT(best, 0.5) << c.asc << " sign " << k;
    }
  }
}

TEST_F(WheelRasterTest, LongitudesLandAtTheRuleAngle) {
  struct Chart {
    double asc, layoutShift, chartShift;
    bool clockwise;
  } charts[] = {{0, 0, 0, false}, {123.4, 10, 0, false}, {301.7, 0, 12.5, false}, {47.25, 5, 3, true}};
  for (const Chart& c : charts) {
    RasterWheel rw;
    rw.w.Dims.ChartDrawRelativeShift = c.layoutShift;
    rw.w.Dims.ChartDrawClokwise = c.clockwise;
    wheeltest::HandChart chart;
    chart.FPlanetaricRelativeShift = c.chartShift;
    // A five-degree ring: its long ticks stand at every ten degrees of longitude.
    rw.w.MarksWheel(&chart, 0, nullptr, c.asc, 0.8, 0.1, 0.0, false, clRed, 1);
    const std::vector<double> ticks = CircleHits(rw, 0.85 * rw.w.RadiusX, clRed);
    ASSERT_EQ(ticks.size(), 36u) << c.asc;
    for (int lon = 0; lon < 360; lon += 10) {
      const double want = RuleAngle(lon, c.asc, c.layoutShift + c.chartShift, c.clockwise);
      double best = 360;
      for (double h : ticks) best = std::min(best, AngleGap(h, want));
      EXPECT_LT(best, 0.5) << c.asc << " lon " << lon;
    }
    // A position mark for a body at a longitude points along the rule angle.
    const double lon = 77.7;
    const double t = RuleAngle(lon, c.asc, c.layoutShift + c.chartShift, c.clockwise);
    rw.w.PlanetPosArrow(0.55, 0.62, t, clBlue);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 480; ++x)
        if (rw.Is(x, y, clBlue)) {
          sx += x + 0.5 - 240.5;
          sy += y + 0.5 - 240.5;
          ++n;
        }
    ASSERT_GT(n, 10) << c.asc;
    EXPECT_LT(AngleGap(wheeltest::ScreenAngle(sx / n, sy / n), t), 1.0) << c.asc;
  }
}
