// The chart input record: defaults, construction, chart kinds, indexes and recomputation.
#include "core/Chartinf.h"

#include <algorithm>

#include "core/Displog.h"
#include "core/UIStrings.h"
#include "core/Utilmath.h"

std::string DefaultTownName = "Warszawa";
std::string DefaultLatitude = "52N15";
std::string DefaultLongitude = "21E00";
std::string DefaultTimeZone = "1";
std::string GlobalGeodeticLongitude = "00E00";
int DefaultCountryIdx = 0;
int DefaultStateIdx = -1, DefaultCountyIdx = -1, DefaultTownIdx = -1, DefaultVariantIdx = -1;
int DefaultComputerTimeZone = 1;
std::string Clock1TownName = "Warszawa", Clock1Latitude = "52N15", Clock1Longitude = "21E00",
            Clock1TimeZone = "1";
std::string Clock2TownName = "Warszawa", Clock2Latitude = "52N15", Clock2Longitude = "21E00",
            Clock2TimeZone = "1";
std::string Clock3TownName = "Warszawa", Clock3Latitude = "52N15", Clock3Longitude = "21E00",
            Clock3TimeZone = "1";

int TChartInfo::VirtualIndexCounter = -100;

// The literals repeat the initialisers above, so a start value must be changed in both places.
// After a reset GetNewVirtualIndex starts again at -100 and repeats numbers already given out.
void ResetChartInfoDefaults() {
  DefaultTownName = "Warszawa";
  DefaultLatitude = "52N15";
  DefaultLongitude = "21E00";
  DefaultTimeZone = "1";
  GlobalGeodeticLongitude = "00E00";
  DefaultCountryIdx = 0;
  DefaultStateIdx = DefaultCountyIdx = DefaultTownIdx = DefaultVariantIdx = -1;
  DefaultComputerTimeZone = 1;
  for (std::string* t : {&Clock1TownName, &Clock2TownName, &Clock3TownName}) *t = "Warszawa";
  for (std::string* t : {&Clock1Latitude, &Clock2Latitude, &Clock3Latitude}) *t = "52N15";
  for (std::string* t : {&Clock1Longitude, &Clock2Longitude, &Clock3Longitude}) *t = "21E00";
  for (std::string* t : {&Clock1TimeZone, &Clock2TimeZone, &Clock3TimeZone}) *t = "1";
  TChartInfo::VirtualIndexCounter = -100;
}

// ---- Part records ---------------------------------------------------------------------------

TCInfoPartBasics::TCInfoPartBasics() : FirstName(" "), LastName(GetUIString(3622)), Sex("N") {}

// If a parse throws, the fields from that line on keep their in-class values. A failing latitude
// leaves the longitude read, Latitude at 0.0 and TownIdx at -1, and the town name is still set.
TCInfoPartPlace::TCInfoPartPlace() {
  TownName = DefaultTownName;
  try {
    // Parse copies: the parser removes blanks from the text it is given.
    Longitude = IntoLiczba(std::string(DefaultLongitude));
    Latitude = IntoLiczba(std::string(DefaultLatitude));
    GeodeticLongitude = IntoLiczba(std::string(GlobalGeodeticLongitude));
    CountryIdx = DefaultCountryIdx;
    StateIdx = DefaultStateIdx;
    CountyIdx = DefaultCountyIdx;
    TownIdx = DefaultTownIdx;
    VariantIdx = DefaultVariantIdx;
  } catch (...) {
    utl_AddErrLogLine("TCInfoPartPlace::TCInfoPartPlace() --> failed!");
  }
  AltitudeAboveSea = 0.0;
}

std::string utl_GetStrFromCalendarType(TCalendarType type) {
  switch (type) {
    case JULIAN: return "J";
    case GREGORIAN: return "G";
    default: return "A";
  }
}

// ---- Construction and destruction -----------------------------------------------------------

TChartInfo::TChartInfo(host::TComponent* owner) : host::TComponent(owner) { InitOnCreate(owner); }

TChartInfo::TChartInfo() : TChartInfo(nullptr) {}

// Links are nulled and the attached list is emptied without detaching or destroying anything, so
// the record must have no chain and no attached charts at this point.
void TChartInfo::InitOnCreate(host::TComponent* /*owner*/) {
  OwnerChartData = nullptr;
  PrevChartInfo = nullptr;
  NextChartInfo = nullptr;
  AutoChangeChart = false;
  UpdateLocked = false;
  MarkedForDynamicChange = false;
  RefreshLater = false;
  StorageChartType = 0;
  // A new record counts as changed, so SetRefreshLater(false) computes it even if no setter ran.
  RecChangedForRecompute = 1;
  ChartIndex = ChartIndexOriginDB = ParentChartIndex = ParentChartIndexOrigin = -1;

  CalUtil = std::make_unique<TCalendarUtil>();
  ArrayChartObjects.clear();
  ArrayChartObjects.reserve(4);

  GeneralChartType = gctSingle;
  ChartType = ctNatal;
  SecondaryChartType = -1;
  IsSubTypeForPlace = true;
  RoundTimeValue = rv_RoundAutomatic;
  EstimatedErrorBefore = EstimatedErrorAfter = 0.5;
  Zapis = 0;
  TimeZoneIdx = -1;

  CurrentBasics.FirstName.clear();

  // Both parts were built from the host's clock one after the other; the copy makes them the same
  // moment.
  ProgPart.Year = NatalPart.Year;
  ProgPart.Month = NatalPart.Month;
  ProgPart.Day = NatalPart.Day;
  ProgPart.Hour = NatalPart.Hour;
  ProgPart.Minute = NatalPart.Minute;
  ProgPart.Second = NatalPart.Second;
  ProgPart.TimeZone = NatalPart.TimeZone;
  ProgPart.SummerTime = NatalPart.SummerTime;
  ProgPart.SummerTimeStatus = NatalPart.SummerTimeStatus;

  ProgPart.SetJulian();
  SetJulian();
}

TChartInfo::~TChartInfo() {
  // Detach every attached chart; each detaching chart removes itself from the list.
  try {
    // Remembers charts already told, so one attached twice is not detached twice. With A, B, A: A
    // detaches and removes its first entry, B follows, and the last A is erased without a call.
    // The front is read anew each round because the detach changes the list.
    std::vector<IChartInfoObserver*> done;
    while (!ArrayChartObjects.empty()) {
      IChartInfoObserver* c = ArrayChartObjects.front();
      if (c && std::find(done.begin(), done.end(), c) == done.end()) {
        done.push_back(c);
        c->ChartInfoDetach();
      }
      // A chart that did not remove itself (or a second entry of one) goes here.
      if (!ArrayChartObjects.empty() && ArrayChartObjects.front() == c)
        ArrayChartObjects.erase(ArrayChartObjects.begin());
    }
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfo::~TChartInfo() --> Removing ArrayChartObjects items from linked ChartObjects "
        "failed!");
  }
  // A member leaves its chain: its neighbours are linked to each other, so the head never
  // keeps a pointer to a destroyed record. (A record already cut from its predecessor
  // still owns the records after it.)
  if (PrevChartInfo) {
    // For a chain A, B, C the end of B leaves A linked to C. Clearing this record's own next link
    // is what keeps C alive, since ClearChartInfosChain below destroys whatever is still linked
    // after it.
    TChartInfo* p = PrevChartInfo;
    PrevChartInfo = nullptr;
    if (p->NextChartInfo == this) {
      TChartInfo* n = NextChartInfo;
      if (n) n->PrevChartInfo = p;
      p->NextChartInfo = n;
      NextChartInfo = nullptr;
    }
  }
  ClearChartInfosChain();
  try {
    CalUtil.reset();
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::~TChartInfo() --> Deleting TCalendarUtil CalUtil failed!");
  }
  ArrayChartObjects.clear();
  ArrayChartObjects.shrink_to_fit();
}

// ---- Chart kind ---------------------------------------------------------------------------

TGeneralChartType TChartInfo::ReturnGeneralChartType(TChartType t) {
  // Values not listed, negative ones included, fall into gctSingle; IsDynamicChartType relies on
  // this when SecondaryChartType is -1. Kind 12 has a family of its own, so IsChangeableChartType
  // refuses it.
  switch (t) {
    case 16: case 17: case 18: case 20: return gctDirections;
    case 1: case 2: case 3: case 4: case 5: return gctProgressions;
    case 6: case 7: case 8: case 19: case 21: return gctComposite;
    case 12: return 4;
    default: return gctSingle;
  }
}

// An unchanged kind skips the recomputation but still resets the family from the kind, replacing
// one set by SetGeneralChartType. Setting ctTransit takes a new virtual index at each call, even
// on a transit, and does so after the recomputation request.
void TChartInfo::SetChartType(TChartType t) {
  TChartType old = ChartType;
  ChartType = t;
  GeneralChartType = ReturnGeneralChartType(t);
  if (old != t) {
    SetJulian();
    RecomputeAllChartObjects();
  }
  if (t == ctTransit) {
    ChartIndex = GetNewVirtualIndex();
    ChartIndexOriginDB = ParentChartIndex = ParentChartIndexOrigin = -1;
  }
}

void TChartInfo::SetGeneralChartType(TGeneralChartType f) {
  if (f != GeneralChartType) ChartIndexOriginDB = -1;
  GeneralChartType = f;
  RecomputeAllChartObjects();
}

bool TChartInfo::IsSimpleChartType() const {
  return !(GeneralChartType == gctComposite && SecondaryChartType >= 0);
}

TChartType TChartInfo::GetSimpleChartType() const {
  return IsSimpleChartType() ? ChartType : SecondaryChartType;
}

bool TChartInfo::IsChangeableChartType(TChartType t) {
  TGeneralChartType f = ReturnGeneralChartType(t);
  return f == gctDirections || f == gctSingle || f == gctProgressions;
}

bool TChartInfo::IsProgChartType(TChartType t) {
  TGeneralChartType f = ReturnGeneralChartType(t);
  return f == gctDirections || f == gctProgressions;
}

bool TChartInfo::IsDynamicChartType() const {
  if (ContainMarkedForDynamicChange() || ChartType == ctTransit) return true;
  if (GeneralChartType == gctDirections || GeneralChartType == gctProgressions) return true;
  return IsProgChartType(SecondaryChartType);
}

double TChartInfo::GetProgressRateFromChartType(TChartType t) const {
  switch (t) {
    case 1: return kSecondaryProgressionRate;
    case 2: return kPrimaryProgressionRate;
    case 3: return kTertiaryProgressionRate;
    case 4: return kMonthYearProgressionRate;
    case 5: return ProgPart.ProgRate;
    case 16: case 17: case 18: case 20: return ProgPart.ProDirectYear;
    default: return 1.0;
  }
}

void TChartInfo::SetIsSubTypeForPlace(bool v) {
  IsSubTypeForPlace = v;
  RecomputeAllChartObjects();
}

// ---- Attached charts and recomputation -------------------------------------------------------

void TChartInfo::AddChartObjects(IChartInfoObserver* chart) {
  if (!chart) return;
  try {
    // Duplicates are kept: a chart attached twice computes twice per request and needs two
    // removals. The list holds bare pointers and owns nothing, so a chart must be removed before
    // it is destroyed.
    ArrayChartObjects.push_back(chart);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfo::AddChartObjects(TChartObjects* ChartObjects) --> "
        "'ArrayChartObjects->Add(ChartObjects)' failed!");
  }
}

void TChartInfo::RemoveChartObjects(IChartInfoObserver* chart) {
  try {
    auto it = std::find(ArrayChartObjects.begin(), ArrayChartObjects.end(), chart);
    if (it != ArrayChartObjects.end()) ArrayChartObjects.erase(it);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfo::RemoveChartObjects(TChartObjects* ChartObjects) --> "
        "'ArrayChartObjects->Remove(ChartObjects)' failed!");
  }
}

void TChartInfo::ComputeAllChartObjects() {
  try {
    if (ArrayChartObjects.empty()) {
      SetJulian();
    } else {
      // A chart may detach itself while computing: walk a copy.
      std::vector<IChartInfoObserver*> charts = ArrayChartObjects;
      // Each pointer is looked up in the live list before use, since an earlier chart's
      // computation may have removed it while the copy still holds it.
      for (IChartInfoObserver* c : charts) {
        if (c && std::find(ArrayChartObjects.begin(), ArrayChartObjects.end(), c) !=
                     ArrayChartObjects.end())
          c->ChartInfoCompute();
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::ComputeAllChartObjects() --> failed!");
  }
  // Cleared after a failure too, so a failed computation is not repeated by
  // SetRefreshLater(false).
  RecChangedForRecompute = 0;
}

void TChartInfo::RecomputeAllChartObjects() {
  // While refreshes are held back, requests are only counted: three changes raise the counter by
  // 3, and SetRefreshLater(false) then runs one recomputation that sets it to 0.
  if (RefreshLater) {
    ++RecChangedForRecompute;
    return;
  }
  ComputeAllChartObjects();
}

void TChartInfo::SetRefreshLater(bool v) {
  // The flag must fall before Refresh, or RecomputeAllChartObjects would merely count once more.
  RefreshLater = v;
  if (!v && RecChangedForRecompute > 0) Refresh();
}

bool TChartInfo::GetRecordChanged() const {
  return PlacePart.Changed || NatalPart.Changed || ProgPart.Changed;
}

// ---- Indexes and marks -------------------------------------------------------------------

int TChartInfo::GetChartIndex() const {
  // The index is hidden only when all three parts have changed, the parent index below when the
  // place or natal part has. The stored numbers stay and show again once the flags are cleared.
  if (PlacePart.Changed && NatalPart.Changed && ProgPart.Changed) return -1;
  return ChartIndex;
}

int TChartInfo::GetParentChartIndex() const {
  if (PlacePart.Changed || NatalPart.Changed) return -1;
  return ParentChartIndex;
}

// Answers the value before the step: -100, then -101. Counting down from there keeps clear of -1,
// the mark for no index.
int TChartInfo::GetNewVirtualIndex() { return VirtualIndexCounter--; }

void TChartInfo::SetStorageChartType(TStorageChartType v) {
  // Storage type 2 is final for this setter and also freezes the mark in
  // setMarkedForDynamicChange, so the mark must be set before the type becomes 2.
  if (StorageChartType == 2) return;
  StorageChartType = v;
}

void TChartInfo::setMarkedForDynamicChange(bool v) {
  if (StorageChartType == 2) return;
  MarkedForDynamicChange = v;
}

bool TChartInfo::ContainMarkedForDynamicChange() const {
  // A composite ignores its own mark and asks the records linked after it; one marked member is
  // enough, and an empty chain gives false.
  if (GeneralChartType != gctComposite) return MarkedForDynamicChange;
  for (const TChartInfo* m = NextChartInfo; m; m = m->NextChartInfo)
    if (m->MarkedForDynamicChange) return true;
  return false;
}
