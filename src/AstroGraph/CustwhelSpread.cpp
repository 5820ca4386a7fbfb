// TCustomWheel: glyph collision avoidance, on a ring of radii and on one radius.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "AstroGraph/Custwhel.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"

namespace {

constexpr int kObjects = 99;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// The same bits: the same value, zeros of either sign and NaNs included.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The sweep state: which object stands at each position, its work angle and radius.
struct Sweep {
  int obj[kObjects];
  double w[kObjects];
  double r[kObjects];

  void Swap(int i, int j) {
    std::swap(obj[i], obj[j]);
    std::swap(w[i], w[j]);
    std::swap(r[i], r[j]);
  }
  // Exchange sort by work angle, ascending. Its pass structure fixes the order of equal
  // angles, which the sweep depends on.
  void Sort() {
    // The first pass leaves the largest angle at 0, and each later pass i leaves one at i by
    // the time it reaches i, so its steps beyond i compare a largest angle and swap nothing.
    // A NaN angle breaks that chain: then every pass runs whole.
    const bool ordered = std::none_of(w, w + kObjects, [](double v) { return std::isnan(v); });
    for (int i = 0; i < kObjects; ++i)
      for (int j = 0, end = (i == 0 || !ordered) ? kObjects : i; j < end; ++j)
        if (w[i] < w[j]) Swap(i, j);
  }
};

}  // namespace

bool TCustomWheel::GlyphTakesPart(TChartObjects* chart, int o) const {
  return chart->ShowGlyph(o) || (ShowHiddenGlyphIfActiveObj && chart->IsObjectActive(o));
}

int TCustomWheel::PoprawPozycjeObiektowRadius(double outerR, double innerR, double outerMargin,
                                              double innerMargin, double /*glyphScale*/,
                                              double marginScale, bool outward,
                                              TSortDisplayWheelObjsType start, double* angles,
                                              double* radii, int showAxesGlyphs,
                                              TChartObjects* chart) {
  const double M = std::max(Width, Height);
  const double halfM = std::max(Width, Height) / 2;  // integer halving
  const double half = M * TurtleScaleArg * 0.012 * marginScale;
  GlyphHalfSize = half;
  if (!angles || !radii || M <= 0) return 0;
  const double outerLim = halfM * outerR - (outerMargin + 1) * half;
  const double innerLim = halfM * innerR + (innerMargin + 1) * half;

  if (chart) {
    if (showAxesGlyphs != 0) {
      chart->PokazGlyphyOsi();
      chart->PokazGlyphyDomow();
    } else {
      chart->SchowajGlyphyOsi();
      chart->SchowajGlyphyDomow();
    }
  }

  const double edge = outward ? innerLim : outerLim;
  Sweep s;
  bool visible[kObjects];  // by object number
  bool any = false;
  for (int o = 0; o < kObjects; ++o) {
    s.obj[o] = o;
    s.r[o] = edge;
    s.w[o] = TAstroUtil::Mod360(360 - angles[o]);
    visible[o] = chart && GlyphTakesPart(chart, o);
    any = any || visible[o];
  }
  s.Sort();
  if (!any) {
    // Nothing to spread: every object gets the start edge, as a fraction like any result.
    for (int o = 0; o < kObjects; ++o) radii[o] = 2 * edge / M;
    return 0;
  }
  auto vis = [&](int pos) { return visible[s.obj[pos]]; };

  // The empty arc before each visible object.
  double gap[kObjects] = {};
  for (int p = 0; p < kObjects - 1; ++p) {
    for (int q = p + 1; q < kObjects; ++q) {
      if (!vis(q)) continue;
      if (vis(p)) gap[q] = std::max(gap[q], TAstroUtil::Mod360(s.w[q] - s.w[p]));
      break;
    }
    for (int k = 1; k < kObjects; ++k) {
      const int q = (p - k + kObjects) % kObjects;
      if (!vis(q)) continue;
      if (vis(p)) gap[p] = std::max(gap[p], TAstroUtil::Mod360(s.w[p] - s.w[q]));
      break;
    }
  }
  int startPos = 0;
  if (start == sdwotByIncObjID) {
    for (int p = 0; p < kObjects; ++p)
      if (vis(p) && (!vis(startPos) || s.obj[p] < s.obj[startPos])) startPos = p;
  } else {
    for (int p = 0; p < kObjects; ++p)
      if (gap[p] != 0 && gap[p] > gap[startPos]) startPos = p;
  }

  const double shift = s.w[startPos];
  for (int p = 0; p < kObjects; ++p) s.w[p] = TAstroUtil::Mod360(s.w[p] - shift);
  s.Sort();
  for (int p = 0; p < kObjects; ++p)
    s.w[p] = TAstroUtil::Mod360(TAstroUtil::Mod360(360 - angles[s.obj[p]]) - shift);

  const double limit = 2 * half;
  const double step = 0.2 * std::atan(half / std::sqrt(half * half + outerLim * outerLim)) * kRadToDeg;
  // The positions of the visible objects, in sweep order (the passes never reorder them).
  int shown[kObjects];
  int count = 0;
  for (int p = 0; p < kObjects; ++p)
    if (vis(p)) shown[count++] = p;
  // A pass is a function of the angles and radii alone: after a pass that left every one of
  // them as it was, the remaining passes would change nothing either.
  bool changed = true;
  for (int pass = 0; changed && pass < kObjects; ++pass) {
    changed = false;
    for (int a = 0; a < count; ++a) {
      const int i = shown[a];
      for (int b = a + 1; b < count; ++b) {
        const int j = shown[b];
        const double d = TAstroUtil::MinDifference(s.w[j], s.w[i]);  // w(i) - w(j)
        if (!(-60 < d && d < 60)) continue;
        const double dr = d * kDegToRad;
        const double x = std::sin(dr) * s.r[j], y = s.r[i] - std::cos(dr) * s.r[j];
        const double dist = std::sqrt(x * x + y * y);
        if (!(dist >= 0 && dist < limit)) continue;

        int moved = j;
        if (start == sdwotByIncObjID) moved = s.obj[i] > s.obj[j] ? i : j;
        const int other = moved == i ? j : i;
        const double wasR[2] = {s.r[i], s.r[j]}, wasW[2] = {s.w[i], s.w[j]};
        if (s.r[i] == s.r[j]) {
          const double delta = std::sqrt(limit * limit - dist * dist);
          if (outward) {
            if (start == sdwotByIncLongPos) moved = i;
            s.r[moved] += delta;
          } else {
            s.r[moved] -= delta;
          }
        } else {
          const double z = std::sin(dr) * s.r[other];
          const double sq = std::sqrt(limit * limit - z * z);
          s.r[moved] = std::cos(dr) * s.r[other] + (outward ? sq : -sq);
        }
        // A glyph pushed past the far edge turns a little onward and starts again at the
        // first edge. The object that moved is tested, so no glyph is left outside the ring.
        const double turn = moved == j ? step : -step;
        if (!outward && s.r[moved] < innerLim) {
          s.w[moved] += turn;
          s.r[moved] = outerLim;
        } else if (outward && s.r[moved] > outerLim) {
          s.w[moved] += turn;
          s.r[moved] = innerLim;
        }
        if (!Same(s.r[i], wasR[0]) || !Same(s.r[j], wasR[1]) || !Same(s.w[i], wasW[0]) || !Same(s.w[j], wasW[1]))
          changed = true;
      }
    }
  }

  for (int k = 0; k < kObjects; ++k) {
    const int o = s.obj[k];
    angles[o] = TAstroUtil::Mod360(360 - TAstroUtil::Mod360(s.w[k] + shift));
    radii[o] = 2 * s.r[k] / M;
  }
  return 0;
}

void TCustomWheel::PoprawPozycjeObiektow(double* angles, int showAxesGlyphs, TChartObjects* chart,
                                         double radius) {
  const double halfPx = TurtleScaleArg * 0.012 * std::max(Width, Height);
  const double sep = 2 * std::asin(halfPx / ((std::max(Width, Height) / 2) * radius)) * kRadToDeg;
  GlyphHalfSize = halfPx;
  if (!chart || !angles) return;
  if (showAxesGlyphs != 0)
    chart->PokazGlyphyOsi();
  else
    chart->SchowajGlyphyOsi();

  bool visible[kObjects] = {};
  for (int o = 1; o < kObjects; ++o) visible[o] = GlyphTakesPart(chart, o);

  const int maxPasses = 2 * GlyphSpreadPasses;
  bool changed = true;
  for (int pass = 0; changed && pass < maxPasses; ++pass) {
    changed = false;
    for (int j = 1; j < kObjects; ++j) {
      if (!visible[j]) continue;
      double positive = 10000, negative = -10000;
      for (int k = 1; k < kObjects; ++k) {
        if (k == j || !visible[k]) continue;
        double diff = angles[k] - angles[j];
        if (std::fabs(diff) > 180) diff -= 360 * (diff > 0 ? 1 : -1);
        if (0 <= diff && diff < positive)
          positive = diff;
        else if (negative < diff && diff <= 0)
          negative = diff;
      }
      if (-sep < negative && positive > sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] + 0.51 * sep + 0.49 * negative);
        changed = true;
      } else if (positive < sep && negative < -sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] - 0.51 * sep + 0.49 * positive);
        changed = true;
      } else if (-sep < negative && positive < sep) {
        angles[j] = TAstroUtil::Mod360(angles[j] + (positive + negative) * 0.5);
        changed = true;
      }
    }
  }
}
