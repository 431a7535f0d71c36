// The values a fuzz input names with one byte: the edges of every check the block makes and the
// doubles that break careless arithmetic, so that mutations reach them without luck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ellipsofield::fuzz {

// Value codes, one byte each:
//   0x00-0x3f  an entry of the hostile-value table (taken modulo its size)
//   0x40-0x7f  the whole number code - 0x48, that is -8 to 55
//   0x80-0xff  a raw double: the next eight bytes, little-endian
constexpr std::uint8_t kFirstSmallIntegerCode = 0x40;
constexpr std::uint8_t kFirstRawCode = 0x80;
constexpr int kSmallIntegerBias = 0x48;

std::size_t hostileValueCount();
double hostileValue(std::size_t index);

// The one-byte code that stands for `value` bit for bit, if any.
std::optional<std::uint8_t> valueCode(double value);

}  // namespace ellipsofield::fuzz
