// The result table, written to a file descriptor through one large buffer: a header, then one row
// per element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin::runner {

class CsvWriter {
 public:
  // `withLongitude`: the table has a lon column (close approximation and exact methods).
  // `passThroughHeader`: the names of the columns that pass through, each after a comma.
  // `name` is the output's name in messages.
  CsvWriter(int fd, std::string name, bool withLongitude, std::string passThroughHeader);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  void header();
  // Numbers as the shortest text that reads back to the same double, every NaN as `nan`.
  // `longitude` is ignored for a table without the lon column; `passThrough` is written as
  // it is.
  void row(std::uint64_t step, std::size_t element, double height, double latitude,
           double longitude, std::string_view passThrough, double gravity);
  // Writes what the buffer holds; throws SetupError when the file refuses it.
  void flush();
  std::uint64_t rowsWritten() const { return rows_; }

 private:
  void makeRoom(std::size_t bytes);
  void put(std::string_view text);
  void put(double value);
  void put(std::uint64_t value);
  void put(char c) { buffer_[used_++] = c; }

  int fd_;
  std::string name_;
  bool withLongitude_;
  std::string passThroughHeader_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t rows_ = 0;
};

}  // namespace standin::runner
