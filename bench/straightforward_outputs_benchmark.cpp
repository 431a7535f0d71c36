// BM_StraightforwardOutputs/<method>/1024: the outputs callback written the straightforward way,
// on the same stand-in host record as BM_Outputs: the per-call values formed once (the unit
// scale, E², GM and the gravity formulas' constants), then for each element in turn its
// conversion, range checks, the height limit with its ACTION read, and the models' per-element
// function. The width-1 engine call is set against one element of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/bench_inputs.h"
#include "bench/connected_block.h"
#include "models/height_limit.h"
#include "block/range_policy.h"
#include "host/host_interface.h"
#include "block/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/gravity_call_constants.h"
#include "models/fast_path.h"
#include "models/taylor_series.h"
#include "platform/host_arrays.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::bench {
namespace {

// π/180, so a latitude of 90 degrees becomes π/2 radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The height-limit check as the callback makes it: true when the call ends at this element.
bool heightLimitStops(BlockInstance* S, DataCache& cache, double h, const char* warning) {
  // Read ahead of the early return, so every element pays for its read of ACTION even after the
  // warning has been given. Moving it below the test would take that cost out of the measured
  // loop.
  const std::int32_t action = currentAction(S);
  // Written as a negation so that a NaN height, which fails the comparison, passes without a
  // report.
  if (cache.heightLimitWarned != 0 || !(h > kHeightLimit)) return false;
  if (action == kActionWarning) {
    // The flag lives in the cache, not in the call, so later elements and later calls stay silent.
    // The error action leaves it at 0.
    cache.heightLimitWarned = 1;
    warnWithBlockPath(S, warning);
  }
  return action == kActionError;
}

void straightforwardOutputs(BlockInstance* S) {
  // A BlockData begins with its DataCache, so the block's user data can be read as the cache
  // alone. The values kept behind it are not used; this function forms its own below.
  DataCache& cache = *static_cast<DataCache*>(userData(S));
  const Wgs84Constants& constants = *cache.constants;
  const double outputScale = cache.units == 1 ? 1.0 : 3.280839895013123;
  // With feet as the unit, a height of 3280.84 is multiplied by 1/3.28084 and gives about 1000 m.
  const double heightScale = 1.0 / outputScale;
  const double bigE2 = constants.linearEccentricity * constants.linearEccentricity;
  const double gm = cache.noAtmosphere == 0 ? constants.gm : constants.gmNoAtmosphere;
  const auto method = static_cast<GravityMethod>(cache.method);
  const bool ellipsoidal = method != GravityMethod::TaylorSeries;
  const char* warning = ellipsoidal ? kCloseApproximationHeightLimitWarning
                                    : kTaylorHeightLimitWarning;
  const InputSignal heightSignal = inputSignal(S, 0);
  const InputSignal latitudeSignal = inputSignal(S, 1);
  const InputSignal longitudeSignal = inputSignal(S, 2);
  const OutputSignal gravitySignal = outputSignalAndWidth(S, 0);
  // The narrowest port sets the count: widths 4, 4 and 3 give 3 elements. A count of zero or less
  // skips the loop and writes nothing.
  std::int32_t n =
      std::min(heightSignal.width, std::min(latitudeSignal.width, gravitySignal.width));
  if (ellipsoidal) n = std::min(n, longitudeSignal.width);
  const double* const* heights = heightSignal.elements;
  const double* const* latitudes = latitudeSignal.elements;
  const double* const* longitudes = longitudeSignal.elements;
  double* gravity = gravitySignal.signal;
  const GravityCallConstants k = prepareGravityCallConstants(cache, bigE2, gm, outputScale);
  for (std::int32_t i = 0; i < n; ++i) {
    // Fresh for each element, because wrapLongitude adjusts the longitude by it; a value left from
    // the previous element would move the wrong point.
    bool latitudeWrapped = false;
    const double h = heightScale * *heights[i];
    double phi = *latitudes[i] * kRadiansPerDegree;
    checkNegativeHeight(S, cache, h);
    wrapLatitude(S, cache, phi, latitudeWrapped);
    double lambda = 0.0;
    if (ellipsoidal) {
      lambda = *longitudes[i] * kRadiansPerDegree;
      wrapLongitude(S, cache, lambda, latitudeWrapped);
    }
    // The method test comes first, so the exact method makes no height-limit read of ACTION. On an
    // error the elements before i are already written, while element i and the later ones keep
    // their old values.
    if (method != GravityMethod::Exact && heightLimitStops(S, cache, h, warning)) {
      setErrorStatus(S, kHeightLimitError);
      return;
    }
    switch (method) {
      case GravityMethod::TaylorSeries:
        gravity[i] = taylorSeriesGravity(h, phi, k);
        break;
      case GravityMethod::CloseApproximation:
        gravity[i] = closeApproximationGravity(h, phi, lambda, k);
        break;
      case GravityMethod::Exact:
        gravity[i] = exactGravity(h, phi, lambda, k);
        break;
    }
  }
}

void runStraightforwardOutputs(benchmark::State& state, GravityMethod method) {
  standin::HostSession session;
  const int width = static_cast<int>(state.range(0));
  // With no action chosen, a height above the limit neither warns nor ends the call, yet ACTION is
  // still read for each element.
  ConnectedBlock block(method, kActionNone, width);
  BlockInstance* S = block.record();
  for (auto _ : state) {
    straightforwardOutputs(S);
    benchmark::ClobberMemory();
  }
  // Tested once after the loop, which keeps the test out of the timing. SummaryReporter leaves out
  // a run marked this way.
  if (S->errorStatus != nullptr) state.SkipWithError(S->errorStatus);
  // Items are elements, not calls, so the rate turns into nanoseconds per element.
  state.SetItemsProcessed(state.iterations() * width);
}

void BM_StraightforwardOutputsTaylor(benchmark::State& state) {
  runStraightforwardOutputs(state, GravityMethod::TaylorSeries);
}
void BM_StraightforwardOutputsClose(benchmark::State& state) {
  runStraightforwardOutputs(state, GravityMethod::CloseApproximation);
}
void BM_StraightforwardOutputsExact(benchmark::State& state) {
  runStraightforwardOutputs(state, GravityMethod::Exact);
}

// Name and argument join to form the key that printSummary looks up, so a change to either must be
// made there too.
BENCHMARK(BM_StraightforwardOutputsTaylor)
    ->Name("BM_StraightforwardOutputs/taylor")
    ->Arg(kNarrowWidth);
BENCHMARK(BM_StraightforwardOutputsClose)
    ->Name("BM_StraightforwardOutputs/close")
    ->Arg(kNarrowWidth);
BENCHMARK(BM_StraightforwardOutputsExact)
    ->Name("BM_StraightforwardOutputs/exact")
    ->Arg(kNarrowWidth);

}  // namespace
}  // namespace ellipsofield::bench
