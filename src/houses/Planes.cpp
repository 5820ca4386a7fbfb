#include "houses/Planes.h"

#include <cmath>

#include "core/AstroUtil.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;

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
