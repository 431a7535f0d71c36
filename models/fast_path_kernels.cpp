// The fast path's kernels and input buffering, compiled once for each instruction set: this file
// is built twice, for the x86-64 baseline and for AVX, and everything in it lives in the
// namespace of the set it is compiled for (models/instruction_set.h).
#include <cmath>

#include "models/ellipsoidal_stages.h"
#include "models/fast_path.h"
#include "models/gravity_formulas.h"
#include "models/in_range_test.h"
#include "models/instruction_set.h"
#include "models/lanes.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {
namespace {

// ---- Input buffering ----

// Buffers whole vectors of V from `from` for as long as no element of a vector is out of range;
// returns the place of the first vector that holds one, or of the first that `count` cannot
// fill. Nothing is fetched ahead: the processor's own prefetching follows the inputs of a wide
// signal.
template <typename V, bool kReadsLongitude>
int gatherVectorsInRange(const ElementPointers& elements, int from, int count,
                         const InRangeBounds& bounds, GroupInputs& inputs) {
  const V heightScale = splat<V>(elements.heightScale);
  const V angleScale = splat<V>(elements.angleScale);
  int i = from;
  for (; i + kWidth<V> <= count; i += kWidth<V>) {
    const V h = gather<V>(elements.heights + i) * heightScale;
    const V phi = gather<V>(elements.latitudes + i) * angleScale;
    V lambda = splat<V>(0.0);
    if constexpr (kReadsLongitude) lambda = gather<V>(elements.longitudes + i) * angleScale;
    if (anyOutOfRange<V, kReadsLongitude>(h, phi, lambda, bounds)) return i;
    storeUnaligned(h, inputs.h + i);
    storeUnaligned(phi, inputs.phi + i);
    if constexpr (kReadsLongitude) storeUnaligned(lambda, inputs.lambda + i);
  }
  return i;
}

// The widest lanes first; each narrower width takes up where the wider one stopped, so a vector
// that holds an element out of range has its elements before that one buffered by the narrower
// lanes, down to one element.
template <bool kReadsLongitude>
int gatherInRange(const ElementPointers& elements, int from, int count, const InRangeBounds& bounds,
                  GroupInputs& inputs) {
  int i = from;
#ifdef __AVX__
  i = gatherVectorsInRange<Quad, kReadsLongitude>(elements, i, count, bounds, inputs);
#endif
#ifndef ELLIPSOFIELD_ONE_LANE
  i = gatherVectorsInRange<Pair, kReadsLongitude>(elements, i, count, bounds, inputs);
#endif
  return gatherVectorsInRange<double, kReadsLongitude>(elements, i, count, bounds, inputs);
}

// A lone element has no neighbour to share a vector with and is taken one double at a time.
void closeApproximationKernel(const GravityCallConstants& constants, int n, const double* h,
                              const double* phi, const double* lambda, double* gravity,
                              CallOrder order, const PerElementHook& hook) {
  if (n <= 0) return;
  if (n == 1) {
    closeApproximationLanes<double>(constants, n, h, phi, lambda, gravity, order, hook);
    return;
  }
  closeApproximationLanes<Widest>(constants, n, h, phi, lambda, gravity, order, hook);
}

void exactKernel(const GravityCallConstants& constants, int n, const double* h, const double* phi,
                 const double* lambda, double* gravity, CallOrder order,
                 const PerElementHook& hook) {
  if (n <= 0) return;
  if (n == 1) {
    exactLanes<double>(constants, n, h, phi, lambda, gravity, order, hook);
    return;
  }
  exactLanes<Widest>(constants, n, h, phi, lambda, gravity, order, hook);
}

// ---- Taylor series ----

// Each step takes the sines of one vector's elements and finishes the vector before, so the
// library calls of one overlap the divisions and the root of the other. Element i is read before
// gravity[i] is written, and no element before the vector just taken is read again. Returns the
// number of elements done: those that fill whole vectors.
template <typename V>
int taylorSeriesVectors(const GravityCallConstants& constants, int n, const double* h,
                        const double* phi, double* gravity, const PerElementHook& hook) {
  const int whole = n & ~(kWidth<V> - 1);
  if (whole == 0) return 0;
  const TaylorSeriesLanes<V> series(constants);
  alignas(32) GroupColumn sinPhi;
  const auto takeSines = [&](int i) {
    for (int lane = 0; lane < kWidth<V>; ++lane) {
      callPerElementHook(hook, 1);
      sinPhi[i + lane] = std::sin(phi[i + lane]);
    }
  };
  const auto finish = [&](int i) {
    storeUnaligned(taylorSeries(series, loadUnaligned<V>(h + i), load<V>(sinPhi + i)), gravity + i);
  };
  takeSines(0);
  for (int i = kWidth<V>; i < whole; i += kWidth<V>) {
    takeSines(i);
    finish(i - kWidth<V>);
  }
  finish(whole - kWidth<V>);
  return whole;
}

constexpr double kSineMethodChange = 0.855469;  // radians

// The widest vectors first, then pairs, then an odd last element; one element at a time in the
// one-lane build.
void taylorSeriesInIndexOrder(const GravityCallConstants& constants, int n, const double* h,
                              const double* phi, double* gravity, const PerElementHook& hook) {
  int done = 0;
#ifdef __AVX__
  done = taylorSeriesVectors<Quad>(constants, n, h, phi, gravity, hook);
#endif
#ifndef ELLIPSOFIELD_ONE_LANE
  done +=
      taylorSeriesVectors<Pair>(constants, n - done, h + done, phi + done, gravity + done, hook);
#else
  done = taylorSeriesVectors<double>(constants, n, h, phi, gravity, hook);
#endif
  if (done < n) {
    callPerElementHook(hook, 1);
    gravity[n - 1] =
        taylorSeries(TaylorSeriesLanes<double>(constants), h[n - 1], std::sin(phi[n - 1]));
  }
}

// Grouped by magnitude, the elements are copied in two groups, |φ| below 0.855469 first: there
// the sine of the system's library changes its method, a branch taken at random for a wide
// signal of all latitudes. The group of the larger latitudes is filled from its end. The copies
// go through the kernel in that order, and each result is put back in its element's place; every
// input is read before any result is written. The split is branch-free, the groups' next places
// moving by the comparison's 0 or 1. Other libraries give the same bits, only perhaps no gain.
void taylorSeriesKernel(const GravityCallConstants& constants, int n, const double* h,
                        const double* phi, const double*, double* gravity, CallOrder order,
                        const PerElementHook& hook) {
  if (n <= 0) return;
  if (order == CallOrder::ElementOrder) {
    taylorSeriesInIndexOrder(constants, n, h, phi, gravity, hook);
    return;
  }
  CallSequence sequence;
  alignas(32) GroupColumn groupedH;
  alignas(32) GroupColumn groupedPhi;
  // The split writes every place 0..n−1 once, from its two moving ends, which the compiler's
  // flow analysis cannot follow.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  int front = 0;
  int back = n - 1;
  for (int i = 0; i < n; ++i) {
    const int small = std::fabs(phi[i]) < kSineMethodChange;
    const int place = back + ((front - back) & -small);
    groupedH[place] = h[i];
    groupedPhi[place] = phi[i];
    sequence[place] = static_cast<unsigned char>(i);
    front += small;
    back -= 1 - small;
  }
  taylorSeriesInIndexOrder(constants, n, groupedH, groupedPhi, groupedH, hook);
  for (int j = 0; j < n; ++j) gravity[sequence[j]] = groupedH[j];
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

}  // namespace

const FastPath& fastPath() {
  static constexpr FastPath kTable = {
#if defined(ELLIPSOFIELD_ONE_LANE)
    "one lane",
#elif defined(__AVX__)
    "AVX",
#else
    "x86-64",
#endif
    taylorSeriesKernel,
    closeApproximationKernel,
    exactKernel,
    gatherInRange<false>,
    gatherInRange<true>
  };
  return kTable;
}

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
