// The chart input's place: coordinates, their texts and steps, and the place texts.
#include <cmath>
#include <cstdio>

#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"
#include "platform/Text.h"

namespace {

// Latitude steps stop just short of 90 degrees. SetLatitude and SetPlace do not apply this limit.
constexpr double kMaxStepLatitude = 89.99999;

// Returns true when the step is NaN or infinite. The step methods call it first and leave at once,
// so a refused step changes no coordinate, sets no Changed flag and starts no recomputation.
bool LogRefusedStep(const char* method, double step) {
  if (std::isfinite(step)) return false;
  utl_AddErrLogLine(std::string("TChartInfo::") + method + "(double) --> step " +
                    host::FloatToStr(step) + " refused!");
  return true;
}

}  // namespace

void TChartInfo::SetTownName(const std::string& v) {
  PlacePart.TownName = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetLongitude(double v) {
  PlacePart.Longitude = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetLatitude(double v) {
  PlacePart.Latitude = v;
  RecomputeAllChartObjects();
}

// The parsed text goes through the numeric setter, which also does the recomputation.
void TChartInfo::SetLongitudeStr(const std::string& text) { SetLongitude(IntoLiczba(text)); }

void TChartInfo::SetLatitudeStr(const std::string& text) { SetLatitude(IntoLiczba(text)); }

// One answer serves both coordinates: if either has seconds to show, both texts are written with
// them and the pair keeps one format.
bool TChartInfo::SecondsInCoords() const {
  return IsGeoStringSec(PlacePart.Latitude, kCoordLatitude) > 0 ||
         IsGeoStringSec(PlacePart.Longitude, kCoordLongitude) > 0;
}

std::string TChartInfo::GetLongitudeStr() const { return GetLongitudeStr(SecondsInCoords() ? 1 : 0); }

std::string TChartInfo::GetLongitudeStr(int withSeconds) const {
  return IntoString(PlacePart.Longitude, kCoordLongitude, withSeconds);
}

std::string TChartInfo::GetLatitudeStr() const { return GetLatitudeStr(SecondsInCoords() ? 1 : 0); }

std::string TChartInfo::GetLatitudeStr(int withSeconds) const {
  return IntoString(PlacePart.Latitude, kCoordLatitude, withSeconds);
}

void TChartInfo::setGeodeticLongitude(double v) {
  PlacePart.GeodeticLongitude = v;
  RecomputeAllChartObjects();
}

std::string TChartInfo::getGeodeticLongitudeStr() const {
  // Seconds are never requested for this text, unlike the two place coordinates.
  return IntoString(PlacePart.GeodeticLongitude, kCoordLongitude, 0);
}

void TChartInfo::setAltitudeAboveSea(double v) {
  PlacePart.AltitudeAboveSea = v;
  RecomputeAllChartObjects();
}

void TChartInfo::SetPlace(const std::string& town, double longitude, double latitude) {
  PlacePart.TownName = town;
  PlacePart.Longitude = longitude;
  PlacePart.Latitude = latitude;
  // One recomputation after all three values are in place, so no chart is computed from a new town
  // with old coordinates.
  RecomputeAllChartObjects();
}

// ---- Steps ----------------------------------------------------------------------------------

void TChartInfo::ClampLatitude() {
  // The poles are never reached.
  if (PlacePart.Latitude > kMaxStepLatitude) PlacePart.Latitude = kMaxStepLatitude;
  // The overshoot is lost: 89.5 plus one degree stops at 89.99999, and a step back then gives
  // 88.99999.
  if (PlacePart.Latitude < -kMaxStepLatitude) PlacePart.Latitude = -kMaxStepLatitude;
}

void TChartInfo::WrapLongitude() {
  // Into (-180, 180]: 180 stays, -180 becomes 180.
  double& lon = PlacePart.Longitude;
  if (lon > 180.0) {
    // fmod first removes whole turns, so one subtraction is enough for any finite size: 190
    // becomes -170, and 900 leaves 180, which stays.
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;
  }
  if (lon <= -180.0) {
    // The mirror case: -190 becomes 170, and -900 leaves -180, which turns into 180.
    lon = std::fmod(lon, 360.0);
    if (lon <= -180.0) lon += 360.0;
  }
}

void TChartInfo::AddGeoLatSeconds(double step) {
  if (LogRefusedStep("AddGeoLatSeconds", step)) return;
  PlacePart.Changed = true;
  // The step is in arc seconds: 1800 of them are half a degree.
  PlacePart.Latitude += step / 3600.0;
  ClampLatitude();
  RecomputeAllChartObjects();
}

void TChartInfo::AddGeoLatMinutes(double step) {
  if (LogRefusedStep("AddGeoLatMinutes", step)) return;
  PlacePart.Changed = true;
  PlacePart.Latitude += step / 60.0;
  ClampLatitude();
  RecomputeAllChartObjects();
}

void TChartInfo::AddGeoLatDegrees(double step) {
  if (LogRefusedStep("AddGeoLatDegrees", step)) return;
  PlacePart.Changed = true;
  PlacePart.Latitude += step;
  ClampLatitude();
  RecomputeAllChartObjects();
}

void TChartInfo::AddGeoLonSeconds(double step) {
  if (LogRefusedStep("AddGeoLonSeconds", step)) return;
  PlacePart.Changed = true;
  PlacePart.Longitude += step / 3600.0;
  // Longitude goes round where latitude stops: 179.9 plus 720 seconds is 180.1, stored as -179.9.
  WrapLongitude();
  RecomputeAllChartObjects();
}

void TChartInfo::AddGeoLonMinutes(double step) {
  if (LogRefusedStep("AddGeoLonMinutes", step)) return;
  PlacePart.Changed = true;
  PlacePart.Longitude += step / 60.0;
  WrapLongitude();
  RecomputeAllChartObjects();
}

void TChartInfo::AddGeoLonDegrees(double step) {
  if (LogRefusedStep("AddGeoLonDegrees", step)) return;
  PlacePart.Changed = true;
  PlacePart.Longitude += step;
  WrapLongitude();
  RecomputeAllChartObjects();
}

// ---- Which coordinates belong to the chart ------------------------------------------------

bool TChartInfo::GeoCoordsUsedForChart() const {
  // A composite has no place of its own unless it is the Davison type or IsSubTypeForPlace is set;
  // other chart types use the stored coordinates.
  if (GeneralChartType != gctComposite) return true;
  return IsSubTypeForPlace || ChartType == ctRelationalDavison;
}

bool TChartInfo::DerivedGeoCoordsUsedForChart() const {
  if (IsSubTypeForPlace) return true;
  // Without IsSubTypeForPlace only a Davison composite qualifies, so a single chart gives false
  // here but true in GeoCoordsUsedForChart.
  return GeneralChartType == gctComposite && ChartType == ctRelationalDavison;
}

std::string TChartInfo::GetTownNameWithCoords() const {
  if (!GeoCoordsUsedForChart()) return "";
  return PlacePart.TownName + "  " + GetLatitudeStr() + "  " + GetLongitudeStr();
}

std::string TChartInfo::GetFullGeoCoords() const {
  std::string s;
  if (GeoCoordsUsedForChart()) s = GetTownNameWithCoords();
  // A composite that has coordinates only through IsSubTypeForPlace gets no zone text. Where this
  // test holds, GeoCoordsUsedForChart holds too, so the comma added below always follows the place
  // text.
  if (GeneralChartType != gctComposite || ChartType == ctRelationalDavison) {
    // Directions and progressions show the zone and summer time of the progressed date.
    bool prog = GeneralChartType == gctDirections || GeneralChartType == gctProgressions;
    double zone = prog ? ProgPart.TimeZone : NatalPart.TimeZone;
    double summer = prog ? ProgPart.SummerTime : NatalPart.SummerTime;
    std::string zoneWord = GetUIString(2193);
    std::string dstWord = GetUIString(2210);
    char buf[512];
    // Only the first format writes a plus sign, since %2.2f supplies the minus itself: 5.5 gives
    // "GMT +5.50" and -3 gives "GMT -3.00". Zones appear as decimal hours. Text longer than the
    // buffer is cut off by snprintf.
    std::snprintf(buf, sizeof buf, zone >= 0 ? "%s GMT +%2.2f, %s %2.1f" : "%s GMT %2.2f, %s %2.1f",
                  zoneWord.c_str(), zone, dstWord.c_str(), summer);
    s += ", ";
    s += buf;
    const std::string& status = NatalPart.SummerTimeStatus;
    // An empty status and "0" both mean that nothing is appended.
    if (!status.empty() && status != "0") s += " (" + status + ")";
  }
  return s;
}
