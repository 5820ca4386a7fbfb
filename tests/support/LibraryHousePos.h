// The library's house position of an ecliptic point, stretched to 30 degrees a house, as an
// oracle for the planes measured against houses.
#pragma once
#include <swephexp.h>

namespace testing_support {

// (position - 1) x 30, or -1 when the library fails. Its U is rounding noise at the equator
// itself (some 1e-4 degrees): there the mean of its answers a millionth of a degree north and
// south stands in.
inline double LibraryStretchedHousePos(double armc, double lat, double eps, char letter, double lon, double blat) {
  const auto ask = [&](double geolat) {
    double x[2] = {lon, blat};
    char serr[256];
    return swe_house_pos(armc, geolat, eps, letter, x, serr);
  };
  double p = ask(lat);
  if (letter == 'U' && lat == 0) {
    const double north = ask(1e-6);
    double d = ask(-1e-6) - north;
    if (d > 6) d -= 12;
    if (d < -6) d += 12;
    p = north + d / 2;
    if (p >= 13) p -= 12;
    if (p < 1) p += 12;
  }
  return p > 0 ? (p - 1) * 30 : -1;
}

}  // namespace testing_support
