// BM_Outputs/<method>/<width>: the block's own outputs callback on a stand-in host record, as the
// host calls it at every step, with ACTION None. BM_OutputsWarning/<method>/1024: the same with
// ACTION Warning, where every range check and the height limit go through their report branch
// (the inputs are in range, so nothing is reported). The ports are connected once, before timing,
// with the host's scattered element pointers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_inputs.h"
#include "block/life_cycle.h"
#include "block/output_evaluation.h"
#include "models/data_cache.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"

namespace ellipsofield::bench {
namespace {

constexpr double kActionNone = 1;
constexpr double kActionWarning = 2;

// A started Metric block (atmosphere, fixed rotation rate, centrifugal terms) with its ports
// connected to `width` points; its DataCache is released with it.
class ConnectedBlock {
 public:
  ConnectedBlock(GravityMethod method, double action, int width) {
    std::vector<standin::ArrayPtr> parameters;
    const double model = static_cast<double>(static_cast<std::int32_t>(method));
    for (double value : {model, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, action}) {
      parameters.push_back(standin::scalar(value));
    }
    block_ = std::make_unique<standin::HostBlock>("ellipsofield", "bench/Gravity",
                                                  std::move(parameters));
    mdlStart(block_->record());
    const Points points = makePoints(static_cast<std::size_t>(width));
    block_->connectInput(0, points.h);  // Metric: the heights are in metres already
    block_->connectInput(1, points.latitudeDegrees);
    if (method != GravityMethod::TaylorSeries) block_->connectInput(2, points.longitudeDegrees);
    block_->connectOutput(width);
  }
  ~ConnectedBlock() { mdlReleaseData(block_->record()); }
  ConnectedBlock(const ConnectedBlock&) = delete;
  ConnectedBlock& operator=(const ConnectedBlock&) = delete;

  BlockInstance* record() { return block_->record(); }

 private:
  std::unique_ptr<standin::HostBlock> block_;
};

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
