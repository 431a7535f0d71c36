#include "platform/runner/csv_writer.h"

#include <charconv>
#include <cstring>

namespace standin::runner {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
// Two indices of 20 digits, four numbers of at most 24 characters, commas and a newline.
constexpr std::size_t kLongestRow = 2 * 20 + 4 * 24 + 6;

}  // namespace

CsvWriter::CsvWriter(std::FILE* stream, bool withLongitude)
    : stream_(stream), withLongitude_(withLongitude), buffer_(kBufferBytes) {}

void CsvWriter::header() {
  const char* text =
      withLongitude_ ? "step,element,h,lat,lon,gravity\n" : "step,element,h,lat,gravity\n";
  const std::size_t length = std::strlen(text);
  makeRoom(length);
  std::memcpy(buffer_.data() + used_, text, length);
  used_ += length;
}

void CsvWriter::row(std::size_t step, std::size_t element, double height, double latitude,
                    double longitude, double gravity) {
  makeRoom(kLongestRow);
  put(step);
  put(',');
  put(element);
  put(',');
  put(height);
  put(',');
  put(latitude);
  put(',');
  if (withLongitude_) {
    put(longitude);
    put(',');
  }
  put(gravity);
  put('\n');
}

void CsvWriter::flush() {
  std::fwrite(buffer_.data(), 1, used_, stream_);
  used_ = 0;
}

void CsvWriter::makeRoom(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) flush();
}

// std::to_chars with general format and a precision writes what printf's %.17g writes, without
// printf's per-call cost.
void CsvWriter::put(double value) {
  char* first = buffer_.data() + used_;
  used_ = static_cast<std::size_t>(
      std::to_chars(first, buffer_.data() + buffer_.size(), value, std::chars_format::general, 17)
          .ptr -
      buffer_.data());
}

void CsvWriter::put(std::size_t value) {
  char* first = buffer_.data() + used_;
  used_ = static_cast<std::size_t>(
      std::to_chars(first, buffer_.data() + buffer_.size(), value).ptr - buffer_.data());
}

}  // namespace standin::runner
