#include "models/staged_gravity.h"

#include <emmintrin.h>

#include <cmath>
#include <initializer_list>

#include "models/ellipsoidal_components.h"

namespace ellipsofield {
namespace {

// Two elements side by side in one SSE2 register. Each operator is one IEEE double operation per
// lane, rounded exactly as its scalar form, so a formula written with Pairs gives every element
// the bits of the same formula written with doubles.
struct Pair {
  __m128d v;
};

inline Pair operator+(Pair a, Pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pair operator/(Pair a, Pair b) { return {_mm_div_pd(a.v, b.v)}; }
// Flips the sign bit only, as scalar negation does (NaN included).
inline Pair operator-(Pair a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
inline Pair sqrt(Pair a) { return {_mm_sqrt_pd(a.v)}; }
inline Pair both(double x) { return {_mm_set1_pd(x)}; }
inline Pair load(const double* p) { return {_mm_load_pd(p)}; }
inline Pair loadUnaligned(const double* p) { return {_mm_loadu_pd(p)}; }
inline void store(double* p, Pair a) { _mm_store_pd(p, a.v); }

// One block of per-element values; the arrays are aligned for whole-pair loads and stores.
using Lane = double[kStageLength];

// The elements processed: n rounded up to whole pairs. The spare lane of an odd n repeats the
// last element, so it computes an ordinary value that is never written out.
int paddedCount(int n) { return (n + 1) & ~1; }

// The inputs are read where the caller keeps them: element i of an n-element array, the spare
// lane reading the last element again.
Pair loadElements(const double* p, int i, int n) {
  return i + 1 < n ? loadUnaligned(p + i) : both(p[i]);
}
void storeElements(double* p, int i, int n, Pair a) {
  if (i + 1 < n) {
    _mm_storeu_pd(p + i, a.v);
  } else {
    _mm_store_sd(p + i, a.v);
  }
}

// The ellipsoidal components for one block: what each stage leaves for the next.
struct ComponentBlock {
  // library stage 1: the point's angles
  alignas(16) Lane sinPhi;
  alignas(16) Lane cosPhi;
  alignas(16) Lane sinLambda;
  alignas(16) Lane cosLambda;
  // arithmetic stage 2: the point's geometry
  alignas(16) Lane u2;
  alignas(16) Lane bigU;  // U = E² + u²
  alignas(16) Lane u;
  alignas(16) Lane r;     // √U
  alignas(16) Lane tanBeta;
  alignas(16) Lane tanAlpha;
  // library stage 3: the reduced latitude β and α = arctan(E/u)
  alignas(16) Lane alpha;
  alignas(16) Lane sinBeta;
  alignas(16) Lane cosBeta;
  // arithmetic stage 4: the components
  alignas(16) Lane w;
  alignas(16) Lane inverseW;
  alignas(16) Lane gammaU;
  alignas(16) Lane gammaBeta;
};

// The spare lane of an odd n gets the last element's values, so the library calls are made for
// real elements only and the spare lane's arithmetic is that of an ordinary value.
void fillSpareLane(int n, std::initializer_list<double*> lanes) {
  if (n % 2 == 0) return;
  for (double* lane : lanes) lane[n] = lane[n - 1];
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
  const Pair perRadian = both(rangesPerRadian);
  const __m128d lastRange = _mm_set1_pd(kMagnitudeRanges - 1);
  for (int i = 0; i < paddedCount(n); i += 2) {
    const Pair magnitude = {_mm_andnot_pd(_mm_set1_pd(-0.0), loadElements(angle, i, n).v)};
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

void latitudeLongitudeStage(int n, const double* phi, const double* lambda,
                            const unsigned char* byLatitude, const unsigned char* byLongitude,
                            const PerElementTask& task, ComponentBlock& b) {
  for (int j = 0; j < n; ++j) {
    if (task.run != nullptr) task.run(task.context);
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
  fillSpareLane(n, {b.sinPhi, b.cosPhi, b.sinLambda, b.cosLambda});
}

void geometryStage(const StagedGravityConstants& k, int n, const double* heights,
                   ComponentBlock& b) {
  const Pair one = both(1.0);
  const Pair e2 = both(k.e2);
  for (int i = 0; i < paddedCount(n); i += 2) {
    const Pair h = loadElements(heights, i, n);
    const Pair sinPhi = load(b.sinPhi + i);
    const Pair sin2Phi = sinPhi * sinPhi;
    // N, the radius of curvature in the prime vertical
    const Pair bigN = both(k.semiMajorAxis) / sqrt(one - sin2Phi * both(k.eccentricitySquared));
    const Pair p = (bigN + h) * load(b.cosPhi + i);
    const Pair x = p * load(b.cosLambda + i);
    const Pair y = p * load(b.sinLambda + i);
    const Pair z = (both(k.axisRatioSquared) * bigN + h) * sinPhi;
    const Pair x2 = x * x;
    const Pair y2 = y * y;
    const Pair z2 = z * z;
    const Pair x2y2 = x2 + y2;
    const Pair d = (x2y2 + z2) - e2;
    const Pair u2 = d * (sqrt((z2 * e2 * both(4.0)) / (d * d) + one) + one) * both(0.5);
    const Pair bigU = e2 + u2;
    const Pair u = sqrt(u2);
    const Pair r = sqrt(bigU);
    store(b.u2 + i, u2);
    store(b.bigU + i, bigU);
    store(b.u + i, u);
    store(b.r + i, r);
    store(b.tanBeta + i, (r * z) / (sqrt(x2y2) * u));
    // α: 1/u first, then × E; E/u would move the last bits of q.
    store(b.tanAlpha + i, (one / u) * both(k.linearEccentricity));
  }
}

// For the exact method: the geocentric latitude ψ of the surface point at φ, and δ = φ − ψ, the
// angle that turns the geocentric frame into the geodetic one.
struct TurnBlock {
  alignas(16) Lane psi;  // tan ψ until the arc tangents are taken
  alignas(16) Lane sinPsi;
  alignas(16) Lane cosPsi;
  alignas(16) Lane sinDelta;
  alignas(16) Lane cosDelta;
};

// tan ψ = (1 − f)² tan φ, formed as g × ((sin φ / cos φ) × g).
void geocentricLatitudeStage(const StagedGravityConstants& k, int count,
                             const ComponentBlock& b, TurnBlock& t) {
  const Pair g = both(k.oneMinusFlattening);
  for (int i = 0; i < count; i += 2) {
    store(t.psi + i, g * ((load(b.sinPhi + i) / load(b.cosPhi + i)) * g));
  }
}

// β, α and their functions; with `turn`, ψ and δ as well, in the same loops, so that calls of
// different functions and elements follow one another.
void reducedLatitudeStage(int n, const double* phi, const unsigned char* byLatitude,
                          ComponentBlock& b, TurnBlock* turn) {
  alignas(16) Lane beta;
  for (int j = 0; j < n; ++j) {
    const int i = byLatitude[j];
    beta[i] = std::atan(b.tanBeta[i]);
    b.alpha[i] = std::atan(b.tanAlpha[i]);
    if (turn != nullptr) turn->psi[i] = std::atan(turn->psi[i]);
  }
  for (int j = 0; j < n; ++j) {
    const int i = byLatitude[j];
    const double reducedLatitude = beta[i];
    b.sinBeta[i] = std::sin(reducedLatitude);
    b.cosBeta[i] = std::cos(reducedLatitude);
    if (turn != nullptr) {
      const double psi = turn->psi[i];
      turn->sinPsi[i] = std::sin(psi);
      turn->cosPsi[i] = std::cos(psi);
      const double delta = phi[i] - psi;
      turn->sinDelta[i] = std::sin(delta);
      turn->cosDelta[i] = std::cos(delta);
    }
  }
  fillSpareLane(n, {b.alpha, b.sinBeta, b.cosBeta});
  if (turn != nullptr) {
    fillSpareLane(n, {turn->sinPsi, turn->cosPsi, turn->sinDelta, turn->cosDelta});
  }
}

void componentStage(const StagedGravityConstants& k, int count, ComponentBlock& b) {
  const Pair one = both(1.0);
  const Pair three = both(3.0);
  const Pair e2 = both(k.e2);
  const Pair omegaR = both(k.rotationRate);
  const Pair a = both(k.semiMajorAxis);
  const Pair q0 = both(k.q0);
  for (int i = 0; i < count; i += 2) {
    const Pair u2 = load(b.u2 + i);
    const Pair bigU = load(b.bigU + i);
    const Pair u = load(b.u + i);
    const Pair r = load(b.r + i);
    const Pair alpha = load(b.alpha + i);
    const Pair sinBeta = load(b.sinBeta + i);
    const Pair cosBeta = load(b.cosBeta + i);
    const Pair sin2Beta = sinBeta * sinBeta;
    const Pair cos2Beta = cosBeta * cosBeta;
    const Pair inverseU = one / bigU;
    const Pair w = sqrt((sin2Beta * e2 + u2) * inverseU);
    const Pair u2OverE2 = both(k.inverseE2) * u2;
    const Pair q = (alpha * (u2OverE2 * three + one) - (u / both(k.linearEccentricity)) * three) *
                   both(0.5);
    const Pair qPrime = (one - alpha * (both(k.inverseE) * u)) * (u2OverE2 + one) * three - one;
    const Pair inverseW = one / w;
    Pair cu = both(0.0);     // centrifugal term of γu
    Pair cBeta = both(0.0);  // centrifugal term of γβ
    if (k.centrifugal) {
      cu = inverseW * omegaR * omegaR * cos2Beta * u;
      cBeta = inverseW * r * omegaR * omegaR * cosBeta * sinBeta;
    }
    const Pair gammaBeta =
        (both(k.aaOmegaOmega) * q * cosBeta * sinBeta) / (r * q0 * w) - cBeta;
    const Pair gammaU =
        cu - ((sin2Beta * both(0.5) - both(0.16666666666666666)) * a * a * omegaR * omegaR *
                  qPrime * both(k.linearEccentricity) / (q0 * bigU) +
              inverseU * both(k.gm)) /
                 w;
    store(b.w + i, w);
    store(b.inverseW + i, inverseW);
    store(b.gammaU + i, gammaU);
    store(b.gammaBeta + i, gammaBeta);
  }
}

// γu, γβ and the geometry of elements 0..n−1, stage by stage; with `turn`, ψ and δ too.
void evaluateComponents(const StagedGravityConstants& k, int n, const double* h,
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
  latitudeLongitudeStage(n, phi, lambda, byLatitude, byLongitude, task, b);
  if (turn != nullptr) geocentricLatitudeStage(k, paddedCount(n), b, *turn);
  geometryStage(k, n, h, b);
  reducedLatitudeStage(n, phi, byLatitude, b, turn);
  componentStage(k, paddedCount(n), b);
}

// One element (V = double) or two (V = Pair): the same formula either way.
template <typename V>
V splat(double x);
template <>
double splat<double>(double x) {
  return x;
}
template <>
Pair splat<Pair>(double x) {
  return both(x);
}
inline double sqrt(double a) { return std::sqrt(a); }

// Somigliana's gravity on the ellipsoid carried to the height by the series.
template <typename V>
V taylorSeries(const StagedGravityConstants& k, V h, V sinPhi) {
  const V one = splat<V>(1.0);
  const V two = splat<V>(2.0);
  const V s2 = sinPhi * sinPhi;
  // γ0: the numerator first, then divided by the root.
  const V gamma0 = (s2 * splat<V>(k.somiglianaConstant) + one) * splat<V>(k.equatorialGravity) /
                   sqrt(one - s2 * splat<V>(k.eccentricitySquared));
  const V t = (splat<V>(k.taylorLinearFactor) - two * (splat<V>(k.flattening) * s2)) /
              splat<V>(k.semiMajorAxis) * h;
  const V g = (one - two * t) + (h * h * splat<V>(3.0)) / splat<V>(k.semiMajorAxisSquared);
  return gamma0 * g * splat<V>(k.outputScale);
}

}  // namespace

StagedGravityConstants prepareTaylorSeriesConstants(const DataCache& cache, double outputScale) {
  const Wgs84Constants& c = *cache.constants;
  const double a = c.semiMajorAxis;
  const double f = 1.0 / c.inverseFlattening;
  const double m = (c.semiMinorAxis / c.gm) * c.rotationRate * c.rotationRate * a * a;

  StagedGravityConstants k{};
  k.outputScale = outputScale;
  k.equatorialGravity = c.equatorialGravity;
  k.somiglianaConstant = c.somiglianaConstant;
  k.eccentricitySquared = c.eccentricitySquared;
  k.semiMajorAxis = a;
  k.flattening = f;
  k.taylorLinearFactor = (m + f) + 1.0;
  k.semiMajorAxisSquared = a * a;
  return k;
}

StagedGravityConstants prepareEllipsoidalConstants(const DataCache& cache, double e2, double gm,
                                                   double outputScale) {
  const Wgs84Constants& c = *cache.constants;
  const double a = c.semiMajorAxis;
  const double b = c.semiMinorAxis;
  const double bigE = c.linearEccentricity;

  StagedGravityConstants k{};
  k.outputScale = outputScale;
  k.eccentricitySquared = c.eccentricitySquared;
  k.semiMajorAxis = a;
  k.e2 = e2;
  k.linearEccentricity = bigE;
  k.axisRatioSquared = c.axisRatio * c.axisRatio;
  k.inverseE = 1.0 / bigE;
  k.inverseE2 = 1.0 / e2;
  k.q0 = (std::atan(bigE / b) * (b * b * k.inverseE2 * 3.0 + 1.0) - k.inverseE * b * 3.0) * 0.5;
  k.rotationRate = rotationRateInUse(cache);
  k.aaOmegaOmega = a * a * k.rotationRate * k.rotationRate;
  k.gm = gm;
  k.centrifugal = cache.noCentrifugal == 0;
  k.oneMinusFlattening = 1.0 - 1.0 / c.inverseFlattening;
  return k;
}

StagedGravityConstants prepareStagedGravityConstants(const DataCache& cache, double e2,
                                                     double gm, double outputScale) {
  StagedGravityConstants k = prepareEllipsoidalConstants(cache, e2, gm, outputScale);
  const StagedGravityConstants taylor = prepareTaylorSeriesConstants(cache, outputScale);
  k.equatorialGravity = taylor.equatorialGravity;
  k.somiglianaConstant = taylor.somiglianaConstant;
  k.flattening = taylor.flattening;
  k.taylorLinearFactor = taylor.taylorLinearFactor;
  k.semiMajorAxisSquared = taylor.semiMajorAxisSquared;
  return k;
}

void stagedTaylorSeriesGravity(const StagedGravityConstants& k, int n, const double* h,
                               const double* phi, double* gravity, const PerElementTask& task) {
  if (n <= 0) return;
  alignas(16) Lane sinPhi;
  const auto takeSines = [&](int i) {
    runPerElementTask(task, 2);
    sinPhi[i] = std::sin(phi[i]);
    sinPhi[i + 1] = std::sin(phi[i + 1]);
  };
  const auto finish = [&](int i) {
    _mm_storeu_pd(gravity + i, taylorSeries(k, loadUnaligned(h + i), load(sinPhi + i)).v);
  };
  // Each step takes the sines of one pair and finishes the pair before it, so the library calls
  // of one pair overlap the divisions and the root of the other. Element i is read before
  // gravity[i] is written, and no element before the pair just taken is read again.
  const int whole = n & ~1;  // the elements that fill whole pairs
  if (whole > 0) {
    takeSines(0);
    for (int i = 2; i < whole; i += 2) {
      takeSines(i);
      finish(i - 2);
    }
    finish(whole - 2);
  }
  if (whole < n) {  // an odd last element, on its own
    runPerElementTask(task, 1);
    const double last = std::sin(phi[n - 1]);
    gravity[n - 1] = taylorSeries(k, h[n - 1], last);
  }
}

void stagedCloseApproximationGravity(const StagedGravityConstants& k, int n, const double* h,
                                     const double* phi, const double* lambda, double* gravity,
                                     const PerElementTask& task) {
  if (n <= 0) return;
  const int count = paddedCount(n);
  ComponentBlock b;
  evaluateComponents(k, n, h, phi, lambda, task, b, nullptr);

  for (int i = 0; i < count; i += 2) {
    const Pair gammaU = load(b.gammaU + i);
    const Pair gammaBeta = load(b.gammaBeta + i);
    storeElements(gravity, i, n,
                  sqrt(gammaU * gammaU + gammaBeta * gammaBeta) * both(k.outputScale));
  }
}

void stagedExactGravity(const StagedGravityConstants& k, int n, const double* h,
                        const double* phi, const double* lambda, double* gravity,
                        const PerElementTask& task) {
  if (n <= 0) return;
  const int count = paddedCount(n);
  ComponentBlock b;
  TurnBlock t;
  evaluateComponents(k, n, h, phi, lambda, task, b, &t);

  const Pair scale = both(k.outputScale);
  for (int i = 0; i < count; i += 2) {
    const Pair gammaU = load(b.gammaU + i);
    const Pair gammaBeta = load(b.gammaBeta + i);
    const Pair sinBeta = load(b.sinBeta + i);
    const Pair cosBeta = load(b.cosBeta + i);
    const Pair u = load(b.u + i);
    const Pair rw = load(b.r + i) * load(b.w + i);
    const Pair inverseW = load(b.inverseW + i);
    const Pair cPsi = load(t.cosPsi + i);
    const Pair sPsi = load(t.sinPsi + i);
    // (γu, γβ) into (radius, ψ): A and B are the direction cosines of γu and γβ on the radius.
    const Pair radialOfCos = (cosBeta * u * sPsi) / rw;  // (cos β u sψ) / (r w)
    const Pair psiOfSin = inverseW * sinBeta * cPsi;     // (1/w) sin β cψ
    const Pair bigA = (cosBeta * u * cPsi) / rw + inverseW * sinBeta * sPsi;
    const Pair bigB = radialOfCos - psiOfSin;
    const Pair gammaR = bigB * gammaBeta + bigA * gammaU;
    const Pair gammaPsi = (psiOfSin - radialOfCos) * gammaU + bigA * gammaBeta;
    // (radius, ψ) turned by δ into (down, north).
    const Pair cDelta = load(t.cosDelta + i);
    const Pair sDelta = load(t.sinDelta + i);
    const Pair gammaD = cDelta * (-gammaR) - gammaPsi * sDelta;
    const Pair gammaN = (-gammaR) * sDelta + gammaPsi * cDelta;
    storeElements(gravity, i, n, sqrt(gammaN * gammaN + gammaD * gammaD) * scale);
  }
}

}  // namespace ellipsofield
