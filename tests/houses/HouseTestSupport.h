// What the house tests share: the library's angular distance and a grid of ARMCs.
#pragma once
#include <swephexp.h>

#include <cmath>
#include <vector>

namespace housetest {

// Distance between two longitudes (degrees), by the library.
inline double AngDiff(double a, double b) { return std::fabs(swe_difdeg2n(a, b)); }

// ARMCs (degrees) at 7.3-degree steps from 0 round the circle.
inline std::vector<double> ArmcGrid() {
  std::vector<double> v;
  for (double a = 0; a < 360; a += 7.3) v.push_back(a);
  return v;
}

}  // namespace housetest
