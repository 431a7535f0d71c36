#include "platform/runner/number_text.h"

#include <cstdlib>

namespace standin::runner {

bool parseWholeNumber(const char* text, double& value) {
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  value = parsed;
  return true;
}

}  // namespace standin::runner
