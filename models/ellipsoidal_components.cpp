#include "models/ellipsoidal_components.h"

#include <cmath>

#include "models/gravity_formulas.h"

namespace ellipsofield {

namespace {

// Julian centuries per day: the double nearest 1/36525, applied as a product.
constexpr double kCenturiesPerDay = 2.7378507871321012e-05;
constexpr double kJ2000 = 2451545.0;
constexpr double kPrecessionRate = 7.086e-12;         // rad/s
constexpr double kPrecessionRatePerCentury = 4.3e-15;  // rad/s per Julian century

}  // namespace

void ellipsoidalGravityComponents(double h, double cosPhi, double sinPhi, double cosLambda,
                                  double sinLambda, const GravityCallConstants& k,
                                  double& gammaU, double& gammaBeta, double& cosBeta,
                                  double& sinBeta, double& u, double& bigU, double& w) {
  using ELLIPSOFIELD_INSTRUCTION_SET::Single;
  const auto g = ELLIPSOFIELD_INSTRUCTION_SET::pointGeometry(
      k, Single{h}, Single{sinPhi}, Single{cosPhi}, Single{sinLambda}, Single{cosLambda});
  const double alpha = std::atan(g.tanAlpha.v);
  const double beta = std::atan(g.tanBeta.v);
  sinBeta = std::sin(beta);
  cosBeta = std::cos(beta);
  const auto c = ELLIPSOFIELD_INSTRUCTION_SET::gravityComponents(k, g, Single{alpha},
                                                                 Single{sinBeta}, Single{cosBeta});
  gammaU = c.gammaU.v;
  gammaBeta = c.gammaBeta.v;
  u = g.u.v;
  bigU = g.bigU.v;
  w = c.w.v;
}

double normalPotentialQ0(const Wgs84Constants& constants, double bigE2) {
  const double bigE = constants.linearEccentricity;
  const double b = constants.semiMinorAxis;
  const double inverseE2 = 1.0 / bigE2;
  const double inverseE = 1.0 / bigE;
  return (std::atan(bigE / b) * (b * b * inverseE2 * 3.0 + 1.0) - inverseE * b * 3.0) * 0.5;
}

double rotationRateInUse(const DataCache& cache) {
  if (cache.precessing == 0) {
    return cache.constants->rotationRate;
  }
  const double centuries = (julianDate(cache) - kJ2000) * kCenturiesPerDay;  // T
  return (centuries * kPrecessionRatePerCentury + cache.constants->precessingRotationRateBase) +
         kPrecessionRate;
}

double julianDate(const DataCache& cache) {
  double year = cache.year;
  double month = static_cast<double>(cache.month);
  const double day = cache.day;
  if (cache.month <= 2) {
    year = year - 1.0;
    month = month + 12.0;
  }
  const double century = std::floor(year * 0.01);                        // A
  const double gregorian = std::floor(century * 0.25) + (2.0 - century);  // B
  // 1524 rather than 1524.5: a whole-numbered day stands for its noon.
  return std::floor((year + 4716.0) * 365.25) + std::floor((month + 1.0) * 30.6001) + gregorian +
         day - 1524.0;
}

}  // namespace ellipsofield
