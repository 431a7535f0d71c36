// What the runner reports before the block runs: a bad option, an unreadable or malformed
// input, a module that cannot be loaded, an output that cannot be written.
#pragma once

#include <stdexcept>

namespace standin::runner {

// Exit statuses: the block's error status or a sizes-call error is 1; a problem of the
// command line, the input or the files is 2, reported before any output is made.
constexpr int kExitSuccess = 0;
constexpr int kExitBlockError = 1;
constexpr int kExitSetupError = 2;

// Carries the one line that names the problem; it ends the run with kExitSetupError.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace standin::runner
