// The close approximation and exact methods, built on the ellipsoidal components.
#pragma once

#include "models/gravity_call_constants.h"

namespace ellipsofield {

// Magnitude of (γu, γβ) times the call's output scale.
// @param h height above the ellipsoid (m); @param phi geodetic latitude (radians);
// @param lambda longitude (radians); @param constants the call's constants
double closeApproximationGravity(double h, double phi, double lambda,
                                 const GravityCallConstants& constants);

// Magnitude of the vector turned into (down, north) of the geodetic vertical, times the call's
// output scale. Same arguments as closeApproximationGravity.
double exactGravity(double h, double phi, double lambda, const GravityCallConstants& constants);

}  // namespace ellipsofield
