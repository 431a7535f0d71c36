/*
 * Forms the values an ellipsoidal method needs once per call: q0, and the rotation rate, which
 * takes the date through julianDate only for a precessing frame.
 */
#include "models/ellipsoidal_components.h"

#include <cmath>

#include "models/constants.h"

namespace ellipsofield {

double normalPotentialQ0(const LevelEllipsoid& constants, double bigE2) {
  const double bigE = constants.linearEccentricity;
  const double b = constants.semiMinorAxis;
  const double inverseE2 = 1.0 / bigE2;
  const double inverseE = 1.0 / bigE;
  return (std::atan(bigE / b) * (b * b * inverseE2 * 3.0 + 1.0) - inverseE * b * 3.0) * 0.5;
}

double rotationRateInUse(const GravitySettings& settings, const LevelEllipsoid& constants) {
  if (!settings.precessing) {
    return constants.rotationRate;
  }
  // T is negative for dates before J2000.0, which lowers the rate.
  const double centuries =
      (julianDate(settings.month, settings.day, settings.year) - kJ2000) * kCenturiesPerDay;  // T
  return (centuries * kPrecessionRatePerCentury + constants.precessingRotationRateBase) +
         kPrecessionRate;
}

double julianDate(std::int32_t monthCode, double day, double yearOfDate) {
  double year = yearOfDate;
  double month = static_cast<double>(monthCode);
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. For 1 January 2000: year 1999, month 13, A = 19, B = −13, and
  // 2452653 + 428 − 13 + 1 − 1524 = 2451545, the J2000.0 date.
  if (monthCode <= 2) {
    year = year - 1.0;
    month = month + 12.0;
  }
  const double century = std::floor(year * 0.01);                         // A
  const double gregorian = std::floor(century * 0.25) + (2.0 - century);  // B
  // 1524 rather than 1524.5: a whole-numbered day stands for its noon.
  return std::floor((year + 4716.0) * 365.25) + std::floor((month + 1.0) * 30.6001) + gregorian +
         day - 1524.0;
}

}  // namespace ellipsofield
