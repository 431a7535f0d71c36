#include "models/gravity_call_constants.h"

#include "models/ellipsoidal_components.h"

namespace ellipsofield {

GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& ellipsoid,
                                                  double outputScale) {
  const double a = ellipsoid.semiMajorAxis;
  const double f = 1.0 / ellipsoid.inverseFlattening;
  // m = ω²a²b/GM, always with the fixed rate and the GM with the atmosphere, as γe and k are.
  const double m = (ellipsoid.semiMinorAxis / ellipsoid.gm) * ellipsoid.rotationRate *
                   ellipsoid.rotationRate * a * a;

  GravityCallConstants formed{};
  formed.outputScale = outputScale;
  formed.equatorialGravity = ellipsoid.equatorialGravity;
  formed.somiglianaConstant = ellipsoid.somiglianaConstant;
  formed.eccentricitySquared = ellipsoid.eccentricitySquared;
  formed.semiMajorAxis = a;
  formed.flattening = f;
  formed.taylorLinearFactor = (m + f) + 1.0;
  formed.semiMajorAxisSquared = a * a;
  return formed;
}

GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const Wgs84Constants& ellipsoid, double bigE2,
                                                 double gm, double outputScale) {
  const double a = ellipsoid.semiMajorAxis;
  const double bigE = ellipsoid.linearEccentricity;

  GravityCallConstants formed = prepareTaylorSeriesConstants(ellipsoid, outputScale);
  formed.linearEccentricitySquared = bigE2;
  formed.linearEccentricity = bigE;
  formed.axisRatioSquared = ellipsoid.axisRatio * ellipsoid.axisRatio;
  formed.inverseLinearEccentricity = 1.0 / bigE;
  formed.inverseLinearEccentricitySquared = 1.0 / bigE2;
  formed.q0 = normalPotentialQ0(ellipsoid, bigE2);
  formed.rotationRate = rotationRateInUse(settings, ellipsoid);
  formed.squaredAxisTimesSquaredRate = a * a * formed.rotationRate * formed.rotationRate;
  formed.gm = gm;
  formed.centrifugal = settings.centrifugal;

  formed.oneMinusFlattening = 1.0 - 1.0 / ellipsoid.inverseFlattening;
  return formed;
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
