// Numbers as the user writes them, on the command line and in the input.
#pragma once

#include <string_view>

namespace standin::runner {

// Reads `text` as strtod reads it (decimal, exponent, hex float, nan, inf, a leading '+'),
// correctly rounded. The whole text must be consumed, apart from blanks around the number.
// Returns false, leaving `value` alone, for an empty text or one with anything else in it.
bool parseWholeNumber(std::string_view text, double& value);

}  // namespace standin::runner
