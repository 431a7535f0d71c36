// BM_Straightforward/<method>/1: the models' per-element function, with the call's constants
// formed beforehand, called on one point already converted and in range: the gravity arithmetic
// of one element of the straightforward loop, without its conversion, range checks and ACTION
// read, standing alone as in a width-1 step.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_inputs.h"
#include "models/ellipsoidal_gravity.h"
#include "models/fast_path.h"
#include "models/taylor_series.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::bench {
namespace {

template <typename Method>
void runStraightforward(benchmark::State& state, Method method) {
  Model model;
  makeModel(model);
  const Points points = makePoints(static_cast<std::size_t>(state.range(0)));
  std::vector<double> out(points.h.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = method(model, points.h[i], points.phi[i], points.lambda[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_StraightforwardTaylor(benchmark::State& state) {
  runStraightforward(state, [](const Model& m, double h, double phi, double) {
    return taylorSeriesGravity(h, phi, m.callConstants);
  });
}

void BM_StraightforwardClose(benchmark::State& state) {
  runStraightforward(state, [](const Model& m, double h, double phi, double lambda) {
    return closeApproximationGravity(h, phi, lambda, m.callConstants);
  });
}

void BM_StraightforwardExact(benchmark::State& state) {
  runStraightforward(state, [](const Model& m, double h, double phi, double lambda) {
    return exactGravity(h, phi, lambda, m.callConstants);
  });
}

BENCHMARK(BM_StraightforwardTaylor)
    ->Name("BM_Straightforward/taylor")
    ->Arg(1);
BENCHMARK(BM_StraightforwardClose)
    ->Name("BM_Straightforward/close")
    ->Arg(1);
BENCHMARK(BM_StraightforwardExact)
    ->Name("BM_Straightforward/exact")
    ->Arg(1);

}  // namespace
}  // namespace ellipsofield::bench
