// The trajectory cut into simulation steps.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/block_engine.h"
#include "platform/runner/csv_input.h"

namespace standin::runner {

// Rows taken `width` at a time, in order; a last shorter group is one shorter step. Steps
// carry longitudes only when the columns do.
std::vector<StepSignals> splitIntoSteps(const InputColumns& columns, std::size_t width);

}  // namespace standin::runner
