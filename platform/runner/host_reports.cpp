#include "platform/runner/host_reports.h"

#include <cstdio>

namespace standin::runner {

void printWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& text : warnings) std::fprintf(stderr, "Warning: %s\n", text.c_str());
}

void printError(const std::string& text) { std::fprintf(stderr, "Error: %s\n", text.c_str()); }

}  // namespace standin::runner
