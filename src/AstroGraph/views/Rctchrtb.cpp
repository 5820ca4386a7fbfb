/*
 * Draws and measures segments on plots with one circular axis, and pushes crowded glyphs apart
 * along a line. Each horizontal and vertical pair shares one routine: the entry points pass the
 * wrapping coordinate as a and the other as b, and WrapWalk swaps them back when it draws. The
 * drawing walk in whole pixels and the crossing test in doubles decide separately whether a
 * segment wraps. Both spreading methods run the same repeated relaxation and differ in which
 * entries take part.
 */
#include "AstroGraph/views/Rctchrtb.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "calc/Cobjects.h"

namespace {

// The wrap arithmetic runs in 64 bits; a result beyond int is held at the nearest limit instead of
// changing sign in the conversion.
int ClampInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The border crossing along axis a of the segment (a1, b1)-(a2, b2), b interpolated.
bool WrapCoords(double a1, double b1, double a2, double b2, double amin, double amax, double bmin,
                double bmax, double* out) {
  const double half = (amax - amin) * 0.5;
  const double m = std::trunc(half);
  const double t = std::fabs(std::trunc(a2 - a1));
  // A step this long along the circular axis is read as the short way round over the border, not
  // as a line across the plot. The value is then interpolated at the border nearer the first
  // point's half.
  if (t >= m - amin) {
    const bool low = a1 < half;
    double span = std::trunc((amax - amin + 1) + (low ? a1 - a2 : a2 - a1));
    if (span == 0) span = 1;
    const double run = low ? a1 - amin : amax - a1;
    if (out) *out = b1 + (b2 - b1) * run / span + 0.5;
    return true;
  }
  // Either direction: the ends are taken in ascending order, each keeping its own b.
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const bool atMin = a1 <= amin && amin <= a2;
  const bool atMax = a1 <= amax && amax <= a2;
  if (!(atMin || atMax) || !(b1 >= bmin && b2 <= bmax)) return false;
  // A segment lying on the border has a1 == a2 and no single crossing, so the midpoint of b is
  // used, which also avoids a division by zero.
  auto at = [&](double border) { return a1 == a2 ? (b1 + b2) / 2 : b1 + (b2 - b1) * (border - a1) / (a2 - a1); };
  double v = 0;
  if (atMin) v = at(amin);
  // Tested second, so the upper border wins when the segment meets both.
  if (atMax) v = at(amax);
  if (out) *out = v;
  return true;
}

}  // namespace

TRectChartBase::TRectChartBase(host::TComponent* owner) : TAstrologyGraph(owner) { InitTRectChartBase(); }

void TRectChartBase::WrapWalk(int a1, int b1, int a2, int b2, int amin, int amax, bool vertical) {
  auto line = [&](long long pa1, long long pb1, long long pa2, long long pb2) {
    if (vertical)
      DrawLineDash(ClampInt(pb1), ClampInt(pa1), ClampInt(pb2), ClampInt(pa2));
    else
      DrawLineDash(ClampInt(pa1), ClampInt(pb1), ClampInt(pa2), ClampInt(pb2));
  };
  // No previous point: the curve starts here.
  if (a1 < 0) {
    if (vertical)
      DrawPoint(b2, a2);
    else
      DrawPoint(a2, b2);
    return;
  }
  // The sign of amin only selects the mode; its magnitude is the border. It is negated after
  // widening, so even INT_MIN does not overflow.
  const bool oneWay = amin < 0;
  const long long lo = oneWay ? -static_cast<long long>(amin) : amin;
  const long long hi = amax;
  // Half the plot measured from 0, not from lo: the left-half tests compare with it.
  const long long half = (hi - lo) / 2;
  long long limit = half;
  // One-way mode accepts long rising steps and few falling ones. With amin -10 and amax 370, half
  // is 180 and the limits are 315 and 45, less lo: a rise of 200 is drawn straight, a fall of 50
  // wraps.
  if (oneWay) limit = a1 < a2 ? (7 * half) / 4 : half / 4;
  if (std::llabs(static_cast<long long>(a2) - a1) < limit - lo) {
    line(a1, b1, a2, b2);
    return;
  }
  const bool left = !oneWay && a1 < half;
  // The length of the way round over the border. On 0..360, going from 350 to 10 gives -340 + 360
  // + 1 = 21, of which run = 10 lies before the border. With b from 0 to 42 the crossing is at 20,
  // so the pieces end at (360, 20) and start again at (0, 20).
  long long span = (left ? static_cast<long long>(a1) - a2 : static_cast<long long>(a2) - a1) + (hi - lo) + 1;
  if (span == 0) span = 1;
  const long long run = left ? a1 - lo : hi - a1;
  const long long bm = b1 + static_cast<long long>(TruncPixels(
                                static_cast<long double>(static_cast<long long>(b2) - b1) * run / span + 0.5L));
  line(a1, b1, left ? lo : hi, bm);
  line(!oneWay && a2 >= half ? hi : lo, bm, a2, b2);
}

void TRectChartBase::DrawWrap(int x1, int y1, int x2, int y2, int xmin, int xmax) {
  WrapWalk(x1, y1, x2, y2, xmin, xmax, false);
}

void TRectChartBase::DrawWrapVert(int x1, int y1, int x2, int y2, int ymin, int ymax) {
  WrapWalk(y1, x1, y2, x2, ymin, ymax, true);
}

bool TRectChartBase::GetWrapCoordsHor(double x1, double y1, double x2, double y2, double xmin, double xmax,
                                      double ymin, double ymax, double* out) {
  return WrapCoords(x1, y1, x2, y2, xmin, xmax, ymin, ymax, out);
}

bool TRectChartBase::GetWrapCoordsVer(double x1, double y1, double x2, double y2, double xmin, double xmax,
                                      double ymin, double ymax, double* out) {
  return WrapCoords(y1, x1, y2, x2, ymin, ymax, xmin, xmax, out);
}

template <typename TakesPart, typename Neighbour>
void TRectChartBase::SpreadOnLine(double* values, int first, int end, double upper, TakesPart takesPart,
                                  Neighbour isNeighbour) {
  const double sep = 9.1 * TurtleScale;
  // An entry squeezed from both sides reports a change even when its shift is zero, so a crowded
  // line might never settle. The cap on passes ends the loop then.
  const int maxPasses = 2 * GlyphSpreadPasses;
  int passes = 0;
  bool changed;
  do {
    changed = false;
    for (int j = first; j < end; ++j) {
      // Written as a negated test so that NaN is skipped together with the negative, unplaced
      // values.
      if (!takesPart(j) || !(values[j] >= 0)) continue;
      // The two ends of the line count as neighbours.
      double pos = upper - values[j], neg = -values[j];
      for (int k = first; k < end; ++k) {
        if (k == j || !isNeighbour(k)) continue;
        const double diff = values[k] - values[j];
        if (0 <= diff && diff < pos)
          pos = diff;
        else if (neg < diff && diff <= 0)
          neg = diff;
      }
      // Too close below, with room above: move up. At scale 1, sep is 9.1. Of two entries at 100,
      // the first sees pos = 0 and moves down 4.641 to 95.359; the second then sees neg = -4.641
      // and moves up 2.367. Values change in place, so later entries already see earlier moves.
      if (neg > -sep && pos > sep) {
        values[j] += 0.51 * sep + 0.49 * neg;
        changed = true;
      } else if (pos < sep && neg < -sep) {
        values[j] += -0.51 * sep + 0.49 * pos;
        changed = true;
      } else if (neg > -sep && pos < sep) {
        // Crowded on both sides, the entry goes midway between its neighbours: with neg = -2 and
        // pos = 6 it moves by 2 and stands 4 from each.
        values[j] += (pos + neg) / 2;
        changed = true;
      }
    }
  } while (changed && ++passes < maxPasses);
}

void TRectChartBase::PoprawPozycjeObiektowLinia(double* values, TChartObjects* chart) {
  if (!values || !chart) return;
  auto active = [chart](int k) { return chart->IsObjectActive(k); };
  SpreadOnLine(values, 1, 99, 360.0, active, active);
}

void TRectChartBase::PlaceObjectsLine(double* values, int count, int range, bool /*flag*/) {
  if (!values) return;
  auto any = [](int) { return true; };
  SpreadOnLine(values, 1, count, range > 0 ? range : 360.0, any, any);
}
