// Normal gravity in ellipsoidal-harmonic coordinates (u, β, λ) by the closed WGS 84 formulas.
#pragma once

#include <cmath>

#include "models/data_cache.h"
#include "models/gravity_call_constants.h"

namespace ellipsofield {

// Julian date of the cache's day, month and year (noon of a whole-numbered day).
double julianDate(const DataCache& cache);

// ωr (rad/s): the fixed rotation rate, or that of a precessing frame at the cache's date.
double rotationRateInUse(const DataCache& cache);

// q0 = (arctan(E / b) × (b × b × (1 / E²) × 3 + 1) − (1 / E) × b × 3) × 0.5, the function q of
// the normal potential at u = b, from the constants' E and b and from e2 = E × E: the same for
// every element of a call, so it is formed once per call (GravityCallConstants).
double normalPotentialQ0(const Wgs84Constants& constants, double e2);

// The two non-zero components of the normal gravity vector and the point's geometry:
// γu along the outward normal of the confocal ellipsoid (m/s², negative), γβ along increasing β
// (towards the north, m/s²), cos β and sin β of the reduced latitude β, u the semi-minor axis of
// the confocal ellipsoid through the point (m), U = u² + E² (m²) and
// w = √((u² + E² sin²β) / (u² + E²)).
// @param h height above the ellipsoid (m)
// @param cosPhi, sinPhi, sin2Phi cos φ, sin φ and sin φ × sin φ of the geodetic latitude
// @param cosLambda, sinLambda of the longitude
// @param k the call's constants: E², the GM in use, q0, the rotation rate and whether the
//          centrifugal terms are kept, among others
// Writes γu, γβ, cos β, sin β, u, U and w. Pure; NaN (and D ≤ 0, points within the focal
// distance of the centre) give NaN. Made part of each caller: a lone element's seven results then
// stay in registers, and its close approximation measured 7 ns faster than through a call.
[[gnu::always_inline]] inline void ellipsoidalGravityComponents(
    double h, double cosPhi, double sinPhi, double sin2Phi, double cosLambda, double sinLambda,
    const GravityCallConstants& k, double& gammaU, double& gammaBeta, double& cosBeta,
    double& sinBeta, double& u, double& bigU, double& w) {
  const double a = k.semiMajorAxis;
  const double e2 = k.e2;
  const double bigE = k.linearEccentricity;  // E

  // Geodetic to Earth-centred Cartesian; (b/a)² stands for 1 − e².
  const double n = a / std::sqrt(1.0 - sin2Phi * k.eccentricitySquared);  // N
  const double p = (n + h) * cosPhi;
  const double x = p * cosLambda;
  const double y = p * sinLambda;
  const double z = (k.axisRatioSquared * n + h) * sinPhi;
  const double x2 = x * x;
  const double y2 = y * y;
  const double z2 = z * z;

  // Ellipsoidal-harmonic coordinates (u, β). D ≤ 0 (within the focal distance) makes u NaN,
  // and the NaN flows into every output but U.
  const double d = ((x2 + y2) + z2) - e2;  // D
  const double u2 = d * (std::sqrt((z2 * e2 * 4.0) / (d * d) + 1.0) + 1.0) * 0.5;
  bigU = e2 + u2;
  u = std::sqrt(u2);
  const double r = std::sqrt(bigU);
  // q is a small difference of nearly equal terms, so the last bits of α show in the result:
  // 1/u is formed first and then multiplied by E, never E/u. α's argument is ready before β's,
  // so its arc tangent is taken first and can overlap β's: a lone element measured 10 ns faster.
  const double alpha = std::atan((1.0 / u) * bigE);
  const double beta = std::atan((r * z) / (std::sqrt(x2 + y2) * u));
  sinBeta = std::sin(beta);
  cosBeta = std::cos(beta);
  const double sin2Beta = sinBeta * sinBeta;
  const double cos2Beta = cosBeta * cosBeta;
  w = std::sqrt((sin2Beta * e2 + u2) * (1.0 / bigU));

  const double q = (alpha * (k.inverseE2 * u2 * 3.0 + 1.0) - (u / bigE) * 3.0) * 0.5;
  // q′
  const double qPrime = (1.0 - alpha * (k.inverseE * u)) * (k.inverseE2 * u2 + 1.0) * 3.0 - 1.0;

  const double omega = k.rotationRate;  // ωr
  // NO_CENTRIFUGAL drops only the frame's centrifugal acceleration; the ω² inside the q/q0 and
  // q′/q0 terms stays.
  double centrifugalU = 0.0;     // cu
  double centrifugalBeta = 0.0;  // cβ
  if (k.centrifugal) {
    centrifugalU = (1.0 / w) * omega * omega * cos2Beta * u;
    centrifugalBeta = (1.0 / w) * r * omega * omega * cosBeta * sinBeta;
  }

  // a × a × ωr × ωr is the left-to-right prefix of γβ's numerator.
  gammaBeta = (k.aaOmegaOmega * q * cosBeta * sinBeta) / (r * k.q0 * w) - centrifugalBeta;
  const double oneSixth = 0.16666666666666666;
  const double rotationTerm =
      (sin2Beta * 0.5 - oneSixth) * a * a * omega * omega * qPrime * bigE / (k.q0 * bigU);
  const double attractionTerm = (1.0 / bigU) * k.gm;  // GM / (u² + E²)
  gammaU = centrifugalU - (rotationTerm + attractionTerm) / w;
}

}  // namespace ellipsofield
