// The result table, written through one large buffer: a header, then one row per element.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace standin::runner {

class CsvWriter {
 public:
  // `withLongitude`: the table has a lon column (close approximation and exact methods).
  CsvWriter(std::FILE* stream, bool withLongitude);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  void header();
  // Numbers as %.17g writes them, so that every double reads back to the same bits.
  // `longitude` is ignored for a table without the lon column.
  void row(std::size_t step, std::size_t element, double height, double latitude,
           double longitude, double gravity);
  // Hands what the buffer holds to the stream; write errors stay on the stream (ferror).
  void flush();

 private:
  void makeRoom(std::size_t bytes);
  void put(double value);
  void put(std::size_t value);
  void put(char c) { buffer_[used_++] = c; }

  std::FILE* stream_;
  bool withLongitude_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace standin::runner
