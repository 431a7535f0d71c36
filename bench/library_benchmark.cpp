// BM_Library: the library's calls on 10⁶ points, against GeographicLib one point at a time on
// the same points: the array call per method, the one-point call of the exact method in a loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_inputs.h"
#include "bench/peer_gravity.h"
#include "ellipsofield/normal_gravity.h"

namespace ellipsofield::bench {
namespace {

constexpr std::size_t kLibraryPoints = 1000000;

const Points& libraryPoints() {
  static const Points points = makePoints(kLibraryPoints);
  return points;
}

// The array call of a method over the points.
void timeArrayCall(benchmark::State& state, Method method, const Points& p) {
  Settings settings;
  settings.method = method;
  const NormalGravity gravity(settings);
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    gravity(p.h, p.latitudeDegrees, p.longitudeDegrees, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void libraryArray(benchmark::State& state, Method method) {
  timeArrayCall(state, method, libraryPoints());
}

// The array call at the sizes the Python figures compare it with (bench/python_timing.py).
void BM_LibraryArrayAtSize(benchmark::State& state, Method method) {
  timeArrayCall(state, method, makePoints(static_cast<std::size_t>(state.range(0))));
}

void BM_LibraryArrayTaylor(benchmark::State& state) { libraryArray(state, Method::TaylorSeries); }
void BM_LibraryArrayClose(benchmark::State& state) {
  libraryArray(state, Method::CloseApproximation);
}
void BM_LibraryArrayExact(benchmark::State& state) { libraryArray(state, Method::Exact); }

void BM_LibraryPointExact(benchmark::State& state) {
  const NormalGravity gravity{Settings{}};
  const Points& p = libraryPoints();
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = gravity(p.h[i], p.latitudeDegrees[i], p.longitudeDegrees[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_LibraryGeographicLibPoints(benchmark::State& state) {
  const GeographicLib::NormalGravity& wgs84 = GeographicLib::NormalGravity::WGS84();
  const Points& p = libraryPoints();
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    peerGravity(wgs84, p, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

BENCHMARK(BM_LibraryArrayTaylor)->Name("BM_Library/array_taylor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryArrayClose)->Name("BM_Library/array_close")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryArrayExact)->Name("BM_Library/array_exact")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPointExact)->Name("BM_Library/point_exact")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryGeographicLibPoints)
    ->Name("BM_Library/geographiclib_points")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LibraryArrayAtSize, taylor, Method::TaylorSeries)
    ->Name("BM_LibrarySized/taylor")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibraryArrayAtSize, close, Method::CloseApproximation)
    ->Name("BM_LibrarySized/close")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibraryArrayAtSize, exact, Method::Exact)
    ->Name("BM_LibrarySized/exact")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ellipsofield::bench
