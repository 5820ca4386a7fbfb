/*
 * Keeps the aspects between the chart objects of two belts of a wheel, along with the settings for
 * showing them. The aspects object is created and deleted here, while the wheel and belts are only
 * pointed to. Changes to the settings or aspects ask the wheel to redraw, if there is one.
 */
#include "AstroGraph/multiwheel/Comparepairdims.h"

#include "AstroGraph/multiwheel/Multiwheel.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/Displog.h"

TComparePairDims::TComparePairDims(TMultiWheel* wheel, TWheelBeltDims* first,
                                   TWheelBeltDims* second)
    : Wheel(wheel), FirstBelt(first), SecondBelt(second), ShowAspects(true) {
  try {
    FCompareAspects = new TChartAspects(first ? first->ChartObjects : nullptr,
                                        second ? second->ChartObjects : nullptr, 0);
    FCompareAspects->SetTransitOrbs();
  } catch (...) {
    utl_AddLogLine(
        "TComparePairDims::TComparePairDims() --> failed creating '(TChartAspects) "
        "FCompareAspects' object!");
  }
  FirstBeltIndex = 0;
  SecondBeltIndex = 0;
}

TComparePairDims::~TComparePairDims() { delete FCompareAspects; }

// Only the settings are copied. Sharing the FCompareAspects pointer would make two destructors
// delete the same object.
TComparePairDims& TComparePairDims::operator=(const TComparePairDims& source) {
  if (this == &source) return *this;
  ShowAspects = source.ShowAspects;
  FirstBeltIndex = source.FirstBeltIndex;
  SecondBeltIndex = source.SecondBeltIndex;
  return *this;
}

// A source of another type is ignored. Unlike the setters, this redraws only if the wheel has
// AutoDimsUpdate on.
void TComparePairDims::Assign(TLayoutPersistent* source) {
  auto* pair = dynamic_cast<TComparePairDims*>(source);
  if (!pair) return;
  *this = *pair;
  if (Wheel && Wheel->AutoDimsUpdate) Wheel->Invalidate();
}

void TComparePairDims::SetShowAspects(bool value) {
  ShowAspects = value;
  if (Wheel) Wheel->Invalidate();
}

// Copies the contents, so the caller keeps its own object; null leaves the present aspects as they
// are.
void TComparePairDims::SetCompareAspects(TChartAspects* aspects) {
  if (aspects && FCompareAspects) *FCompareAspects = *aspects;
  if (Wheel) Wheel->Invalidate();
}

void TComparePairDims::CustomizeOnPlaneTypeChange() {
  if (!FirstBelt || !SecondBelt || !FirstBelt->ChartObjects || !SecondBelt->ChartObjects ||
      !FCompareAspects)
    return;
  const int p1 = FirstBelt->PlaneType, p2 = SecondBelt->PlaneType;
  // Belts of differing plane types, like types not listed below, leave the current table setting
  // unchanged.
  if (p1 != p2) return;
  switch (p1) {
    case 0: case 2: case 9: case 27: case 6: case 7: case 3: case 8:
      FCompareAspects->SetTableIgnoreTwo(0);
      break;
    case 4: case 5: case 32:
      FCompareAspects->SetTableIgnoreTwo(1);
      break;
    default:
      break;
  }
}
