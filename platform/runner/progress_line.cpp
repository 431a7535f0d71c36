/*
 * Draws one status line on standard error and rewrites it in place. update passes three gates, the
 * terminal flag, the row count and the clock, before it draws, and clear wipes the line only when
 * one has been drawn.
 */
#include "platform/runner/progress_line.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>

namespace standin::runner {
namespace {

// The clock is read once per this many rows, so that narrow steps pay almost nothing.
constexpr std::uint64_t kRowsBetweenLooks = 4096;

}  // namespace

ProgressLine::ProgressLine(std::uint64_t totalBytes)
    : terminal_(::isatty(STDERR_FILENO) == 1),
      totalBytes_(totalBytes),
      start_(Clock::now()),
      nextDraw_(start_ + std::chrono::seconds(1)) {}

void ProgressLine::update(std::uint64_t rows, std::uint64_t bytesRead) {
  // `rows` is the running total and must not fall, since the unsigned difference would wrap to a
  // huge number. At one row per step the clock is first read at row 4096.
  if (!terminal_ || rows - rowsAtLastLook_ < kRowsBetweenLooks) return;
  rowsAtLastLook_ = rows;
  const Clock::time_point now = Clock::now();
  if (now < nextDraw_) return;
  nextDraw_ = now + std::chrono::milliseconds(250);
  const double seconds = std::chrono::duration<double>(now - start_).count();
  if (totalBytes_ > 0) {
    std::fprintf(stderr, "\rellipsofield-sim: %" PRIu64 " rows, %.0f%% of the input, %.0f s\033[K",
                 rows, 100.0 * static_cast<double>(bytesRead) / static_cast<double>(totalBytes_),
                 seconds);
  } else {
    std::fprintf(stderr, "\rellipsofield-sim: %" PRIu64 " rows, %.0f s\033[K", rows, seconds);
  }
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace standin::runner
