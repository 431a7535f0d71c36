// The close approximation and exact methods, built on the ellipsoidal components.
#pragma once

#include "models/data_cache.h"

namespace ellipsofield {

// Magnitude of (γu, γβ) times `outputScale`.
// @param h height above the ellipsoid (m); @param phi geodetic latitude (radians);
// @param lambda longitude (radians); @param e2 E × E (m²); @param gm (m³/s²)
double closeApproximationGravity(double h, double phi, double lambda, const DataCache& cache,
                                 double e2, double gm, double outputScale);

// Magnitude of the vector turned into (down, north) of the geodetic vertical, times
// `outputScale`. Same arguments as closeApproximationGravity.
double exactGravity(double h, double phi, double lambda, const DataCache& cache, double e2,
                    double gm, double outputScale);

}  // namespace ellipsofield
