#include "models/gravity_call_constants.h"

#include "models/ellipsoidal_components.h"

namespace ellipsofield {

GravityCallConstants prepareTaylorSeriesConstants(const LevelEllipsoid& e, double outputScale) {
  const double a = e.semiMajorAxis;
  GravityCallConstants k{};
  k.outputScale = outputScale;
  k.equatorialGravity = e.equatorialGravity;
  k.somiglianaConstant = e.somiglianaConstant;
  k.eccentricitySquared = e.eccentricitySquared;
  k.semiMajorAxis = a;
  k.flattening = e.flattening;
  // m = ω²a²b/GM, always with the fixed rate and the GM with the atmosphere, as γe and k are.
  k.taylorLinearFactor = (e.centrifugalRatio + e.flattening) + 1.0;
  k.semiMajorAxisSquared = a * a;
  return k;
}

GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& c, double outputScale) {
  return prepareTaylorSeriesConstants(wgs84LevelEllipsoid(c), outputScale);
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const LevelEllipsoid& e, double bigE2, double gm,
                                                 double outputScale) {
  const double a = e.semiMajorAxis;
  const double bigE = e.linearEccentricity;

  GravityCallConstants k = prepareTaylorSeriesConstants(e, outputScale);
  k.linearEccentricitySquared = bigE2;
  k.linearEccentricity = bigE;
  k.axisRatioSquared = e.axisRatio * e.axisRatio;
  k.inverseLinearEccentricity = 1.0 / bigE;
  k.inverseLinearEccentricitySquared = 1.0 / bigE2;
  k.rotationRate = rotationRateInUse(settings, e);
  k.squaredAxisTimesSquaredRate = a * a * k.rotationRate * k.rotationRate;
  k.gm = gm;
  k.centrifugal = settings.centrifugal;
  k.form = e.form;
  k.semiMinorAxis = e.semiMinorAxis;
  // The closed forms of q take q0 in the same closed form, so that their rounding at u = b is
  // q0's own; the reduced forms take Q0 from its series.
  if (e.form == PotentialForm::ClosedForms) {
    k.q0 = normalPotentialQ0(e, bigE2);
  } else {
    k.q0 = e.q0;
    k.inverseReducedQ0 = 1.0 / e.reducedQ0;
  }

  k.oneMinusFlattening = 1.0 - e.flattening;
  return k;
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const Wgs84Constants& c, double bigE2, double gm,
                                                 double outputScale) {
  return prepareGravityCallConstants(settings, wgs84LevelEllipsoid(c), bigE2, gm, outputScale);
}

EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const LevelEllipsoid& ellipsoid) {
  EvaluationConstants formed{};
  formed.outputScale = outputScaleOf(settings.units);
  formed.heightScale = 1.0 / formed.outputScale;
  const double bigE2 = ellipsoid.linearEccentricity * ellipsoid.linearEccentricity;
  const double gm = settings.atmosphere ? ellipsoid.gm : ellipsoid.gmNoAtmosphere;
  formed.gravity = prepareGravityCallConstants(settings, ellipsoid, bigE2, gm, formed.outputScale);
  return formed;
}

EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const Wgs84Constants& constants) {
  return formEvaluationConstants(settings, wgs84LevelEllipsoid(constants));
}

const char* refusedForEllipsoid(const GravitySettings& settings, const LevelEllipsoid& e) {
  if (!settings.atmosphere && e.gmNoAtmosphere == 0.0) {
    return "ellipsofield: GM without the atmosphere is WGS 84's alone; another ellipsoid needs "
           "its own given, or the atmosphere kept";
  }
  if (settings.precessing && e.precessingRotationRateBase == 0.0) {
    return "ellipsofield: the rotation rate of a precessing frame is WGS 84's alone; another "
           "ellipsoid needs its own given, or no precessing date";
  }
  return nullptr;
}

}  // namespace ellipsofield
