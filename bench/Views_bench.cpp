// The views beside the wheel: an aspect table painted on a bitmap or a metafile, with its
// measuring run and without it (the cells a first paint found, kept).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "AstroGraph/views/Aspectstable.h"
#include "calc/Cobjects.h"
#include "core/Chartinf.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "web/CaelixModule.h"

namespace {

// The ephemeris folder and the glyph set-up of the program, and one chart computed with it.
struct TChart {
  TChart() {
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
  }
  std::unique_ptr<TChartInfo> info;
  std::unique_ptr<TChartObjects> objects;
};

// A table whose paints, after the first, keep the fit the first one measured.
class TTableWithoutMeasuring : public TAspectsTable {
 public:
  TTableWithoutMeasuring(TChartObjects* chart, bool measuring) : TAspectsTable(nullptr, chart), measuring_(measuring) {}

 protected:
  std::optional<TFit> MeasureFit(bool mirror, bool mirrorPrepare) override {
    if (measuring_ || !kept_) kept_ = TAspectsTable::MeasureFit(mirror, mirrorPrepare);
    return kept_;
  }

 private:
  bool measuring_;
  std::optional<TFit> kept_;
};

// Arguments: width, height, 1 with the measuring run or 0 without it, 1 for a metafile target
// (a recording canvas, cleared between paints) or 0 for a bitmap, and 1 for every side column
// and bottom line (sizes where the design's cells do not fit and parts are left out) or 0 for
// the design's own.
void BM_AspectTablePaint(benchmark::State& state) {
  static TChart chart;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool metafile = state.range(3) != 0;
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
  table.Paint();  // the first paint measures in either case
  for (auto _ : state) {
    if (metafile) {
      state.PauseTiming();
      recording.Clear();
      state.ResumeTiming();
    }
    table.Paint();
  }
  state.counters["cell"] = table.CellWidth;
}
BENCHMARK(BM_AspectTablePaint)
    ->ArgNames({"width", "height", "measuring", "metafile", "columns"})
    ->Args({360, 240, 1, 0, 0})
    ->Args({360, 240, 0, 0, 0})
    ->Args({1200, 800, 1, 0, 0})
    ->Args({1200, 800, 0, 0, 0})
    ->Args({8192, 8192, 1, 0, 0})
    ->Args({8192, 8192, 0, 0, 0})
    ->Args({8192, 8192, 1, 1, 0})
    ->Args({8192, 8192, 0, 1, 0})
    ->Args({50000, 50000, 1, 1, 0})
    ->Args({50000, 50000, 0, 1, 0})
    ->Args({720, 480, 1, 0, 1})
    ->Args({720, 480, 0, 0, 1})
    ->Args({300, 4000, 1, 0, 1})
    ->Args({300, 4000, 0, 0, 1})
    ->Args({100, 100, 1, 0, 0})
    ->Args({100, 100, 0, 0, 0})
    ->Args({100, 100, 1, 0, 1})
    ->Args({100, 100, 0, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
