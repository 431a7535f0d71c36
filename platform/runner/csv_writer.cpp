#include "platform/runner/csv_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/runner/output_file.h"

namespace standin::runner {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 18;
// Before the pass-through columns: two indices of 20 digits, up to three numbers of at most 24
// characters and their commas, with room to spare; gravity makes its own room after them.
constexpr std::size_t kLongestNumbers = 2 * 20 + 4 * 24 + 6;

}  // namespace

CsvWriter::CsvWriter(int fd, std::string name, bool withLongitude, std::string passThroughHeader)
    : fd_(fd),
      name_(std::move(name)),
      withLongitude_(withLongitude),
      passThroughHeader_(std::move(passThroughHeader)),
      buffer_(kBufferBytes) {}

void CsvWriter::header() {
  put(std::string_view(withLongitude_ ? "step,element,h,lat,lon" : "step,element,h,lat"));
  put(passThroughHeader_);
  put(std::string_view(",gravity\n"));
}

void CsvWriter::row(std::uint64_t step, std::size_t element, double height, double latitude,
                    double longitude, std::string_view passThrough, double gravity) {
  makeRoom(kLongestNumbers);
  put(step);
  put(',');
  put(std::uint64_t{element});
  put(',');
  put(height);
  put(',');
  put(latitude);
  if (withLongitude_) {
    put(',');
    put(longitude);
  }
  if (!passThrough.empty()) put(passThrough);
  makeRoom(26);
  put(',');
  put(gravity);
  put('\n');
  ++rows_;
}

void CsvWriter::flush() {
  const std::size_t count = std::exchange(used_, 0);
  writeAll(fd_, name_, std::string_view(buffer_.data(), count));
}

void CsvWriter::makeRoom(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) flush();
}

// A text longer than the buffer goes through it in pieces.
void CsvWriter::put(std::string_view text) {
  while (!text.empty()) {
    makeRoom(1);
    const std::size_t piece = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), piece);
    used_ += piece;
    text.remove_prefix(piece);
  }
}

// std::to_chars without a precision writes the shortest text that reads back to `value`. It
// writes a NaN with its sign bit, which depends on the input and on how the arithmetic made it;
// a NaN carries no sign a reader could use, so every one is written alike.
void CsvWriter::put(double value) {
  if (std::isnan(value)) {
    std::memcpy(buffer_.data() + used_, "nan", 3);
    used_ += 3;
    return;
  }
  char* first = buffer_.data() + used_;
  used_ = static_cast<std::size_t>(
      std::to_chars(first, buffer_.data() + buffer_.size(), value).ptr - buffer_.data());
}

void CsvWriter::put(std::uint64_t value) {
  char* first = buffer_.data() + used_;
  used_ = static_cast<std::size_t>(
      std::to_chars(first, buffer_.data() + buffer_.size(), value).ptr - buffer_.data());
}

}  // namespace standin::runner
