/*
 * Tests a settings record one field at a time and returns at the first failure, so later checks
 * can rely on earlier ones.
 */
#include "models/gravity_settings.h"

#include "models/integer_value.h"
#include "models/parameter_rules.h"

namespace ellipsofield {

const char* refusedSetting(const GravitySettings& settings) {
  if (!isMethodCode(static_cast<std::int32_t>(settings.method))) return kModelMessage;
  if (!isUnitSystemCode(static_cast<std::int32_t>(settings.units))) return kUnitsMessage;
  // Without a precessing frame the date is never read, so its fields may hold anything.
  if (!settings.precessing) return nullptr;
  if (!isMonthCode(settings.month)) return kMonthMessage;
  const std::int32_t year = integerValue(settings.year);
  if (!isYearCode(year)) return kYearMessage;
  // Month and year have already passed here; the day is truncated first, so 31.9 is tested as 31.
  if (!isDayOfMonth(
          integerValue(settings.day), [&] { return settings.month; }, [&] { return year; })) {
    return kDayMessage;
  }
  return nullptr;
}

}  // namespace ellipsofield
