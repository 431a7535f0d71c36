// What the dialog parameters may hold and the message for each that does not: the value tests
// on the codes as the one conversion to a signed 32-bit integer gives them, apart from how the
// codes are read. The block reads them from the host; the library from its settings.
#pragma once

#include <cstdint>

namespace ellipsofield {

// One message per parameter: it reports a failed type test and a value out of range alike.
inline constexpr const char* kModelMessage =
    "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)";
inline constexpr const char* kUnitsMessage = "Units must be Metric (1), or English (2)";
inline constexpr const char* kNoAtmosphereMessage =
    "The 'Exclude Earth's Atmosphere' input must be either 0 (do not exclude) or 1 (exclude)";
inline constexpr const char* kPrecessingMessage =
    "The 'Precessing Reference Frame' input must be either 0 (non-precessing) or 1 "
    "(precessing)";
inline constexpr const char* kMonthMessage =
    "The 'Month' input must be January (1), February (2), March (3), April (4), May (5), "
    "June (6), July (7), August (8), September (9), October (10), November (11), or "
    "December (12)";
inline constexpr const char* kDayMessage =
    "The 'Date' input must be at least 1,not more than 30 for April, June, September and "
    "November, not more than 31 for January, March, May, July, August, October, and "
    "December, and not more than 28 for non-leap year February or 29 for leap year February";
inline constexpr const char* kYearMessage = "The 'Year' input must be 2000 or greater";
inline constexpr const char* kNoCentrifugalMessage =
    "The 'Centrifugal Effects' input must be either 0 (use centrifugal forces) or 1 (do not "
    "use centrifugal forces)";
inline constexpr const char* kActionMessage =
    "Action for out of range input must be None, Warning or Error";

inline bool isMethodCode(std::int32_t code) { return code >= 1 && code <= 3; }
inline bool isUnitSystemCode(std::int32_t code) { return code >= 1 && code <= 2; }
inline bool isSwitchCode(std::int32_t code) { return code == 0 || code == 1; }
inline bool isMonthCode(std::int32_t code) { return code >= 1 && code <= 12; }
inline bool isYearCode(std::int32_t code) { return code >= 2000; }
inline bool isActionCode(std::int32_t code) { return code >= 1 && code <= 3; }

inline bool isGregorianLeapYear(std::int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Whether `day` is a day of the month. `month()` and `year()` give the month's and the year's
// codes; each is asked for only when the answer depends on it, as the block reads them from the
// host for this test alone.
template <typename Month, typename Year>
bool isDayOfMonth(std::int32_t day, Month month, Year year) {
  if (day < 1 || day > 31) return false;
  const std::int32_t monthCode = month();
  if ((monthCode == 4 || monthCode == 6 || monthCode == 9 || monthCode == 11) && day > 30) {
    return false;
  }
  if (monthCode == 2 && day > 28) {
    if (day > 29) return false;
    return isGregorianLeapYear(year());
  }
  return true;
}

}  // namespace ellipsofield
