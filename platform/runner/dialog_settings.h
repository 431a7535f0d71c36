// The nine dialog parameters the runner hands the block, in the host's order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_arrays.h"
#include "platform/runner/parameter_value.h"

namespace standin::runner {

enum DialogParameterIndex : int {
  kModel = 0,
  kUnits,
  kNoAtmos,
  kPrecessing,
  kMonth,
  kDay,
  kYear,
  kNoCentrifugal,
  kAction,
  kParameterCount
};

using DialogValues = std::array<ParameterValue, kParameterCount>;

// MODEL, UNITS, ... ACTION, as the dialog names them.
const char* parameterName(int index);
// The index of the parameter called `name` (exact, upper case), if any.
std::optional<int> parameterIndex(const std::string& name);

// Exact method, metric units, atmosphere and centrifugal terms in, not precessing,
// 1 January 2000, warnings for out-of-range input.
DialogValues defaultDialogValues();

std::vector<ArrayPtr> makeParameterArrays(const DialogValues& values);

// True when the block will declare two inputs (no longitude): MODEL's first element, truncated,
// is the code of a method that reads no longitude (the Taylor series). Any MODEL that is not a
// real double fails the block's check before a step runs, so it counts as a three-input block
// here.
bool selectsTwoInputs(const ParameterValue& model);

}  // namespace standin::runner
