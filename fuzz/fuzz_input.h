// A fuzz input read front to back. Past its end every read yields zero bytes, so any input,
// the empty one included, describes a complete call sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ellipsofield::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool exhausted() const { return position_ >= size_; }
  std::uint8_t byte();
  std::uint16_t halfWord();  // little-endian
  std::uint32_t word();      // little-endian
  // A value code and, for a raw double, its eight bytes (see hostile_values.h).
  double number();
  // A length byte, then that many characters (NUL included, as any byte).
  std::string text();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace ellipsofield::fuzz
