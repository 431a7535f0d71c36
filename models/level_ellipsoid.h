// A level ellipsoid: the four constants that define its normal gravity field (a, f or J2, GM, ω)
// and the constants the gravity formulas derive from them. WGS 84's are its published literals,
// read as doubles; any other's are derived here, each once, in the order written in
// models/level_ellipsoid.cpp.
#pragma once

#include <cstdint>

#include "models/wgs84_constants.h"

namespace ellipsofield {

// Which forms of q, q0 and q′ the gravity formulas of an ellipsoid take.
enum class PotentialForm : std::int32_t {
  // The closed arc-tangent forms, as WGS 84's results are defined with them.
  ClosedForms = 1,
  // The power series in (E/u)² of models/normal_potential_series.h, for ellipsoids so near a
  // sphere that the closed forms' cancellation shows in the result.
  EccentricitySeries = 2,
};

// The closed forms serve ellipsoids whose second eccentricity squared e′² is at least this; the
// series, those below it. At e′² = 0.005 (f ≈ 1/400) the closed forms stay within about 6e-13
// of an exact evaluation; below it their error grows as 1/e′⁴ (docs/accuracy.md).
inline constexpr double kClosedFormsFrom = 0.005;

struct LevelEllipsoid {
  // The defining constants.
  double semiMajorAxis;  // a (m)
  double flattening;     // f = (a − b) / a
  double gm;             // GM, with the atmosphere where the ellipsoid counts it (m³/s²)
  double rotationRate;   // ω (rad/s)
  // Constants only some settings read; 0 where the ellipsoid has none.
  double gmNoAtmosphere;              // GM′ without the atmosphere (m³/s²)
  double precessingRotationRateBase;  // ω* of a precessing frame (rad/s)
  // The derived constants, in the order they are formed.
  double semiMinorAxis;              // b (m)
  double axisRatio;                  // b/a
  double eccentricitySquared;        // e²
  double secondEccentricitySquared;  // e′²
  double linearEccentricity;         // E (m)
  double centrifugalRatio;           // m = ω²a²b/GM
  double reducedQ0;                  // Q0 = q0 / e′³, finite for a sphere
  double reducedQ0Prime;             // q0′ / e′², finite for a sphere
  double q0;                         // q at u = b
  double q0Prime;                    // q′ at u = b
  double equatorialGravity;          // γe (m/s²)
  double polarGravity;               // γp (m/s²)
  double somiglianaConstant;         // k = bγp / (aγe) − 1
  double dynamicalFormFactor;        // J2
  PotentialForm form;
};

// Null when a, f, GM and ω define a level ellipsoid (finite, a > 0, 0 ≤ f < 1, GM > 0),
// else the message that says which constant is refused and why.
const char* refusedDefiningConstants(double a, double f, double gm, double omega);

// The same for an ellipsoid given by J2 instead of f: also refused when no flattening from 0 up
// to 1 gives that J2 with this a, GM and ω.
const char* refusedDefiningConstantsWithJ2(double a, double j2, double gm, double omega);

// Null when a GM′ without the atmosphere, or an ω* of a precessing frame, that an ellipsoid is
// given for the settings other than the default can be used: finite and greater than 0.
const char* refusedGmNoAtmosphere(double gmNoAtmosphere);
const char* refusedPrecessingRotationRateBase(double precessingRotationRateBase);

// The flattening whose level ellipsoid has the dynamical form factor J2, by iterating
// H+M Eq 2-90 on e²; NaN when there is none with 0 ≤ f < 1 (refusedDefiningConstantsWithJ2).
double flatteningFromJ2(double a, double j2, double gm, double omega);

// The ellipsoid of a, f, GM and ω, its other constants derived; the optional constants 0. The
// constants must pass refusedDefiningConstants.
LevelEllipsoid levelEllipsoid(double a, double f, double gm, double omega);

// WGS 84: the twelve stored literals of `constants`, f = 1 / (1/f) and m formed as the block
// forms them; e′², q0, q0′ and J2 derived from the stored values, γp by Somigliana's formula at
// the pole.
LevelEllipsoid wgs84LevelEllipsoid(const Wgs84Constants& constants);

// GRS 80 from its defining constants: a = 6378137 m, GM = 3.986005e14 m³/s²,
// J2 = 1.08263e-3, ω = 7.292115e-5 rad/s; no GM′, no ω*.
LevelEllipsoid grs80LevelEllipsoid();

}  // namespace ellipsofield
