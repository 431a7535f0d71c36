// CSV records as users' tools write them: fields split at commas, quoted fields holding
// commas, doubled quotes and line breaks, CRLF or LF line ends, a UTF-8 byte order mark at
// the start. Read as they come, so memory holds one record, not the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin::runner {

struct CsvRecord {
  std::vector<std::string_view> fields;  // unquoted; valid until the next read
  std::size_t line = 0;                  // the line the record starts on, from 1
};

class CsvRecordReader {
 public:
  // Reads the file descriptor `fd` (not closed here) as it comes, for files and pipes.
  CsvRecordReader(int fd, std::string sourceName);
  // Reads `text`, which must outlive the reader.
  CsvRecordReader(std::string_view text, std::string sourceName);
  CsvRecordReader(const CsvRecordReader&) = delete;
  CsvRecordReader& operator=(const CsvRecordReader&) = delete;

  // The next record, skipping blank lines and lines whose first non-blank character is `#`.
  // Returns false at the end. Throws SetupError naming FILE:LINE and the field for a NUL
  // byte, a quote left open, text after a closing quote, or a read error.
  bool next(CsvRecord& record);

  // Names the fields in messages once the header is known: "column 'lat'", not "field 2".
  void setColumnNames(std::vector<std::string> names) { columnNames_ = std::move(names); }
  std::string fieldLabel(std::size_t field) const;

  const std::string& sourceName() const { return sourceName_; }
  std::uint64_t bytesRead() const { return bytesRead_; }

  [[noreturn]] void fail(std::size_t line, const std::string& problem) const;

 private:
  enum class Stop { Comma, LineEnd, End };
  static constexpr int kEnd = -1;
  int peek() { return pos_ < end_ || refill() ? static_cast<unsigned char>(*pos_) : kEnd; }
  bool refill();
  void skipByteOrderMark();
  void skipBlanks();
  // Each reads the rest of field `field` into text_ and consumes what ends it.
  Stop readField(std::size_t field);
  Stop readUnquoted(std::size_t field);
  Stop readQuoted(std::size_t field);
  bool finishRecord(CsvRecord& record, Stop stop);

  int fd_ = -1;
  std::string sourceName_;
  std::vector<char> buffer_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool started_ = false;
  std::uint64_t bytesRead_ = 0;
  std::size_t line_ = 1;
  std::string text_;                // the current record's fields, one after another
  std::vector<std::size_t> ends_;   // where each field ends in text_
  std::vector<std::string> columnNames_;
};

}  // namespace standin::runner
