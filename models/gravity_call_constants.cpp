#include "models/gravity_call_constants.h"

#include "models/double_lanes.h"
#include "models/ellipsoidal_components.h"

namespace ellipsofield {

GravityCallConstants prepareGravityCallConstants(const DataCache& cache, double e2, double gm,
                                                 double outputScale) {
  const Wgs84Constants& c = *cache.constants;
  const double a = c.semiMajorAxis;
  const double bigE = c.linearEccentricity;
  const double f = 1.0 / c.inverseFlattening;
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

  k.e2 = e2;
  k.linearEccentricity = bigE;
  k.axisRatioSquared = c.axisRatio * c.axisRatio;
  k.inverseE = 1.0 / bigE;
  k.inverseE2 = 1.0 / e2;
  k.q0 = normalPotentialQ0(c, e2);
  k.rotationRate = rotationRateInUse(cache);
  k.aaOmegaOmega = a * a * k.rotationRate * k.rotationRate;
  k.gm = gm;
  k.centrifugal = cache.noCentrifugal == 0;

  k.oneMinusFlattening = 1.0 - 1.0 / c.inverseFlattening;

  k.groupCallsByMagnitude = false;
  k.fourLanes = lanes::fourLanesAvailable();
  return k;
}

}  // namespace ellipsofield
