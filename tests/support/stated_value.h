// Comparing a computed value with a value published to a given number of digits.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace ellipsofield::testing {

// Normal gravity on the ellipsoid at the equator, as WGS 84 states it (m/s²): Somigliana's
// formula gives it there with no rounding at all.
inline constexpr double kEquatorialGravity = 9.7803253359;

// Half a unit of the last digit of `stated` ("9.806197769382", "-1.3275016437e-04"): the value
// rounds to the stated text exactly when it lies within this distance of it.
inline double halfUnitOfLastDigit(const char* stated) {
  const char* exponentMark = std::strpbrk(stated, "eE");
  const int exponent = exponentMark != nullptr ? std::atoi(exponentMark + 1) : 0;
  const char* point = std::strchr(stated, '.');
  int decimals = 0;
  if (point != nullptr) {
    for (const char* digit = point + 1; *digit >= '0' && *digit <= '9'; ++digit) {
      ++decimals;
    }
  }
  return 0.5 * std::pow(10.0, exponent - decimals);
}

// Passes when `actual` rounds to `stated` at the digits it is stated to. NaN never passes.
inline ::testing::AssertionResult matchesStated(double actual, const char* stated) {
  const double expected = std::strtod(stated, nullptr);
  const double tolerance = halfUnitOfLastDigit(stated);
  if (std::fabs(actual - expected) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "computed " << ::testing::PrintToString(actual) << " is not " << stated << " (±"
         << tolerance << ")";
}

}  // namespace ellipsofield::testing
