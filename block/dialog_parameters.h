// The nine dialog parameters: their positions, how the block reads them, and their check.
#pragma once

#include <cstdint>
#include <limits>

#include "host/host_interface.h"
#include "models/integer_value.h"

namespace ellipsofield {

// Positions of the dialog parameters in the record (param(k)).
enum DialogParameter : std::int32_t {
  MODEL = 0,
  UNITS,
  NO_ATMOS,
  PRECESSING,
  MONTH,
  DAY,
  YEAR,
  NO_CENTRIFUGAL,
  ACTION,
  kDialogParameterCount
};

// The first element of `parameter` as the host holds it now; NaN for a missing parameter.
// Inline, like parameterCode, because ACTION is read through them once per element.
inline double parameterValue(const BlockInstance* S, std::int32_t parameter) {
  const mxArray* array = param(S, parameter);
  if (array == nullptr) return std::numeric_limits<double>::quiet_NaN();
  return mxGetScalar(array);
}
// parameterValue through the one conversion to a signed 32-bit integer.
inline std::int32_t parameterCode(const BlockInstance* S, std::int32_t parameter) {
  return integerValue(parameterValue(S, parameter));
}

// Validates the nine parameters in check order; the first failure sets the error status to
// that parameter's message. Leaves the status untouched when all pass.
void mdlCheckParameters(BlockInstance* S);

}  // namespace ellipsofield
