// A block's constants and cache as they stand after start, with the default settings.
#pragma once

#include "block/data_cache.h"
#include "models/wgs84_constants.h"
#include "tests/support/units.h"

namespace ellipsofield::testing {

inline constexpr double k45Degrees = 0.7853981633974483;  // rad
inline constexpr double k90Degrees = 1.5707963267948966;  // rad

// Gravity with the atmosphere, the fixed rotation rate and the centrifugal terms, dated
// 1 January 2000. Not copyable: the cache points at the context's own constants.
struct ModelContext {
  Wgs84Constants constants{};
  DataCache cache{};
  double e2 = 0.0;  // E × E, as the outputs callback forms it

  ModelContext() {
    fillWgs84Constants(constants);
    cache.method = 2;
    cache.units = 1;
    cache.month = 1;
    cache.day = 1.0;
    cache.year = 2000.0;
    cache.constants = &constants;
    e2 = constants.linearEccentricity * constants.linearEccentricity;
  }
  ModelContext(const ModelContext&) = delete;
  ModelContext& operator=(const ModelContext&) = delete;
};

}  // namespace ellipsofield::testing
