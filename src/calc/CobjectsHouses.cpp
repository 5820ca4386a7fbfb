// House computation of a chart: its house frame tied to the objects (angles, Vertex and East
// Point, cusp objects, Part of Fortune, sectors), the house-system table and foreign houses.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "houses/Corvatine.h"
#include "houses/Housesystems.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

// Angles in the object and cusp fields are in degrees, while FRAMC goes to ComputeVertex as it is,
// in radians.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 57.29577951308232;

std::string HouseLineTail(double jd, int n, double lon, double lat, int option) {
  return " TJD:" + host::FloatToStr(jd) + " HouseSys:" + host::IntToStr(n) + " Lon:" + host::FloatToStr(lon) +
         " Lat:" + host::FloatToStr(lat) + " geom.:" + host::IntToStr(option) + " failed!";
}

}  // namespace

// Sets latitude and obliquity as a pair from one source. ComputeHouses calls this before
// HouseCorvatine, which reads FObliquityHouses, so a stale obliquity would tilt the new frame.
void TChartObjects::UseHouseLatitude(double latitude) {
  if (FUseForeignSectorPlane) {
    FHouseLatitude = FLatitudeForeignHouses;
    FObliquityHouses = FObliquityForeignHouses;
  } else {
    FHouseLatitude = latitude;
    FObliquityHouses = FObliquity;
  }
}

// The Corvatine frame always comes first, so its angles and cusps are in place if system n then
// yields none. With option 0 the RAMC is derived from jd and longitude; with option 1 the stored
// one is kept, and those two arguments only reach the log text. The result is 0 even after a
// failure, which shows only in the log.
int TChartObjects::ComputeHouses(TChartInfo* info, int n, double jd, double longitude, double latitude,
                                 int option, int copyCusps) {
  // The moment is replaced before anything uses it, so the sidereal time of option 0 belongs to
  // the primary moment.
  if (info && info->getPrimaryAxes()) jd = info->getPrimaryJD();
  try {
    UseHouseLatitude(latitude);
    HouseCorvatine(jd, longitude, FHouseLatitude, option);

    // The house routine takes the place's latitude (the foreign one with foreign houses).
    FRoutineLatitude = FUseForeignSectorPlane ? FLatitudeForeignHouses : (info ? info->GetLatitude() : FHouseLatitude);
    FSunLongitude = FObjLongitude[1];
    int subCusps = n;
    const THouseSystemResult result = ComputeHouseSystem(n);
    // A system without cusps here leaves the Corvatine ones, and the chart named after them.
    if (result == THouseSystemResult::UndefinedAtLatitude || result == THouseSystemResult::Failed) {
      FHouseSystemTable[0][0] = hsCorvatine;
      subCusps = hsCorvatine;
    }
    if (result == THouseSystemResult::UndefinedAtLatitude) {
      char text[256];
      std::snprintf(text, sizeof text, "The %s system of houses is not defined at extreme latitudes.",
                    GetUIString(2870 + n).c_str());
      // An undefined latitude is reported to the user and not logged; a failed computation is
      // logged and not shown.
      if (FShowMessages) host::ShowMessage("Error", text);
    } else if (result == THouseSystemResult::Failed) {
      utl_AddErrLogLine("TChartObjects::ComputeHouses(...) 1.060 --> " +
                        HouseLineTail(jd, n, longitude, latitude, option));
    }
    // Runs after the fallback is settled, so the finer division belongs to the system whose cusps
    // are really in place: n, or hsCorvatine.
    House144(subCusps);
    for (int o : {19, 20, 21, 22, 25, 26}) FObjSpeed[o] = 360;

    // Cusps 1 to 12 become objects 39 to 50. Their right ascension comes from FCuspRightAsc with
    // declination 0, so it marks the boundary on the equator and is not converted from the
    // ecliptic longitude beside it.
    if (copyCusps == 1) {
      for (int i = 1; i <= 12; ++i) {
        FObjLongitude[38 + i] = FCusps[i];
        FObjLatitude[38 + i] = 0;
        FObjRightAsc[38 + i] = FCuspRightAsc[i];
        FObjDeclin[38 + i] = 0;
        FObjSpeed[38 + i] = 360;
      }
      // Ascendant plus Moon minus Sun, with the same formula by day and by night. With 100, 50 and
      // 200 the sum is -50, which Mod360 turns into 310.
      const double pf = Mod360(FObjLongitude[19] + FObjLongitude[2] - FObjLongitude[1]);
      double ra = pf * kDegToRad, de = 0;
      // CoordsTrans works in place: ra and de go in as ecliptic longitude and latitude and come
      // out equatorial. FObliquity is the chart's own value, so foreign houses do not change this
      // conversion.
      TAstroUtil::CoordsTrans(&ra, &de, -FObliquity * kDegToRad);
      FObjLongitude[64] = pf;
      FObjLatitude[64] = 0;
      FObjRightAsc[64] = ra * kRadToDeg;
      FObjDeclin[64] = de * kRadToDeg;
      FObjSpeed[64] = 1;
    }
    // Sectors come last because they compare the right ascensions of the angles, cusp objects and
    // object 64 with FCuspRightAsc, all written above.
    PlanetyWSektorach();
  } catch (...) {
    // An exception ends here. Fields written before it keep their new values, and the sectors may
    // still be those of the previous run.
    utl_AddErrLogLine("TChartObjects::ComputeHouses(...) 1.080 -->" + std::string(12, ' ') +
                      HouseLineTail(jd, n, longitude, latitude, option));
  }
  // Raised after success and failure alike; without it ComputePlane would return early for an
  // unchanged plane and keep values from the old houses.
  ++FChangeCounter;
  return 0;
}

// Option 0 computes the RAMC, option 1 works from the stored one and leaves the ecliptic places of
// the angles alone, and a higher option is refused with -1 before any angle is written. A frame or
// sidereal time that is not finite is thrown, so callers need a handler.
double TChartObjects::HouseCorvatine(double jd, double longitude, double latitude, int option) {
  if (option == 0) {
    double siderealTime = 0, ramc = 0;
    CorvatineSiderealTime(jd, longitude, siderealTime, ramc);
    // Tested before the fields are assigned, so a bad result leaves the earlier sidereal time and
    // RAMC standing.
    if (!std::isfinite(siderealTime) || !std::isfinite(ramc)) throw std::runtime_error("sidereal time not finite");
    FSiderealTime = siderealTime;
    FRAMC = ramc;
  }
  // Comes after option 0 so that the foreign RAMC replaces the one just computed. The latitude
  // argument is overridden too, whatever the caller passed.
  if (FUseForeignSectorPlane) {
    SetRAMC(FRAMCForeignHouses);
    latitude = FLatitudeForeignHouses;
    FObliquityHouses = FObliquityForeignHouses;
  }
  if (option > 1) {
    host::ShowMessage("Unexpected error", "Unrecognized option in CorvatineHouses()");
    return -1;
  }
  // The frame and the Vertex both use the latitude returned here, not the one passed in, so the
  // two stay consistent.
  latitude = CorvatineHouseLatitude(latitude);
  TCorvatineFrame f;
  if (!CorvatineFrame(latitude, f)) throw std::runtime_error("the Corvatine frame is not finite");
  ComputeVertex(latitude * kDegToRad, FRAMC, FObliquityHouses * kDegToRad);

  // With option 1 the angles keep the ecliptic places they already have, as a composite needs;
  // their equatorial places below are renewed either way.
  if (option != 1) {
    FObjLongitude[22] = f.mc;
    // The MC object may carry a latitude other than 0. The horizon transforms therefore put 0 in
    // its place when they need the ecliptic point.
    FObjLatitude[22] = f.zenithEclLat;
    FObjLongitude[20] = f.ic;
    FObjLatitude[20] = 0;
    FObjLongitude[19] = f.asc;
    FObjLatitude[19] = 0;
    FObjLongitude[21] = f.desc;
    FObjLatitude[21] = 0;
  }
  // Cusps 1, 7, 4 and 10 of the frame are the Ascendant, Descendant, IC and MC, in the order
  // written here.
  FObjRightAsc[19] = f.cuspRightAsc[1];
  FObjDeclin[19] = f.cuspDeclin[1];
  FObjRightAsc[21] = f.cuspRightAsc[7];
  FObjDeclin[21] = f.cuspDeclin[7];
  FObjRightAsc[20] = f.cuspRightAsc[4];
  FObjDeclin[20] = f.cuspDeclin[4];
  FObjRightAsc[22] = f.cuspRightAsc[10];
  FObjDeclin[22] = f.cuspDeclin[10];
  return 0;
}

// Expects radians and fills degrees. Points are handled in pairs: one active member is enough to
// renew both, and a pair with no active member keeps its old values.
void TChartObjects::ComputeVertex(double latitude, double ramc, double obliquity) {
  const bool vertex = IsObjectActive(23) || IsObjectActive(24);
  const bool eastWest = IsObjectActive(25) || IsObjectActive(26);
  if (!vertex && !eastWest) return;
  TVertexPoints p;
  ComputeVertexPoints(latitude, ramc, obliquity, p);
  if (vertex) {
    FObjLongitude[23] = p.vertex;
    FObjLatitude[23] = 0;
    FObjRightAsc[23] = p.vertexRightAsc;
    FObjDeclin[23] = p.vertexDeclin;
    FObjLongitude[24] = p.covertex;
    FObjLatitude[24] = 0;
    // The opposite point of the sphere: half a turn in right ascension and the declination with
    // its sign changed. 250 and 10 become 70 and -10.
    FObjRightAsc[24] = Mod360(p.vertexRightAsc + 180);
    FObjDeclin[24] = -p.vertexDeclin;
  }
  if (eastWest) {
    FObjRightAsc[25] = p.eastRightAsc;
    FObjDeclin[25] = 0;
    FObjLongitude[25] = p.eastPoint;
    FObjLatitude[25] = 0;
    FObjRightAsc[26] = p.westRightAsc;
    FObjDeclin[26] = 0;
    FObjLongitude[26] = p.westPoint;
    FObjLatitude[26] = 0;
  }
}

// The sector is found along the equator, by right ascension, not by ecliptic longitude against
// FCusps. 0 means no sector: a bad index, the centre body or an inactive object.
int TChartObjects::PlanetInSector(int o) {
  if (o < 0 || o >= FObjCount || o >= kObjCount) return 0;
  if (o == FCenterBody || !IsObjectActive(o)) return 0;
  return CorvatineSector(FObjRightAsc[o], FCuspRightAsc);
}

void TChartObjects::PlanetyWSektorach() {
  for (int i = 0; i < FObjCount && i < kObjCount; ++i) FObjInSector[i] = PlanetInSector(i);
}

// Does the same on the current plane, so the plane values must be computed first. Unlike
// PlanetInSector it gives -1 for a bad index and does not ask whether the object is active.
int TChartObjects::ObjectInAbstractSectorSlice(int o) {
  if (o < 0 || o >= FObjCount || o >= kObjCount) return -1;
  if (o == FCenterBody) return 0;
  return CorvatineSector(FObjLongValue[o], FCuspLongValue);
}

void TChartObjects::SetSavedValues() {
  SetSavedActiveStateAll();
  for (int k = 1; k <= 144; ++k) FCuspSecDwLongVal[k] = (k - 1) * 2.5;
}

void TChartObjects::AxesObjectsHaveMeaning() {
  for (int o : {19, 20, 21, 22}) GainObjMeaning(o);
}

void TChartObjects::AxesObjectsHaveNoMeaning() {
  for (int o : {19, 20, 21, 22}) DepriveObjMeaning(o);
}

// ---- House-system table ----

THouseSystem TChartObjects::GetHouseSystem() {
  // The table has one row for traditional and one for pure planes, and a column for each pure
  // plane type, so a choice is remembered per plane. Types above 18 share column 0.
  unsigned pure = GetPurePlaneType();
  if (pure > 18) pure = 0;
  return static_cast<THouseSystem>(FHouseSystemTable[GetIsPurePlane() ? 1 : 0][pure]);
}

void TChartObjects::SetHouseSystem(THouseSystem s) {
  ++FPendingComputations;
  ++FChangeCounter;
  // Bytes from 128 up read as negative and fall back to hsCorvatine; 200, for example, reads as
  // -56.
  if (static_cast<signed char>(s) < 0) s = hsCorvatine;
  unsigned pure = GetPurePlaneType();
  if (pure > 18) pure = 0;
  unsigned char& entry = FHouseSystemTable[GetIsPurePlane() ? 1 : 0][pure];
  entry = s;
  TChartInfo* info = FChartInfo;
  // A negative value in the chart data is left as it is; only an actual choice is replaced.
  if (info && info->ComputPart.HouseSystem >= 0) info->ComputPart.HouseSystem = entry;
  // With FRefreshLater set, the houses wait; the counters raised above still record the change.
  if (!FRefreshLater) RecomputeHouses(entry);
  InvalidateAllGraphs();
}

bool TChartObjects::HasCompositeInput() const {
  return FChartInfo && FChartInfo->GetGeneralChartType() == gctComposite;
}

// A composite keeps the cusps its members gave it.
void TChartObjects::RecomputeHouses(int system) {
  TChartInfo* info = FChartInfo;
  if (!info) return;
  const bool composite = HasCompositeInput();
  // For a composite, option 1 keeps the RAMC and the angles' longitudes, and no cusp copying
  // leaves objects 39 to 50 and 64 alone.
  ComputeHouses(info, system, info->GetChartJD(), info->GetLongitude(), info->GetLatitude(), composite ? 1 : 0,
                composite ? 0 : 1);
  KeepACopy();
}

std::string TChartObjects::GetStrHouseSystem() {
  unsigned pure = GetPurePlaneType();
  if (pure > 18) pure = 0;
  const auto s = static_cast<THouseSystem>(FHouseSystemTable[GetIsPurePlane() ? 1 : 0][pure]);
  return _GetStrHouseSystem(FPlaneType, s);
}

std::string TChartObjects::_GetStrHouseSystem(TPlaneType plane, THouseSystem s) {
  // Both range checks come before the text number is formed. That number is the base plus the
  // system, so system 3 gives 2873 with the Polish switch on and 2403 with it off. Plane 8 is
  // named Corvatine whatever system is passed.
  if (s > hsEcliptic) return "House system not defined in Orvana!";
  if (plane > 38) return "_undefined option_";
  const int base = Qor_Use_Polish_Lang_Ver ? 2870 : 2400;
  switch (plane) {
    case 0: case 2: case 3: case 5: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 24: case 26: case 29: case 31: case 34: case 36: case 38:
      return GetUIString(base + s);
    case 8:
      return GetUIString(base + hsCorvatine);
    default:
      return GetUIString(2223);
  }
}

// ---- Foreign houses ----

void TChartObjects::SetUseForeignSectorPlane(bool on) {
  // Switching on computes nothing, because the foreign values may still have to be set; switching
  // off recomputes at once with the chart's own houses.
  if (on == FUseForeignSectorPlane) return;
  FUseForeignSectorPlane = on;
  if (FChartInfo) FChartInfo->ComputPart.UseForeignSectorPlane = on;
  if (!on) ComputeChart();
}

// Like the three setters below, this stores the value in the chart and its data but recomputes
// nothing; the caller runs ComputeChart once all values are set.
void TChartObjects::SetRAMCForeignHouses(double degrees) {
  FRAMCForeignHouses = degrees;
  if (FChartInfo) FChartInfo->ComputPart.RAMCForeignHouses = degrees;
}

void TChartObjects::SetLatitudeForeignHouses(double degrees) {
  FLatitudeForeignHouses = degrees;
  if (FChartInfo) FChartInfo->ComputPart.LatitudeForeignHouses = degrees;
}

void TChartObjects::SetAltitudeAboveSeaForeignHouses(double altitude) {
  FAltitudeAboveSeaForeignHouses = altitude;
  if (FChartInfo) FChartInfo->ComputPart.AltitudeAboveSeaForeignHouses = altitude;
}

void TChartObjects::SetObliquityForeignHouses(double degrees) {
  FObliquityForeignHouses = degrees;
  if (FChartInfo) FChartInfo->ComputPart.ObliquityForeignHouses = degrees;
}

namespace {
// Copies the chart's fields back into its data, since a computation can set them directly without
// the setters. The data must exist; both callers check that first.
void WriteForeignValues(TChartObjects* chart) {
  TChartInfo* info = chart->getChartInfo();
  info->ComputPart.RAMCForeignHouses = chart->GetRAMCForeignHouses();
  info->ComputPart.LatitudeForeignHouses = chart->GetLatitudeForeignHouses();
  info->ComputPart.AltitudeAboveSeaForeignHouses = chart->GetAltitudeAboveSeaForeignHouses();
  info->ComputPart.ObliquityForeignHouses = chart->GetObliquityForeignHouses();
}
}  // namespace

void TChartObjects::utl_SetForeignHouses(TChartObjects* source, TChartObjects* target, bool refresh) {
  if (!source || !target) return;
  // The source is switched and recomputed below, so its own foreign settings are kept here and put
  // back at the end.
  const bool use = source->FUseForeignSectorPlane;
  const double ramc = source->FRAMCForeignHouses, lat = source->FLatitudeForeignHouses,
               alt = source->FAltitudeAboveSeaForeignHouses, obl = source->FObliquityForeignHouses;
  TChartInfo* si = source->getChartInfo();
  TChartInfo* ti = target->getChartInfo();
  if (!si || !ti) {
    host::ShowMessage("B\xB3\xB9" "d!", "B\xB3\xB9" "d - brak danych do ustawienia dom\xF3" "w innego kosmogramu!!!");
    return;
  }
  // The source must stand on its own houses before its RAMC and obliquity are read; otherwise the
  // target could receive values the source had itself borrowed.
  source->SetUseForeignSectorPlane(false);
  source->ComputeChartNoRefreshLater();
  target->SetUseForeignSectorPlane(true);
  ti->ComputPart.HousesOriginParent = si->GetChartIndex();
  target->SetLatitudeForeignHouses(si->GetLatitude());
  target->SetAltitudeAboveSeaForeignHouses(si->getAltitudeAboveSea());
  target->SetRAMCForeignHouses(source->GetRAMC());
  target->SetObliquityForeignHouses(source->getObliquity());
  // Only now does the target hold a full set of foreign values, so one computation is enough.
  target->ComputeChart();
  WriteForeignValues(target);
  // The switch goes back before the values, but nothing is computed from the mix: switching on
  // does not compute, and ComputeChart follows the last setter.
  source->SetUseForeignSectorPlane(use);
  source->SetRAMCForeignHouses(ramc);
  source->SetLatitudeForeignHouses(lat);
  source->SetAltitudeAboveSeaForeignHouses(alt);
  source->SetObliquityForeignHouses(obl);
  source->ComputeChart();
  if (refresh) {
    target->Refresh();
    source->Refresh();
  }
}

void TChartObjects::utl_ComputeForeignHouses(TChartObjects* chart) {
  if (!chart) return;
  if (!chart->getChartInfo()) {
    host::ShowMessage("B\xB3\xB9" "d!", "B\xB3" "ad - brak danych do ustawienia dom\xF3" "w innego kosmogramu!!!");
    return;
  }
  // The first pass computes the chart on its own houses, and the second runs with the foreign ones
  // switched on, starting from that result.
  chart->SetUseForeignSectorPlane(false);
  chart->ComputeChart();
  chart->SetUseForeignSectorPlane(true);
  chart->ComputeChart();
  WriteForeignValues(chart);
  chart->Refresh();
}
