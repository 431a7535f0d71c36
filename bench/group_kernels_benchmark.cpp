// BM_GroupKernels/<method>/<width>: the fast path's group kernels over a whole signal, in groups
// of kGroupLength, with the per-call constants formed once per pass as the outputs callback forms
// them, calls grouped by magnitude where the callback would group them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_inputs.h"
#include "models/fast_path.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::bench {
namespace {

void runGroupKernels(benchmark::State& state, GravityMethod method) {
  Model model;
  makeModel(model);
  const Points points = makePoints(static_cast<std::size_t>(state.range(0)));
  const int width = static_cast<int>(points.h.size());
  const GroupKernel kernel = groupKernel(fastPathForThisProcessor(), method);
  const CallOrder order = callOrderForWidth(method, width);
  std::vector<double> out(points.h.size());
  for (auto _ : state) {
    const GravityCallConstants k =
        prepareGravityCallConstants(model.cache, model.bigE2, model.gm, model.outputScale);
    for (int start = 0; start < width; start += kGroupLength) {
      const int n = std::min(kGroupLength, width - start);
      kernel(k, n, &points.h[start], &points.phi[start], &points.lambda[start], &out[start], order,
             {});
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width);
}

void BM_GroupKernelsTaylor(benchmark::State& state) {
  runGroupKernels(state, GravityMethod::TaylorSeries);
}
void BM_GroupKernelsClose(benchmark::State& state) {
  runGroupKernels(state, GravityMethod::CloseApproximation);
}
void BM_GroupKernelsExact(benchmark::State& state) {
  runGroupKernels(state, GravityMethod::Exact);
}

BENCHMARK(BM_GroupKernelsTaylor)
    ->Name("BM_GroupKernels/taylor")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);
BENCHMARK(BM_GroupKernelsClose)
    ->Name("BM_GroupKernels/close")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);
BENCHMARK(BM_GroupKernelsExact)
    ->Name("BM_GroupKernels/exact")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);

}  // namespace
}  // namespace ellipsofield::bench
