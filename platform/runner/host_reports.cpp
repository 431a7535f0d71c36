#include "platform/runner/host_reports.h"

#include <cstdio>

#include "platform/runner/message_text.h"

namespace standin::runner {

// A host text holds the block path as the user gave it, line breaks and all.
void printWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& text : warnings) {
    std::fprintf(stderr, "Warning: %s\n", escapedForMessage(text, kShownHostTextLength).c_str());
  }
}

void printError(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", escapedForMessage(text, kShownHostTextLength).c_str());
}

}  // namespace standin::runner
