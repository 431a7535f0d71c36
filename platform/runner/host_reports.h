// The host's messages as the runner shows them on standard error.
#pragma once

#include <string>
#include <vector>

namespace standin::runner {

// Each as one line `Warning: TEXT`, in the order given; TEXT escaped and cut as
// escapedForMessage does (message_text.h), so a readable text shows as it is.
void printWarnings(const std::vector<std::string>& warnings);
// `Error: TEXT`, TEXT as for a warning.
void printError(const std::string& text);

}  // namespace standin::runner
