#include "block/integer_value.h"

#include <limits>

namespace ellipsofield {

std::int32_t integerValue(double value) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Written so that NaN fails both comparisons and lands on kMin.
  if (!(value > -2147483649.0)) return kMin;
  if (!(value < 2147483648.0)) return kMax;
  return static_cast<std::int32_t>(value);  // in range: the cast truncates toward zero
}

}  // namespace ellipsofield
