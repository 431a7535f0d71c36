#include "models/ellipsoidal_gravity.h"

#include <cmath>

#include "models/ellipsoidal_components.h"

namespace ellipsofield {

double closeApproximationGravity(double h, double phi, double lambda,
                                 const GravityCallConstants& k) {
  const double s = std::sin(phi);
  double gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w;
  ellipsoidalGravityComponents(h, std::cos(phi), s, s * s, std::cos(lambda), std::sin(lambda), k,
                               gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w);
  return std::sqrt(gammaU * gammaU + gammaBeta * gammaBeta) * k.outputScale;
}

double exactGravity(double h, double phi, double lambda, const GravityCallConstants& k) {
  const double s = std::sin(phi);
  const double c = std::cos(phi);
  const double g = k.oneMinusFlattening;  // 1 − f
  // ψ: geocentric latitude of the surface point under φ, tan ψ = (1 − f)² tan φ. At the poles
  // cos φ is about 6.1e-17, not zero, so s / c stays finite.
  const double psi = std::atan(g * ((s / c) * g));
  const double cosPsi = std::cos(psi);
  const double sinPsi = std::sin(psi);
  const double delta = phi - psi;  // δ, from the geocentric radial to the geodetic vertical
  const double cosDelta = std::cos(delta);
  const double sinDelta = std::sin(delta);

  double gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w;
  ellipsoidalGravityComponents(h, c, s, s * s, std::cos(lambda), std::sin(lambda), k, gammaU,
                               gammaBeta, cosBeta, sinBeta, u, bigU, w);
  const double r = std::sqrt(bigU);

  // A and B: cosines of the angles that γu and γβ make with the radial direction at ψ.
  const double cosUToRadial = (cosBeta * u * cosPsi) / (r * w) + (1.0 / w) * sinBeta * sinPsi;
  const double cosBetaToRadial = (cosBeta * u * sinPsi) / (r * w) - (1.0 / w) * sinBeta * cosPsi;
  const double gammaR = cosBetaToRadial * gammaBeta + cosUToRadial * gammaU;  // γr, outward
  // γψ = −B γu + A γβ, with the bracket rounded as it stands.
  const double gammaPsi =
      ((1.0 / w) * sinBeta * cosPsi - (cosBeta * u * sinPsi) / (r * w)) * gammaU +
      cosUToRadial * gammaBeta;
  const double gammaDown = cosDelta * (-gammaR) - gammaPsi * sinDelta;    // γd
  const double gammaNorth = (-gammaR) * sinDelta + gammaPsi * cosDelta;   // γn
  return std::sqrt(gammaNorth * gammaNorth + gammaDown * gammaDown) * k.outputScale;
}

double closeApproximationGravity(double h, double phi, double lambda, const DataCache& cache,
                                 double e2, double gm, double outputScale) {
  return closeApproximationGravity(h, phi, lambda,
                                   prepareGravityCallConstants(cache, e2, gm, outputScale));
}

double exactGravity(double h, double phi, double lambda, const DataCache& cache, double e2,
                    double gm, double outputScale) {
  return exactGravity(h, phi, lambda, prepareGravityCallConstants(cache, e2, gm, outputScale));
}

}  // namespace ellipsofield
