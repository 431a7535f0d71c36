/*
 * Evaluates the close approximation and the exact method for one element at a time, running the
 * stage templates on plain doubles. Both methods take geometry, α and β from loneElement and pass
 * them to gravityComponents. The exact method also finds the geocentric latitude, whose angles
 * turn the components to the geodetic vertical. The group kernels of the fast path must give the
 * same bits, so a changed operation or operand here breaks that agreement.
 */
#include "models/ellipsoidal_gravity.h"

#include <cmath>

#include "models/gravity_formulas.h"

namespace ellipsofield {
namespace {

namespace lanes = ELLIPSOFIELD_INSTRUCTION_SET;

// The point's geometry, α and β for one element; the arc tangent of α's argument, ready first,
// is taken first so that it can overlap β's.
struct LoneElement {
  lanes::PointGeometry<double> geometry;
  double alpha;
  double sinBeta;
  double cosBeta;
};

// The sine and cosine of φ come in as arguments because exactElement has already taken them for ψ.
[[gnu::always_inline]] inline LoneElement loneElement(const GravityCallConstants& constants,
                                                      double h, double sinPhi, double cosPhi,
                                                      double lambda) {
  LoneElement element;
  element.geometry = lanes::pointGeometry<double>(constants, h, sinPhi, cosPhi, std::sin(lambda),
                                                  std::cos(lambda));
  element.alpha = std::atan(element.geometry.tanAlpha);
  // β itself is formed and its sine and cosine taken by library calls; deriving them algebraically
  // from tanBeta could round differently.
  const double beta = std::atan(element.geometry.tanBeta);
  element.sinBeta = std::sin(beta);
  element.cosBeta = std::cos(beta);
  return element;
}

// The exact method's stages for one element, up to the vector in (north, down).
struct ExactElement {
  LoneElement element;
  lanes::GravityComponents<double> components;
  lanes::VerticalTurn<double> turn;
};

// Shared by exactGravity and exactGravityVector, so the magnitude and the vector start from
// identical values and differ only in the last stage.
[[gnu::always_inline]] inline ExactElement exactElement(double h, double phi, double lambda,
                                                        const GravityCallConstants& constants) {
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double psi = std::atan(lanes::tanGeocentricLatitude<double>(constants, sinPhi, cosPhi));
  const double delta = phi - psi;
  ExactElement exact;
  // Filled by position: sine and cosine of ψ, then of φ − ψ. Reordering the fields of VerticalTurn
  // would silently swap these values.
  exact.turn = {std::sin(psi), std::cos(psi), std::sin(delta), std::cos(delta)};
  exact.element = loneElement(constants, h, sinPhi, cosPhi, lambda);
  exact.components =
      lanes::gravityComponents<double>(constants, exact.element.geometry, exact.element.alpha,
                                       exact.element.sinBeta, exact.element.cosBeta);
  return exact;
}

}  // namespace

// No ψ and no turn are needed here, since the result is the magnitude of γu and γβ as they stand.
double closeApproximationGravity(double h, double phi, double lambda,
                                 const GravityCallConstants& constants) {
  const LoneElement element = loneElement(constants, h, std::sin(phi), std::cos(phi), lambda);
  const lanes::GravityComponents<double> components = lanes::gravityComponents<double>(
      constants, element.geometry, element.alpha, element.sinBeta, element.cosBeta);
  return lanes::closeApproximationMagnitude<double>(constants, components.gammaU,
                                                    components.gammaBeta);
}

double exactGravity(double h, double phi, double lambda, const GravityCallConstants& constants) {
  const ExactElement exact = exactElement(h, phi, lambda, constants);
  return lanes::exactMagnitude<double>(constants, exact.element.geometry, exact.components,
                                       exact.element.sinBeta, exact.element.cosBeta, exact.turn);
}

LocalGravity exactGravityVector(double h, double phi, double lambda,
                                const GravityCallConstants& constants) {
  const ExactElement exact = exactElement(h, phi, lambda, constants);
  const lanes::NorthDown<double> vector =
      lanes::exactNorthDown<double>(exact.element.geometry, exact.components, exact.element.sinBeta,
                                    exact.element.cosBeta, exact.turn);
  // exactNorthDown is not given the call's constants, so the output scale is applied here, the
  // same factor on both components.
  return {vector.north * constants.outputScale, vector.down * constants.outputScale};
}

}  // namespace ellipsofield
