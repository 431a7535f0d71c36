// ellipsofield-sim: runs the block module through the stand-in host from the command line.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/runner/csv_input.h"
#include "platform/runner/input_text.h"
#include "platform/runner/module_location.h"
#include "platform/runner/output_file.h"
#include "platform/runner/runner_error.h"
#include "platform/runner/runner_options.h"
#include "platform/runner/simulation.h"
#include "platform/runner/sizes_command.h"
#include "platform/runner/usage_text.h"

namespace {

using namespace standin::runner;

InputColumns readTrajectory(const RunnerOptions& options) {
  const bool needsLongitude = !selectsTaylorSeries(options.parameters[kModel]);
  if (!options.inputPath) {
    std::string text = defaultTrajectory();
    InputColumns columns = parseTrajectory(text, "default trajectory", needsLongitude);
    std::fprintf(stderr,
                 "ellipsofield-sim: no INPUT given, running the embedded default trajectory "
                 "(%zu elements)\n",
                 columns.size());
    return columns;
  }
  std::string text = readInputText(*options.inputPath);
  return parseTrajectory(text, inputSourceName(*options.inputPath), needsLongitude);
}

// Everything that can fail on the user's side is checked before the output file is made.
int run(const RunnerOptions& options) {
  const standin::LoadedModule module = loadModule(locateModule(options.modulePath));
  if (options.sizesOnly) {
    OutputFile output(options.outputPath);
    const int status = printStandaloneSizes(module, options.parameters, output.stream());
    output.close();
    return status;
  }
  const InputColumns columns = readTrajectory(options);
  OutputFile output(options.outputPath);
  const int status = simulate(module, options, columns, output.stream());
  output.close();
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    const RunnerOptions options = parseOptions(argc, argv);
    if (options.help) {
      std::fputs(usageText(), stdout);
      return kExitSuccess;
    }
    return run(options);
  } catch (const std::exception& error) {  // SetupError, or the heap running out
    std::fprintf(stderr, "ellipsofield-sim: %s\n", error.what());
    return kExitSetupError;
  }
}
