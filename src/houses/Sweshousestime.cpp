// The 144-cusp and Vedic families of the house routine from a moment and a place, tropical and
// sidereal. The library supplies delta T, obliquity, nutation, sidereal time, ayanamsa and the
// sidereal frames; the families' own routines compute the cusps in them.
#include <cmath>
#include <string>

#include "houses/Sweshouses.h"
#include "platform/Ephemeris.h"

namespace swehouses {
namespace {

constexpr double kDegToRad = 0.0174532925199433;  // the library's factor for radian output

using ArmcRoutine = int (*)(double armc, double lat, double eps, int hsys, double* cusp, double* ascmc);

struct Family {
  ArmcRoutine armc;
  bool subcusps144;
};

const Family k144{swe_houses_armc_144, true};
const Family kVedic{swe_houses_armc_vedic, false};

int CuspCount(const Family& family, int hsys) {
  if (family.subcusps144) return 144;
  return (hsys == 'G' || hsys == 'g') ? 36 : 12;
}

// Lowers the cusps and every angle but the ARMC (ascmc[2]) by a shift of longitude.
void ShiftLongitudes(double* cusp, int count, double* ascmc, double shift) {
  for (int i = 1; i <= count; ++i) cusp[i] = eph::DegNorm(cusp[i] - shift);
  for (int i = 0; i < 8; ++i)
    if (i != 2) ascmc[i] = eph::DegNorm(ascmc[i] - shift);
}

// Universal Time of an ephemeris-time moment.
double UtOfEt(double tjde) {
  double ut = tjde - eph::DeltaT(tjde);
  for (int i = 0; i < 3; ++i) ut = tjde - eph::DeltaT(ut);
  return ut;
}

// The frame of a sidereal plane (bit 256 or 512 with the current mode's t0) on the equator of
// the moment: the ARMC in the frame is the ARMC minus armcOffset (the right ascension of the
// plane's node), the plane's inclination, and the shift by which its longitudes are lowered.
struct SiderealFrame {
  double armcOffset = 0, obliquity = 0, shift = 0;
};

// Obliquity and nutation (in longitude, in obliquity) of the library at tjde, degrees.
void LibraryNutation(double tjde, double& eps, double nutlo[2]) {
  double x[6] = {0, 0, 0, 0, 0, 0};
  std::string error;
  eph::Calc(tjde, eph::kEclNut, 0, x, error);
  eps = x[0];
  nutlo[0] = x[2];
  nutlo[1] = x[3];
}

// A direction (degrees) between the mean equator of the moment and the true one of the true
// obliquity eps and the nutation nutlo, through the ecliptic of the moment.
void Rotate(double& lon, double& lat, double angle) {
  const double in[3] = {lon, lat, 1.0};
  double out[3];
  eph::CoTrans(in, out, angle);
  lon = out[0];
  lat = out[1];
}
void MeanToTrueEquator(double& lon, double& lat, double eps, const double nutlo[2]) {
  Rotate(lon, lat, eps - nutlo[1]);
  lon += nutlo[0];
  Rotate(lon, lat, -eps);
}
void TrueToMeanEquator(double& lon, double& lat, double eps, const double nutlo[2]) {
  Rotate(lon, lat, eps);
  lon -= nutlo[0];
  Rotate(lon, lat, -(eps - nutlo[1]));
}

SiderealFrame LibrarySiderealFrame(double tjde, int planeBit) {
  int mode = 0;
  double t0 = 0, ayanT0 = 0;
  if (!eph::SidMode(mode, t0, ayanT0)) mode = 0;
  eph::SetSidMode((mode & ~(eph::kSidBitEclT0 | eph::kSidBitSsyPlane)) | planeBit, t0, ayanT0);
  const double ut = UtOfEt(tjde);
  double cusps[37], tropical[10], sidereal[10], at0[10], at45[10];
  eph::HousesEx(ut, 0, 0, 0, 'O', cusps, tropical);
  eph::HousesEx(ut, eph::kFlgSidereal, 0, 0, 'O', cusps, sidereal);
  eph::HousesEx(ut, eph::kFlgSidereal, 0, eph::DifDeg2n(0, sidereal[2]), 'O', cusps, at0);
  eph::HousesEx(ut, eph::kFlgSidereal, 0, eph::DifDeg2n(45, sidereal[2]), 'O', cusps, at45);
  eph::SetSidMode(mode, t0, ayanT0);

  SiderealFrame f;
  f.armcOffset = tropical[2] - sidereal[2];
  double eps = 23.44;
  for (int i = 0; i < 3; ++i) {
    f.shift = eph::DifDeg2n(HourCircleToEcliptic(at0[2], eps), at0[1]);
    const double mc45 = at45[1] + f.shift;
    // tan MC = tan ARMC / cos eps
    eps = std::acos(std::tan(at45[2] * kDegToRad) / std::tan(mc45 * kDegToRad)) / kDegToRad;
  }
  f.obliquity = eps;
  return f;
}

// The library's frame moved onto the true equator of eps and nutlo: its node and pole are
// taken back to the mean equator with the library's own nutation and forward with these; the
// plane's longitudes then start at the new node, so the shift follows the old node's longitude.
SiderealFrame SiderealFrameAt(double tjde, int planeBit, double eps, const double nutlo[2]) {
  const SiderealFrame lib = LibrarySiderealFrame(tjde, planeBit);
  double libEps, libNutlo[2];
  LibraryNutation(tjde, libEps, libNutlo);
  double nodeLon = lib.armcOffset, nodeLat = 0;
  double poleLon = lib.armcOffset - 90, poleLat = 90 - lib.obliquity;
  TrueToMeanEquator(nodeLon, nodeLat, libEps, libNutlo);
  TrueToMeanEquator(poleLon, poleLat, libEps, libNutlo);
  MeanToTrueEquator(nodeLon, nodeLat, eps, nutlo);
  MeanToTrueEquator(poleLon, poleLat, eps, nutlo);
  SiderealFrame f;
  f.obliquity = 90 - poleLat;
  f.armcOffset = eph::DegNorm(poleLon + 90);
  double oldNode = eph::DegNorm(nodeLon - f.armcOffset);
  Rotate(oldNode, nodeLat, f.obliquity);
  f.shift = lib.shift + eph::DifDeg2n(oldNode, 0);
  return f;
}

int SiderealPlaneHouses(const Family& family, int planeBit, double tjde, double armc, double eps,
                        const double nutlo[2], double lat, int hsys, double* cusp, double* ascmc) {
  const SiderealFrame f = SiderealFrameAt(tjde, planeBit, eps, nutlo);
  const int rc = family.armc(eph::DegNorm(armc - f.armcOffset), lat, f.obliquity, hsys, cusp, ascmc);
  ShiftLongitudes(cusp, CuspCount(family, hsys), ascmc, f.shift);
  return rc;
}

int TraditionalHouses(const Family& family, double tjde, double armc, double eps, double nutl, double lat,
                      int hsys, double* cusp, double* ascmc) {
  const int rc = family.armc(armc, lat, eps, hsys, cusp, ascmc);
  double ayanamsa = 0;
  std::string error;
  eph::AyanamsaEx(tjde, eph::kFlgNoNut, ayanamsa, error);
  ShiftLongitudes(cusp, CuspCount(family, hsys), ascmc, ayanamsa + nutl);
  return rc;
}

int HousesEx(const Family& family, double tjd_ut, int iflag, double geolat, double geolon, int hsys, double* cusp,
             double* ascmc) {
  const double tjde = tjd_ut + eph::DeltaT(tjd_ut);
  double x[6] = {0, 0, 0, 0, 0, 0};
  std::string error;
  eph::Calc(tjde, eph::kEclNut, 0, x, error);
  // The true obliquity and the nutation; without nutation the mean obliquity.
  const bool noNutation = (iflag & eph::kFlgNoNut) != 0;
  const double eps = noNutation ? x[1] : x[0];
  const double nutlo[2] = {noNutation ? 0 : x[2], noNutation ? 0 : x[3]};
  const double armc = eph::DegNorm(eph::SidTime0(tjd_ut, eps, nutlo[0]) * 15 + geolon);
  int rc;
  if (iflag & eph::kFlgSidereal) {
    int mode = 0;
    double t0 = 0, ayanT0 = 0;
    if (!eph::SidMode(mode, t0, ayanT0)) {
      mode = 0;
      eph::SetSidMode(0, 0, 0);
    }
    if (mode & eph::kSidBitEclT0)
      rc = SiderealPlaneHouses(family, eph::kSidBitEclT0, tjde, armc, eps, nutlo, geolat, hsys, cusp, ascmc);
    else if (mode & eph::kSidBitSsyPlane)
      rc = SiderealPlaneHouses(family, eph::kSidBitSsyPlane, tjde, armc, eps, nutlo, geolat, hsys, cusp, ascmc);
    else
      rc = TraditionalHouses(family, tjde, armc, eps, nutlo[0], geolat, hsys, cusp, ascmc);
  } else {
    rc = family.armc(armc, geolat, eps, hsys, cusp, ascmc);
  }
  if (iflag & eph::kFlgRadians) {
    const int n = CuspCount(family, hsys);
    for (int i = 1; i <= n; ++i) cusp[i] *= kDegToRad;
    for (int i = 0; i < 8; ++i) ascmc[i] *= kDegToRad;
  }
  return rc;
}

}  // namespace

int swe_houses_144(double tjd_ut, double geolat, double geolon, int hsys, double* cusp, double* ascmc) {
  return HousesEx(k144, tjd_ut, 0, geolat, geolon, hsys, cusp, ascmc);
}

int swe_houses_ex_144(double tjd_ut, int iflag, double geolat, double geolon, int hsys, double* cusp,
                      double* ascmc) {
  return HousesEx(k144, tjd_ut, iflag, geolat, geolon, hsys, cusp, ascmc);
}

int swe_houses_vedic(double tjd_ut, double geolat, double geolon, int hsys, double* cusp, double* ascmc) {
  return HousesEx(kVedic, tjd_ut, 0, geolat, geolon, hsys, cusp, ascmc);
}

int swe_houses_ex_vedic(double tjd_ut, int iflag, double geolat, double geolon, int hsys, double* cusp,
                        double* ascmc) {
  return HousesEx(kVedic, tjd_ut, iflag, geolat, geolon, hsys, cusp, ascmc);
}

int sidereal_houses_ecl_t0_144(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                               double* cusp, double* ascmc) {
  return SiderealPlaneHouses(k144, eph::kSidBitEclT0, tjde, armc, eps, nutlo, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ssypl_144(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                              double* cusp, double* ascmc) {
  return SiderealPlaneHouses(k144, eph::kSidBitSsyPlane, tjde, armc, eps, nutlo, lat, hsys, cusp, ascmc);
}

int sidereal_houses_trad_144(double tjde, double armc, double eps, double nutl, double lat, int hsys, double* cusp,
                             double* ascmc) {
  return TraditionalHouses(k144, tjde, armc, eps, nutl, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ecl_t0_vedic(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                                 double* cusp, double* ascmc) {
  return SiderealPlaneHouses(kVedic, eph::kSidBitEclT0, tjde, armc, eps, nutlo, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ssypl_vedic(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                                double* cusp, double* ascmc) {
  return SiderealPlaneHouses(kVedic, eph::kSidBitSsyPlane, tjde, armc, eps, nutlo, lat, hsys, cusp, ascmc);
}

int sidereal_houses_trad_vedic(double tjde, double armc, double eps, double nutl, double lat, int hsys,
                               double* cusp, double* ascmc) {
  return TraditionalHouses(kVedic, tjde, armc, eps, nutl, lat, hsys, cusp, ascmc);
}

}  // namespace swehouses
