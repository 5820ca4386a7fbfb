// The chart time and place stepper.
#include "core/Astserv.h"

#include <algorithm>

#include "core/Chartinfochain.h"
#include "core/UIStrings.h"

namespace {

// Tells which set of date fields a step works on: the progressed ones for these two types, the
// natal ones otherwise.
bool IsProgFamily(TGeneralChartType f) { return f == gctDirections || f == gctProgressions; }

// The time steps 1..16: which field and how much.
struct TimeStepDef {
  int field;  // 0 seconds, 1 minutes, 2 hours, 3 days, 4 months, 5 years
  int amount;
};
// Entry n - 1 belongs to step n. SetTimeStepNumber picks its label by the same number, so
// reordering entries also means reordering the label strings.
constexpr TimeStepDef kTimeSteps[16] = {{0, 1},  {0, 5},  {0, 15}, {1, 1},  {1, 5}, {1, 15},
                                        {2, 1},  {2, 6},  {3, 1},  {3, 7},  {4, 1}, {4, 3},
                                        {5, 1},  {5, 5},  {5, 25}, {5, 100}};

// The geographic steps 1..10: 0 arc seconds, 1 arc minutes, 2 degrees.
struct GeoStepDef {
  int unit;
  double amount;
};
// Entry n - 1 belongs to step n, and the labels depend on this order as well.
constexpr GeoStepDef kGeoSteps[10] = {{0, 1}, {0, 5},  {0, 15}, {1, 1},  {1, 5},
                                      {1, 15}, {2, 1}, {2, 5},  {2, 15}, {2, 30}};

}  // namespace

double LookupSummerTime(double /*jd*/, int /*countryIdx*/, int /*stateIdx*/, int /*countyIdx*/,
                        int /*townIdx*/, int zoneIdx, double zone, double summerTime,
                        TCCountryTimeZone* result) {
  // No place database: the zone, summer time and index stay as they are.
  if (result) {
    // ZoneName is not written, so the status text the caller put there comes back unchanged.
    result->Zone = zone;
    result->ZoneSummer = summerTime;
    result->ZoneIdx = zoneIdx;
  }
  return summerTime;
}

// The snapshot exists from construction on, which lets the other methods dereference it without a
// check.
TChangeChartInfoServer::TChangeChartInfoServer(host::TComponent* owner)
    : host::TComponent(owner), Snapshot(std::make_unique<TChartInfo>()) {}

TChangeChartInfoServer::~TChangeChartInfoServer() {
  // Drops only the pointer: the attached chart belongs to the caller, while the snapshot is owned
  // here.
  SetChartInfo(nullptr);
  Snapshot.reset();
}

TChangeChartInfoServer& TChangeChartInfoServer::operator=(const TChangeChartInfoServer& source) {
  if (&source == this) return *this;
  TimeStepNumber = source.TimeStepNumber;
  GeographicStepNumber = source.GeographicStepNumber;
  ChangeValueLabelString = source.ChangeValueLabelString;
  ChangeGeoValueLabelString = source.ChangeGeoValueLabelString;
  *Snapshot = *source.Snapshot;
  // Assigned directly, because SetChartInfo would reset the steps and take a new snapshot of a
  // chart that may already have been moved. Both servers now step the same chart.
  ChartInfo = source.ChartInfo;
  return *this;
}

void TChangeChartInfoServer::SetChartInfo(TChartInfo* info) {
  ChartInfo = info;
  // Detaching leaves the snapshot, steps and labels as they were.
  if (!info) return;
  // When the snapshot itself is attached, clearing it would destroy the source of the copy.
  if (info != Snapshot.get()) {
    // A fresh copy: members of an earlier snapshot must not stay in front of the new ones.
    Snapshot->ClearChartInfosChain();
    TChartInfoChain::CopyChartInfoChain(Snapshot.get(), info);
  }
  TGeneralChartType f = info->GetGeneralChartType();
  // Starts with one second for a composite, one day for directions and progressions, and one
  // minute otherwise. The pointer must be set by now, since SetTimeStepNumber does nothing without
  // a chart.
  SetTimeStepNumber(f == gctComposite ? 1 : IsProgFamily(f) ? 9 : 4);
  // Step 7 is one degree.
  SetGeographicStepNumber(7);
}

void TChangeChartInfoServer::SetTimeStepNumber(int n) {
  // Without a chart the number stays at its initial 0, which TimeStep refuses. The geographic step
  // has no such condition.
  if (!ChartInfo) return;
  TimeStepNumber = std::clamp(n, 1, 16);
  // Steps 1..16 use strings 2164..2179; the geographic labels follow directly from 2180.
  ChangeValueLabelString = GetUIString(2163 + TimeStepNumber);
}

void TChangeChartInfoServer::SetGeographicStepNumber(int n) {
  GeographicStepNumber = std::clamp(n, 1, 10);
  ChangeGeoValueLabelString = GetUIString(2179 + GeographicStepNumber);
}

void TChangeChartInfoServer::AddOneUnit() { TimeStep(1.0); }

void TChangeChartInfoServer::SubstractOneUnit() { TimeStep(-1.0); }

void TChangeChartInfoServer::TimeStep(double sign) {
  // The range check guards the table index in StepMember.
  if (!ChartInfo || TimeStepNumber < 1 || TimeStepNumber > 16) return;
  TGeneralChartType f = ChartInfo->GetGeneralChartType();
  if (f == gctSingle || IsProgFamily(f)) {
    StepMember(ChartInfo, sign);
  } else if (f == gctComposite) {
    // The walk starts after the head and ends at the count or at the end of the chain, whichever
    // comes first. Only members marked for change, or of a progressed type, are moved.
    int count = ChartInfo->GetSimpleChainCount();
    bool stepped = false;
    TChartInfo* m = ChartInfo->getNextChartInfo();
    for (int i = 0; i < count && m; ++i, m = m->getNextChartInfo()) {
      if (m->getMarkedForDynamicChange() || m->IsProgChartType()) {
        StepMember(m, sign);
        stepped = true;
      }
    }
    // The composite itself follows its members once.
    if (stepped) ChartInfo->RecomputeAllChartObjects();
  }
}

void TChangeChartInfoServer::StepMember(TChartInfo* member, double sign) {
  // Refreshing is put off while the date, zone and summer time change one after another, so
  // nothing is recomputed from a half-updated member. The previous setting is put back at the end,
  // which also respects a caller that had already deferred it.
  bool saved = member->GetRefreshLater();
  member->SetRefreshLater(true);

  const TimeStepDef& step = kTimeSteps[TimeStepNumber - 1];
  // sign is 1 or -1, so the cast loses nothing: step 10 backwards gives -7 days.
  int n = static_cast<int>(sign) * step.amount;
  switch (step.field) {
    case 0: member->AddSeconds(sign * step.amount); break;
    case 1: member->AddMinutes(n); break;
    case 2: member->AddHours(n); break;
    case 3: member->AddDays(n); break;
    case 4: member->AddMonths(n); break;
    default: member->AddYears(n); break;
  }

  TCCountryTimeZone zone;
  const TCInfoPartPlace& place = member->PlacePart;
  double jd;
  // The date has already moved, so the Julian day read in either branch is the new one, and the
  // summer time is looked up for that moment.
  if (IsProgFamily(member->GetGeneralChartType())) {
    jd = member->getProgJD();
    // The lookup leaves the name alone, so it must hold the present status before the call;
    // otherwise an empty text would be written back below.
    zone.ZoneName = member->getProgSummerTimeStatus();
    double s = LookupSummerTime(jd, place.CountryIdx, place.StateIdx, place.CountyIdx,
                                place.TownIdx, member->getTimeZoneIdx(), member->getProgTimeZone(),
                                member->getProgSummerTime(), &zone);
    member->ProgPart.SummerTime = s;
    member->ProgPart.TimeZone = zone.Zone;
    member->ProgPart.SummerTimeStatus = zone.ZoneName;
    member->setTimeZoneIdx(zone.ZoneIdx);
    if (ChartInfo->GetGeneralChartType() == gctComposite) {
      member->SetChartJD(jd);
      // The composite head takes over the member's progressed moment, then looks up summer time
      // with its own place and zone. When several members are stepped, the head keeps the moment
      // of the last one.
      ChartInfo->setProgJD(jd);
      TCCountryTimeZone head;
      head.ZoneName = member->ProgPart.SummerTimeStatus;
      const TCInfoPartPlace& hp = ChartInfo->PlacePart;
      double hs = LookupSummerTime(jd, hp.CountryIdx, hp.StateIdx, hp.CountyIdx, hp.TownIdx,
                                   ChartInfo->getTimeZoneIdx(), ChartInfo->getProgTimeZone(),
                                   ChartInfo->getProgSummerTime(), &head);
      ChartInfo->ProgPart.SummerTime = hs;
      ChartInfo->ProgPart.TimeZone = head.Zone;
      ChartInfo->setTimeZoneIdx(head.ZoneIdx);
      member->ProgPart.SummerTimeStatus = head.ZoneName;
      ChartInfo->SetJulian();
    }
  } else {
    jd = member->GetNatalJD();
    zone.ZoneName = member->getSummerTimeStatus();
    double s = LookupSummerTime(jd, place.CountryIdx, place.StateIdx, place.CountyIdx,
                                place.TownIdx, member->getTimeZoneIdx(), member->GetTimeZone(),
                                member->GetSummerTime(), &zone);
    member->NatalPart.SummerTime = s;
    // The zone name stays while the zone itself does not change.
    if (member->NatalPart.TimeZone != zone.Zone) {
      member->NatalPart.TimeZone = zone.Zone;
      // The standard name described the zone just replaced.
      member->NatalPart.TimeZoneStandardName.clear();
    }
    member->setTimeZoneIdx(zone.ZoneIdx);
    member->NatalPart.SummerTimeStatus = zone.ZoneName;
  }
  // The chart's own Julian day must follow the stepped date, and is set while refreshing is still
  // deferred.
  member->SetChartJD(jd);
  member->SetRefreshLater(saved);
}

// Moves only the attached chart itself; unlike TimeStep, it does not visit the members of a
// composite.
void TChangeChartInfoServer::GeoStep(bool latitude, double sign) {
  if (!ChartInfo || GeographicStepNumber < 1 || GeographicStepNumber > 10) return;
  const GeoStepDef& step = kGeoSteps[GeographicStepNumber - 1];
  // Step 9 with sign -1 gives -15 degrees.
  double amount = sign * step.amount;
  switch (step.unit) {
    case 0:
      latitude ? ChartInfo->AddGeoLatSeconds(amount) : ChartInfo->AddGeoLonSeconds(amount);
      break;
    case 1:
      latitude ? ChartInfo->AddGeoLatMinutes(amount) : ChartInfo->AddGeoLonMinutes(amount);
      break;
    default:
      latitude ? ChartInfo->AddGeoLatDegrees(amount) : ChartInfo->AddGeoLonDegrees(amount);
      break;
  }
}

void TChangeChartInfoServer::AddOneLatitudeUnit() { GeoStep(true, 1.0); }
void TChangeChartInfoServer::SubstractOneLatitudeUnit() { GeoStep(true, -1.0); }
void TChangeChartInfoServer::AddOneLongitudeUnit() { GeoStep(false, 1.0); }
void TChangeChartInfoServer::SubstractOneLongitudeUnit() { GeoStep(false, -1.0); }

// Works without an attached chart, since it reads only the snapshot.
double TChangeChartInfoServer::GetOriginalJD() const { return Snapshot->GetChartJD(); }

void TChangeChartInfoServer::SetOriginalChartInfo(bool recompute) {
  if (!ChartInfo) return;
  // The mark is a present choice rather than part of the original data, so it is read before the
  // chain is replaced and written back afterwards.
  bool mark = ChartInfo->getMarkedForDynamicChange();
  // Cleared first so that present members do not remain beside the copied ones.
  ChartInfo->ClearChartInfosChain();
  TChartInfoChain::CopyChartInfoChain(ChartInfo, Snapshot.get());
  ChartInfo->setMarkedForDynamicChange(mark);
  if (recompute) ChartInfo->ComputeAllChartObjects();
}

void TChangeChartInfoServer::SetOriginalGeographicCoords() {
  if (!ChartInfo) return;
  // Only the coordinates of the attached chart go back; its dates and chain members keep their
  // stepped values.
  ChartInfo->SetLatitude(Snapshot->GetLatitude());
  ChartInfo->SetLongitude(Snapshot->GetLongitude());
}

void TChangeChartInfoServer::SetOriginalDateTime() {
  if (!ChartInfo) return;
  const TChartInfo& s = *Snapshot;
  // One recomputation for the whole restore.
  bool saved = ChartInfo->GetRefreshLater();
  ChartInfo->SetRefreshLater(true);
  ChartInfo->SetYear(s.GetYear());
  ChartInfo->SetMonth(s.GetMonth());
  ChartInfo->SetDay(s.GetDay());
  ChartInfo->SetHour(s.GetHour());
  ChartInfo->SetMinute(s.GetMinute());
  ChartInfo->SetSecond(s.GetSecond());
  ChartInfo->SetSummerTime(s.GetSummerTime());
  // The Julian day is written after the calendar fields, so the stored value stands last. The
  // progressed fields below follow the same order.
  ChartInfo->SetNatalJD(s.GetNatalJD());
  // Natal and progressed dates are both restored whatever the chart type, so the caller need not
  // know which set was stepped.
  ChartInfo->setProgYear(s.getProgYear());
  ChartInfo->setProgMonth(s.getProgMonth());
  ChartInfo->setProgDay(s.getProgDay());
  ChartInfo->setProgHour(s.getProgHour());
  ChartInfo->setProgMinute(s.getProgMinute());
  ChartInfo->setProgSecond(s.getProgSecond());
  ChartInfo->setProgSummerTime(s.getProgSummerTime());
  ChartInfo->setProgJD(s.getProgJD());
  ChartInfo->SetRefreshLater(saved);
}
