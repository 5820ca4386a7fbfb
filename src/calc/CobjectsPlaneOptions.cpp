// What the plane step does after a transform: derived houses, planetary shift, derived plane,
// dwadasamsa and harmonic charts; their setters.
#include <cmath>

#include "calc/Cobjects.h"
#include "calc/Composite.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"

namespace {

// A value that is not a number never counts as a change.
bool SameValue(double stored, double value) { return std::isnan(value) || stored == value; }

}  // namespace

// ---- Setters ----

void TChartObjects::SetEclPosByHouseLatCircle(bool on) {
  // The setters that begin with such a test do nothing for an unchanged value, so repeating a
  // setting neither adds pending work nor redraws the graphs.
  if (on == FEclPosByHouseLatCircle) return;
  FEclPosByHouseLatCircle = on;
  ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetUseDerivedHouses(bool on) {
  if (on == FUseDerivedHouses) return;
  FUseDerivedHouses = on;
  ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetDerivedHousesStartPoint(int object) {
  if (object == FDerivedHousesStartPoint) return;
  FDerivedHousesStartPoint = object;
  // The stored name belonged to the previous start point. A negative object means no point, so the
  // option goes off with it.
  FDerivedHousesStartPointName.clear();
  if (object < 0) FUseDerivedHouses = false;
  InvalidateAllGraphs();
}

// A value that is not a number is ignored. A negative start is stored and turns the option off.
// While a start object is set, ComputePlane replaces this value with that object's place.
void TChartObjects::SetDerivedHousesStart(double longitude) {
  if (SameValue(FDerivedHousesStart, longitude)) return;
  FDerivedHousesStart = longitude;
  if (longitude < 0) FUseDerivedHouses = false;
  // Goes through ComputeHouses, which raises FChangeCounter, so the next plane request is not
  // answered with the old values.
  RecomputeHouses(FHouseSystemTable[0][0]);
  InvalidateAllGraphs();
}

void TChartObjects::SetDerivedHousesAsEqualSectors(bool on) {
  if (on == FDerivedHousesAsEqualSectors) return;
  FDerivedHousesAsEqualSectors = on;
  ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetUsePlanetaricRelativeShift(bool on) {
  if (on == FUsePlanetaricRelativeShift) return;
  FUsePlanetaricRelativeShift = on;
  ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetPlanetaricRelativeStartPoint(int object) {
  if (object == FPlanetaricRelativeStartPoint) return;
  FPlanetaricRelativeStartPoint = object;
  if (object < 0) FUsePlanetaricRelativeShift = false;
  InvalidateAllGraphs();
}

// Follows the rules of SetDerivedHousesStart: a negative shift turns the option off, and a start
// object's own shift takes precedence in ComputePlane.
void TChartObjects::SetPlanetaricRelativeShift(double shift) {
  if (SameValue(FPlanetaricRelativeShift, shift)) return;
  FPlanetaricRelativeShift = shift;
  if (shift < 0) FUsePlanetaricRelativeShift = false;
  RecomputeHouses(FHouseSystemTable[0][0]);
  InvalidateAllGraphs();
}

void TChartObjects::SetUseDerivedPlane(bool on) {
  if (on == FUseDerivedPlane) return;
  FUseDerivedPlane = on;
  ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetDerivedPlaneStartPoint(int object) {
  if (object == FDerivedPlaneStartPoint) return;
  FDerivedPlaneStartPoint = object;
  if (object < 0) FUseDerivedPlane = false;
  InvalidateAllGraphs();
}

void TChartObjects::SetDerivedPlaneStart(double longitude) {
  if (SameValue(FDerivedPlaneStart, longitude)) return;
  FDerivedPlaneStart = longitude;
  // Drops the start object; otherwise ComputePlane would overwrite the longitude just given with
  // that object's place.
  FDerivedPlaneStartPoint = -1;
  if (longitude < 0) FUseDerivedPlane = false;
  InvalidateAllGraphs();
}

void TChartObjects::setGeodeticHouses(bool on) {
  if (on == FGeodeticHouses) return;
  FGeodeticHouses = on;
  InvalidateAllGraphs();
}

void TChartObjects::SetDwadaChart(bool on) {
  if (on == FDwadaChart) return;
  FDwadaChart = on;
  InvalidateAllGraphs();
}

void TChartObjects::setHarmonicChart(bool on) {
  if (on == FHarmonicChart) return;
  FHarmonicChart = on;
  // Only a composite has work pending here.
  if (HasCompositeInput()) ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::setNHarmonic(double n) {
  // A value that is not a number leaves the old harmonic in force, though the graphs are still
  // redrawn.
  if (!std::isnan(n)) FNHarmonic = n;
  if (HasCompositeInput()) ++FPendingComputations;
  InvalidateAllGraphs();
}

void TChartObjects::SetCompositeThroughHarmonic(bool on) {
  if (on == FCompositeThroughHarmonic) return;
  FCompositeThroughHarmonic = on;
  // The switch is held in the chart, its data and the composite calculator, and all three must
  // agree.
  if (FChartInfo) FChartInfo->ComputPart.CompositeThroughHarmonic = on;
  if (FCalcComposite) FCalcComposite->SetThroughHarmonic(on);
  if (HasCompositeInput()) ++FPendingComputations;
  InvalidateAllGraphs();
}

// ---- Harmonic and dwadasamsa charts ----

void TChartObjects::ComputeHarmonic() {
  if (!FChartInfo) return;
  // A chart that does not qualify has its switch turned off, not merely skipped, so the harmonic
  // does not return by itself on a later plane.
  if (FHarmonicChart && IsEqualPlaneType(getPlaneType()))
    ComputeHarmonicChart(FNHarmonic);
  else
    FHarmonicChart = false;
}

void TChartObjects::ComputeHarmonicChart(double n) {
  FNHarmonic = n;
  SetPlaneCuspsEqual();
  // The composite already carries the harmonic; multiplying here would apply it twice.
  if (FCompositeHarmonicApplied) return;
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) {
    // -1 marks an object without a place. Multiplied by 5 it would become 355 and look like a real
    // position. A real 100 becomes 500, then 140.
    if (FObjLongValue[i] == -1) continue;
    const double v = Mod360(FObjLongValue[i] * n);
    FObjLongValue[i] = std::isfinite(v) ? v : -1;
  }
}

// Converts the plane values in place, so a second call without a fresh transform would convert
// them twice.
void TChartObjects::CurrentPlaneDwadasamsasCoords() {
  SetPlaneCuspsEqual();
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    if (FObjLongValue[i] != -1) FObjLongValue[i] = Dwadasamsa(FObjLongValue[i]);
}

// Starts from the ecliptic longitudes instead of the current plane, so repeating it gives the same
// result.
void TChartObjects::DwadasamsasCoords() {
  SetSavedValues();
  SetPlaneCuspsEqual();
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    FObjLongValue[i] = HasPosition(i) ? Dwadasamsa(FObjLongitude[i]) : -1;
}

void TChartObjects::HouseCorvatineDwadasamsasCoords() {
  // Must come first: it fills the plane values that the last call converts.
  EqualCorvatineSectorCoords();
  SetSavedValues();
  CurrentPlaneDwadasamsasCoords();
}
