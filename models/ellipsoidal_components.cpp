#include "models/ellipsoidal_components.h"

#include <cmath>

namespace ellipsofield {

namespace {

// Julian centuries per day: the double nearest 1/36525, applied as a product.
constexpr double kCenturiesPerDay = 2.7378507871321012e-05;
constexpr double kJ2000 = 2451545.0;
constexpr double kPrecessionRate = 7.086e-12;         // rad/s
constexpr double kPrecessionRatePerCentury = 4.3e-15;  // rad/s per Julian century
constexpr double kOneSixth = 0.16666666666666666;

}  // namespace

double normalPotentialQ0(const Wgs84Constants& constants, double e2) {
  const double bigE = constants.linearEccentricity;
  const double b = constants.semiMinorAxis;
  const double inverseE2 = 1.0 / e2;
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

void ellipsoidalGravityComponents(double h, double cosPhi, double sinPhi, double sin2Phi,
                                  double cosLambda, double sinLambda,
                                  const GravityCallConstants& k, double& gammaU,
                                  double& gammaBeta, double& cosBeta, double& sinBeta, double& u,
                                  double& bigU, double& w) {
  const double a = k.semiMajorAxis;
  const double e2 = k.e2;
  const double bigE = k.linearEccentricity;  // E

  // Geodetic to Earth-centred Cartesian; (b/a)² stands for 1 − e².
  const double n = a / std::sqrt(1.0 - sin2Phi * k.eccentricitySquared);  // N
  const double p = (n + h) * cosPhi;
  const double x = p * cosLambda;
  const double y = p * sinLambda;
  const double z = (k.axisRatioSquared * n + h) * sinPhi;
  const double x2 = x * x;
  const double y2 = y * y;
  const double z2 = z * z;

  // Ellipsoidal-harmonic coordinates (u, β). D ≤ 0 (within the focal distance) makes u NaN,
  // and the NaN flows into every output but U.
  const double d = ((x2 + y2) + z2) - e2;  // D
  const double u2 = d * (std::sqrt((z2 * e2 * 4.0) / (d * d) + 1.0) + 1.0) * 0.5;
  bigU = e2 + u2;
  u = std::sqrt(u2);
  const double r = std::sqrt(bigU);
  // q is a small difference of nearly equal terms, so the last bits of α show in the result:
  // 1/u is formed first and then multiplied by E, never E/u. α's argument is ready before β's,
  // so its arc tangent is taken first and can overlap β's: a lone element measured 10 ns faster.
  const double alpha = std::atan((1.0 / u) * bigE);
  const double beta = std::atan((r * z) / (std::sqrt(x2 + y2) * u));
  sinBeta = std::sin(beta);
  cosBeta = std::cos(beta);
  const double sin2Beta = sinBeta * sinBeta;
  const double cos2Beta = cosBeta * cosBeta;
  w = std::sqrt((sin2Beta * e2 + u2) * (1.0 / bigU));

  const double q = (alpha * (k.inverseE2 * u2 * 3.0 + 1.0) - (u / bigE) * 3.0) * 0.5;
  // q′
  const double qPrime = (1.0 - alpha * (k.inverseE * u)) * (k.inverseE2 * u2 + 1.0) * 3.0 - 1.0;

  const double omega = k.rotationRate;  // ωr
  // NO_CENTRIFUGAL drops only the frame's centrifugal acceleration; the ω² inside the q/q0 and
  // q′/q0 terms stays.
  double centrifugalU = 0.0;     // cu
  double centrifugalBeta = 0.0;  // cβ
  if (k.centrifugal) {
    centrifugalU = (1.0 / w) * omega * omega * cos2Beta * u;
    centrifugalBeta = (1.0 / w) * r * omega * omega * cosBeta * sinBeta;
  }

  // a × a × ωr × ωr is the left-to-right prefix of γβ's numerator.
  gammaBeta = (k.aaOmegaOmega * q * cosBeta * sinBeta) / (r * k.q0 * w) - centrifugalBeta;
  const double rotationTerm =
      (sin2Beta * 0.5 - kOneSixth) * a * a * omega * omega * qPrime * bigE / (k.q0 * bigU);
  const double attractionTerm = (1.0 / bigU) * k.gm;  // GM / (u² + E²)
  gammaU = centrifugalU - (rotationTerm + attractionTerm) / w;
}

}  // namespace ellipsofield
