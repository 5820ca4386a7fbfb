/*
 * Keeps the layout model of a wheel built from belts: the belts, one pair record for every two of
 * them, and a shared record for the wheel-wide circles. A pair is found by the positions of its
 * belts, so adding, inserting or removing a belt also brings the pair list up to date and hands
 * the belts' charts to the pairs again. Layout set-up first chooses a colour set from the wheel's
 * flags and then a built-in design from the belt count. The switch setters write into the belts
 * and then invalidate the wheel.
 */
#include "AstroGraph/multiwheel/Multiwheeldims.h"

#include <algorithm>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "platform/Messages.h"

namespace {
const char* const kUnexpected = "Unexpected error";
}

// The wheel may be null: the model then takes ShowAspects from its shared record, and no colours
// or built-in layout are applied.
TMultiWheelDims::TMultiWheelDims(TMultiWheel* wheel) {
  try {
    BeltList = new std::vector<TWheelBeltDims*>();
    PairList = new std::vector<TComparePairDims*>();
    Wheel = wheel;
    BaseDims = new TBaseChartDims(wheel);
    // The wheel adopts this record only if it has none yet. Ownership stays here, which is why the
    // destructor takes the pointer back.
    if (wheel && !wheel->BCDims) wheel->BCDims = BaseDims;
    // A new model starts with belt 0 and no pairs. Inside a constructor the virtual call runs this
    // class's own version, not an override.
    AddNewWheelBeltDims();
    ShowAspects = wheel ? wheel->GetShowAspects() : BaseDims->ShowAspects;
    SeparateHouses = true;
    InitAllChartDimsLayouts();
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::TMultiWheelDims(...) --> unidentified error!", true);
  }
}

TMultiWheelDims::~TMultiWheelDims() {
  try {
    // Clear the wheel's pointer before the record is freed, but only if it is this record: the
    // wheel may hold another one, which must stay.
    if (Wheel && Wheel->BCDims == BaseDims) Wheel->BCDims = nullptr;
    delete BaseDims;
    BaseDims = nullptr;
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::~TMultiWheelDims() --> failed deleting 'TBaseChartDims' object!", false);
  }
  try {
    // Pairs hold pointers to belts, so they go before the belts. This block has its own try, so an
    // exception while freeing the shared record does not keep the lists from being freed.
    ClearCompareChartDims();
    while (BeltList && !BeltList->empty()) {
      TWheelBeltDims* last = BeltList->back();
      last->SetChartObjects(nullptr);
      BeltList->pop_back();
      delete last;
    }
    delete BeltList;
    BeltList = nullptr;
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::~TMultiWheelDims() --> failed deleting 'TWheelBeltDims' list!", true);
  }
}

TMultiWheelDims& TMultiWheelDims::operator=(const TMultiWheelDims& source) {
  if (this == &source) return *this;
  ShowAspects = source.ShowAspects;
  SeparateHouses = source.SeparateHouses;
  // Belts are matched by position and surplus ones stay as they were: copying a model of 2 belts
  // into one of 3 changes belts 0 and 1.
  const int n = std::min(GetNumberOfWheels(), source.GetNumberOfWheels());
  for (int i = 0; i < n; ++i) *GetWheelBeltDims(i) = *source.GetWheelBeltDims(i);
  if (BaseDims && source.BaseDims) *BaseDims = *source.BaseDims;
  return *this;
}

void TMultiWheelDims::Assign(TLayoutPersistent* source) {
  // The cast gives null for a null source or another layout class, and the call then changes
  // nothing.
  if (auto* model = dynamic_cast<TMultiWheelDims*>(source)) *this = *model;
}

void TMultiWheelDims::InvalidateWheel() {
  if (Wheel) Wheel->Invalidate();
}

void TMultiWheelDims::InvalidateIfAuto() {
  if (Wheel && Wheel->AutoDimsUpdate) Wheel->Invalidate();
}

// --- Belts ---

TWheelBeltDims* TMultiWheelDims::GetWheelBeltDims(int i) const {
  if (!BeltList || i < 0 || i >= static_cast<int>(BeltList->size())) return nullptr;
  return (*BeltList)[i];
}

void TMultiWheelDims::SetWheelBeltDims(int i, TWheelBeltDims* source) {
  TWheelBeltDims* belt = GetWheelBeltDims(i);
  if (belt && source) *belt = *source;
}

int TMultiWheelDims::GetNumberOfWheels() const {
  return BeltList ? static_cast<int>(BeltList->size()) : 0;
}

void TMultiWheelDims::SetNumberOfWheels(int n) {
  // The belt count only grows here. A smaller or equal number is ignored; belts are taken away
  // through RemoveChartDims.
  if (n <= 0 || n <= GetNumberOfWheels()) return;
  // The number to add is fixed before the loop, so an add that fails and returns null cannot make
  // it run forever.
  for (int k = n - GetNumberOfWheels(); k > 0; --k) AddNewWheelBeltDims();
  InitAllChartDimsLayouts();
}

TWheelBeltDims* TMultiWheelDims::AddNewWheelBeltDims() {
  try {
    if (!BeltList) BeltList = new std::vector<TWheelBeltDims*>();
    auto* belt = new TWheelBeltDims(Wheel);
    BeltList->push_back(belt);
    // An appended belt leaves the earlier positions alone, so SetNumberOfPairs can carry the old
    // pairs' settings over. Going from 2 to 3 belts keeps pair (0,1) at position 0 and adds (0,2)
    // and (1,2).
    SetNumberOfPairs(GetNumberOfWheels());
    InitCompareWheelsAspects();
    InitComparePairPlaneTypes();
    return belt;
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::AddNewWheelBeltDims() --> failed adding new 'TWheelBeltDims' to list! "
        "[msg showed]",
        false);
    host::ShowMessage(kUnexpected, "TMultiWheelDims::AddWheelBeltDims() failed!");
    return nullptr;
  }
}

TWheelBeltDims* TMultiWheelDims::InsertNewWheelBeltDims(int position) {
  TWheelBeltDims* belt = nullptr;
  try {
    belt = new TWheelBeltDims(Wheel);
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::InsertNewWheelBeltDims(int position) --> inserting new "
        "'TWheelBeltDims' to list at position " +
            std::to_string(position) + "failed!",
        false);
    host::ShowMessage(kUnexpected, "TMultiWheel::InsertNewWheelBeltDims(int position) failed!");
    return nullptr;
  }
  return InsertWheelBeltDims(position, belt);
}

// The list takes ownership of the belt. No built-in design is applied here, unlike in
// SetNumberOfWheels.
TWheelBeltDims* TMultiWheelDims::InsertWheelBeltDims(int position, TWheelBeltDims* belt) {
  if (!belt) return nullptr;
  try {
    if (!BeltList) BeltList = new std::vector<TWheelBeltDims*>();
    // A position outside the list means append. With 2 belts, position 1 moves the old belt 1 to
    // 2, while -1 or 2 puts the new belt at the end.
    if (position < 0 || position >= static_cast<int>(BeltList->size()))
      BeltList->push_back(belt);
    else
      BeltList->insert(BeltList->begin() + position, belt);
    // Pairs name belts by position: rebuild them so none refers to a moved belt.
    RebuildPairs();
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::InsertWheelBeltDims(int position, TWheelBeltDims* AWheelBeltDims) "
        "--> failed! [msg showerd]",
        false);
    host::ShowMessage(kUnexpected,
                      "TMultiWheel::InsertWheelBeltDims(int position, TWheelBeltDims* "
                      "AWheelBeltDims) failed!");
  }
  return belt;
}

void TMultiWheelDims::RemoveChartDims(TWheelBeltDims* belt) {
  try {
    if (!BeltList || !belt) return;
    // Looked up by pointer, so a belt that is not in this list is neither removed nor deleted.
    auto it = std::find(BeltList->begin(), BeltList->end(), belt);
    if (it == BeltList->end()) return;
    BeltList->erase(it);
    // No pair may keep pointing at the belt about to be freed.
    RebuildPairs();
    delete belt;
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::RemoveChartDims(TWheelBeltDims* AWheel) --> failed! [msg showed]",
                      false);
    host::ShowMessage(kUnexpected, "TMultiWheelDims::RemoveChartDims failed!");
  }
}

void TMultiWheelDims::RebuildPairs() {
  // Clearing first makes SetNumberOfPairs start from nothing. It would otherwise copy settings by
  // position, and once a belt has moved these belong to other belts. Pair settings are therefore
  // lost on insert and remove.
  ClearCompareChartDims();
  SetNumberOfPairs(GetNumberOfWheels());
  InitCompareWheelsAspects();
  InitComparePairPlaneTypes();
}

// --- Pairs ---

int TMultiWheelDims::GetNumberOfPairs() const {
  return PairList ? static_cast<int>(PairList->size()) : 0;
}

TComparePairDims* TMultiWheelDims::GetMWheelsList(int i) const {
  if (!PairList || i < 0 || i >= static_cast<int>(PairList->size())) return nullptr;
  return (*PairList)[i];
}

TComparePairDims* TMultiWheelDims::GetMWheelBeltDims(int i, int j) const {
  // The order of the two belts does not matter, and equal numbers give null. For (2,1), a is 1 and
  // b is 2, so PairPosition gives 2 * 1 / 2 + 1 = 2, the third pair.
  const int a = std::min(i, j), b = std::max(i, j);
  if (a < 0 || a >= b || b >= GetNumberOfWheels() || GetNumberOfPairs() == 0) return nullptr;
  return GetMWheelsList(PairPosition(a, b));
}

void TMultiWheelDims::SetMWheelBeltDims(int i, int j, TComparePairDims* source) {
  TComparePairDims* pair = GetMWheelBeltDims(i, j);
  if (pair && source) *pair = *source;
}

// Takes the number of belts, not of pairs: 4 belts give 4 * 3 / 2 = 6 pairs, and 0 or 1 belt gives
// an empty list.
void TMultiWheelDims::SetNumberOfPairs(int n) {
  const int target = n >= 2 ? n * (n - 1) / 2 : 0;
  // With the right count already there the pairs are left alone, even if belts changed places;
  // RebuildPairs clears the list first for that case.
  if (PairList && GetNumberOfPairs() == target) return;
  auto* fresh = new std::vector<TComparePairDims*>();
  int a = 0, b = 1;
  for (int k = 0; k < target; ++k) {
    auto* pair = new TComparePairDims(Wheel, GetWheelBeltDims(a), GetWheelBeltDims(b));
    pair->FirstBeltIndex = a;
    pair->SecondBeltIndex = b;
    fresh->push_back(pair);
    // Walks the pairs as (0,1), (0,2), (1,2), (0,3) and so on. This order must match PairPosition,
    // and it keeps old positions valid when a belt is appended.
    if (++a == b) {
      a = 0;
      ++b;
    }
  }
  // The old list must still be alive here, because its settings are copied by position. A null old
  // list counts as 0 pairs and is not read.
  const int keep = std::min(GetNumberOfPairs(), target);
  for (int i = 0; i < keep; ++i) *(*fresh)[i] = *(*PairList)[i];
  ClearCompareChartDims();
  PairList = fresh;
}

void TMultiWheelDims::ClearCompareChartDims() {
  try {
    if (!PairList) return;
    while (!PairList->empty()) RemoveCompareChartDims(PairList->back());
    delete PairList;
    PairList = nullptr;
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::ClearCompareChartDims() --> failed!", false);
  }
}

void TMultiWheelDims::RemoveCompareChartDims(TComparePairDims* pair) {
  try {
    if (!PairList || !pair) return;
    auto it = std::find(PairList->begin(), PairList->end(), pair);
    if (it == PairList->end()) return;
    PairList->erase(it);
    delete pair;
  } catch (...) {
    utl_AddErrLogLine(
        "TMultiWheelDims::RemoveCompareChartDims(TComparePairDims* ACompPair) --> failed! [msg "
        "showed]",
        false);
    host::ShowMessage(kUnexpected, "TMultiWheelDims::RemoveCompareChartDims() failed!");
  }
}

// Gives each pair's aspect object the charts its two belts hold at this moment; a missing belt
// gives null.
void TMultiWheelDims::InitCompareWheelsAspects() {
  if (!PairList) return;
  for (TComparePairDims* pair : *PairList) {
    if (!pair->FCompareAspects) continue;
    pair->FCompareAspects->SetR1(pair->FirstBelt ? pair->FirstBelt->ChartObjects : nullptr);
    pair->FCompareAspects->SetR2(pair->SecondBelt ? pair->SecondBelt->ChartObjects : nullptr);
  }
}

void TMultiWheelDims::InitComparePairPlaneTypes() {
  if (!PairList) return;
  for (TComparePairDims* pair : *PairList) pair->CustomizeOnPlaneTypeChange();
}

// --- Switches of all belts ---

void TMultiWheelDims::SetSeparateHouses(bool value) {
  SeparateHouses = value;
  InvalidateWheel();
}

bool TMultiWheelDims::GetShowAxesLines() {
  // Reads the active belt, though the setter writes to all belts. Without a wheel, belt 0 stands
  // in.
  TWheelBeltDims* belt = GetWheelBeltDims(Wheel ? Wheel->ActiveBelt : 0);
  return belt && belt->ShowAxesLines;
}

void TMultiWheelDims::SetShowAxesLines(bool value) {
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetShowAxesLines(value);
  InvalidateIfAuto();
}

bool TMultiWheelDims::GetShowSectorLines() {
  TWheelBeltDims* belt = GetWheelBeltDims(0);
  return belt && belt->GetShowSectorLines();
}

void TMultiWheelDims::SetShowSectorLines(bool value) {
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetShowSectorLines(value);
  InvalidateIfAuto();
}

bool TMultiWheelDims::GetColorHouseCusps() {
  TWheelBeltDims* belt = GetWheelBeltDims(0);
  return belt && belt->GetColorHouseCusps();
}

void TMultiWheelDims::SetColorHouseCusps(bool value) {
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetColorHouseCusps(value);
  InvalidateIfAuto();
}

bool TMultiWheelDims::GetShowAspects() {
  if (!Wheel) return ShowAspects;
  // With a wheel the active belt decides and the model's own flag is not consulted; an ActiveBelt
  // outside the list gives false.
  TWheelBeltDims* belt = GetWheelBeltDims(Wheel->ActiveBelt);
  return belt && belt->ShowAspects;
}

void TMultiWheelDims::SetShowAspects(bool value) {
  // Unlike the line switches, this changes just the active belt; the others keep their value. The
  // model's own flag is what GetShowAspects returns without a wheel.
  ShowAspects = value;
  if (!Wheel) return;
  if (TWheelBeltDims* belt = GetWheelBeltDims(Wheel->ActiveBelt)) belt->ShowAspects = value;
  Wheel->Invalidate();
}

// --- Layout and colour set-up ---

bool TMultiWheelDims::Belt0Harmonic() const {
  TWheelBeltDims* belt = GetWheelBeltDims(0);
  return belt && belt->GetHarmonicChart();
}

void TMultiWheelDims::InitAllChartDimsLayouts() {
  // Colours come first, so a colour set by the design below stays. No belts, or more than five,
  // get colours but no layout.
  InitChartColors();
  switch (GetNumberOfWheels()) {
    case 1: InitSingleChartDimsLayout(); break;
    case 2: InitDoubleChartDimsLayout(); break;
    case 3: InitTripleChartDimsLayout(); break;
    case 4: InitFourChartDimsLayout(); break;
    case 5: InitFiveChartDimsLayout(); break;
    default: break;
  }
}

void TMultiWheelDims::InitAllChartDimsColors() { InitChartColors(); }

void TMultiWheelDims::InitChartColors() {
  if (!Wheel) return;
  if (Wheel->ShowDesignedAreas) {
    SetDesignOnlyColors();
  } else if (Wheel->WhiteBackground) {
    if (Wheel->BlackAndWhite) SetBWWhiteBgColor(); else SetWhiteBgColor();
  } else {
    if (Wheel->BlackAndWhite) SetBWBlackBgColor(); else SetBlackBgColor();
  }
}

void TMultiWheelDims::InitSingleChartDimsLayout() {
  if (!Wheel || Wheel->ExternalWheelDesign) return;
  // The first match wins: a harmonic chart in belt 0 takes its own design even when aspects are
  // shown, and printing matters only if neither aspects nor rulership are shown.
  if (Belt0Harmonic())
    W1_SetHarmonicWheel();
  else if (Wheel->GetShowAspects() || Wheel->GetShowRulership())
    W1_SetStandardWheel();
  else if (Wheel->Printing)
    W1_SetStandardWheelVer2();
  else
    W1_SetStandardWheelWithNoAsp();
}

void TMultiWheelDims::InitDoubleChartDimsLayout() {
  if (!Wheel || Wheel->ExternalWheelDesign) return;
  if (Belt0Harmonic())
    W2_HarmonicWheel();
  else
    W2_InitializeCompareChartDims0();
}

void TMultiWheelDims::InitTripleChartDimsLayout() {
  if (!Wheel || Wheel->ExternalWheelDesign) return;
  if (Belt0Harmonic())
    W3_HarmonicWheel();
  else
    W3_InitializeChartDims1();
}

void TMultiWheelDims::InitFourChartDimsLayout() {
  if (!Wheel || Wheel->ExternalWheelDesign) return;
  W4_InitializeChartDims1();
}

void TMultiWheelDims::InitFiveChartDimsLayout() {
  if (!Wheel || Wheel->ExternalWheelDesign) return;
  W5_InitializeChartDims1();
}

void TMultiWheelDims::SetWhiteBgColor() {
  if (BaseDims) BaseDims->OutlineCircle = BaseDims->AspectsCircle = BaseDims->CenterMarkerCircle = clBlack;
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetWhiteBgColor();
}

void TMultiWheelDims::SetBlackBgColor() {
  if (BaseDims) BaseDims->OutlineCircle = BaseDims->AspectsCircle = BaseDims->CenterMarkerCircle = clWhite;
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetBlackBgColor();
}

void TMultiWheelDims::SetBWWhiteBgColor() {
  if (BaseDims) BaseDims->OutlineCircle = BaseDims->AspectsCircle = BaseDims->CenterMarkerCircle = clBlack;
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetBWWhiteBgColor();
}

void TMultiWheelDims::SetBWBlackBgColor() {
  if (BaseDims) BaseDims->OutlineCircle = BaseDims->AspectsCircle = BaseDims->CenterMarkerCircle = clWhite;
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetBWBlackBgColor();
}

void TMultiWheelDims::SetDesignOnlyColors() {
  // The shared record is not touched here, so the wheel-wide circles keep the colours they had.
  for (int i = 0; i < GetNumberOfWheels(); ++i) GetWheelBeltDims(i)->SetDesignOnlyColors();
}

void TMultiWheelDims::W1_SetWheelColors() {
  TWheelBeltDims* b = GetWheelBeltDims(0);
  if (!b || !BaseDims) return;
  b->AscColor = b->DscColor = b->MCColor = b->ICColor = clRed;
  for (TColor& c : b->CuspColors) c = clRed;
  b->PlanetDotsColor = clWhite;
  BaseDims->OutlineCircle = BaseDims->AspectsCircle = BaseDims->CenterMarkerCircle = clRed;
  BaseDims->OutlineKreski = clRed;
  BaseDims->AspectsKreski = clYellow;
  BaseDims->CenterMarkerKreski = clBlue;
  // Index k is the ring number the drawing code uses: 2 is the R30 ring, so it gets a yellow
  // circle and lime ticks.
  const TColor rings[8] = {clRed, clRed, clYellow, clRed, clRed, clYellow, clRed, clRed};
  const TColor ticks[8] = {clYellow, clBlue, clLime, clRed, clYellow, clWhite, clLime, clRed};
  for (int k = 0; k < 8; ++k) {
    b->RingColors[k] = rings[k];
    b->RingTickColors[k] = ticks[k];
  }
}

void TMultiWheelDims::InitAllRadiusesVisibility() {
  // The R90 and R100 house rings are not reset in this loop; InitDefaultValues switches those two
  // off.
  for (int i = 0; i < GetNumberOfWheels(); ++i) {
    TWheelBeltDims* b = GetWheelBeltDims(i);
    b->ShowAspects = b->FillZodiacBelt = b->ShowSignGlyphs = b->ShowObjectGlyphs = false;
    b->ZodiacGlyphFontScale = 2.0;
    b->HouseGlyphFontScale = 1.5;
    b->ObjectGlyphFontScale = 3.5;
    b->R10PlanetsOuterShow = b->R20PlanetsInnerShow = b->R30ZodiacOutlnShow = false;
    b->R40ZodiacOuterShow = b->R50ZodiacInnerShow = b->R60ZodiacInnOutlShow = false;
    b->R110HousesOuterShow = b->R120HousesInnerShow = false;
    b->ObjectsFromCenter = false;
    b->R30ZodiacOutlnRadius = b->R40ZodiacOuterRadius = b->R50ZodiacInnerRadius = 1.0;
    b->R60ZodiacInnOutlRadius = b->R10PlanetsOuterRadius = b->R110HousesOuterRadius = 1.0;
    b->R120HousesInnerRadius = b->R70AxesOuterRadius = b->R80AxesInnerRadius = 1.0;
    b->R20PlanetsInnerRadius = 1.0;
    for (int k = 0; k < 8; ++k) b->RadiusMaxDif[k] = b->RadiusMinDif[k] = 0;
    b->ShowObjPosTriangles = b->ShowObjPosLines = false;
    b->SetShowPlanetPosDots(false);
  }
}

void TMultiWheelDims::InitDefaultValues() {
  try {
    for (int i = 0; i < GetNumberOfWheels(); ++i) {
      TWheelBeltDims* b = GetWheelBeltDims(i);
      // Turns on glyphs that InitAllRadiusesVisibility turns off, so the later of the two calls
      // decides.
      b->ShowSignGlyphs = true;
      b->ShowObjectGlyphs = true;
      b->SetShowAxesLines(true);
      b->SetShowSectorLines(true);
      // With both rings hidden, DrawWheelBelt skips the separate house belt even though sector
      // lines are on.
      b->R100HousesInnerShow = false;
      b->R90HousesOuterShow = false;
      b->ShowHouseGlyphs = false;
      b->HouseGlyphAlign = 0;
      b->R90HouseSymbolType = 1;
      b->R90ShowSeparationLines = false;
    }
  } catch (...) {
    utl_AddErrLogLine("TMultiWheelDims::InitDefaultValues() --> failed!", false);
  }
}
