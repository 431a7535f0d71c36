/*
 * Turns raw bytes into integers, doubles and text, with byte() as the one place that moves the
 * position, so wider reads inherit its zero filling.
 */
#include "fuzz/fuzz_input.h"

#include <cstring>

#include "fuzz/hostile_values.h"

namespace ellipsofield::fuzz {

std::uint8_t FuzzInput::byte() { return exhausted() ? 0 : data_[position_++]; }

std::uint16_t FuzzInput::halfWord() {
  // The low half is read in its own statement because the operand order of | is unspecified: bytes
  // 0x34 0x12 give 0x1234.
  const std::uint16_t low = byte();
  return static_cast<std::uint16_t>(low | byte() << 8);
}

std::uint32_t FuzzInput::word() {
  const std::uint32_t low = halfWord();
  return low | static_cast<std::uint32_t>(halfWord()) << 16;
}

double FuzzInput::number() {
  const std::uint8_t code = byte();
  if (code < kFirstSmallIntegerCode) return hostileValue(code);
  if (code < kFirstRawCode) return code - kSmallIntegerBias;
  std::uint64_t bits = word();
  bits |= static_cast<std::uint64_t>(word()) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string FuzzInput::text() {
  std::string characters(byte(), '\0');
  for (char& c : characters) c = static_cast<char>(byte());
  return characters;
}

}  // namespace ellipsofield::fuzz
