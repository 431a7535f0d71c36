// The per-block run-time record and the code of the ACTION parameter.
#pragma once

#include <cstdint>

#include "models/gravity_settings.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {

enum class OutOfRangeAction : std::int32_t { None = 1, Warning = 2, Error = 3 };

// Filled once at start from eight dialog parameters; afterwards only the warn-once flags change,
// each at most once, from 0 to 1.
struct DataCache {
  std::int32_t method;         // GravityMethod code
  std::int32_t units;          // UnitSystem code
  std::int32_t noAtmosphere;   // 1: GM without the atmosphere
  std::int32_t precessing;     // 1: rotation rate of a precessing frame at the date below
  std::int32_t month;          // 1 to 12
  double day;                  // day of the month, fraction kept
  double year;                 // year, fraction kept
  std::int32_t noCentrifugal;  // 1: centrifugal terms left out
  Wgs84Constants* constants;   // owned by the cache
  std::int32_t latitudeWrapWarned;
  std::int32_t longitudeAdjustWarned;
  std::int32_t longitudeWrapWarned;
  std::int32_t negativeHeightWarned;
  std::int32_t heightLimitWarned;
};

// The settings the cache holds, as the gravity code takes them.
inline GravitySettings gravitySettingsOf(const DataCache& cache) {
  return {static_cast<GravityMethod>(cache.method),
          static_cast<UnitSystem>(cache.units),
          cache.noAtmosphere == 0,
          cache.precessing != 0,
          cache.month,
          cache.day,
          cache.year,
          cache.noCentrifugal == 0};
}

}  // namespace ellipsofield
