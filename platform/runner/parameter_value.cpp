/*
 * Turns one parameter value typed on the command line into a ParameterValue, and that into a host
 * array. parseParameterValue trims the blanks, lets a leading quote or bracket settle the form,
 * and otherwise tries a class call, a plain number and a complex number in that order. A text that
 * fits no form gives an empty optional instead of an exception, which leaves the wording of the
 * error to the caller. makeArray then chooses the array from the kind, the class and whether there
 * are elements.
 */
#include "platform/runner/parameter_value.h"

#include <cstdlib>

#include "platform/runner/number_text.h"

namespace standin::runner {
namespace {

struct ClassName {
  const char* name;
  ArrayClass arrayClass;
};

// Names match exactly, case included. Double has no entry, being the class a value has by default,
// so `double(3)` is not read as a class call.
const ClassName kClassNames[] = {{"int8", ArrayClass::Int8},     {"uint8", ArrayClass::Uint8},
                                 {"int16", ArrayClass::Int16},   {"uint16", ArrayClass::Uint16},
                                 {"int32", ArrayClass::Int32},   {"uint32", ArrayClass::Uint32},
                                 {"int64", ArrayClass::Int64},   {"uint64", ArrayClass::Uint64},
                                 {"single", ArrayClass::Single}, {"logical", ArrayClass::Logical}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool endsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

// `'abc'`, with `''` standing for one quote inside.
std::optional<std::string> quotedText(const std::string& text) {
  // The length check keeps a lone quote from serving as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '\'' || !endsWith(text, '\'')) return std::nullopt;
  std::string characters;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '\'') {
      // The second quote of a pair must stand before the closing one. `'it''s'` passes and gives
      // one quote; in `'a''`, of size 4, the quote at i = 2 fails because 2 + 2 >= 4.
      if (i + 2 >= text.size() || text[i + 1] != '\'') return std::nullopt;
      ++i;
    }
    characters += text[i];
  }
  return characters;
}

// `[a b c]` or `[a, b, c]`; `[]` is no element.
std::optional<std::vector<double>> bracketedRow(const std::string& text) {
  if (text.size() < 2 || text.front() != '[' || !endsWith(text, ']')) return std::nullopt;
  std::string inner = text.substr(1, text.size() - 2);
  for (char& c : inner) {
    if (c == ',') c = ' ';
  }
  std::vector<double> values;
  // `p` and `tokenEnd` point into `inner`, so it must not be modified from here on.
  const char* p = inner.c_str();
  while (true) {
    while (isBlank(*p)) ++p;
    if (*p == '\0') return values;
    const char* tokenEnd = p;
    while (*tokenEnd != '\0' && !isBlank(*tokenEnd)) ++tokenEnd;
    double value = 0.0;
    // The copy ends the token with its own terminator. One bad token refuses the whole row.
    if (!parseWholeNumber(std::string(p, tokenEnd).c_str(), value)) return std::nullopt;
    values.push_back(value);
    p = tokenEnd;
  }
}

std::optional<std::vector<double>> numberOrRow(const std::string& text) {
  if (!text.empty() && text.front() == '[') return bracketedRow(text);
  double value = 0.0;
  if (!parseWholeNumber(text.c_str(), value)) return std::nullopt;
  return std::vector<double>{value};
}

// `1+2i`, `1-2j`, `2i`, `-i`: strtod reads the real part greedily (exponent signs included),
// and what it leaves is the signed imaginary part.
std::optional<ParameterValue> complexNumber(const std::string& text) {
  if (!endsWith(text, 'i') && !endsWith(text, 'j')) return std::nullopt;
  const std::string body = text.substr(0, text.size() - 1);
  char* end = nullptr;
  // `end` points into `body`. For `1-2j` strtod takes 1 and leaves `-2`, giving {1, -2}; for
  // `1e+2i` it takes all of `1e+2`, so nothing is left and 100 is the imaginary part.
  double real = std::strtod(body.c_str(), &end);
  std::string imaginaryText = end;
  if (imaginaryText.empty()) {  // no real part: `2i`
    imaginaryText = body;
    // strtod has put the imaginary part into `real`, so it must be cleared.
    real = 0.0;
  } else if (end == body.c_str()) {  // `-i`, `+i`
    real = 0.0;
  } else if (imaginaryText.front() != '+' && imaginaryText.front() != '-') {
    return std::nullopt;
  }
  double imaginary = 0.0;
  if (imaginaryText == "+" || imaginaryText == "-") {
    imaginary = imaginaryText == "+" ? 1.0 : -1.0;
  } else if (!parseWholeNumber(imaginaryText.c_str(), imaginary)) {
    return std::nullopt;
  }
  ParameterValue value;
  value.kind = ParameterValue::Kind::Complex;
  value.values = {real, imaginary};
  return value;
}

// `int32(3)`, `single([1 2])`.
std::optional<ParameterValue> classCall(const std::string& text) {
  const std::size_t open = text.find('(');
  if (open == std::string::npos || !endsWith(text, ')')) return std::nullopt;
  const std::string name = text.substr(0, open);
  for (const ClassName& entry : kClassNames) {
    if (name != entry.name) continue;
    // The text ends in `)`, so `open` is at most size - 2 and the length cannot wrap below zero:
    // for `int32(3)` it is 8 - 5 - 2 = 1.
    auto values = numberOrRow(trimmed(text.substr(open + 1, text.size() - open - 2)));
    if (!values) return std::nullopt;
    ParameterValue value;
    value.arrayClass = entry.arrayClass;
    value.values = std::move(*values);
    return value;
  }
  return std::nullopt;
}

}  // namespace

ParameterValue ParameterValue::number(double value) {
  ParameterValue parameter;
  parameter.values = {value};
  return parameter;
}

std::optional<ParameterValue> parseParameterValue(const std::string& raw) {
  const std::string text = trimmed(raw);
  if (text.empty()) return std::nullopt;
  if (text.front() == '\'') {
    auto characters = quotedText(text);
    if (!characters) return std::nullopt;
    ParameterValue value;
    value.kind = ParameterValue::Kind::Text;
    value.text = std::move(*characters);
    return value;
  }
  if (text.front() == '[') {
    auto values = bracketedRow(text);
    if (!values) return std::nullopt;
    ParameterValue value;
    value.values = std::move(*values);
    return value;
  }
  // An empty result here is not final: the text may still be a plain or a complex number.
  if (auto value = classCall(text)) return value;
  double number = 0.0;
  if (parseWholeNumber(text.c_str(), number)) return ParameterValue::number(number);
  return complexNumber(text);
}

ArrayPtr makeArray(const ParameterValue& value) {
  switch (value.kind) {
    case ParameterValue::Kind::Text:
      return text(value.text);
    case ParameterValue::Kind::Complex:
      // A Complex value must hold two elements, real then imaginary, as complexNumber stores them.
      return complexScalar(value.values[0], value.values[1]);
    case ParameterValue::Kind::Real:
      break;
  }
  if (value.arrayClass != ArrayClass::Double) return numericRow(value.arrayClass, value.values);
  // Only a double row gets this far; `int32([])` has already gone to numericRow with no elements.
  if (value.values.empty()) return emptyArray();
  return row(value.values);
}

}  // namespace standin::runner
