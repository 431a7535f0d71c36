#include "platform/runner/csv_records.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/runner/message_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Bytes that end the fast scan through a field's text.
constexpr std::array<bool, 256> stopTable(const char* stops) {
  std::array<bool, 256> table{};
  for (const char* s = stops; *s != '\0'; ++s) table[static_cast<unsigned char>(*s)] = true;
  table[0] = true;
  return table;
}
constexpr std::array<bool, 256> kUnquotedStops = stopTable(",\n\r\"");
constexpr std::array<bool, 256> kQuotedStops = stopTable("\n\r\"");
constexpr std::array<bool, 256> kLineEnds = stopTable("\n\r");

bool isBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

CsvRecordReader::CsvRecordReader(int fd, std::string sourceName, std::size_t readBytes)
    : fd_(fd), sourceName_(std::move(sourceName)), buffer_(std::max<std::size_t>(readBytes, 1)) {
  pos_ = end_ = buffer_.data();
}

CsvRecordReader::CsvRecordReader(std::string_view text, std::string sourceName)
    : sourceName_(std::move(sourceName)), pos_(text.data()), end_(text.data() + text.size()) {
  bytesRead_ = text.size();
}

void CsvRecordReader::setColumnNames(const CsvRecord& header) {
  namesText_.clear();
  nameEnds_.clear();
  nameEnds_.reserve(header.fields.size());
  for (const std::string_view name : header.fields) {
    namesText_ += name;
    nameEnds_.push_back(static_cast<std::uint32_t>(namesText_.size()));
  }
}

std::string CsvRecordReader::fieldLabel(std::size_t field) const {
  if (field < nameEnds_.size()) {
    const CsvFields names(namesText_.data(), nameEnds_.data(), nameEnds_.size());
    return "column " + quotedForMessage(trimmed(names[field]));
  }
  return "field " + std::to_string(field + 1);
}

void CsvRecordReader::fail(std::size_t line, const std::string& problem) const {
  throw SetupError(sourceName_ + ":" + std::to_string(line) + ": " + problem);
}

bool CsvRecordReader::refill() {
  if (fd_ < 0) return false;
  if (beforeRead_) beforeRead_();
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

// Every byte of a record's text comes through here, so no record outgrows the limit.
void CsvRecordReader::appendText(const char* first, const char* last) {
  const auto count = static_cast<std::size_t>(last - first);
  if (count > kMaxRecordBytes - text_.size()) {
    fail(recordLine_, "the record starting on this line is longer than " +
                          std::to_string(kMaxRecordBytes) +
                          " bytes, the most one record may hold (is it a CSV table?)");
  }
  text_.append(first, count);
}

void CsvRecordReader::endField() {
  if (ends_.size() == kMaxRecordFields) {
    fail(recordLine_, "the record starting on this line has more than " +
                          std::to_string(kMaxRecordFields) +
                          " fields, the most one record may have (is it a CSV table?)");
  }
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void CsvRecordReader::skipBlanks() {
  while (isBlank(peek())) {
    appendText(pos_, pos_ + 1);
    ++pos_;
  }
}

// LF, CRLF and a lone CR (as old spreadsheet exports end their lines) each end one line.
void CsvRecordReader::consumeLineEnd() {
  if (*pos_++ == '\r' && peek() == '\n') ++pos_;
  ++line_;
}

// A comment is skipped as it comes; until the first record its start is kept.
void CsvRecordReader::skipComment() {
  const bool keep = !recordGiven_;
  if (keep) {
    comment_.text.clear();
    comment_.line = line_;
  }
  ++pos_;  // the '#'
  for (;;) {
    const char* p = pos_;
    while (p < end_ && !kLineEnds[static_cast<unsigned char>(*p)]) ++p;
    if (keep) {
      const std::size_t room = kKeptCommentBytes - comment_.text.size();
      comment_.text.append(pos_, std::min(room, static_cast<std::size_t>(p - pos_)));
    }
    pos_ = p;
    if (pos_ < end_ && *pos_ != '\0') {
      consumeLineEnd();
      return;
    }
    if (pos_ < end_) {  // a NUL byte: comment text like any other
      ++pos_;
      continue;
    }
    if (!refill()) return;
  }
}

// A byte order mark is how some editors begin a UTF-8 file; it is no part of the header.
// One of UTF-16 would have every other byte NUL: it is named instead.
void CsvRecordReader::skipByteOrderMark() {
  const int first = peek();
  if (first == 0xFF || first == 0xFE) {  // the second byte may come in a later read
    ++pos_;
    if (peek() == (0xFF ^ 0xFE ^ first)) {
      fail(1, "the file starts with a UTF-16 byte order mark (save it as UTF-8)");
    }
    text_ += static_cast<char>(first);  // text of the first field
    return;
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
    appendText(pos_, p);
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
      case '\r':
        consumeLineEnd();
        return Stop::LineEnd;
      case '\0':
        fail(line_, "a NUL byte in " + fieldLabel(field));
      default:  // a quote inside an unquoted field is text
        appendText(pos_, pos_ + 1);
        ++pos_;
    }
  }
}

CsvRecordReader::Stop CsvRecordReader::readQuoted(std::size_t field) {
  const std::size_t openedOn = line_;
  for (;;) {
    const char* p = pos_;
    while (p < end_ && !kQuotedStops[static_cast<unsigned char>(*p)]) ++p;
    appendText(pos_, p);
    pos_ = p;
    if (pos_ == end_) {
      if (refill()) continue;
      fail(openedOn, "the quote opening " + fieldLabel(field) + " is never closed");
    }
    const char c = *pos_;
    if (c == '\0') fail(line_, "a NUL byte in " + fieldLabel(field));
    if (c == '\n' || c == '\r') {  // a line break of the text, kept as it is written
      appendText(pos_, pos_ + 1);
      ++pos_;
      if (c == '\r' && peek() == '\n') {
        appendText(pos_, pos_ + 1);
        ++pos_;
      }
      ++line_;
      continue;
    }
    ++pos_;
    if (peek() != '"') break;  // the closing quote; two quotes are one quote of the text
    appendText(pos_, pos_ + 1);
    ++pos_;
  }
  while (isBlank(peek())) ++pos_;
  const int c = peek();
  if (c == ',' || c == '\n' || c == '\r' || c == kEnd) return readUnquoted(field);
  // The rest of the line, however the reads cut it.
  std::string rest;
  for (int next = peek();
       next != kEnd && next != '\n' && next != '\r' && rest.size() < kMaxRecordBytes;
       next = peek()) {
    rest += *pos_++;
  }
  fail(line_,
       "text after the closing quote of " + fieldLabel(field) + ": " + quotedForMessage(rest));
}

bool CsvRecordReader::next(CsvRecord& record) {
  // Blank lines and comments are skipped whole, so a quote in a comment opens nothing.
  for (;;) {
    text_.clear();
    ends_.clear();
    recordLine_ = line_;
    if (!started_) {
      started_ = true;
      skipByteOrderMark();
    }
    skipBlanks();
    const int c = peek();
    const bool onlyBlanks = text_.find_first_not_of(" \t") == std::string::npos;
    if (c == kEnd) {
      if (onlyBlanks) return false;
      break;
    }
    if (!onlyBlanks) break;
    if (c == '#') {
      skipComment();
      continue;
    }
    if (c == '\n' || c == '\r') {
      consumeLineEnd();
      continue;
    }
    break;
  }
  record.line = recordLine_;
  recordGiven_ = true;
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
  endField();
  return stop;
}

bool CsvRecordReader::finishRecord(CsvRecord& record, Stop stop) {
  while (stop == Stop::Comma) {
    skipBlanks();
    stop = readField(ends_.size());
  }
  record.fields = CsvFields(text_.data(), ends_.data(), ends_.size());
  return true;
}

}  // namespace standin::runner
