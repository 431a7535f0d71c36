// The three methods' formulas once more, evaluated in quadruple precision (GCC's __float128 and
// libquadmath) from the block's stored constants: a reference for what the double evaluation
// loses to rounding alone. The constants are the same doubles, so the two differ only by the
// doubles' rounding and cancellation.
//
// Far above the ellipsoid the formulas lose most in q′ = 3(1 + u²/E²)(1 − (u/E) arctan(E/u)) − 1,
// whose parts cancel: over the pole gravity carries about 3.9 (u/E)² units in the last place
// of its error. At 10^12 m (u/E ≈ 1.9e6) that is 3e-3 in double, 2.7e-21 here (a unit of
// 1.9e-34); long double (a unit of 1.1e-19) would leave 1.5e-6.
#pragma once

namespace ellipsofield::testing {

__extension__ typedef __float128 Quad;

// The default settings (GM with the atmosphere, the fixed rotation rate, metric units), with
// or without the centrifugal terms. Inputs as the per-element functions take them: height (m),
// geodetic latitude and longitude (radians); the result in m/s².
Quad quadTaylorSeriesGravity(double h, double phi);
Quad quadCloseApproximationGravity(double h, double phi, double lambda, bool centrifugal);
Quad quadExactGravity(double h, double phi, double lambda, bool centrifugal);

// |x − reference| / |reference|, in double.
double relativeToQuad(double x, Quad reference);

// The distance of the point at (h, φ, λ) from the Earth's centre (m), from the same geometry
// as the ellipsoidal components.
double quadDistanceFromCentre(double h, double phi, double lambda);

}  // namespace ellipsofield::testing
