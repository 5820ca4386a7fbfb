/*
 * Keeps one belt of a multi-wheel in step with its chart, its aspects and its wheel. Setters store
 * a value, adjust what depends on it and ask for a repaint, either through Changed, which heeds
 * AutoDimsUpdate, or from the wheel directly. The aspects are owned here or borrowed, and
 * ExternalChartAspects says which, so it must agree with the pointer whenever they are released.
 * Attaching a chart also takes over its plane and points both sides of the aspects at it. The
 * colour passes only fill the layout's colours and ask for no repaint.
 */
#include "AstroGraph/multiwheel/Wheeldims.h"

#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "platform/Messages.h"

TWheelBeltDims::TWheelBeltDims(TMultiWheel* wheel) : Wheel(wheel) {
  ChartData = nullptr;
  ChartObjects = nullptr;
  InitStartOnly();
}

void TWheelBeltDims::InitStartOnly() {
  // Only the layout block goes back to its defaults. The wheel, the chart, the presentation type
  // and Parallel lie outside it and survive, so the new aspects keep the parallel mode.
  static_cast<TWheelBeltLayout&>(*this) = TWheelBeltLayout{};
  ExternalChartAspects = false;
  ActiveAspects = new TChartAspects(ChartObjects, nullptr, Parallel ? 1 : 0);
  InitInternalPlaneType();
}

TWheelBeltDims::~TWheelBeltDims() {
  // Borrowed aspects are only unregistered from the wheel, own ones are deleted. Either way
  // ActiveAspects is null before the chart is let go, so SetChartObjects does not touch aspects
  // that are gone. Both calls still use Wheel, which is therefore cleared last.
  try {
    if (ExternalChartAspects) {
      SetActiveAspects(nullptr);
    } else {
      delete ActiveAspects;
      ActiveAspects = nullptr;
    }
    SetChartObjects(nullptr);
  } catch (...) {
    utl_AddLogLine("TWheelBeltDims::~TWheelBeltDims() --> failed deleting 'TChartAspects' object!");
  }
  Wheel = nullptr;
}

TWheelBeltDims& TWheelBeltDims::operator=(const TWheelBeltDims& source) {
  if (this == &source) return *this;
  static_cast<TWheelBeltLayout&>(*this) = static_cast<const TWheelBeltLayout&>(source);
  // The copied switches were computed for the source belt, while this belt keeps its own chart and
  // presentation type, so they are worked out again. No repaint is asked for here; Assign does
  // that.
  SetAxesVisibleState();
  return *this;
}

void TWheelBeltDims::Assign(TLayoutPersistent* source) {
  auto* belt = dynamic_cast<TWheelBeltDims*>(source);
  if (!belt) return;
  *this = *belt;
  Changed();
}

void TWheelBeltDims::Changed() {
  if (Wheel && Wheel->AutoDimsUpdate) Wheel->Invalidate();
}

void TWheelBeltDims::Invalidate() { Changed(); }

// --- Chart and aspects ---

void TWheelBeltDims::SetChartData(TChartData* data) { ChartData = data; }

void TWheelBeltDims::SetChartObjects(TChartObjects* chart) {
  // ObserveChart gets the address of ChartObjects and the lines below read that field, so it has
  // to run first. With a null chart PlaneType stays as it was.
  TChartObjects::ObserveChart(Wheel, &ChartObjects, chart);
  if (chart) SetPlaneType(chart->getPlaneType());
  if (ActiveAspects) {
    ActiveAspects->SetR1(ChartObjects);
    ActiveAspects->SetR2(ChartObjects);
  }
  if (Wheel) {
    if (Wheel->MWDims) Wheel->MWDims->InitCompareWheelsAspects();
    Wheel->Invalidate();
  }
}

void TWheelBeltDims::SetActiveAspObjects(TQorActiveObjects* objects) {
  ActiveAspObjects = objects;
  Invalidate();
}

bool TWheelBeltDims::GetHarmonicChart() { return ChartObjects && ChartObjects->getHarmonicChart(); }

TChartAspects* TWheelBeltDims::GetActiveAspects() { return ActiveAspects; }

void TWheelBeltDims::SetExternalChartAspects(bool external) {
  if (external == ExternalChartAspects) return;
  // Own aspects are deleted while the flag is still false. In the other branch SetActiveAspects
  // must still see it true, to unregister the borrowed object instead of ignoring the null. So the
  // flag may change only after both branches.
  if (external) {
    delete ActiveAspects;
    ActiveAspects = nullptr;
  } else {
    SetActiveAspects(nullptr);
    ActiveAspects = new TChartAspects(ChartObjects, ChartObjects, Parallel ? 1 : 0);
  }
  ExternalChartAspects = external;
}

void TWheelBeltDims::SetActiveAspects(TChartAspects* aspects) {
  try {
    // In external mode the pointer itself is taken over: the old object is unregistered before the
    // new one gets the address of ActiveAspects. In own mode the contents are copied, the caller
    // keeps its object and null copies nothing. Both sides are then set to this belt's chart, on a
    // borrowed object too.
    if (ExternalChartAspects) {
      if (ActiveAspects) ActiveAspects->RemoveGraph(Wheel, &ActiveAspects);
      ActiveAspects = nullptr;
      ActiveAspects = aspects;
      if (aspects) aspects->AddGraph(Wheel, &ActiveAspects);
    } else if (aspects && ActiveAspects) {
      *ActiveAspects = *aspects;
    }
    if (ActiveAspects && ChartObjects) {
      ActiveAspects->SetR1(ChartObjects);
      ActiveAspects->SetR2(ChartObjects);
    }
    if (Wheel) Wheel->Invalidate();
  } catch (...) {
    utl_AddLogLine("TWheelBeltDims::SetActiveAspects(...) --> unexpected error!");
  }
}

void TWheelBeltDims::SetParallel(bool on) {
  // The present aspects are switched directly; Parallel keeps the choice for own aspects built
  // later.
  if (ActiveAspects) ActiveAspects->SetParallel(on);
  Parallel = on;
  if (Wheel) Wheel->Invalidate();
}

void TWheelBeltDims::Recompute() {
  // A belt may be without a chart: then there is nothing to recompute.
  if (ChartObjects) ChartObjects->ComputeChart();
  Invalidate();
}

int TWheelBeltDims::KoloSetTableIgnoreTwo(int mode) {
  if (!ActiveAspects) return 0;
  return ActiveAspects->SetTableIgnoreTwo(mode);
}

// --- Settings with side effects ---

void TWheelBeltDims::SetPlaneType(TPlaneType plane) {
  PlaneType = plane;
  SetAxesVisibleState();
  Revalidate();
  InitInternalPlaneType();
  if (Wheel) {
    if (Wheel->MWDims) Wheel->MWDims->InitComparePairPlaneTypes();
    Wheel->Invalidate();
  }
}

void TWheelBeltDims::SetWheelPresentationType(TWheelPresentationType type) {
  if (type == WheelPresentationType) return;
  WheelPresentationType = type;
  SetAxesVisibleState();
  if (Wheel) {
    if (Wheel->MWDims) Wheel->MWDims->InitComparePairPlaneTypes();
    Wheel->Invalidate();
  }
}

void TWheelBeltDims::SetShowAspectsToAxes(bool on) {
  ValuesShowAspectsToAxes(on);
  Revalidate();
  if (Wheel) Wheel->Invalidate();
}

void TWheelBeltDims::ValuesShowAspectsToAxes(bool on) {
  ShowAspectsToAxes = on;
  TCustomWheel::ShowAspectsToAxesOf(ChartObjects, on);
}

void TWheelBeltDims::SetShowAxesGlyphs(bool on) {
  // Without a chart the flag keeps its value. With one, Revalidate has the last word: in plane 9
  // with ShowAspectsToAxes on, ShowAxesGlyphs ends true even after a call with false.
  if (ChartObjects) {
    ShowAxesGlyphs = on;
    if (on)
      ChartObjects->PokazGlyphyOsi();
    else
      ChartObjects->SchowajGlyphyOsi();
    Revalidate();
  }
  Changed();
}

void TWheelBeltDims::Revalidate() {
  // Works one way only: it can turn ShowAxesGlyphs on, but does not turn it off again when the
  // plane or ShowAspectsToAxes changes later.
  if (PlaneType == 9 && ShowAspectsToAxes) ShowAxesGlyphs = true;
}

void TWheelBeltDims::SetDwadaChart(bool on) {
  DwadaChart = on;
  if (Wheel) Wheel->Invalidate();
}

// --- Plain setters and getters ---

void TWheelBeltDims::SetObjectsOnOneRadius(bool on) { ObjectsOnOneRadius = on; Changed(); }
void TWheelBeltDims::SetStartHousesAtPointZodiac(TStartHousesAtPointZodiac value) {
  StartHousesAtPointZodiac = value;
  Changed();
}
void TWheelBeltDims::SetStartHousesAtPoint(TStartHousesAtPoint value) {
  StartHousesAtPoint = value;
  Changed();
}
void TWheelBeltDims::SetShowAxesLines(bool on) { ShowAxesLines = on; Changed(); }
bool TWheelBeltDims::GetShowSectorLines() { return ShowSectorLines; }
void TWheelBeltDims::SetShowSectorLines(bool on) { ShowSectorLines = on; Changed(); }
int TWheelBeltDims::GetSectorLineType() { return SectorLineType; }
void TWheelBeltDims::SetSectorLineType(int type) { SectorLineType = type; Changed(); }
bool TWheelBeltDims::GetColorHouseCusps() { return ColorHouseCusps; }
void TWheelBeltDims::SetColorHouseCusps(bool on) { ColorHouseCusps = on; Changed(); }
void TWheelBeltDims::SetR10PlanetsOuterRadius(double r) { R10PlanetsOuterRadius = r; Changed(); }
double TWheelBeltDims::GetR10PlanetsOuterRadius() { return R10PlanetsOuterRadius; }
void TWheelBeltDims::SetR20PlanetsInnerRadius(double r) { R20PlanetsInnerRadius = r; Changed(); }
double TWheelBeltDims::GetR20PlanetsInnerRadius() { return R20PlanetsInnerRadius; }
void TWheelBeltDims::SetR110HousesOuterRadius(double r) { R110HousesOuterRadius = r; Changed(); }
double TWheelBeltDims::GetR110HousesOuterRadius() { return R110HousesOuterRadius; }
void TWheelBeltDims::SetR120HousesInnerRadius(double r) { R120HousesInnerRadius = r; Changed(); }
double TWheelBeltDims::GetR120HousesInnerRadius() { return R120HousesInnerRadius; }
void TWheelBeltDims::SetR70AxesOuterRadius(double r) { R70AxesOuterRadius = r; Changed(); }
double TWheelBeltDims::GetR70AxesOuterRadius() { return R70AxesOuterRadius; }
void TWheelBeltDims::SetR80AxesInnerRadius(double r) { R80AxesInnerRadius = r; Changed(); }
double TWheelBeltDims::GetR80AxesInnerRadius() { return R80AxesInnerRadius; }
bool TWheelBeltDims::GetShowObjPosTriangles() { return ShowObjPosTriangles; }
void TWheelBeltDims::SetShowObjPosTriangles(bool on) { ShowObjPosTriangles = on; Changed(); }
bool TWheelBeltDims::GetShowObjPosLines() { return ShowObjPosLines; }
void TWheelBeltDims::SetShowObjPosLines(bool on) { ShowObjPosLines = on; Changed(); }
bool TWheelBeltDims::GetShowPlanetPosDots() { return ShowPlanetPosDots; }
void TWheelBeltDims::SetShowPlanetPosDots(bool on) { ShowPlanetPosDots = on; Changed(); }

// --- Colour passes ---

void TWheelBeltDims::SetBgColors(bool white) {
  GlobColors* scheme = white ? theWhiteBcg() : theBlackBcg();
  const TColor lines = white ? clBlack : clWhite;
  // Coloured cusps take all thirteen slots from the scheme. Otherwise every slot is greyed first
  // and then 1, 4, 7 and 10 get their scheme colours, so the order of those two loops matters.
  // SetColorHouseCusps does not recolour, so this pass has to run after it.
  if (ColorHouseCusps) {
    AscColor = scheme->AxesColor[0];
    DscColor = scheme->AxesColor[1];
    ICColor = scheme->AxesColor[2];
    MCColor = scheme->AxesColor[3];
    // Slot 217 + i of the scheme is house i's colour; 217 itself is index 0 of that table.
    for (int i = 0; i <= 12; ++i) CuspColors[i] = scheme->HouseGlyphColor[i];
  } else {
    AscColor = DscColor = ICColor = MCColor = lines;
    const TColor grey = white ? RGBColor(128, 128, 128) : RGBColor(192, 192, 192);
    for (int i = 0; i <= 12; ++i) CuspColors[i] = grey;
    for (int h : {1, 4, 7, 10}) CuspColors[h] = scheme->HouseGlyphColor[h];
  }
  PlanetDotsColor = lines;
  for (int k = 0; k < kRings; ++k) RingColors[k] = RingTickColors[k] = lines;
}

void TWheelBeltDims::SetWhiteBgColor() {
  try {
    SetBgColors(true);
  } catch (...) {
    host::ShowMessage("Error:", "TWheelBeltDims::SetWhiteBgColor() - unidentified error!");
  }
}

void TWheelBeltDims::SetBlackBgColor() { SetBgColors(false); }

void TWheelBeltDims::SetBWWhiteBgColor() {
  AscColor = DscColor = ICColor = MCColor = clBlack;
  for (TColor& c : CuspColors) c = clBlack;
  PlanetDotsColor = clBlack;
  for (int k = 0; k < kRings; ++k) RingColors[k] = RingTickColors[k] = clBlack;
}

void TWheelBeltDims::SetBWBlackBgColor() {
  AscColor = DscColor = ICColor = MCColor = clWhite;
  for (TColor& c : CuspColors) c = clWhite;
  PlanetDotsColor = clWhite;
  for (int k = 0; k < kRings; ++k) RingColors[k] = RingTickColors[k] = clWhite;
}

void TWheelBeltDims::SetDesignOnlyColors() {
  // The other colour passes write every ring, so this one must follow them to have a lasting
  // effect. It replaces rings 2 and 5 alone, and does nothing until the wheel has CurrentColors.
  if (!Wheel || !Wheel->CurrentColors) return;
  const TColor c = Wheel->BlackAndWhite ? Wheel->CurrentColors->Foreground
                                        : Wheel->CurrentColors->GreyStrong;
  for (int k : {2, 5}) RingColors[k] = RingTickColors[k] = c;
}
