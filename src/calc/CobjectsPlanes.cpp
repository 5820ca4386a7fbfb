// Coordinate planes of a chart: the dispatch, the plane state, and the ecliptic, equatorial,
// horizon and Moon-orbit transforms. The planes measured against houses are in
// CobjectsHousePlanes.cpp, the options applied after a transform in CobjectsPlaneOptions.cpp.
#include <cmath>
#include <string>

#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "houses/Housesystems.h"
#include "houses/Planes.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;

// Checks against the array size, not against the number of objects in use.
bool IsObjectIndex(int i) { return i >= 0 && i < kObjCount; }

}  // namespace

// ---- Plane state ----

TChartObjects::TCoordinateGroup TChartObjects::ComputeCoordinates(TPlaneType plane) {
  return ComputeCoordinates(FChartInfo, plane);
}

// ComputePlane builds the values and ComputeHarmonic then multiplies them in place, so the order
// is fixed. An unchanged plane with no counted change keeps the present values.
TChartObjects::TCoordinateGroup TChartObjects::ComputeCoordinates(TChartInfo* info, TPlaneType plane) {
  TCoordinateGroup g = ReturnCoordinateGroup(getPlaneType());
  if (plane == FPlaneType && FChangeCounter <= 0) return g;
  g = ComputePlane(info, plane);
  if (info && FHarmonicChart) ComputeHarmonic();
  // Cleared only here. After a direct call of ComputePlane the counter stays up, and the next
  // request builds the plane again.
  FChangeCounter = 0;
  return g;
}

TChartObjects::TCoordinateGroup TChartObjects::ComputePlane(TPlaneType plane) { return ComputePlane(FChartInfo, plane); }

// Builds the plane in a fixed order: clear, transform, cusps, removal of unusable values, start
// points, derived houses, derived plane, dwadasamsa. Each later step changes the values the
// earlier ones left, so moving one changes the result.
TChartObjects::TCoordinateGroup TChartObjects::ComputePlane(TChartInfo* info, TPlaneType plane) {
  if (plane == FPlaneType && FChangeCounter <= 0) return ReturnCoordinateGroup(getPlaneType());
  SetInternalPlaneType(plane);
  // Plane 8 is shown as plane 31 with the Corvatine system. Column 15 is the one EquatorCoords
  // reads, and this entry makes it take the Corvatine sectors.
  if (FPlaneType == 8) {
    SetInternalPlaneType(31);
    FHouseSystemTable[FIsPurePlane ? 1 : 0][15] = hsCorvatine;
  }
  // Without chart data the plane type has changed but the values have not.
  if (!info) return ReturnCoordinateGroup(getPlaneType());
  info->ComputPart.PlaneType = FPlaneType;

  const TPlaneRow* row = PlaneRow(getPlaneType());
  const int row0 = FIsPurePlane ? 1 : 0;
  auto entry = [&]() { return static_cast<THouseSystem>(FHouseSystemTable[row0][GetPurePlaneType()]); };
  // A pure plane never shows houses; a traditional one does unless its table entry is hsNull.
  const bool withHouses = !GetIsPurePlane() && entry() != hsNull;
  const TPlaneStep* step = row ? (withHouses ? &row->withHouses : &row->withoutHouses) : nullptr;
  // Clearing comes first because some transforms skip object 0 or leave failed objects unwritten;
  // those must show -1, not a place from the previous plane.
  ClearPlaneValues(step && step->transform != TPlaneTransform::None);
  if (step) RunPlaneStep(*step);
  // Replaces any cusps the transform wrote: EclipticCoords, for example, copies the real house
  // cusps even when no houses are wanted.
  if (!withHouses) {
    SetPlaneCuspsEqual();
  } else if ((FPlaneType == 0 || FPlaneType == 9) && FEclPosByHouseLatCircle && IsSwephHouseSys(entry())) {
    // Replaces the objects' longitudes with places found through their house positions. The cusps
    // stay, and systems without a letter for the house routine keep the plain longitudes.
    PlanetsByHousePosToEcl(GetSwephHouseSys(entry()));
  }
  // Must precede the start points. A start object that failed then gives -1, which the range tests
  // below reject.
  DropNonFinitePlaneValues();

  // All three starts are read before any turning below, so they refer to the same unturned plane.
  if (FUseDerivedPlane && FDerivedPlaneStartPoint >= 0 && FDerivedPlaneStartPoint < 99)
    FDerivedPlaneStart = FObjLongValue[FDerivedPlaneStartPoint];
  if (FUseDerivedHouses && FDerivedHousesStartPoint >= 0 && FDerivedHousesStartPoint < 99)
    FDerivedHousesStart = FObjLongValue[FDerivedHousesStartPoint];
  if (FUsePlanetaricRelativeShift && FPlanetaricRelativeStartPoint >= 0 && FPlanetaricRelativeStartPoint < 99) {
    // The shift carries the chosen object to the Ascendant, or to 0 when there are no houses. An
    // Ascendant at 10 and an object at 40 give -30, hence 330.
    const double c = (FIsPurePlane || entry() == hsNull) ? 0 : FObjLongValue[19];
    FPlanetaricRelativeShift = Mod360(c - FObjLongValue[FPlanetaricRelativeStartPoint]);
  }
  if (FUseDerivedHouses && FDerivedHousesStart >= 0 && FDerivedHousesStart < 360) {
    if (FDerivedHousesAsEqualSectors) {
      for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(FDerivedHousesStart + 30 * (k - 1));
    } else {
      // Kept aside because the first pass of the loop overwrites cusp 1. With a start of 100,
      // cusps at 10 and 45 move to 100 and 135, so the house sizes are preserved.
      const double c1 = FCuspLongValue[1];
      for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(FDerivedHousesStart + FCuspLongValue[k] - c1);
    }
  }
  // Turns cusps and objects together so that the start falls on 0: with a start of 40, an object
  // at 30 goes to 350. It follows the derived houses so that their cusps turn too.
  if (FUseDerivedPlane && FDerivedPlaneStart >= 0 && FDerivedPlaneStart < 360) {
    for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(FCuspLongValue[k] - FDerivedPlaneStart);
    for (int i = 0; i < FObjCount && i < kObjCount; ++i)
      if (FObjLongValue[i] != -1) FObjLongValue[i] = Mod360(FObjLongValue[i] - FDerivedPlaneStart);
  }
  // Comes last, so it converts the places as already turned. Where the plane does not allow it,
  // the switch itself is cleared.
  if (FDwadaChart && IsEqualPlaneType(getPlaneType()))
    CurrentPlaneDwadasamsasCoords();
  else
    FDwadaChart = false;
  return ReturnCoordinateGroup(getPlaneType());
}

// The axis marks are set before the transform runs; a step with neither mark leaves them as they
// were.
void TChartObjects::RunPlaneStep(const TPlaneStep& step) {
  if (step.axes == TAxesMark::Meaning) AxesObjectsHaveMeaning();
  if (step.axes == TAxesMark::NoMeaning) AxesObjectsHaveNoMeaning();
  using T = TPlaneTransform;
  switch (step.transform) {
    case T::None: break;
    case T::EclipticCoords: EclipticCoords(); break;
    case T::EclipticOnlyCoords: EclipticOnlyCoords(); break;
    case T::SiderealEcpticNonsenseZodiac: SiderealEcpticNonsenseZodiac(); break;
    case T::EqualEqualFromMCDoubleChart: EqualEqualFromMCDoubleChart(step.flag); break;
    case T::EqualAscWholeSignDoubleChart: EqualAscWholeSignDoubleChart(step.flag); break;
    case T::EquatorCoords: EquatorCoords(step.flag); break;
    case T::ConstEquZodiacCoords: ConstEquZodiacCoords(); break;
    case T::FirstEquCoords: FirstEquCoords(); break;
    case T::FirstEquHouseCoords: FirstEquHouseCoords(); break;
    case T::FirstVerticalCoords: FirstVerticalCoords(); break;
    case T::Horizon_ENWS: Horizon_ENWS(); break;
    case T::Horizon_ENWS_DoubleChart: Horizon_ENWS_DoubleChart(); break;
    // The first flag reverses the orbit, the second asks for cusps computed on it instead of equal
    // ones.
    case T::LunarPlaneCoords: LunarPlaneCoords(step.flag, step.flag2); break;
    case T::EqualCorvatineSectorCoords: EqualCorvatineSectorCoords(); break;
    case T::EqualCorvatineDoubleChart: EqualCorvatineDoubleChart(); break;
    case T::EqualCampanusDoubleChart: EqualCampanusDoubleChart(step.flag); break;
    case T::EqualRegiomontanusDoubleChart: EqualRegiomontanusDoubleChart(step.flag); break;
    case T::EqualPlacidusDoubleChart: EqualPlacidusDoubleChart(step.flag); break;
    case T::EqualKochDoubleChart: EqualKochDoubleChart(step.flag); break;
    case T::EqualEqualFromAscDoubleChart: EqualEqualFromAscDoubleChart(step.flag); break;
    case T::EqualVehlowDoubleChart: EqualVehlowDoubleChart(step.flag); break;
    case T::EqualTopocentricDoubleChart: EqualTopocentricDoubleChart(step.flag); break;
    case T::EqualPorphyryDoubleChart: EqualPorphyryDoubleChart(step.flag); break;
  }
}

// Objects start without a value and the sub-cusp grid plain; the cusps too when nothing will
// write them.
void TChartObjects::ClearPlaneValues(bool transformRuns) {
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = -1;
    FObjLatValue[i] = 0;
  }
  for (int k = 1; k <= 144; ++k) FCuspSecDwLongVal[k] = (k - 1) * 2.5;
  if (!transformRuns)
    for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = -1;
}

void TChartObjects::DropNonFinitePlaneValues() {
  // Later steps test for a missing place with != -1. A value that is not a number would pass that
  // test and spread through the arithmetic, so it becomes -1, with latitude 0.
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    if (!std::isfinite(FObjLongValue[i]) || !std::isfinite(FObjLatValue[i])) {
      FObjLongValue[i] = -1;
      FObjLatValue[i] = 0;
    }
  for (int k = 1; k <= 12; ++k)
    if (!std::isfinite(FCuspLongValue[k])) FCuspLongValue[k] = -1;
  for (int k = 1; k <= 144; ++k)
    if (!std::isfinite(FCuspSecDwLongVal[k])) FCuspSecDwLongVal[k] = -1;
}

void TChartObjects::SetPlaneCuspsEqual() {
  // Cusps count from 1: cusp 1 is at 0, cusp 12 at 330.
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(30.0 * (k - 1));
}

// Puts the Ascendant, IC, Descendant and MC on cusps 1, 4, 7 and 10. The cusps must be final by
// then; the objects' latitudes are not touched.
void TChartObjects::AnglesAtPlaneCusps() {
  FObjLongValue[19] = FCuspLongValue[1];
  FObjLongValue[20] = FCuspLongValue[4];
  FObjLongValue[21] = FCuspLongValue[7];
  FObjLongValue[22] = FCuspLongValue[10];
}

TChartObjects::TCoordinateGroup TChartObjects::ReturnCoordinateGroup(TPlaneType plane) {
  const TPlaneRow* row = PlaneRow(plane);
  // An unknown plane counts as houses; for a known one the settings decide, separately for pure
  // and traditional planes.
  if (!row) return kCoordsHouses;
  const TChartSettings* cs = theCS();
  const bool signs = row->isPure ? cs->PurePlaneAsSigns[row->pure] : cs->TradPlaneAsSigns[row->pure];
  return signs ? kCoordsSigns : kCoordsHouses;
}

bool TChartObjects::IsEqualPlaneType(TPlaneType plane) { return plane != 8; }

void TChartObjects::ParsePlaneTypeToPurePlaneType(TPlaneType plane, TPurePlaneType& pure, bool& isPure) {
  // An unknown plane leaves both outputs untouched, so callers give them starting values first.
  if (const TPlaneRow* row = PlaneRow(plane)) {
    pure = row->pure;
    isPure = row->isPure;
  }
}

void TChartObjects::ParsePurePlaneTypeToPlaneType(TPurePlaneType pure, bool isPure, TPlaneType& plane) {
  plane = PlaneOfPurePlane(pure, isPure);
}

// Changes only the plane and its pure flag, with no counter and no redraw, so ComputePlane can use
// it while it works.
void TChartObjects::SetInternalPlaneType(TPlaneType plane) {
  if (plane == FPlaneType) return;
  FPlaneType = plane;
  TPurePlaneType pure = 0;
  bool isPure = FIsPurePlane;
  ParsePlaneTypeToPurePlaneType(plane, pure, isPure);
  FIsPurePlane = isPure;
}

TChartObjects::TPlaneType TChartObjects::getPlaneType() { return FPlaneType; }

void TChartObjects::setPlaneType(TPlaneType plane) {
  // Needed because the new plane is stored right away: ComputePlane would find it equal to
  // FPlaneType and skip the work.
  ++FChangeCounter;
  SetInternalPlaneType(plane);
  InvalidateAllGraphs();
}

void TChartObjects::SetPurePlaneType(TPurePlaneType pure) {
  ++FChangeCounter;
  // Picks the pure or traditional plane of this type according to the present flag, which stays
  // unchanged.
  FPlaneType = PlaneOfPurePlane(pure, FIsPurePlane);
  InvalidateAllGraphs();
}

TChartObjects::TPurePlaneType TChartObjects::GetPurePlaneType() { return GetPurePlaneType(FPlaneType); }

TChartObjects::TPurePlaneType TChartObjects::GetPurePlaneType(TPlaneType plane) const {
  TPurePlaneType pure = 0;
  bool isPure = false;
  ParsePlaneTypeToPurePlaneType(plane, pure, isPure);
  return pure;
}

void TChartObjects::SetIsPurePlane(bool isPure) {
  if (isPure == FIsPurePlane) return;
  FIsPurePlane = isPure;
  InvalidateAllGraphs();
}

bool TChartObjects::GetIsPurePlane() { return FIsPurePlane; }

// For the plain ecliptic, sidereal and equatorial planes the place comes straight from the
// object's coordinates, so derived planes and harmonics do not affect it. The other planes give
// the computed plane value. -1 means no chart data or a bad index.
double TChartObjects::ObjectPositionOnPlane(TAllObjects object) {
  if (!FChartInfo) return -1;
  const int o = object;
  if (!IsObjectIndex(o)) return -1;
  switch (FPlaneType) {
    case 0: case 9: return FObjLongitude[o];
    // The ayanamsa is added, so its sign sets the direction: -24 takes a longitude of 10 to 346.
    case 2: case 27: return Mod360(FObjLongitude[o] + FAyanamsa);
    case 30: case 31: return FObjRightAsc[o];
    default: return FObjLongValue[o];
  }
}

bool TChartObjects::IsSwephHouseSys(THouseSystem s) { return HouseSystemHasSwephLetter(s); }
char TChartObjects::GetSwephHouseSys(THouseSystem s) { return HouseSystemSwephLetter(s); }

// ---- Ecliptic planes ----

void TChartObjects::EclipticCoords() {
  SetSavedValues();
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = FObjLongitude[i];
    FObjLatValue[i] = FObjLatitude[i];
  }
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = FCusps[k];
}

void TChartObjects::EclipticOnlyCoords() {
  SetSavedValues();
  SetPlaneCuspsEqual();
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = Mod360(FObjLongitude[i]);
    FObjLatValue[i] = FObjLatitude[i];
  }
}

void TChartObjects::SiderealEcpticNonsenseZodiac() {
  // Supplies the latitudes, the real cusps and the plain grid. Cusps, grid and objects then move
  // by the same amount, so objects keep their houses; object 0 stays as set here.
  EclipticCoords();
  const double a = FAyanamsa;
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(FCuspLongValue[k] + a);
  for (int k = 1; k <= 144; ++k) FCuspSecDwLongVal[k] = Mod360(FCuspSecDwLongVal[k] + a);
  for (int i = 1; i < FObjCount && i < kObjCount; ++i) FObjLongValue[i] = Mod360(FObjLongitude[i] + a);
}

void TChartObjects::EqualEqualFromMCDoubleChart(bool houses) {
  // Sets the zero point a quarter turn past the MC, which puts the MC at 270, the start of the
  // tenth house. With an MC of 100 the zero is 190, and an object at 100 lands on 270.
  const double s = Mod360(FMC + 90);
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = Mod360(FObjLongitude[i] - s);
    FObjLatValue[i] = 0;
  }
  // With houses the cusps hold the starts of the signs measured on this plane; without them, equal
  // steps.
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = houses ? Mod360(30.0 * (k - 1) - s) : 30.0 * (k - 1);
}

void TChartObjects::AscWholeSignCoords() {
  SetSavedValues();
  // The integer division finds the start of the Ascendant's sign: 95.7 is cut to 95, gives 3 and
  // so 90. An object at 100 then stands at 10.
  const long q = static_cast<long>(std::trunc(FAscendant)) / 30;
  const double s = Mod360(30.0 * q);
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = Mod360(FObjLongitude[i] - s);
    FObjLatValue[i] = FObjDeclin[i];
  }
  SetPlaneCuspsEqual();
}

void TChartObjects::EqualAscWholeSignDoubleChart(bool) {
  if (!FChartInfo) return;
  AscWholeSignCoords();
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = 30.0 * (k - 1);
}

// ---- Equatorial planes ----

void TChartObjects::EquatorCoords(bool) {
  SetSavedValues();
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = FObjRightAsc[i];
    FObjLatValue[i] = FObjDeclin[i];
  }
  // Column 15 chooses the cusps: Corvatine sectors, or equal ones for other systems. With
  // hsEcliptic the cusps are not written here.
  const unsigned char entry = FHouseSystemTable[FIsPurePlane ? 1 : 0][15];
  if (entry == hsCorvatine)
    CorvatineSectorCoords();
  else if (entry != hsEcliptic)
    SetPlaneCuspsEqual();
}

void TChartObjects::CorvatineSectorCoords() {
  SetSavedValues();
  // Must follow SetSavedValues, which sets the active states of all objects and could otherwise
  // undo this.
  DeactivateObject(23);
  DeactivateObject(24);
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = FObjRightAsc[i];
    FObjLatValue[i] = FObjDeclin[i];
  }
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = FCuspRightAsc[k];
  // Replaces the even grid from SetSavedValues with the one measured along the equator, to match
  // the cusps.
  for (int k = 1; k <= 144; ++k) FCuspSecDwLongVal[k] = FSecDwadasOnEqu[k];
}

void TChartObjects::EquatorOnlyCoords(double start) {
  SetSavedValues();
  // Index 0 is filled as well and equals cusp 12: a start of 0 gives 330 in both.
  for (int k = 0; k <= 12; ++k) FCuspLongValue[k] = Mod360(start + 30.0 * (k - 1));
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = FObjRightAsc[i];
    FObjLatValue[i] = FObjDeclin[i];
  }
}

void TChartObjects::ConstEquZodiacCoords() {
  SetSavedValues();
  DeactivateObject(23);
  DeactivateObject(24);
  const double r = FObjRightAsc[22];
  const double e = FEquatorialAyanamsa;
  // Cusp 1 lies 90 degrees past the MC in right ascension, which brings cusp 10 back to the MC.
  // With r at 300 and e at 0, cusp 1 is at 30 and cusp 10 at 300.
  for (int k = 1; k <= 12; ++k) FCuspLongValue[k] = Mod360(30.0 * (k - 1) + r + 90 + e);
  for (int i = 1; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = Mod360(FObjRightAsc[i] + e);
    FObjLatValue[i] = FObjDeclin[i];
  }
  // The Ascendant and Descendant move from their own right ascensions to cusps 1 and 7, so this
  // must follow the loop, which writes them too.
  FObjLongValue[19] = Mod360(r + 90 + e);
  FObjLongValue[21] = Mod360(r + 270 + e);
}

// The objects of both first-equatorial planes: right ascension from the MC's, less 90.
void TChartObjects::FirstEquObjects() {
  SetSavedValues();
  DeactivateObject(23);
  DeactivateObject(24);
  const double r = FObjRightAsc[22];
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    // The MC itself gives 0 - 90, hence 270, the tenth cusp; a point 90 degrees further on stands
    // at 0.
    FObjLongValue[i] = Mod360(Mod360(FObjRightAsc[i] - r) - 90);
    FObjLatValue[i] = FObjDeclin[i];
  }
}

void TChartObjects::FirstEquCoords() {
  FirstEquObjects();
  for (int k = 0; k <= 12; ++k) FCuspLongValue[k] = Mod360(30.0 * (k - 1));
  // Objects 19 and 21 are set on the cusps after FirstEquObjects, which gave them places from
  // their own right ascensions.
  FObjLongValue[19] = FCuspLongValue[1];
  FObjLatValue[19] = 0;
  FObjLongValue[21] = FCuspLongValue[7];
  FObjLatValue[21] = 0;
}

void TChartObjects::FirstEquHouseCoords() {
  FirstEquObjects();
  for (int k = 1; k <= 12; ++k) {
    double c = Mod360(30.0 * (k - 1)) * kDegToRad, d = 0;
    // Tilts equal 30-degree steps by the house latitude onto the equator, so the cusps become
    // unequal. The steps at 0 and 180 lie on the axis of the tilt and stay put.
    TAstroUtil::SphCoorTran(&c, &d, -FHouseLatitude * kDegToRad);
    FCuspLongValue[k] = c * kRadToDeg;
  }
  FObjLongValue[19] = FCuspLongValue[1];
  FObjLatValue[19] = 0;
  FObjLongValue[21] = FCuspLongValue[7];
  FObjLatValue[21] = 0;
}

void TChartObjects::FirstVerticalCoords() {
  // This is the latitude of the chart's place, even when foreign houses are in use. Without chart
  // data it is 0 and the tilt vanishes.
  const double phi = (FChartInfo ? FChartInfo->GetLatitude() : 0) * kDegToRad;
  SetSavedValues();
  DeactivateObject(23);
  DeactivateObject(24);
  const double r = FObjRightAsc[22];
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    // Longitude from the first-equatorial plane, in radians; tilting it with the declination by
    // the latitude carries the point to the prime vertical.
    double l = Mod360(Mod360(FObjRightAsc[i] - r) - 90) * kDegToRad;
    double b = FObjDeclin[i] * kDegToRad;
    TAstroUtil::CoordsTrans(&l, &b, -phi);
    FObjLongValue[i] = l * kRadToDeg;
    FObjLatValue[i] = b * kRadToDeg;
  }
  SetPlaneCuspsEqual();
}

// ---- Horizon planes ----

void TChartObjects::Horizon_ENWS() {
  SetPlaneCuspsEqual();
  SetSavedValues();
  const double phi = FChartInfo ? FChartInfo->GetLatitude() : FHouseLatitude;
  // Right ascension of the MC point (latitude 0) is the meridian.
  double ra = FObjLongitude[22] * kDegToRad, de = 0;
  TAstroUtil::SphCoorTran(&ra, &de, FObliquityHouses * kDegToRad);
  // The meridian is derived from the MC object, not from FRAMC, so the plane agrees with the MC
  // the chart holds.
  const double ramc = ra * kRadToDeg;
  for (int i = 1; i < FObjCount && i < kObjCount; ++i) {
    // Objects 20 and 22 stand for points of the ecliptic here, so any latitude stored for the MC
    // is left out.
    const double lat = (i == 20 || i == 22) ? 0 : FObjLatitude[i];
    HorizonPlanePoint(FObjLongitude[i], lat, FObliquityHouses, ramc, phi, FObjLongValue[i], FObjLatValue[i]);
  }
}

void TChartObjects::Horizon_ENWS_DoubleChart() {
  // Places the objects and writes equal cusps; the loop below then replaces those cusps with the
  // horizon places of the twelve sign starts.
  Horizon_ENWS();
  const double phi = FChartInfo ? FChartInfo->GetLatitude() : FHouseLatitude;
  double ra = FObjLongitude[22] * kDegToRad, de = 0;
  TAstroUtil::SphCoorTran(&ra, &de, FObliquityHouses * kDegToRad);
  const double ramc = ra * kRadToDeg;
  for (int k = 1; k <= 12; ++k) {
    // Filled by the call and not used: a cusp has only a longitude.
    double lat;
    HorizonPlanePoint(Mod360(30.0 * (k - 1)), 0, FObliquityHouses, ramc, phi, FCuspLongValue[k], lat);
  }
}

// ---- Moon-orbit planes ----

void TChartObjects::LunarPlaneCoords(bool reversed, bool withHouses) {
  // The node is the ecliptic longitude of object 15, read once so that all objects are measured
  // from the same orbit.
  const double node = FObjLongitude[15];
  const double incl = FMoonOrbitObliquity;
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    LunarPlanePoint(FObjLongitude[i], FObjLatitude[i], node, incl, reversed, FObjLongValue[i], FObjLatValue[i]);
  // Without houses the cusps are equal, and the four angles keep the orbit places computed in the
  // loop.
  if (!withHouses) {
    SetPlaneCuspsEqual();
    return;
  }
  for (int k = 1; k <= 12; ++k) {
    double lat;
    LunarPlanePoint(Mod360(30.0 * (k - 1)), 0, 0, incl, reversed, FCuspLongValue[k], lat);
  }
  // Comes last: it replaces the angles' longitudes from the object loop with those of the finished
  // cusps.
  AnglesAtPlaneCusps();
}
