// TComparePairDims: one unordered pair of belts of a multi-wheel and the aspect set between
// their two charts.
#pragma once
#include "AstroGraph/multiwheel/Wheeldims.h"

class TComparePairDims : public TLayoutPersistent {
 public:
  // first is the belt with the lower index.
  TComparePairDims(TMultiWheel* wheel, TWheelBeltDims* first, TWheelBeltDims* second);
  ~TComparePairDims() override;
  TComparePairDims(const TComparePairDims&) = delete;
  // Copies the show switch and the two indices; keeps this pair's belts and aspect set.
  TComparePairDims& operator=(const TComparePairDims& source);
  void Assign(TLayoutPersistent* source) override;

  virtual void SetShowAspects(bool value);
  // Takes over the settings of an aspect set (not its object sets); repaints in any case.
  virtual void SetCompareAspects(TChartAspects* aspects);
  // The axis-pair mode of the aspect set from the two belts' planes.
  void CustomizeOnPlaneTypeChange();

  TMultiWheel* Wheel = nullptr;
  TWheelBeltDims* FirstBelt = nullptr;
  TWheelBeltDims* SecondBelt = nullptr;
  bool ShowAspects = true;
  TChartAspects* FCompareAspects = nullptr;  // owned
  int FirstBeltIndex = 0;
  int SecondBeltIndex = 0;
};
