// A line on standard error that tells how far a long run has come, when a person watches.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace standin::runner {

class ProgressLine {
 public:
  // `totalBytes`: the input's size when known (a regular file), else 0.
  explicit ProgressLine(std::uint64_t totalBytes);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shown only when standard error is a terminal and the run has lasted over a second;
  // redrawn a few times a second.
  void update(std::uint64_t rows, std::uint64_t bytesRead);
  // Removes the line, so that a message after it starts on a clean line.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool terminal_;
  std::uint64_t totalBytes_;
  Clock::time_point start_;
  Clock::time_point nextDraw_;
  std::uint64_t rowsAtLastLook_ = 0;
  bool shown_ = false;
};

}  // namespace standin::runner
