// Speed of the curvature-scale choice where its estimate is huge: segment curvature values
// that spread over billions put the estimate near forty million.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/headless.h"
#include "curve_data/segment_state.h"
#include "shared/shared_state.h"

namespace {

// Curvature values from -4e9 to 4e9 with the scale at 1: the estimate is 36363637 and the
// scale is 32128515, one above where the rescaled values first spread 250 (-125 to 125).
void FillHugeSpread(morvane::SegmentState& L) {
  for (int n = 1; n <= morvane::SEGMENTS; ++n) {
    L.SEGD[n] = -4e9f + 8e9f * static_cast<float>(n - 1) / (morvane::SEGMENTS - 1);
  }
}

void CurvatureScaleFromAHugeEstimate(benchmark::State& state) {
  console::HeadlessConsole h;
  morvane::SharedState S;
  S.N = morvane::SEGMENTS;
  morvane::Run run{S, h.con};
  const auto L = std::make_unique<morvane::SegmentState>();
  FillHugeSpread(*L);
  for (auto _ : state) {
    L->DK = 1;
    L->OLDDK = 1;
    L->DKLIMIT = 1e30f;
    morvane::NEWDK(run, *L);
    benchmark::DoNotOptimize(L->DK);
  }
  if (L->DK != 32128515) state.SkipWithError("the curvature scale is not the one the downward search gives");
}
BENCHMARK(CurvatureScaleFromAHugeEstimate)->Unit(benchmark::kMillisecond);

}  // namespace
