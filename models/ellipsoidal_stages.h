// The stages of the two ellipsoidal methods over a group of elements, stated once: the library
// calls of a stage for every element of the group, then that stage's arithmetic
// (models/gravity_formulas.h) over lanes of V. The fast path's kernels run them over groups of
// two or four lanes; a lone element runs them one lane wide (models/ellipsoidal_gravity.cpp).
// Compiled once per instruction set, in its namespace (models/instruction_set.h).
#pragma once

#include <cmath>
#include <initializer_list>

#include "models/constants.h"
#include "models/fast_path.h"
#include "models/gravity_formulas.h"
#include "models/instruction_set.h"
#include "models/lanes.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {
// Each translation unit that runs the stages keeps its own copy of them, with internal linkage,
// so that the compiler may make each stage part of its one caller as it would a local function.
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

template <typename V>
GravityComponents<V> loadComponents(const ComponentColumns& columns, int i) {
  return {load<V>(columns.w + i), load<V>(columns.inverseW + i), load<V>(columns.gammaU + i),
          load<V>(columns.gammaBeta + i)};
}

// For the exact method: ψ and δ = φ − ψ.
struct TurnColumns {
  alignas(32) GroupColumn psi;  // tan ψ until the arc tangents are taken
  alignas(32) GroupColumn sinPsi;
  alignas(32) GroupColumn cosPsi;
  alignas(32) GroupColumn sinDelta;
  alignas(32) GroupColumn cosDelta;
};

template <typename V>
VerticalTurn<V> loadTurn(const TurnColumns& turn, int i) {
  return {load<V>(turn.sinPsi + i), load<V>(turn.cosPsi + i), load<V>(turn.sinDelta + i),
          load<V>(turn.cosDelta + i)};
}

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
    storeElements(gravity, i, n,
                  exactMagnitude(constants, loadGeometry<V>(columns, i),
                                 loadComponents<V>(columns, i), load<V>(columns.sinBeta + i),
                                 load<V>(columns.cosBeta + i), loadTurn<V>(turnColumns, i)));
  }
}

}  // namespace
}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
