// The values every gravity evaluation of an outputs call takes as constant, formed once from the
// cache and the call's choices instead of once per element.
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
  double e2;                   // E² as the caller formed it (m²)
  double linearEccentricity;   // E (m)
  double axisRatioSquared;     // (b/a) × (b/a), standing for 1 − e²
  double inverseE;             // 1 / E (1/m)
  double inverseE2;            // 1 / E² (1/m²)
  double q0;                   // q at u = b
  double rotationRate;         // ωr: fixed or precessing at the cache's date (rad/s)
  double aaOmegaOmega;         // a × a × ωr × ωr, the prefix of γβ's numerator (m²/s²)
  double gm;                   // GM in use (m³/s²)
  bool centrifugal;            // false when NO_CENTRIFUGAL leaves cu and cβ at 0

  // Exact method
  double oneMinusFlattening;   // g = 1 − 1/(1/f)

  // Whether the kernels group their library calls by angle magnitude; chosen by the caller for
  // the call's width (kGroupedCallsFromWidth, kTaylorGroupedCallsFromWidth). Results are the
  // same either way.
  bool groupCallsByMagnitude;
  // Whether the kernels do their arithmetic four elements per instruction (AVX) instead of two
  // (SSE2); set where the processor has it. Results are the same either way.
  bool fourLanes;
};

// Forms every field. `e2` is E × E, `gm` the GM that NO_ATMOS selects and `outputScale` the
// unit factor of the result; the Taylor series' fields come from the cache's constants and
// `outputScale` alone. groupCallsByMagnitude is false.
GravityCallConstants prepareGravityCallConstants(const DataCache& cache, double e2, double gm,
                                                 double outputScale);

}  // namespace ellipsofield
