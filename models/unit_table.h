// The unit systems, each stated once: its code, the name the runner's options and the Python
// keywords give it, the result's unit symbol in CF/UDUNITS spelling, and its two scales, kept
// apart: the length scale takes an input height to metres, the acceleration scale a result in
// m/s² to the system's unit. A system whose acceleration unit is not its length unit per second
// squared (mGal with heights in m) holds each as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "models/constants.h"
#include "models/gravity_settings.h"
#include "models/table_entry.h"

namespace ellipsofield {

struct UnitTraits {
  UnitSystem units;    // its UNITS code
  const char* name;    // as the runner's --units and the Python keyword units spell it
  const char* symbol;  // the result's unit, CF/UDUNITS spelling
  // Metres per unit of height: heights are multiplied by it, never divided. For feet, the
  // reciprocal of feet per metre as the nearest double, the bits heights have always had.
  double lengthScale;
  double accelerationScale;  // the result's unit per m/s²
};

// In code order from 1, which findUnitSystem takes as an index (held by the assertion below).
inline constexpr UnitTraits kUnitSystems[] = {
    {UnitSystem::Metric, "metric", "m s-2", 1.0, 1.0},
    {UnitSystem::English, "english", "ft s-2", 1.0 / kFeetPerMetre, kFeetPerMetre},
};

static_assert(inCodeOrder(kUnitSystems, [](const UnitTraits& traits) { return traits.units; }));

// The unit system of a code, or null for a code that is no unit system.
constexpr const UnitTraits* findUnitSystem(UnitSystem units) {
  return entryOfCode(kUnitSystems, units);
}

// The unit system a name spells, or null.
constexpr const UnitTraits* unitSystemNamed(std::string_view name) {
  return firstEntry(kUnitSystems, [name](const UnitTraits& traits) { return name == traits.name; });
}

inline bool isUnitSystemCode(std::int32_t code) {
  return findUnitSystem(static_cast<UnitSystem>(code)) != nullptr;
}

}  // namespace ellipsofield
