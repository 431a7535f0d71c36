#include "platform/runner/number_text.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace standin::runner {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The forms std::from_chars leaves to strtod: a leading '+', hex floats, other leading white
// space. strtod needs a terminated copy; these forms are rare, so the copy costs little.
bool parseWithStrtod(std::string_view text, double& value) {
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) return false;
  const std::string copy(text);
  char* end = nullptr;
  const double parsed = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || copy.empty()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool parseWholeNumber(std::string_view text, double& value) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  const std::string_view number = text.substr(first, last - first);
  if (number.empty()) return false;
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  // Out of range, strtod's overflow to infinity and underflow to zero are what users get.
  if (error == std::errc() && end == number.data() + number.size()) {
    value = parsed;
    return true;
  }
  return parseWithStrtod(number, value);
}

}  // namespace standin::runner
