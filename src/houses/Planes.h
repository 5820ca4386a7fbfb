// Coordinate planes: the plane numbers, their pure planes, the transform each plane runs with and
// without houses, the point rotations of the horizon and Moon-orbit planes, the Corvatine house
// circle and the house-position planes.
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

// ---- The Corvatine house circle: the great circle through the Ascendant and the zenith ----

// Angle along a great circle inclined by inclination (radians) of the point whose hour angle
// from the circle's node, measured on the circle of reference, is x (radians). Degrees, [0, 360).
double InclinedCircleAngle(double x, double inclination);

struct TCorvatineCircle {
  double ramc = -1;     // right ascension of the node from which angles along it count (not reduced)
  double latitude = 0;  // its inclination to the equator
};

// The circle of a frame: ramc in radians; latitude, Ascendant and obliquity in degrees.
TCorvatineCircle CorvatineCircle(double ramc, double latitude, double ascendant, double obliquity);

// Angle along the circle of the point on the hour circle of rightAsc (degrees).
double CorvatineCircleAngle(const TCorvatineCircle& c, double rightAsc);

// A point (degrees) carried along its hour circle onto the circle: its angle there, and its
// declination above the circle's point, held in [-90, 90].
void CorvatineCirclePoint(const TCorvatineCircle& c, double rightAsc, double declin, double& angle, double& lat);

// Right ascension and declination (degrees) of the circle's point at angle (degrees).
void CorvatineCircleToEquator(const TCorvatineCircle& c, double angle, double& rightAsc, double& declin);

// ---- House positions ----

struct THousePosFrame {
  double armc = 0;  // degrees
  double latitude = 0;
  double obliquity = 0;
  char letter = 'U';  // a letter of the ephemeris house-position routine
};

// House position 1 <= p < 13 of an ecliptic point (degrees): the routine's, or, where the routine
// cannot place the point, the number of the cusp its longitude lies on; 0 when it lies on none
// or the answer is not finite.
double HousePosition(const THousePosFrame& f, double lon, double lat);

// A position stretched to 30 degrees a house: (p - 1) x 30 for p above 0, else p itself.
double StretchedHousePos(double position);

// The ecliptic longitude (latitude 0) whose stretched house position is target: the first
// one-degree step from lon - 1 eastwards across which the house position passes the target (either
// way), halved down to 1e-12 degrees or 100 times. A step whose ends do not close on the target
// holds a jump of the house position and the search goes on. A longitude in [0, 360), or -1
// when no step holds the point.
double EclipticLongitudeOfHousePos(const THousePosFrame& f, double lon, double target);
