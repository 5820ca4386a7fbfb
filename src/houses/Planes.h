// Coordinate planes: the plane numbers, their pure planes, the transform each plane runs with and
// without houses, and the point rotations of the horizon and Moon-orbit planes.
#pragma once

using TPlaneType = unsigned char;      // 0..38
using TPurePlaneType = unsigned char;  // 0..18
using TCoordinateGroup = unsigned char;  // 0 signs, 1 houses

constexpr TCoordinateGroup kCoordsSigns = 0;
constexpr TCoordinateGroup kCoordsHouses = 1;
constexpr int kPlaneTypeCount = 39;
constexpr int kPurePlaneTypeCount = 19;

enum class TPlaneTransform : unsigned char {
  None,
  EclipticCoords,
  EclipticOnlyCoords,
  SiderealEcpticNonsenseZodiac,
  EqualEqualFromMCDoubleChart,
  EqualAscWholeSignDoubleChart,
  EquatorCoords,
  ConstEquZodiacCoords,
  FirstEquCoords,
  FirstEquHouseCoords,
  FirstVerticalCoords,
  Horizon_ENWS,
  Horizon_ENWS_DoubleChart,
  LunarPlaneCoords,
  // Planes measured against house circles and house positions.
  EqualCorvatineSectorCoords,
  EqualCorvatineDoubleChart,
  EqualCampanusDoubleChart,
  EqualRegiomontanusDoubleChart,
  EqualPlacidusDoubleChart,
  EqualKochDoubleChart,
  EqualEqualFromAscDoubleChart,
  EqualVehlowDoubleChart,
  EqualTopocentricDoubleChart,
  EqualPorphyryDoubleChart,
};

enum class TAxesMark : unsigned char { Leave, Meaning, NoMeaning };

struct TPlaneStep {
  TPlaneTransform transform;
  bool flag;    // the transform's argument (for the Moon orbit: reversed)
  bool flag2;   // the Moon orbit's second argument (with houses)
  TAxesMark axes;
};

struct TPlaneRow {
  TPurePlaneType pure;
  bool isPure;
  TPlaneStep withoutHouses;  // pure, or the plane's house system is hsNull
  TPlaneStep withHouses;
};

// The row of a plane 0..38 except 8 (which has none); null for 8 and values above 38.
const TPlaneRow* PlaneRow(TPlaneType plane);
// Plane of a pure plane without (isPure) or with houses; 9 for a pure plane above 18.
TPlaneType PlaneOfPurePlane(TPurePlaneType pure, bool isPure);

// Horizon plane (east, north, west, south) of an ecliptic point: longitude measured from the
// east point through north, latitude the altitude. ramc is the right ascension of the MC;
// all in degrees. The longitude stays in [0, 360).
void HorizonPlanePoint(double lon, double lat, double obliquity, double ramc, double latitude,
                       double& planeLon, double& planeLat);

// Moon-orbit plane of an ecliptic point: longitude from the ascending node along the orbit
// inclined by inclination (radians); reversed mirrors it. Degrees in and out.
void LunarPlanePoint(double lon, double lat, double node, double inclination, bool reversed,
                     double& planeLon, double& planeLat);
