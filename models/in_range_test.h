// The test that decides whether an element can be buffered without its range checks, written
// once over the lane type: the fast path's buffering applies it to whole vectors, a lone element
// applies it one lane wide.
#pragma once

#include "models/fast_path.h"
#include "models/instruction_set.h"
#include "models/lanes.h"

namespace ellipsofield {
namespace ELLIPSOFIELD_INSTRUCTION_SET {

// True when any lane lies outside the bounds (InRangeBounds). The comparisons are combined
// without short-circuit, so the test takes one branch; a NaN fails every comparison and so lies
// inside, just as no check acts on a NaN.
template <typename V, bool kReadsLongitude>
[[gnu::always_inline]] inline bool anyOutOfRange(V h, V phi, V lambda,
                                                 const InRangeBounds& bounds) {
  auto outside = (h < 0.0) | (abs(phi) > bounds.latitudeBound);
  if constexpr (kReadsLongitude) outside = outside | (abs(lambda) > bounds.longitudeBound);
  outside = outside | (h > bounds.heightLimit);
  return anyOf(outside);
}

// One element: h (m), φ and λ (radians), λ looked at only when the method reads it.
[[gnu::always_inline]] inline bool elementOutOfRange(double h, double phi, double lambda,
                                                     bool readsLongitude,
                                                     const InRangeBounds& bounds) {
  return readsLongitude ? anyOutOfRange<double, true>(h, phi, lambda, bounds)
                        : anyOutOfRange<double, false>(h, phi, lambda, bounds);
}

}  // namespace ELLIPSOFIELD_INSTRUCTION_SET

using ELLIPSOFIELD_INSTRUCTION_SET::elementOutOfRange;

}  // namespace ellipsofield
