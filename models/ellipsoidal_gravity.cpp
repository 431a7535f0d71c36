#include "models/ellipsoidal_gravity.h"

#include <cmath>

#include "models/gravity_formulas.h"

namespace ellipsofield {
namespace {

using ELLIPSOFIELD_INSTRUCTION_SET::GravityComponents;
using ELLIPSOFIELD_INSTRUCTION_SET::PointGeometry;
using ELLIPSOFIELD_INSTRUCTION_SET::Single;

// The point's geometry, α and β for one element; the arc tangent of α's argument, ready first,
// is taken first so that it can overlap β's.
struct LoneElement {
  PointGeometry<Single> geometry;
  Single alpha;
  Single sinBeta;
  Single cosBeta;
};

[[gnu::always_inline]] inline LoneElement loneElement(const GravityCallConstants& k, double h,
                                                      double sinPhi, double cosPhi,
                                                      double lambda) {
  LoneElement e;
  e.geometry = pointGeometry(k, Single{h}, Single{sinPhi}, Single{cosPhi},
                             Single{std::sin(lambda)}, Single{std::cos(lambda)});
  e.alpha = Single{std::atan(e.geometry.tanAlpha.v)};
  const double beta = std::atan(e.geometry.tanBeta.v);
  e.sinBeta = Single{std::sin(beta)};
  e.cosBeta = Single{std::cos(beta)};
  return e;
}

}  // namespace

double closeApproximationGravity(double h, double phi, double lambda,
                                 const GravityCallConstants& k) {
  const LoneElement e = loneElement(k, h, std::sin(phi), std::cos(phi), lambda);
  const GravityComponents<Single> c =
      gravityComponents(k, e.geometry, e.alpha, e.sinBeta, e.cosBeta);
  return closeApproximationMagnitude(k, c.gammaU, c.gammaBeta).v;
}

double exactGravity(double h, double phi, double lambda, const GravityCallConstants& k) {
  const double s = std::sin(phi);
  const double c = std::cos(phi);
  const double psi = std::atan(tanGeocentricLatitude(k, Single{s}, Single{c}).v);
  const double delta = phi - psi;
  const ELLIPSOFIELD_INSTRUCTION_SET::VerticalTurn<Single> turn = {
      Single{std::sin(psi)}, Single{std::cos(psi)}, Single{std::sin(delta)},
      Single{std::cos(delta)}};
  const LoneElement e = loneElement(k, h, s, c, lambda);
  const GravityComponents<Single> components =
      gravityComponents(k, e.geometry, e.alpha, e.sinBeta, e.cosBeta);
  return exactMagnitude(k, e.geometry, components, e.sinBeta, e.cosBeta, turn).v;
}

}  // namespace ellipsofield
