/*
 * Computes the two quantities shared by a whole call: q0 in closed form, and a rotation rate that
 * depends on the date only when precessing.
 */
#include "models/ellipsoidal_components.h"

#include <cmath>

#include "models/constants.h"
#include "models/julian_date.h"

namespace ellipsofield {

double normalPotentialQ0(const LevelEllipsoid& constants, double bigE2) {
  const double bigE = constants.linearEccentricity;
  const double b = constants.semiMinorAxis;
  const double inverseE2 = 1.0 / bigE2;
  const double inverseE = 1.0 / bigE;
  // E must not be 0, or this gives NaN; for small E the two large terms nearly cancel, so
  // regrouping shifts low bits.
  return (std::atan(bigE / b) * (b * b * inverseE2 * 3.0 + 1.0) - inverseE * b * 3.0) * 0.5;
}

double rotationRateInUse(const GravitySettings& settings, const LevelEllipsoid& constants) {
  if (!settings.precessing) {
    return constants.rotationRate;
  }
  const double centuries =
      (julianDate(settings.month, settings.day, settings.year) - kJ2000) * kCenturiesPerDay;  // T
  // T is negative before J2000.
  return (centuries * kPrecessionRatePerCentury + constants.precessingRotationRateBase) +
         kPrecessionRate;
}

}  // namespace ellipsofield
