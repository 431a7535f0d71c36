// CSV records as users' tools write them: fields split at commas, quoted fields holding
// commas, doubled quotes and line breaks, CRLF, LF or lone CR line ends, a UTF-8 byte order
// mark at the start. Read as they come, so memory holds one record, not the file: its text
// once and four bytes per field for where each field ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace standin::runner {

// The most text one record may hold and the most fields it may have. A trajectory row is a
// few dozen bytes; a spreadsheet writes at most 16,384 columns. The limits leave room for any
// table a user keeps, and bound the memory of one record (and of --width of them) when the
// input is not what it seems: a file of commas, or one line with no line end.
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxRecordFields = 65536;

// The fields of one record: views into its text, made when asked for.
class CsvFields {
 public:
  CsvFields() = default;
  CsvFields(const char* text, const std::uint32_t* ends, std::size_t count)
      : text_(text), ends_(ends), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t k) const {
    const std::uint32_t start = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_ + start, ends_[k] - start);
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator(const CsvFields* fields, std::size_t k) : fields_(fields), k_(k) {}
    std::string_view operator*() const { return (*fields_)[k_]; }
    Iterator& operator++() {
      ++k_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return k_ == other.k_; }
    bool operator!=(const Iterator& other) const { return k_ != other.k_; }

   private:
    const CsvFields* fields_;
    std::size_t k_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }

 private:
  const char* text_ = nullptr;
  const std::uint32_t* ends_ = nullptr;
  std::size_t count_ = 0;
};

// `text` without the spaces and tabs around it: a column name as the header means it.
std::string_view trimmed(std::string_view text);

struct CsvRecord {
  CsvFields fields;      // unquoted; valid until the next read
  std::size_t line = 0;  // the line the record starts on, from 1
};

// A comment line, kept while the header is still to come: a header a tool wrote after `# `
// is found there.
struct CsvComment {
  std::string text;  // after the `#`, at most kKeptCommentBytes of it
  std::size_t line = 0;
};

class CsvRecordReader {
 public:
  static constexpr std::size_t kDefaultReadBytes = std::size_t{1} << 16;
  static constexpr std::size_t kKeptCommentBytes = 4096;

  // Reads the file descriptor `fd` (not closed here) as it comes, for files and pipes, at
  // most `readBytes` at a time.
  CsvRecordReader(int fd, std::string sourceName, std::size_t readBytes = kDefaultReadBytes);
  // Reads `text`, which must outlive the reader.
  CsvRecordReader(std::string_view text, std::string sourceName);
  CsvRecordReader(const CsvRecordReader&) = delete;
  CsvRecordReader& operator=(const CsvRecordReader&) = delete;

  // The next record, skipping blank lines and lines whose first non-blank character is `#`.
  // Returns false at the end. Throws SetupError naming FILE:LINE and the field for a NUL
  // byte, a quote left open, text after a closing quote, a record over kMaxRecordBytes or
  // kMaxRecordFields, or a read error.
  bool next(CsvRecord& record);

  // Names the fields in messages once the header is known: "column 'lat'", not "field 2".
  // The header's text is copied; `header` may go.
  void setColumnNames(const CsvRecord& header);
  std::string fieldLabel(std::size_t field) const;

  // Called before each read of the descriptor, which may wait for a writer: a live feed's
  // results written so far go out before it.
  void setBeforeRead(std::function<void()> beforeRead) { beforeRead_ = std::move(beforeRead); }

  // The comment line last skipped before the first record, if any (line 0: none).
  const CsvComment& commentBeforeFirstRecord() const { return comment_; }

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
  void skipComment();
  // Consumes a line end whose first byte (CR or LF) is at pos_.
  void consumeLineEnd();
  // Each reads the rest of field `field` into text_ and consumes what ends it.
  Stop readField(std::size_t field);
  Stop readUnquoted(std::size_t field);
  Stop readQuoted(std::size_t field);
  void appendText(const char* first, const char* last);
  void endField();
  bool finishRecord(CsvRecord& record, Stop stop);

  int fd_ = -1;
  std::function<void()> beforeRead_;
  std::string sourceName_;
  std::vector<char> buffer_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool started_ = false;
  bool recordGiven_ = false;
  std::uint64_t bytesRead_ = 0;
  std::size_t line_ = 1;
  std::size_t recordLine_ = 1;
  std::string text_;                 // the current record's fields, one after another
  std::vector<std::uint32_t> ends_;  // where each field ends in text_
  std::string namesText_;            // the header's fields and where they end
  std::vector<std::uint32_t> nameEnds_;
  CsvComment comment_;
};

}  // namespace standin::runner
