// The functions q and q′ of the normal potential in their reduced forms, as power series in
// t = (E/u)²:
//   Q(t) = q / (E/u)³,  q  = ½ [(1 + 3u²/E²) arctan(E/u) − 3u/E]       (H+M, Eq 2-57)
//   P(t) = q′ / (E/u)²,  q′ = 3 (1 + u²/E²) (1 − (u/E) arctan(E/u)) − 1  (H+M, Eq 2-67)
// where H+M is Heiskanen and Moritz, Physical Geodesy (1967). The closed forms are small
// differences of terms of order u/E: their leading terms cancel, so they lose about
// 22.5 ulp / t² of q, a relative error of 1e-3 in q for a near sphere (f = 1e-6). The series
// lose nothing: with arctan x = Σ (−1)^k x^(2k+1) / (2k+1), the cancelled terms drop out exactly,
//   Q(t) = Σ_{n≥1} 2 (−1)^(n+1) n t^(n−1) / ((2n+1)(2n+3))   = 2/15 − 4t/35 + ...
//   P(t) = Σ_{n≥1} 6 (−1)^(n+1) t^(n−1) / ((2n+1)(2n+3))     = 2/5 − 6t/35 + ...
// and both stay finite at t = 0, a sphere, where q and q′ vanish.
#pragma once

namespace ellipsofield {

// The coefficient of t^(term−1) in Q(t), term ≥ 1 (the n of the sum above).
constexpr double reducedQCoefficient(int term) {
  const double sign = term % 2 == 1 ? 1.0 : -1.0;
  return sign * (2.0 * term) / ((2.0 * term + 1.0) * (2.0 * term + 3.0));
}

// The coefficient of t^(term−1) in P(t), term ≥ 1.
constexpr double reducedQPrimeCoefficient(int term) {
  const double sign = term % 2 == 1 ? 1.0 : -1.0;
  return sign * 6.0 / ((2.0 * term + 1.0) * (2.0 * term + 3.0));
}

// The terms the gravity formulas sum: for t ≤ 0.005 the first term left out is below 2e-19 of
// the sum, for t ≤ 0.01 below 4e-17 (about 0.34 t^8 of it). The formulas take the series only
// for ellipsoids whose e′² is below kClosedFormsFrom (models/level_ellipsoid.h), so t ≤ 0.005
// everywhere on and above the ellipsoid, and t ≤ 0.01 down to u = b / √2.
inline constexpr int kSeriesTerms = 8;

}  // namespace ellipsofield
