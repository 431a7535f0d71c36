// The arithmetic of the three gravity methods, written once over a lane type: each stage a
// function of lanes, with the library calls (sine, cosine, arc tangent) made by the caller
// between the stages. The per-element functions call the stages with one lane (double); the
// kernels of the fast path call them with two or four lanes over a group of elements. Every
// operation stands in the order and grouping of the formula as the methods state it, so each
// lane carries the bits of the formula written with doubles: a product is read left to right,
// and no factor is moved, merged or tidied.
//
// Sources: Somigliana's formula for gravity on the ellipsoid; Hofmann-Wellenhof and Moritz,
// Physical Geodesy (2nd ed. 2006), for the series in height and for normal gravity in
// ellipsoidal-harmonic coordinates (u, β, λ). Equations are cited as "H+M Eq 2-57" by their
// numbers in the edition it carries on, Heiskanen and Moritz, Physical Geodesy (1967), as
// models/normal_potential_series.h and GeographicLib's notes cite them.
#pragma once
// The stages are made part of their callers, so that a lone element's values stay in registers
// between the library calls and a kernel's loop keeps its vectors in registers.

#include "models/constants.h"
#include "models/gravity_call_constants.h"
#include "models/instruction_set.h"
#include "models/lanes.h"
#include "models/level_ellipsoid.h"
#include "models/normal_potential_series.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {

// ---- Taylor series ----

// The Taylor series' constants, splatted once: the library calls between elements may change any
// memory the compiler cannot see, so constants read through the call's record would be read and
// splatted again after every call.
template <typename V>
struct TaylorSeriesLanes {
  V somiglianaConstant;    // k
  V equatorialGravity;     // γe
  V eccentricitySquared;   // e²
  V linearFactor;          // (m + f) + 1
  V flattening;            // f
  V semiMajorAxis;         // a
  V semiMajorAxisSquared;  // a²
  V outputScale;

  explicit TaylorSeriesLanes(const GravityCallConstants& constants)
      : somiglianaConstant(splat<V>(constants.somiglianaConstant)),
        equatorialGravity(splat<V>(constants.equatorialGravity)),
        eccentricitySquared(splat<V>(constants.eccentricitySquared)),
        linearFactor(splat<V>(constants.taylorLinearFactor)),
        flattening(splat<V>(constants.flattening)),
        semiMajorAxis(splat<V>(constants.semiMajorAxis)),
        semiMajorAxisSquared(splat<V>(constants.semiMajorAxisSquared)),
        outputScale(splat<V>(constants.outputScale)) {}
};

// Somigliana's gravity on the ellipsoid carried to the height by the series, times the output
// scale; sinPhi is sin φ of the geodetic latitude.
template <typename V>
[[gnu::always_inline]] inline V taylorSeries(const TaylorSeriesLanes<V>& series, V h, V sinPhi) {
  const V k = series.somiglianaConstant;
  const V gammaE = series.equatorialGravity;
  const V e2 = series.eccentricitySquared;
  const V f = series.flattening;
  const V a = series.semiMajorAxis;
  const V a2 = series.semiMajorAxisSquared;
  const V sin2Phi = sinPhi * sinPhi;
  // Somigliana, H+M Eq 2-78: γ0 = γe (1 + k sin²φ) / √(1 − e² sin²φ), the numerator first.
  const V gamma0 = (sin2Phi * k + 1.0) * gammaE / sqrt(1.0 - sin2Phi * e2);
  // H+M, the series in h: γ = γ0 [1 − 2 (1 + f + m − 2 f sin²φ) h/a + 3 h²/a²].
  const V linearTerm = (series.linearFactor - 2.0 * (f * sin2Phi)) / a * h;
  const V heightFactor = (1.0 - 2.0 * linearTerm) + h * h * 3.0 / a2;
  return gamma0 * heightFactor * series.outputScale;
}

// ---- Ellipsoidal components (close approximation and exact method) ----

// The point's geometry in ellipsoidal-harmonic coordinates, and the arguments of the two arc
// tangents that come next.
template <typename V>
struct PointGeometry {
  V u2;        // u²
  V bigU;      // U = E² + u²
  V u;         // semi-minor axis of the confocal ellipsoid through the point (m)
  V r;         // √U
  V tanBeta;   // tan β, the reduced latitude
  V tanAlpha;  // E / u, formed as (1/u) × E
};

// Geodetic to Earth-centred Cartesian, then to (u, tan β); (b/a)² stands for 1 − e². D ≤ 0
// (points within the focal distance of the centre) makes u NaN, and the NaN flows into every
// result but U.
template <typename V>
[[gnu::always_inline]] inline PointGeometry<V> pointGeometry(const GravityCallConstants& constants,
                                                             V h, V sinPhi, V cosPhi, V sinLambda,
                                                             V cosLambda) {
  const double a = constants.semiMajorAxis;
  const double e2 = constants.eccentricitySquared;
  const double bigE = constants.linearEccentricity;
  const double bigE2 = constants.linearEccentricitySquared;
  const double axisRatio2 = constants.axisRatioSquared;  // (b/a)²
  const V sin2Phi = sinPhi * sinPhi;
  // N, the radius of curvature in the prime vertical
  const V bigN = a / sqrt(1.0 - sin2Phi * e2);
  // Geodetic to Cartesian: x = (N + h) cos φ cos λ, y = (N + h) cos φ sin λ,
  // z = ((b/a)² N + h) sin φ.
  const V p = (bigN + h) * cosPhi;
  const V x = p * cosLambda;
  const V y = p * sinLambda;
  const V z = (axisRatio2 * bigN + h) * sinPhi;
  const V x2 = x * x;
  const V y2 = y * y;
  const V z2 = z * z;
  const V x2y2 = x2 + y2;
  const V d = (x2y2 + z2) - bigE2;  // D
  // Cartesian to ellipsoidal-harmonic coordinates, H+M Eq 6-8a and 6-8b:
  // u² = D/2 (1 + √(1 + 4 E² z² / D²)), tan β = √(u² + E²) z / (u √(x² + y²)).
  PointGeometry<V> point;
  point.u2 = d * (sqrt(z2 * bigE2 * 4.0 / (d * d) + 1.0) + 1.0) * 0.5;
  point.bigU = bigE2 + point.u2;
  point.u = sqrt(point.u2);
  point.r = sqrt(point.bigU);
  point.tanBeta = point.r * z / (sqrt(x2y2) * point.u);
  // q is a small difference of nearly equal terms, so the last bits of α show in the result:
  // 1/u is formed first and then multiplied by E, never E/u.
  point.tanAlpha = 1.0 / point.u * bigE;
  return point;
}

// The two non-zero components of normal gravity and what the exact method's turn needs of them.
template <typename V>
struct GravityComponents {
  V w;          // √((u² + E² sin²β) / U)
  V inverseW;   // 1 / w
  V gammaU;     // γu, along the outward normal of the confocal ellipsoid (m/s², negative)
  V gammaBeta;  // γβ, along increasing β (towards the north, m/s²)
};

// γu and γβ from the geometry, α = arctan(E/u) and sin β, cos β: the gradient of the normal
// potential in ellipsoidal-harmonic coordinates (H+M Eq 2-62), its attraction and q terms as
// H+M Eq 6-10 writes them, and the centrifugal terms from its last term, ½ ω² (u² + E²) cos²β.
template <typename V>
[[gnu::always_inline]] inline GravityComponents<V> gravityComponents(
    const GravityCallConstants& constants, const PointGeometry<V>& point, V alpha, V sinBeta,
    V cosBeta) {
  const double a = constants.semiMajorAxis;
  const double bigE = constants.linearEccentricity;
  const double bigE2 = constants.linearEccentricitySquared;
  const double omegaR = constants.rotationRate;  // ωr
  const double q0 = constants.q0;
  const double gm = constants.gm;
  const V u = point.u;
  const V u2 = point.u2;
  const V bigU = point.bigU;
  const V r = point.r;
  const V sin2Beta = sinBeta * sinBeta;
  const V cos2Beta = cosBeta * cosBeta;
  const V inverseBigU = 1.0 / bigU;
  GravityComponents<V> components;
  // H+M Eq 2-63: w = √((u² + E² sin²β) / (u² + E²))
  const V w = sqrt((sin2Beta * bigE2 + u2) * inverseBigU);
  components.w = w;
  const V inverseW = 1.0 / w;
  components.inverseW = inverseW;
  // NO_CENTRIFUGAL drops only the frame's centrifugal acceleration; the ω² inside the q/q0 and
  // q′/q0 terms stays.
  V centrifugalU = splat<V>(0.0);     // (1/w) ω² cos²β u
  V centrifugalBeta = splat<V>(0.0);  // (1/w) √U ω² cos β sin β
  if (constants.centrifugal) {
    centrifugalU = inverseW * omegaR * omegaR * cos2Beta * u;
    centrifugalBeta = inverseW * r * omegaR * omegaR * cosBeta * sinBeta;
  }
  // H+M Eq 6-10: γu = −(GM/U + a² E ω² q′ (½ sin²β − ⅙) / (U q0)) / w, plus the centrifugal
  // term.
  V rotationTerm;  // a² E ω² q′ (½ sin²β − ⅙) / (U q0)
  if (constants.form == PotentialForm::ClosedForms) {
    const V u2OverBigE2 = constants.inverseLinearEccentricitySquared * u2;
    // H+M Eq 2-57: q = ½ [(1 + 3 u²/E²) arctan(E/u) − 3 u/E], formed with u divided by E.
    const V q = (alpha * (u2OverBigE2 * 3.0 + 1.0) - u / bigE * 3.0) * 0.5;
    // H+M Eq 2-67: q′ = 3 (1 + u²/E²) (1 − u/E arctan(E/u)) − 1, formed with u multiplied by
    // 1/E. Both are the stated order; the two forms of u/E differ in their last bits, so neither
    // is written as the other.
    const V qPrime =
        (1.0 - alpha * (constants.inverseLinearEccentricity * u)) * (u2OverBigE2 + 1.0) * 3.0 - 1.0;
    // H+M Eq 6-10: γβ = a² ω² q cos β sin β / (√U q0 w), less the centrifugal term;
    // a × a × ωr × ωr is the left-to-right prefix of the numerator, formed once per call.
    components.gammaBeta =
        constants.squaredAxisTimesSquaredRate * q * cosBeta * sinBeta / (r * q0 * w) -
        centrifugalBeta;
    rotationTerm =
        (sin2Beta * 0.5 - kOneSixth) * a * a * omegaR * omegaR * qPrime * bigE / (q0 * bigU);
  } else {
    // Near a sphere q, q0 and q′ are each a small difference of large terms, so they enter only
    // through their reduced forms Q(t) = q / (E/u)³ and P(t) = q′ / (E/u)² with t = (E/u)²
    // (models/normal_potential_series.h), and Q0 = Q(e′²):
    //   q / q0 = (b/u)³ Q(t) / Q0,   E q′ / q0 = (b/u)³ u P(t) / Q0,
    // neither of which needs E, so a sphere (E = 0) is no special case.
    const V t = bigE2 / u2;
    V reducedQ = splat<V>(reducedQCoefficient(kSeriesTerms));
    V reducedQPrime = splat<V>(reducedQPrimeCoefficient(kSeriesTerms));
    for (int term = kSeriesTerms - 1; term >= 1; --term) {
      reducedQ = reducedQ * t + reducedQCoefficient(term);
      reducedQPrime = reducedQPrime * t + reducedQPrimeCoefficient(term);
    }
    const V bOverU = constants.semiMinorAxis / u;
    const V cubedRatio = bOverU * bOverU * bOverU * constants.inverseReducedQ0;  // (b/u)³ / Q0
    const V qOverQ0 = cubedRatio * reducedQ;
    const V bigEQPrimeOverQ0 = cubedRatio * u * reducedQPrime;
    components.gammaBeta =
        constants.squaredAxisTimesSquaredRate * qOverQ0 * cosBeta * sinBeta / (r * w) -
        centrifugalBeta;
    rotationTerm = (sin2Beta * 0.5 - kOneSixth) * constants.squaredAxisTimesSquaredRate *
                   bigEQPrimeOverQ0 / bigU;
  }
  const V attractionTerm = inverseBigU * gm;  // GM / U
  components.gammaU = centrifugalU - (rotationTerm + attractionTerm) / w;
  return components;
}

// The close approximation: the magnitude of (γu, γβ) times the output scale.
template <typename V>
[[gnu::always_inline]] inline V closeApproximationMagnitude(const GravityCallConstants& constants,
                                                            V gammaU, V gammaBeta) {
  return sqrt(gammaU * gammaU + gammaBeta * gammaBeta) * constants.outputScale;
}

// ---- Exact method ----

// tan ψ of the geocentric latitude ψ of the surface point under φ: (1 − f)² tan φ, formed as
// (1 − f) × ((sin φ / cos φ) × (1 − f)). At the poles cos φ is about 6.1e-17, not zero, so the
// ratio stays finite.
template <typename V>
[[gnu::always_inline]] inline V tanGeocentricLatitude(const GravityCallConstants& constants,
                                                      V sinPhi, V cosPhi) {
  const double oneMinusF = constants.oneMinusFlattening;
  return oneMinusF * (sinPhi / cosPhi * oneMinusF);
}

// The sines and cosines of ψ and of δ = φ − ψ, the angle from the geocentric radial to the
// geodetic vertical.
template <typename V>
struct VerticalTurn {
  V sinPsi;
  V cosPsi;
  V sinDelta;
  V cosDelta;
};

// Normal gravity in the local geodetic frame: the component towards the north and the one
// down the geodetic vertical (positive where gravity points down), in m/s².
template <typename V>
struct NorthDown {
  V north;
  V down;
};

// The exact method: (γu, γβ) into (radius, ψ), turned by δ into (down, north).
template <typename V>
[[gnu::always_inline]] inline NorthDown<V> exactNorthDown(const PointGeometry<V>& point,
                                                          const GravityComponents<V>& components,
                                                          V sinBeta, V cosBeta,
                                                          const VerticalTurn<V>& turn) {
  const V u = point.u;
  const V inverseW = components.inverseW;
  const V gammaU = components.gammaU;
  const V gammaBeta = components.gammaBeta;
  const V rw = point.r * components.w;
  // A and B: the cosines of the angles that γu and γβ make with the radial direction at ψ.
  const V radialOfCosBeta = cosBeta * u * turn.sinPsi / rw;  // (cos β u sin ψ) / (r w)
  const V psiOfSinBeta = inverseW * sinBeta * turn.cosPsi;   // (1/w) sin β cos ψ
  const V bigA = cosBeta * u * turn.cosPsi / rw + inverseW * sinBeta * turn.sinPsi;
  const V bigB = radialOfCosBeta - psiOfSinBeta;
  const V gammaR = bigB * gammaBeta + bigA * gammaU;  // γr, outward
  // γψ = −B γu + A γβ, with the bracket rounded as it stands.
  const V gammaPsi = (psiOfSinBeta - radialOfCosBeta) * gammaU + bigA * gammaBeta;
  NorthDown<V> vector;
  vector.down = turn.cosDelta * (-gammaR) - gammaPsi * turn.sinDelta;
  vector.north = (-gammaR) * turn.sinDelta + gammaPsi * turn.cosDelta;
  return vector;
}

// The exact method's magnitude: that of (north, down) times the output scale.
template <typename V>
[[gnu::always_inline]] inline V exactMagnitude(const GravityCallConstants& constants,
                                               const PointGeometry<V>& point,
                                               const GravityComponents<V>& components, V sinBeta,
                                               V cosBeta, const VerticalTurn<V>& turn) {
  const NorthDown<V> vector = exactNorthDown(point, components, sinBeta, cosBeta, turn);
  return sqrt(vector.north * vector.north + vector.down * vector.down) * constants.outputScale;
}

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
