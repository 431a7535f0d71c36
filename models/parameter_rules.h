// What the dialog parameters may hold and the message for each that does not: the value tests
// on the codes as the one conversion to a signed 32-bit integer gives them, apart from how the
// codes are read. The block reads them from the host; the library from its settings. The codes
// of the method, the unit system and the action are tested by their tables
// (models/method_table.h, models/unit_table.h, models/action_table.h).
#pragma once

#include <cstdint>

#include "models/action_table.h"

namespace ellipsofield {

// What a settings check answers: the setting refused, or None. The block's dialog parameters
// in its check order, then the constants a setting reads that an ellipsoid may lack.
enum class Refusal : std::int32_t {
  None,
  Model,
  Units,
  NoAtmosphere,
  Precessing,
  Month,
  Year,
  Day,
  NoCentrifugal,
  Action,
  GmWithoutAtmosphere,         // atmosphere off, and the ellipsoid has no GM without it
  PrecessingRotationRateBase,  // a precessing frame, and the ellipsoid has no ω*
};

// The block's message for a refusal, null for None. One message per parameter: it reports a
// failed type test and a value out of range alike.
const char* refusalMessage(Refusal refusal);

inline bool isSwitchCode(std::int32_t code) { return code == 0 || code == 1; }
inline bool isMonthCode(std::int32_t code) { return code >= 1 && code <= 12; }
inline bool isYearCode(std::int32_t code) { return code >= 2000; }
inline bool isActionCode(std::int32_t code) { return findAction(code) != nullptr; }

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
