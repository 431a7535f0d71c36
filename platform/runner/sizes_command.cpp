#include "platform/runner/sizes_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runner/host_reports.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {

int printStandaloneSizes(const LoadedModule& module, const DialogValues& parameters,
                         std::string& out) {
  HostSession session;
  // t, x, u and FLAG 0; x is an ordinary empty array, so the block builds its own record.
  std::vector<ArrayPtr> arguments;
  arguments.push_back(scalar(0.0));
  arguments.push_back(emptyArray());
  arguments.push_back(emptyArray());
  arguments.push_back(scalar(0.0));
  for (ArrayPtr& parameter : makeParameterArrays(parameters)) {
    arguments.push_back(std::move(parameter));
  }
  std::vector<const mxArray*> rightArgs;
  for (const ArrayPtr& argument : arguments) rightArgs.push_back(argument.get());

  mxArray* leftArgs[1] = {nullptr};
  const auto error =
      callModule(module.entry(), 1, leftArgs, static_cast<int>(rightArgs.size()), rightArgs.data());
  const ArrayPtr sizes(leftArgs[0]);
  printWarnings(session.takeWarnings());
  if (error) {
    printError(*error);
    return kExitBlockError;
  }
  if (!sizes || mxGetPr(sizes.get()) == nullptr) {
    printError("the sizes call returned no vector");
    return kExitBlockError;
  }
  const double* values = mxGetPr(sizes.get());
  const std::size_t count = mxGetNumberOfElements(sizes.get());
  std::string line;
  char number[32];
  for (std::size_t k = 0; k < count; ++k) {
    // The entries are 32-bit integers held exactly; %.0f prints them whole, unsigned ones too.
    std::snprintf(number, sizeof number, "%s%.0f", k == 0 ? "" : " ", values[k]);
    line += number;
  }
  line += '\n';
  out = line;
  return kExitSuccess;
}

}  // namespace standin::runner
