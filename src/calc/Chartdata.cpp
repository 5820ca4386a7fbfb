/*
 * Builds and tears down the pair of a chart input and its computed chart and keeps them linked:
 * the computed chart points at the input, and both point back at the document that owns them.
 * Methods that replace or extend the input hand the chain head to the computed chart and set the
 * owner again. Copying and destruction begin by switching both parts to refresh-later.
 */
#include "calc/Chartdata.h"

#include <stdexcept>

#include "core/Chartinfochain.h"
#include "core/Displog.h"

TChartData::TChartData(TComponent* owner) : TComponent(owner) {
  FChartInfo = new TChartInfo(nullptr);
  FChartInfo->setOwnerChartData(this);
  FChartObjects = new TChartObjects(nullptr, FChartInfo, false);
  FChartObjects->setOwnerChartData(this);
}

TChartData::TChartData(TComponent* owner, bool refreshLater) : TComponent(owner) {
  FChartInfo = new TChartInfo(nullptr);
  FChartInfo->SetRefreshLater(refreshLater);
  FChartInfo->setOwnerChartData(this);
  FChartObjects = new TChartObjects(nullptr, FChartInfo, refreshLater);
  FChartObjects->setOwnerChartData(this);
}

TChartData::TChartData(TComponent* owner, TChartInfo* info, TChartObjects* objects) : TComponent(owner) {
  // Ownership passes even on failure: whichever part was given is deleted before the throw, so the
  // caller must not free either of them afterwards.
  if (!info || !objects) {
    delete objects;
    delete info;
    throw std::invalid_argument("TChartData needs a chart input and a computed chart");
  }
  FChartInfo = info;
  FChartObjects = objects;
  if (objects->getChartInfo() != info) objects->setChartInfo(info);
  FChartInfo->setOwnerChartData(this);
  FChartObjects->setOwnerChartData(this);
}

TChartData::~TChartData() {
  try {
    SetRefreshLater(true);
  } catch (...) {
  }
  try {
    // The computed chart goes first because its destructor calls setChartInfo(nullptr), and at
    // that moment the input still exists.
    delete FChartObjects;
  } catch (...) {
  }
  FChartObjects = nullptr;
  try {
    delete FChartInfo;
  } catch (...) {
  }
  FChartInfo = nullptr;
}

TChartData* TChartData::CreateChartData() { return new TChartData(nullptr, true); }

TChartData* TChartData::CreateChartData(TChartData* source) {
  TChartData* d = CreateChartData();
  if (source) CopyChartData(d, source);
  return d;
}

TStorageChartType TChartData::GetStorageChartType() const {
  return FChartInfo ? FChartInfo->GetStorageChartType() : 0;
}

void TChartData::SetStorageChartType(TStorageChartType v) {
  if (FChartInfo) FChartInfo->SetStorageChartType(v);
}

bool TChartData::GetUseCompositeAxes() const { return FChartInfo ? FChartInfo->ComputPart.UseCompositeAxes : true; }

void TChartData::SetUseCompositeAxes(bool v) {
  if (FChartInfo) FChartInfo->ComputPart.UseCompositeAxes = v;
}

bool TChartData::GetRefreshLater() const {
  // True only when both parts have the flag, so a document whose parts disagree reads as false.
  return FChartInfo && FChartObjects && FChartInfo->GetRefreshLater() && FChartObjects->GetRefreshLater();
}

void TChartData::SetRefreshLater(bool v) {
  if (FChartInfo && v != FChartInfo->GetRefreshLater()) FChartInfo->SetRefreshLater(v);
  if (FChartObjects && v != FChartObjects->GetRefreshLater()) FChartObjects->SetRefreshLater(v);
}

void TChartData::CreateNewChartInfo() {
  delete FChartInfo;
  // Cleared before the allocation, so that if it throws, the destructor does not delete the old
  // input a second time.
  FChartInfo = nullptr;
  if (FChartObjects) FChartObjects->setChartInfo(nullptr);
  FChartInfo = new TChartInfo(nullptr);
  if (FChartObjects) FChartObjects->setChartInfo(FChartInfo);
  FChartInfo->setOwnerChartData(this);
}

void TChartData::AddChartInfo(TChartInfo* info) {
  if (info && info != FChartInfo) {
    delete FChartInfo;
    FChartInfo = info;
  }
  if (!FChartInfo) return;
  if (FChartObjects && FChartObjects->getChartInfo() != FChartInfo) FChartObjects->setChartInfo(FChartInfo);
  FChartInfo->setOwnerChartData(this);
}

// A plain input ends up third in the chain: new composite head, dynamic member, old input. An
// existing composite keeps its head and gets the member at its tail. Other families return null
// with nothing changed. The returned member stays part of the chain, so the caller must not delete
// it.
TChartInfo* TChartData::MakeCompositeClock() {
  if (!FChartInfo) return nullptr;
  TGeneralChartType family = FChartInfo->GetGeneralChartType();
  TChartInfo* member = nullptr;
  if (family <= gctProgressions) {
    TChartInfo* head = new TChartInfo(nullptr);
    head->SetGeneralChartType(gctComposite);
    head->SetChartType(ctContactComposite);
    member = new TChartInfo(nullptr);
    head->setNextChartInfo(member);
    member->setMarkedForDynamicChange(true);
    member->setNextChartInfo(FChartInfo);
    FChartInfo = head;
  } else if (family == gctComposite) {
    TChartInfo* last = FChartInfo;
    while (last->getNextChartInfo()) last = last->getNextChartInfo();
    member = new TChartInfo(nullptr);
    last->setNextChartInfo(member);
    member->setMarkedForDynamicChange(true);
  } else {
    return nullptr;
  }
  member->SetFirstName("Obecna");
  member->SetLastName("chwila (dyn.)");
  if (FChartInfo->GetSimpleChainCount() > 2) {
    FChartInfo->StrcatCompositeName();
    FChartInfo->SetFirstName("Zegar kontaktowy: ");
  } else {
    FChartInfo->StrcatTwoPersonCompositeName();
  }
  FChartInfo->setOwnerChartData(this);
  if (FChartObjects) FChartObjects->setChartInfo(FChartInfo);
  return member;
}

void TChartData::CopyChartData(TChartData* target, TChartData* source) {
  if (!target || !source || target == source) return;
  bool keep = target->GetRefreshLater();
  target->SetRefreshLater(true);
  TChartInfoChain::CopyChartInfoChain(target->FChartInfo, source->FChartInfo);
  *target->FChartObjects = *source->FChartObjects;
  // The assignment above also copied the source's refresh-later flag into the computed chart, so
  // it is switched on again before the input is attached.
  target->SetRefreshLater(true);
  // Assignment does not carry over the source's input pointer; the target's computed chart must be
  // tied to the target's own chain.
  target->FChartObjects->setChartInfo(target->FChartInfo, false);
  target->SetRefreshLater(keep);
}

namespace Chartdata {
void Register() {}
}  // namespace Chartdata
