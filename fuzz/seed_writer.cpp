/*
 * Builds a fuzz input by appending to one byte buffer. Array writers emit a header byte, with the
 * shape from bit 5 up and the class index below it, then the contents, with doubles going through
 * number(). Nothing already written is revisited, so the order of the chained calls is the order
 * of the bytes.
 */
#include "fuzz/seed_writer.h"

#include <cstring>
#include <stdexcept>

#include "fuzz/host_array_decoder.h"
#include "fuzz/hostile_values.h"

namespace ellipsofield::fuzz {

SeedWriter& SeedWriter::byte(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

SeedWriter& SeedWriter::halfWord(std::uint16_t value) {
  return byte(static_cast<std::uint8_t>(value)).byte(static_cast<std::uint8_t>(value >> 8));
}

SeedWriter& SeedWriter::word(std::uint32_t value) {
  // Low half first, so 0x12345678 is appended as 78 56 34 12.
  return halfWord(static_cast<std::uint16_t>(value))
      .halfWord(static_cast<std::uint16_t>(value >> 16));
}

SeedWriter& SeedWriter::number(double value) {
  if (const auto code = valueCode(value)) return byte(*code);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // A value without a code takes nine bytes: this marker, then the double's bits, low word first.
  byte(kFirstRawCode);
  word(static_cast<std::uint32_t>(bits));
  return word(static_cast<std::uint32_t>(bits >> 32));
}

SeedWriter& SeedWriter::text(const std::string& characters) {
  // Checked before anything is appended, because the length prefix is one byte and 256 would wrap
  // to 0.
  if (characters.size() > 255) throw std::length_error("seed text longer than 255");
  byte(static_cast<std::uint8_t>(characters.size()));
  for (char c : characters) byte(static_cast<std::uint8_t>(c));
  return *this;
}

SeedWriter& SeedWriter::doubleScalar(double value) {
  return byte(kScalarShape << 5 | kDoubleClassIndex).number(value);
}

SeedWriter& SeedWriter::complexScalar(double real, double imaginary) {
  // Each part is coded on its own, so one may take one byte and the other nine.
  return byte(kScalarShape << 5 | kComplexBit | kDoubleClassIndex).number(real).number(imaginary);
}

SeedWriter& SeedWriter::doubleRow(const std::vector<double>& values) {
  byte(kRowShape << 5 | kDoubleClassIndex).byte(static_cast<std::uint8_t>(values.size()));
  for (double value : values) number(value);
  return *this;
}

SeedWriter& SeedWriter::doubleColumn(const std::vector<double>& values) {
  byte(kColumnShape << 5 | kDoubleClassIndex).byte(static_cast<std::uint8_t>(values.size()));
  for (double value : values) number(value);
  return *this;
}

SeedWriter& SeedWriter::emptyDouble() { return byte(kEmptyShape << 5 | kDoubleClassIndex); }

SeedWriter& SeedWriter::textArray(const std::string& characters) {
  // No class index is merged in, so the header's low five bits stay zero.
  return byte(kTextShape << 5).text(characters);
}

SeedWriter& SeedWriter::classScalar(int classIndex, double value) {
  return byte(static_cast<std::uint8_t>(kScalarShape << 5 | classIndex)).number(value);
}

SeedWriter& SeedWriter::parameter(double value) { return byte(0).number(value); }

SeedWriter& SeedWriter::parameters(const std::vector<double>& values) {
  for (double value : values) parameter(value);
  return *this;
}

}  // namespace ellipsofield::fuzz
