// The outputs callback written out plainly, one element at a time, for the suites that hold the
// block's outputs to it: convert the units, wrap the latitude and the longitude as the range
// policy does, call the models' per-element gravity method, store. It takes ACTION None (every
// element wrapped and computed, nothing reported), so it writes every element; the suites that
// test reporting and the height-limit stop compare the elements the block writes with it.
//
// The wraps are written here again, not taken from block/, so that a fault in the block's range
// policy shows as a difference.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "block/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/taylor_series.h"
#include "tests/support/units.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::testing {

// |φ| beyond π/2 folds back into range; the caller then turns the longitude by π.
inline bool referenceWrapLatitude(double& phi) {
  const double b = std::fabs(phi);
  if (!(b > 1.5707963267948966)) return false;
  const double s = phi / b;
  const double c = b * 0.6366197723675814;
  const double k = std::ceil((c - 1.0) * 0.5);
  phi = ((k + k) - c) * s * 1.5707963267948966;
  return true;
}

// The range test uses the longitude as received, the wrap the longitude as adjusted.
inline void referenceWrapLongitude(double& lambda, bool latitudeWrapped) {
  const double a = std::fabs(lambda);
  if (latitudeWrapped) lambda = lambda + 3.141592653589793;
  if (!(a > 3.141592653589793)) return;
  const double b = std::fabs(lambda);
  const double s = lambda / b;
  const double c = b * 0.3183098861837907;
  const double k = std::ceil((c - 1.0) * 0.5);
  lambda = (c - (k + k)) * s * 3.141592653589793;
}

// The values one call prepares before its first element, and the element sequence of the
// cache's method. The cache must outlive it.
class ReferenceOutputs {
 public:
  explicit ReferenceOutputs(const DataCache& cache)
      : cache_(cache),
        outputScale_(cache.units == 1 ? 1.0 : kFeetPerMetre),
        heightScale_(1.0 / outputScale_),
        bigE2_(cache.constants->linearEccentricity * cache.constants->linearEccentricity),
        gm_(cache.noAtmosphere == 0 ? cache.constants->gm : cache.constants->gmNoAtmosphere) {}

  // Output element for one height (the block's unit) and latitude and longitude (degrees).
  // The Taylor series never reads the longitude.
  double element(double height, double latitude, double longitude) const {
    const double h = heightScale_ * height;
    double phi = latitude * kRadiansPerDegree;
    const bool latitudeWrapped = referenceWrapLatitude(phi);
    if (cache_.method == 1) {
      return taylorSeriesGravity(h, phi, *cache_.constants, outputScale_);
    }
    double lambda = longitude * kRadiansPerDegree;
    referenceWrapLongitude(lambda, latitudeWrapped);
    if (cache_.method == 2) {
      return closeApproximationGravity(h, phi, lambda, cache_, bigE2_, gm_, outputScale_);
    }
    return exactGravity(h, phi, lambda, cache_, bigE2_, gm_, outputScale_);
  }

  // Every element of one call, for inputs of equal width.
  std::vector<double> call(const std::vector<double>& heights, const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes) const {
    std::vector<double> out(heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) {
      out[i] = element(heights[i], latitudes[i], longitudes[i]);
    }
    return out;
  }

 private:
  const DataCache& cache_;
  double outputScale_;
  double heightScale_;
  double bigE2_;
  double gm_;
};

}  // namespace ellipsofield::testing
