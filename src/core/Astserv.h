// The chart time and place stepper: moves a chart input through time or across the map
// one step at a time and restores it as it was when attached.
#pragma once
#include <memory>
#include <string>

#include "core/Chartinf.h"

// The summer-time lookup a time step consults. Without a place database it answers
// "no change": the passed summer time, and the passed zone and zone index in `result`
// (whose ZoneName the caller fills with the present status text).
double LookupSummerTime(double jd, int countryIdx, int stateIdx, int countyIdx, int townIdx,
                        int zoneIdx, double zone, double summerTime, TCCountryTimeZone* result);

class TChangeChartInfoServer : public host::TComponent {
 public:
  explicit TChangeChartInfoServer(host::TComponent* owner = nullptr);
  ~TChangeChartInfoServer() override;
  TChangeChartInfoServer(const TChangeChartInfoServer&) = delete;
  // Copies both steps, both labels, the snapshot and the chart-input pointer.
  TChangeChartInfoServer& operator=(const TChangeChartInfoServer& source);

  TChartInfo* GetChartInfo() const { return ChartInfo; }
  void SetChartInfo(TChartInfo* info);

  int GetTimeStepNumber() const { return TimeStepNumber; }
  void SetTimeStepNumber(int n);
  int GetGeographicStepNumber() const { return GeographicStepNumber; }
  void SetGeographicStepNumber(int n);
  const std::string& GetChangeValueLabelString() const { return ChangeValueLabelString; }
  const std::string& GetChangeGeoValueLabelString() const { return ChangeGeoValueLabelString; }

  void AddOneUnit();
  void SubstractOneUnit();
  void AddOneLatitudeUnit();
  void SubstractOneLatitudeUnit();
  void AddOneLongitudeUnit();
  void SubstractOneLongitudeUnit();

  double GetOriginalJD() const;
  void SetOriginalChartInfo(bool recompute);
  void SetOriginalGeographicCoords();
  void SetOriginalDateTime();

  // The snapshot of the attached chain (read only).
  const TChartInfo* GetSnapshot() const { return Snapshot.get(); }

 private:
  void TimeStep(double sign);
  void StepMember(TChartInfo* member, double sign);
  void GeoStep(bool latitude, double sign);

  int TimeStepNumber = 0;
  int GeographicStepNumber = 7;
  std::string ChangeValueLabelString;
  std::string ChangeGeoValueLabelString;
  std::unique_ptr<TChartInfo> Snapshot;
  TChartInfo* ChartInfo = nullptr;
};
