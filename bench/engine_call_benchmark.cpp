// BM_EngineCall/<method>: one width-1 simulation step as the host makes it: flag 104 through the
// loaded module's mexFunction, the record's address in the second left-hand slot. The module has
// been through its sizes call, sample times and start; the right-hand arrays, FLAG included,
// are made once before timing, as a host keeps them for a run.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_inputs.h"
#include "block/data_cache.h"
#include "models/method_table.h"
#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"

namespace ellipsofield::bench {
namespace {

standin::MexFunction moduleEntry() {
  static const standin::LoadedModule module =
      standin::LoadedModule::load(ELLIPSOFIELD_MODULE_DIR, "ellipsofield");
  return module.entry();
}

void runEngineCall(benchmark::State& state, GravityMethod method) {
  standin::HostSession session;
  std::vector<standin::ArrayPtr> parameters;
  const double model = static_cast<double>(static_cast<std::int32_t>(method));
  for (double value : {model, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, 1.0}) {
    parameters.push_back(standin::scalar(value));
  }
  standin::HostBlock block("ellipsofield", "bench/Gravity", std::move(parameters));
  const standin::MexFunction entry = moduleEntry();
  standin::BlockEngine engine(entry, block);
  if (engine.sizesCall()) {
    state.SkipWithError("sizes call failed");
    return;
  }
  engine.engineCall(standin::kSampleTimesFlag);
  engine.engineCall(standin::kStartFlag);

  const Points points = makePoints(1);
  block.connectInput(0, points.h);
  block.connectInput(1, points.latitudeDegrees);
  if (readsLongitude(method)) block.connectInput(2, points.longitudeDegrees);
  block.connectOutput(1);

  const std::array<standin::ArrayPtr, 4> right = {standin::scalar(0.0), standin::emptyArray(),
                                                  standin::emptyArray(),
                                                  standin::scalar(standin::kOutputsFlag)};
  const mxArray* rightArgs[4] = {right[0].get(), right[1].get(), right[2].get(), right[3].get()};
  mxArray* leftArgs[2] = {nullptr, reinterpret_cast<mxArray*>(block.record())};
  for (auto _ : state) {
    entry(-1, leftArgs, 4, rightArgs);
    benchmark::ClobberMemory();
  }
  if (block.errorStatus() != nullptr) state.SkipWithError(block.errorStatus());
  state.SetItemsProcessed(state.iterations());
  engine.engineCall(standin::kTerminateFlag);
}

void BM_EngineCallTaylor(benchmark::State& state) {
  runEngineCall(state, GravityMethod::TaylorSeries);
}
void BM_EngineCallClose(benchmark::State& state) {
  runEngineCall(state, GravityMethod::CloseApproximation);
}
void BM_EngineCallExact(benchmark::State& state) { runEngineCall(state, GravityMethod::Exact); }

BENCHMARK(BM_EngineCallTaylor)->Name("BM_EngineCall/taylor");
BENCHMARK(BM_EngineCallClose)->Name("BM_EngineCall/close");
BENCHMARK(BM_EngineCallExact)->Name("BM_EngineCall/exact");

}  // namespace
}  // namespace ellipsofield::bench
