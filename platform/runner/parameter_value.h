// A dialog parameter as the user writes it on the command line, and the host array it makes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host_arrays.h"

namespace standin::runner {

struct ParameterValue {
  enum class Kind { Real, Complex, Text };
  Kind kind = Kind::Real;
  ArrayClass arrayClass = ArrayClass::Double;  // of a Real value
  std::vector<double> values;  // Real: the elements (none: empty); Complex: {real, imaginary}
  std::string text;            // Text: the characters

  static ParameterValue number(double value);
};

// Parses one of: a number as strtod reads it (`2.7`, `nan`, `-inf`, `1e10`); a row
// `[2 9 9]` (blanks or commas between the numbers), `[]` being the empty array; a complex
// `1+2i`, `-3.5i`, `2-i`; a text in single quotes `'abc'` (`''` inside is one quote); a
// number or row of another class `int32(3)`, `single([1 2])`, `logical(1)`. Blanks around
// the value are allowed. Returns nothing for any other text.
std::optional<ParameterValue> parseParameterValue(const std::string& text);

// The host array the value stands for: double scalar or 1 × n row, 0 × 0 for `[]`, a complex
// scalar, a char row, or a 1 × n row of the named class.
ArrayPtr makeArray(const ParameterValue& value);

}  // namespace standin::runner
