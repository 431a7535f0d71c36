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

// The vector whose magnitude exactGravity gives, in the local geodetic frame: towards the north
// and down the geodetic vertical (positive where gravity points down), each times the call's
// output scale. The east component is 0. Same arguments as closeApproximationGravity.
struct LocalGravity {
  double north;
  double down;
};
LocalGravity exactGravityVector(double h, double phi, double lambda, const GravityCallConstants& k);

}  // namespace ellipsofield
