// BM_Outputs/<method>/<width>: the block's own outputs callback on a stand-in host record, as the
// host calls it at every step, with ACTION None. BM_OutputsWarning/<method>/1024: the same with
// ACTION Warning; the inputs are in range, so nothing is reported and the figure shows what the
// setting costs on the hot path. The ports are connected once, before timing, with the host's
// scattered element pointers.
#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "bench/connected_block.h"
#include "block/output_evaluation.h"
#include "block/data_cache.h"
#include "platform/host_arrays.h"

namespace ellipsofield::bench {
namespace {

void runOutputs(benchmark::State& state, GravityMethod method, double action) {
  standin::HostSession session;
  const int width = static_cast<int>(state.range(0));
  ConnectedBlock block(method, action, width);
  BlockInstance* S = block.record();
  for (auto _ : state) {
    mdlComputeOutputs(S, 0);
    benchmark::ClobberMemory();
  }
  if (S->errorStatus != nullptr) state.SkipWithError(S->errorStatus);
  state.SetItemsProcessed(state.iterations() * width);
}

void BM_OutputsTaylor(benchmark::State& state) {
  runOutputs(state, GravityMethod::TaylorSeries, kActionNone);
}
void BM_OutputsClose(benchmark::State& state) {
  runOutputs(state, GravityMethod::CloseApproximation, kActionNone);
}
void BM_OutputsExact(benchmark::State& state) {
  runOutputs(state, GravityMethod::Exact, kActionNone);
}
void BM_OutputsWarningTaylor(benchmark::State& state) {
  runOutputs(state, GravityMethod::TaylorSeries, kActionWarning);
}
void BM_OutputsWarningClose(benchmark::State& state) {
  runOutputs(state, GravityMethod::CloseApproximation, kActionWarning);
}
void BM_OutputsWarningExact(benchmark::State& state) {
  runOutputs(state, GravityMethod::Exact, kActionWarning);
}

BENCHMARK(BM_OutputsTaylor)->Name("BM_Outputs/taylor")->Arg(1)->Arg(kNarrowWidth)->Arg(kWideWidth);
BENCHMARK(BM_OutputsClose)->Name("BM_Outputs/close")->Arg(1)->Arg(kNarrowWidth)->Arg(kWideWidth);
BENCHMARK(BM_OutputsExact)->Name("BM_Outputs/exact")->Arg(1)->Arg(kNarrowWidth)->Arg(kWideWidth);
BENCHMARK(BM_OutputsWarningTaylor)->Name("BM_OutputsWarning/taylor")->Arg(kNarrowWidth);
BENCHMARK(BM_OutputsWarningClose)->Name("BM_OutputsWarning/close")->Arg(kNarrowWidth);
BENCHMARK(BM_OutputsWarningExact)->Name("BM_OutputsWarning/exact")->Arg(kNarrowWidth);

}  // namespace
}  // namespace ellipsofield::bench
