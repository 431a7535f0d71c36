/*
 * Turns settings and an ellipsoid into the flat record of constants that the gravity formulas
 * read. formEvaluationConstants picks the unit scales and the GM, then hands them to
 * prepareGravityCallConstants, which starts from the Taylor series' fields and adds the
 * ellipsoidal ones. The Wgs84Constants overloads convert through wgs84LevelEllipsoid and call
 * their LevelEllipsoid twins, so both routes share one set of arithmetic. refusedForEllipsoid has
 * to pass before formEvaluationConstants, which does not itself check for absent constants.
 */
#include "models/gravity_call_constants.h"

#include "models/ellipsoidal_components.h"
#include "models/unit_table.h"

namespace ellipsofield {

GravityCallConstants prepareTaylorSeriesConstants(const LevelEllipsoid& ellipsoid,
                                                  double outputScale) {
  const double a = ellipsoid.semiMajorAxis;
  // The empty braces zero every field, so those that no later step sets read as 0 instead of being
  // indeterminate.
  GravityCallConstants formed{};
  formed.outputScale = outputScale;
  formed.equatorialGravity = ellipsoid.equatorialGravity;
  formed.somiglianaConstant = ellipsoid.somiglianaConstant;
  formed.eccentricitySquared = ellipsoid.eccentricitySquared;
  formed.semiMajorAxis = a;
  formed.flattening = ellipsoid.flattening;
  // m = ω²a²b/GM, always with the fixed rate and the GM with the atmosphere, as γe and k are.
  formed.taylorLinearFactor = (ellipsoid.centrifugalRatio + ellipsoid.flattening) + 1.0;
  formed.semiMajorAxisSquared = a * a;
  return formed;
}

GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& constants,
                                                  double outputScale) {
  return prepareTaylorSeriesConstants(wgs84LevelEllipsoid(constants), outputScale);
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const LevelEllipsoid& ellipsoid, double bigE2,
                                                 double gm, double outputScale) {
  const double a = ellipsoid.semiMajorAxis;
  const double bigE = ellipsoid.linearEccentricity;

  GravityCallConstants formed = prepareTaylorSeriesConstants(ellipsoid, outputScale);
  formed.linearEccentricitySquared = bigE2;
  formed.linearEccentricity = bigE;
  formed.axisRatioSquared = ellipsoid.axisRatio * ellipsoid.axisRatio;
  // For a sphere E is 0 and both reciprocals become infinite in IEEE arithmetic. gravityComponents
  // reads them only in its closed-forms branch, so a sphere has to come with the reduced forms.
  formed.inverseLinearEccentricity = 1.0 / bigE;
  formed.inverseLinearEccentricitySquared = 1.0 / bigE2;
  formed.rotationRate = rotationRateInUse(settings, ellipsoid);
  // Evaluates as ((a × a) × ωr) × ωr; squaring ωr first could change the last bits that
  // gravityComponents carries on.
  formed.squaredAxisTimesSquaredRate = a * a * formed.rotationRate * formed.rotationRate;
  formed.gm = gm;
  formed.centrifugal = settings.centrifugal;
  formed.form = ellipsoid.form;
  formed.semiMinorAxis = ellipsoid.semiMinorAxis;
  // The closed forms of q take q0 in the same closed form, so that their rounding at u = b is
  // q0's own; the reduced forms take Q0 from its series.
  if (ellipsoid.form == PotentialForm::ClosedForms) {
    formed.q0 = normalPotentialQ0(ellipsoid, bigE2);
  } else {
    formed.q0 = ellipsoid.q0;
    // Stays 0 under the closed forms, so a formula that reads it must test the form first.
    formed.inverseReducedQ0 = 1.0 / ellipsoid.reducedQ0;
  }

  formed.oneMinusFlattening = 1.0 - ellipsoid.flattening;
  return formed;
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const Wgs84Constants& constants, double bigE2,
                                                 double gm, double outputScale) {
  return prepareGravityCallConstants(settings, wgs84LevelEllipsoid(constants), bigE2, gm,
                                     outputScale);
}

EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const LevelEllipsoid& ellipsoid) {
  EvaluationConstants formed{};
  // Validation keeps any other code out; a code that is no unit system gives metres and m/s².
  const UnitTraits* units = findUnitSystem(settings.units);
  formed.outputScale = units != nullptr ? units->accelerationScale : 1.0;
  formed.heightScale = units != nullptr ? units->lengthScale : 1.0;
  const double bigE2 = ellipsoid.linearEccentricity * ellipsoid.linearEccentricity;
  // An absent GM′ is held as 0, which would pass through here and leave gravity without its
  // attraction term.
  const double gm = settings.atmosphere ? ellipsoid.gm : ellipsoid.gmNoAtmosphere;
  formed.gravity = prepareGravityCallConstants(settings, ellipsoid, bigE2, gm, formed.outputScale);
  return formed;
}

EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const Wgs84Constants& constants) {
  return formEvaluationConstants(settings, wgs84LevelEllipsoid(constants));
}

Refusal refusedForEllipsoid(const GravitySettings& settings, const LevelEllipsoid& ellipsoid) {
  if (!settings.atmosphere && ellipsoid.gmNoAtmosphere == 0.0) return Refusal::GmWithoutAtmosphere;
  // A zero rate counts as absent only when the settings ask for a precessing frame. If both
  // constants are lacking and both are asked for, the GM refusal above is the one returned.
  if (settings.precessing && ellipsoid.precessingRotationRateBase == 0.0) {
    return Refusal::PrecessingRotationRateBase;
  }
  return Refusal::None;
}

}  // namespace ellipsofield
