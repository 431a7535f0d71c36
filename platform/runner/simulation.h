// One block's whole life over the trajectory, as the host drives it, the rows read, stepped
// and written as they come.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/block_engine.h"
#include "platform/runner/csv_input.h"
#include "platform/runner/input_text.h"
#include "platform/runner/output_file.h"
#include "platform/runner/runner_options.h"

namespace standin::runner {

struct SimulationResult {
  int status;                    // the exit status
  std::uint64_t stepsCompleted;  // steps whose rows were written
};

// Sizes call with a host record, 101, 117, one 104 per step of `options.width` rows, 107.
// Writes the table to `output` as steps complete (for a live input, the rows so far whenever
// the input is read, before it may wait), the host's warnings and error to standard error: the
// error followed by a line naming where it came, each warning text the first time it comes by a
// line naming where. A step that ends with an error status writes no row and no later step runs.
// A bad input row throws SetupError, once the block has been terminated; when rows went to
// standard output already, its message says how many.
SimulationResult simulate(const LoadedModule& module, const RunnerOptions& options,
                          TrajectorySource& input, TrajectoryReader& trajectory,
                          OutputFile& output);

}  // namespace standin::runner
