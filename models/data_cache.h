// The per-block run-time record and the codes of the MODEL, UNITS and ACTION parameters.
#pragma once

#include <cstdint>

#include "models/wgs84_constants.h"

namespace ellipsofield {

enum class GravityMethod : std::int32_t { TaylorSeries = 1, CloseApproximation = 2, Exact = 3 };
enum class UnitSystem : std::int32_t { Metric = 1, English = 2 };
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

}  // namespace ellipsofield
