// Comparing doubles bit for bit: the block's results must be the very doubles the reference
// forms, signs of zero and NaN payloads included.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace ellipsofield::testing {

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The same bits, or NaN on both sides: the arithmetic fixes no NaN's payload, so any NaN stands
// for any other.
inline bool sameBitsOrBothNaN(double actual, double expected) {
  return bitsOf(actual) == bitsOf(expected) || (std::isnan(actual) && std::isnan(expected));
}

// For EXPECT_TRUE: names both values and their bits when they differ.
inline ::testing::AssertionResult bitIdentical(double actual, double expected) {
  if (bitsOf(actual) == bitsOf(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " (0x" << std::hex << bitsOf(actual)
         << ") is not " << ::testing::PrintToString(expected) << " (0x" << bitsOf(expected)
         << ")";
}

}  // namespace ellipsofield::testing
