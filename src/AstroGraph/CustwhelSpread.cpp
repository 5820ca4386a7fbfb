// TCustomWheel: glyph collision avoidance, on a ring of radii and on one radius.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "AstroGraph/Custwhel.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"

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
  // The distance between the glyphs at positions i and j, dr (radians, w(i) - w(j)) apart.
  double Distance(int i, int j, double dr) const {
    const double x = std::sin(dr) * r[j], y = r[i] - std::cos(dr) * r[j];
    return std::sqrt(x * x + y * y);
  }
};

// The passes of the radial spreading over the visible objects at the sweep positions shown[0..
// count), with half cell `half` between the pixel limits innerLim and outerLim.
void RadialPasses(Sweep& s, const int* shown, int count, double half, double outerLim, double innerLim,
                  bool outward, TSortDisplayWheelObjsType start) {
  const double limit = 2 * half;
  const double step = 0.2 * std::atan(half / std::sqrt(half * half + outerLim * outerLim)) * kRadToDeg;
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
        const double dist = s.Distance(i, j, dr);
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
}

// The passes on one radius over the visible objects, sep degrees apart at least, with every
// move of a pass applied at once.
void OneRadiusPasses(double* angles, const bool* visible, double sep, int maxPasses) {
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

// The rule both spreadings keep: no two glyph cells overlap, and no glyph stands more than
// kFarthestGlyph degrees from its object.
constexpr double kFarthestGlyph = 45;

// Two cells overlap when their centres stand less than two half cells (limit) apart; the
// passes leave touching cells a rounding error either side of that.
bool Overlap(double dist, double limit) { return dist < limit * (1 - 1e-9); }

// Across 0/360 the nearer way round counts.
bool TooFar(double glyphAngle, double objectAngle) {
  const double d = TAstroUtil::Mod360(glyphAngle - objectAngle);
  return std::min(d, 360 - d) > kFarthestGlyph;
}

// Where the passes break the rule, they run again from the objects' angles with the cell
// shrunk by kCellStep, step by step down to the smallest cell: an eighth of the ring's own,
// and no less than a pixel either side of the centre (a smaller glyph draws as nothing). At
// most 20 runs.
constexpr double kCellStep = 0.9;
constexpr double kSmallestCellScale = 0.125;
constexpr double kSmallestHalfCell = 1;

constexpr const char* kRadialSpreading = "TCustomWheel::PoprawPozycjeObiektowRadius(...)";
constexpr const char* kOneRadiusSpreading = "TCustomWheel::PoprawPozycjeObiektow(...)";

}  // namespace

void TCustomWheel::SayGlyphsOverlap(bool oneRadius) {
  utl_AddLogLine(std::string(oneRadius ? kOneRadiusSpreading : kRadialSpreading) +
                 " --> the ring is too small for its glyphs: drawn at the smallest size, some overlap");
  GlyphOverlapSaid = true;
}

template <class Place, class GlyphAngle, class ObjectAngle, class Distance, class PutBack>
void TCustomWheel::SpreadWithinRule(double half, bool oneRadius, int count, Place place, GlyphAngle glyphAngle,
                                    ObjectAngle objectAngle, Distance distance, PutBack putBack) {
  auto kept = [&](double h) {
    place(h);
    for (int a = 0; a < count; ++a) {
      if (TooFar(glyphAngle(a), objectAngle(a))) return false;
      for (int b = a + 1; b < count; ++b)
        if (Overlap(distance(a, b), 2 * h)) return false;
    }
    return true;
  };
  double scale = 1;  // of the ring's own cell
  bool keeps = kept(half);
  const double smallest = std::max(kSmallestCellScale, kSmallestHalfCell / half);
  while (!keeps && scale * kCellStep >= smallest) {
    scale *= kCellStep;
    keeps = kept(half * scale);
  }
  GlyphCellScale = scale;
  GlyphHalfSize = half * scale;
  if (keeps) return;
  // The smallest cell's placement stands, but no glyph is shown far from its object.
  for (int a = 0; a < count; ++a)
    if (TooFar(glyphAngle(a), objectAngle(a))) putBack(a);
  SayGlyphsOverlap(oneRadius);
}

bool TCustomWheel::GlyphTakesPart(const TChartObjects* chart, int o) const {
  return (chart->ShowGlyph(o) || (ShowHiddenGlyphIfActiveObj && chart->IsObjectActive(o))) &&
         chart->HasPlanePosition(o);
}

bool TCustomWheel::GlyphShown(const TChartObjects* chart, int o) {
  return chart->ShowGlyph(o) && chart->HasPlanePosition(o);
}

bool TCustomWheel::ActiveAndPlaced(const TChartObjects* chart, int o) {
  return chart->IsObjectActive(o) && chart->HasPlanePosition(o);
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
  GlyphCellScale = 1;
  GlyphOverlapSaid = false;
  if (!angles || !radii || M <= 0) return 0;
  // The ring's pixel limits for a half cell h.
  auto outerLimFor = [&](double h) { return halfM * outerR - (outerMargin + 1) * h; };
  auto innerLimFor = [&](double h) { return halfM * innerR + (innerMargin + 1) * h; };

  if (chart) {
    if (showAxesGlyphs != 0) {
      chart->PokazGlyphyOsi();
      chart->PokazGlyphyDomow();
    } else {
      chart->SchowajGlyphyOsi();
      chart->SchowajGlyphyDomow();
    }
  }

  // Every object starts on the same edge; the radii are set by each run.
  Sweep s;
  bool visible[kObjects];  // by object number
  bool any = false;
  for (int o = 0; o < kObjects; ++o) {
    s.obj[o] = o;
    s.r[o] = 0;
    s.w[o] = TAstroUtil::Mod360(360 - angles[o]);
    visible[o] = chart && GlyphTakesPart(chart, o);
    any = any || visible[o];
  }
  s.Sort();
  if (!any) {
    // Nothing to spread: every object gets the start edge, as a fraction like any result.
    const double edge = outward ? innerLimFor(half) : outerLimFor(half);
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

  // The positions of the visible objects, in sweep order (the passes never reorder them).
  int shown[kObjects];
  int count = 0;
  for (int p = 0; p < kObjects; ++p)
    if (vis(p)) shown[count++] = p;
  double objectAngle[kObjects];
  std::copy(angles, angles + kObjects, objectAngle);

  // Glyph a stands at sweep position shown[a].
  Sweep run;
  double edge = 0;
  auto place = [&](double h) {
    run = s;
    const double outerLim = outerLimFor(h), innerLim = innerLimFor(h);
    edge = outward ? innerLim : outerLim;
    std::fill(run.r, run.r + kObjects, edge);
    RadialPasses(run, shown, count, h, outerLim, innerLim, outward, start);
    for (int k = 0; k < kObjects; ++k) {
      const int o = run.obj[k];
      angles[o] = TAstroUtil::Mod360(360 - TAstroUtil::Mod360(run.w[k] + shift));
      radii[o] = 2 * run.r[k] / M;
    }
  };
  auto object = [&](int a) { return run.obj[shown[a]]; };
  SpreadWithinRule(
      half, false, count, place, [&](int a) { return angles[object(a)]; },
      [&](int a) { return objectAngle[object(a)]; },
      [&](int a, int b) {
        const int i = shown[a], j = shown[b];
        return run.Distance(i, j, TAstroUtil::MinDifference(run.w[j], run.w[i]) * kDegToRad);
      },
      [&](int a) {
        angles[object(a)] = objectAngle[object(a)];
        radii[object(a)] = 2 * edge / M;
      });
  return 0;
}

void TCustomWheel::PoprawPozycjeObiektow(double* angles, int showAxesGlyphs, TChartObjects* chart,
                                         double radius) {
  const double halfPx = TurtleScaleArg * 0.012 * std::max(Width, Height);
  const double ringPx = (std::max(Width, Height) / 2) * radius;
  GlyphHalfSize = halfPx;
  GlyphCellScale = 1;
  GlyphOverlapSaid = false;
  if (!chart || !angles) return;
  if (showAxesGlyphs != 0)
    chart->PokazGlyphyOsi();
  else
    chart->SchowajGlyphyOsi();

  bool visible[kObjects] = {};
  int shown[kObjects];  // the visible objects, glyph a being object shown[a]
  int count = 0;
  for (int o = 1; o < kObjects; ++o)
    if ((visible[o] = GlyphTakesPart(chart, o))) shown[count++] = o;
  double objectAngle[kObjects];
  std::copy(angles, angles + kObjects, objectAngle);
  const int maxPasses = GlyphSpreadPasses > INT_MAX / 2 ? INT_MAX : 2 * GlyphSpreadPasses;

  auto place = [&](double h) {
    std::copy(objectAngle, objectAngle + kObjects, angles);
    // The angle whose chord on the radius is one glyph cell (no number when the cell is
    // wider than the circle: then nothing moves).
    const double sep = 2 * std::asin(h / ringPx) * kRadToDeg;
    OneRadiusPasses(angles, visible, sep, maxPasses);
  };
  SpreadWithinRule(
      halfPx, true, count, place, [&](int a) { return angles[shown[a]]; },
      [&](int a) { return objectAngle[shown[a]]; },
      [&](int a, int b) {
        return 2 * std::fabs(ringPx) *
               std::sin(TAstroUtil::MinDistance(angles[shown[a]], angles[shown[b]]) * kDegToRad / 2);
      },
      [&](int a) { angles[shown[a]] = objectAngle[shown[a]]; });
}
