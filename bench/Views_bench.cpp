// The views beside the wheel: an aspect table painted on a bitmap or a metafile, with its
// measuring run and without it (the cells its warm-up paints found, kept), for a chart of the
// default objects and for one of 33.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <utility>

#include "AstroGraph/views/Aspectstable.h"
#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/RecordingCanvas.h"
#include "web/CaelixModule.h"

namespace {

// The ephemeris folder and the glyph set-up of the program, and one chart computed with it:
// its default objects, or 33 more switched on (the planets, nodes, Lilith and Selena, the minor
// axes, the asteroids and centaurs with files, the Part of Fortune and the Witte bodies).
struct TChart {
  explicit TChart(bool thirtyThree = false) {
    static TWebModule1 module;  // as the program starts
    info = std::make_unique<TChartInfo>(nullptr);
    info->SetRefreshLater(true);
    info->SetTimeZone(0);
    info->SetSummerTime(0);
    info->SetYear(2000);
    info->SetMonth(1);
    info->SetDay(1);
    info->SetHour(12);
    info->SetMinute(0);
    info->SetSecond(0);
    info->SetLongitude(21.0);
    info->SetLatitude(52.25);
    info->SetRefreshLater(false);
    objects = std::make_unique<TChartObjects>(nullptr, info.get(), false);
    if (!thirtyThree) return;
    objects->SetChangeSavedState(true);
    for (int k : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18,
                  23, 24, 25, 26, 51, 52, 58, 59, 60, 64, 65, 66, 67, 68, 69, 70})
      objects->ActivateObject(k);
    objects->SetChangeSavedState(false);
    objects->ComputeChart();
  }
  std::unique_ptr<TChartInfo> info;
  std::unique_ptr<TChartObjects> objects;
};

// A table whose paints keep the fit its warm-up paints measured, or measure their own.
class TTableWithoutMeasuring : public TAspectsTable {
 public:
  TTableWithoutMeasuring(TChartObjects* chart, bool measuring) : TAspectsTable(nullptr, chart), measuring_(measuring) {}
  bool warming = true;

 protected:
  std::optional<TFit> MeasureFit(bool mirror, bool mirrorPrepare) override {
    if (measuring_ || warming) kept_ = TAspectsTable::MeasureFit(mirror, mirrorPrepare);
    return kept_;
  }

 private:
  bool measuring_;
  std::optional<TFit> kept_;
};

// Arguments: width, height, 1 with the measuring run or 0 without it, 1 for a metafile target
// (a recording canvas, cleared between paints) or 0 for a bitmap, 1 for every side column
// and bottom line (sizes where the design's cells do not fit and parts are left out) or 0 for
// the design's own, and 1 for a cold glyph cache at every paint (the program's one paint after
// start) or 0 for a warm one.
void PaintTable(benchmark::State& state, TChart& chart) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool metafile = state.range(3) != 0, cold = state.range(5) != 0;
  std::unique_ptr<host::TBitmap> bitmap;
  host::TRecordingCanvas recording;
  TTableWithoutMeasuring table(chart.objects.get(), state.range(2) != 0);
  table.SetVisible(false);
  if (state.range(4) != 0) {
    table.SetShowEquatorPos(true);
    table.SetShowComputedPos(true);
    table.SetObjsInSectorsInfo(true);
    table.SetShowDwadas(true);
    table.SetShowBottomSign(true);
    table.SetShowBottomDecan(true);
  }
  if (metafile) {
    table.SetMetafileCanvas(&recording);
  } else {
    bitmap = std::make_unique<host::TBitmap>(width, height);
    table.SetBitmapCanvas(&bitmap->Canvas());
  }
  table.SetDimensions(width, height);
  // A repaint starts from the state the paint before it left: the fit kept is a repaint's.
  table.Paint();
  table.Paint();
  table.warming = false;
  for (auto _ : state) {
    if (metafile || cold) {
      state.PauseTiming();
      recording.Clear();
      if (cold) host::ClearGlyphCache();
      state.ResumeTiming();
    }
    table.Paint();
  }
  state.counters["cell"] = table.CellWidth;
  state.counters["rows"] = table.ActiveRowCount;
}
void BM_AspectTablePaint(benchmark::State& state) {
  static TChart chart;
  PaintTable(state, chart);
}
// The same with 33 objects switched on in the chart (the table shows them with its own).
void BM_AspectTablePaint33(benchmark::State& state) {
  static TChart chart(true);
  PaintTable(state, chart);
}
// Each size and set-up with the measuring run and without it, warm and cold.
void AspectTableCases(benchmark::internal::Benchmark* b) {
  struct Case {
    int width, height, metafile, columns;
  };
  const Case kCases[] = {{360, 240, 0, 0},     {1200, 800, 0, 0}, {8192, 8192, 0, 0}, {8192, 8192, 1, 0},
                         {50000, 50000, 1, 0}, {720, 480, 0, 1},  {300, 4000, 0, 1}, {100, 100, 0, 0},
                         {100, 100, 0, 1}};
  b->ArgNames({"width", "height", "measuring", "metafile", "columns", "cold"});
  for (const Case& c : kCases)
    for (int cold : {0, 1})
      for (int measuring : {1, 0}) b->Args({c.width, c.height, measuring, c.metafile, c.columns, cold});
}
BENCHMARK(BM_AspectTablePaint)->Apply(AspectTableCases)->Unit(benchmark::kMillisecond);
// 33 objects: the two sizes a table is mostly shown at, with the design's columns and with every
// one, warm.
void AspectTable33Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height", "measuring", "metafile", "columns", "cold"});
  for (const auto& [width, height] : {std::pair{720, 480}, std::pair{1200, 800}})
    for (int columns : {0, 1})
      for (int measuring : {1, 0}) b->Args({width, height, measuring, 0, columns, 0});
}
BENCHMARK(BM_AspectTablePaint33)->Apply(AspectTable33Cases)->Unit(benchmark::kMillisecond);

}  // namespace
