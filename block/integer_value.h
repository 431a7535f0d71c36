// The one conversion from a host array's double to a code, flag or count.
#pragma once

#include <cstdint>

namespace ellipsofield {

// Truncates toward zero to a signed 32-bit integer. NaN becomes INT32_MIN, so it fails every
// range test; values beyond the range (infinities included) saturate. No undefined behaviour
// for any input.
std::int32_t integerValue(double value);

}  // namespace ellipsofield
