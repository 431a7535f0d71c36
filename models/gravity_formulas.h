// The arithmetic of the three gravity methods, written once over a lane type: each stage a
// function of lanes, with the library calls (sine, cosine, arc tangent) made by the caller
// between the stages. The per-element functions call the stages with one lane (Single); the
// kernels of the fast path call them with two or four lanes over a group of elements. Every
// operation stands in the order and grouping of the formula as the methods state it, so each
// lane carries the bits of the formula written with doubles.
#pragma once
// The stages are made part of their callers, so that a lone element's values stay in registers
// between the library calls and a kernel's loop keeps its vectors in registers.

#include "models/gravity_call_constants.h"
#include "models/instruction_set.h"
#include "models/lanes.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {

// ---- Taylor series ----

// The Taylor series' constants, splatted once: the library calls between elements may change any
// memory the compiler cannot see, so constants read through the call's record would be read and
// splatted again after every call.
template <typename V>
struct TaylorSeriesLanes {
  V somiglianaConstant;
  V equatorialGravity;
  V eccentricitySquared;  // e²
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

// Somigliana's gravity on the ellipsoid carried to the height by the series, times the output
// scale; sinPhi is sin φ of the geodetic latitude.
template <typename V>
[[gnu::always_inline]] inline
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
[[gnu::always_inline]] inline
PointGeometry<V> pointGeometry(const GravityCallConstants& k, V h, V sinPhi, V cosPhi,
                               V sinLambda, V cosLambda) {
  const V one = V::splat(1.0);
  const V bigE2 = V::splat(k.linearEccentricitySquared);
  const V sin2Phi = sinPhi * sinPhi;
  // N, the radius of curvature in the prime vertical
  const V bigN = V::splat(k.semiMajorAxis) / sqrt(one - sin2Phi * V::splat(k.eccentricitySquared));
  const V p = (bigN + h) * cosPhi;
  const V x = p * cosLambda;
  const V y = p * sinLambda;
  const V z = (V::splat(k.axisRatioSquared) * bigN + h) * sinPhi;
  const V x2 = x * x;
  const V y2 = y * y;
  const V z2 = z * z;
  const V x2y2 = x2 + y2;
  const V d = (x2y2 + z2) - bigE2;  // D
  PointGeometry<V> g;
  g.u2 = d * (sqrt((z2 * bigE2 * V::splat(4.0)) / (d * d) + one) + one) * V::splat(0.5);
  g.bigU = bigE2 + g.u2;
  g.u = sqrt(g.u2);
  g.r = sqrt(g.bigU);
  g.tanBeta = (g.r * z) / (sqrt(x2y2) * g.u);
  // q is a small difference of nearly equal terms, so the last bits of α show in the result:
  // 1/u is formed first and then multiplied by E, never E/u.
  g.tanAlpha = (one / g.u) * V::splat(k.linearEccentricity);
  return g;
}

// The two non-zero components of normal gravity and what the exact method's turn needs of them.
template <typename V>
struct GravityComponents {
  V w;          // √((u² + E² sin²β) / U)
  V inverseW;   // 1 / w
  V gammaU;     // γu, along the outward normal of the confocal ellipsoid (m/s², negative)
  V gammaBeta;  // γβ, along increasing β (towards the north, m/s²)
};

// γu and γβ from the geometry, α = arctan(E/u) and sin β, cos β.
template <typename V>
[[gnu::always_inline]] inline
GravityComponents<V> gravityComponents(const GravityCallConstants& k, const PointGeometry<V>& g,
                                       V alpha, V sinBeta, V cosBeta) {
  const V one = V::splat(1.0);
  const V three = V::splat(3.0);
  const V omegaR = V::splat(k.rotationRate);  // ωr
  const V a = V::splat(k.semiMajorAxis);
  const V q0 = V::splat(k.q0);
  const V bigE = V::splat(k.linearEccentricity);
  const V sin2Beta = sinBeta * sinBeta;
  const V cos2Beta = cosBeta * cosBeta;
  const V inverseBigU = one / g.bigU;
  GravityComponents<V> c;
  c.w = sqrt((sin2Beta * V::splat(k.linearEccentricitySquared) + g.u2) * inverseBigU);
  const V u2OverBigE2 = V::splat(k.inverseLinearEccentricitySquared) * g.u2;
  const V q = (alpha * (u2OverBigE2 * three + one) - (g.u / bigE) * three) * V::splat(0.5);
  // q′
  const V qPrime =
      (one - alpha * (V::splat(k.inverseLinearEccentricity) * g.u)) * (u2OverBigE2 + one) * three -
      one;
  c.inverseW = one / c.w;
  // NO_CENTRIFUGAL drops only the frame's centrifugal acceleration; the ω² inside the q/q0 and
  // q′/q0 terms stays.
  V cu = V::splat(0.0);     // centrifugal term of γu
  V cBeta = V::splat(0.0);  // centrifugal term of γβ
  if (k.centrifugal) {
    cu = c.inverseW * omegaR * omegaR * cos2Beta * g.u;
    cBeta = c.inverseW * g.r * omegaR * omegaR * cosBeta * sinBeta;
  }
  // a × a × ωr × ωr is the left-to-right prefix of γβ's numerator.
  c.gammaBeta =
      (V::splat(k.squaredAxisTimesSquaredRate) * q * cosBeta * sinBeta) / (g.r * q0 * c.w) - cBeta;
  const V rotationTerm = (sin2Beta * V::splat(0.5) - V::splat(0.16666666666666666)) * a * a *
                         omegaR * omegaR * qPrime * bigE / (q0 * g.bigU);
  const V attractionTerm = inverseBigU * V::splat(k.gm);  // GM / U
  c.gammaU = cu - (rotationTerm + attractionTerm) / c.w;
  return c;
}

// The close approximation: the magnitude of (γu, γβ) times the output scale.
template <typename V>
[[gnu::always_inline]] inline
V closeApproximationMagnitude(const GravityCallConstants& k, V gammaU, V gammaBeta) {
  return sqrt(gammaU * gammaU + gammaBeta * gammaBeta) * V::splat(k.outputScale);
}

// ---- Exact method ----

// tan ψ of the geocentric latitude ψ of the surface point under φ: (1 − f)² tan φ, formed as
// g × ((sin φ / cos φ) × g). At the poles cos φ is about 6.1e-17, not zero, so the ratio stays
// finite.
template <typename V>
[[gnu::always_inline]] inline
V tanGeocentricLatitude(const GravityCallConstants& k, V sinPhi, V cosPhi) {
  const V g = V::splat(k.oneMinusFlattening);
  return g * ((sinPhi / cosPhi) * g);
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

// The exact method: (γu, γβ) into (radius, ψ), turned by δ into (down, north); the magnitude of
// that vector times the output scale.
template <typename V>
[[gnu::always_inline]] inline
V exactMagnitude(const GravityCallConstants& k, const PointGeometry<V>& g,
                 const GravityComponents<V>& c, V sinBeta, V cosBeta, const VerticalTurn<V>& t) {
  const V rw = g.r * c.w;
  // A and B: the cosines of the angles that γu and γβ make with the radial direction at ψ.
  const V radialOfCosBeta = (cosBeta * g.u * t.sinPsi) / rw;  // (cos β u sin ψ) / (r w)
  const V psiOfSinBeta = c.inverseW * sinBeta * t.cosPsi;     // (1/w) sin β cos ψ
  const V bigA = (cosBeta * g.u * t.cosPsi) / rw + c.inverseW * sinBeta * t.sinPsi;
  const V bigB = radialOfCosBeta - psiOfSinBeta;
  const V gammaR = bigB * c.gammaBeta + bigA * c.gammaU;  // γr, outward
  // γψ = −B γu + A γβ, with the bracket rounded as it stands.
  const V gammaPsi = (psiOfSinBeta - radialOfCosBeta) * c.gammaU + bigA * c.gammaBeta;
  const V gammaDown = t.cosDelta * (-gammaR) - gammaPsi * t.sinDelta;
  const V gammaNorth = (-gammaR) * t.sinDelta + gammaPsi * t.cosDelta;
  return sqrt(gammaNorth * gammaNorth + gammaDown * gammaDown) * V::splat(k.outputScale);
}

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
