#include "models/staged_gravity.h"

#include <cmath>
#include <initializer_list>

#include "models/double_lanes.h"
#include "models/ellipsoidal_components.h"

namespace ellipsofield {
namespace {

using lanes::Pair;
using lanes::Quad;
using lanes::Single;

// One block of per-element values; the arrays are aligned for whole-vector loads and stores.
using Lane = double[kStageLength];

// The elements a loop of V processes: n rounded up to whole vectors. The spare lanes past n
// repeat the last element, so they compute ordinary values that are never written out.
template <typename V>
int paddedCount(int n) {
  return (n + V::kWidth - 1) & ~(V::kWidth - 1);
}

// The inputs are read where the caller keeps them: elements i.. of an n-element array, the
// spare lanes reading the last element again.
template <typename V>
V loadElements(const double* p, int i, int n) {
  if (i + V::kWidth <= n) return V::loadUnaligned(p + i);
  alignas(32) double spare[V::kWidth];
  for (int l = 0; l < V::kWidth; ++l) spare[l] = p[i + l < n ? i + l : n - 1];
  return V::load(spare);
}
template <typename V>
void storeElements(double* p, int i, int n, V a) {
  if (i + V::kWidth <= n) {
    a.storeUnaligned(p + i);
    return;
  }
  alignas(32) double spare[V::kWidth];
  a.store(spare);
  for (int l = 0; i + l < n; ++l) p[i + l] = spare[l];
}
template <typename V>
void store(double* p, V a) {  // p aligned for V
  a.store(p);
}

// The ellipsoidal components for one block: what each stage leaves for the next.
struct ComponentBlock {
  // library stage 1: the point's angles
  alignas(32) Lane sinPhi;
  alignas(32) Lane cosPhi;
  alignas(32) Lane sinLambda;
  alignas(32) Lane cosLambda;
  // arithmetic stage 2: the point's geometry
  alignas(32) Lane u2;
  alignas(32) Lane bigU;  // U = E² + u²
  alignas(32) Lane u;
  alignas(32) Lane r;     // √U
  alignas(32) Lane tanBeta;
  alignas(32) Lane tanAlpha;
  // library stage 3: the reduced latitude β and α = arctan(E/u)
  alignas(32) Lane alpha;
  alignas(32) Lane sinBeta;
  alignas(32) Lane cosBeta;
  // arithmetic stage 4: the components
  alignas(32) Lane w;
  alignas(32) Lane inverseW;
  alignas(32) Lane gammaU;
  alignas(32) Lane gammaBeta;
};

// The spare lanes past n, up to `padded`, the whole number of vectors the arithmetic runs over,
// get the last element's values, so the library calls are made for real elements only and the
// spare lanes' arithmetic is that of an ordinary value.
void fillSpareLanes(int n, int padded, std::initializer_list<double*> lanes) {
  for (double* lane : lanes) {
    for (int i = n; i < padded; ++i) lane[i] = lane[n - 1];
  }
}

// The order in which a block's library calls on one angle are made: the element indices in index
// order, or grouped by the angle's magnitude into kMagnitudeRanges ranges, in index order within
// a range. The library's sine, cosine and arc tangent branch on their argument's magnitude, so
// calls made range by range take the same branches in runs that the predictor follows, where
// calls in index order take them at random. The order changes no bit: each call is a pure
// function of its argument and its result is stored in its own element's slot.
using CallOrder = unsigned char[kStageLength];

constexpr struct IndexOrder {
  CallOrder order;
  constexpr IndexOrder() : order() {
    for (int i = 0; i < kStageLength; ++i) order[i] = static_cast<unsigned char>(i);
  }
} kIndexOrder;

constexpr int kMagnitudeRanges = 16;

// Element i's range goes into byte `range` of a count by subtracting the 16 bytes read at
// kRangeMarker + 15 − range: all zero but one 0xff, at byte `range`.
alignas(16) constexpr unsigned char kRangeMarker[31] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

__m128i rangeMarker(int range) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRangeMarker + 15 - range));
}

// A counting sort of elements 0..n−1 by range, |angle| × rangesPerRadian cut to a whole number.
// The counts stay in one register, a byte per range, so no element waits on the count of the one
// before it through memory. Any double gets a range in 0..15: the minimum with 15 is taken
// before the conversion, and minpd gives 15 for a NaN as well.
void groupByMagnitude(int n, const double* angle, double rangesPerRadian, CallOrder order) {
  alignas(16) int range[kStageLength];
  const Pair perRadian = Pair::splat(rangesPerRadian);
  const __m128d lastRange = _mm_set1_pd(kMagnitudeRanges - 1);
  for (int i = 0; i < paddedCount<Pair>(n); i += 2) {
    const Pair magnitude = {_mm_andnot_pd(_mm_set1_pd(-0.0), loadElements<Pair>(angle, i, n).v)};
    const __m128d scaled = _mm_min_pd((magnitude * perRadian).v, lastRange);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(range + i), _mm_cvttpd_epi32(scaled));
  }
  __m128i count = _mm_setzero_si128();
  for (int i = 0; i < n; ++i) count = _mm_sub_epi8(count, rangeMarker(range[i]));
  // Each range's first place: the counts of the ranges below it, summed byte by byte.
  __m128i next = _mm_slli_si128(count, 1);
  next = _mm_add_epi8(next, _mm_slli_si128(next, 1));
  next = _mm_add_epi8(next, _mm_slli_si128(next, 2));
  next = _mm_add_epi8(next, _mm_slli_si128(next, 4));
  next = _mm_add_epi8(next, _mm_slli_si128(next, 8));
  // Each element is placed at its range's next place, read from a copy of `next` in memory.
  alignas(16) unsigned char nextPlace[kMagnitudeRanges];
  for (int i = 0; i < n; ++i) {
    _mm_store_si128(reinterpret_cast<__m128i*>(nextPlace), next);
    order[nextPlace[range[i]]] = static_cast<unsigned char>(i);
    next = _mm_sub_epi8(next, rangeMarker(range[i]));
  }
}

// Ranges of |φ| over [0, π/2] and of |λ| over [0, π]; larger magnitudes join the last range.
constexpr double kLatitudeRangesPerRadian = kMagnitudeRanges / 1.5707963267948966;
constexpr double kLongitudeRangesPerRadian = kMagnitudeRanges / 3.141592653589793;

void latitudeLongitudeStage(int n, int padded, const double* phi, const double* lambda,
                            const unsigned char* byLatitude, const unsigned char* byLongitude,
                            const PerElementTask& task, ComponentBlock& b) {
  for (int j = 0; j < n; ++j) {
    runPerElementTask(task, 1);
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
                   ComponentBlock& b) {
  const V one = V::splat(1.0);
  const V e2 = V::splat(k.e2);
  for (int i = 0; i < paddedCount<V>(n); i += V::kWidth) {
    const V h = loadElements<V>(heights, i, n);
    const V sinPhi = V::load(b.sinPhi + i);
    const V sin2Phi = sinPhi * sinPhi;
    // N, the radius of curvature in the prime vertical
    const V bigN =
        V::splat(k.semiMajorAxis) / sqrt(one - sin2Phi * V::splat(k.eccentricitySquared));
    const V p = (bigN + h) * V::load(b.cosPhi + i);
    const V x = p * V::load(b.cosLambda + i);
    const V y = p * V::load(b.sinLambda + i);
    const V z = (V::splat(k.axisRatioSquared) * bigN + h) * sinPhi;
    const V x2 = x * x;
    const V y2 = y * y;
    const V z2 = z * z;
    const V x2y2 = x2 + y2;
    const V d = (x2y2 + z2) - e2;
    const V u2 = d * (sqrt((z2 * e2 * V::splat(4.0)) / (d * d) + one) + one) * V::splat(0.5);
    const V bigU = e2 + u2;
    const V u = sqrt(u2);
    const V r = sqrt(bigU);
    store(b.u2 + i, u2);
    store(b.bigU + i, bigU);
    store(b.u + i, u);
    store(b.r + i, r);
    store(b.tanBeta + i, (r * z) / (sqrt(x2y2) * u));
    // α: 1/u first, then × E; E/u would move the last bits of q.
    store(b.tanAlpha + i, (one / u) * V::splat(k.linearEccentricity));
  }
}

// For the exact method: the geocentric latitude ψ of the surface point at φ, and δ = φ − ψ, the
// angle that turns the geocentric frame into the geodetic one.
struct TurnBlock {
  alignas(32) Lane psi;  // tan ψ until the arc tangents are taken
  alignas(32) Lane sinPsi;
  alignas(32) Lane cosPsi;
  alignas(32) Lane sinDelta;
  alignas(32) Lane cosDelta;
};

// tan ψ = (1 − f)² tan φ, formed as g × ((sin φ / cos φ) × g).
template <typename V>
void geocentricLatitudeStage(const GravityCallConstants& k, int count,
                             const ComponentBlock& b, TurnBlock& t) {
  const V g = V::splat(k.oneMinusFlattening);
  for (int i = 0; i < count; i += V::kWidth) {
    store(t.psi + i, g * ((V::load(b.sinPhi + i) / V::load(b.cosPhi + i)) * g));
  }
}

// β, α and their functions; with `turn`, ψ and δ as well, in the same loops, so that calls of
// different functions and elements follow one another. Each loop calls first on the arguments
// that are ready first (ψ's is known from the latitude alone, α's from u, β's last), which is what
// lets a lone element's calls overlap.
void reducedLatitudeStage(int n, int padded, const double* phi, const unsigned char* byLatitude,
                          ComponentBlock& b, TurnBlock* turn) {
  alignas(32) Lane beta;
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
void componentStage(const GravityCallConstants& k, int count, ComponentBlock& b) {
  const V one = V::splat(1.0);
  const V three = V::splat(3.0);
  const V e2 = V::splat(k.e2);
  const V omegaR = V::splat(k.rotationRate);
  const V a = V::splat(k.semiMajorAxis);
  const V q0 = V::splat(k.q0);
  for (int i = 0; i < count; i += V::kWidth) {
    const V u2 = V::load(b.u2 + i);
    const V bigU = V::load(b.bigU + i);
    const V u = V::load(b.u + i);
    const V r = V::load(b.r + i);
    const V alpha = V::load(b.alpha + i);
    const V sinBeta = V::load(b.sinBeta + i);
    const V cosBeta = V::load(b.cosBeta + i);
    const V sin2Beta = sinBeta * sinBeta;
    const V cos2Beta = cosBeta * cosBeta;
    const V inverseU = one / bigU;
    const V w = sqrt((sin2Beta * e2 + u2) * inverseU);
    const V u2OverE2 = V::splat(k.inverseE2) * u2;
    const V q = (alpha * (u2OverE2 * three + one) - (u / V::splat(k.linearEccentricity)) * three) *
                   V::splat(0.5);
    const V qPrime = (one - alpha * (V::splat(k.inverseE) * u)) * (u2OverE2 + one) * three - one;
    const V inverseW = one / w;
    V cu = V::splat(0.0);     // centrifugal term of γu
    V cBeta = V::splat(0.0);  // centrifugal term of γβ
    if (k.centrifugal) {
      cu = inverseW * omegaR * omegaR * cos2Beta * u;
      cBeta = inverseW * r * omegaR * omegaR * cosBeta * sinBeta;
    }
    const V gammaBeta =
        (V::splat(k.aaOmegaOmega) * q * cosBeta * sinBeta) / (r * q0 * w) - cBeta;
    const V gammaU =
        cu - ((sin2Beta * V::splat(0.5) - V::splat(0.16666666666666666)) * a * a * omegaR * omegaR *
                  qPrime * V::splat(k.linearEccentricity) / (q0 * bigU) +
              inverseU * V::splat(k.gm)) /
                 w;
    store(b.w + i, w);
    store(b.inverseW + i, inverseW);
    store(b.gammaU + i, gammaU);
    store(b.gammaBeta + i, gammaBeta);
  }
}

// γu, γβ and the geometry of elements 0..n−1, stage by stage; with `turn`, ψ and δ too.
template <typename V>
void evaluateComponents(const GravityCallConstants& k, int n, const double* h,
                        const double* phi, const double* lambda, const PerElementTask& task,
                        ComponentBlock& b, TurnBlock* turn) {
  CallOrder latitudeGroups;
  CallOrder longitudeGroups;
  const unsigned char* byLatitude = kIndexOrder.order;
  const unsigned char* byLongitude = kIndexOrder.order;
  if (k.groupCallsByMagnitude) {
    groupByMagnitude(n, phi, kLatitudeRangesPerRadian, latitudeGroups);
    groupByMagnitude(n, lambda, kLongitudeRangesPerRadian, longitudeGroups);
    byLatitude = latitudeGroups;
    byLongitude = longitudeGroups;
  }
  const int padded = paddedCount<V>(n);
  latitudeLongitudeStage(n, padded, phi, lambda, byLatitude, byLongitude, task, b);
  if (turn != nullptr) geocentricLatitudeStage<V>(k, padded, b, *turn);
  geometryStage<V>(k, n, h, b);
  reducedLatitudeStage(n, padded, phi, byLatitude, b, turn);
  componentStage<V>(k, padded, b);
}

// The Taylor series' constants for the call, splatted once: the kernel's library calls may
// change any memory the compiler cannot see, so constants read through `k` would be read and
// splatted again after every call.
template <typename V>
struct TaylorSeriesLanes {
  V somiglianaConstant;
  V equatorialGravity;
  V eccentricitySquared;
  V linearFactor;
  V flattening;
  V semiMajorAxis;
  V semiMajorAxisSquared;
  V outputScale;

  explicit TaylorSeriesLanes(const GravityCallConstants& k)
      : somiglianaConstant(V::splat(k.somiglianaConstant)),
        equatorialGravity(V::splat(k.equatorialGravity)),
        eccentricitySquared(V::splat(k.eccentricitySquared)),
        linearFactor(V::splat(k.taylorLinearFactor)),
        flattening(V::splat(k.flattening)),
        semiMajorAxis(V::splat(k.semiMajorAxis)),
        semiMajorAxisSquared(V::splat(k.semiMajorAxisSquared)),
        outputScale(V::splat(k.outputScale)) {}
};

// Somigliana's gravity on the ellipsoid carried to the height by the series.
template <typename V>
V taylorSeries(const TaylorSeriesLanes<V>& c, V h, V sinPhi) {
  const V one = V::splat(1.0);
  const V two = V::splat(2.0);
  const V s2 = sinPhi * sinPhi;
  // γ0: the numerator first, then divided by the root.
  const V gamma0 = (s2 * c.somiglianaConstant + one) * c.equatorialGravity /
                   sqrt(one - s2 * c.eccentricitySquared);
  const V t = (c.linearFactor - two * (c.flattening * s2)) / c.semiMajorAxis * h;
  const V g = (one - two * t) + (h * h * V::splat(3.0)) / c.semiMajorAxisSquared;
  return gamma0 * g * c.outputScale;
}

// The ellipsoidal kernels, two or four elements per instruction. The four-lane forms are
// compiled for AVX with everything they call made part of them, so that no two-lane or scalar
// helper runs between them and their vector registers.
template <typename V>
void closeApproximationKernel(const GravityCallConstants& k, int n, const double* h,
                              const double* phi, const double* lambda, double* gravity,
                              const PerElementTask& task) {
  const int count = paddedCount<V>(n);
  ComponentBlock b;
  evaluateComponents<V>(k, n, h, phi, lambda, task, b, nullptr);

  for (int i = 0; i < count; i += V::kWidth) {
    const V gammaU = V::load(b.gammaU + i);
    const V gammaBeta = V::load(b.gammaBeta + i);
    storeElements(gravity, i, n,
                  sqrt(gammaU * gammaU + gammaBeta * gammaBeta) * V::splat(k.outputScale));
  }
}

template <typename V>
void exactKernel(const GravityCallConstants& k, int n, const double* h, const double* phi,
                 const double* lambda, double* gravity, const PerElementTask& task) {
  const int count = paddedCount<V>(n);
  ComponentBlock b;
  TurnBlock t;
  evaluateComponents<V>(k, n, h, phi, lambda, task, b, &t);

  const V scale = V::splat(k.outputScale);
  for (int i = 0; i < count; i += V::kWidth) {
    const V gammaU = V::load(b.gammaU + i);
    const V gammaBeta = V::load(b.gammaBeta + i);
    const V sinBeta = V::load(b.sinBeta + i);
    const V cosBeta = V::load(b.cosBeta + i);
    const V u = V::load(b.u + i);
    const V rw = V::load(b.r + i) * V::load(b.w + i);
    const V inverseW = V::load(b.inverseW + i);
    const V cPsi = V::load(t.cosPsi + i);
    const V sPsi = V::load(t.sinPsi + i);
    // (γu, γβ) into (radius, ψ): A and B are the direction cosines of γu and γβ on the radius.
    const V radialOfCos = (cosBeta * u * sPsi) / rw;  // (cos β u sψ) / (r w)
    const V psiOfSin = inverseW * sinBeta * cPsi;     // (1/w) sin β cψ
    const V bigA = (cosBeta * u * cPsi) / rw + inverseW * sinBeta * sPsi;
    const V bigB = radialOfCos - psiOfSin;
    const V gammaR = bigB * gammaBeta + bigA * gammaU;
    const V gammaPsi = (psiOfSin - radialOfCos) * gammaU + bigA * gammaBeta;
    // (radius, ψ) turned by δ into (down, north).
    const V cDelta = V::load(t.cosDelta + i);
    const V sDelta = V::load(t.sinDelta + i);
    const V gammaD = cDelta * (-gammaR) - gammaPsi * sDelta;
    const V gammaN = (-gammaR) * sDelta + gammaPsi * cDelta;
    storeElements(gravity, i, n, sqrt(gammaN * gammaN + gammaD * gammaD) * scale);
  }
}

ELLIPSOFIELD_FOUR_LANES __attribute__((flatten)) void closeApproximationKernelFourLanes(
    const GravityCallConstants& k, int n, const double* h, const double* phi,
    const double* lambda, double* gravity, const PerElementTask& task) {
  closeApproximationKernel<Quad>(k, n, h, phi, lambda, gravity, task);
}

ELLIPSOFIELD_FOUR_LANES __attribute__((flatten)) void exactKernelFourLanes(
    const GravityCallConstants& k, int n, const double* h, const double* phi,
    const double* lambda, double* gravity, const PerElementTask& task) {
  exactKernel<Quad>(k, n, h, phi, lambda, gravity, task);
}

// The kernel of the width this call may use; a lone element has no neighbour to share a
// vector with and is taken one double at a time.
using EllipsoidalKernel = void (*)(const GravityCallConstants&, int, const double*,
                                   const double*, const double*, double*, const PerElementTask&);
void runEllipsoidalKernel(EllipsoidalKernel lone, EllipsoidalKernel twoLanes,
                          EllipsoidalKernel fourLanes,
                          const GravityCallConstants& k, int n, const double* h,
                          const double* phi, const double* lambda, double* gravity,
                          const PerElementTask& task) {
  if (n <= 0) return;
  if (n == 1) {
    lone(k, n, h, phi, lambda, gravity, task);
    return;
  }
  (k.fourLanes ? fourLanes : twoLanes)(k, n, h, phi, lambda, gravity, task);
}

// Each step takes the sines of one vector's elements and finishes the vector before, so the
// library calls of one overlap the divisions and the root of the other. Element i is read before
// gravity[i] is written, and no element before the vector just taken is read again. Returns the
// number of elements done: those that fill whole vectors.
template <typename V>
int taylorSeriesKernel(const GravityCallConstants& k, int n, const double* h, const double* phi,
                       double* gravity, const PerElementTask& task) {
  const int whole = n & ~(V::kWidth - 1);
  if (whole == 0) return 0;
  const TaylorSeriesLanes<V> lanes(k);
  alignas(32) Lane sinPhi;
  const auto takeSines = [&](int i) {
    for (int l = 0; l < V::kWidth; ++l) {
      runPerElementTask(task, 1);
      sinPhi[i + l] = std::sin(phi[i + l]);
    }
  };
  const auto finish = [&](int i) {
    taylorSeries(lanes, V::loadUnaligned(h + i), V::load(sinPhi + i)).storeUnaligned(gravity + i);
  };
  takeSines(0);
  for (int i = V::kWidth; i < whole; i += V::kWidth) {
    takeSines(i);
    finish(i - V::kWidth);
  }
  finish(whole - V::kWidth);
  return whole;
}

ELLIPSOFIELD_FOUR_LANES __attribute__((flatten)) int taylorSeriesKernelFourLanes(
    const GravityCallConstants& k, int n, const double* h, const double* phi, double* gravity,
    const PerElementTask& task) {
  return taylorSeriesKernel<Quad>(k, n, h, phi, gravity, task);
}

constexpr double kSineMethodChange = 0.855469;  // radians

// Four elements at a time where the processor has AVX, then pairs, then an odd last element.
void taylorSeriesInIndexOrder(const GravityCallConstants& k, int n, const double* h,
                              const double* phi, double* gravity, const PerElementTask& task) {
  int done = k.fourLanes ? taylorSeriesKernelFourLanes(k, n, h, phi, gravity, task) : 0;
  done += taylorSeriesKernel<Pair>(k, n - done, h + done, phi + done, gravity + done, task);
  if (done < n) {
    runPerElementTask(task, 1);
    gravity[n - 1] = taylorSeriesGravity(h[n - 1], phi[n - 1], k);
  }
}

}  // namespace

double taylorSeriesGravity(double h, double phi, const GravityCallConstants& k) {
  return taylorSeries(TaylorSeriesLanes<Single>(k), Single{h}, Single{std::sin(phi)}).v;
}

// Grouped by magnitude, the elements are copied in two groups, |φ| below 0.855469 first: there
// the sine of the system's library changes its method, a branch taken at random for a wide
// signal of all latitudes. The group of the larger latitudes is filled from its end. The copies
// go through the kernel in that order, and each result is put back in its element's place; every
// input is read before any result is written. The split is branch-free, the groups' next places
// moving by the comparison's 0 or 1. Other libraries give the same bits, only perhaps no gain.
void stagedTaylorSeriesGravity(const GravityCallConstants& k, int n, const double* h,
                               const double* phi, double* gravity, const PerElementTask& task) {
  if (n <= 0) return;
  if (!k.groupCallsByMagnitude) {
    taylorSeriesInIndexOrder(k, n, h, phi, gravity, task);
    return;
  }
  CallOrder order;
  alignas(32) Lane groupedH;
  alignas(32) Lane groupedPhi;
  int front = 0;
  int back = n - 1;
  for (int i = 0; i < n; ++i) {
    const int small = std::fabs(phi[i]) < kSineMethodChange;
    const int place = back + ((front - back) & -small);
    groupedH[place] = h[i];
    groupedPhi[place] = phi[i];
    order[place] = static_cast<unsigned char>(i);
    front += small;
    back -= 1 - small;
  }
  taylorSeriesInIndexOrder(k, n, groupedH, groupedPhi, groupedH, task);
  for (int j = 0; j < n; ++j) gravity[order[j]] = groupedH[j];
}

void stagedCloseApproximationGravity(const GravityCallConstants& k, int n, const double* h,
                                     const double* phi, const double* lambda, double* gravity,
                                     const PerElementTask& task) {
  runEllipsoidalKernel(closeApproximationKernel<Single>, closeApproximationKernel<Pair>,
                       closeApproximationKernelFourLanes, k, n, h, phi, lambda, gravity, task);
}

void stagedExactGravity(const GravityCallConstants& k, int n, const double* h,
                        const double* phi, const double* lambda, double* gravity,
                        const PerElementTask& task) {
  runEllipsoidalKernel(exactKernel<Single>, exactKernel<Pair>, exactKernelFourLanes, k, n, h, phi,
                       lambda, gravity, task);
}

}  // namespace ellipsofield
