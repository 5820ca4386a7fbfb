// TMultiWheelDims: the layout model of a multi-wheel: its belts, one pair for every two belts,
// the shared wheel layout record, the built-in designs and the colour sets.
#pragma once
#include <string>
#include <vector>

#include "AstroGraph/multiwheel/Comparepairdims.h"
#include "AstroGraph/multiwheel/Wheeldims.h"

class TBaseChartDims;
namespace host {
class TCustomIniFile;
}

class TMultiWheelDims : public TLayoutPersistent {
 public:
  explicit TMultiWheelDims(TMultiWheel* wheel);
  ~TMultiWheelDims() override;
  TMultiWheelDims(const TMultiWheelDims&) = delete;
  // Copies ShowAspects, SeparateHouses, the layout of the belts both models have and the
  // shared record; belt count and pairs stay.
  TMultiWheelDims& operator=(const TMultiWheelDims& source);
  void Assign(TLayoutPersistent* source) override;

  // --- Belts ---
  TWheelBeltDims* GetWheelBeltDims(int i) const;
  void SetWheelBeltDims(int i, TWheelBeltDims* source);
  int GetNumberOfWheels() const;
  void SetNumberOfWheels(int n);
  virtual TWheelBeltDims* AddNewWheelBeltDims();
  virtual TWheelBeltDims* InsertNewWheelBeltDims(int position);
  virtual TWheelBeltDims* InsertWheelBeltDims(int position, TWheelBeltDims* belt);
  virtual void RemoveChartDims(TWheelBeltDims* belt);

  // --- Pairs ---
  int GetNumberOfPairs() const;
  TComparePairDims* GetMWheelsList(int i) const;
  TComparePairDims* GetMWheelBeltDims(int i, int j) const;
  void SetMWheelBeltDims(int i, int j, TComparePairDims* source);
  void SetNumberOfPairs(int n);
  virtual void ClearCompareChartDims();
  virtual void RemoveCompareChartDims(TComparePairDims* pair);
  virtual void InitCompareWheelsAspects();
  virtual void InitComparePairPlaneTypes();
  // Position of the pair of belts a < b in the pair list.
  static int PairPosition(int a, int b) { return b * (b - 1) / 2 + a; }

  // --- Switches of all belts ---
  virtual void SetSeparateHouses(bool value);
  virtual bool GetShowAxesLines();
  virtual void SetShowAxesLines(bool value);
  virtual bool GetShowSectorLines();
  virtual void SetShowSectorLines(bool value);
  virtual bool GetColorHouseCusps();
  virtual void SetColorHouseCusps(bool value);
  virtual bool GetShowAspects();
  virtual void SetShowAspects(bool value);

  // --- Layout and colour set-up ---
  void InitAllChartDimsLayouts();
  void InitAllChartDimsColors();
  void InitChartColors();
  void InitSingleChartDimsLayout();
  void InitDoubleChartDimsLayout();
  void InitTripleChartDimsLayout();
  void InitFourChartDimsLayout();
  void InitFiveChartDimsLayout();
  void InitAllRadiusesVisibility();
  void InitDefaultValues();
  void SetWhiteBgColor();
  void SetBlackBgColor();
  void SetBWWhiteBgColor();
  void SetBWBlackBgColor();
  void SetDesignOnlyColors();
  void W1_SetWheelColors();

  // --- Built-in one-chart designs (Multiwheeldesigns.cpp) ---
  void W1_SetStandardWheel();
  void W1_SetStandardWheelWithNoAsp();
  void W1_SetStandardWheelVer2();
  void W1_SetStandardWheelWithNoAspMiniature();
  void W1_SetStandardWheelBasic();
  void W1_SetStandardWheelBasicVer2();
  void W1_SetStandardWheelBasicAspFigures();
  void W1_SetHarmonicWheel();
  void W1_SetHarmonicWheelNoAspects();
  void W1_ShowAllWheels();
  void W1_ShowNothingWheel();
  void W1_2_SetStandardWheel();

  // --- Built-in two-chart designs ---
  void W2_InitNull();
  void W2_Standard0();
  void W2_Standard0_NoAspects();
  void W2_Standard0TwoZodiacBeltsWheel();
  void W2_Standard1TwoZodiacBeltsWheel();
  void W2_InitializeCompareChartDims0();
  void W2_ProfessionalChartDesign();
  void W2_Standard_ECL_SEC_Form();
  void W2_Standard_SEC_ECL_Form();
  void W2_HarmonicWheel();
  void W2_HarmonicWheel_NoAspects();

  // --- Built-in designs for three to six charts (belt 0 innermost) ---
  void W3_InitializeChartDims0();
  void W3_InitializeChartDims1();
  void W3_InitDims_RadixProSekTran();
  void W3_HarmonicWheel();
  void W3_HarmonicWheel_NoAspects();  // writes nothing
  void W4_InitializeChartDims1();
  void W5_InitializeChartDims1();
  void W6_InitDims_UrUrKonPro1Pro1Tran();

  // --- Wheel design file (Wheeldesignfile.cpp) ---
  // Loads a design file ("Forms/" + name, or the name itself as a full path) into the
  // belts there are: missing keys and values that cannot be used leave the fields as they
  // are (the latter with a log line). Then reads the wheel colour file.
  void LoadDesignByName(bool whiteBackground, const std::string& name, bool fullPath);
  void ReadAllWheelSections(bool whiteBackground, const std::string& name, bool fullPath);
  void ReadWheelSectionfromFile(host::TCustomIniFile* file, const std::string& section, int belt);

  // --- Wheel colour file (Wheelcolors.cpp) ---
  int ReadAllWheelColorSections(bool whiteBackground);
  int ReadAllWheelColorSections(const std::string& name, bool whiteBackground);

  TMultiWheel* Wheel = nullptr;
  bool SeparateHouses = true;
  bool ShowAspects = true;
  std::vector<TWheelBeltDims*>* BeltList = nullptr;     // owned with its belts
  std::vector<TComparePairDims*>* PairList = nullptr;  // owned with its pairs
  TBaseChartDims* BaseDims = nullptr;                  // owned

 private:
  void InvalidateWheel();
  void InvalidateIfAuto();
  bool Belt0Harmonic() const;
  void RebuildPairs();
};
