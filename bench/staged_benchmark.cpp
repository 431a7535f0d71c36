// BM_Staged/<method>/<width>: the staged kernels over a whole signal, in blocks of kStageLength,
// with the per-call constants formed once per pass as the outputs callback forms them, calls
// grouped by magnitude where the callback would group them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_inputs.h"
#include "models/staged_gravity.h"

namespace ellipsofield::bench {
namespace {

// `groupedFrom`: the width from which the outputs callback groups the kernel's library calls.
template <typename Kernel>
void runStaged(benchmark::State& state, Kernel kernel, int groupedFrom) {
  Model model;
  makeModel(model);
  const Points points = makePoints(static_cast<std::size_t>(state.range(0)));
  const int width = static_cast<int>(points.h.size());
  std::vector<double> out(points.h.size());
  for (auto _ : state) {
    GravityCallConstants k =
        prepareGravityCallConstants(model.cache, model.e2, model.gm, model.outputScale);
    k.groupCallsByMagnitude = width >= groupedFrom;
    for (int start = 0; start < width; start += kStageLength) {
      const int n = std::min(kStageLength, width - start);
      kernel(k, n, &points.h[start], &points.phi[start], &points.lambda[start], &out[start], {});
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width);
}

void BM_StagedTaylor(benchmark::State& state) {
  runStaged(state, [](const GravityCallConstants& k, int n, const double* h, const double* phi,
                      const double*, double* g, const PerElementTask& task) {
    stagedTaylorSeriesGravity(k, n, h, phi, g, task);
  }, kTaylorGroupedCallsFromWidth);
}

void BM_StagedClose(benchmark::State& state) {
  runStaged(state, stagedCloseApproximationGravity, kGroupedCallsFromWidth);
}

void BM_StagedExact(benchmark::State& state) {
  runStaged(state, stagedExactGravity, kGroupedCallsFromWidth);
}

BENCHMARK(BM_StagedTaylor)->Name("BM_Staged/taylor")->Arg(kNarrowWidth)->Arg(kWideWidth);
BENCHMARK(BM_StagedClose)->Name("BM_Staged/close")->Arg(kNarrowWidth)->Arg(kWideWidth);
BENCHMARK(BM_StagedExact)->Name("BM_Staged/exact")->Arg(kNarrowWidth)->Arg(kWideWidth);

}  // namespace
}  // namespace ellipsofield::bench
