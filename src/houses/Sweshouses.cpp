#include "houses/Sweshouses.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Ephemeris.h"
#include "platform/Messages.h"

namespace swehouses {
namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kVerySmall = 1e-10;
// Below this latitude (degrees) the Corvatine house position is taken by vectors.
constexpr double kNearEquator = 1e-3;

double Sind(double x) { return std::sin(x * kDegToRad); }
double Cosd(double x) { return std::cos(x * kDegToRad); }
double Tand(double x) { return std::tan(x * kDegToRad); }
double Atand(double x) { return std::atan(x) * kRadToDeg; }

// Rotation of a polar point (degrees) about the x axis, the library's own arithmetic.
void Rotate(double lon, double lat, double eps, double& outLon, double& outLat) {
  const double in[3] = {lon, lat, 1.0};
  double out[3] = {0, 0, 0};
  eph::CoTrans(in, out, eps);
  outLon = out[0];
  outLat = out[1];
}

// MC rule: the ecliptic point on the hour circle of th.
double MidheavenOf(double th, double eps) {
  double mc;
  if (std::fabs(th - 90) > kVerySmall && std::fabs(th - 270) > kVerySmall) {
    mc = Atand(Tand(th) / Cosd(eps));
    if (th > 90 && th <= 270) mc = eph::DegNorm(mc + 180);
  } else {
    mc = std::fabs(th - 90) <= kVerySmall ? 90 : 270;
  }
  return eph::DegNorm(mc);
}

bool IsLibraryLetter(char c) {
  return std::strchr("ABCEGHKMOPRTVX", c) != nullptr && c != '\0';
}

// Preparation of every letter: the latitude moved off the poles, the MC, the Ascendant and
// the letter in upper case.
void Prepare(double& th, double& fi, double ekl, char& hsy, double& mc, double& ac) {
  th = eph::DegNorm(th);
  if (std::fabs(std::fabs(fi) - 90) < kVerySmall) fi = fi >= 0 ? 89.9999999999 : -89.9999999999;
  mc = MidheavenOf(th, ekl);
  ac = Asc1(th + 90, fi, Sind(ekl), Cosd(ekl));
  if (hsy > '_') hsy = static_cast<char>(hsy - 32);
}

// Points of the Corvatine house circle (the great circle through the Ascendant and the zenith),
// count of them at start + step * i degrees from the Ascendant, carried onto the ecliptic along
// hour circles into cusp[1..count], their opposites into cusp[count + 1..2 count]. The
// Ascendant is first turned to lie east of the MC.
void CorvatineCirclePoints(double th, double fi, double ekl, double mc, double& ac, int count, double step,
                           double start, double* cusp) {
  if (eph::DifDeg2n(ac, mc) < 0) ac = eph::DegNorm(ac + 180);
  double aA, dA;
  Rotate(ac, 0, -ekl, aA, dA);
  double k, ignored;
  Rotate(aA - (th - 90), dA, -(90 - fi), k, ignored);
  for (int i = 0; i < count; ++i) {
    double gl, gb;
    Rotate(eph::DegNorm(start + step * i), 0, 90, gl, gb);
    gl += k;
    Rotate(gl, gb, 90 - fi, gl, gb);
    const double a = eph::DegNorm(th - 90 + gl);
    cusp[i + 1] = HourCircleToEcliptic(a, ekl);
    cusp[i + 1 + count] = eph::DegNorm(cusp[i + 1] + 180);
  }
}

void PellarinCusps(double th, double fi, double ekl, double* cusp) {
  for (int i = 0; i <= 5; ++i) {
    double gl, gb;
    Rotate(30.0 * i, 0, -fi, gl, gb);
    const double a = eph::DegNorm(th + 90 + gl);
    cusp[i + 1] = HourCircleToEcliptic(a, ekl);
    cusp[i + 7] = eph::DegNorm(cusp[i + 1] + 180);
  }
}

template <class Record>
void AnglePoints(double th, double fi, double ekl, Record* hsp) {
  const double sine = Sind(ekl), cose = Cosd(ekl);
  const double f = fi >= 0 ? 90 - fi : -90 - fi;
  hsp->vertex = Asc1(th - 90, f, sine, cose);
  if (std::fabs(fi) <= ekl && eph::DifDeg2n(hsp->vertex, hsp->mc) > 0)
    hsp->vertex = eph::DegNorm(hsp->vertex + 180);
  hsp->equasc = MidheavenOf(eph::DegNorm(th + 90), ekl);
  hsp->coasc1 = eph::DegNorm(Asc1(th - 90, fi, sine, cose) + 180);
  hsp->coasc2 = fi >= 0 ? Asc1(th + 90, 90 - fi, sine, cose) : Asc1(th + 90, -90 - fi, sine, cose);
  hsp->polasc = Asc1(th - 90, fi, sine, cose);
}

enum class Family { Base, Subcusps144, Vedic };

// The per-letter routine of each family; the families differ in their letter U (and the
// Vedic one in D and F, which it does not know).
template <class Record>
int CalcHOf(Family family, double th, double fi, double ekl, char hsy, Record* hsp) {
  std::memset(hsp, 0, sizeof(*hsp));
  Prepare(th, fi, ekl, hsy, hsp->mc, hsp->ac);
  hsp->cusp[1] = hsp->ac;
  hsp->cusp[10] = hsp->mc;
  const bool vedic = family == Family::Vedic;
  if (hsy == 'U' || (hsy == 'F' && !vedic)) {
    if (family == Family::Subcusps144 && hsy == 'U')
      CorvatineCirclePoints(th, fi, ekl, hsp->mc, hsp->ac, 72, 2.5, 0, hsp->cusp);
    else if (vedic)
      CorvatineCirclePoints(th, fi, ekl, hsp->mc, hsp->ac, 6, 30, -15, hsp->cusp);
    else
      CorvatineCirclePoints(th, fi, ekl, hsp->mc, hsp->ac, 6, 30, 0, hsp->cusp);
  } else if (hsy == 'S') {
    PellarinCusps(th, fi, ekl, hsp->cusp);
  } else if (hsy == 'D' && !vedic) {
    if (family == Family::Base) {
      hsp->cusp[4] = eph::DegNorm(hsp->mc + 180);
      hsp->cusp[7] = eph::DegNorm(hsp->ac + 180);
    }
  } else {
    if (!IsLibraryLetter(hsy)) {
      char line[64];
      std::snprintf(line, sizeof line, "%s: make Placidus, unknown key %c\n", vedic ? "swe_houses_vedic" : "swe_houses",
                    hsy);
      host::Diagnostic(line);
      hsy = 'P';
    }
    double cusps[37] = {0};
    double ascmc[10] = {0};
    const int rc = eph::HousesArmc(th, fi, ekl, hsy, cusps, ascmc);
    const int n = hsy == 'G' ? 36 : 12;
    for (int i = 1; i <= n; ++i) hsp->cusp[i] = cusps[i];
    hsp->ac = ascmc[0];
    hsp->mc = ascmc[1];
    hsp->vertex = ascmc[3];
    hsp->equasc = ascmc[4];
    hsp->coasc1 = ascmc[5];
    hsp->coasc2 = ascmc[6];
    hsp->polasc = ascmc[7];
    return rc;
  }
  AnglePoints(th, fi, ekl, hsp);
  return 0;
}

template <class Record>
int HousesArmcOf(Family family, double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc) {
  Record h;
  armc = eph::DegNorm(armc);
  const int rc = CalcHOf(family, armc, geolat, eps, static_cast<char>(hsys), &h);
  char letter = static_cast<char>(hsys);
  if (letter > '_') letter = static_cast<char>(letter - 32);
  const int n = family == Family::Subcusps144 ? 144 : (letter == 'G' ? 36 : 12);
  cusp[0] = 0;
  for (int i = 1; i <= n; ++i) cusp[i] = h.cusp[i];
  ascmc[0] = h.ac;
  ascmc[1] = h.mc;
  ascmc[2] = armc;
  ascmc[3] = h.vertex;
  ascmc[4] = h.equasc;
  ascmc[5] = h.coasc1;
  ascmc[6] = h.coasc2;
  ascmc[7] = h.polasc;
  ascmc[8] = 0;
  ascmc[9] = 0;
  return rc;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
void UnitVector(double lon, double lat, double out[3]) {
  out[0] = Cosd(lat) * Cosd(lon);
  out[1] = Cosd(lat) * Sind(lon);
  out[2] = Sind(lat);
}

// Ascendant of the house-position rule: turned by the MC's declination inside the polar circles.
double PositionAscendant(double armc, double geolat, double eps) {
  double a = Asc1(eph::DegNorm(armc + 90), geolat, Sind(eps), Cosd(eps));
  const double dm = Atand(Sind(armc) * Tand(eps));
  if ((geolat >= 0 && 90 - geolat + dm < 0) || (geolat < 0 && -90 - geolat + dm > 0))
    a = eph::DegNorm(a + 180);
  return a;
}

// A point whose longitude is within this of a cusp (degrees) lies on that cusp.
constexpr double kOnCusp = 1e-9;

// The letter whose positions swe_house_pos gives for hsys: U itself, a library letter, or P
// for B and for every letter the library does not know.
char PositionLetter(int hsys) {
  char letter = static_cast<char>(hsys);
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter == 'U') return letter;
  if (!IsLibraryLetter(letter) || letter == 'B') return 'P';
  return letter;
}

double PositionFromArc(double arc) {
  double pos = eph::DegNorm(eph::DegNorm(arc) + 1.0 / 3600000.0) / 30.0 + 1.0;
  if (!(pos >= 1.0 && pos < 13.0)) pos = 1.0;
  return pos;
}

}  // namespace

double Asc2(double x, double f, double sine, double cose) {
  double a = -Tand(f) * sine + Cosd(x) * cose;
  if (std::fabs(a) < kVerySmall) a = 0;
  double s = Sind(x);
  if (std::fabs(s) < kVerySmall) s = 0;
  double ass;
  if (s == 0) {
    ass = a < 0 ? -kVerySmall : kVerySmall;
  } else if (a == 0) {
    ass = s < 0 ? -90 : 90;
  } else {
    ass = Atand(s / a);
  }
  if (ass < 0) ass += 180;
  return ass;
}

double Asc1(double x, double f, double sine, double cose) {
  x = eph::DegNorm(x);
  const int n = static_cast<int>(x / 90) + 1;
  double ass;
  if (n == 1)
    ass = Asc2(x, f, sine, cose);
  else if (n == 2)
    ass = 180 - Asc2(180 - x, -f, sine, cose);
  else if (n == 3)
    ass = 180 + Asc2(x - 180, -f, sine, cose);
  else
    ass = 360 - Asc2(360 - x, f, sine, cose);
  ass = eph::DegNorm(ass);
  if (std::fabs(ass - 90) < kVerySmall) ass = 90;
  if (std::fabs(ass - 180) < kVerySmall) ass = 180;
  if (std::fabs(ass - 270) < kVerySmall) ass = 270;
  if (std::fabs(ass - 360) < kVerySmall) ass = 0;
  return ass;
}

double HourCircleToEcliptic(double alpha, double eps) {
  double a = Atand(Tand(alpha) / Cosd(eps));
  if (alpha > 90 && alpha <= 270) a += 180;
  return eph::DegNorm(a);
}

int CalcH(double th, double fi, double ekl, char hsy, int iteration_count, houses* hsp) {
  (void)iteration_count;  // the own letters need no iteration; the library keeps its own count
  return CalcHOf(Family::Base, th, fi, ekl, hsy, hsp);
}

int CalcH_144(double th, double fi, double ekl, char hsy, int iteration_count, houses144* hsp) {
  (void)iteration_count;
  return CalcHOf(Family::Subcusps144, th, fi, ekl, hsy, hsp);
}

int CalcH_vedic(double th, double fi, double ekl, char hsy, int iteration_count, houses* hsp) {
  (void)iteration_count;
  return CalcHOf(Family::Vedic, th, fi, ekl, hsy, hsp);
}

int swe_houses_armc(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc) {
  return HousesArmcOf<houses>(Family::Base, armc, geolat, eps, hsys, cusp, ascmc);
}

int swe_houses_armc_144(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc) {
  return HousesArmcOf<houses144>(Family::Subcusps144, armc, geolat, eps, hsys, cusp, ascmc);
}

int swe_houses_armc_vedic(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc) {
  return HousesArmcOf<houses>(Family::Vedic, armc, geolat, eps, hsys, cusp, ascmc);
}

double CorvatineHousePosArcs(double armc, double geolat, double eps, double lon, double lat) {
  double ra, de;
  Rotate(lon, lat, -eps, ra, de);
  const double asc = PositionAscendant(armc, geolat, eps);
  double aA, dA;
  Rotate(asc, 0, -eps, aA, dA);
  const double e = eph::DegNorm(armc + 90);
  double h0, h1;
  Rotate(eph::DegNorm(e - aA), dA, -(90 - geolat), h0, h1);
  double t = Atand(Tand(h0) / Cosd(90 - geolat));
  if (h0 > 90 && h0 <= 270) t += 180;
  const double node = eph::DegNorm(e - eph::DegNorm(t));
  double gl, gb;
  Rotate(eph::DegNorm(e - node), 0, -(90 - geolat), gl, gb);
  gb += 90;
  Rotate(gl, gb, 90 - geolat, gl, gb);
  const double incl = gb;
  auto arc = [&](double r) {
    const double a = eph::DegNorm(r - node);
    double u = Atand(Tand(a) / Cosd(incl));
    if (a > 90 && a <= 270) u += 180;
    return eph::DegNorm(u);
  };
  return PositionFromArc(eph::DegNorm(arc(ra) - arc(aA)));
}

double CorvatineHousePosVectors(double armc, double geolat, double eps, double lon, double lat) {
  double ra, de;
  Rotate(lon, lat, -eps, ra, de);
  const double asc = PositionAscendant(armc, geolat, eps);
  double aA, dA;
  Rotate(asc, 0, -eps, aA, dA);
  double a[3], zen[3], nadir[3], n[3];
  UnitVector(aA, dA, a);
  UnitVector(armc, geolat, zen);
  for (int i = 0; i < 3; ++i) nadir[i] = -zen[i];
  Cross(a, nadir, n);
  double len = std::sqrt(Dot(n, n));
  if (!(len > 1e-12)) return CorvatineHousePosArcs(armc, geolat, eps, lon, lat);
  for (double& c : n) c /= len;
  // The point of the house circle on the point's hour circle (the half with its right ascension).
  const double m[3] = {-Sind(ra), Cosd(ra), 0};
  double d[3];
  Cross(n, m, d);
  len = std::sqrt(Dot(d, d));
  if (!(len > 1e-12)) return CorvatineHousePosArcs(armc, geolat, eps, lon, lat);
  const double toward[3] = {Cosd(ra), Sind(ra), 0};
  if (Dot(d, toward) < 0)
    for (double& c : d) c = -c;
  double ad[3];
  Cross(a, d, ad);
  const double arc = std::atan2(Dot(n, ad), Dot(a, d)) * kRadToDeg;
  return PositionFromArc(eph::DegNorm(arc));
}

double swe_house_pos(double armc, double geolat, double eps, int hsys, const double* xpin, char* serr) {
  if (serr) serr[0] = '\0';
  const char letter = PositionLetter(hsys);
  if (letter == 'U') {
    double fi = geolat;
    if (std::fabs(std::fabs(fi) - 90) < kVerySmall) fi = fi >= 0 ? 89.9999999999 : -89.9999999999;
    // Near the equator the arc formulas turn points about the horizon's pole; vectors do not.
    if (std::fabs(fi) < kNearEquator)
      return CorvatineHousePosVectors(armc, fi, eps, xpin[0], xpin[1]);
    return CorvatineHousePosArcs(armc, fi, eps, xpin[0], xpin[1]);
  }
  std::string error;
  const double pos = eph::HousePos(armc, geolat, eps, letter, xpin, error);
  if (serr && !error.empty()) {
    std::strncpy(serr, error.c_str(), 255);
    serr[255] = '\0';
  }
  return pos;
}

int HouseCuspAt(double armc, double geolat, double eps, int hsys, double lon) {
  const char letter = PositionLetter(hsys);
  double cusps[37] = {0}, ascmc[10] = {0};
  // Where the library has no cusps of the letter it puts Porphyry's in their place: of those
  // only the angles are the letter's too.
  const bool substituted = swe_houses_armc(armc, geolat, eps, letter, cusps, ascmc) < 0;
  const int n = letter == 'G' ? 36 : 12;
  for (int i = 1; i <= n; ++i) {
    if (substituted && (i - 1) % (n / 4) != 0) continue;
    if (std::fabs(eph::DifDeg2n(lon, cusps[i])) <= kOnCusp) return i;
  }
  return 0;
}

double swe_house_pos_vedic(double armc, double geolat, double eps, int hsys, const double* xpin, char* serr) {
  return swe_house_pos(armc, geolat, eps, hsys, xpin, serr);
}

}  // namespace swehouses
