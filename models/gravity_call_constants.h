// The values every gravity evaluation of a call takes as constant, formed once from the settings
// and the ellipsoid's constants instead of once per element. The kernels take them as data: they
// read no ellipsoid's constants but these.
#pragma once

#include "models/gravity_settings.h"
#include "models/level_ellipsoid.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {

// Everything the gravity formulas take as constant for one outputs call.
// Only values that give the same bits as the formulas written out are formed here: reciprocals
// of constants, constant prefixes of left-to-right products, q0 and the rotation rate.
struct GravityCallConstants {
  double outputScale;  // 1 for m/s², 3.280839895013123 for ft/s²

  // Taylor series
  double equatorialGravity;     // γe (m/s²)
  double somiglianaConstant;    // k
  double eccentricitySquared;   // e²
  double semiMajorAxis;         // a (m)
  double flattening;            // f (WGS 84: 1 / (1/f))
  double taylorLinearFactor;    // (m + f) + 1, where m = (b/GM) × ω × ω × a × a
  double semiMajorAxisSquared;  // a × a (m²)

  // Ellipsoidal components
  double linearEccentricitySquared;         // E² as the caller formed it (m²)
  double linearEccentricity;                // E (m)
  double axisRatioSquared;                  // (b/a) × (b/a), standing for 1 − e²
  double inverseLinearEccentricity;         // 1 / E (1/m)
  double inverseLinearEccentricitySquared;  // 1 / E² (1/m²)
  double q0;                                // q at u = b
  double rotationRate;                 // ωr: fixed or precessing at the settings' date (rad/s)
  double squaredAxisTimesSquaredRate;  // a × a × ωr × ωr, the prefix of γβ's numerator (m²/s²)
  double gm;                           // GM in use (m³/s²)
  bool centrifugal;                    // false when NO_CENTRIFUGAL leaves cu and cβ at 0
  PotentialForm form;                  // which forms of q and q′ the ellipsoid takes
  double semiMinorAxis;                // b (m), for the reduced forms
  double inverseReducedQ0;             // 1 / Q0, Q0 = q0 / e′³, for the reduced forms

  // Exact method
  double oneMinusFlattening;  // 1 − f (WGS 84: 1 − 1/(1/f))
};

// Forms every field from the settings' rotation rate and centrifugal switch and the ellipsoid's
// constants. `bigE2` is E² = E × E, `gm` the GM that the atmosphere setting selects and
// `outputScale` the unit factor of the result; the Taylor series' fields come from the constants
// and `outputScale` alone. The WGS 84 forms read the stored constants through
// wgs84LevelEllipsoid, whose fields are those constants unchanged.
GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const LevelEllipsoid& ellipsoid, double bigE2,
                                                 double gm, double outputScale);
GravityCallConstants prepareGravityCallConstants(const GravitySettings& settings,
                                                 const Wgs84Constants& constants, double bigE2,
                                                 double gm, double outputScale);

// The Taylor series' fields and outputScale alone; the ellipsoidal fields stay 0.
GravityCallConstants prepareTaylorSeriesConstants(const LevelEllipsoid& ellipsoid,
                                                  double outputScale);
GravityCallConstants prepareTaylorSeriesConstants(const Wgs84Constants& constants,
                                                  double outputScale);

// What an evaluation forms once from its settings: the unit factors and the gravity constants.
struct EvaluationConstants {
  double outputScale;  // the unit system's acceleration scale (models/unit_table.h)
  double heightScale;  // its length scale: heights are multiplied by it, never divided
  GravityCallConstants gravity;
};

// The step from settings to the formed constants, with the bits an outputs call gives them:
// E² = E × E and the GM that the atmosphere setting selects. An ellipsoid without a GM′ or ω*
// must not be given the settings that read them (refusedForEllipsoid).
EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const LevelEllipsoid& ellipsoid);
EvaluationConstants formEvaluationConstants(const GravitySettings& settings,
                                            const Wgs84Constants& constants);

// Refusal::None when the ellipsoid has every constant the settings read, else the one it lacks:
// GM without the atmosphere (atmosphere off) or ω* (a precessing frame).
Refusal refusedForEllipsoid(const GravitySettings& settings, const LevelEllipsoid& ellipsoid);

}  // namespace ellipsofield
