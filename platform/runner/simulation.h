// One block's whole life over the trajectory, as the host drives it, the rows read, stepped
// and written as they come.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/block_engine.h"
#include "platform/runner/csv_input.h"
#include "platform/runner/output_file.h"
#include "platform/runner/runner_options.h"

namespace standin::runner {

struct SimulationResult {
  int status;                    // the exit status
  std::uint64_t stepsCompleted;  // steps whose rows were written
};

// Sizes call with a host record, 101, 117, one 104 per step of `options.width` rows, 107.
// Writes the table to `output` as steps complete, the host's warnings and error to standard
// error, the error followed by a line naming where it came. A step that ends with an error
// status writes no row and no later step runs. A bad input row throws SetupError, once the
// block has been terminated; when rows went to standard output already, its message says how
// many. `inputBytes`: the input's size for the progress line, 0 when not known.
SimulationResult simulate(const LoadedModule& module, const RunnerOptions& options,
                          CsvRecordReader& records, TrajectoryReader& trajectory,
                          OutputFile& output, std::uint64_t inputBytes);

}  // namespace standin::runner
