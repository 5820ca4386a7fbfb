/*
 * Turns a house number into its APC cusp: an equatorial position counted from the Ascendant is
 * projected onto the ecliptic.
 */
#include "houses/Apchousesystem.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
}

double RadToDegree360(double x) {
  // One turn is enough for atan2 results: -pi/2 becomes 3 pi/2, then 270.
  if (x < 0) x += 2 * kPi;
  return std::fmod(x * 180 / kPi, 360);
}

double ApcHouseCusp(int n, double latitude, double obliquity, double armc) {
  double fi = latitude;
  // At latitude 0 both sin(k) and tf would be 0, making d NaN.
  if (fi == 0) fi = 1e-7;
  const double tf = std::tan(fi), te = std::tan(obliquity);
  // The Ascendant's ascensional difference and declination.
  const double k = std::atan(tf * te * std::cos(armc) / (1 + tf * te * std::sin(armc)));
  const double d = std::atan(std::sin(k) / tf);
  // Houses 1..7 divide the nocturnal semi-arc, 8..12 the diurnal one, both from the Ascendant.
  const double a = n < 8 ? k + armc + kPi / 2 + (n - 1) * (kPi / 2 - k) / 3
                         : k + armc + kPi / 2 + (n - 13) * (kPi / 2 + k) / 3;
  // For n = 10, a equals armc, so x loses its last term and the MC results.
  const double y = std::tan(d) * tf * std::sin(armc) + std::sin(a);
  const double x = std::cos(obliquity) * (std::tan(d) * tf * std::cos(armc) + std::cos(a)) +
                   std::sin(obliquity) * tf * std::sin(armc - a);
  return RadToDegree360(std::atan2(y, x));
}
