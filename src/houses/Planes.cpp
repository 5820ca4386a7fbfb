#include "houses/Planes.h"

#include <cmath>

#include "core/AstroUtil.h"
#include "houses/Sweshouses.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

using T = TPlaneTransform;
constexpr TAxesMark kYes = TAxesMark::Meaning;
constexpr TAxesMark kNo = TAxesMark::NoMeaning;
constexpr TAxesMark kLeave = TAxesMark::Leave;

constexpr TPlaneStep S(T t, TAxesMark axes, bool flag = false, bool flag2 = false) {
  return TPlaneStep{t, flag, flag2, axes};
}

const TPlaneRow kPlanes[kPlaneTypeCount] = {
    /*  0 */ {0, false, S(T::EclipticOnlyCoords, kYes), S(T::EclipticCoords, kYes)},
    /*  1 */ {1, true, S(T::EqualCorvatineSectorCoords, kNo), S(T::EqualCorvatineSectorCoords, kNo)},
    /*  2 */ {16, false, S(T::SiderealEcpticNonsenseZodiac, kLeave), S(T::SiderealEcpticNonsenseZodiac, kYes)},
    /*  3 */ {17, false, S(T::ConstEquZodiacCoords, kYes), S(T::ConstEquZodiacCoords, kYes)},
    /*  4 */ {2, true, S(T::FirstEquCoords, kNo), S(T::FirstEquCoords, kNo)},
    /*  5 */ {2, false, S(T::FirstEquCoords, kNo), S(T::FirstEquHouseCoords, kNo)},
    /*  6 */ {3, true, S(T::FirstVerticalCoords, kNo), S(T::FirstVerticalCoords, kNo)},
    /*  7 */ {4, true, S(T::EqualRegiomontanusDoubleChart, kNo), S(T::EqualRegiomontanusDoubleChart, kNo)},
    /*  8 */ {0, false, S(T::None, kLeave), S(T::None, kLeave)},
    /*  9 */ {0, true, S(T::EclipticOnlyCoords, kYes), S(T::EclipticOnlyCoords, kYes)},
    /* 10 */ {1, false, S(T::EqualCorvatineSectorCoords, kNo), S(T::EqualCorvatineDoubleChart, kYes)},
    /* 11 */ {3, false, S(T::FirstVerticalCoords, kNo), S(T::EqualCampanusDoubleChart, kYes, true)},
    /* 12 */ {4, false, S(T::EqualRegiomontanusDoubleChart, kNo), S(T::EqualRegiomontanusDoubleChart, kYes, true)},
    /* 13 */ {5, false, S(T::EqualPlacidusDoubleChart, kNo), S(T::EqualPlacidusDoubleChart, kYes, true)},
    /* 14 */ {7, false, S(T::EqualKochDoubleChart, kNo), S(T::EqualKochDoubleChart, kYes, true)},
    /* 15 */ {9, false, S(T::EqualEqualFromAscDoubleChart, kNo), S(T::EqualEqualFromAscDoubleChart, kYes, true)},
    /* 16 */ {10, false, S(T::EqualEqualFromMCDoubleChart, kNo), S(T::EqualEqualFromMCDoubleChart, kYes, true)},
    /* 17 */ {11, false, S(T::EqualVehlowDoubleChart, kNo), S(T::EqualVehlowDoubleChart, kYes, true)},
    /* 18 */ {13, true, S(T::Horizon_ENWS, kYes), S(T::Horizon_ENWS, kYes)},
    /* 19 */ {5, true, S(T::EqualPlacidusDoubleChart, kNo), S(T::EqualPlacidusDoubleChart, kNo)},
    /* 20 */ {7, true, S(T::EqualKochDoubleChart, kNo), S(T::EqualKochDoubleChart, kNo)},
    /* 21 */ {9, true, S(T::EqualEqualFromAscDoubleChart, kNo), S(T::EqualEqualFromAscDoubleChart, kNo)},
    /* 22 */ {10, true, S(T::EqualEqualFromMCDoubleChart, kNo), S(T::EqualEqualFromMCDoubleChart, kNo)},
    /* 23 */ {11, true, S(T::EqualVehlowDoubleChart, kNo), S(T::EqualVehlowDoubleChart, kNo)},
    /* 24 */ {13, false, S(T::Horizon_ENWS, kYes), S(T::Horizon_ENWS_DoubleChart, kYes)},
    /* 25 */ {6, true, S(T::EqualTopocentricDoubleChart, kNo), S(T::EqualTopocentricDoubleChart, kNo)},
    /* 26 */ {6, false, S(T::EqualTopocentricDoubleChart, kNo), S(T::EqualTopocentricDoubleChart, kYes, true)},
    /* 27 */ {16, true, S(T::SiderealEcpticNonsenseZodiac, kLeave), S(T::None, kYes)},
    /* 28 */ {14, true, S(T::LunarPlaneCoords, kNo), S(T::LunarPlaneCoords, kNo, false, true)},
    /* 29 */ {14, false, S(T::LunarPlaneCoords, kNo), S(T::LunarPlaneCoords, kNo, false, true)},
    /* 30 */ {15, true, S(T::EquatorCoords, kYes), S(T::EquatorCoords, kYes)},
    /* 31 */ {15, false, S(T::EquatorCoords, kYes), S(T::EquatorCoords, kYes, true)},
    /* 32 */ {17, true, S(T::ConstEquZodiacCoords, kYes), S(T::ConstEquZodiacCoords, kYes)},
    /* 33 */ {18, true, S(T::LunarPlaneCoords, kNo, true), S(T::LunarPlaneCoords, kNo, true, true)},
    /* 34 */ {18, false, S(T::LunarPlaneCoords, kNo, true), S(T::LunarPlaneCoords, kNo, true, true)},
    /* 35 */ {8, true, S(T::EqualPorphyryDoubleChart, kNo), S(T::EqualPorphyryDoubleChart, kNo)},
    // Plane 36 with houses passes false: its cusps stay 0, 30, ..., 330 while the axes exist.
    /* 36 */ {8, false, S(T::EqualPorphyryDoubleChart, kNo), S(T::EqualPorphyryDoubleChart, kYes)},
    /* 37 */ {12, true, S(T::EqualAscWholeSignDoubleChart, kYes), S(T::EqualAscWholeSignDoubleChart, kNo)},
    /* 38 */ {12, false, S(T::EqualAscWholeSignDoubleChart, kYes), S(T::EqualAscWholeSignDoubleChart, kYes, true)},
};

const TPlaneType kWithoutHouses[kPurePlaneTypeCount] = {9, 1, 4, 6, 7, 19, 25, 20, 35, 21, 22, 23, 37, 18, 28, 30, 27, 32, 33};
const TPlaneType kWithHouses[kPurePlaneTypeCount] = {0, 10, 5, 11, 12, 13, 26, 14, 36, 15, 16, 17, 38, 24, 29, 31, 2, 3, 34};

}  // namespace

const TPlaneRow* PlaneRow(TPlaneType plane) {
  if (plane >= kPlaneTypeCount || plane == 8) return nullptr;
  return &kPlanes[plane];
}

TPlaneType PlaneOfPurePlane(TPurePlaneType pure, bool isPure) {
  if (pure >= kPurePlaneTypeCount) return 9;
  return isPure ? kWithoutHouses[pure] : kWithHouses[pure];
}

void HorizonPlanePoint(double lon, double lat, double obliquity, double ramc, double latitude,
                       double& planeLon, double& planeLat) {
  double a = lon * kDegToRad, d = lat * kDegToRad;
  TAstroUtil::SphCoorTran(&a, &d, obliquity * kDegToRad);
  double h = Mod360((ramc * kDegToRad - a + kHalfPi) * kRadToDeg) * kDegToRad;
  TAstroUtil::CoordsTrans(&h, &d, -(kHalfPi - latitude * kDegToRad));
  planeLon = Mod360(360 - h * kRadToDeg);
  planeLat = d * kRadToDeg;
}

void LunarPlanePoint(double lon, double lat, double node, double inclination, bool reversed,
                     double& planeLon, double& planeLat) {
  double l = Mod360(Mod360(lon - node)) * kDegToRad, b = lat * kDegToRad;
  TAstroUtil::CoordsTrans(&l, &b, inclination);
  planeLon = reversed ? Mod360(360 - l * kRadToDeg) : l * kRadToDeg;
  planeLat = b * kRadToDeg;
}

double InclinedCircleAngle(double x, double inclination) {
  double t = std::atan(std::tan(x) / std::cos(inclination));
  if (t < 0) t += kPi;
  if (std::sin(x) < 0) t += kPi;
  return Mod360(t * kRadToDeg);
}

namespace {

struct TVector {
  double x, y, z;
};

TVector UnitVector(double ra, double decl) {
  const double r = ra * kDegToRad, d = decl * kDegToRad;
  return {std::cos(d) * std::cos(r), std::cos(d) * std::sin(r), std::sin(d)};
}
TVector Cross(const TVector& a, const TVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const TVector& a, const TVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const TVector& a) { return std::sqrt(Dot(a, a)); }
TVector Scaled(const TVector& a, double f) { return {a.x * f, a.y * f, a.z * f}; }

}  // namespace

// By vectors: the pole of the circle through the Ascendant and the zenith, its node on the
// equator where the pole's hour circle turns east, and the inclination, signed so that a point a
// quarter circle past the node lies south of the equator when positive. Angles along the circle
// then run with right ascension. Unlike angle formulas this holds at the equator, where the zenith
// is itself a node.
TCorvatineCircle CorvatineCircle(double ramc, double latitude, double ascendant, double obliquity) {
  double a = ascendant * kDegToRad, b = 0;
  TAstroUtil::CoordsTrans(&a, &b, -obliquity * kDegToRad);
  const TVector asc = UnitVector(a * kRadToDeg, b * kRadToDeg);
  const TVector zenith = UnitVector(ramc * kRadToDeg, latitude);
  const TVector northPole{0, 0, 1};
  TVector pole = Cross(asc, zenith);
  pole = Scaled(pole, 1 / Length(pole));
  TVector node = Cross(northPole, pole);
  const double along = Length(node);
  TCorvatineCircle c;
  if (!(along > 1e-15)) {  // the circle is the equator: count from the zenith
    c.ramc = Mod360(ramc * kRadToDeg);
    c.latitude = 0;
    return c;
  }
  node = Scaled(node, 1 / along);
  TVector ahead = Cross(pole, node);
  const double east = Dot(ahead, Cross(northPole, node));
  if (east < 0) ahead = Scaled(ahead, -1);
  c.ramc = Mod360(std::atan2(node.y, node.x) * kRadToDeg);
  c.latitude = std::atan2(-ahead.z, std::fabs(east)) * kRadToDeg;
  return c;
}

double CorvatineCircleAngle(const TCorvatineCircle& c, double rightAsc) {
  return InclinedCircleAngle(Mod360(rightAsc - c.ramc) * kDegToRad, c.latitude * kDegToRad);
}

void CorvatineCirclePoint(const TCorvatineCircle& c, double rightAsc, double declin, double& angle, double& lat) {
  angle = CorvatineCircleAngle(c, rightAsc);
  double x = angle * kDegToRad, y = 0;
  TAstroUtil::CoordsTrans(&x, &y, c.latitude * kDegToRad);
  lat = declin - y * kRadToDeg;
  if (lat >= 0 && lat > 90) lat -= 180;
  if (lat < 0 && lat < -90) lat += 180;
}

void CorvatineCircleToEquator(const TCorvatineCircle& c, double angle, double& rightAsc, double& declin) {
  double a = Mod360(angle) * kDegToRad, b = 0;
  TAstroUtil::CoordsTrans(&a, &b, c.latitude * kDegToRad);
  rightAsc = Mod360(a * kRadToDeg + c.ramc);
  declin = b * kRadToDeg;
}

double HousePosition(const THousePosFrame& f, double lon, double lat) {
  const double point[2] = {lon, lat};
  double p = swehouses::swe_house_pos(f.armc, f.latitude, f.obliquity, f.letter, point, nullptr);
  // The library places no point off the ecliptic in parts of the sky (Koch's, near the upper
  // meridian); one whose longitude is a cusp still lies on that cusp.
  if (!(p > 0)) p = swehouses::HouseCuspAt(f.armc, f.latitude, f.obliquity, f.letter, lon);
  return std::isfinite(p) ? p : 0;
}

double StretchedHousePos(double position) { return position > 0 ? (position - 1) * 30 : position; }

namespace {

// A difference of stretched positions taken across the wrap from 360 to 0.
double Wrapped(double x) {
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

constexpr int kMaxHalvings = 100;
constexpr double kNarrowest = 1e-12;  // degrees
constexpr double kMatch = 1e-4;       // stretched degrees a bracket's ends may miss the target by

// The target lies between two probes whose misses change sign, unless the change is the wrap of
// the miss itself (half a circle away from the target).
bool Brackets(double missA, double missB) {
  return ((missA <= 0 && missB >= 0) || (missA >= 0 && missB <= 0)) && std::fabs(missB - missA) < 180;
}

}  // namespace

double EclipticLongitudeOfHousePos(const THousePosFrame& f, double lon, double target) {
  // A failed position misses by NaN, so it never closes a bracket.
  const auto miss = [&](double l) {
    const double p = HousePosition(f, l, 0);
    return p > 0 ? Wrapped(StretchedHousePos(p) - target) : std::nan("");
  };
  // Halves [la, lb] while the miss changes sign in it; false when the ends do not close on the
  // target (a jump of the house position, not the point).
  const auto refine = [&](double la, double da, double lb, double db, double& out) {
    for (int n = 0; n < kMaxHalvings && da != 0 && db != 0 && TAstroUtil::MinDistance(la, lb) >= kNarrowest; ++n) {
      const double m = TAstroUtil::Midpoint(la, lb);
      const double dm = miss(m);
      if (std::isnan(dm)) return false;
      if ((dm < 0) == (da < 0) && dm != 0)
        la = m, da = dm;
      else
        lb = m, db = dm;
    }
    if (da == 0 || db == 0) {
      out = da == 0 ? la : lb;
      return true;
    }
    if (!(std::fabs(da) <= kMatch && std::fabs(db) <= kMatch)) return false;
    out = Mod360(la + std::fabs(da) / (std::fabs(da) + std::fabs(db)) * TAstroUtil::MinDistance(lb, la));
    return true;
  };
  double before = 0, missBefore = 0;
  for (int step = -1; step <= 362; ++step) {
    const double l = Mod360(lon + step);
    const double d = miss(l);
    double found = 0;
    if (step >= 0 && Brackets(missBefore, d) && refine(before, missBefore, l, d, found)) return found;
    before = l, missBefore = d;
  }
  return -1;
}
