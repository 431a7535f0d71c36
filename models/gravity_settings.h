// The settings of a gravity evaluation, as a plain record: which method, which units, which GM,
// which rotation rate and whether the centrifugal terms count. The block forms it from its
// DataCache, the library from its Settings.
#pragma once

#include <cstdint>

#include "models/parameter_rules.h"

namespace ellipsofield {

enum class GravityMethod : std::int32_t { TaylorSeries = 1, CloseApproximation = 2, Exact = 3 };
enum class UnitSystem : std::int32_t { Metric = 1, English = 2 };

struct GravitySettings {
  GravityMethod method;
  UnitSystem units;
  bool atmosphere;     // false: GM without the atmosphere
  bool precessing;     // true: rotation rate of a precessing frame at the date below
  std::int32_t month;  // 1 to 12
  double day;          // day of the month, fraction kept
  double year;         // year, fraction kept
  bool centrifugal;    // false: centrifugal terms left out
};

// The first setting the block's parameter check would refuse, in its order (MODEL, UNITS, then
// for a precessing frame MONTH, YEAR and DAY); Refusal::None when none is refused. The switches
// of the record are booleans and cannot be refused.
Refusal refusedSetting(const GravitySettings& settings);

}  // namespace ellipsofield
