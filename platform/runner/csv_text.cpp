/*
 * Appends one field to the caller's string, copied unchanged or quoted.
 */
#include "platform/runner/csv_text.h"

namespace standin::runner {

void appendCsvField(std::string& out, std::string_view text) {
  // Empty text is plain; checking that first keeps front() and back() off an empty view.
  const bool plain = text.find_first_of(",\"\n\r") == std::string_view::npos &&
                     (text.empty() || (text.front() != ' ' && text.front() != '\t' &&
                                       text.back() != ' ' && text.back() != '\t'));
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace standin::runner
