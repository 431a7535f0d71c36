#include "platform/runner/csv_records.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/runner/message_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 16;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Bytes that end the fast scan through a field's text.
constexpr std::array<bool, 256> stopTable(const char* stops) {
  std::array<bool, 256> table{};
  for (const char* s = stops; *s != '\0'; ++s) table[static_cast<unsigned char>(*s)] = true;
  table[0] = true;
  return table;
}
constexpr std::array<bool, 256> kUnquotedStops = stopTable(",\n\r\"");
constexpr std::array<bool, 256> kQuotedStops = stopTable("\n\"");

bool isBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

CsvRecordReader::CsvRecordReader(int fd, std::string sourceName)
    : fd_(fd), sourceName_(std::move(sourceName)), buffer_(kBufferBytes) {
  pos_ = end_ = buffer_.data();
}

CsvRecordReader::CsvRecordReader(std::string_view text, std::string sourceName)
    : sourceName_(std::move(sourceName)), pos_(text.data()), end_(text.data() + text.size()) {
  bytesRead_ = text.size();
}

std::string CsvRecordReader::fieldLabel(std::size_t field) const {
  if (field < columnNames_.size()) return "column " + quotedForMessage(columnNames_[field]);
  return "field " + std::to_string(field + 1);
}

void CsvRecordReader::fail(std::size_t line, const std::string& problem) const {
  throw SetupError(sourceName_ + ":" + std::to_string(line) + ": " + problem);
}

bool CsvRecordReader::refill() {
  if (fd_ < 0) return false;
  for (;;) {
    const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
    if (count > 0) {
      pos_ = buffer_.data();
      end_ = pos_ + count;
      bytesRead_ += static_cast<std::uint64_t>(count);
      return true;
    }
    if (count == 0) return false;
    if (errno != EINTR) {
      throw SetupError("cannot read " + sourceName_ + ": " + std::strerror(errno));
    }
  }
}

void CsvRecordReader::skipBlanks() {
  while (isBlank(peek())) text_ += *pos_++;
}

// A byte order mark is how some editors begin a UTF-8 file; it is no part of the header.
// One of UTF-16 would have every other byte NUL: it is named instead.
void CsvRecordReader::skipByteOrderMark() {
  if ((peek() == 0xFF || peek() == 0xFE) && end_ - pos_ >= 2 &&
      static_cast<unsigned char>(pos_[1]) == (0xFF ^ 0xFE ^ static_cast<unsigned char>(*pos_))) {
    fail(1, "the file starts with a UTF-16 byte order mark (save it as UTF-8)");
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (peek() != static_cast<unsigned char>(kByteOrderMark[k])) {
      text_.append(kByteOrderMark, k);  // a cut mark is text of the first field
      return;
    }
    ++pos_;
  }
}

CsvRecordReader::Stop CsvRecordReader::readUnquoted(std::size_t field) {
  for (;;) {
    const char* p = pos_;
    while (p < end_ && !kUnquotedStops[static_cast<unsigned char>(*p)]) ++p;
    text_.append(pos_, p);
    pos_ = p;
    if (pos_ == end_) {
      if (refill()) continue;
      return Stop::End;
    }
    switch (*pos_) {
      case ',':
        ++pos_;
        return Stop::Comma;
      case '\n':
        ++pos_;
        ++line_;
        return Stop::LineEnd;
      case '\r':
        ++pos_;
        if (peek() == '\n') {
          ++pos_;
          ++line_;
          return Stop::LineEnd;
        }
        text_ += '\r';
        break;
      case '\0':
        fail(line_, "a NUL byte in " + fieldLabel(field));
      default:  // a quote inside an unquoted field is text
        text_ += *pos_++;
    }
  }
}

CsvRecordReader::Stop CsvRecordReader::readQuoted(std::size_t field) {
  const std::size_t openedOn = line_;
  for (;;) {
    const char* p = pos_;
    while (p < end_ && !kQuotedStops[static_cast<unsigned char>(*p)]) ++p;
    text_.append(pos_, p);
    pos_ = p;
    if (pos_ == end_) {
      if (refill()) continue;
      fail(openedOn, "the quote opening " + fieldLabel(field) + " is never closed");
    }
    const char c = *pos_++;
    if (c == '\0') fail(line_, "a NUL byte in " + fieldLabel(field));
    if (c == '\n') {
      ++line_;
      text_ += '\n';
      continue;
    }
    if (peek() != '"') break;  // the closing quote; two quotes are one quote of the text
    text_ += *pos_++;
  }
  while (isBlank(peek())) ++pos_;
  const int c = peek();
  if (c == ',' || c == '\n' || c == '\r' || c == kEnd) return readUnquoted(field);
  const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
  fail(line_, "text after the closing quote of " + fieldLabel(field) + ": " +
                  quotedForMessage(rest.substr(0, rest.find('\n'))));
}

bool CsvRecordReader::next(CsvRecord& record) {
  // Blank lines and comments are skipped whole, so a quote in a comment opens nothing.
  for (;;) {
    text_.clear();
    ends_.clear();
    if (!started_) {
      started_ = true;
      skipByteOrderMark();
    }
    record.line = line_;
    skipBlanks();
    const int c = peek();
    const bool onlyBlanks = text_.find_first_not_of(" \t") == std::string::npos;
    if (c == kEnd) {
      if (onlyBlanks) return false;
      break;
    }
    if (c == '#' && onlyBlanks) {
      while (peek() != kEnd && *pos_++ != '\n') {
      }
      ++line_;
      continue;
    }
    if (c == '\n' || c == '\r') {
      const Stop stop = readUnquoted(0);
      if (stop != Stop::Comma && text_.find_first_not_of(" \t") == std::string::npos) {
        if (stop == Stop::End) return false;
        continue;
      }
      // A lone carriage return is text of the first field.
      ends_.push_back(text_.size());
      return finishRecord(record, stop);
    }
    break;
  }
  return finishRecord(record, readField(0));
}

CsvRecordReader::Stop CsvRecordReader::readField(std::size_t field) {
  const std::size_t start = ends_.empty() ? 0 : ends_.back();
  Stop stop;
  // Blanks before an opening quote are layout, not text.
  if (peek() == '"' && text_.find_first_not_of(" \t", start) == std::string::npos) {
    text_.resize(start);
    ++pos_;
    stop = readQuoted(field);
  } else {
    stop = readUnquoted(field);
  }
  ends_.push_back(text_.size());
  return stop;
}

bool CsvRecordReader::finishRecord(CsvRecord& record, Stop stop) {
  while (stop == Stop::Comma) {
    skipBlanks();
    stop = readField(ends_.size());
  }
  record.fields.clear();
  std::size_t start = 0;
  for (const std::size_t end : ends_) {
    record.fields.emplace_back(text_.data() + start, end - start);
    start = end;
  }
  return true;
}

}  // namespace standin::runner
