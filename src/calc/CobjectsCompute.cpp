// The computation road of a computed chart: attaching an input, the positions of the
// objects through the ephemeris context or the chart's own formulas, directions, sidereal
// and ayanamsa settings.
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>

#include "calc/Cobjects.h"
#include "calc/Composite.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "platform/Ephemeris.h"
#include "platform/Messages.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = M_PI / 180.0;
constexpr int kMaxFixStarName = 41;  // names of this length or more are refused

// Keeps 15 significant digits, enough to show the time of day in a Julian day number; the longest
// result fits easily into 40 characters.
std::string Num(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.15g", x);
  return b;
}

// Points that come out of the house computation and not from the ephemeris. PozycjePlanet skips
// them, and directions leave them unmoved when a foreign sector plane is used.
bool IsHouseObject(int n) { return (n >= 19 && n <= 26) || (n >= 39 && n <= 50); }

// The file of the library's "SwissEph file '<name>' not found", or "" for any other text.
std::string FileNotFound(const std::string& err) {
  const std::string prefix = "SwissEph file '";
  const size_t start = err.find(prefix);
  if (start == std::string::npos) return "";
  const size_t end = err.find('\'', start + prefix.size());
  // The 11 characters compared include the closing quote. "SwissEph file 'sepl_30.se1' not found"
  // gives sepl_30.se1, while a text saying that the same file is damaged gives "".
  if (end == std::string::npos || err.compare(end, 11, "' not found") != 0) return "";
  return err.substr(start + prefix.size(), end - start - prefix.size());
}

// Debian ships the planet, Moon and main-asteroid files of 1800-2399 only: any other span's
// file, and a numbered asteroid's, is absent by design. A shipped file that is missing, and
// any file that is there but cannot be used, is a failure.
bool ShippedFile(const std::string& name) {
  return name == "sepl_18.se1" || name == "semo_18.se1" || name == "seas_18.se1";
}

// Without its planet or Moon file the library falls back to its analytic ephemeris; a call
// that still fails for want of such a file asks for a date that neither covers.
bool PlanetOrMoonFile(const std::string& name) { return name.starts_with("sepl") || name.starts_with("semo"); }

}  // namespace

double TChartObjects::Mod360(double x) { return TAstroUtil::Mod360(x); }
int TChartObjects::Mod12(int x) { return TAstroUtil::Mod12(x); }
double TChartObjects::ModRad(double x) { return TAstroUtil::ModRad(x); }

double TChartObjects::ComputeNutat(double) {
  // Computes nothing. The chart's nutation comes from the library call in ComputeChart, which
  // fills FNutation.
  host::ShowMessage("Unexpected error", "Planetary computation routines not linked !");
  return 0;
}

// Ecliptic to equatorial: the rotation by minus the obliquity.
void TChartObjects::RotateToEquator(double lon, double lat, double& ra, double& decl) const {
  // Works in radians on local copies, because CoordsTrans changes its arguments in place.
  // FObliquity must already be set for the chart: with 23.44, longitude 90 and latitude 0 give
  // right ascension 90 and declination 23.44.
  double l = lon * kDegToRad, b = lat * kDegToRad;
  TAstroUtil::CoordsTrans(&l, &b, -FObliquity * kDegToRad);
  ra = Mod360(l * kRadToDeg);
  decl = b * kRadToDeg;
}

// ---- Attaching an input ----
void TChartObjects::setChartInfo(TChartInfo* info) { setChartInfo(info, true); }

// Null detaches the present input. With copyOptions false the plane and house system are still
// taken from the input, and the other settings of the chart stay.
void TChartObjects::setChartInfo(TChartInfo* info, bool copyOptions) {
  try {
    if (FChartInfo) {
      TChartInfo* old = FChartInfo;
      // Cleared before the old input is told, so that anything run from RemoveChartObjects already
      // finds this chart without an input.
      FChartInfo = nullptr;
      old->RemoveChartObjects(this);
    }
    FChartInfo = info;
    if (info) {
      if (info->GetRefreshLater()) info->MarkRefreshLater(false);
      info->AddChartObjects(this);
      const TCInfoPartComput& c = info->ComputPart;
      // The field is unsigned, so a negative plane becomes 0 instead of wrapping to a large
      // number.
      FPlaneType = static_cast<unsigned char>(c.PlaneType < 0 ? 0 : c.PlaneType);
      FIsPurePlane = false;
      {
        // The flag follows the stored plane (plane 8 and unknown numbers keep it off).
        TPurePlaneType pure = 0;
        ParsePlaneTypeToPurePlaneType(FPlaneType, pure, FIsPurePlane);
      }
      // A negative number means no choice by the input, and the chart's present house system
      // stays.
      if (c.HouseSystem >= 0) FHouseSystemTable[0][0] = static_cast<unsigned char>(c.HouseSystem);
      if (copyOptions) {
        SetTruePositions(c.TruePositions);
        SetTopoPositions(c.TopoPositions);
        setNHarmonic(c.NHarmonic);
        setHarmonicChart(c.HarmonicChart);
        FEclPosByHouseLatCircle = c.EclPosByHouseLatCircle;
        FUseDerivedHouses = c.UseDerivedHouses;
        FDerivedHousesStartPoint = c.DerivedHousesStartPoint;
        FDerivedHousesStart = c.DerivedHousesStart;
        FDerivedHousesAsEqualSectors = c.DerivedHousesAsEqualSectors;
        FUsePlanetaricRelativeShift = c.UsePlanetaricRelativeShift;
        FPlanetaricRelativeStartPoint = c.PlanetaricRelativeStartPoint;
        FPlanetaricRelativeShift = c.PlanetaricRelativeShift;
        FUseDerivedPlane = c.UseDerivedPlane;
        FDerivedPlaneStartPoint = c.DerivedPlaneStartPoint;
        FDerivedPlaneStart = c.DerivedPlaneStart;
        FDerivedHousesStartPointName.clear();
        FUseForeignSectorPlane = c.UseForeignSectorPlane;
        FRAMCForeignHouses = c.RAMCForeignHouses;
        FLatitudeForeignHouses = c.LatitudeForeignHouses;
        FAltitudeAboveSeaForeignHouses = c.AltitudeAboveSeaForeignHouses;
        FObliquityForeignHouses = c.ObliquityForeignHouses;
        // The observer's place matters to the library only for topocentric positions. It is set
        // again before each topocentric object is computed.
        if (FTopoPositions && FSwissEphemeris)
          FSwissEphemeris->swe_set_topo(info->GetLongitude(), info->GetLatitude(), info->getAltitudeAboveSea());
      }
      if (info->GetGeneralChartType() == gctComposite) {
        TChartInfo* next = info->getNextChartInfo();
        // The input is the head of the chain and the charts to combine follow it, so two further
        // records are required.
        if (next && next->getNextChartInfo())
          FCalcComposite->SetChartObjects(this);
        else
          host::ShowMessage("Error - unexpected chart type!",
                            "TChartObjects try to compute COMPOSITE chart from less than two entries !");
      }
      // The input now takes over the chart's own setting. If that postpones the work, the next
      // call just counts a pending computation.
      info->MarkRefreshLater(FRefreshLater);
      ComputeChart();
    }
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::setChartInfo(TChartInfo* AChartInfo) --> failed!");
  }
  // Reached on every road, whether the attachment worked, failed or was a detachment, so that
  // graphs of the former input are not kept.
  InvalidateAllGraphs();
}

void TChartObjects::ChartInfoReleaseChain() {
  // Makes the composite part forget this chart. ComputeChartNoRefreshLater connects it again when
  // it finds no target.
  if (FCalcComposite) FCalcComposite->SetChartObjects(nullptr);
}

// ---- Computing now or later ----
int TChartObjects::ComputeChart() {
  // Either side can postpone the work, the chart or its input. The count of pending requests goes
  // back to 0 once a computation runs.
  if (!FChartInfo || FRefreshLater || FChartInfo->GetRefreshLater()) {
    ++FPendingComputations;
    return -1;
  }
  return ComputeChartNoRefreshLater();
}

int TChartObjects::ComputeChartNoRefreshLater() {
  TChartInfo* info = FChartInfo;
  if (!info) return -1;
  FPendingComputations = 0;
  ++FChangeCounter;
  // Must come before the dates are read below, since the fields of the input may have changed
  // since its day number was last set.
  info->SetJulian();
  int result = 0;
  switch (info->GetGeneralChartType()) {
    // The result stays 0 here and for composites; the single and progressed road takes it from the
    // full computation.
    case gctDirections:
      ComputeDirectedPositions(info);
      InvalidateAllGraphs();
      break;
    case gctSingle:
    case gctProgressions:
      result = ComputeChart(info, info->GetChartJD(), info->GetLongitude(), info->GetLatitude(),
                            info->getGeodeticLongitude(), FActivateFirstObjects, FActivateAllObjects);
      InvalidateAllGraphs();
      break;
    case gctComposite:
      // The composite settings and the target have to be in place before MainComputeComposite
      // runs.
      FCalcComposite->CalculateCompositeAxes = info->ComputPart.UseCompositeAxes;
      FCalcComposite->SetThroughHarmonic(info->ComputPart.CompositeThroughHarmonic);
      if (!FCalcComposite->GetTargetChart()) FCalcComposite->SetChartObjects(this);
      FCalcComposite->MainComputeComposite();
      InvalidateAllGraphs();
      break;
    default:
      break;
  }
  // Comes last, when the input's changes have been worked into the chart. Types without a
  // computation above clear the mark too.
  info->setRecChangedForRecompute(0);
  return result;
}

// The order of the steps matters: obliquity, positions, houses, then coordinates. FChangeCounter
// is raised here as well as in the caller, so it shows that something changed and does not count
// computations.
int TChartObjects::ComputeChart(TChartInfo* info, double jd, double longitude, double latitude,
                                double geodeticLongitude, bool activateFirst, bool activateAll) {
  for (int i = 0; i < kObjCount; ++i) {
    // A longitude of -1 marks an object without a position. Readers test for values below 0, so
    // objects that are skipped later must not keep the longitude of an earlier date.
    FObjLongitude[i] = -1;
    FObjLatitude[i] = 0;
    FObjSpeed[i] = 1.0;
    FPosValid[i] = true;
  }
  FEphemFailures.clear();
  FDateBeyondEphemeris.reset();
  // The library's delta T is in days, so it can be added directly to the Universal Time day number
  // to give ephemeris time.
  double et = jd + FSwissEphemeris->swe_deltat(jd);
  double xx[6] = {0, 0, 0, 0, 0, 0};
  std::string err;
  FSwissEphemeris->swe_calc(et, eph::kEclNut, 0, xx, err);
  // Needed before the positions, because RotateToEquator uses FObliquity for the points the chart
  // computes by itself.
  FObliquity = xx[0];
  FNutation = xx[2];
  UseHouseLatitude(latitude);
  PozycjePlanet(info, jd, activateFirst, activateAll);
  FAyanamsa = ComputeAyanamsa(jd, FEpochOfAyanamsa, FAyanamsaAtEpoch);
  FEquatorialAyanamsa = ComputeAyanamsa(jd, FEpochOfEquatorialAyanamsa, FEquatorialAyanamsaAtEpoch);
  // Runs after the positions because the Part of Fortune is set there, and it rests on the Sun and
  // the Moon.
  ComputeHouses(info, FHouseSystemTable[0][0], jd, FGeodeticHouses ? geodeticLongitude : longitude,
                FHouseLatitude, 0, 1);
  // The copy is taken before ComputeCoordinates goes to work for the chosen plane.
  KeepACopy();
  ++FChangeCounter;
  ComputeCoordinates(info, FPlaneType);
  return 0;
}

void TChartObjects::PozycjePlanet(TChartInfo* info, double jd, bool activateFirst, bool activateAll) {
  // The activation changed here is given back exactly (levels above 1 and the records too).
  int savedActive[kObjCount], savedSaved[kObjCount];
  bool savedRec[kVirtualCount] = {};
  const bool forced = activateFirst || activateAll;
  // Saved before the first ActivateObject call, otherwise the forced state itself would be
  // restored at the end.
  if (forced) {
    for (int i = 0; i < kObjCount; ++i) {
      savedActive[i] = FActive[i];
      savedSaved[i] = FSavedActive[i];
    }
    for (int k = 0; k < kVirtualCount; ++k)
      if (const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(k)) savedRec[k] = r->ActiveState;
  }
  if (activateFirst && !activateAll)
    for (int n = 0; n <= 22; ++n) ActivateObject(n);
  if (activateAll)
    for (int n = 0; n <= 97; ++n) ActivateObject(n);
  if (info) {
    // The Part of Fortune is derived from these three, so they must be computed even if the user
    // switched them off.
    if (IsObjectActive(oPartOfFortune)) {
      ActivateObject(oSun);
      ActivateObject(oMoo);
      ActivateObject(oAsc);
    }
    // The solar arc is the difference of two Sun longitudes, so the Sun has to count as active.
    if (info->GetChartType() == ctSolarArcDirections) ActivateObject(oSun);
  }
  // A start point may be an object that is not active. One set start point sends all non-house
  // objects to PlanetPosition, which sorts out by itself those that are not needed.
  const bool startPoints =
      FDerivedHousesStartPoint >= 0 || FPlanetaricRelativeStartPoint >= 0 || FDerivedPlaneStartPoint >= 0;
  for (int n = 0; n < kObjCount; ++n) {
    // These are filled by ComputeHouses, which runs after this loop.
    if (IsHouseObject(n) || n == oPartOfFortune) continue;
    if (IsObjectActive(n) || IsMoonNodeObjectActive(n) || n == FCenterBody || startPoints ||
        (activateFirst && n <= 22) || (activateAll && n <= 97))
      PlanetPosition(info, jd, static_cast<TAllObjects>(n), FComputeSpeeds);
  }
  FMoonOrbitObliquity = _MoonOrbitToEclObliquityRad;
  if (forced) {
    // Matches the ranges activated above: forcing the first objects touches 0 to 22, so only those
    // are given back. The records are restored only when all objects were forced.
    const int last = activateAll ? kObjCount - 1 : 22;
    for (int i = 0; i <= last; ++i) {
      FActive[i] = savedActive[i];
      FSavedActive[i] = savedSaved[i];
    }
    if (activateAll)
      for (int k = 0; k < kVirtualCount; ++k)
        if (TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(k)) r->ActiveState = savedRec[k];
  }
}

double TChartObjects::PlanetPosition(TChartInfo* info, double jd, TAllObjects n, bool speeds) {
  // Answers the longitude of one object at the given date and stores it in the chart, so a call
  // for another date overwrites the chart's value. -1 means no position.
  if (n >= kObjCount) return -1;
  const bool needed = IsObjectActive(n) || n == FCenterBody || n == oNod || n == FDerivedHousesStartPoint ||
                      n == FPlanetaricRelativeStartPoint || n == FDerivedPlaneStartPoint;
  // An object nobody needs is not recomputed; the caller gets what is stored, which is -1 after
  // the reset in ComputeChart.
  if (!needed) return FObjLongitude[n];
  if (n == ooSelena) {
    // Uniform motion: one circle in 2556.409663 days, starting from 242.22055555 degrees at day
    // 2451545.0. A quarter of that period later the result is 332.22. The fixed speed below is 360
    // divided by the period.
    double l = Mod360(Mod360((jd - 2451545.0) / 2556.409663 * 360.0) + 242.22055555);
    FObjLongitude[n] = l;
    FObjLatitude[n] = 0;
    FObjSpeed[n] = 0.1408225;
    RotateToEquator(l, 0, FObjRightAsc[n], FObjDeclin[n]);
  } else if (IsHouseObject(n)) {
    double lon = info ? (FGeodeticHouses ? info->getGeodeticLongitude() : info->GetLongitude()) : 0;
    // One house point cannot be had alone, so the whole set of houses is computed. Without an
    // input the place is longitude 0, latitude 0.
    ComputeHouses(info, FHouseSystemTable[0][0], jd, lon, info ? info->GetLatitude() : 0, 0, 1);
  } else if (n >= 27 && n <= 38) {
    // Twelve fixed points 30 degrees apart: object 27 lies at 0, 30 at 90 and 38 at 330. The date
    // plays no part.
    double l = Mod360((n - 27) * 30.0);
    FObjLongitude[n] = l;
    FObjLatitude[n] = 0;
    RotateToEquator(l, 0, FObjRightAsc[n], FObjDeclin[n]);
  } else if (n == oPartOfFortune) {
    // set by the house computation
  } else {
    PozycjaPlanety(info, n, jd, FCenterBody, FTruePositions, FTopoPositions, speeds);
  }
  return FObjLongitude[n];
}

bool TChartObjects::PozycjaPlanety(TChartInfo* info, int object, double jd, int centreBody,
                                   bool truePositions, bool topoPositions, bool speeds) {
  if (object < 0 || object >= kObjCount) return false;
  // True does not mean that a position was found: a library error also gives true. Look at
  // FPosValid or the longitude. False stands for a number without a body or an exception.
  return ComputeSwissEphemObjPos(info, jd, static_cast<TAllObjects>(object), centreBody, truePositions,
                                 topoPositions, speeds, true);
}

double TChartObjects::EphemerisTime(double jd) {
  // Remembers the last date, since a chart asks for the same one object after object. The sidereal
  // switch is part of the key, and date 0 is always computed afresh so that an empty store cannot
  // match it.
  if (FDeltaTJD == jd && FDeltaTJD != 0 && FDeltaTSidereal == FUseSiderZodiac) return FDeltaTET;
  double et = jd + FSwissEphemeris->swe_deltat(jd);
  FDeltaTJD = jd;
  FDeltaTET = et;
  FDeltaTSidereal = FUseSiderZodiac;
  return et;
}

// One library call for an object: a fixed star by its record's name, else a body.
int TChartObjects::CallLibrary(int body, TAllObjects n, double et, int flags, double xx[6], std::string& err) {
  // Zeroed so that a call which fills in nothing leaves no numbers from the previous one.
  for (int i = 0; i < 6; ++i) xx[i] = 0;
  if (body == -2) {
    const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(n - kFirstVirtual);
    std::string name = r ? r->Name : std::string();
    // A name of 40 characters passes and one of 41 is refused. The refusal looks like a library
    // error to the caller, with its text in err.
    if (static_cast<int>(name.size()) >= kMaxFixStarName) {
      err = "star name '" + name.substr(0, 40) + "...' is too long";
      return -1;
    }
    return FSwissEphemeris->swe_fixstar(name, et, flags, xx, err);
  }
  return FSwissEphemeris->swe_calc(et, body, flags, xx, err);
}

bool TChartObjects::ComputeSwissEphemObjPos(TChartInfo* info, double jd, TAllObjects n, int centreBody,
                                            bool truePositions, bool topoPositions, bool speeds,
                                            bool repeatOnFailure) {
  return ComputeSwissEphemObjPosInner(info, jd, n, centreBody, truePositions, topoPositions, speeds,
                                      repeatOnFailure, 0);
}

bool TChartObjects::ComputeSwissEphemObjPosInner(TChartInfo* info, double jd, TAllObjects n, int centreBody,
                                                 bool truePositions, bool topoPositions, bool speeds,
                                                 bool repeatOnFailure, int depth) {
  const std::string tail = Num(jd) + " OBJ:" + std::to_string(static_cast<int>(n));
  if (n >= kObjCount) return false;
  try {
    const int b = GetSwissEphemIndex(n);
    // Everything is reset before the first step that can fail, so an early return leaves "no
    // position" and not the values of an earlier date.
    FObjLongitude[n] = -1;
    FObjLatitude[n] = 0;
    FObjDistance[n] = 0;
    FObjSpeed[n] = 0;
    FObjRightAsc[n] = -1;
    FObjDeclin[n] = 0;
    FObjEphemFlags[n] = 0;
    // Below -2 the library is not asked; -1 would be its obliquity pseudo-body. Either way
    // the object has no position.
    if (b < -2 || b == -1) {
      FPosValid[n] = false;
      return false;
    }

    int flags;
    // Index 0 asks for the JPL files, 2 for the built-in Moshier formulas, and any other number
    // for the Swiss Ephemeris files.
    if (Qor_Sweph_EphemerisIndex == 0)
      flags = eph::kFlgJplEph;
    else if (Qor_Sweph_EphemerisIndex == 2)
      flags = eph::kFlgMosEph;
    else
      flags = eph::kFlgSwiEph;
    if (speeds) flags |= eph::kFlgSpeed;
    // Of the centres, the Sun alone is expressed by a library flag.
    if (centreBody == oSun) flags |= eph::kFlgHelCtr;
    if (truePositions) flags |= eph::kFlgTruePos;
    // Without an input there is no observer's place, and the position is computed as seen from the
    // Earth's centre.
    if (topoPositions && info) {
      FSwissEphemeris->swe_set_topo(info->GetLongitude(), info->GetLatitude(), info->getAltitudeAboveSea());
      flags |= eph::kFlgTopoCtr;
    }
    if (FUseSiderZodiac) {
      const int bits = FSiderZodiacRotated == 1 ? eph::kSidBitEclT0 : (FSiderZodiacRotated == 2 ? eph::kSidBitSsyPlane : 0);
      // The mode is a state of the library context and not an argument of the call, so it is set
      // before each sidereal position. Numbers up to 20 are handed on as they are, plus the
      // projection bits.
      if (FSiderZodiacType <= 20)
        FSwissEphemeris->swe_set_sid_mode(FSiderZodiacType + bits, 0, 0);
      else if (FSiderZodiacType == kSiderUserDefined)
        FSwissEphemeris->swe_set_sid_mode(eph::kSidmUser + bits, FAyanamsa_T0, FAyanamsa_T0_Shift);
      else
        FSwissEphemeris->swe_set_sid_mode(bits, 0, 0);  // unknown type: mode 0
      flags |= eph::kFlgSidereal;
    }
    const double et = EphemerisTime(jd);
    // The library has no body for the southern nodes. The northern one is asked for and its
    // opposite point is stored.
    const bool south = (n == oMSo && b == 10) || (n == oSNo && b == 11);

    double xx[6];
    std::string err;
    int ret;
    try {
      ret = CallLibrary(b, n, et, flags, xx, err);
    } catch (...) {
      // After an exception the file-based sources are replaced by Moshier, which needs no files. A
      // negative answer without an exception does not come this way, and a second exception is
      // turned into -1.
      int moshier = (flags & ~(eph::kFlgJplEph | eph::kFlgSwiEph)) | eph::kFlgMosEph;
      try {
        ret = CallLibrary(b, n, et, moshier, xx, err);
      } catch (...) {
        ret = -1;
      }
    }
    if (ret < 0) {
      FPosValid[n] = false;
      FEphemErrorText = err;
      // A date beyond the ephemeris is kept with the span instead of a failure per object.
      const std::string missing = FileNotFound(err);
      // A missing planet or Moon file is listed unless the date explains it. For other errors, no
      // file name or a shipped file gets listed: seas_18.se1 is, a numbered asteroid's file is
      // not. The log line is written in all cases.
      const bool listed = PlanetOrMoonFile(missing) ? !DateBeyondEphemeris(jd, b, flags)
                                                    : missing.empty() || ShippedFile(missing);
      if (listed) FEphemFailures.push_back({static_cast<int>(n), err});
      utl_AddErrLogLine("ChartObjects::ComputeSwissEphemObjPos(...) - SwissEphem error obj= " +
                        std::to_string(static_cast<int>(n)) + ": " + err);
      // The failure is recorded, so the answer is true; false would be taken for an exception that
      // was not handled.
      return true;
    }
    // The library returns the flags it really used, which can differ from those asked for when it
    // falls back to another ephemeris.
    FObjEphemFlags[n] = ret;
    if (south) {
      // The opposite point: longitude 350 becomes 530 and then 170, and the latitude changes sign.
      // The speed is the same for both ends.
      FObjLongitude[n] = Mod360(xx[0] + 180.0);
      FObjLatitude[n] = -xx[1];
    } else {
      FObjLongitude[n] = xx[0];
      FObjLatitude[n] = xx[1];
    }
    FObjDistance[n] = xx[2];
    FObjSpeed[n] = xx[3];
    // A body seen from its own centre has no direction, so it counts as being without a position.
    if (n == centreBody) FObjLongitude[n] = -1;

    try {
      ret = CallLibrary(b, n, et, flags | eph::kFlgEquatorial, xx, err);
      // The ecliptic position is already stored and stays valid; the right ascension keeps its -1.
      // An exception in this second call has the same effect.
      if (ret < 0) return true;
      if (south) {
        FObjRightAsc[n] = Mod360(xx[0] + 180.0);
        FObjDeclin[n] = -xx[1];
      } else {
        FObjRightAsc[n] = xx[0];
        FObjDeclin[n] = xx[1];
      }
      if (n == centreBody) FObjRightAsc[n] = -1;
    } catch (...) {
      utl_AddErrLogLine("TChartObjects::ComputeSwissEphemObjPos(...) --> equator - TJD:" + tail + " failed!");
    }
    return true;
  } catch (...) {
    // Depth limits the repetition to one. The repeated call passes false and depth 1, so a further
    // exception ends at the last log line and answers false.
    if (depth == 0) {
      utl_AddErrLogLine("TChartObjects::ComputeSwissEphemObjPos(...) --> ecliptic - TJD:" + tail + " failed! " +
                        (repeatOnFailure ? "1" : "0"));
      if (repeatOnFailure) {
        bool ok = false;
        try {
          ok = ComputeSwissEphemObjPosInner(info, jd, n, centreBody, truePositions, topoPositions, speeds,
                                            false, depth + 1);
        } catch (...) {
        }
        if (!ok)
          utl_AddErrLogLine("TChartObjects::ComputeSwissEphemObjPos(...) --> TJD:" + tail +
                            " retried and failed again!");
        return ok;
      }
    }
    utl_AddErrLogLine("TChartObjects::ComputeSwissEphemObjPos(...) --> finally - TJD:" + tail + " failed!");
    return false;
  }
}

bool TChartObjects::DateBeyondEphemeris(double jd, int body, int flags) {
  // Once one object has shown the date to be outside, other planet or Moon file failures of that
  // date are taken as the same cause, without asking for their spans.
  if (FDateBeyondEphemeris && FDateBeyondEphemeris->JD == jd) return true;  // known for this date
  double first, last;
  FSwissEphemeris->CoveredSpan(body, flags, first, last);
  // A date inside the span the library answers is not beyond it, whatever the failure.
  if (jd >= first && jd <= last) return false;
  // The first record is kept. Directions can ask for a second date in the same run; it is still
  // answered as beyond, but does not replace the span already noted.
  if (!FDateBeyondEphemeris) FDateBeyondEphemeris = TEphemCoverage{jd, first, last};
  return true;
}

int TChartObjects::GetSwissEphemIndex(int n) const {
  // Position in the table is the object number, the value is the library's body: object 1 asks for
  // body 0, object 10 for body 9. -4 marks objects the library does not compute, and 10010 is
  // asteroid 10 behind the library's offset of 10000.
  static const int table[75] = {
      14, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  146199, 17, 10, 10, 11, 11, 12, -4, -4, -4, -4, -4, -4, -4,
      -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4,
      -4, 18, 20, 10010, 10704, 10511, 10065, 10052, 19, 15, 16, 17066, 18405, 20199, -4, 40, 41, 42, 43, 44,
      45, 46, 47, 49, 57};
  // Numbers from 10000 up are already library bodies. This test must stand before the range test,
  // which would refuse them.
  if (n >= 10000) return n;
  if (n < 0 || n > 98) return -1;
  if (n < kFirstVirtual) return table[n];
  return GetSwissEphemIndexVirtBody(n);
}

int TChartObjects::GetSwissEphemIndexVirtBody(int n) const {
  const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(n - kFirstVirtual);
  // Codes below -2 all end the same way, without a library call. -2 is different: it sends
  // CallLibrary to the fixed stars, by the name in the record.
  if (!r) return -5;
  switch (r->ObjectType) {
    case 0:
    case 1:
      return -4;
    case 3:
      return r->Index;
    case 4:
      // A number past the library's asteroid range has no body.
      return r->Index >= 0 && r->Index <= INT_MAX - eph::kAstOffset ? r->Index + eph::kAstOffset : -5;
    case 7:
      return -2;
    case 8:
      return -3;
    default:
      return -5;
  }
}

// ---- Ayanamsa ----
double TChartObjects::ComputeAyanamsa(double jd, double epoch, double value) {
  // Linear from the value at the epoch, falling by 1.3914286 in 36525 days. With the defaults
  // below, -29.2083 becomes about -30.5997 after that span.
  return value - 1.3914286 * (jd - epoch) / 36525.0;
}

double TChartObjects::ComputeAyanamsa(double jd) { return ComputeAyanamsa(jd, 2451545.0, -29.2083); }

void TChartObjects::SetEpochOfAyanamsa(double v) {
  if (v == FEpochOfAyanamsa) return;
  FEpochOfAyanamsa = v;
  // The value is brought up to date at once from the input's date, without computing the chart
  // again. Without an input there is no date, and it becomes 0.
  FAyanamsa = FChartInfo ? ComputeAyanamsa(FChartInfo->GetChartJD(), FEpochOfAyanamsa, FAyanamsaAtEpoch) : 0;
  InvalidateAllGraphs();
}

void TChartObjects::SetAyanamsaAtEpoch(double v) {
  if (v == FAyanamsaAtEpoch) return;
  FAyanamsaAtEpoch = v;
  FAyanamsa = FChartInfo ? ComputeAyanamsa(FChartInfo->GetChartJD(), FEpochOfAyanamsa, FAyanamsaAtEpoch) : 0;
  InvalidateAllGraphs();
}

void TChartObjects::SetEpochOfEquatorialAyanamsa(double v) {
  if (v == FEpochOfEquatorialAyanamsa) return;
  FEpochOfEquatorialAyanamsa = v;
  // Same rule as for the ecliptic value, but with its own epoch and starting value; the two are
  // independent.
  FEquatorialAyanamsa =
      FChartInfo ? ComputeAyanamsa(FChartInfo->GetChartJD(), FEpochOfEquatorialAyanamsa, FEquatorialAyanamsaAtEpoch)
                 : 0;
  InvalidateAllGraphs();
}

void TChartObjects::SetEquatorialAyanamsaAtEpoch(double v) {
  if (v == FEquatorialAyanamsaAtEpoch) return;
  FEquatorialAyanamsaAtEpoch = v;
  FEquatorialAyanamsa =
      FChartInfo ? ComputeAyanamsa(FChartInfo->GetChartJD(), FEpochOfEquatorialAyanamsa, FEquatorialAyanamsaAtEpoch)
                 : 0;
  InvalidateAllGraphs();
}

// ---- Sidereal setters ----
void TChartObjects::SetUseSiderZodiac(bool v) {
  if (v == FUseSiderZodiac) return;
  FUseSiderZodiac = v;
  // Positions change with the zodiac, so the chart is computed again, or the request is counted if
  // the work is postponed.
  ComputeChart();
  InvalidateAllGraphs();
}

void TChartObjects::SetSiderZodiacType(TSiderZodiacType v) {
  if (v == FSiderZodiacType) return;
  // Positions are not recomputed here. The new type reaches the library when an object is next
  // computed with the sidereal zodiac on.
  FSiderZodiacType = v;
  InvalidateAllGraphs();
}

void TChartObjects::SetAyanamsa_T0(double v) {
  if (v == FAyanamsa_T0) return;
  // Read just for the user-defined type, where it is handed to the library together with
  // FAyanamsa_T0_Shift.
  FAyanamsa_T0 = v;
  InvalidateAllGraphs();
}

void TChartObjects::SetAyanamsa_T0_Shift(double v) {
  if (v == FAyanamsa_T0_Shift) return;
  FAyanamsa_T0_Shift = v;
  InvalidateAllGraphs();
}

void TChartObjects::SetSiderZodiacRotated(TSiderZodiacRotated v) {
  if (v == FSiderZodiacRotated) return;
  // 1 and 2 each add a projection bit to the sidereal mode; other values add none.
  FSiderZodiacRotated = v;
  InvalidateAllGraphs();
}

// ---- Directions ----
void TChartObjects::ComputeDirectedPositions(TChartInfo* info) {
  if (!info) return;
  ComputeChart(info, info->GetNatalJD(), info->GetLongitude(), info->GetLatitude(), info->getGeodeticLongitude(),
               FActivateFirstObjects, FActivateAllObjects);
  const double d = info->GetChartJD() - info->GetNatalJD();
  const double p = info->getProgJD() - info->GetNatalJD();
  bool hasArc = true, arcSpeed = true;
  double arc = 0;
  switch (info->GetChartType()) {
    case ctDirectionsUserRate:
      // Days since birth times the rate of the input: 30 days at 0.5 give an arc of 15 degrees.
      // The natal speeds stay.
      arc = d * info->getProgRate();
      arcSpeed = false;
      break;
    case ctDirectionsOneDegree:
      arc = d;
      break;
    case ctSolarArcDirections:
      // PlanetPosition overwrites the stored Sun, so the natal date must come second. In the other
      // order the Sun would stand at the chart date and then be moved by the arc once more. Sun
      // 130 against natal 100 gives an arc of 30.
      arc = PlanetPosition(info, info->GetChartJD(), oSun, false);
      arc -= PlanetPosition(info, info->GetNatalJD(), oSun, false);
      break;
    case 20:  // mean solar arc
      // 30 days give an arc of about 29.57 degrees.
      arc = d * 0.985647335;
      break;
    default:
      // Other types keep the natal positions, houses and speeds just computed.
      hasArc = false;
      break;
  }
  if (hasArc) {
    // Without a time span the speeds stay as they are.
    if (p == 0) arcSpeed = false;
    // Starts at 1, so object 0 is not turned, though the equatorial loop below does include it.
    for (int n = 1; n < kObjCount; ++n) {
      if (FUseForeignSectorPlane && IsHouseObject(n)) continue;
      if (FObjLongitude[n] < 0) continue;  // no position: not moved
      // 350 plus an arc of 30 wraps to 20. The result is never negative, so it cannot be mistaken
      // for the -1 of a missing position.
      FObjLongitude[n] = Mod360(FObjLongitude[n] + arc);
      if (arcSpeed) FObjSpeed[n] = arc / p;
    }
    // The cusps move with the house objects or stay with them, so that both describe the same
    // houses.
    if (!FUseForeignSectorPlane)
      for (int h = 1; h <= 12; ++h) FCusps[h] = Mod360(FCusps[h] + arc);
    for (int n = 0; n < kObjCount; ++n) {
      if (FUseForeignSectorPlane && IsHouseObject(n)) continue;
      if (FObjLongitude[n] < 0) continue;
      // The arc changes longitude alone. Right ascension and declination must therefore be derived
      // again, from the new longitude, the unchanged latitude and the natal obliquity.
      RotateToEquator(Mod360(FObjLongitude[n]), FObjLatitude[n], FObjRightAsc[n], FObjDeclin[n]);
    }
  }
  FPendingComputations = 0;
  // Raised again because the positions have changed since the natal computation raised it.
  ++FChangeCounter;
}
