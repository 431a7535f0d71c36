// Where the trajectory table comes from: a file, standard input or the embedded default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/runner/csv_records.h"

namespace standin::runner {

// The input's records and what the progress line needs to know of it.
struct TrajectorySource {
  std::unique_ptr<CsvRecordReader> records;
  std::uint64_t bytes = 0;  // the size of a regular file, else 0
  bool live = false;        // rows come as another program writes them: a pipe, a terminal
  int fd = -1;              // a file opened here, closed with the source
  TrajectorySource() = default;
  TrajectorySource(TrajectorySource&& other) noexcept;
  TrajectorySource& operator=(TrajectorySource&&) = delete;
  ~TrajectorySource();
};

// `path`, standard input for `-`, or the embedded default trajectory when there is no path
// (saying so on standard error). Throws SetupError when the file cannot be opened.
TrajectorySource openTrajectory(const std::optional<std::string>& path);

// The INPUT a run reads: `path` when given; without it `-` when standard input is a pipe or a
// regular file, as filters read (`cat f.csv | ellipsofield-sim`), else none (a terminal,
// /dev/null, a closed descriptor: the embedded default).
std::optional<std::string> inputToRead(const std::optional<std::string>& path);

// A climb from sea level to 20 km over a few latitudes and longitudes, every value inside the
// block's valid range; heights in the unit system's length unit.
const char* defaultTrajectory();

}  // namespace standin::runner
