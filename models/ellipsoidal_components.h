// What the ellipsoidal components take from the settings and the ellipsoid once per call: the
// rotation rate in use and q0.
#pragma once

#include "models/gravity_settings.h"
#include "models/level_ellipsoid.h"

namespace ellipsofield {

// ωr (rad/s): the ellipsoid's rotation rate, or that of a precessing frame at the settings' date
// (from the ellipsoid's ω*).
double rotationRateInUse(const GravitySettings& settings, const LevelEllipsoid& ellipsoid);

// q0 = (arctan(E / b) × (b × b × (1 / E²) × 3 + 1) − (1 / E) × b × 3) × 0.5, the function q of
// the normal potential (H+M Eq 2-57) at u = b in its closed form, from the ellipsoid's E and b
// and from E² = E × E: the same for every element of a call, so it is formed once per call
// (GravityCallConstants).
double normalPotentialQ0(const LevelEllipsoid& ellipsoid, double bigE2);

}  // namespace ellipsofield
