// The fast path's kernels and input buffering, compiled once for each instruction set: this file
// is built twice, for the x86-64 baseline and for AVX, and everything in it lives in the
// namespace of the set it is compiled for (models/instruction_set.h).
#include <cmath>
#include <initializer_list>

#include "models/constants.h"
#include "models/fast_path.h"
#include "models/gravity_formulas.h"
#include "models/in_range_test.h"
#include "models/instruction_set.h"
#include "models/lanes.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {
namespace {

// One value per element of a group; the arrays are aligned for whole-vector loads and stores.
using GroupColumn = double[kGroupLength];

// The elements a loop of V processes: n rounded up to whole vectors. The spare lanes past n
// repeat the last element, so they compute ordinary values that are never written out.
template <typename V>
int paddedCount(int n) {
  return (n + kWidth<V> - 1) & ~(kWidth<V> - 1);
}

// The inputs are read where the caller keeps them: elements i.. of an n-element array, the
// spare lanes reading the last element again.
template <typename V>
V loadElements(const double* column, int i, int n) {
  if (i + kWidth<V> <= n) return loadUnaligned<V>(column + i);
  alignas(32) double spare[kWidth<V>];
  for (int lane = 0; lane < kWidth<V>; ++lane) {
    spare[lane] = column[i + lane < n ? i + lane : n - 1];
  }
  return load<V>(spare);
}
template <typename V>
void storeElements(double* column, int i, int n, V results) {
  if (i + kWidth<V> <= n) {
    storeUnaligned(results, column + i);
    return;
  }
  alignas(32) double spare[kWidth<V>];
  store(results, spare);
  for (int lane = 0; i + lane < n; ++lane) column[i + lane] = spare[lane];
}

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

// ---- Ellipsoidal methods ----

// What each stage of a group leaves for the next.
struct ComponentColumns {
  // library stage 1: the point's angles
  alignas(32) GroupColumn sinPhi;
  alignas(32) GroupColumn cosPhi;
  alignas(32) GroupColumn sinLambda;
  alignas(32) GroupColumn cosLambda;
  // arithmetic stage 2: the point's geometry
  alignas(32) GroupColumn u2;
  alignas(32) GroupColumn bigU;
  alignas(32) GroupColumn u;
  alignas(32) GroupColumn r;
  alignas(32) GroupColumn tanBeta;
  alignas(32) GroupColumn tanAlpha;
  // library stage 3: α and the reduced latitude β
  alignas(32) GroupColumn alpha;
  alignas(32) GroupColumn sinBeta;
  alignas(32) GroupColumn cosBeta;
  // arithmetic stage 4: the components
  alignas(32) GroupColumn w;
  alignas(32) GroupColumn inverseW;
  alignas(32) GroupColumn gammaU;
  alignas(32) GroupColumn gammaBeta;
};

template <typename V>
PointGeometry<V> loadGeometry(const ComponentColumns& columns, int i) {
  return {load<V>(columns.u2 + i), load<V>(columns.bigU + i),    load<V>(columns.u + i),
          load<V>(columns.r + i),  load<V>(columns.tanBeta + i), load<V>(columns.tanAlpha + i)};
}

// For the exact method: ψ and δ = φ − ψ.
struct TurnColumns {
  alignas(32) GroupColumn psi;  // tan ψ until the arc tangents are taken
  alignas(32) GroupColumn sinPsi;
  alignas(32) GroupColumn cosPsi;
  alignas(32) GroupColumn sinDelta;
  alignas(32) GroupColumn cosDelta;
};

// The spare lanes past n, up to `padded`, the whole number of vectors the arithmetic runs over,
// get the last element's values, so the library calls are made for real elements only and the
// spare lanes' arithmetic is that of an ordinary value.
void fillSpareLanes(int n, int padded, std::initializer_list<double*> columns) {
  for (double* column : columns) {
    for (int i = n; i < padded; ++i) column[i] = column[n - 1];
  }
}

// The order of a group's library calls on one angle: the element indices in index order, or
// grouped by the angle's magnitude into kMagnitudeRanges ranges, in index order within a range.
// The order changes no bit: each call is a pure function of its argument and its result is
// stored in its own element's slot.
using CallSequence = unsigned char[kGroupLength];

constexpr struct IndexOrder {
  CallSequence order;
  constexpr IndexOrder() : order() {
    for (int i = 0; i < kGroupLength; ++i) order[i] = static_cast<unsigned char>(i);
  }
} kIndexOrder;

constexpr int kMagnitudeRanges = 16;
static_assert(kGroupLength < 256, "a range's count must fit its byte");

// A counting sort of elements 0..n−1 by range, |angle| × rangesPerRadian cut to a whole number.
// Any double gets a range in 0..15: the minimum with 15 is taken before the conversion, and
// gives 15 for a NaN as well.
#ifndef ELLIPSOFIELD_ONE_LANE
// The ranges two at a time, the counts in byte counters.
static_assert(kMagnitudeRanges == ByteCounters::kCount, "one byte counter per range");
void groupByMagnitude(int n, const double* angle, double rangesPerRadian, CallSequence order) {
  alignas(16) int rangeOf[kGroupLength];
  const Pair perRadian = splat<Pair>(rangesPerRadian);
  const Pair lastRange = splat<Pair>(kMagnitudeRanges - 1);
  for (int i = 0; i < paddedCount<Pair>(n); i += 2) {
    const Pair magnitude = abs(loadElements<Pair>(angle, i, n));
    storeTruncated(minimum(magnitude * perRadian, lastRange), rangeOf + i);
  }
  ByteCounters count;
  for (int i = 0; i < n; ++i) count.increment(rangeOf[i]);
  // Each range's first place: the counts of the ranges below it.
  ByteCounters next = count.sumsBelow();
  // Each element is placed at its range's next place, read from a copy of `next` in memory.
  alignas(16) unsigned char nextPlace[kMagnitudeRanges];
  for (int i = 0; i < n; ++i) {
    next.store(nextPlace);
    order[nextPlace[rangeOf[i]]] = static_cast<unsigned char>(i);
    next.increment(rangeOf[i]);
  }
}
#else
void groupByMagnitude(int n, const double* angle, double rangesPerRadian, CallSequence order) {
  constexpr double kLastRange = kMagnitudeRanges - 1;
  int rangeOf[kGroupLength];
  int next[kMagnitudeRanges] = {};
  for (int i = 0; i < n; ++i) {
    const double scaled = abs(angle[i]) * rangesPerRadian;
    rangeOf[i] = static_cast<int>(scaled < kLastRange ? scaled : kLastRange);
    ++next[rangeOf[i]];
  }
  // Each range's first place: the counts of the ranges below it.
  for (int place = 0, range = 0; range < kMagnitudeRanges; ++range) {
    const int count = next[range];
    next[range] = place;
    place += count;
  }
  for (int i = 0; i < n; ++i) order[next[rangeOf[i]]++] = static_cast<unsigned char>(i);
}
#endif

// Ranges of |φ| over [0, π/2] and of |λ| over [0, π]; larger magnitudes join the last range.
constexpr double kLatitudeRangesPerRadian = kMagnitudeRanges / kHalfPi;
constexpr double kLongitudeRangesPerRadian = kMagnitudeRanges / kPi;

void latitudeLongitudeStage(int n, int padded, const double* phi, const double* lambda,
                            const unsigned char* byLatitude, const unsigned char* byLongitude,
                            const PerElementHook& hook, ComponentColumns& columns) {
  for (int j = 0; j < n; ++j) {
    callPerElementHook(hook, 1);
    // Read once each, so that the sine and cosine of one angle come from one sincos call.
    const int i = byLatitude[j];
    const double latitude = phi[i];
    columns.sinPhi[i] = std::sin(latitude);
    columns.cosPhi[i] = std::cos(latitude);
    const int slot = byLongitude[j];
    const double longitude = lambda[slot];
    columns.sinLambda[slot] = std::sin(longitude);
    columns.cosLambda[slot] = std::cos(longitude);
  }
  fillSpareLanes(n, padded, {columns.sinPhi, columns.cosPhi, columns.sinLambda, columns.cosLambda});
}

template <typename V>
void geometryStage(const GravityCallConstants& constants, int n, const double* heights,
                   ComponentColumns& columns) {
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    const PointGeometry<V> point =
        pointGeometry(constants, loadElements<V>(heights, i, n), load<V>(columns.sinPhi + i),
                      load<V>(columns.cosPhi + i), load<V>(columns.sinLambda + i),
                      load<V>(columns.cosLambda + i));
    store(point.u2, columns.u2 + i);
    store(point.bigU, columns.bigU + i);
    store(point.u, columns.u + i);
    store(point.r, columns.r + i);
    store(point.tanBeta, columns.tanBeta + i);
    store(point.tanAlpha, columns.tanAlpha + i);
  }
}

template <typename V>
void geocentricLatitudeStage(const GravityCallConstants& constants, int count,
                             const ComponentColumns& columns, TurnColumns& turnColumns) {
  for (int i = 0; i < count; i += kWidth<V>) {
    store(
        tanGeocentricLatitude(constants, load<V>(columns.sinPhi + i), load<V>(columns.cosPhi + i)),
        turnColumns.psi + i);
  }
}

// β, α and their functions; with `turn`, ψ and δ as well, in the same loops, so that calls of
// different functions and elements follow one another. Each loop calls first on the arguments
// that are ready first (ψ's is known from the latitude alone, α's from u, β's last), which is what
// lets a lone element's calls overlap.
void reducedLatitudeStage(int n, int padded, const double* phi, const unsigned char* byLatitude,
                          ComponentColumns& columns, TurnColumns* turn) {
  alignas(32) GroupColumn beta;
  for (int j = 0; j < n; ++j) {
    const int i = byLatitude[j];
    if (turn != nullptr) turn->psi[i] = std::atan(turn->psi[i]);
    columns.alpha[i] = std::atan(columns.tanAlpha[i]);
    beta[i] = std::atan(columns.tanBeta[i]);
  }
  for (int j = 0; j < n; ++j) {
    const int i = byLatitude[j];
    if (turn != nullptr) {
      const double psi = turn->psi[i];
      turn->sinPsi[i] = std::sin(psi);
      turn->cosPsi[i] = std::cos(psi);
      const double delta = phi[i] - psi;
      turn->sinDelta[i] = std::sin(delta);
      turn->cosDelta[i] = std::cos(delta);
    }
    const double reducedLatitude = beta[i];
    columns.sinBeta[i] = std::sin(reducedLatitude);
    columns.cosBeta[i] = std::cos(reducedLatitude);
  }
  fillSpareLanes(n, padded, {columns.alpha, columns.sinBeta, columns.cosBeta});
  if (turn != nullptr) {
    fillSpareLanes(n, padded, {turn->sinPsi, turn->cosPsi, turn->sinDelta, turn->cosDelta});
  }
}

template <typename V>
void componentStage(const GravityCallConstants& constants, int count, ComponentColumns& columns) {
  for (int i = 0; i < count; i += kWidth<V>) {
    const GravityComponents<V> components =
        gravityComponents(constants, loadGeometry<V>(columns, i), load<V>(columns.alpha + i),
                          load<V>(columns.sinBeta + i), load<V>(columns.cosBeta + i));
    store(components.w, columns.w + i);
    store(components.inverseW, columns.inverseW + i);
    store(components.gammaU, columns.gammaU + i);
    store(components.gammaBeta, columns.gammaBeta + i);
  }
}

// γu, γβ and the geometry of elements 0..n−1, stage by stage; with `turn`, ψ and δ too.
template <typename V>
void evaluateComponents(const GravityCallConstants& constants, int n, const double* h,
                        const double* phi, const double* lambda, CallOrder order,
                        const PerElementHook& hook, ComponentColumns& columns, TurnColumns* turn) {
  CallSequence latitudeGroups;
  CallSequence longitudeGroups;
  const unsigned char* byLatitude = kIndexOrder.order;
  const unsigned char* byLongitude = kIndexOrder.order;
  if (order == CallOrder::ByMagnitude) {
    groupByMagnitude(n, phi, kLatitudeRangesPerRadian, latitudeGroups);
    groupByMagnitude(n, lambda, kLongitudeRangesPerRadian, longitudeGroups);
    byLatitude = latitudeGroups;
    byLongitude = longitudeGroups;
  }
  const int padded = paddedCount<V>(n);
  latitudeLongitudeStage(n, padded, phi, lambda, byLatitude, byLongitude, hook, columns);
  if (turn != nullptr) geocentricLatitudeStage<V>(constants, padded, columns, *turn);
  geometryStage<V>(constants, n, h, columns);
  reducedLatitudeStage(n, padded, phi, byLatitude, columns, turn);
  componentStage<V>(constants, padded, columns);
}

template <typename V>
void closeApproximationLanes(const GravityCallConstants& constants, int n, const double* h,
                             const double* phi, const double* lambda, double* gravity,
                             CallOrder order, const PerElementHook& hook) {
  ComponentColumns columns;
  evaluateComponents<V>(constants, n, h, phi, lambda, order, hook, columns, nullptr);
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    storeElements(gravity, i, n,
                  closeApproximationMagnitude(constants, load<V>(columns.gammaU + i),
                                              load<V>(columns.gammaBeta + i)));
  }
}

template <typename V>
void exactLanes(const GravityCallConstants& constants, int n, const double* h, const double* phi,
                const double* lambda, double* gravity, CallOrder order,
                const PerElementHook& hook) {
  ComponentColumns columns;
  TurnColumns turnColumns;
  evaluateComponents<V>(constants, n, h, phi, lambda, order, hook, columns, &turnColumns);
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    const GravityComponents<V> components = {load<V>(columns.w + i), load<V>(columns.inverseW + i),
                                             load<V>(columns.gammaU + i),
                                             load<V>(columns.gammaBeta + i)};
    const VerticalTurn<V> turn = {load<V>(turnColumns.sinPsi + i), load<V>(turnColumns.cosPsi + i),
                                  load<V>(turnColumns.sinDelta + i),
                                  load<V>(turnColumns.cosDelta + i)};
    storeElements(gravity, i, n,
                  exactMagnitude(constants, loadGeometry<V>(columns, i), components,
                                 load<V>(columns.sinBeta + i), load<V>(columns.cosBeta + i), turn));
  }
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
