// The one conversion from a host array's double to a code, flag or count.
#pragma once

#include <cstdint>
#include <limits>

namespace ellipsofield {

// Truncates toward zero to a signed 32-bit integer. NaN becomes INT32_MIN, so it fails every
// range test; values beyond the range (infinities included) saturate. No undefined behaviour
// for any input. Inline because the outputs callback converts ACTION once per element.
inline std::int32_t integerValue(double value) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Written so that NaN fails both comparisons and lands on kMin.
  if (!(value > -2147483649.0)) return kMin;
  if (!(value < 2147483648.0)) return kMax;
  return static_cast<std::int32_t>(value);  // in range: the cast truncates toward zero
}

}  // namespace ellipsofield
