// The published implementation's magnitude of normal gravity, one point at a time, as the
// benchmarks set it against the block's and the library's.
#pragma once

#include <GeographicLib/NormalGravity.hpp>
#include <cmath>
#include <vector>

#include "bench/bench_inputs.h"

namespace ellipsofield::bench {

// out[i] for point i; `out` has the points' size.
inline void peerGravity(const GeographicLib::NormalGravity& model, const Points& points,
                        std::vector<double>& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    double gammaY = 0.0;
    double gammaZ = 0.0;
    model.Gravity(points.latitudeDegrees[i], points.h[i], gammaY, gammaZ);
    out[i] = std::sqrt(gammaY * gammaY + gammaZ * gammaZ);
  }
}

}  // namespace ellipsofield::bench
