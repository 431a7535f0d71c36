/*
 * Checks the settings' codes in turn and returns the first refusal, looking at the date only for a
 * precessing frame.
 */
#include "models/gravity_settings.h"

#include "models/integer_value.h"
#include "models/method_table.h"
#include "models/unit_table.h"

namespace ellipsofield {

Refusal refusedSetting(const GravitySettings& settings) {
  if (!isMethodCode(static_cast<std::int32_t>(settings.method))) return Refusal::Model;
  if (!isUnitSystemCode(static_cast<std::int32_t>(settings.units))) return Refusal::Units;
  if (!settings.precessing) return Refusal::None;
  if (!isMonthCode(settings.month)) return Refusal::Month;
  const std::int32_t year = integerValue(settings.year);
  if (!isYearCode(year)) return Refusal::Year;
  // The day comes last because its check is handed the month and year, which must have passed
  // their own checks by then.
  if (!isDayOfMonth(
          integerValue(settings.day), [&] { return settings.month; }, [&] { return year; })) {
    return Refusal::Day;
  }
  return Refusal::None;
}

}  // namespace ellipsofield
