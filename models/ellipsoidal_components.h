// What the ellipsoidal components take from the settings and the ellipsoid once per call: the
// rotation rate in use and q0.
#pragma once

#include <cstdint>

#include "models/gravity_settings.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {

// Julian date of a day, month and year (noon of a whole-numbered day).
double julianDate(std::int32_t month, double day, double year);

// ωr (rad/s): the ellipsoid's rotation rate, or that of a precessing frame at the settings' date.
double rotationRateInUse(const GravitySettings& settings, const Wgs84Constants& constants);

// q0 = (arctan(E / b) × (b × b × (1 / E²) × 3 + 1) − (1 / E) × b × 3) × 0.5, the function q of
// the normal potential at u = b, from the constants' E and b and from
// E² = E × E: the same for every element of a call, so it is formed once per call
// (GravityCallConstants).
double normalPotentialQ0(const Wgs84Constants& constants, double bigE2);

}  // namespace ellipsofield
