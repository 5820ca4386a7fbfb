// The composite calculator: computes a chart input of the composite family (the head of a
// chain whose further inputs are the members) into its target chart: midpoint composites
// (plain, Hand and Townley axes), additive composites and the time and place midpoint chart.
#pragma once
#include <map>
#include <string>
#include <vector>

class TChartInfo;
class TChartObjects;
struct TCompositeMemberValues;
struct TCompositeRun;

class TComposite {
 public:
  TComposite();
  explicit TComposite(TChartObjects* target);
  virtual ~TComposite();
  TComposite(const TComposite&) = delete;
  TComposite& operator=(const TComposite&) = delete;

  // A new target: its attached input becomes the head and the members are read from its
  // chain. Null forgets head, target and members.
  virtual void SetChartObjects(TChartObjects* target);
  void SetChartInfoList();
  void ClearChartInfoList();
  void MainComputeComposite();

  // Circular midpoint of n longitudes: the start of the shortest arc holding them all plus
  // the mean distance from it. Reorders the array. n <= 0 gives -1.
  static double Kontakt_z_N_Planet(double* values, int n);

  bool GetEclipticComposite() const { return EclipticComposite; }
  void SetEclipticComposite(bool v);
  bool GetAxesByRHandComposite() const { return AxesByRHandComposite; }
  void SetAxesByRHandComposite(bool v);
  bool GetThroughHarmonic() const { return FThroughHarmonic; }
  void SetThroughHarmonic(bool v) { FThroughHarmonic = v; }
  int GetKontaktMode() const { return FKontaktMode; }
  int GetMemberCount() const { return FMemberCount; }
  const std::vector<TChartInfo*>& GetCompositeMembers() const { return FCompositeMembers; }
  TChartInfo* GetHeadChartInfo() const { return FHeadChartInfo; }
  TChartInfo* GetCurrentMember() const { return FCurrentMember; }
  TChartObjects* GetTargetChart() const { return FTargetChart; }

  // The axes are set from the composite houses (a copy of the head's option).
  bool CalculateCompositeAxes = true;

 private:
  void ComputeKontakt();
  void ComputeCompositeAdditive();
  void ComputeCyklKontakt();
  // The members as the chain holds them now; a member freed or linked since the list was
  // taken rebuilds it.
  void SyncMembers();
  // Computes the member on the target and takes its positions in the member's composite
  // plane (at the member's latitude); the target's speeds become 1.0. Objects an ephemeris
  // error left without a position are added to failures.
  void TakeMember(TChartInfo* member, TCompositeMemberValues& values, std::map<int, std::string>& failures);
  // Every member taken; false, with the target cleared, without members.
  bool TakeMembers(TCompositeRun& run);
  // The members' failures, the sectors, the dwadasamsa switch given back, the harmonic marked
  // as applied when computed through it, and the plane values of the target's plane.
  void Finish(const TCompositeRun& run);
  // Every object of the target without a position, the plane values following.
  void ClearTarget();

  std::vector<TChartInfo*> FCompositeMembers;
  TChartInfo* FHeadChartInfo = nullptr;
  int FMemberCount = 0;
  TChartInfo* FCurrentMember = nullptr;
  bool FThroughHarmonic = false;
  int FKontaktMode = 0;  // 0 type 6, 1 type 7 (Hand), 2 type 21 (Townley)
  bool EclipticComposite = true;
  bool AxesByRHandComposite = true;
  TChartObjects* FTargetChart = nullptr;
};
