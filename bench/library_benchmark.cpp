// BM_Library: the library's calls on 10⁶ points, against GeographicLib one point at a time on
// the same points: the array call per method with WGS 84 and with GRS 80 (whose constants are
// derived, not stored: the same kernels take them as data), the one-point call of the exact
// method in a loop, and the exact method's vector in each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_inputs.h"
#include "bench/peer_gravity.h"
#include "ellipsofield/normal_gravity.h"

namespace ellipsofield::bench {
namespace {

constexpr std::size_t kLibraryPoints = 1000000;

// The set is drawn on the first call and kept until exit, so the benchmarks that share it read the
// same memory and repetitions do not draw it again. Its five columns of a million doubles take
// about 40 MB.
const Points& libraryPoints() {
  static const Points points = makePoints(kLibraryPoints);
  return points;
}

// The array call of a method over the points.
void timeArrayCall(benchmark::State& state, Method method, const Ellipsoid& ellipsoid,
                   const Points& p) {
  Settings settings;
  settings.method = method;
  settings.ellipsoid = ellipsoid;
  // Construction stays outside the timed loop, so the figure covers the array calls and not the
  // setting up of the ellipsoid.
  const NormalGravity gravity(settings);
  // The vector is zero-filled here, which touches its memory before timing starts.
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    gravity(p.h, p.latitudeDegrees, p.longitudeDegrees, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Counting points rather than passes turns items per second into points per second: 3 passes
  // over 1000 points count as 3000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void libraryArray(benchmark::State& state, Method method, const Ellipsoid& ellipsoid) {
  timeArrayCall(state, method, ellipsoid, libraryPoints());
}

// The array call at the sizes the Python figures compare it with (bench/python_timing.py).
void BM_LibraryArrayAtSize(benchmark::State& state, Method method) {
  // The temporary points live until timeArrayCall returns and are drawn before its timed loop
  // starts. They are not kept between runs, so each run at 10,000,000 points draws about 400 MB of
  // doubles again.
  timeArrayCall(state, method, Ellipsoid::WGS84(),
                makePoints(static_cast<std::size_t>(state.range(0))));
}

void libraryVector(benchmark::State& state, bool earthCentred) {
  const NormalGravity gravity{Settings{}};
  const Points& p = libraryPoints();
  std::vector<double> first(p.h.size()), second(p.h.size()), third(p.h.size());
  for (auto _ : state) {
    // The frame is tested once per pass over a million points, so the branch is negligible in
    // either figure.
    if (earthCentred) {
      gravity.earthCentred(p.h, p.latitudeDegrees, p.longitudeDegrees, first, second, third);
    } else {
      gravity.northEastDown(p.h, p.latitudeDegrees, p.longitudeDegrees, first, second, third);
    }
    benchmark::DoNotOptimize(first.data());
    benchmark::DoNotOptimize(third.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(first.size()));
}

void BM_LibraryVectorLocal(benchmark::State& state) { libraryVector(state, false); }
void BM_LibraryVectorEarthCentred(benchmark::State& state) { libraryVector(state, true); }

void BM_LibraryPointExact(benchmark::State& state) {
  const NormalGravity gravity{Settings{}};
  const Points& p = libraryPoints();
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    // A pass makes 1,000,000 separate calls, so a pass of 50 ms would mean 50 ns a point.
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = gravity(p.h[i], p.latitudeDegrees[i], p.longitudeDegrees[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_LibraryGeographicLibPoints(benchmark::State& state) {
  // The shared model is fetched before the loop, so building it on first use is not timed.
  const GeographicLib::NormalGravity& wgs84 = GeographicLib::NormalGravity::WGS84();
  const Points& p = libraryPoints();
  std::vector<double> out(p.h.size());
  for (auto _ : state) {
    // Only latitude and height reach the peer; peerGravity does not read the longitudes.
    peerGravity(wgs84, p, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

// The array call of each method, WGS 84 and GRS 80.
BENCHMARK_CAPTURE(libraryArray, taylor, Method::TaylorSeries, Ellipsoid::WGS84())
    ->Name("BM_Library/array_taylor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libraryArray, close, Method::CloseApproximation, Ellipsoid::WGS84())
    ->Name("BM_Library/array_close")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libraryArray, exact, Method::Exact, Ellipsoid::WGS84())
    ->Name("BM_Library/array_exact")
    ->Unit(benchmark::kMillisecond);
// The captured arguments are evaluated in each run of the benchmark, ahead of the body of
// libraryArray, so the ellipsoid lasts for the whole run and making it is not timed.
BENCHMARK_CAPTURE(libraryArray, taylor_grs80, Method::TaylorSeries, Ellipsoid::GRS80())
    ->Name("BM_Library/array_taylor_grs80")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libraryArray, close_grs80, Method::CloseApproximation, Ellipsoid::GRS80())
    ->Name("BM_Library/array_close_grs80")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libraryArray, exact_grs80, Method::Exact, Ellipsoid::GRS80())
    ->Name("BM_Library/array_exact_grs80")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPointExact)->Name("BM_Library/point_exact")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryVectorLocal)->Name("BM_Library/vector_local")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryVectorEarthCentred)
    ->Name("BM_Library/vector_earth_centred")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryGeographicLibPoints)
    ->Name("BM_Library/geographiclib_points")
    ->Unit(benchmark::kMillisecond);

// Each Arg is read as state.range(0) and added to the name, giving BM_LibrarySized/taylor/1000 and
// so on. A filter of BM_Library/ leaves this family out, while plain BM_Library takes in both.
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
