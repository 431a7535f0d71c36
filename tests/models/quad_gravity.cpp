/*
 * Evaluates the three gravity formulas in quadruple precision as a reference for the double code.
 * The ellipsoidal methods go from pointOf, which places the point, to componentsOf, which gives
 * gravity along the ellipsoidal coordinates, and then form the magnitude. The Taylor series needs
 * height and latitude alone and skips both steps. All read one set of constants, filled on first
 * use and unchanged afterwards. Arithmetic has to stay in Quad throughout, since one intermediate
 * rounded to double would spoil the reference.
 */
#include "tests/models/quad_gravity.h"

extern "C" {
#include <quadmath.h>
}

#include "models/wgs84_constants.h"

namespace ellipsofield::testing {
namespace {

// The stored constants, each the same double the block reads, widened exactly.
struct QuadConstants {
  // b, e² and E are read as stored, not derived again from a and 1/f, so that a difference from
  // the double code is not one of constants.
  Quad a, inverseFlattening, omega, gm, gammaE, k, e2, bigE, b, axisRatio;

  QuadConstants() {
    Wgs84Constants c{};
    fillWgs84Constants(c);
    a = c.semiMajorAxis;
    inverseFlattening = c.inverseFlattening;
    omega = c.rotationRate;
    gm = c.gm;
    gammaE = c.equatorialGravity;
    k = c.somiglianaConstant;
    e2 = c.eccentricitySquared;
    bigE = c.linearEccentricity;
    b = c.semiMinorAxis;
    axisRatio = c.axisRatio;
  }
};

const QuadConstants& constants() {
  static const QuadConstants kConstants;
  return kConstants;
}

struct Point {
  // x and y are needed as squares alone, but z keeps its sign, which tells the hemisphere.
  Quad x2, y2, z, z2;
};

Point pointOf(double h, double phi, double lambda) {
  const QuadConstants& c = constants();
  const Quad s = sinq(phi);
  const Quad n = c.a / sqrtq(1 - s * s * c.e2);
  const Quad p = (n + h) * cosq(phi);
  const Quad x = p * cosq(lambda);
  const Quad y = p * sinq(lambda);
  // At the pole n is a²/b, so (b/a)² n + h comes to b + h; on the equator z is 0 and p is a + h.
  const Quad z = (c.axisRatio * c.axisRatio * n + h) * s;
  return {x * x, y * y, z, z * z};
}

// γu and γβ with the point's geometry.
struct Components {
  Quad gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w;
};

Components componentsOf(double h, double phi, double lambda, bool centrifugal) {
  const QuadConstants& c = constants();
  const Point pt = pointOf(h, phi, lambda);
  const Quad bigE2 = c.bigE * c.bigE;
  const Quad d = pt.x2 + pt.y2 + pt.z2 - bigE2;
  // The positive root for u². On the equator z is 0 and u² = d, which is b² at h = 0. It needs d
  // above zero, which holds on and above the ellipsoid because E is only about 522 km.
  const Quad u2 = d * (sqrtq(pt.z2 * bigE2 * 4 / (d * d) + 1) + 1) / 2;
  Components k;
  k.bigU = bigE2 + u2;
  k.u = sqrtq(u2);
  const Quad r = sqrtq(k.bigU);
  // The double nearest π/2 is not quite π/2, so at a pole the cosine is about 6e-17 and the
  // divisor stays above zero.
  const Quad beta = atanq(r * pt.z / (sqrtq(pt.x2 + pt.y2) * k.u));
  k.sinBeta = sinq(beta);
  k.cosBeta = cosq(beta);
  k.w = sqrtq((k.sinBeta * k.sinBeta * bigE2 + u2) / k.bigU);
  const Quad alpha = atanq(c.bigE / k.u);
  const Quad q = (alpha * (u2 * 3 / bigE2 + 1) - k.u / c.bigE * 3) / 2;
  // The formula of q at u = b, which makes q / q0 about 1 on the ellipsoid.
  const Quad q0 = (atanq(c.bigE / c.b) * (c.b * c.b * 3 / bigE2 + 1) - c.b / c.bigE * 3) / 2;
  const Quad qPrime = (1 - alpha * (k.u / c.bigE)) * (u2 / bigE2 + 1) * 3 - 1;
  const Quad omega2 = c.omega * c.omega;
  // Without the centrifugal terms just cu and cBeta vanish. The ω² beside q and qPrime stays, as
  // it belongs to the attraction of the ellipsoid's mass.
  const Quad cu = centrifugal ? omega2 * k.cosBeta * k.cosBeta * k.u / k.w : Quad(0);
  const Quad cBeta = centrifugal ? r * omega2 * k.cosBeta * k.sinBeta / k.w : Quad(0);
  k.gammaBeta = c.a * c.a * omega2 * q * k.cosBeta * k.sinBeta / (r * q0 * k.w) - cBeta;
  // Quad(1) matters: 1 / 6 is 0 in integers, and 1.0 / 6 would carry a double's rounding into the
  // result.
  k.gammaU = cu - ((k.sinBeta * k.sinBeta / 2 - Quad(1) / 6) * c.a * c.a * omega2 * qPrime *
                       c.bigE / (q0 * k.bigU) +
                   c.gm / k.bigU) /
                      k.w;
  return k;
}

}  // namespace

Quad quadTaylorSeriesGravity(double h, double phi) {
  const QuadConstants& c = constants();
  const Quad s2 = sinq(phi) * sinq(phi);
  const Quad gamma0 = (s2 * c.k + 1) * c.gammaE / sqrtq(1 - s2 * c.e2);
  const Quad f = 1 / c.inverseFlattening;
  const Quad m = c.b / c.gm * c.omega * c.omega * c.a * c.a;
  const Quad t = (m + f + 1 - 2 * f * s2) / c.a * h;
  // Widening h first keeps its square from being rounded to double. At h = 0 the bracket is 1 and
  // gamma0 is left.
  return gamma0 * (1 - 2 * t + Quad(h) * h * 3 / (c.a * c.a));
}

Quad quadCloseApproximationGravity(double h, double phi, double lambda, bool centrifugal) {
  const Components k = componentsOf(h, phi, lambda, centrifugal);
  // The u and β directions are perpendicular, so the magnitude needs no rotation.
  return sqrtq(k.gammaU * k.gammaU + k.gammaBeta * k.gammaBeta);
}

Quad quadExactGravity(double h, double phi, double lambda, bool centrifugal) {
  const QuadConstants& c = constants();
  const Quad s = sinq(phi);
  const Quad co = cosq(phi);
  const Quad g = 1 - 1 / c.inverseFlattening;
  const Quad psi = atanq(g * g * s / co);
  const Quad cPsi = cosq(psi);
  const Quad sPsi = sinq(psi);
  const Quad delta = phi - psi;
  const Components k = componentsOf(h, phi, lambda, centrifugal);
  const Quad r = sqrtq(k.bigU);
  // A² + B² = 1 by the definition of w, so this step and the turn by delta below are both
  // rotations. The magnitude therefore equals quadCloseApproximationGravity's apart from rounding.
  const Quad toRadial = k.cosBeta * k.u * cPsi / (r * k.w) + k.sinBeta * sPsi / k.w;  // A
  const Quad toAlong = k.cosBeta * k.u * sPsi / (r * k.w) - k.sinBeta * cPsi / k.w;   // B
  const Quad gammaR = toAlong * k.gammaBeta + toRadial * k.gammaU;
  const Quad gammaPsi = -toAlong * k.gammaU + toRadial * k.gammaBeta;
  const Quad down = -gammaR * cosq(delta) - gammaPsi * sinq(delta);
  const Quad north = -gammaR * sinq(delta) + gammaPsi * cosq(delta);
  return sqrtq(north * north + down * down);
}

double relativeToQuad(double x, Quad reference) {
  // Narrowed last: x widens exactly, and the difference is taken in Quad, so deviations far below
  // a double's 1e-16 survive. The reference must not be zero.
  return static_cast<double>(fabsq(x - reference) / fabsq(reference));
}

double quadDistanceFromCentre(double h, double phi, double lambda) {
  const Point pt = pointOf(h, phi, lambda);
  return static_cast<double>(sqrtq(pt.x2 + pt.y2 + pt.z2));
}

}  // namespace ellipsofield::testing
