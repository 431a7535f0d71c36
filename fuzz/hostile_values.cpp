#include "fuzz/hostile_values.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ellipsofield::fuzz {
namespace {

using Limits = std::numeric_limits<double>;

const double kHostileValues[] = {
    0.0, -0.0, 1.0, 2.0, 3.0, 0.5, 0.9, -0.5, 1.9, 2.99, 3.99, 12.5,
    Limits::quiet_NaN(), -Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(),
    Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
    Limits::epsilon(),
    // Dates: leap days, the first valid year, a fractional day.
    1999.99, 2000.0, 2001.0, 2004.0, 2100.0, 31.7, 15.5,
    // The ends of the signed and unsigned 32-bit ranges the conversions must survive.
    2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 4294967296.0, 1e300, -1e300,
    // The record stamp and its near miss, and a fractional engine flag.
    5200229.0, 5200229.5, 104.9, 101.0, 104.0, 107.0, 112.0, 117.0,
    // Heights around the 20000 m limit, in metres and in feet.
    20000.0, 20000.5, 30000.0, 50000.0, 65616.7979, 65616.798, -1.0, 1e10,
    // Latitudes and longitudes around the wraps, in degrees.
    90.0, 90.0000001, 100.0, -100.0, 180.0, 200.0, -200.0, 270.0, 271.0, 450.0, 540.0, 1000.0};

}  // namespace

std::size_t hostileValueCount() { return sizeof kHostileValues / sizeof kHostileValues[0]; }

double hostileValue(std::size_t index) { return kHostileValues[index % hostileValueCount()]; }

std::optional<std::uint8_t> valueCode(double value) {
  for (std::size_t i = 0; i < hostileValueCount() && i < kFirstSmallIntegerCode; ++i) {
    if (std::memcmp(&kHostileValues[i], &value, sizeof value) == 0) {
      return static_cast<std::uint8_t>(i);
    }
  }
  const int lowest = kFirstSmallIntegerCode - kSmallIntegerBias;
  const int highest = kFirstRawCode - 1 - kSmallIntegerBias;
  if (value >= lowest && value <= highest && value == static_cast<int>(value) &&
      !(value == 0.0 && std::signbit(value))) {
    return static_cast<std::uint8_t>(static_cast<int>(value) + kSmallIntegerBias);
  }
  return std::nullopt;
}

}  // namespace ellipsofield::fuzz
