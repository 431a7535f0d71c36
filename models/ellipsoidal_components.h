// Normal gravity in ellipsoidal-harmonic coordinates (u, β, λ) by the closed WGS 84 formulas.
#pragma once

#include "models/data_cache.h"
#include "models/gravity_call_constants.h"

namespace ellipsofield {

// Julian date of the cache's day, month and year (noon of a whole-numbered day).
double julianDate(const DataCache& cache);

// ωr (rad/s): the fixed rotation rate, or that of a precessing frame at the cache's date.
double rotationRateInUse(const DataCache& cache);

// q0 = (arctan(E / b) × (b × b × (1 / E²) × 3 + 1) − (1 / E) × b × 3) × 0.5, the function q of
// the normal potential at u = b, from the constants' E and b and from E² = E × E: the same for
// every element of a call, so it is formed once per call (GravityCallConstants).
double normalPotentialQ0(const Wgs84Constants& constants, double bigE2);

// The two non-zero components of the normal gravity vector and the point's geometry, for one
// element: the fast path's stages one lane wide, with the library calls between them.
// γu along the outward normal of the confocal ellipsoid (m/s², negative), γβ along increasing β
// (towards the north, m/s²), cos β and sin β of the reduced latitude β, u the semi-minor axis of
// the confocal ellipsoid through the point (m), U = u² + E² (m²) and
// w = √((u² + E² sin²β) / (u² + E²)).
// @param h height above the ellipsoid (m)
// @param cosPhi, sinPhi cos φ and sin φ of the geodetic latitude
// @param cosLambda, sinLambda of the longitude
// @param k the call's constants
// Pure; NaN (and D ≤ 0, points within the focal distance of the centre) give NaN.
void ellipsoidalGravityComponents(double h, double cosPhi, double sinPhi, double cosLambda,
                                  double sinLambda, const GravityCallConstants& k,
                                  double& gammaU, double& gammaBeta, double& cosBeta,
                                  double& sinBeta, double& u, double& bigU, double& w);

}  // namespace ellipsofield
