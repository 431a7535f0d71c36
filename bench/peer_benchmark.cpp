// BM_Peer/geographiclib: a published implementation of the same closed formulas, one point at a
// time, for the magnitude of normal gravity on the same points.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_inputs.h"
#include "bench/peer_gravity.h"

namespace ellipsofield::bench {
namespace {

void BM_PeerGeographicLib(benchmark::State& state) {
  const GeographicLib::NormalGravity& wgs84 = GeographicLib::NormalGravity::WGS84();
  const Points points = makePoints(kNarrowWidth);
  std::vector<double> out(points.h.size());
  for (auto _ : state) {
    peerGravity(wgs84, points, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

BENCHMARK(BM_PeerGeographicLib)->Name("BM_Peer/geographiclib");

}  // namespace
}  // namespace ellipsofield::bench
