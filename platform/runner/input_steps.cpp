/*
 * Cuts all columns at the same rows, so the signals of a step stay aligned.
 */
#include "platform/runner/input_steps.h"

#include <algorithm>

namespace standin::runner {
namespace {

std::vector<double> slice(const std::vector<double>& column, std::size_t first,
                          std::size_t count) {
  // An absent longitude column gives each step an empty one.
  if (column.empty()) return {};
  const auto begin = column.begin() + static_cast<std::ptrdiff_t>(first);
  return std::vector<double>(begin, begin + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

std::vector<StepSignals> splitIntoSteps(const InputColumns& columns, std::size_t width) {
  std::vector<StepSignals> steps;
  // Rounds up, and needs a nonzero `width`: 10 rows at width 4 give 13 / 4 = 3 steps, the last of
  // 2 rows.
  steps.reserve((columns.size() + width - 1) / width);
  for (std::size_t first = 0; first < columns.size(); first += width) {
    const std::size_t count = std::min(width, columns.size() - first);
    steps.push_back({slice(columns.heights, first, count), slice(columns.latitudes, first, count),
                     slice(columns.longitudes, first, count)});
  }
  return steps;
}

}  // namespace standin::runner
