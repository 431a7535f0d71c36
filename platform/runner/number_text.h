// Numbers as the user writes them, on the command line and in the input.
#pragma once

namespace standin::runner {

// Reads `text` as strtod reads it (decimal, exponent, hex float, nan, inf). The whole text
// must be consumed, apart from blanks around the number. Returns false, leaving `value`
// alone, for an empty text or one with anything else in it.
bool parseWholeNumber(const char* text, double& value);

}  // namespace standin::runner
