// The views that show a computed chart, and deferred recomputation.
#include <algorithm>

#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "core/Displog.h"

void TChartObjects::AddGraph(IChartView* view, TChartObjects** cell) {
  try {
    // Both lists must grow together. The cell goes in first and is popped again if adding the view
    // throws, so a failed call leaves the lists as they were and returns before the cell or the
    // view points at this chart.
    FGraphRefs.push_back(cell);
    try {
      FGraphs.push_back(view);
    } catch (...) {
      FGraphRefs.pop_back();
      throw;
    }
  } catch (...) {
    utl_AddErrLogLine(
        "TChartObjects::AddGraph(TAstrologyGraph* Graph, TChartObjects** ChartObjects) --> failed!");
    return;
  }
  if (cell) *cell = this;
  if (view) view->VirtObjRecsRef() = &FVirtObjRecs;
}

void TChartObjects::RemoveGraph(IChartView* view, TChartObjects** cell) {
  try {
    auto r = std::find(FGraphRefs.begin(), FGraphRefs.end(), cell);
    if (r != FGraphRefs.end()) FGraphRefs.erase(r);
    if (cell) *cell = nullptr;
    if (view) {
      // Gives up this chart's records before the repaint, so the view draws from the shared ones.
      view->VirtObjRecsRef() = theVirtObjRecs();
      view->Invalidate();
    }
    auto g = std::find(FGraphs.begin(), FGraphs.end(), view);
    if (g != FGraphs.end()) FGraphs.erase(g);
  } catch (...) {
    utl_AddErrLogLine(
        "TChartObjects::RemoveGraph(TAstrologyGraph* Graph, TChartObjects** ChartObjects) --> failed!");
  }
}

// Leaves the old chart before joining the new one. The cell itself must not be null, though it may
// hold null; a null chart only detaches the view.
void TChartObjects::ObserveChart(IChartView* view, TChartObjects** cell, TChartObjects* chart) {
  if (*cell) (*cell)->RemoveGraph(view, cell);
  if (chart) chart->AddGraph(view, cell);
}

void TChartObjects::InvalidateAllGraphs() {
  if (!FRefreshGraphs) return;
  try {
    ++FChangeCounter;
    TQorActiveObjects::InvalidateAllGraphs();
    // A view may remove itself while repainting: walk a copy.
    const std::vector<IChartView*> views = FGraphs;
    for (IChartView* v : views)
      if (v) v->Invalidate();
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::InvalidateAllGraphs() --> failed!");
  }
}

void TChartObjects::RunPendingComputation() {
  if (FPendingComputations > 0) ComputeChart();
  // Cleared after computing, so three queued requests cost one computation, and requests counted
  // while it runs are dropped with them.
  FPendingComputations = 0;
}

void TChartObjects::SetRefreshLater(bool v) {
  FRefreshLater = v;
  if (!v && FChartInfo && FChartInfo->GetRefreshLater()) FChartInfo->SetRefreshLater(false);
  if (!FRefreshLater) RunPendingComputation();
}

void TChartObjects::SetRefreshGraphs(bool v) {
  FRefreshGraphs = v;
  // Pending work runs before the redraw, so views paint the new positions.
  if (!FRefreshLater) RunPendingComputation();
  if (FRefreshGraphs) InvalidateAllGraphs();
}
