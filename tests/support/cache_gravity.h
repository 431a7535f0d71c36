// The per-element gravity functions and the call constants formed from a block's DataCache, as
// the tests and the bench form them for one element on its own: the settings the cache holds,
// with E², GM and the output scale the caller chooses.
#pragma once

#include <cmath>

#include "block/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/gravity_call_constants.h"
#include "models/gravity_formulas.h"
#include "models/taylor_series.h"

namespace ellipsofield {

// @param bigE2 E² = E × E (m²); @param gm (m³/s²)
// @param outputScale 1 for m/s², feet per metre for ft/s²
inline GravityCallConstants prepareGravityCallConstants(const DataCache& cache, double bigE2,
                                                        double gm, double outputScale) {
  return prepareGravityCallConstants(gravitySettingsOf(cache), *cache.constants, bigE2, gm,
                                     outputScale);
}

inline double taylorSeriesGravity(double h, double phi, const Wgs84Constants& constants,
                                  double outputScale) {
  return taylorSeriesGravity(h, phi, prepareTaylorSeriesConstants(constants, outputScale));
}

inline double closeApproximationGravity(double h, double phi, double lambda, const DataCache& cache,
                                        double bigE2, double gm, double outputScale) {
  return closeApproximationGravity(h, phi, lambda,
                                   prepareGravityCallConstants(cache, bigE2, gm, outputScale));
}

inline double exactGravity(double h, double phi, double lambda, const DataCache& cache,
                           double bigE2, double gm, double outputScale) {
  return exactGravity(h, phi, lambda, prepareGravityCallConstants(cache, bigE2, gm, outputScale));
}

// The two non-zero components of the normal gravity vector and the point's geometry, for one
// element: the fast path's stages one lane wide, with the library calls between them.
// γu along the outward normal of the confocal ellipsoid (m/s², negative), γβ along increasing β
// (towards the north, m/s²), cos β and sin β of the reduced latitude β, u the semi-minor axis of
// the confocal ellipsoid through the point (m), U = u² + E² (m²) and
// w = √((u² + E² sin²β) / (u² + E²)).
// NaN (and D ≤ 0, points within the focal distance of the centre) give NaN.
inline void ellipsoidalGravityComponents(double h, double cosPhi, double sinPhi, double cosLambda,
                                         double sinLambda, const GravityCallConstants& k,
                                         double& gammaU, double& gammaBeta, double& cosBeta,
                                         double& sinBeta, double& u, double& bigU, double& w) {
  namespace lanes = ELLIPSOFIELD_INSTRUCTION_SET;
  const auto point = lanes::pointGeometry<double>(k, h, sinPhi, cosPhi, sinLambda, cosLambda);
  const double alpha = std::atan(point.tanAlpha);
  const double beta = std::atan(point.tanBeta);
  sinBeta = std::sin(beta);
  cosBeta = std::cos(beta);
  const auto components = lanes::gravityComponents<double>(k, point, alpha, sinBeta, cosBeta);
  gammaU = components.gammaU;
  gammaBeta = components.gammaBeta;
  u = point.u;
  bigU = point.bigU;
  w = components.w;
}

}  // namespace ellipsofield
