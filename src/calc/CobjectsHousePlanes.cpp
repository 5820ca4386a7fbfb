// Planes measured against houses: the Corvatine house circle, and the planes in which every house
// of a house system is stretched to 30 degrees. The geometry is in houses/Planes.h.
#include <cmath>
#include <limits>

#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "houses/Planes.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951308232;

// A circle found reduces its node into [0, 360); -1 is the value before any.
bool Found(const TCorvatineCircle& c) { return c.ramc != -1 && std::isfinite(c.ramc) && std::isfinite(c.latitude); }

}  // namespace

bool TChartObjects::HasPosition(int o) const {
  return o >= 0 && o < kObjCount && FObjLongitude[o] != -1 && std::isfinite(FObjLongitude[o]);
}

bool TChartObjects::HasPlanePosition(int o) const { return HasPosition(o) && getObjLongValue(o) >= 0; }

// ---- The Corvatine house circle ----

void TChartObjects::FindCorvatineHousePlane() {
  double latitude = FChartInfo ? FChartInfo->GetLatitude() : 0;
  if (FUseForeignSectorPlane) {
    latitude = FLatitudeForeignHouses;
    SetRAMC(FRAMCForeignHouses);
    FObliquityHouses = FObliquityForeignHouses;
    try {
      HouseCorvatine(0, 0, 0, 1);
    } catch (...) {
      // No frame for the foreign values: no circle, so no object gets a place on it.
      utl_AddErrLogLine("TChartObjects::FindCorvatineHousePlane() --> the foreign house frame failed!");
      FCorvatinePlaneRAMC = FCorvatinePlaneLatitude = std::numeric_limits<double>::quiet_NaN();
      return;
    }
  }
  const TCorvatineCircle c = CorvatineCircle(FRAMC, latitude, FAscendant, FObliquityHouses);
  FCorvatinePlaneRAMC = c.ramc;
  FCorvatinePlaneLatitude = c.latitude;
}

void TChartObjects::MovePlanetsToCorvatinePlane() {
  const TCorvatineCircle c{FCorvatinePlaneRAMC, FCorvatinePlaneLatitude};
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    FObjLongValue[i] = -1;
    FObjLatValue[i] = 0;
    if (!HasPosition(i)) continue;
    double angle = 0, lat = 0;
    CorvatineCirclePoint(c, FObjRightAsc[i], FObjDeclin[i], angle, lat);
    if (std::isfinite(angle) && std::isfinite(lat)) {
      FObjLongValue[i] = angle;
      FObjLatValue[i] = lat;
    }
  }
  // Angles count from the Ascendant; without it there is nothing to count from.
  FCorvatinePlaneAsc = FObjLongValue[19];
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    if (FObjLongValue[i] != -1)
      FObjLongValue[i] = FCorvatinePlaneAsc == -1 ? -1 : Mod360(FObjLongValue[i] - FCorvatinePlaneAsc);
  SetPlaneCuspsEqual();
}

// The Ascendant's angle is taken from the Ascendant itself, so the result counts from it as the
// plane does, whatever plane the chart shows now.
double TChartObjects::ObjectOnHouseCorvatinePlane(TAllObjects object) {
  const int o = object;
  if (o < 0 || o >= FObjCount || o >= kObjCount) return -1;
  const TCorvatineCircle c{FCorvatinePlaneRAMC, FCorvatinePlaneLatitude};
  if (!HasPosition(o) || !Found(c)) {
    FObjLongValue[o] = -1;
    FObjLatValue[o] = 0;
    return -1;
  }
  double ascLat = 0;
  CorvatineCirclePoint(c, FObjRightAsc[19], FObjDeclin[19], FCorvatinePlaneAsc, ascLat);
  CorvatineCirclePoint(c, FObjRightAsc[o], FObjDeclin[o], FObjLongValue[o], FObjLatValue[o]);
  FObjLongValue[o] = Mod360(FObjLongValue[o] - FCorvatinePlaneAsc);
  if (!std::isfinite(FObjLongValue[o]) || !std::isfinite(FObjLatValue[o])) {
    FObjLongValue[o] = -1;
    FObjLatValue[o] = 0;
  }
  return FObjLongValue[o];
}

void TChartObjects::EqualCorvatineSectorCoords() {
  SetSavedValues();
  FindCorvatineHousePlane();
  MovePlanetsToCorvatinePlane();
}

// Without the Ascendant the signs have no place on the circle either.
void TChartObjects::SetEclipticAsHousesInCorvatineCoords() {
  const TCorvatineCircle c{FCorvatinePlaneRAMC, FCorvatinePlaneLatitude};
  for (int k = 1; k <= 12; ++k) {
    double ra = Mod360(30.0 * (k - 1)) * kDegToRad, d = 0;
    TAstroUtil::SphCoorTran(&ra, &d, FObliquityHouses * kDegToRad);
    FCuspLongValue[k] =
        FCorvatinePlaneAsc == -1 ? -1 : Mod360(CorvatineCircleAngle(c, ra * kRadToDeg) - FCorvatinePlaneAsc);
  }
  AnglesAtPlaneCusps();
}

void TChartObjects::EqualCorvatineDoubleChart() {
  EqualCorvatineSectorCoords();
  SetEclipticAsHousesInCorvatineCoords();
}

void TChartObjects::FindRAMCAndLATITUDEFromCorvatineHousePlane() {
  const TCorvatineCircle c{FCorvatinePlaneRAMC, FCorvatinePlaneLatitude};
  double ramc = 0, latitude = 0;
  bool found = Found(c) && FCorvatinePlaneAsc != -1;
  if (found) CorvatineCircleToEquator(c, FCorvatinePlaneAsc - 90, ramc, latitude);
  found = found && std::isfinite(ramc) && std::isfinite(latitude);
  if (found) {
    FRAMCForeignHouses = ramc;
    FLatitudeForeignHouses = latitude;
  } else {
    utl_AddErrLogLine("TChartObjects::FindRAMCAndLATITUDEFromCorvatineHousePlane() --> failed!");
  }
  FAltitudeAboveSeaForeignHouses = 0;
  FObliquityForeignHouses = 23.43929111;
}

// ---- House-position planes ----

THousePosFrame TChartObjects::HousePosFrame(char letter) const {
  THousePosFrame f;
  f.letter = letter;
  if (FUseForeignSectorPlane) {
    f.armc = FRAMCForeignHouses;
    f.latitude = FLatitudeForeignHouses;
    f.obliquity = FObliquityForeignHouses;
  } else {
    f.armc = FRAMC * kRadToDeg;
    f.latitude = FChartInfo ? FChartInfo->GetLatitude() : 0;
    f.obliquity = FObliquity;
  }
  return f;
}

// A failed house position gives the object no place (-1) rather than the first house's start.
void TChartObjects::PlanetsToEqualHouses(char letter) {
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) FObjLongValue[i] = FObjLatValue[i] = 0;
  if (!FChartInfo) return;
  const THousePosFrame f = HousePosFrame(letter);
  const bool horizon = letter == 'H' || letter == 'h';
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    const double lat = horizon && (i == 20 || i == 22) ? 0 : FObjLatitude[i];
    const double p = HasPosition(i) ? HousePosition(f, FObjLongitude[i], lat) : 0;
    FObjLongValue[i] = p > 0 ? StretchedHousePos(p) : -1;
  }
  SetPlaneCuspsEqual();
}

void TChartObjects::EclAsHousesToEqualHouses(char letter) {
  if (!FChartInfo) return;
  const THousePosFrame f = HousePosFrame(letter);
  for (int k = 1; k <= 12; ++k) {
    const double p = HousePosition(f, 30.0 * (k - 1), 0);
    FCuspLongValue[k] = p > 0 ? StretchedHousePos(p) : -1;
  }
  AnglesAtPlaneCusps();
}

void TChartObjects::PlanetsToEqualHousesDoubleChart(char letter, bool houses) {
  if (!FChartInfo) return;
  PlanetsToEqualHouses(letter);
  if (houses) EclAsHousesToEqualHouses(letter);
}

void TChartObjects::EqualCampanusDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('C', houses); }
void TChartObjects::EqualRegiomontanusDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('R', houses); }
void TChartObjects::EqualPlacidusDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('P', houses); }
void TChartObjects::EqualPorphyryDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('O', houses); }
void TChartObjects::EqualTopocentricDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('T', houses); }
void TChartObjects::EqualKochDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('K', houses); }
void TChartObjects::EqualEqualFromAscDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('E', houses); }
void TChartObjects::EqualVehlowDoubleChart(bool houses) { PlanetsToEqualHousesDoubleChart('V', houses); }

// An object whose house position fails, or whose position has no ecliptic point of latitude 0,
// gets -1.
void TChartObjects::PlanetsByHousePosToEcl(char letter) {
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) FObjLongValue[i] = FObjLatValue[i] = 0;
  if (!FChartInfo) return;
  const THousePosFrame f = HousePosFrame(letter);
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    const double lat = (i == 20 || i == 22) ? 0 : FObjLatitude[i];
    const double p = HasPosition(i) ? HousePosition(f, FObjLongitude[i], lat) : 0;
    FObjLongValue[i] = p > 0 ? EclipticLongitudeOfHousePos(f, FObjLongitude[i], StretchedHousePos(p)) : -1;
  }
}
