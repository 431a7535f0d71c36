#include "block/dialog_parameters.h"

#include "block/integer_value.h"
#include "host/host_interface.h"

namespace ellipsofield {
namespace {

// One message per parameter: it reports a failed type test and a value out of range alike.
constexpr const char* kModelMessage =
    "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)";
constexpr const char* kUnitsMessage = "Units must be Metric (1), or English (2)";
constexpr const char* kNoAtmosphereMessage =
    "The 'Exclude Earth's Atmosphere' input must be either 0 (do not exclude) or 1 (exclude)";
constexpr const char* kPrecessingMessage =
    "The 'Precessing Reference Frame' input must be either 0 (non-precessing) or 1 "
    "(precessing)";
constexpr const char* kMonthMessage =
    "The 'Month' input must be January (1), February (2), March (3), April (4), May (5), "
    "June (6), July (7), August (8), September (9), October (10), November (11), or "
    "December (12)";
constexpr const char* kDayMessage =
    "The 'Date' input must be at least 1,not more than 30 for April, June, September and "
    "November, not more than 31 for January, March, May, July, August, October, and "
    "December, and not more than 28 for non-leap year February or 29 for leap year February";
constexpr const char* kYearMessage = "The 'Year' input must be 2000 or greater";
constexpr const char* kNoCentrifugalMessage =
    "The 'Centrifugal Effects' input must be either 0 (use centrifugal forces) or 1 (do not "
    "use centrifugal forces)";
constexpr const char* kActionMessage =
    "Action for out of range input must be None, Warning or Error";

// A missing parameter fails here too, so a record with fewer parameters is reported, not read.
bool isRealDoubleArray(const mxArray* array) {
  if (array == nullptr) return false;
  if (mxIsEmpty(array)) return false;
  if (mxIsComplex(array)) return false;
  if (!mxIsNumeric(array)) return false;
  return mxGetClassID(array) == kDoubleClassId;
}

bool isGregorianLeapYear(std::int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The day test needs the month and the year; both are read again from their parameters.
bool isDayOfMonth(const BlockInstance* S, std::int32_t day) {
  if (day < 1 || day > 31) return false;
  const std::int32_t month = parameterCode(S, MONTH);
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return false;
  if (month == 2 && day > 28) {
    if (day > 29) return false;
    return isGregorianLeapYear(parameterCode(S, YEAR));
  }
  return true;
}

bool isMethod(const BlockInstance*, std::int32_t v) { return v >= 1 && v <= 3; }
bool isUnitSystem(const BlockInstance*, std::int32_t v) { return v >= 1 && v <= 2; }
bool isSwitch(const BlockInstance*, std::int32_t v) { return v == 0 || v == 1; }
bool isMonth(const BlockInstance*, std::int32_t v) { return v >= 1 && v <= 12; }
bool isYear(const BlockInstance*, std::int32_t v) { return v >= 2000; }
bool isAction(const BlockInstance*, std::int32_t v) { return v >= 1 && v <= 3; }

struct ParameterCheck {
  DialogParameter parameter;
  const char* message;
  bool (*inRange)(const BlockInstance* S, std::int32_t value);
};

// Check order, not dialog order: the day test needs a valid month and year.
constexpr ParameterCheck kChecks[] = {
    {MODEL, kModelMessage, isMethod},
    {UNITS, kUnitsMessage, isUnitSystem},
    {NO_ATMOS, kNoAtmosphereMessage, isSwitch},
    {PRECESSING, kPrecessingMessage, isSwitch},
    {MONTH, kMonthMessage, isMonth},
    {YEAR, kYearMessage, isYear},
    {DAY, kDayMessage, isDayOfMonth},
    {NO_CENTRIFUGAL, kNoCentrifugalMessage, isSwitch},
    {ACTION, kActionMessage, isAction},
};

}  // namespace

void mdlCheckParameters(BlockInstance* S) {
  for (const ParameterCheck& check : kChecks) {
    if (!isRealDoubleArray(param(S, check.parameter)) ||
        !check.inRange(S, parameterCode(S, check.parameter))) {
      setErrorStatus(S, check.message);
      return;
    }
  }
}

}  // namespace ellipsofield
