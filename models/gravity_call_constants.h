// The values every gravity evaluation of a call takes as constant, formed once from the cache
// instead of once per element.
#pragma once

#include "models/data_cache.h"

namespace ellipsofield {

// Everything the gravity formulas take as constant for one outputs call, formed from the cache.
// Only values that give the same bits as the formulas written out are formed here: reciprocals
// of constants, constant prefixes of left-to-right products, q0 and the rotation rate.
struct GravityCallConstants {
  double outputScale;  // 1 for m/s², 3.280839895013123 for ft/s²

  // Taylor series
  double equatorialGravity;    // γe (m/s²)
  double somiglianaConstant;   // k
  double eccentricitySquared;  // e²
  double semiMajorAxis;        // a (m)
  double flattening;           // f = 1 / (1/f)
  double taylorLinearFactor;   // (m + f) + 1, where m = (b/GM) × ω × ω × a × a
  double semiMajorAxisSquared; // a × a (m²)

  // Ellipsoidal components
  double linearEccentricitySquared;         // E² as the caller formed it (m²)
  double linearEccentricity;                // E (m)
  double axisRatioSquared;                  // (b/a) × (b/a), standing for 1 − e²
  double inverseLinearEccentricity;         // 1 / E (1/m)
  double inverseLinearEccentricitySquared;  // 1 / E² (1/m²)
  double q0;                                // q at u = b
  double rotationRate;  // ωr: fixed or precessing at the cache's date (rad/s)
  double squaredAxisTimesSquaredRate;  // a × a × ωr × ωr, the prefix of γβ's numerator (m²/s²)
  double gm;                   // GM in use (m³/s²)
  bool centrifugal;            // false when NO_CENTRIFUGAL leaves cu and cβ at 0

  // Exact method
  double oneMinusFlattening;   // g = 1 − 1/(1/f)
};

// Forms every field. `bigE2` is E² = E × E, `gm` the GM that NO_ATMOS selects and `outputScale` the
// unit factor of the result; the Taylor series' fields come from the cache's constants and
// `outputScale` alone.
GravityCallConstants prepareGravityCallConstants(const DataCache& cache, double bigE2, double gm,
                                                 double outputScale);

// The Taylor series' fields and outputScale alone, from the stored constants; the ellipsoidal
// fields stay 0.
GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& constants,
                                                  double outputScale);

}  // namespace ellipsofield
