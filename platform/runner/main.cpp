// ellipsofield-sim: runs the block module through the stand-in host from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "platform/runner/csv_input.h"
#include "platform/runner/input_text.h"
#include "platform/runner/message_text.h"
#include "platform/runner/module_location.h"
#include "platform/runner/output_file.h"
#include "platform/runner/runner_error.h"
#include "platform/runner/runner_options.h"
#include "platform/runner/simulation.h"
#include "platform/runner/sizes_command.h"
#include "platform/runner/usage_text.h"

#ifndef ELLIPSOFIELD_VERSION
#error "ELLIPSOFIELD_VERSION must be defined by the build"
#endif

namespace {

using namespace standin::runner;

void writeToStandardOutput(const std::string& text) { writeAll(1, "standard output", text); }

std::string versionText(const RunnerOptions& options) {
  const ModuleLocation location = locateModule(options.modulePath);
  return std::string("ellipsofield-sim ") + ELLIPSOFIELD_VERSION +
         "\nmodule: " + shownPath(location.directory + "/" + location.name + ".so") + "\n";
}

// Everything that can fail on the user's side before the block runs is checked before the
// output is made; what fails later leaves the output as the results are kept or discarded.
int run(RunnerOptions options) {
  if (!options.sizesOnly) options.inputPath = inputToRead(options.inputPath);
  refuseOutputOverInput(options.inputPath, options.outputPath);
  const standin::LoadedModule module = loadModule(locateModule(options.modulePath));
  if (options.sizesOnly) {
    std::string line;
    const int status = printStandaloneSizes(module, options.parameters, line);
    OutputFile output(options.outputPath);
    writeAll(output.fd(), output.name(), line);
    if (status == kExitSuccess) output.keep();
    return status;
  }
  TrajectorySource input = openTrajectory(options.inputPath);
  TrajectoryReader trajectory(*input.records, !selectsTwoInputs(options.parameters[kModel]));
  OutputFile output(options.outputPath);
  const SimulationResult result = simulate(module, options, input, trajectory, output);
  // A run the block stopped keeps the rows of the steps before; one stopped before its first
  // step has none, and an existing file stays as it was.
  if (result.status == kExitSuccess || result.stepsCompleted > 0) output.keep();
  return result.status;
}

// Every line of a setup message carries the runner's name.
void printSetupError(const std::string& message) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = message.find('\n', start);
    std::fprintf(stderr, "ellipsofield-sim: %s\n",
                 message.substr(start, end == std::string::npos ? end : end - start).c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// A standard descriptor the caller closed (`2>&-`) would be the next file opened, and what is
// meant for it would go into that file: each is opened on /dev/null, as a new process's would be
// by a careful shell. False when one can be neither found open nor opened.
bool openClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, which is this one.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!openClosedStandardDescriptors()) {
    printSetupError("a closed standard descriptor cannot be opened on /dev/null");
    return kExitSetupError;
  }
  try {
    const RunnerOptions options = parseOptions(argc, argv);
    if (options.help) {
      writeToStandardOutput(usageText());
      return kExitSuccess;
    }
    if (options.version) {
      writeToStandardOutput(versionText(options));
      return kExitSuccess;
    }
    return run(options);
  } catch (const std::bad_alloc&) {
    printSetupError("out of memory; an existing output file is left as it was");
    return kExitSetupError;
  } catch (const std::exception& error) {  // SetupError
    printSetupError(error.what());
    return kExitSetupError;
  }
}
