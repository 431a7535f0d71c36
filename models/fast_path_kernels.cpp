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
V loadElements(const double* p, int i, int n) {
  if (i + kWidth<V> <= n) return loadUnaligned<V>(p + i);
  alignas(32) double spare[kWidth<V>];
  for (int l = 0; l < kWidth<V>; ++l) spare[l] = p[i + l < n ? i + l : n - 1];
  return load<V>(spare);
}
template <typename V>
void storeElements(double* p, int i, int n, V a) {
  if (i + kWidth<V> <= n) {
    storeUnaligned(a, p + i);
    return;
  }
  alignas(32) double spare[kWidth<V>];
  store(a, spare);
  for (int l = 0; i + l < n; ++l) p[i + l] = spare[l];
}

// ---- Input buffering ----

// Buffers whole vectors of V from `from` for as long as no element of a vector is out of range;
// returns the place of the first vector that holds one, or of the first that `count` cannot
// fill. Nothing is fetched ahead: the processor's own prefetching follows the inputs of a wide
// signal.
template <typename V, bool kReadsLongitude>
int gatherVectorsInRange(const ElementPointers& e, int from, int count,
                         const InRangeBounds& bounds, GroupInputs& inputs) {
  const V heightScale = splat<V>(e.heightScale);
  const V angleScale = splat<V>(e.angleScale);
  int j = from;
  for (; j + kWidth<V> <= count; j += kWidth<V>) {
    const V h = gather<V>(e.heights + j) * heightScale;
    const V phi = gather<V>(e.latitudes + j) * angleScale;
    V lambda = splat<V>(0.0);
    if constexpr (kReadsLongitude) lambda = gather<V>(e.longitudes + j) * angleScale;
    if (anyOutOfRange<V, kReadsLongitude>(h, phi, lambda, bounds)) return j;
    storeUnaligned(h, inputs.h + j);
    storeUnaligned(phi, inputs.phi + j);
    if constexpr (kReadsLongitude) storeUnaligned(lambda, inputs.lambda + j);
  }
  return j;
}

// The widest lanes first; each narrower width takes up where the wider one stopped, so a vector
// that holds an element out of range has its elements before that one buffered by the narrower
// lanes, down to one element.
template <bool kReadsLongitude>
int gatherInRange(const ElementPointers& e, int from, int count, const InRangeBounds& bounds,
                  GroupInputs& inputs) {
  int j = from;
#ifdef __AVX__
  j = gatherVectorsInRange<Quad, kReadsLongitude>(e, j, count, bounds, inputs);
#endif
#ifndef ELLIPSOFIELD_ONE_LANE
  j = gatherVectorsInRange<Pair, kReadsLongitude>(e, j, count, bounds, inputs);
#endif
  return gatherVectorsInRange<double, kReadsLongitude>(e, j, count, bounds, inputs);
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
PointGeometry<V> loadGeometry(const ComponentColumns& b, int i) {
  return {load<V>(b.u2 + i), load<V>(b.bigU + i), load<V>(b.u + i),
          load<V>(b.r + i),  load<V>(b.tanBeta + i), load<V>(b.tanAlpha + i)};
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
  alignas(16) int range[kGroupLength];
  const Pair perRadian = splat<Pair>(rangesPerRadian);
  const Pair lastRange = splat<Pair>(kMagnitudeRanges - 1);
  for (int i = 0; i < paddedCount<Pair>(n); i += 2) {
    const Pair magnitude = abs(loadElements<Pair>(angle, i, n));
    storeTruncated(minimum(magnitude * perRadian, lastRange), range + i);
  }
  ByteCounters count;
  for (int i = 0; i < n; ++i) count.increment(range[i]);
  // Each range's first place: the counts of the ranges below it.
  ByteCounters next = count.sumsBelow();
  // Each element is placed at its range's next place, read from a copy of `next` in memory.
  alignas(16) unsigned char nextPlace[kMagnitudeRanges];
  for (int i = 0; i < n; ++i) {
    next.store(nextPlace);
    order[nextPlace[range[i]]] = static_cast<unsigned char>(i);
    next.increment(range[i]);
  }
}
#else
void groupByMagnitude(int n, const double* angle, double rangesPerRadian, CallSequence order) {
  constexpr double kLastRange = kMagnitudeRanges - 1;
  int range[kGroupLength];
  int next[kMagnitudeRanges] = {};
  for (int i = 0; i < n; ++i) {
    const double scaled = abs(angle[i]) * rangesPerRadian;
    range[i] = static_cast<int>(scaled < kLastRange ? scaled : kLastRange);
    ++next[range[i]];
  }
  // Each range's first place: the counts of the ranges below it.
  for (int place = 0, r = 0; r < kMagnitudeRanges; ++r) {
    const int count = next[r];
    next[r] = place;
    place += count;
  }
  for (int i = 0; i < n; ++i) order[next[range[i]]++] = static_cast<unsigned char>(i);
}
#endif

// Ranges of |φ| over [0, π/2] and of |λ| over [0, π]; larger magnitudes join the last range.
constexpr double kLatitudeRangesPerRadian = kMagnitudeRanges / kHalfPi;
constexpr double kLongitudeRangesPerRadian = kMagnitudeRanges / kPi;

void latitudeLongitudeStage(int n, int padded, const double* phi, const double* lambda,
                            const unsigned char* byLatitude, const unsigned char* byLongitude,
                            const PerElementHook& hook, ComponentColumns& b) {
  for (int j = 0; j < n; ++j) {
    callPerElementHook(hook, 1);
    // Read once each, so that the sine and cosine of one angle come from one sincos call.
    const int i = byLatitude[j];
    const double latitude = phi[i];
    b.sinPhi[i] = std::sin(latitude);
    b.cosPhi[i] = std::cos(latitude);
    const int k = byLongitude[j];
    const double longitude = lambda[k];
    b.sinLambda[k] = std::sin(longitude);
    b.cosLambda[k] = std::cos(longitude);
  }
  fillSpareLanes(n, padded, {b.sinPhi, b.cosPhi, b.sinLambda, b.cosLambda});
}

template <typename V>
void geometryStage(const GravityCallConstants& k, int n, const double* heights,
                   ComponentColumns& b) {
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    const PointGeometry<V> g =
        pointGeometry(k, loadElements<V>(heights, i, n), load<V>(b.sinPhi + i),
                      load<V>(b.cosPhi + i), load<V>(b.sinLambda + i), load<V>(b.cosLambda + i));
    store(g.u2, b.u2 + i);
    store(g.bigU, b.bigU + i);
    store(g.u, b.u + i);
    store(g.r, b.r + i);
    store(g.tanBeta, b.tanBeta + i);
    store(g.tanAlpha, b.tanAlpha + i);
  }
}

template <typename V>
void geocentricLatitudeStage(const GravityCallConstants& k, int count,
                             const ComponentColumns& b, TurnColumns& t) {
  for (int i = 0; i < count; i += kWidth<V>) {
    store(tanGeocentricLatitude(k, load<V>(b.sinPhi + i), load<V>(b.cosPhi + i)), t.psi + i);
  }
}

// β, α and their functions; with `turn`, ψ and δ as well, in the same loops, so that calls of
// different functions and elements follow one another. Each loop calls first on the arguments
// that are ready first (ψ's is known from the latitude alone, α's from u, β's last), which is what
// lets a lone element's calls overlap.
void reducedLatitudeStage(int n, int padded, const double* phi, const unsigned char* byLatitude,
                          ComponentColumns& b, TurnColumns* turn) {
  alignas(32) GroupColumn beta;
  for (int j = 0; j < n; ++j) {
    const int i = byLatitude[j];
    if (turn != nullptr) turn->psi[i] = std::atan(turn->psi[i]);
    b.alpha[i] = std::atan(b.tanAlpha[i]);
    beta[i] = std::atan(b.tanBeta[i]);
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
    b.sinBeta[i] = std::sin(reducedLatitude);
    b.cosBeta[i] = std::cos(reducedLatitude);
  }
  fillSpareLanes(n, padded, {b.alpha, b.sinBeta, b.cosBeta});
  if (turn != nullptr) {
    fillSpareLanes(n, padded, {turn->sinPsi, turn->cosPsi, turn->sinDelta, turn->cosDelta});
  }
}

template <typename V>
void componentStage(const GravityCallConstants& k, int count, ComponentColumns& b) {
  for (int i = 0; i < count; i += kWidth<V>) {
    const GravityComponents<V> c =
        gravityComponents(k, loadGeometry<V>(b, i), load<V>(b.alpha + i),
                          load<V>(b.sinBeta + i), load<V>(b.cosBeta + i));
    store(c.w, b.w + i);
    store(c.inverseW, b.inverseW + i);
    store(c.gammaU, b.gammaU + i);
    store(c.gammaBeta, b.gammaBeta + i);
  }
}

// γu, γβ and the geometry of elements 0..n−1, stage by stage; with `turn`, ψ and δ too.
template <typename V>
void evaluateComponents(const GravityCallConstants& k, int n, const double* h,
                        const double* phi, const double* lambda, CallOrder order,
                        const PerElementHook& hook, ComponentColumns& b, TurnColumns* turn) {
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
  latitudeLongitudeStage(n, padded, phi, lambda, byLatitude, byLongitude, hook, b);
  if (turn != nullptr) geocentricLatitudeStage<V>(k, padded, b, *turn);
  geometryStage<V>(k, n, h, b);
  reducedLatitudeStage(n, padded, phi, byLatitude, b, turn);
  componentStage<V>(k, padded, b);
}

template <typename V>
void closeApproximationLanes(const GravityCallConstants& k, int n, const double* h,
                             const double* phi, const double* lambda, double* gravity,
                             CallOrder order, const PerElementHook& hook) {
  ComponentColumns b;
  evaluateComponents<V>(k, n, h, phi, lambda, order, hook, b, nullptr);
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    storeElements(gravity, i, n,
                  closeApproximationMagnitude(k, load<V>(b.gammaU + i), load<V>(b.gammaBeta + i)));
  }
}

template <typename V>
void exactLanes(const GravityCallConstants& k, int n, const double* h, const double* phi,
                const double* lambda, double* gravity, CallOrder order,
                const PerElementHook& hook) {
  ComponentColumns b;
  TurnColumns t;
  evaluateComponents<V>(k, n, h, phi, lambda, order, hook, b, &t);
  for (int i = 0; i < paddedCount<V>(n); i += kWidth<V>) {
    const GravityComponents<V> c = {load<V>(b.w + i), load<V>(b.inverseW + i),
                                    load<V>(b.gammaU + i), load<V>(b.gammaBeta + i)};
    const VerticalTurn<V> turn = {load<V>(t.sinPsi + i), load<V>(t.cosPsi + i),
                                  load<V>(t.sinDelta + i), load<V>(t.cosDelta + i)};
    storeElements(gravity, i, n,
                  exactMagnitude(k, loadGeometry<V>(b, i), c, load<V>(b.sinBeta + i),
                                 load<V>(b.cosBeta + i), turn));
  }
}

// A lone element has no neighbour to share a vector with and is taken one double at a time.
void closeApproximationKernel(const GravityCallConstants& k, int n, const double* h,
                              const double* phi, const double* lambda, double* gravity,
                              CallOrder order, const PerElementHook& hook) {
  if (n <= 0) return;
  if (n == 1) {
    closeApproximationLanes<double>(k, n, h, phi, lambda, gravity, order, hook);
    return;
  }
  closeApproximationLanes<Widest>(k, n, h, phi, lambda, gravity, order, hook);
}

void exactKernel(const GravityCallConstants& k, int n, const double* h, const double* phi,
                 const double* lambda, double* gravity, CallOrder order,
                 const PerElementHook& hook) {
  if (n <= 0) return;
  if (n == 1) {
    exactLanes<double>(k, n, h, phi, lambda, gravity, order, hook);
    return;
  }
  exactLanes<Widest>(k, n, h, phi, lambda, gravity, order, hook);
}

// ---- Taylor series ----

// Each step takes the sines of one vector's elements and finishes the vector before, so the
// library calls of one overlap the divisions and the root of the other. Element i is read before
// gravity[i] is written, and no element before the vector just taken is read again. Returns the
// number of elements done: those that fill whole vectors.
template <typename V>
int taylorSeriesVectors(const GravityCallConstants& k, int n, const double* h, const double* phi,
                        double* gravity, const PerElementHook& hook) {
  const int whole = n & ~(kWidth<V> - 1);
  if (whole == 0) return 0;
  const TaylorSeriesLanes<V> lanes(k);
  alignas(32) GroupColumn sinPhi;
  const auto takeSines = [&](int i) {
    for (int l = 0; l < kWidth<V>; ++l) {
      callPerElementHook(hook, 1);
      sinPhi[i + l] = std::sin(phi[i + l]);
    }
  };
  const auto finish = [&](int i) {
    storeUnaligned(taylorSeries(lanes, loadUnaligned<V>(h + i), load<V>(sinPhi + i)), gravity + i);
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
void taylorSeriesInIndexOrder(const GravityCallConstants& k, int n, const double* h,
                              const double* phi, double* gravity, const PerElementHook& hook) {
  int done = 0;
#ifdef __AVX__
  done = taylorSeriesVectors<Quad>(k, n, h, phi, gravity, hook);
#endif
#ifndef ELLIPSOFIELD_ONE_LANE
  done += taylorSeriesVectors<Pair>(k, n - done, h + done, phi + done, gravity + done, hook);
#else
  done = taylorSeriesVectors<double>(k, n, h, phi, gravity, hook);
#endif
  if (done < n) {
    callPerElementHook(hook, 1);
    gravity[n - 1] = taylorSeries(TaylorSeriesLanes<double>(k), h[n - 1], std::sin(phi[n - 1]));
  }
}

// Grouped by magnitude, the elements are copied in two groups, |φ| below 0.855469 first: there
// the sine of the system's library changes its method, a branch taken at random for a wide
// signal of all latitudes. The group of the larger latitudes is filled from its end. The copies
// go through the kernel in that order, and each result is put back in its element's place; every
// input is read before any result is written. The split is branch-free, the groups' next places
// moving by the comparison's 0 or 1. Other libraries give the same bits, only perhaps no gain.
void taylorSeriesKernel(const GravityCallConstants& k, int n, const double* h, const double* phi,
                        const double*, double* gravity, CallOrder order,
                        const PerElementHook& hook) {
  if (n <= 0) return;
  if (order == CallOrder::ElementOrder) {
    taylorSeriesInIndexOrder(k, n, h, phi, gravity, hook);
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
  taylorSeriesInIndexOrder(k, n, groupedH, groupedPhi, groupedH, hook);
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
      taylorSeriesKernel, closeApproximationKernel, exactKernel, gatherInRange<false>,
      gatherInRange<true>};
  return kTable;
}

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
