/*
 * Ties the dialog parameters' names, default values and host arrays together by position: one
 * index, from kModel to kAction, selects the same parameter in each.
 */
#include "platform/runner/dialog_settings.h"

#include "models/integer_value.h"
#include "models/method_table.h"

namespace standin::runner {
namespace {

// Must follow DialogParameterIndex entry for entry. A missing name would still compile, leaving a
// null pointer that parameterIndex would compare with a string.
const char* const kNames[kParameterCount] = {
    "MODEL", "UNITS", "NO_ATMOS", "PRECESSING", "MONTH", "DAY", "YEAR", "NO_CENTRIFUGAL", "ACTION"};

}  // namespace

// `index` is not checked; it must lie in 0 to kParameterCount - 1.
const char* parameterName(int index) { return kNames[index]; }

std::optional<int> parameterIndex(const std::string& name) {
  for (int k = 0; k < kParameterCount; ++k) {
    if (name == kNames[k]) return k;
  }
  return std::nullopt;
}

// Values go by position, so a new parameter needs its default at its enum index; YEAR, for
// instance, is index 6.
DialogValues defaultDialogValues() {
  return {ParameterValue::number(3.0),     // MODEL: exact
          ParameterValue::number(1.0),     // UNITS: metric
          ParameterValue::number(0.0),     // NO_ATMOS
          ParameterValue::number(0.0),     // PRECESSING
          ParameterValue::number(1.0),     // MONTH
          ParameterValue::number(1.0),     // DAY
          ParameterValue::number(2000.0),  // YEAR
          ParameterValue::number(0.0),     // NO_CENTRIFUGAL
          ParameterValue::number(2.0)};    // ACTION: warning
}

std::vector<ArrayPtr> makeParameterArrays(const DialogValues& values) {
  std::vector<ArrayPtr> arrays;
  arrays.reserve(values.size());
  for (const ParameterValue& value : values) arrays.push_back(makeArray(value));
  return arrays;
}

bool selectsTwoInputs(const ParameterValue& model) {
  // The emptiness test comes before front() below, which needs an element.
  if (model.kind != ParameterValue::Kind::Real || model.arrayClass != ArrayClass::Double ||
      model.values.empty()) {
    return false;
  }
  // The block's own conversion of MODEL to its code; a code that is no method fails its check.
  const auto method =
      static_cast<ellipsofield::GravityMethod>(ellipsofield::integerValue(model.values.front()));
  // A code findMethod does not know gives false, without readsLongitude being asked about it.
  return ellipsofield::findMethod(method) != nullptr && !ellipsofield::readsLongitude(method);
}

}  // namespace standin::runner
