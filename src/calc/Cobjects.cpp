// The computed chart: construction, destruction, assignment and the store accessors.
#include "calc/Cobjects.h"

#include <algorithm>
#include <cmath>

#include "calc/Composite.h"
#include "core/AstroUtil.h"
#include "core/Calendar.h"
#include "core/Chartinf.h"
#include "core/Displog.h"

// The mean inclination of the Moon's orbit to the ecliptic, about 0.0898 radians.
const double _MoonOrbitToEclObliquityRad = 5.145396 * M_PI / 180.0;

// Read when a chart creates its own context and when swephSetPath() runs; changing the string
// alone does not redirect a context that already exists.
std::string TChartObjects::AstroSwissEphemPath = "/usr/share/libswe/ephe/";
// Looked at during construction only, so a chart keeps the kind of context it was built with when
// this is changed later.
bool TChartObjects::UseGlobalSwissEphemObject = true;

namespace {
constexpr unsigned char kHsCorvatine = 0;
constexpr unsigned char kHsNull = 25;
}  // namespace

// A failed initialisation is logged here and the constructor still completes; the other two
// constructors let the exception reach the caller.
TChartObjects::TChartObjects(TComponent* owner) : TQorActiveObjects(owner) {
  try {
    InitTChartObjects(owner, false);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartObjects::TChartObjects(TComponent* Owner) --> standard constructor - "
        "InitTChartObjects(Owner, false) failed!");
  }
}

TChartObjects::TChartObjects(TComponent* owner, bool refreshLater) : TQorActiveObjects(owner) {
  InitTChartObjects(owner, refreshLater);
}

TChartObjects::TChartObjects(TComponent* owner, TChartInfo* info, bool refreshLater)
    : TQorActiveObjects(owner) {
  InitTChartObjects(owner, refreshLater);
  // Must follow the initialisation, which sets FChartInfo to null and would otherwise wipe out the
  // link made here.
  setChartInfo(info);
}

// Puts every stored value into its starting state and obtains the ephemeris and the helper
// objects. The owner argument is not used, because the base constructor has already received it.
void TChartObjects::InitTChartObjects(TComponent* /*owner*/, bool refreshLater) {
  FGraphRefs.clear();
  FGraphs.clear();
  // Room for the usual handful of views, not a limit; the vectors grow beyond it.
  FGraphRefs.reserve(4);
  FGraphs.reserve(4);
  FDeltaTSidereal = false;
  FDeltaTJD = 0;
  FDeltaTET = 0;
  FSiderealTime = FRAMC = FAscendant = FMC = 0;
  FUseForeignSectorPlane = false;
  FRAMCForeignHouses = -1;
  FLatitudeForeignHouses = FAltitudeAboveSeaForeignHouses = 0;
  // The mean obliquity of the ecliptic at J2000, in degrees.
  FObliquityForeignHouses = 23.43929111;
  FHouseLatitude = 0;
  for (int i = 0; i < kObjCount; ++i) {
    // A negative longitude or right ascension means "no position", and the slice functions test
    // for it. Latitude, declination and the plane values start at 0, which is also a real value,
    // so they cannot be used to tell whether an object has been computed.
    FObjLongitude[i] = -1;
    FObjLatitude[i] = 0;
    FObjDistance[i] = 0;
    FObjRightAsc[i] = -1;
    FObjDeclin[i] = 0;
    FObjSpeed[i] = 1.0;
    FObjLongValue[i] = 0;
    FObjLatValue[i] = 0;
    FObjInSector[i] = 0;
  }
  std::fill(std::begin(FSecDwadasOnEqu), std::end(FSecDwadasOnEqu), 0.0);
  std::fill(std::begin(FCusps), std::end(FCusps), 0.0);
  std::fill(std::begin(FCuspRightAsc), std::end(FCuspRightAsc), 0.0);
  std::fill(std::begin(FCuspLongValue), std::end(FCuspLongValue), 0.0);
  std::fill(std::begin(FCuspLongValueDwada), std::end(FCuspLongValueDwada), 0.0);
  std::fill(std::begin(FCuspSecDwLongVal), std::end(FCuspSecDwLongVal), 0.0);
  FObliquity = FObliquityHouses = FNutation = FMoonOrbitObliquity = 0;
  // Julian day of the J2000 epoch.
  FEpochOfAyanamsa = FEpochOfEquatorialAyanamsa = 2451545.0;
  FAyanamsaAtEpoch = FEquatorialAyanamsaAtEpoch = -29.2083;
  FAyanamsa = FEquatorialAyanamsa = 0;
  FHousesDwada = 0;
  FComputeSpeeds = true;
  FActivateFirstObjects = true;
  FActivateAllObjects = false;
  FPlaneType = 0;
  FIsPurePlane = false;
  FUseSiderZodiac = false;
  FSiderZodiacType = 0;
  FAyanamsa_T0 = 0;
  FAyanamsa_T0_Shift = 0;
  FSiderZodiacRotated = 0;
  for (auto& row : FHouseSystemTable) std::fill(std::begin(row), std::end(row), kHsNull);
  FHouseSystemTable[0][0] = FHouseSystemTable[0][16] = FHouseSystemTable[1][16] = kHsCorvatine;
  FEclPosByHouseLatCircle = false;
  FUseDerivedHouses = false;
  FDerivedHousesStartPointName.clear();
  FDerivedHousesStartPoint = -1;
  FDerivedHousesStart = 0;
  FDerivedHousesAsEqualSectors = true;
  FUsePlanetaricRelativeShift = false;
  FPlanetaricRelativeStartPoint = -1;
  FPlanetaricRelativeShift = 0;
  FUseDerivedPlane = false;
  FDerivedPlaneStartPoint = -1;
  FDerivedPlaneStart = 0;
  FGeodeticHouses = false;
  FDwadaChart = false;
  FHarmonicChart = false;
  FNHarmonic = 4.0;
  FCompositeThroughHarmonic = false;
  FChartInfo = nullptr;
  FOwnerChartData = nullptr;
  FRefreshLater = refreshLater;
  FRefreshGraphs = true;
  FShowMessages = true;
  // A new chart counts as having a computation outstanding, whatever the refresh-later flag says.
  FPendingComputations = 1;
  FChangeCounter = 1;
  FCorvatinePlaneRAMC = -1;
  FCorvatinePlaneLatitude = 0;
  FCorvatinePlaneAsc = 0;
  FCompositeHarmonicApplied = false;

  // Decides who frees the ephemeris: the shared context belongs to its holder, while a private one
  // belongs to this chart and is deleted in the destructor.
  if (UseGlobalSwissEphemObject) {
    FSwissEphemeris = GetSharedSwissEphemeris();
    FOwnsSwissEphemeris = false;
  } else {
    FSwissEphemeris = NewSwissEphemeris();
    FOwnsSwissEphemeris = true;
    // A new context starts with its built-in default folder, so the private one is pointed at the
    // configured path here. The shared context is left as it is; swephSetPath() changes its
    // folder.
    FSwissEphemeris->swe_set_ephe_path(AstroSwissEphemPath);
  }
  // Helpers that already exist are kept, so running the initialisation again does not leak them.
  if (!FCalendarUtil) FCalendarUtil = new TCalendarUtil();
  if (!FAstroUtil) FAstroUtil = new TAstroUtil();
  if (!FCalcComposite) FCalcComposite = new TComposite();
}

TChartObjects::~TChartObjects() {
  try {
    // Detaches from the input while the view lists, helpers and ephemeris are all still in place.
    setChartInfo(nullptr);
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::~TChartObjects() --> failed!");
  }
  try {
    // Clears the pointers through which the views reach this chart before any view is invalidated,
    // so that none of them can follow a pointer to a chart being destroyed.
    for (TChartObjects** cell : FGraphRefs)
      if (cell) *cell = nullptr;
    FGraphRefs.clear();
    std::vector<IChartView*> views;
    // The list is moved into a local one first: a view that unregisters itself during Invalidate()
    // then cannot alter the vector being walked.
    views.swap(FGraphs);
    for (IChartView* v : views)
      if (v) v->Invalidate();
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::~TChartObjects() --> failed!");
  }
  delete FCalendarUtil;
  FCalendarUtil = nullptr;
  delete FAstroUtil;
  FAstroUtil = nullptr;
  delete FCalcComposite;
  FCalcComposite = nullptr;
  // The shared context must survive this chart, since other charts may hold the same pointer.
  if (FOwnsSwissEphemeris) {
    delete FSwissEphemeris;
  }
  FSwissEphemeris = nullptr;
}

// Redirects only the shared context; charts with a private context keep their folder. Failures are
// swallowed, so the caller gets no sign that the path was not applied.
void TChartObjects::swephSetPath() {
  try {
    GetSharedSwissEphemeris()->swe_set_ephe_path(AstroSwissEphemPath);
  } catch (...) {
  }
}

// Copies computed values and settings but not identity: the attached input, the owning document,
// the registered views, the ephemeris and the helper objects remain the target's own. A caller
// copying a whole document therefore has to link the input itself, as CopyChartData does.
TChartObjects& TChartObjects::operator=(const TChartObjects& o) {
  if (&o == this) return *this;
  TQorActiveObjects::operator=(o);
  // Bounded by both object counts and by the array size, so neither side is read or written past
  // its end. Objects from n upwards keep the target's old values.
  int n = std::min({FObjCount, o.FObjCount, kObjCount});
  for (int i = 0; i < n; ++i) {
    FObjLongitude[i] = o.FObjLongitude[i];
    FObjLatitude[i] = o.FObjLatitude[i];
    FObjRightAsc[i] = o.FObjRightAsc[i];
    FObjDeclin[i] = o.FObjDeclin[i];
    FObjLongValue[i] = o.FObjLongValue[i];
    FObjLatValue[i] = o.FObjLatValue[i];
    FObjSpeed[i] = o.FObjSpeed[i];
    FObjInSector[i] = o.FObjInSector[i];
  }
  // Cusps are numbered 1 to 12; cell 0 is copied along although the accessors never reach it. The
  // loop over the 144 subdivisions works the same way.
  for (int i = 0; i <= 12; ++i) {
    FCuspLongValue[i] = o.FCuspLongValue[i];
    FCusps[i] = o.FCusps[i];
    FCuspRightAsc[i] = o.FCuspRightAsc[i];
  }
  for (int i = 0; i <= 144; ++i) {
    FSecDwadasOnEqu[i] = o.FSecDwadasOnEqu[i];
    FCuspSecDwLongVal[i] = o.FCuspSecDwLongVal[i];
  }
  FObliquity = o.FObliquity;
  // Read through the getter, so the target stores what the source reports and not necessarily its
  // raw field.
  FObliquityHouses = o.getObliquityHouses();
  FNutation = o.FNutation;
  FMoonOrbitObliquity = o.FMoonOrbitObliquity;
  FRAMC = o.FRAMC;
  FAscendant = o.FAscendant;
  FMC = o.FMC;
  FHouseLatitude = o.FHouseLatitude;
  FEpochOfAyanamsa = o.FEpochOfAyanamsa;
  FAyanamsaAtEpoch = o.FAyanamsaAtEpoch;
  FAyanamsa = o.FAyanamsa;
  FEpochOfEquatorialAyanamsa = o.FEpochOfEquatorialAyanamsa;
  FEquatorialAyanamsaAtEpoch = o.FEquatorialAyanamsaAtEpoch;
  FEquatorialAyanamsa = o.FEquatorialAyanamsa;
  FPlaneType = o.FPlaneType;
  FIsPurePlane = o.FIsPurePlane;
  FUseSiderZodiac = o.FUseSiderZodiac;
  FSiderZodiacType = o.FSiderZodiacType;
  FAyanamsa_T0 = o.FAyanamsa_T0;
  FAyanamsa_T0_Shift = o.FAyanamsa_T0_Shift;
  FSiderZodiacRotated = o.FSiderZodiacRotated;
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 19; ++b) FHouseSystemTable[a][b] = o.FHouseSystemTable[a][b];
  FHousesDwada = o.FHousesDwada;
  FComputeSpeeds = o.FComputeSpeeds;
  FEclPosByHouseLatCircle = o.FEclPosByHouseLatCircle;
  FUseDerivedHouses = o.FUseDerivedHouses;
  FDerivedHousesStartPointName = o.FDerivedHousesStartPointName;
  FDerivedHousesStartPoint = o.FDerivedHousesStartPoint;
  FDerivedHousesStart = o.FDerivedHousesStart;
  FDerivedHousesAsEqualSectors = o.FDerivedHousesAsEqualSectors;
  FUsePlanetaricRelativeShift = o.FUsePlanetaricRelativeShift;
  FPlanetaricRelativeStartPoint = o.FPlanetaricRelativeStartPoint;
  FPlanetaricRelativeShift = o.FPlanetaricRelativeShift;
  FUseDerivedPlane = o.FUseDerivedPlane;
  FDerivedPlaneStartPoint = o.FDerivedPlaneStartPoint;
  FDerivedPlaneStart = o.FDerivedPlaneStart;
  FUseForeignSectorPlane = o.FUseForeignSectorPlane;
  FRAMCForeignHouses = o.FRAMCForeignHouses;
  FLatitudeForeignHouses = o.FLatitudeForeignHouses;
  FAltitudeAboveSeaForeignHouses = o.FAltitudeAboveSeaForeignHouses;
  FObliquityForeignHouses = o.FObliquityForeignHouses;
  FCorvatinePlaneRAMC = o.FCorvatinePlaneRAMC;
  FCorvatinePlaneLatitude = o.FCorvatinePlaneLatitude;
  FCorvatinePlaneAsc = o.FCorvatinePlaneAsc;
  FDwadaChart = o.FDwadaChart;
  FHarmonicChart = o.FHarmonicChart;
  FNHarmonic = o.FNHarmonic;
  // The source's flag replaces the target's, so a caller that wants to keep its own mode has to
  // set it again afterwards.
  FRefreshLater = o.FRefreshLater;
  // A source in refresh-later mode may hold values that are not up to date, so the copy is marked
  // as still having work to do; otherwise the copied results stand as they are.
  FPendingComputations = o.FRefreshLater ? 1 : 0;
  // Taken over rather than increased, so the copy carries the same change number as its source.
  FChangeCounter = o.FChangeCounter;
  return *this;
}

// ---- Store accessors ----
namespace {
// The count is a run-time value of the base class, so the fixed array size is checked as well.
inline bool ObjOk(int i, int count) { return i >= 0 && i < count && i < kObjCount; }
inline bool CuspOk(int h) { return h >= 1 && h <= 12; }
inline bool SubOk(int k) { return k >= 1 && k <= 144; }
}  // namespace

// Shared rule of the store accessors: a bad index is ignored by the setters, while the getters
// return -1 for longitudes, right ascensions and sectors and 0 for latitudes, declinations,
// distances and speeds.
double TChartObjects::getObjLongitude(int i) const { return ObjOk(i, FObjCount) ? FObjLongitude[i] : -1; }
void TChartObjects::setObjLongitude(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjLongitude[i] = v;
}
double TChartObjects::getObjLatitude(int i) const { return ObjOk(i, FObjCount) ? FObjLatitude[i] : 0; }
void TChartObjects::setObjLatitude(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjLatitude[i] = v;
}
double TChartObjects::GetObjDistance(int i) const { return ObjOk(i, FObjCount) ? FObjDistance[i] : 0; }
void TChartObjects::SetObjDistance(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjDistance[i] = v;
}
double TChartObjects::getObjRightAsc(int i) const { return ObjOk(i, FObjCount) ? FObjRightAsc[i] : -1; }
void TChartObjects::setObjRightAsc(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjRightAsc[i] = v;
}
double TChartObjects::getObjDeclin(int i) const { return ObjOk(i, FObjCount) ? FObjDeclin[i] : 0; }
void TChartObjects::setObjDeclin(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjDeclin[i] = v;
}
double TChartObjects::getObjSpeed(int i) const { return ObjOk(i, FObjCount) ? FObjSpeed[i] : 0; }
void TChartObjects::setObjSpeed(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjSpeed[i] = v;
}
double TChartObjects::getObjLongValue(int i) const {
  // The body the chart is centred on has no direction as seen from itself, so it reads as having
  // no position even if a value is stored. The plain longitude getter makes no such exception.
  if (!ObjOk(i, FObjCount) || i == FCenterBody) return -1;
  return FObjLongValue[i];
}
void TChartObjects::setObjLongValue(int i, double v) {
  // The central body's value is stored too; it becomes readable once another body is the centre.
  if (ObjOk(i, FObjCount)) FObjLongValue[i] = v;
}
double TChartObjects::getObjLatValue(int i) const {
  if (!ObjOk(i, FObjCount) || i == FCenterBody) return 0;
  return FObjLatValue[i];
}
void TChartObjects::setObjLatValue(int i, double v) {
  if (ObjOk(i, FObjCount)) FObjLatValue[i] = v;
}
double TChartObjects::GetCuspLongitude(int h) const { return CuspOk(h) ? FCusps[h] : -1; }
void TChartObjects::SetCuspLongitude(int h, double v) {
  if (CuspOk(h)) FCusps[h] = v;
}
double TChartObjects::GetCuspRightAsc(int h) const { return CuspOk(h) ? FCuspRightAsc[h] : -1; }
void TChartObjects::SetCuspRightAsc(int h, double v) {
  if (CuspOk(h)) FCuspRightAsc[h] = v;
}
double TChartObjects::GetCuspLongValue(int h) const { return CuspOk(h) ? FCuspLongValue[h] : -1; }
void TChartObjects::SetCuspLongValue(int h, double v) {
  if (CuspOk(h)) FCuspLongValue[h] = v;
}
double TChartObjects::GetCuspLongValueDwada(int k) const { return SubOk(k) ? FCuspLongValueDwada[k] : -1; }
void TChartObjects::SetCuspLongValueDwada(int k, double v) {
  if (SubOk(k)) FCuspLongValueDwada[k] = v;
}
double TChartObjects::GetCuspSecDwLongVal(int k) const { return SubOk(k) ? FCuspSecDwLongVal[k] : -1; }
void TChartObjects::SetCuspSecDwLongVal(int k, double v) {
  if (SubOk(k)) FCuspSecDwLongVal[k] = v;
}
double TChartObjects::GetSecDwadasOnEqu(int k) const { return SubOk(k) ? FSecDwadasOnEqu[k] : -1; }
void TChartObjects::SetSecDwadasOnEqu(int k, double v) {
  if (SubOk(k)) FSecDwadasOnEqu[k] = v;
}
int TChartObjects::getObjInSector(int i) const { return ObjOk(i, FObjCount) ? FObjInSector[i] : -1; }

// FRAMC is held in radians and the accessors speak degrees: SetRAMC(90) stores about 1.5708, and
// the factor here, 180 / pi, turns it back into 90.
double TChartObjects::GetRAMC() { return FRAMC * 57.29577951308232; }
void TChartObjects::SetRAMC(double degrees) { FRAMC = degrees * M_PI / 180.0; }

std::string TChartObjects::GetObjectName(int object) {
  // These object numbers, among them the chart axes 19 to 26, get an empty name without the
  // library being asked.
  if (object == 18 || (object >= 19 && object <= 50) || object == 64) return "";
  // Body -1 is the library's obliquity pseudo-body, never an object of ours.
  int b = GetSwissEphemIndex(object);
  if (b >= 0 && FSwissEphemeris) return FSwissEphemeris->swe_get_planet_name(b);
  return "";
}

// ---- Derived positions ----
namespace {
// floor(L / 30) + 1 for L >= 0; -1 for a value without position.
int SliceOf(double l) {
  // Written as a negated comparison so that NaN is rejected together with negative values.
  if (!(l >= 0)) return -1;
  int s = static_cast<int>(std::floor(l / 30.0)) + 1;
  // Brings values of a full circle or more back into 1..12: 29.9 gives 1, 30 gives 2, 360 gives 13
  // and then 1, and 725 gives 25 and then 1.
  return s > 12 ? ((s - 1) % 12) + 1 : s;
}
}  // namespace

int TChartObjects::getObjectInZodiacSign(int object) const {
  if (object < 0 || object > 98) return -1;
  try {
    return SliceOf(getObjLongitude(object));
  } catch (const std::exception& e) {
    utl_AddErrLogLine("TChartObjects::GetObjectInZodiacSign(int object) --> failed!");
    utl_AddErrLogLine(e.what());
    return -1;
  }
}

int TChartObjects::getObjectZodiacSignDegree(int object) const {
  if (object < 0 || object > 98) return -1;
  double l = getObjLongitude(object);
  // Whole degrees inside the sign, with the fraction dropped: 95.7 gives 95 - 30 * 3 = 5. A
  // missing position, stored as -1, comes out as -1.
  return static_cast<int>(std::trunc(l)) - 30 * static_cast<int>(std::trunc(l / 30.0));
}

// Tests houses 1 to 11 in turn and gives 12 to whatever is left over, so house 12 is never checked
// against its own cusps.
int TChartObjects::getObjectInEclHouseByLon(double x) const {
  for (int i = 1; i <= 11; ++i) {
    double ci = FCusps[i], cn = FCusps[i + 1];
    // A house includes its opening cusp and excludes the next one, so a longitude exactly on a
    // cusp belongs to the house that starts there. Two equal cusps make an empty house that
    // nothing falls into.
    if (cn >= ci) {
      if (ci <= x && x < cn) return i;
    } else if (x >= ci || x < cn) {
      return i;
    }
  }
  return 12;
}

int TChartObjects::getObjectInEclHouse(int object) const {
  if (object < 0 || object > 98) return -1;
  // Works from the ecliptic longitude and the ecliptic cusps, whatever plane the chart is set to;
  // getObjInCoordsSlice is the one that follows the plane.
  return getObjectInEclHouseByLon(getObjLongitude(object));
}

int TChartObjects::getObjInCoordsSlice(int object) const {
  if (object < 0 || object > 98) return -1;
  // Without a position there is no slice, whatever the plane value reads.
  if (!(getObjLongitude(object) >= 0)) return -1;
  // In this plane the stored sector number is returned as it is instead of being derived from
  // 30-degree slices.
  if (FPlaneType == 8) return getObjInSector(object);
  if (FPlaneType > 38) return -1;
  return SliceOf(getObjLongValue(object));
}

namespace Cobjects {
void Register() {}
}  // namespace Cobjects
