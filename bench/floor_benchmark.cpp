// BM_Floor/<method>: only the standard-library calls that each method makes per element and
// cannot avoid, on the arguments it would give them. The outputs callback is measured against it.
//   taylor: sin φ and one square root;
//   close:  sin and cos of φ, of λ and of β, five square roots and two arc tangents (β and α);
//   exact:  the same, plus the arc tangent of ψ and sin and cos of ψ and of δ.
// This file is built twice. As BM_Floor (built with -fno-builtin-sin -fno-builtin-cos) every
// sine and cosine is a call of its own; as BM_FloorFused the compiler fuses the sine and cosine
// of one angle into one sincos call, as it does in the block's code.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_inputs.h"

namespace ellipsofield::bench {
namespace {

// The arguments of each call, worked out before timing from the same points as the kernels.
struct FloorArguments {
  std::vector<double> phi, lambda, beta, psi, delta;
  std::vector<double> root[5];  // 1 − sin²φ e², the root of u², u², U, x² + y²
  std::vector<double> tanBeta, tanAlpha, tanPsi;
};

FloorArguments makeFloorArguments(std::size_t width) {
  Model model;
  makeModel(model);
  const Wgs84Constants& c = model.constants;
  const Points points = makePoints(width);
  FloorArguments f;
  for (std::size_t i = 0; i < points.h.size(); ++i) {
    const double h = points.h[i];
    const double phi = points.phi[i];
    const double lambda = points.lambda[i];
    const double s = std::sin(phi);
    const double n = c.semiMajorAxis / std::sqrt(1.0 - s * s * c.eccentricitySquared);
    const double p = (n + h) * std::cos(phi);
    const double x = p * std::cos(lambda);
    const double y = p * std::sin(lambda);
    const double z = (c.axisRatio * c.axisRatio * n + h) * s;
    const double d = ((x * x + y * y) + z * z) - model.bigE2;
    const double rootArgument = (z * z * model.bigE2 * 4.0) / (d * d) + 1.0;
    const double u2 = d * (std::sqrt(rootArgument) + 1.0) * 0.5;
    const double bigU = model.bigE2 + u2;
    const double tanBeta = (std::sqrt(bigU) * z) / (std::sqrt(x * x + y * y) * std::sqrt(u2));
    const double g = 1.0 - 1.0 / c.inverseFlattening;
    const double tanPsi = g * ((s / std::cos(phi)) * g);
    f.phi.push_back(phi);
    f.lambda.push_back(lambda);
    f.beta.push_back(std::atan(tanBeta));
    f.psi.push_back(std::atan(tanPsi));
    f.delta.push_back(phi - std::atan(tanPsi));
    f.root[0].push_back(1.0 - s * s * c.eccentricitySquared);
    f.root[1].push_back(rootArgument);
    f.root[2].push_back(u2);
    f.root[3].push_back(bigU);
    f.root[4].push_back(x * x + y * y);
    f.tanBeta.push_back(tanBeta);
    f.tanAlpha.push_back((1.0 / std::sqrt(u2)) * c.linearEccentricity);
    f.tanPsi.push_back(tanPsi);
  }
  return f;
}

// One set per width, built on first use and kept for the repetitions.
const FloorArguments& floorArguments(std::int64_t width) {
  static const FloorArguments narrow = makeFloorArguments(kNarrowWidth);
  if (width == kNarrowWidth) return narrow;
  static const FloorArguments wide = makeFloorArguments(kWideWidth);
  return wide;
}

// Each element's results are summed and stored, so no call can be dropped and no element waits
// for another.
void BM_FloorTaylor(benchmark::State& state) {
  const FloorArguments& f = floorArguments(state.range(0));
  std::vector<double> out(f.phi.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = std::sin(f.phi[i]) + std::sqrt(f.root[0][i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

double closeCalls(const FloorArguments& f, std::size_t i) {
  const double angles = ((std::sin(f.phi[i]) + std::cos(f.phi[i])) +
                         (std::sin(f.lambda[i]) + std::cos(f.lambda[i]))) +
                        (std::sin(f.beta[i]) + std::cos(f.beta[i]));
  const double roots = ((std::sqrt(f.root[0][i]) + std::sqrt(f.root[1][i])) +
                        (std::sqrt(f.root[2][i]) + std::sqrt(f.root[3][i]))) +
                       std::sqrt(f.root[4][i]);
  return (angles + roots) + (std::atan(f.tanBeta[i]) + std::atan(f.tanAlpha[i]));
}

void BM_FloorClose(benchmark::State& state) {
  const FloorArguments& f = floorArguments(state.range(0));
  std::vector<double> out(f.phi.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = closeCalls(f, i);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_FloorExact(benchmark::State& state) {
  const FloorArguments& f = floorArguments(state.range(0));
  std::vector<double> out(f.phi.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double turn = ((std::sin(f.psi[i]) + std::cos(f.psi[i])) +
                           (std::sin(f.delta[i]) + std::cos(f.delta[i]))) +
                          std::atan(f.tanPsi[i]);
      out[i] = closeCalls(f, i) + turn;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

BENCHMARK(BM_FloorTaylor)
    ->Name(ELLIPSOFIELD_FLOOR_FAMILY "/taylor")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);
BENCHMARK(BM_FloorClose)
    ->Name(ELLIPSOFIELD_FLOOR_FAMILY "/close")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);
BENCHMARK(BM_FloorExact)
    ->Name(ELLIPSOFIELD_FLOOR_FAMILY "/exact")
    ->Arg(kNarrowWidth)
    ->Arg(kWideWidth);

}  // namespace
}  // namespace ellipsofield::bench
