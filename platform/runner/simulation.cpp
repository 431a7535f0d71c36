#include "platform/runner/simulation.h"

#include <algorithm>
#include <vector>

#include "platform/runner/csv_writer.h"
#include "platform/runner/host_reports.h"
#include "platform/runner/input_steps.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {

int simulate(const LoadedModule& module, const RunnerOptions& options,
             const InputColumns& columns, std::FILE* out) {
  const std::size_t width = static_cast<std::size_t>(options.width);
  const std::vector<StepSignals> steps = splitIntoSteps(columns, width);
  const bool withLongitude = !selectsTaylorSeries(options.parameters[kModel]);

  HostSession session;
  HostBlock block(module.name(), options.blockPath, makeParameterArrays(options.parameters));
  BlockEngine engine(module.entry(), block);
  CsvWriter writer(out, withLongitude);
  writer.header();

  const RunReport report =
      engine.run(steps, [&](int stepIndex, const std::vector<double>& outputs) {
        printWarnings(session.takeWarnings());
        const std::size_t step = static_cast<std::size_t>(stepIndex);
        const std::size_t first = step * width;
        const std::size_t count = std::min(steps[step].heights.size(), outputs.size());
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t k = first + i;
          writer.row(step, i, columns.heights[k], columns.latitudes[k],
                     withLongitude ? columns.longitudes[k] : 0.0, outputs[i]);
        }
      });
  writer.flush();
  printWarnings(session.takeWarnings());
  if (report.failed) {
    printError(report.errorText);
    return kExitBlockError;
  }
  return kExitSuccess;
}

}  // namespace standin::runner
