/*
 * Paints the wheel of belts and hands layout questions to the owned model MWDims. A paint pass
 * first sets up pair aspects and plane types, then prepares the belts, and only then draws belts,
 * pair aspects and closing circles. The getters that forward to the model give null or 0 without
 * one, so loops over the belt or pair count simply do not run. BCDims is a second pointer to the
 * model's base record, not a separate object. The colour and print setters update the base class
 * first and then rebuild each belt's own colours from the resulting flags.
 */
#include "AstroGraph/multiwheel/Multiwheel.h"

#include "AstroGraph/Basechartdims.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "platform/Paths.h"

TMultiWheel::TMultiWheel(host::TComponent* owner) : TCustomWheel(owner) {
  SetHeight(240);
  SetWidth(240);
  FontOfZodiacGlyph.Height = -Width / 10;
  // The cast cuts toward zero: a Width of 240 gives -35.99998 and so -35, while the zodiac font
  // gets -24.
  FontOfObjectGlyph.Height = static_cast<int>(-Width * 0.1499999250000375);
  MWDims = new TMultiWheelDims(this);
  BCDims = MWDims->BaseDims;
  InitStartOnly();
}

void TMultiWheel::InitStartOnly() {
  try {
    ChartDescription.clear();
    ActiveBelt = 0;
    AutoDimsUpdate = false;
    HouseLinesMarginX = HouseLinesMarginY = 0;
    Visible = true;
    // The folder itself is created only when a design file is written.
    FormsFolder = host::ExeDir() + "Forms/";
    DesignIniFile = nullptr;
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::InitStartOnly() --> failed!", true);
  }
}

TMultiWheel::~TMultiWheel() {
  // BCDims points at the record inside MWDims, so it is dropped before the model is deleted.
  BCDims = nullptr;
  try {
    delete MWDims;
  } catch (...) {
    utl_AddErrLogLine("TMultiWheel::~TMultiWheel() --> failed!", false);
  }
  MWDims = nullptr;
}

void TMultiWheel::SetMWDims(TMultiWheelDims* source) {
  // The contents are assigned into the existing model; the source object stays with the caller.
  if (MWDims && source) *MWDims = *source;
  Invalidate();
}

// --- Forwarders to the layout model ---

TWheelBeltDims* TMultiWheel::GetWheelBeltDims(int i) {
  return MWDims ? MWDims->GetWheelBeltDims(i) : nullptr;
}
void TMultiWheel::SetWheelBeltDims(int i, TWheelBeltDims* belt) {
  if (MWDims) MWDims->SetWheelBeltDims(i, belt);
}
TComparePairDims* TMultiWheel::GetMWheelBeltDims(int i, int j) {
  return MWDims ? MWDims->GetMWheelBeltDims(i, j) : nullptr;
}
void TMultiWheel::SetMWheelBeltDims(int i, int j, TComparePairDims* pair) {
  if (MWDims) MWDims->SetMWheelBeltDims(i, j, pair);
}
int TMultiWheel::GetNumberOfWheels() { return MWDims ? MWDims->GetNumberOfWheels() : 0; }
void TMultiWheel::SetNumberOfWheels(int n) {
  if (MWDims) MWDims->SetNumberOfWheels(n);
}
int TMultiWheel::GetNumberOfPairs() { return MWDims ? MWDims->GetNumberOfPairs() : 0; }
void TMultiWheel::SetNumberOfPairs(int n) {
  if (MWDims) MWDims->SetNumberOfPairs(n);
}
TBaseChartDims* TMultiWheel::GetBCDims() { return MWDims ? MWDims->BaseDims : nullptr; }

// Clamps instead of rejecting: with three belts, -1 gives 0 and 5 gives 2. Without belts the index
// is 0.
void TMultiWheel::SetActiveBelt(int i) {
  const int n = GetNumberOfWheels();
  if (i < 0 || n <= 0)
    ActiveBelt = 0;
  else if (i >= n)
    ActiveBelt = n - 1;
  else
    ActiveBelt = i;
}

// --- Paint pipeline ---

void TMultiWheel::PrepareBelt(TWheelBeltDims* belt) {
  belt->InitInternalPlaneType();
  belt->AssignLongitudes();
  belt->FillArrays();
}

void TMultiWheel::Paint() {
  if (Width < 1) SetWidth(1);
  if (Height < 1) SetHeight(1);
  RealRectCoords(Width, Height);
  if (!MWDims) return;

  const TColor background = CurrentColors ? CurrentColors->Background : clWhite;
  // A transparent wheel skips clearing only when its background is the plain one for its mode:
  // white with WhiteBackground on, black with it off. An opaque wheel that is visible or has a
  // bitmap canvas is cleared.
  if ((Visible || BitmapCanvas) &&
      (!Transparent || (!WhiteBackground && background != clBlack) ||
       (WhiteBackground && background != clWhite)))
    ClearAll();

  MWDims->InitCompareWheelsAspects();
  MWDims->InitComparePairPlaneTypes();
  DrawBaseCircles(BCDims);

  const int n = GetNumberOfWheels();
  if (n > 1) {
    // The belt the others align with is prepared first; the last belt's choice counts.
    int align = -1;
    for (int i = 0; i < n; ++i) align = GetWheelBeltDims(i)->AlignWheel;
    // The range check drops an index such as -1. The chosen belt goes through PrepareBelt again in
    // the loop below.
    if (align >= 0 && align < n) PrepareBelt(GetWheelBeltDims(align));
  }
  for (int i = 0; i < n; ++i) PrepareBelt(GetWheelBeltDims(i));

  DrawFirstCircles();
  for (int i = 0; i < n; ++i) PaintBelt(GetWheelBeltDims(i));
  for (int i = 0; i < GetNumberOfPairs(); ++i) PaintCompareAspects(MWDims->GetMWheelsList(i));
  DrawLastCircles();
  DrawEarthMarkerStop();
}

void TMultiWheel::PaintBelt(TWheelBeltDims* belt) {
  // Coordinates are set again here because this method is public and can run without Paint.
  RealRectCoords(Width, Height);
  if (!belt || !HasTarget()) return;
  if (ShowDesignedAreas) DrawDesignedAreas(belt);
  // CurrentColors points at the belt's colours only while the belt is drawn. It then returns to
  // the wheel's own Colors, which the next Paint reads for its background.
  CurrentColors = &belt->Colors;
  DrawWheelBelt(belt);
  CurrentColors = Colors;
  if (ShowDesignedAreas) DrawDesignedRadiusAsLast(belt);
}

void TMultiWheel::Recompute() {
  for (int i = 0; i < GetNumberOfWheels(); ++i) {
    TWheelBeltDims* belt = GetWheelBeltDims(i);
    if (belt->ChartObjects) belt->ChartObjects->ComputeChart();
  }
  Invalidate();
}

// A harmonic chart in either belt decides first, then a plane type other than 0 or 9 in either
// belt, and last the withAspects flag. The plane-type branch ignores that flag, and the shift and
// direction are used only for harmonic charts.
void TMultiWheel::SetActualDesign_W2(bool withAspects, double relativeShift, bool clockwise) {
  if (GetNumberOfWheels() < 2 || !MWDims) return;
  TWheelBeltDims* b0 = GetWheelBeltDims(0);
  TWheelBeltDims* b1 = GetWheelBeltDims(1);
  ExternalWheelDesign = true;
  if (b0->GetHarmonicChart() || b1->GetHarmonicChart()) {
    if (withAspects)
      MWDims->W2_HarmonicWheel();
    else
      MWDims->W2_HarmonicWheel_NoAspects();
    b0->ShowAxesGlyphs = true;
    b1->ShowAxesGlyphs = true;
    if (BCDims) {
      // Written after the design; the other branches reset both values through W2_InitNull.
      BCDims->SetChartDrawRelativeShift(relativeShift);
      BCDims->SetChartDrawClokwise(clockwise);
    }
  } else if ((b0->PlaneType != 0 && b0->PlaneType != 9) ||
             (b1->PlaneType != 0 && b1->PlaneType != 9)) {
    MWDims->W2_InitializeCompareChartDims0();
  } else if (withAspects) {
    MWDims->W2_Standard0();
  } else {
    MWDims->W2_Standard0_NoAspects();
  }
  // Comes last because the non-harmonic designs write their own object scale, such as 1.7, which
  // this setting replaces.
  b0->ObjectGlyphFontScale = b1->ObjectGlyphFontScale = theCS()->Chart2ObjGlyphSize;
}

// --- Setters ---

void TMultiWheel::RebuildBeltColors() {
  for (int i = 0; i < GetNumberOfWheels(); ++i)
    GetWheelBeltDims(i)->Colors.InicjujKolory(WhiteBackground, BlackAndWhite, Printing);
}

void TMultiWheel::SetPrinting(bool on) {
  // The base setter goes first, since RebuildBeltColors reads the flags.
  TAstrologyGraph::SetPrinting(on);
  RebuildBeltColors();
  if (MWDims) MWDims->InitAllChartDimsLayouts();
}

void TMultiWheel::SetWhiteBackground(bool on) {
  TAstrologyGraph::SetWhiteBackground(on);
  RebuildBeltColors();
  if (!MWDims) return;
  MWDims->InitAllChartDimsColors();
  MWDims->ReadAllWheelColorSections(WhiteBackground);
}

void TMultiWheel::SetBlackAndWhite(bool on) {
  TAstrologyGraph::SetBlackAndWhite(on);
  RebuildBeltColors();
  if (!MWDims) return;
  MWDims->InitAllChartDimsColors();
  MWDims->ReadAllWheelColorSections(WhiteBackground);
}

void TMultiWheel::SetShowAspects(bool value) {
  TCustomWheel::SetShowAspects(value);
  Invalidate();
}

void TMultiWheel::SetShowRulership(bool value) {
  TCustomWheel::SetShowRulership(value);
  Invalidate();
}

// Answers for the active belt alone, whereas SetParallel writes to the aspect sets of all belts
// and pairs.
bool TMultiWheel::GetParallel() {
  TWheelBeltDims* belt = GetWheelBeltDims(ActiveBelt);
  return belt && belt->GetActiveAspects() && belt->GetActiveAspects()->GetParallel();
}

void TMultiWheel::SetParallel(bool on) {
  for (int i = 0; i < GetNumberOfWheels(); ++i)
    if (TChartAspects* a = GetWheelBeltDims(i)->GetActiveAspects()) a->SetParallel(on);
  // Without a model the count is 0, so MWDims is not dereferenced.
  for (int i = 0; i < GetNumberOfPairs(); ++i)
    if (TComparePairDims* p = MWDims->GetMWheelsList(i); p && p->FCompareAspects)
      p->FCompareAspects->SetParallel(on);
  Invalidate();
}
