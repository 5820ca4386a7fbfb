// The link from a chart input down to the computed charts attached to it.
// A chart input (TChartInfo) keeps a list of these and calls them when its input changes;
// the computed chart of the calculation library implements the interface. Nothing in core
// knows the computed chart itself.
#pragma once

class TChartInfo;

class IChartInfoObserver {
 public:
  // Recompute the chart from its chart input now (the computed chart's ComputeChart()).
  virtual void ChartInfoCompute() = 0;
  // The chart input is going away: detach from it (the computed chart's setChartInfo(nullptr)),
  // which calls back TChartInfo::RemoveChartObjects(this).
  virtual void ChartInfoDetach() = 0;
  // The chart input's chain is being cleared: release the composite calculator, if any, so
  // that it keeps no pointers to the members (TComposite::SetChartObjects(nullptr)).
  virtual void ChartInfoReleaseChain() = 0;

 protected:
  ~IChartInfoObserver() = default;
};
