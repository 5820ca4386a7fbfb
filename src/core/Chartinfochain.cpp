// Chains of chart inputs: links, insertion, removal, copies and the chain helpers.
#include "core/Chartinfochain.h"

#include "core/Displog.h"
#include "platform/HostClock.h"
#include "platform/Messages.h"

namespace {

// Only reports. Callers must return by themselves and leave both records unchanged.
void RefuseInsertion() {
  host::ShowMessage("ERROR", "Inserting TChartInfo from another chain is not supported!");
}

// Composites are left out because their data sits in the members linked behind them; callers deal
// with those separately or skip them.
bool IsChangeableFamily(TGeneralChartType f) {
  return f == gctDirections || f == gctSingle || f == gctProgressions;
}

}  // namespace

// ---- Links inside the record -------------------------------------------------------------

bool TChartInfo::IsInSameChain(const TChartInfo* c) const {
  // Links can be followed from any record of the chain, so the answer does not depend on where the
  // call starts. Null belongs to no chain.
  if (!c) return false;
  const TChartInfo* head = this;
  // The walk back compares each record before leaving it but stops at the head without comparing
  // it. The forward walk then starts at the head and also reaches the records behind this one.
  while (head->PrevChartInfo) {
    if (head == c) return true;
    head = head->PrevChartInfo;
  }
  for (const TChartInfo* r = head; r; r = r->NextChartInfo)
    if (r == c) return true;
  return false;
}

void TChartInfo::setNextChartInfo(TChartInfo* c) {
  // Three cases: with no follower, c is attached; with a follower, c is inserted in between; null
  // cuts the chain here. None of them deletes a record.
  if (!NextChartInfo) {
    if (!c) return;
    // A record that is already linked, or one of this chain, would corrupt the links.
    if (c->PrevChartInfo || IsInSameChain(c)) {
      RefuseInsertion();
      return;
    }
    // c may bring its own followers along in this case, as only its back link was checked.
    // Insertion before an existing follower is stricter and takes a lone record.
    NextChartInfo = c;
    c->PrevChartInfo = this;
  } else if (c) {
    InsertChartInfoIntoChain(c);
  } else {
    // Clears the forward link alone. The former follower still points back here, which is why
    // RemoveChartFromChain checks both directions.
    NextChartInfo = nullptr;
  }
}

void TChartInfo::InsertChartInfoIntoChain(TChartInfo* c) {
  if (!c) return;
  // A follower on c is refused because the insertion overwrites c's NextChartInfo, which would
  // lose the rest of its chain.
  if (c->NextChartInfo || c->PrevChartInfo || c == this) {
    RefuseInsertion();
    return;
  }
  try {
    // The old follower must be connected to c before NextChartInfo is overwritten below, or it
    // could no longer be reached. Inserting C into A, B gives A, C, B.
    if (NextChartInfo) {
      NextChartInfo->PrevChartInfo = c;
      c->NextChartInfo = NextChartInfo;
    }
    c->PrevChartInfo = this;
    NextChartInfo = c;
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfo::InsertChartInfoIntoChain(TChartInfo* info) --> Inserting TChartInfo failed!");
  }
}

void TChartInfo::RemoveChartFromChain() {
  // Unlinks the record and then deletes it, so it must have been created with new, and the caller
  // must not use the pointer afterwards.
  try {
    if (PrevChartInfo) {
      TChartInfo* p = PrevChartInfo;
      PrevChartInfo = nullptr;
      // The neighbours are joined only if the predecessor still points here. After a cut by
      // setNextChartInfo(nullptr) the predecessor may have another follower, and writing to it
      // would drop that one.
      if (p->NextChartInfo == this) {  // not when already cut from p
        TChartInfo* n = NextChartInfo;
        if (n) n->PrevChartInfo = p;
        p->NextChartInfo = n;
        // Both links are null by the time the record is deleted, so its destructor does not see
        // neighbours that stay in the chain.
        NextChartInfo = nullptr;
      }
    }
    delete this;
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::RemoveChartFromChain() --> Removing TChartInfo from chain failed!");
  }
}

void TChartInfo::ClearChartInfosChain() {
  try {
    // The observers are told before any record is deleted, so they can let go of their pointers.
    // The loop runs over a copy, so a callback that changes ArrayChartObjects does not disturb the
    // iteration.
    std::vector<IChartInfoObserver*> charts = ArrayChartObjects;
    for (IChartInfoObserver* c : charts)
      if (c) c->ChartInfoReleaseChain();
    // Tail first.
    while (NextChartInfo) {
      // Looks up the tail anew each round. Removing it clears the predecessor's NextChartInfo,
      // which is what ends the loop, so back links must be intact. This record itself survives.
      TChartInfo* last = NextChartInfo;
      while (last->NextChartInfo) last = last->NextChartInfo;
      last->RemoveChartFromChain();
    }
  } catch (...) {
    utl_AddErrLogLine("TChartInfo::ClearChartInfosChain() --> Deleting linked NextChartInfo failed!");
  }
}

int TChartInfo::GetSimpleChainCount() const {
  int n = 0;
  // Counts the followers and not this record: in A, B, C the result is 2 for A, 1 for B and 0 for
  // C.
  for (const TChartInfo* r = NextChartInfo; r; r = r->NextChartInfo) ++n;
  return n;
}

// ---- Copies --------------------------------------------------------------------------------

TChartInfo& TChartInfo::operator=(const TChartInfo& source) {
  // Neither chain link is assigned here, so the target keeps its place in its own chain.
  // AddAnotherChartInfoChain relies on that when it links a new record before filling it.
  if (&source == this) return *this;
  GeneralChartType = source.GeneralChartType;
  ChartType = source.ChartType;
  SecondaryChartType = source.SecondaryChartType;
  IsSubTypeForPlace = source.IsSubTypeForPlace;
  RoundTimeValue = source.RoundTimeValue;
  EstimatedErrorBefore = source.EstimatedErrorBefore;
  EstimatedErrorAfter = source.EstimatedErrorAfter;
  ChartJD = source.ChartJD;
  Zapis = source.Zapis;

  // A changed source does not pass on its ChartIndex, so the copy gets -1 instead of posing as the
  // stored chart. A single chart loses its parent indexes as well.
  if (source.GetRecordChanged()) {
    ChartIndex = -1;
    if (source.GeneralChartType == gctSingle) {
      ParentChartIndex = -1;
      ParentChartIndexOrigin = -1;
    }
  } else {
    ChartIndex = source.ChartIndex;
    ParentChartIndex = source.ParentChartIndex;
    ParentChartIndexOrigin = source.ParentChartIndexOrigin;
  }

  ChartIndexOriginDB = source.ChartIndexOriginDB;
  AutoChangeChart = source.AutoChangeChart;
  RefreshLater = source.RefreshLater;
  UpdateLocked = source.UpdateLocked;
  StorageChartType = source.StorageChartType;
  MarkedForDynamicChange = source.MarkedForDynamicChange;
  // Set to 1 whatever the source holds, because the target's data has just been replaced.
  RecChangedForRecompute = 1;
  TimeZoneIdx = source.TimeZoneIdx;

  CurrentBasics = source.CurrentBasics;
  PlacePart = source.PlacePart;
  NatalPart = source.NatalPart;
  ProgPart = source.ProgPart;
  ComputPart = source.ComputPart;
  return *this;
}

bool TChartInfo::UpdateChartInList(TChartInfo* updated) {
  if (!updated) return false;
  // A lock on either side blocks the update before any data is compared.
  if (UpdateLocked || updated->UpdateLocked) return false;
  TGeneralChartType uf = updated->GeneralChartType;
  if (!IsChangeableFamily(uf) && ChartType != ctTransit) return false;
  // Natal data flows from a single chart into single, progressed or directed records.
  // UpdateNatalData then decides by index whether both belong to the same chart.
  if (IsChangeableFamily(GeneralChartType) && uf == gctSingle)
    return UpdateNatalData(updated, this);
  if (GeneralChartType == gctComposite) {
    bool result = false;
    // A composite is updated through its members. The loop does not stop at the first match, so a
    // chart that occurs twice is refreshed in both places.
    for (TChartInfo* m = NextChartInfo; m; m = m->NextChartInfo)
      if (IsChangeableFamily(m->GeneralChartType) && uf == gctSingle)
        result = UpdateNatalData(updated, m);
    return result;
  }
  return false;
}

bool TChartInfo::UpdateNatalData(TChartInfo* updated, TChartInfo* target) {
  if (!updated || !target) return false;
  int a = updated->ChartIndexOriginDB;
  // A single target is matched by its own index, a derived one by that of its parent. An updated
  // chart with index 12 thus reaches a progression whose ParentChartIndexOrigin is 12.
  int b = target->GeneralChartType == gctSingle ? target->ChartIndexOriginDB
                                                : target->ParentChartIndexOrigin;
  // Both indexes must be positive; otherwise two records holding -1 would count as the same chart.
  if (!(a > 0 && b > 0 && a == b)) return false;
  target->SetNatalJD(updated->GetChartJD());
  target->CurrentBasics = updated->CurrentBasics;
  target->NatalPart = updated->NatalPart;
  target->ComputPart = updated->ComputPart;
  // Comes after the parts are copied so that it works on the new data.
  target->SetJulian();
  return true;
}

bool TChartInfo::UpdateProgressData(TChartInfo* updated, TChartInfo* target) {
  if (!updated || !target) return false;
  int p = updated->GetParentChartIndex();
  int q = target->GetParentChartIndex();
  // Here both sides are matched by parent index, again positive only. ProgPart is replaced while
  // names and NatalPart stay as they are.
  if (!(p > 0 && q > 0 && p == q)) return false;
  target->setProgJD(updated->getProgJD());
  target->ProgPart = updated->ProgPart;
  target->SetJulian();
  return true;
}

// ---- Chain helpers --------------------------------------------------------------------------

void TChartInfoChain::CopyChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* LinkFromInfo) {
  if (!LinkToInfo || !LinkFromInfo) return;
  try {
    *LinkToInfo = *LinkFromInfo;
    // The head was assigned above; for a composite source its members are now appended as copies.
    // Followers that LinkToInfo already has are kept, and the copies go behind them.
    if (LinkFromInfo->getNextChartInfo()) AddAnotherChartInfoChain(LinkToInfo, LinkFromInfo, false);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfoChain::CopyChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* LinkFromInfo) "
        "--> failed!");
  }
}

TChartInfo* TChartInfoChain::AddAnotherChartInfoChain(TChartInfo* LinkToInfo,
                                                      TChartInfo* LinkFromInfo, bool link_mode) {
  if (!LinkToInfo) return nullptr;
  TChartInfo* last = LinkToInfo;
  try {
    while (last->getNextChartInfo()) last = last->getNextChartInfo();
    // In link mode, or without a source, nothing is copied and the call serves to find the tail.
    if (link_mode || !LinkFromInfo) return last;
    // Copying a chain onto its own end would never finish.
    if (LinkToInfo->IsInSameChain(LinkFromInfo)) {
      utl_AddErrLogLine(
          "TChartInfoChain::AddAnotherChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* "
          "LinkFromInfo, bool link_mode) --> a chain cannot be appended to itself!");
      return last;
    }
    if (LinkFromInfo->GetGeneralChartType() == gctComposite) {
      // Copies the members but not the composite record itself, which CopyChartInfoChain assigns
      // separately.
      for (TChartInfo* m = LinkFromInfo->getNextChartInfo(); m; m = m->getNextChartInfo()) {
        TChartInfo* copy = new TChartInfo();
        // Linked before it is filled: the chain then holds the new record even if the assignment
        // throws, and ClearChartInfosChain can delete it.
        last->setNextChartInfo(copy);
        *copy = *m;
        last = copy;
      }
    } else {
      // A source that is not a composite contributes this one record; its followers are not
      // visited.
      TChartInfo* copy = new TChartInfo();
      last->setNextChartInfo(copy);
      *copy = *LinkFromInfo;
      if (LinkFromInfo->GetRecordChanged()) copy->SetChartIndex(-1);
      last = copy;
    }
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfoChain::AddAnotherChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* "
        "LinkFromInfo, bool link_mode) --> failed!");
  }
  return last;
}

bool TChartInfoChain::IsDynTransitAlreadyInChain(TChartInfo* info) {
  // Looks at the members of a composite and needs both the mark and the transit kind on the same
  // one. A marked record that is not in a composite gives false.
  if (!info || info->GetGeneralChartType() != gctComposite) return false;
  for (TChartInfo* m = info->getNextChartInfo(); m; m = m->getNextChartInfo())
    if (m->getMarkedForDynamicChange() && m->GetChartType() == ctTransit) return true;
  return false;
}

void TChartInfoChain::CopyProgPartChain(TChartInfo* LinkToInfo, TChartInfo* SourceChartInfo,
                                        bool SetChartType) {
  if (!LinkToInfo || !SourceChartInfo) return;
  try {
    // The composite head keeps its own kind even when SetChartType is true; its members below
    // still take the kind from the source.
    bool s = LinkToInfo->GetGeneralChartType() == gctComposite ? false : SetChartType;
    CopyProgressData(SourceChartInfo, LinkToInfo, s);
    for (TChartInfo* m = LinkToInfo->getNextChartInfo(); m; m = m->getNextChartInfo())
      CopyProgressData(SourceChartInfo, m, SetChartType);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfoChain::CopyProgPartChain(TChartInfo* LinkToInfo, TChartInfo* SourceChartInfo, "
        "bool SetChartType) --> failed!");
  }
}

void TChartInfoChain::CopyProgressData(TChartInfo* source, TChartInfo* target, bool setChartType) {
  if (!source || !target) return;
  try {
    // The kind is optional, so a caller can move the progressed date alone. Person, place and
    // natal fields are not assigned here.
    if (setChartType) target->SetChartType(source->GetChartType());
    target->setProgCalendType(source->getProgCalendType());
    target->setProgYear(source->getProgYear());
    target->setProgMonth(source->getProgMonth());
    target->setProgDay(source->getProgDay());
    target->setProgHour(source->getProgHour());
    target->setProgMinute(source->getProgMinute());
    target->setProgSecond(source->getProgSecond());
    target->setProgSummerTime(source->getProgSummerTime());
  } catch (...) {
    utl_AddErrLogLine("TChartInfoChain::CopyProgressData(...) --> failed!");
  }
}

void TChartInfoChain::AssignProgressDateToTransitData(TChartInfo* info) {
  if (!info) return;
  try {
    TGeneralChartType f = info->GetGeneralChartType();
    // A composite is left untouched, and so are its members, because this routine does not walk
    // the chain.
    if (!IsChangeableFamily(f)) return;
    info->SetCalendarType(info->getProgCalendType());
    info->SetYear(info->getProgYear());
    info->SetMonth(info->getProgMonth());
    info->SetDay(info->getProgDay());
    info->SetHour(info->getProgHour());
    info->SetMinute(info->getProgMinute());
    info->SetSecond(info->getProgSecond());
    info->SetSummerTime(info->getProgSummerTime());
    // Done last, and from the family read at the start. As a single chart the record is read
    // through NatalPart by ShownDate, which now holds the former progressed date.
    if (f == gctProgressions || f == gctDirections) info->SetGeneralChartType(gctSingle);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartInfoChain::AssignProgressDateToTransitData(TChartInfo* info) --> failed!");
  }
}

void TChartInfoChain::AssignTransitDateToProgressDate(TChartInfo* info) {
  // Source and target may be the same record because the copy reads base fields and writes
  // progressed ones, so no value is overwritten before it is read.
  CopyTransitDateToProgressDate(info, info);
}

void TChartInfoChain::CopyNatalDataToNatalData(TChartInfo* from, TChartInfo* to) {
  // Moves date, time, place, zone, calendar and summer time. Names, kind and chart indexes are not
  // part of it.
  if (!from || !to) return;
  to->SetYear(from->GetYear());
  to->SetMonth(from->GetMonth());
  to->SetDay(from->GetDay());
  to->SetHour(from->GetHour());
  to->SetMinute(from->GetMinute());
  to->SetSecond(from->GetSecond());
  to->SetTownName(from->GetTownName());
  to->SetLongitude(from->GetLongitude());
  to->SetLatitude(from->GetLatitude());
  to->SetTimeZone(from->GetTimeZone());
  to->SetCalendarType(from->GetCalendarType());
  to->SetSummerTime(from->GetSummerTime());
}

void TChartInfoChain::CopyTransitDateToProgressDate(TChartInfo* from, TChartInfo* to) {
  // Carries date, time, calendar and summer time but no place or time zone, so the target keeps
  // its own.
  if (!from || !to) return;
  to->setProgYear(from->GetYear());
  to->setProgMonth(from->GetMonth());
  to->setProgDay(from->GetDay());
  to->setProgHour(from->GetHour());
  to->setProgMinute(from->GetMinute());
  to->setProgSecond(from->GetSecond());
  to->setProgCalendType(from->GetCalendarType());
  to->setProgSummerTime(from->GetSummerTime());
}

void TChartInfoChain::CopyProgDateToProgDate(TChartInfo* from, TChartInfo* to) {
  if (!from || !to) return;
  to->setProgYear(from->getProgYear());
  to->setProgMonth(from->getProgMonth());
  to->setProgDay(from->getProgDay());
  to->setProgHour(from->getProgHour());
  to->setProgMinute(from->getProgMinute());
  to->setProgSecond(from->getProgSecond());
  to->setProgCalendType(from->getProgCalendType());
  to->setProgSummerTime(from->getProgSummerTime());
}

namespace {

void SetProgressedToNow(TChartInfo* r, const host::LocalNow& now) {
  // Summer time is stored as a number: 1.0 while it is in force, otherwise 0.0.
  r->setProgSummerTime(now.summerTimeNow ? 1.0 : 0.0);
  r->setProgYear(now.year);
  r->setProgMonth(now.month);
  r->setProgDay(now.day);
  r->setProgHour(now.hour);
  r->setProgMinute(now.minute);
  r->setProgSecond(now.second);
  r->setProgCalendType(AUTO);
}

}  // namespace

bool TChartInfoChain::AssignNewProgData(TChartInfo* info, TChartType kind) {
  if (!info) return false;
  // The clock is read once and the value passed on, so the members of a composite get the same
  // second even if the loop takes time.
  host::LocalNow now = host::TheClock().Now();
  bool composite = info->GetGeneralChartType() == gctComposite;
  // A composite must keep its family, since its members are found through it. They are turned into
  // progressions one by one below.
  if (!composite) info->SetGeneralChartType(gctProgressions);
  info->setAutoChangeChart(false);
  info->SetIsSubTypeForPlace(false);
  if (composite) {
    // The composite takes the new kind as its secondary one and keeps ChartType, while its members
    // take it as their ChartType.
    info->setSecondaryChartType(kind);
    for (TChartInfo* m = info->getNextChartInfo(); m; m = m->getNextChartInfo()) {
      m->SetGeneralChartType(gctProgressions);
      m->SetChartType(kind);
      SetProgressedToNow(m, now);
      m->SetJulian();
    }
  } else {
    info->SetChartType(kind);
    SetProgressedToNow(info, now);
    info->SetJulian();
  }
  // Also covers the composite head, which the member loop does not reach.
  info->SetJulian();
  return true;
}

bool TChartInfoChain::AssignNewProgData(TChartInfo* info, const TCInfoPartProgress& progress,
                                        TChartType kind) {
  if (!info) return false;
  if (info->GetGeneralChartType() == gctComposite) {
    info->setSecondaryChartType(kind);
    // Unlike the overload that uses the clock, this one also gives the composite head the
    // progressed part, and it leaves the families of head and members unchanged.
    info->ProgPart = progress;
    for (TChartInfo* m = info->getNextChartInfo(); m; m = m->getNextChartInfo()) {
      m->SetChartType(kind);
      m->ProgPart = progress;
      m->SetJulian();
    }
  } else {
    info->SetChartType(kind);
    info->ProgPart = progress;
  }
  // Runs after ProgPart is in place, for the head of a composite and for a lone record alike.
  info->SetJulian();
  return true;
}
