// The runner's command line.
#pragma once

#include <optional>
#include <string>

#include "platform/runner/dialog_settings.h"

namespace standin::runner {

struct RunnerOptions {
  std::optional<std::string> inputPath;   // `-` is standard input; none: the embedded default
  std::string outputPath;                 // empty or `-`: standard output
  std::optional<std::string> modulePath;  // none: ellipsofield.so beside the executable
  std::optional<std::string> blockPath = std::string("model/ellipsofield");
  int width = 1;
  bool sizesOnly = false;
  bool help = false;
  bool version = false;
  DialogValues parameters = defaultDialogValues();
};

// Reads the command line; word options set the dialog parameters first, then every
// `--param NAME=VALUE` overrides its parameter, wherever it stands. Throws SetupError naming
// the first bad option. `--help` and `--version` end the reading.
RunnerOptions parseOptions(int argc, const char* const argv[]);

}  // namespace standin::runner
