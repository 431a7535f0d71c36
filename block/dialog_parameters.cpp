#include "block/dialog_parameters.h"

#include "host/host_interface.h"
#include "models/integer_value.h"
#include "models/method_table.h"
#include "models/parameter_rules.h"
#include "models/unit_table.h"

namespace ellipsofield {
namespace {

// A missing parameter fails here too, so a record with fewer parameters is reported, not read.
bool isRealDoubleArray(const mxArray* array) {
  if (array == nullptr) return false;
  if (mxIsEmpty(array)) return false;
  if (mxIsComplex(array)) return false;
  if (!mxIsNumeric(array)) return false;
  return mxGetClassID(array) == kDoubleClassId;
}

// The day test needs the month and the year; both are read again from their parameters.
bool isDay(const BlockInstance* S, std::int32_t day) {
  return isDayOfMonth(
      day, [S] { return parameterCode(S, MONTH); }, [S] { return parameterCode(S, YEAR); });
}

bool isMethod(const BlockInstance*, std::int32_t v) { return isMethodCode(v); }
bool isUnitSystem(const BlockInstance*, std::int32_t v) { return isUnitSystemCode(v); }
bool isSwitch(const BlockInstance*, std::int32_t v) { return isSwitchCode(v); }
bool isMonth(const BlockInstance*, std::int32_t v) { return isMonthCode(v); }
bool isYear(const BlockInstance*, std::int32_t v) { return isYearCode(v); }
bool isAction(const BlockInstance*, std::int32_t v) { return isActionCode(v); }

struct ParameterCheck {
  DialogParameter parameter;
  Refusal refusal;
  bool (*inRange)(const BlockInstance* S, std::int32_t value);
};

// Check order, not dialog order: the day test needs a valid month and year.
constexpr ParameterCheck kChecks[] = {
    {MODEL, Refusal::Model, isMethod},
    {UNITS, Refusal::Units, isUnitSystem},
    {NO_ATMOS, Refusal::NoAtmosphere, isSwitch},
    {PRECESSING, Refusal::Precessing, isSwitch},
    {MONTH, Refusal::Month, isMonth},
    {YEAR, Refusal::Year, isYear},
    {DAY, Refusal::Day, isDay},
    {NO_CENTRIFUGAL, Refusal::NoCentrifugal, isSwitch},
    {ACTION, Refusal::Action, isAction},
};

}  // namespace

void mdlCheckParameters(BlockInstance* S) {
  for (const ParameterCheck& check : kChecks) {
    if (!isRealDoubleArray(param(S, check.parameter)) ||
        !check.inRange(S, parameterCode(S, check.parameter))) {
      setErrorStatus(S, refusalMessage(check.refusal));
      return;
    }
  }
}

}  // namespace ellipsofield
