#include "models/gravity_call_constants.h"

#include "models/ellipsoidal_components.h"

namespace ellipsofield {

GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& c, double outputScale) {
  const double a = c.semiMajorAxis;
  const double f = 1.0 / c.inverseFlattening;
  // m = ω²a²b/GM, always with the fixed rate and the GM with the atmosphere, as γe and k are.
  const double m = (c.semiMinorAxis / c.gm) * c.rotationRate * c.rotationRate * a * a;

  GravityCallConstants k{};
  k.outputScale = outputScale;
  k.equatorialGravity = c.equatorialGravity;
  k.somiglianaConstant = c.somiglianaConstant;
  k.eccentricitySquared = c.eccentricitySquared;
  k.semiMajorAxis = a;
  k.flattening = f;
  k.taylorLinearFactor = (m + f) + 1.0;
  k.semiMajorAxisSquared = a * a;
  return k;
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const Wgs84Constants& c, double bigE2, double gm,
                                                 double outputScale) {
  const double a = c.semiMajorAxis;
  const double bigE = c.linearEccentricity;

  GravityCallConstants k = prepareTaylorSeriesConstants(c, outputScale);
  k.linearEccentricitySquared = bigE2;
  k.linearEccentricity = bigE;
  k.axisRatioSquared = c.axisRatio * c.axisRatio;
  k.inverseLinearEccentricity = 1.0 / bigE;
  k.inverseLinearEccentricitySquared = 1.0 / bigE2;
  k.q0 = normalPotentialQ0(c, bigE2);
  k.rotationRate = rotationRateInUse(settings, c);
  k.squaredAxisTimesSquaredRate = a * a * k.rotationRate * k.rotationRate;
  k.gm = gm;
  k.centrifugal = settings.centrifugal;

  k.oneMinusFlattening = 1.0 - 1.0 / c.inverseFlattening;
  return k;
}

EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const Wgs84Constants& constants) {
  EvaluationConstants formed{};
  formed.outputScale = outputScaleOf(settings.units);
  formed.heightScale = 1.0 / formed.outputScale;
  const double bigE2 = constants.linearEccentricity * constants.linearEccentricity;
  const double gm = settings.atmosphere ? constants.gm : constants.gmNoAtmosphere;
  formed.gravity = prepareGravityCallConstants(settings, constants, bigE2, gm, formed.outputScale);
  return formed;
}

}  // namespace ellipsofield
