// Writes fuzz inputs in the layout the targets read (fuzz_input.h, host_array_decoder.h), so
// that the seed corpus can state the tests' cases rather than hold opaque bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ellipsofield::fuzz {

class SeedWriter {
 public:
  SeedWriter& byte(std::uint8_t value);
  SeedWriter& halfWord(std::uint16_t value);
  SeedWriter& word(std::uint32_t value);
  // The value's one-byte code where it has one, else a raw double.
  SeedWriter& number(double value);
  SeedWriter& text(const std::string& characters);  // at most 255 characters

  // Host arrays (decodeHostArray).
  SeedWriter& doubleScalar(double value);
  SeedWriter& complexScalar(double real, double imaginary);
  SeedWriter& doubleRow(const std::vector<double>& values);     // at most 16 values
  SeedWriter& doubleColumn(const std::vector<double>& values);  // at most 16 values
  SeedWriter& emptyDouble();
  SeedWriter& textArray(const std::string& characters);
  SeedWriter& classScalar(int classIndex, double value);  // an index of kArrayClasses
  // A dialog parameter (decodeParameter): a real double scalar.
  SeedWriter& parameter(double value);
  SeedWriter& parameters(const std::vector<double>& values);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ellipsofield::fuzz
