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

// The library's sidereal frame of a sidereal plane (bit 256 or 512 with the current mode's
// t0): the ARMC in the frame is the true ARMC minus armcOffset, the frame's obliquity, and
// the shift by which the frame's longitudes are lowered. Taken from the library's own
// sidereal houses: its ARMC, and its MC at frame ARMCs of 0 (the shift) and 45 (the obliquity).
struct SiderealFrame {
  double armcOffset = 0, obliquity = 0, shift = 0;
};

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

int SiderealPlaneHouses(const Family& family, int planeBit, double tjde, double armc, double lat, int hsys,
                        double* cusp, double* ascmc) {
  const SiderealFrame f = LibrarySiderealFrame(tjde, planeBit);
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
  const double eps = x[0];  // true obliquity
  const double nutlo[2] = {x[2], x[3]};
  const double armc = eph::DegNorm(eph::SidTime0(tjd_ut, eps, nutlo[0]) * 15 + geolon);
  int rc;
  if (iflag & eph::kFlgSidereal) {
    int mode = 0;
    double t0 = 0, ayanT0 = 0;
    if (!eph::SidMode(mode, t0, ayanT0)) eph::SetSidMode(0, 0, 0);
    if (mode & eph::kSidBitEclT0)
      rc = SiderealPlaneHouses(family, eph::kSidBitEclT0, tjde, armc, geolat, hsys, cusp, ascmc);
    else if (mode & eph::kSidBitSsyPlane)
      rc = SiderealPlaneHouses(family, eph::kSidBitSsyPlane, tjde, armc, geolat, hsys, cusp, ascmc);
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

int sidereal_houses_ecl_t0_144(double tjde, double armc, double, const double*, double lat, int hsys, double* cusp,
                               double* ascmc) {
  return SiderealPlaneHouses(k144, eph::kSidBitEclT0, tjde, armc, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ssypl_144(double tjde, double armc, double, const double*, double lat, int hsys, double* cusp,
                              double* ascmc) {
  return SiderealPlaneHouses(k144, eph::kSidBitSsyPlane, tjde, armc, lat, hsys, cusp, ascmc);
}

int sidereal_houses_trad_144(double tjde, double armc, double eps, double nutl, double lat, int hsys, double* cusp,
                             double* ascmc) {
  return TraditionalHouses(k144, tjde, armc, eps, nutl, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ecl_t0_vedic(double tjde, double armc, double, const double*, double lat, int hsys,
                                 double* cusp, double* ascmc) {
  return SiderealPlaneHouses(kVedic, eph::kSidBitEclT0, tjde, armc, lat, hsys, cusp, ascmc);
}

int sidereal_houses_ssypl_vedic(double tjde, double armc, double, const double*, double lat, int hsys,
                                double* cusp, double* ascmc) {
  return SiderealPlaneHouses(kVedic, eph::kSidBitSsyPlane, tjde, armc, lat, hsys, cusp, ascmc);
}

int sidereal_houses_trad_vedic(double tjde, double armc, double eps, double nutl, double lat, int hsys,
                               double* cusp, double* ascmc) {
  return TraditionalHouses(kVedic, tjde, armc, eps, nutl, lat, hsys, cusp, ascmc);
}

}  // namespace swehouses
