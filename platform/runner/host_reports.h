// The host's messages as the runner shows them on standard error.
#pragma once

#include <string>
#include <vector>

namespace standin::runner {

// Each as one line `Warning: TEXT`, in the order given.
void printWarnings(const std::vector<std::string>& warnings);
// `Error: TEXT`.
void printError(const std::string& text);

}  // namespace standin::runner
