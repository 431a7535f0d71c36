// A field written as CSV readers read it back.
#pragma once

#include <string>
#include <string_view>

namespace standin::runner {

// Appends `text` as one CSV field: as it is, or in quotes with its quotes doubled when it
// holds a comma, a quote, a line break or blanks at either end.
void appendCsvField(std::string& out, std::string_view text);

}  // namespace standin::runner
