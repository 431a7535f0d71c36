// One block's whole life over the trajectory, as the host drives it.
#pragma once

#include <cstdio>

#include "platform/block_engine.h"
#include "platform/runner/csv_input.h"
#include "platform/runner/runner_options.h"

namespace standin::runner {

// Sizes call with a host record, 101, 117, one 104 per step of `options.width` elements,
// 107. Writes the table to `out` as steps complete and the host's warnings and error to
// standard error. A step that ends with an error status writes no row and no later step
// runs. Returns the exit status.
int simulate(const LoadedModule& module, const RunnerOptions& options,
             const InputColumns& columns, std::FILE* out);

}  // namespace standin::runner
