// TMultiWheel: the chart wheel that draws one or several charts as concentric belts, with
// the aspects inside each chart and between the charts of every belt pair.
#pragma once
#include <string>

#include "AstroGraph/Custwhel.h"
#include "AstroGraph/multiwheel/Multiwheeldims.h"

namespace host {
class TCustomIniFile;
}

class TMultiWheel : public TCustomWheel {
 public:
  explicit TMultiWheel(host::TComponent* owner);
  ~TMultiWheel() override;

  void InitStartOnly();
  void SetMWDims(TMultiWheelDims* source);

  // Forwarded to the layout model; without one the getters give null or 0.
  TWheelBeltDims* GetWheelBeltDims(int i);
  void SetWheelBeltDims(int i, TWheelBeltDims* belt);
  TComparePairDims* GetMWheelBeltDims(int i, int j);
  void SetMWheelBeltDims(int i, int j, TComparePairDims* pair);
  int GetNumberOfWheels();
  void SetNumberOfWheels(int n);
  int GetNumberOfPairs();
  void SetNumberOfPairs(int n);
  TBaseChartDims* GetBCDims();

  void SetActiveBelt(int i);
  void Paint() override;
  void PaintBelt(TWheelBeltDims* belt);
  void SetActualDesign_W2(bool withAspects, double relativeShift, bool clockwise);

  void SetPrinting(bool on) override;
  void SetBlackAndWhite(bool on) override;
  void SetWhiteBackground(bool on) override;
  void SetShowAspects(bool value) override;
  void SetShowRulership(bool value) override;

  virtual bool GetParallel();
  virtual void SetParallel(bool on);
  // --- Belt drawing (Multiwheeldraw.cpp) ---
  virtual void DrawWheelBelt(TWheelBeltDims* belt);
  virtual void DrawFirstCircles();
  virtual void DrawLastCircles();
  virtual void DrawEarthMarkerStart();
  virtual void DrawEarthMarkerStop();
  virtual void DrawDesignedAreas(TWheelBeltDims* belt);
  virtual void DrawDesignedRadiusAsLast(TWheelBeltDims* belt);
  // Recomputes every belt's chart (belts without a chart are skipped), then Invalidate.
  virtual void Recompute();

  void DrawAxes(TWheelBeltDims* belt, bool separateHouses, int dwadMode);
  void DrawPlanetsBelt(TWheelBeltDims* belt);
  void DrawBaseCircles(TBaseChartDims* dims);
  // --- Glyphs and aspect lines (Multiwheelobjects.cpp) ---
  void PutPlanets(TWheelBeltDims* belt);
  void PutMidpoints(TWheelBeltDims* belt);
  void DrawAspectsInside(TWheelBeltDims* belt);
  void PaintCompareAspects(TComparePairDims* pair);

  // --- Wheel design file (Wheeldesignfile.cpp) ---
  // Writes the design as "Forms/" + the name without folder and extension + ".w" + the
  // number of belts. A failure is logged and leaves an older file as it was.
  void SaveActualDesign(const std::string& AFileName);
  // Writes eight one-chart designs; the wheel keeps the last one.
  void W1_SaveBuiltInDesigns();
  int SaveAllSections();
  int SaveWheelSectionToFile(const std::string& section, int belt);
  void W1_LoadDesignByNameOnly(const std::string& AShortFileName);  // in "Forms/"
  void W1_LoadDesignByFullPath(const std::string& APathFileName);
  void ReadAllWheelSections(const std::string& name, bool fullPath);

  std::string ChartDescription;
  int ActiveBelt = 0;
  bool AutoDimsUpdate = false;
  int HouseLinesMarginX = 0, HouseLinesMarginY = 0;
  TMultiWheelDims* MWDims = nullptr;  // owned
  std::string DesignFilePath;
  std::string FormsFolder;
  host::TCustomIniFile* DesignIniFile = nullptr;  // not owned

 private:
  void WheelGeometry();
  void DrawRing(TWheelBeltDims* belt, int k, double radius, bool show);
  void PrepareBelt(TWheelBeltDims* belt);
  void RebuildBeltColors();
  void WriteDesignFile();  // DesignFilePath, as a whole
};

