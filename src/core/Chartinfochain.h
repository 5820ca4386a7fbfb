// Static helpers that copy chart inputs, their chains and their date parts, and turn
// chart inputs into progressions.
#pragma once
#include "core/Chartinf.h"

class TChartInfoChain : public host::TComponent {
 public:
  TChartInfoChain() = default;
  explicit TChartInfoChain(host::TComponent* owner) : host::TComponent(owner) {}

  // LinkToInfo becomes a copy of LinkFromInfo with copies of its members appended after
  // the members LinkToInfo already has.
  static void CopyChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* LinkFromInfo);
  // Appends copies of LinkFromInfo's members (a composite) or of LinkFromInfo itself to the
  // end of LinkToInfo's chain; with link_mode nothing is appended. Answers the last record.
  // A source in the receiving chain itself is refused.
  static TChartInfo* AddAnotherChartInfoChain(TChartInfo* LinkToInfo, TChartInfo* LinkFromInfo,
                                              bool link_mode);
  static bool IsDynTransitAlreadyInChain(TChartInfo* info);
  static void CopyProgPartChain(TChartInfo* LinkToInfo, TChartInfo* SourceChartInfo,
                                bool SetChartType);
  static void CopyProgressData(TChartInfo* source, TChartInfo* target, bool setChartType);
  static void AssignProgressDateToTransitData(TChartInfo* info);
  static void AssignTransitDateToProgressDate(TChartInfo* info);
  static void CopyNatalDataToNatalData(TChartInfo* from, TChartInfo* to);
  static void CopyTransitDateToProgressDate(TChartInfo* from, TChartInfo* to);
  static void CopyProgDateToProgDate(TChartInfo* from, TChartInfo* to);
  // A progression of `kind` to the host's present moment.
  static bool AssignNewProgData(TChartInfo* info, TChartType kind);
  // A progression of `kind` with the given progressed part.
  static bool AssignNewProgData(TChartInfo* info, const TCInfoPartProgress& progress,
                                TChartType kind);
};
