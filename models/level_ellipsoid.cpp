#include "models/level_ellipsoid.h"

#include <cmath>
#include <limits>

#include "models/normal_potential_series.h"

namespace ellipsofield {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Q(t) and P(t) of models/normal_potential_series.h at one t ≥ 0, to full precision, for the
// constants formed once per ellipsoid.
struct ReducedQFunctions {
  double q;       // Q(t) = q / (E/u)³
  double qPrime;  // P(t) = q′ / (E/u)²
};

// Below this t the series, summed from its smallest kept term, costs at most some 190 terms; at
// and above it the closed forms have lost little to their cancellation (under 1e-14 of q).
constexpr double kSeriesBelow = 0.8;

ReducedQFunctions reducedQFunctions(double t) {
  if (t < kSeriesBelow) {
    // Terms until t^(term−1) is below 1e-18, which |coefficient| < 1 keeps below 1e-18 of Q(0).
    int terms = 1;
    for (double power = 1.0; power >= 1e-18 && terms < 400; power *= t) ++terms;
    double q = reducedQCoefficient(terms);
    double qPrime = reducedQPrimeCoefficient(terms);
    for (int term = terms - 1; term >= 1; --term) {
      q = q * t + reducedQCoefficient(term);
      qPrime = qPrime * t + reducedQPrimeCoefficient(term);
    }
    return {q, qPrime};
  }
  const double bigEOverU = std::sqrt(t);  // E/u
  const double alpha = std::atan(bigEOverU);
  const double q = ((1.0 + 3.0 / t) * alpha - 3.0 / bigEOverU) * 0.5;
  const double qPrime = 3.0 * (1.0 + 1.0 / t) * (1.0 - alpha / bigEOverU) - 1.0;
  return {q / (t * bigEOverU), qPrime / t};
}

bool finite(double value) { return std::isfinite(value); }

// m = ω²a²b/GM (H+M, Eq 2-70), in the order the block forms it for the Taylor series.
double centrifugalRatioOf(double a, double b, double gm, double omega) {
  return (b / gm) * omega * omega * a * a;
}

// The constants that follow from the defining constants and the geometry, in order: e′², m,
// then those of the normal potential; the fields up to `linearEccentricity` are set.
void deriveNormalPotentialConstants(LevelEllipsoid& ellipsoid) {
  ellipsoid.secondEccentricitySquared =
      ellipsoid.eccentricitySquared / (ellipsoid.axisRatio * ellipsoid.axisRatio);  // e′²
  ellipsoid.centrifugalRatio = centrifugalRatioOf(ellipsoid.semiMajorAxis, ellipsoid.semiMinorAxis,
                                                  ellipsoid.gm, ellipsoid.rotationRate);
  const ReducedQFunctions atB =
      reducedQFunctions(ellipsoid.secondEccentricitySquared);  // t = (E/b)²
  ellipsoid.reducedQ0 = atB.q;
  ellipsoid.reducedQ0Prime = atB.qPrime;
  const double ep2 = ellipsoid.secondEccentricitySquared;
  ellipsoid.q0 = ep2 * std::sqrt(ep2) * ellipsoid.reducedQ0;  // q0 = e′³ Q0
  ellipsoid.q0Prime = ep2 * ellipsoid.reducedQ0Prime;         // q0′ = e′² P0
  // J2 = (e²/3) (1 − (2/15) m e′ / q0) (H+M, Eq 2-90), with e² e′ / q0 = (1 − e²) / Q0 so that
  // it holds for a sphere too.
  ellipsoid.dynamicalFormFactor =
      (ellipsoid.eccentricitySquared - (2.0 / 15.0) * ellipsoid.centrifugalRatio *
                                           (1.0 - ellipsoid.eccentricitySquared) /
                                           ellipsoid.reducedQ0) /
      3.0;
}

}  // namespace

const char* refusedDefiningConstants(double a, double f, double gm, double omega) {
  if (!(finite(a) && a > 0.0)) {
    return "ellipsofield: the ellipsoid's semi-major axis a must be finite and greater than 0 m";
  }
  if (!(f >= 0.0 && f < 1.0)) {
    return "ellipsofield: the ellipsoid's flattening f must be 0 or more and less than 1";
  }
  if (!(finite(gm) && gm > 0.0)) {
    return "ellipsofield: the ellipsoid's GM must be finite and greater than 0 m^3/s^2";
  }
  // Only ω² enters the field, so a body turning the other way (ω < 0) is as well defined.
  if (!finite(omega)) {
    return "ellipsofield: the ellipsoid's rotation rate omega must be finite (rad/s)";
  }
  return nullptr;
}

const char* refusedDefiningConstantsWithJ2(double a, double j2, double gm, double omega) {
  // The flattening is checked once a, GM and ω are, since J2 gives it only with them.
  if (const char* refused = refusedDefiningConstants(a, 0.0, gm, omega)) return refused;
  if (!finite(j2) || std::isnan(flatteningFromJ2(a, j2, gm, omega))) {
    return "ellipsofield: the ellipsoid's J2 gives no flattening of 0 or more and less than 1 "
           "with its a, GM and omega";
  }
  return nullptr;
}

const char* refusedGmNoAtmosphere(double gmNoAtmosphere) {
  if (finite(gmNoAtmosphere) && gmNoAtmosphere > 0.0) return nullptr;
  return "ellipsofield: the ellipsoid's GM without the atmosphere must be finite and greater "
         "than 0 m^3/s^2";
}

const char* refusedPrecessingRotationRateBase(double precessingRotationRateBase) {
  if (finite(precessingRotationRateBase) && precessingRotationRateBase > 0.0) return nullptr;
  return "ellipsofield: the ellipsoid's rotation rate of a precessing frame must be finite and "
         "greater than 0 rad/s";
}

double flatteningFromJ2(double a, double j2, double gm, double omega) {
  // H+M Eq 2-90 solved for e²: e² = 3 J2 + (2/15) m (1 − e²) / Q0, where m = ω²a²b/GM with
  // b = a √(1 − e²), and Q0 = Q(e′²). The right side changes by about m per unit of e², so the
  // iteration from e² = 3 J2 gains two to three digits a step.
  double e2 = std::fmax(3.0 * j2, 0.0);
  for (int step = 0; step < 100; ++step) {
    const double oneMinusE2 = 1.0 - e2;
    const double b = a * std::sqrt(oneMinusE2);
    const double m = centrifugalRatioOf(a, b, gm, omega);
    const double reducedQ0 = reducedQFunctions(e2 / oneMinusE2).q;
    const double rotationPart = (2.0 / 15.0) * m * oneMinusE2 / reducedQ0;
    double next = 3.0 * j2 + rotationPart;
    // A sphere's J2, −m/3, gives e² = 0 up to the rounding of the sum.
    if (next < 0.0 && next >= -4.0 * std::numeric_limits<double>::epsilon() * rotationPart) {
      next = 0.0;
    }
    if (!(next >= 0.0 && next < 1.0)) return kNaN;
    // Done when a step changes e² by no more than its last bits: it may then alternate between
    // two neighbouring doubles.
    const bool settled = std::fabs(next - e2) <= 4.0 * std::numeric_limits<double>::epsilon() * e2;
    e2 = next;
    if (settled) return e2 / (1.0 + std::sqrt(1.0 - e2));  // f = 1 − √(1 − e²)
  }
  return kNaN;
}

LevelEllipsoid levelEllipsoid(double a, double f, double gm, double omega) {
  LevelEllipsoid ellipsoid{};
  ellipsoid.semiMajorAxis = a;
  ellipsoid.flattening = f;
  ellipsoid.gm = gm;
  ellipsoid.rotationRate = omega;
  // The geometry, from the definition of f and E² = a² − b², formed without cancellation.
  ellipsoid.semiMinorAxis = a * (1.0 - f);                                      // b
  ellipsoid.axisRatio = 1.0 - f;                                                // b/a
  ellipsoid.eccentricitySquared = f * (2.0 - f);                                // e²
  ellipsoid.linearEccentricity = a * std::sqrt(ellipsoid.eccentricitySquared);  // E = ae
  deriveNormalPotentialConstants(ellipsoid);
  // γe and γp (H+M, Eqs 2-73, 2-74) with e′ q0′ / q0 = P0 / Q0, finite for a sphere.
  const double m = ellipsoid.centrifugalRatio;
  const double ratio = ellipsoid.reducedQ0Prime / ellipsoid.reducedQ0;  // e′ q0′ / q0
  const double equatorFactor = 1.0 - m - m / 6.0 * ratio;
  const double poleFactor = 1.0 + m / 3.0 * ratio;
  ellipsoid.equatorialGravity = gm / (a * ellipsoid.semiMinorAxis) * equatorFactor;
  ellipsoid.polarGravity = gm / (a * a) * poleFactor;
  // k = bγp / (aγe) − 1 (H+M, Eq 2-78) with (b/a)² = 1 − e², its 1 cancelled by hand.
  ellipsoid.somiglianaConstant =
      (m + m / 2.0 * ratio - ellipsoid.eccentricitySquared * poleFactor) / equatorFactor;
  ellipsoid.form = ellipsoid.secondEccentricitySquared < kClosedFormsFrom
                       ? PotentialForm::EccentricitySeries
                       : PotentialForm::ClosedForms;
  return ellipsoid;
}

LevelEllipsoid wgs84LevelEllipsoid(const Wgs84Constants& stored) {
  LevelEllipsoid ellipsoid{};
  ellipsoid.semiMajorAxis = stored.semiMajorAxis;
  ellipsoid.flattening = 1.0 / stored.inverseFlattening;
  ellipsoid.gm = stored.gm;
  ellipsoid.rotationRate = stored.rotationRate;
  ellipsoid.gmNoAtmosphere = stored.gmNoAtmosphere;
  ellipsoid.precessingRotationRateBase = stored.precessingRotationRateBase;
  ellipsoid.semiMinorAxis = stored.semiMinorAxis;
  ellipsoid.axisRatio = stored.axisRatio;
  ellipsoid.eccentricitySquared = stored.eccentricitySquared;
  ellipsoid.linearEccentricity = stored.linearEccentricity;
  deriveNormalPotentialConstants(ellipsoid);
  ellipsoid.equatorialGravity = stored.equatorialGravity;
  ellipsoid.somiglianaConstant = stored.somiglianaConstant;
  // Somigliana's formula at the pole: γp = γe (1 + k) / √(1 − e²).
  ellipsoid.polarGravity = (1.0 + stored.somiglianaConstant) * stored.equatorialGravity /
                           std::sqrt(1.0 - stored.eccentricitySquared);
  ellipsoid.form = PotentialForm::ClosedForms;
  return ellipsoid;
}

LevelEllipsoid grs80LevelEllipsoid() {
  // Moritz, Geodetic Reference System 1980, Bulletin Géodésique 54 (1980): the four defining
  // constants.
  constexpr double a = 6378137.0;   // m
  constexpr double gm = 3986005e8;  // m³/s²
  constexpr double j2 = 108263e-8;
  constexpr double omega = 7292115e-11;  // rad/s
  return levelEllipsoid(a, flatteningFromJ2(a, j2, gm, omega), gm, omega);
}

}  // namespace ellipsofield
