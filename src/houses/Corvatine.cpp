/*
 * Works out sidereal time, the Corvatine frame and the Vertex and East Point values by rotating
 * points between equator, ecliptic and horizon. ComputeCorvatineFrame first finds the Ascendant,
 * because its azimuth fixes the circle from which the cusps and the 144 points are then read.
 * CorvatineSector can place a right ascension among the resulting cuspRightAsc values.
 * ComputeCorvatineFrame takes latitude and obliquity in degrees, ComputeVertexPoints in radians;
 * both take ramc in radians.
 */
#include "houses/Corvatine.h"

#include <algorithm>
#include <cmath>

#include "core/AstroUtil.h"
#include "platform/Ephemeris.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;

// Equatorial (radians) to ecliptic with eps = obliquity; the reverse with -obliquity.
void Rotate(double& lon, double& lat, double eps) { TAstroUtil::CoordsTrans(&lon, &lat, eps); }

}  // namespace

double HourCircleLongitude(double ra, double eps) {
  return Mod360(std::atan2(std::sin(ra), std::cos(ra) * std::cos(eps)) * kRadToDeg);
}

double CorvatineReduceRamc(double ramc) {
  if (!std::isfinite(ramc)) return ramc;
  double r = std::fmod(ramc, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  // Adding 2 pi to a tiny negative remainder can round to exactly 2 pi, which the half-open range
  // excludes.
  if (r >= 2 * kPi) r = 0;
  return r;
}

double CorvatineHouseLatitude(double latitude) {
  if (!std::isfinite(latitude)) return latitude;
  latitude = std::clamp(latitude, -90.0, 90.0);
  if (std::fabs(std::fabs(latitude) - 90) < 1e-10) latitude = latitude >= 0 ? 89.9999999999 : -89.9999999999;
  return latitude;
}

void CorvatineSiderealTime(double jd, double longitude, double& siderealTime, double& ramc) {
  int y, m, d;
  double h;
  eph::RevJul(jd, jd >= 2299171.0 ? eph::kGregCal : eph::kJulCal, y, m, d, h);
  const double t = (jd - 2451545.0) / 36525;
  // The polynomial is taken at the full jd, so its growth of about 0.0657 hours a day already
  // holds the sidereal gain and h is added unscaled.
  double s0 = 6.69737455833333 + 2400.05133691611 * t + 0.00002586222 * t * t - 1.7222e-9 * t * t * t;
  s0 -= 24 * std::floor(s0 / 24);
  siderealTime = Mod360((s0 + h) * 15);
  double s = longitude / 15 + s0 + h;
  if (s == 12) s += 1e-7;
  s -= 24 * std::floor(s / 24);
  ramc = s / 12 * kPi;
}

void ComputeVertexPoints(double latitude, double ramc, double obliquity, TVertexPoints& out) {
  // Pole of the prime vertical below the meridian; the ecliptic meets the prime vertical 90
  // degrees from the ecliptic meridian through it.
  double c = kHalfPi - std::fabs(latitude);
  if (latitude < 0) c = -c;
  double d = ramc + kPi, dl = c;
  Rotate(d, dl, obliquity);
  out.covertex = Mod360(d * kRadToDeg - 90);
  out.vertex = Mod360(out.covertex + 180);
  const double mc = HourCircleLongitude(ramc, obliquity);
  // Between the tropics the construction can give the eastern intersection; a Vertex ahead of the
  // MC is swapped with the Covertex.
  if (std::fabs(latitude) <= obliquity && eph::DifDeg2n(out.vertex, mc) > 0) {
    out.vertex = Mod360(out.vertex + 180);
    out.covertex = Mod360(out.covertex + 180);
  }
  double va = out.vertex * kDegToRad, vd = 0;
  Rotate(va, vd, -obliquity);
  out.vertexRightAsc = Mod360(va * kRadToDeg);
  out.vertexDeclin = vd * kRadToDeg;

  const double ramcDeg = ramc * kRadToDeg;
  out.eastRightAsc = Mod360(ramcDeg + 90);
  out.westRightAsc = Mod360(ramcDeg - 90);
  // This is the Ascendant formula of ComputeCorvatineFrame with tan(phi) = 0, the Ascendant at the
  // equator.
  out.eastPoint = Mod360(TAstroUtil::Angle(-std::sin(ramc) * std::cos(obliquity), std::cos(ramc)) * kRadToDeg);
  out.westPoint = TAstroUtil::Oposite(out.eastPoint);
}

bool ComputeCorvatineFrame(double ramc, double latitude, double obliquity, TCorvatineFrame& f) {
  const double r = CorvatineReduceRamc(ramc);
  const double phi = CorvatineHouseLatitude(latitude) * kDegToRad;
  const double eps = obliquity * kDegToRad;
  f.ramc = r;

  f.mc = HourCircleLongitude(r, eps);
  f.cusps[10] = f.mc;
  double zl = r, zb = phi;
  Rotate(zl, zb, eps);
  f.zenithEclLat = zb * kRadToDeg;
  f.ic = Mod360(f.mc + 180);
  f.cusps[4] = f.ic;

  double a = Mod360(TAstroUtil::Angle(-std::sin(r) * std::cos(eps) - std::sin(eps) * std::tan(phi), std::cos(r)) *
                    kRadToDeg);
  // Going forward from the Ascendant, the IC must come before the MC. With MC 270 and IC 90, a =
  // 180 gives 270 > 90 and flips to 0.
  if (Mod360(f.ic - a) > Mod360(f.mc - a)) a = Mod360(a + 180);
  f.asc = a;
  f.cusps[1] = a;
  f.desc = Mod360(a + 180);
  f.cusps[7] = f.desc;

  double aa = a * kDegToRad, ab = 0;
  Rotate(aa, ab, -eps);
  f.ascRightAsc = Mod360(aa * kRadToDeg);
  f.ascDeclin = ab * kRadToDeg;

  // The Ascendant's azimuth in the frame whose pole is the zenith.
  double k = aa - (r - kHalfPi), kb = ab;
  // Longitudes here start at r - pi/2, where equator and horizon cross, so a single rotation about
  // that point links the two frames.
  Rotate(k, kb, -(kHalfPi - phi));

  auto pointOnCircle = [&](double along, double& ra, double& decl) {
    // The azimuth stays fixed while the point sinks: along = 0 is the Ascendant, 90 the nadir, and
    // larger values climb the far side.
    double x = k, y = -along * kDegToRad;
    Rotate(x, y, kHalfPi - phi);
    ra = Mod360((r - kHalfPi + x) * kRadToDeg);
    decl = y * kRadToDeg;
  };
  for (int i = 0; i <= 5; ++i) {
    double ra, decl;
    pointOnCircle(30.0 * i, ra, decl);
    f.cuspRightAsc[i + 1] = ra;
    f.cuspRightAsc[i + 7] = Mod360(ra + 180);
    f.cuspDeclin[i + 1] = decl;
    f.cuspDeclin[i + 7] = -decl;
  }
  // This also rewrites cusps 1, 4, 7 and 10; their right ascensions lead back to the same angles,
  // up to rounding.
  for (int i = 7; i <= 12; ++i) {
    f.cusps[i] = HourCircleLongitude(f.cuspRightAsc[i] * kDegToRad, eps);
    f.cusps[i - 6] = Mod360(f.cusps[i] + 180);
  }
  for (int j = 0; j <= 71; ++j) {
    double ra, decl;
    pointOnCircle(2.5 * j, ra, decl);
    // Entry 12 * i + 1 coincides with cusp i + 1, since 12 steps of 2.5 make 30 degrees.
    f.secDwadasOnEqu[j + 1] = ra;
    f.secDwadasOnEqu[j + 73] = Mod360(ra + 180);
  }

  bool finite = std::isfinite(f.mc) && std::isfinite(f.asc) && std::isfinite(f.zenithEclLat) &&
                std::isfinite(f.ascRightAsc) && std::isfinite(f.ascDeclin);
  for (int i = 1; i <= 12; ++i)
    finite = finite && std::isfinite(f.cusps[i]) && std::isfinite(f.cuspRightAsc[i]) && std::isfinite(f.cuspDeclin[i]);
  for (int j = 1; j <= 144; ++j) finite = finite && std::isfinite(f.secDwadasOnEqu[j]);
  return finite;
}

int CorvatineSector(double rightAsc, const double c[13]) {
  for (int i = 1; i <= 11; ++i) {
    const double lo = c[i], hi = c[TAstroUtil::Mod12(i + 1)];
    if (lo <= rightAsc && rightAsc < hi) return i;
    // A sector across 0 has hi < lo: from 350 to 20, 355 passes the first test and 5 the second.
    if (hi < lo && (rightAsc >= lo || rightAsc < hi)) return i;
  }
  // Sector 12 is whatever the others leave, so a NaN right ascension also ends here.
  return 12;
}
