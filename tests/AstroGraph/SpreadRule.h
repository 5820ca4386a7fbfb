// The rule the glyph spreading keeps, measured on what it hands back by plain geometry: each
// glyph cell a disc of the half size the wheel reports, around the point its angle and radius
// give; no two discs may overlap and no glyph may stand more than 45 degrees from its object.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "core/AstroUtil.h"

namespace wheeltest {

struct SpreadReading {
  int objects = 0;
  int overlaps = 0;     // pairs of glyph cells
  double farthest = 0;  // degrees between a glyph and its object
};

// shown: the objects whose glyphs take part; radiusPx(o): the pixel radius of o's glyph.
inline SpreadReading ReadSpread(const std::vector<int>& shown, const double* objectAngles, const double* angles,
                                const std::function<double(int)>& radiusPx, double half) {
  constexpr double kRad = std::numbers::pi / 180;
  SpreadReading s;
  s.objects = static_cast<int>(shown.size());
  for (size_t a = 0; a < shown.size(); ++a) {
    const int i = shown[a];
    s.farthest = std::max(s.farthest, TAstroUtil::MinDistance(angles[i], objectAngles[i]));
    const double ti = angles[i] * kRad, ri = radiusPx(i);
    for (size_t b = a + 1; b < shown.size(); ++b) {
      const int j = shown[b];
      const double tj = angles[j] * kRad, rj = radiusPx(j);
      const double d = std::hypot(ri * std::cos(ti) - rj * std::cos(tj), ri * std::sin(ti) - rj * std::sin(tj));
      s.overlaps += d < 2 * half - 1e-6;
    }
  }
  return s;
}

}  // namespace wheeltest
