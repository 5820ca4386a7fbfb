// Display angles of a belt and the visibility of its axes and sector lines.
#include <cmath>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Wheeldims.h"
#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "houses/Housesystems.h"

namespace {

// Turns chart longitudes into drawing angles and decides which axes and sector lines a belt shows.
// AssignLongitudes chooses the longitude that is placed at 180 degrees before shifts, then
// converts cusps and objects through DisplayAngle. FillArrays relies on that reference for the
// sign borders, so it has to run afterwards. InitInternalPlaneType computes the coordinates first
// and then sets the visibility flags.
double ShiftOf(const TMultiWheel* wheel) {
  return (wheel && wheel->BCDims) ? wheel->BCDims->ChartDrawRelativeShift : 0.0;
}
bool ClockwiseOf(const TMultiWheel* wheel) {
  return wheel && wheel->BCDims && wheel->BCDims->ChartDrawClokwise;
}
bool OneOf(int p, std::initializer_list<int> list) {
  for (int v : list)
    if (v == p) return true;
  return false;
}

}  // namespace

double TWheelBeltDims::Mod(double x) {
  // Infinite or undefined input becomes 0, since subtracting 360 from infinity would never end.
  // Otherwise 725 gives 5 and -30 gives 330.
  if (!std::isfinite(x)) return 0;
  // Far values are reduced at once; stepping them down would take very long.
  if (std::fabs(x) > 360.0 * 1024) x = std::fmod(x, 360.0);
  while (x >= 360) x -= 360;
  while (x < 0) x += 360;
  return x;
}

// Longitudes run against the drawing angle: with reference 100 and no shifts, 100 lands at 180 and
// 130 at 150. The clockwise mirror comes last, so it also reverses the shifts; that 150 becomes
// 210.
double TWheelBeltDims::DisplayAngle(double value) const {
  double a = TAstrologyGraph::Mod360(180.0 - value + ReferenceLongitude);
  const double planetShift = ChartObjects ? ChartObjects->FPlanetaricRelativeShift : 0.0;
  a = Mod(a - ShiftOf(Wheel) - planetShift);
  if (ClockwiseOf(Wheel)) a = Mod(-a);
  return a;
}

void TWheelBeltDims::InitInternalPlaneType() {
  // The table switch is set before the coordinates are computed. Plane types in neither list leave
  // it as it was.
  if (ChartObjects) {
    if (OneOf(PlaneType, {0, 9, 2, 27}))
      KoloSetTableIgnoreTwo(0);
    else if (OneOf(PlaneType, {3, 6, 7, 4, 5, 1}))
      KoloSetTableIgnoreTwo(1);
    CoordinateGroup = ChartObjects->ComputeCoordinates(PlaneType);
  } else {
    CoordinateGroup = TChartObjects::ReturnCoordinateGroup(PlaneType);
  }
  SetAxesVisibleState();
}

void TWheelBeltDims::AssignLongitudes() {
  TChartObjects* chart = ChartObjects;
  if (!chart) {
    ReferenceLongitude = 0;
  } else if (chart->FDwadaChart || chart->FUseDerivedHouses) {
    // Dwada charts and derived houses start at cusp 1 whatever start point the wheel is set to.
    ReferenceLongitude = chart->GetCuspLongValue(1);
  } else if ((Wheel && Wheel->StartHousesAtPointZodiac != shapzHouseChart) ||
             chart->GetIsPurePlane() || chart->GetHouseSystem() == hsNull) {
    ReferenceLongitude = 0;
  } else {
    const TStartHousesAtPoint start = Wheel ? Wheel->StartHousesAtPoint : starthousesAsc;
    if (start == starthousesAsc)
      ReferenceLongitude = chart->getHarmonicChart() ? chart->GetCuspLongValue(1)
                                                     : chart->getObjLongValue(19);
    else if (start == starthouses1Cusp || start == starthouses1CuspAsAsc)
      ReferenceLongitude = chart->GetCuspLongValue(1);
    else
      ReferenceLongitude = 0;
  }
  if (AlignByOtherWheel && Wheel && Wheel->MWDims && AlignWheel >= 0 &&
      AlignWheel < Wheel->MWDims->GetNumberOfWheels()) {
    // Copies the other belt's reference as it stands now, so that belt must have had its
    // longitudes assigned earlier.
    ReferenceLongitude = Wheel->MWDims->GetWheelBeltDims(AlignWheel)->ReferenceLongitude;
  }
  for (int i = 1; i <= 12; ++i)
    CuspAngles[i] = chart ? DisplayAngle(chart->GetCuspLongValue(i)) : 30.0 * i - 30.0;
  if (chart && chart->FHousesDwada > 0) {
    for (int i = 1; i <= 144; ++i) {
      const double v = chart->GetCuspLongValueDwada(i);
      // A negative longitude means there is no cusp; -1 is kept as the mark because a converted
      // angle is not negative.
      DwadCuspAngles[i] = v >= 0 ? DisplayAngle(v) : -1;
    }
  }
  for (int i = 0; i < kObjects; ++i) ObjectAngles[i] = chart ? DisplayAngle(chart->getObjLongValue(i)) : 0;
}

void TWheelBeltDims::FillArrays() {
  if (ChartObjects) {
    for (int i = 1; i <= 12; ++i) SignStartAngles[i] = DisplayAngle(30.0 * (i - 1));
    return;
  }
  for (int i = 1; i <= 12; ++i) {
    // Without a chart the signs start at 180 and step back by 30: i = 1 gives 180, i = 12 gives
    // -150, hence 210. The cusps are set to the same angles, replacing those from
    // AssignLongitudes.
    const double a = 210.0 - 30.0 * i;
    double v = Mod(a - ShiftOf(Wheel));
    if (ClockwiseOf(Wheel)) v = Mod(-v);
    SignStartAngles[i] = CuspAngles[i] = v;
  }
  for (int i = 1; i <= 144; ++i) DwadCuspAngles[i] = -1;
}

// The rules are applied in layers and a later one overrides an earlier one, so their order
// matters. They change local copies; the belt's own switches stay untouched and the result is
// stored at the end.
void TWheelBeltDims::SetAxesVisibleState() {
  const bool sG = ShowAxesGlyphs, sL = ShowAxesLines, sS = ShowSectorLines, sA = ShowAspectsToAxes;
  bool G = sG, L = sL, S = sS;
  auto store = [&] {
    AxesGlyphsVisible = G;
    AxesLinesVisible = L;
    SectorLinesVisible = S;
  };
  TChartObjects* chart = ChartObjects;
  if (!Wheel || !chart || !Wheel->BCDims || !Wheel->BCDims->AutoChangeAxesVisibility) {
    store();
    return;
  }
  const int P = PlaneType;
  const int H = chart->GetHouseSystem();
  const bool shift = chart->FUsePlanetaricRelativeShift || chart->FUseDerivedHouses;
  TChartInfo* info = chart->getChartInfo();

  if (OneOf(P, {0, 2, 3})) {
    G = (info && info->GetChartType() == 3 && !info->UseCompositeAxes) ? sG : false;
    L = sL;
    S = sS;
    if (H == hsNull) {
      G = sG && sA;
      L = false;
      S = false;
    } else if (Wheel->StartHousesAtPoint == starthouses1CuspAsAsc &&
               OneOf(H, {hsMorinus, hsMeridian, hsEqualAsc, hsEqualMC, hsVehlow, hsWhole,
                         hsWholeSun, hsHorizon, hsPellarin})) {
      G = true;
      L = sL;
      S = sS;
    }
  }
  if (OneOf(P, {9, 27, 32}) || chart->getHarmonicChart()) {
    G = sG && sA;
    L = false;
    S = shift ? sS : false;
  }
  if (OneOf(P, {1, 5, 10, 11, 12, 13, 14, 15, 16, 17, 26, 29, 34, 36, 38})) {
    G = sG; L = false; S = sS;
  } else if (OneOf(P, {4, 6, 7, 8, 19, 20, 21, 22, 23, 25, 28, 33, 35, 37})) {
    G = false; L = false; S = false;
  } else if (OneOf(P, {24, 30, 31})) {
    G = sA; L = false; S = sS;
  } else if (P == 18) {
    G = sG; L = false; S = false;
  }
  // Must follow the lists above, which also contain type 8 and switch its lines off.
  if (P == 8) {
    G = false; L = sL; S = sS;
  }
  if (chart->FDwadaChart &&
      OneOf(P, {0, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 26, 29, 34, 36, 38})) {
    G = sG || sA;
    L = false;
    S = false;
  }
  if (H == hsNull && P != 18) {
    L = false;
    S = false;
  }
  if (chart->GetIsPurePlane()) {
    L = false;
    S = false;
  } else if (info && !info->UseCompositeAxes && info->GetGeneralChartType() == 3) {
    G = sL || sG;
    L = false;
  }
  // Comes last so that a planetary shift or derived houses show the sector lines even where a rule
  // above hid them.
  if (shift) S = true;
  store();
}
