// One chart document: a chart input (the head of its chain) and the computed chart
// attached to it, owned together and linked both ways.
#pragma once
#include "calc/Cobjects.h"
#include "core/Chartinf.h"

class TChartData : public TComponent {
 public:
  explicit TChartData(TComponent* owner = nullptr);
  TChartData(TComponent* owner, bool refreshLater);
  // Takes both (owned from now on); both must be given.
  TChartData(TComponent* owner, TChartInfo* info, TChartObjects* objects);
  ~TChartData() override;
  TChartData(const TChartData&) = delete;
  TChartData& operator=(const TChartData&) = delete;

  static TChartData* CreateChartData();
  static TChartData* CreateChartData(TChartData* source);

  TChartInfo* GetChartInfo() const { return FChartInfo; }
  TChartObjects* GetChartObjects() const { return FChartObjects; }
  TStorageChartType GetStorageChartType() const;
  void SetStorageChartType(TStorageChartType v);
  bool GetUseCompositeAxes() const;
  void SetUseCompositeAxes(bool v);
  bool GetRefreshLater() const;
  void SetRefreshLater(bool v);
  bool GetManualPositions() const { return false; }
  void SetManualPositions(bool) {}

  void CreateNewChartInfo();
  void AddChartInfo(TChartInfo* info);
  TChartInfo* MakeCompositeClock();
  void AssignChartData(TChartData* source) { CopyChartData(this, source); }
  static void CopyChartData(TChartData* target, TChartData* source);

 private:
  TChartInfo* FChartInfo = nullptr;
  TChartObjects* FChartObjects = nullptr;
};

namespace Chartdata {
void Register();
}
