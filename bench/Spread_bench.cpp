// The glyph spreading of a wheel's object ring: where the passes keep every glyph cell clear
// and near its object (one run), where the cell must shrink a few times (a crowded ring), and
// where it shrinks to the smallest cell and still leaves overlaps (the most it can cost).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AstroGraph/Custwhel.h"
#include "calc/Cobjects.h"

namespace {

// A chart whose objects 1..n (the axes and cusps left out) stand at from + i * width / n.
class Crowd : public TChartObjects {
 public:
  Crowd(int n, double from, double width) : TChartObjects(nullptr) {
    for (int k = 0; k < kObjCount; ++k) {
      FActive[k] = 0;
      FShowGlyph[k] = false;
    }
    int i = 0;
    for (int k = 1; k < kObjCount && i < n; ++k) {
      if ((k >= 19 && k <= 22) || (k >= 39 && k <= 50)) continue;
      FActive[k] = 1;
      FObjMeaning[k] = FPosValid[k] = FShowGlyph[k] = true;
      angles[k] = std::fmod(from + i++ * width / n, 360.0);
      setObjLongitude(k, angles[k]);
      setObjLongValue(k, angles[k]);
    }
  }
  double angles[kObjCount] = {};
};

class Wheel : public TCustomWheel {
 public:
  Wheel() : TCustomWheel(nullptr) {
    Visible = false;
    SetDimensions(480, 480);
    SetObjectGlyphScale(3.5);
  }
  void Paint() override {}
};

// The natal wheel's ring of its standard design, inward from 0.79 to 0.45, or one a pixel deep.
void Radial(benchmark::State& state, int n, double width, double innerR) {
  Wheel w;
  Crowd chart(n, 100, width);
  double angles[kObjCount], radii[kObjCount];
  for (auto _ : state) {
    std::copy(chart.angles, chart.angles + kObjCount, angles);
    w.PoprawPozycjeObiektowRadius(0.79, innerR, 0, 0, 3.5, 1.1, false, sdwotByIncLongPos, angles, radii, 0, &chart);
    benchmark::DoNotOptimize(radii);
  }
  state.counters["cell"] = w.GlyphCellScale;
}

void BM_SpreadTwelveApart(benchmark::State& state) { Radial(state, 12, 360, 0.45); }
BENCHMARK(BM_SpreadTwelveApart)->Unit(benchmark::kMicrosecond);

void BM_SpreadThirtyThreeCrowded(benchmark::State& state) { Radial(state, 33, 90, 0.45); }
BENCHMARK(BM_SpreadThirtyThreeCrowded)->Unit(benchmark::kMicrosecond);

void BM_SpreadEightyTwoInAOnePixelRing(benchmark::State& state) { Radial(state, 82, 20, 0.79 - 1.0 / 240); }
BENCHMARK(BM_SpreadEightyTwoInAOnePixelRing)->Unit(benchmark::kMillisecond);

void BM_SpreadThirtyThreeOnOneRadius(benchmark::State& state) {
  Wheel w;
  Crowd chart(33, 100, 90);
  double angles[kObjCount];
  for (auto _ : state) {
    std::copy(chart.angles, chart.angles + kObjCount, angles);
    w.PoprawPozycjeObiektow(angles, 0, &chart, 0.69);
    benchmark::DoNotOptimize(angles);
  }
  state.counters["cell"] = w.GlyphCellScale;
}
BENCHMARK(BM_SpreadThirtyThreeOnOneRadius)->Unit(benchmark::kMicrosecond);

}  // namespace
