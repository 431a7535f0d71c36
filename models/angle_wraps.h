// The arithmetic of the range policy on angles: a latitude beyond ±π/2 wrapped back over the
// pole, the longitude turned to the opposite meridian when that happens, and a longitude beyond
// ±π wrapped into [−π, π], and the sequence in which one element's angles take them. Whether and
// how a wrap is reported is the caller's affair: the sequence tells it of each wrap it makes.
#pragma once

#include <cmath>

#include "models/constants.h"

namespace ellipsofield {

// The ranges left alone (radians): |φ| ≤ π/2 and |λ| ≤ π. NaN lies inside both: comparisons
// with it fail, so it is never wrapped.
inline constexpr double kLatitudeWrapBound = kHalfPi;
inline constexpr double kLongitudeWrapBound = kPi;

inline bool latitudeNeedsWrap(double phi) { return std::fabs(phi) > kLatitudeWrapBound; }
inline bool longitudeNeedsWrap(double lambda) { return std::fabs(lambda) > kLongitudeWrapBound; }

// φ (radians) with |φ| > π/2 folded into [−π/2, π/2], counting quarter turns from the equator.
inline double wrappedLatitude(double phi) {
  constexpr double kTwoOverPi = 0.6366197723675814;
  const double magnitude = std::fabs(phi);
  const double sign = phi / magnitude;
  const double quarterTurns = magnitude * kTwoOverPi;  // |φ| in quarter turns
  const double halfTurns = std::ceil((quarterTurns - 1.0) * 0.5);
  return ((halfTurns + halfTurns) - quarterTurns) * sign * kHalfPi;
}

// λ (radians) of a point whose latitude was wrapped: crossing the pole puts it on the opposite
// meridian.
inline double longitudeAcrossPole(double lambda) { return lambda + kPi; }

// λ (radians) wrapped into [−π, π], counting half turns. The caller decides from the longitude
// as received whether to wrap, and wraps it after any turn across the pole.
inline double wrappedLongitude(double lambda) {
  constexpr double kOneOverPi = 0.3183098861837907;
  const double magnitude = std::fabs(lambda);
  const double sign = lambda / magnitude;
  const double halfTurns = magnitude * kOneOverPi;  // |λ| in half turns
  const double turns = std::ceil((halfTurns - 1.0) * 0.5);
  return (halfTurns - (turns + turns)) * sign * kPi;
}

// ---- One element's wrap sequence ----
// `events` is told of each change as it is made: latitudeWrapped(), longitudeTurned() and
// longitudeWrapped(). The block's range policy reports them; the library's ACTION None does not.

// φ wrapped when it lies beyond ±π/2; returns whether it was.
template <typename Events>
bool wrapLatitudeInSequence(double& phi, Events& events) {
  if (!latitudeNeedsWrap(phi)) return false;  // NaN is never wrapped
  phi = wrappedLatitude(phi);
  events.latitudeWrapped();
  return true;
}

// λ turned across the pole after a latitude wrap, then wrapped when the longitude as received,
// before the turn, lay beyond ±π.
template <typename Events>
void wrapLongitudeInSequence(double& lambda, bool latitudeWrapped, Events& events) {
  const bool wrap = longitudeNeedsWrap(lambda);
  if (latitudeWrapped) {
    lambda = longitudeAcrossPole(lambda);
    events.longitudeTurned();
  }
  if (!wrap) return;
  lambda = wrappedLongitude(lambda);
  events.longitudeWrapped();
}

// The sequence under ACTION None: the wraps made, none reported. `lambda` is null for a method
// that reads no longitude.
inline void wrapWithoutReport(double& phi, double* lambda) {
  struct Unreported {
    void latitudeWrapped() {}
    void longitudeTurned() {}
    void longitudeWrapped() {}
  } events;
  const bool latitudeWrapped = wrapLatitudeInSequence(phi, events);
  if (lambda != nullptr) wrapLongitudeInSequence(*lambda, latitudeWrapped, events);
}

}  // namespace ellipsofield
