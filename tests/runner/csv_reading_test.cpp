// The runner's text pieces: CSV records from memory and from a pipe that hands over one byte
// at a time (every field, quote and line end then straddles a read), numbers as strtod reads
// them, fields in messages and fields written back as CSV.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/runner/csv_records.h"
#include "platform/runner/csv_text.h"
#include "platform/runner/message_text.h"
#include "platform/runner/number_text.h"
#include "platform/runner/runner_error.h"

namespace {

using namespace standin::runner;

// A literal with NUL bytes in it, whole.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct ReadRecord {
  std::vector<std::string> fields;
  std::size_t line;
  bool operator==(const ReadRecord& other) const {
    return fields == other.fields && line == other.line;
  }
};

// Failures show the records as line: [fields].
void PrintTo(const ReadRecord& record, std::ostream* out) {
  *out << record.line << ": [";
  for (std::size_t k = 0; k < record.fields.size(); ++k) {
    *out << (k > 0 ? ", " : "") << testing::PrintToString(record.fields[k]);
  }
  *out << "]";
}

std::vector<ReadRecord> readAll(CsvRecordReader& reader) {
  std::vector<ReadRecord> records;
  CsvRecord record;
  while (reader.next(record)) {
    records.push_back({std::vector<std::string>(record.fields.begin(), record.fields.end()),
                       record.line});
  }
  return records;
}

std::vector<ReadRecord> readFromMemory(const std::string& text) {
  CsvRecordReader reader(std::string_view(text), "t.csv");
  return readAll(reader);
}

// The same text through a pipe, written one byte per write so every read returns one byte.
std::vector<ReadRecord> readFromTrickle(const std::string& text) {
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  std::thread writer([&] {
    for (const char c : text) {
      if (write(ends[1], &c, 1) != 1) break;
      usleep(10);
    }
    close(ends[1]);
  });
  std::vector<ReadRecord> records;
  try {
    CsvRecordReader reader(ends[0], "t.csv");
    records = readAll(reader);
  } catch (...) {
    writer.join();
    close(ends[0]);
    throw;
  }
  writer.join();
  close(ends[0]);
  return records;
}

std::string errorOf(const std::string& text, bool trickle = false) {
  try {
    trickle ? readFromTrickle(text) : readFromMemory(text);
  } catch (const SetupError& error) {
    return error.what();
  }
  return "";
}

TEST(CsvRecords, QuotesLineBreaksCrlfBomBlankAndCommentLines) {
  const std::string text =
      "\xEF\xBB\xBFh,lat, \"a,b\" \r\n"
      "\r\n"
      "  # a comment with \"a quote\r\n"
      "1,\"say \"\"hi\"\"\n2nd line\",x\"y\r\n"
      "   \n"
      " 3 ,,\"\"\n"
      "4,5,\"last, unterminated line\"";
  const std::vector<ReadRecord> expected = {
      {{"h", "lat", "a,b"}, 1},
      {{"1", "say \"hi\"\n2nd line", "x\"y"}, 4},
      {{" 3 ", "", ""}, 7},
      {{"4", "5", "last, unterminated line"}, 8}};
  EXPECT_EQ(readFromMemory(text), expected);
  EXPECT_EQ(readFromTrickle(text), expected);
}

// LF, CRLF and a lone CR each end one line, outside quotes and, kept as text, inside them.
TEST(CsvRecords, LoneCarriageReturnsEndLines) {
  // text | records
  const std::vector<std::pair<std::string, std::vector<ReadRecord>>> cases = {
      {"h,lat\r1,2\r\r3,4", {{{"h", "lat"}, 1}, {{"1", "2"}, 2}, {{"3", "4"}, 4}}},
      {"h\r# note \"\r \r\n2\r", {{{"h"}, 1}, {{"2"}, 4}}},
      {"a,\"x\ry\"\rb,\"p\r\nq\"\r\nc", {{{"a", "x\ry"}, 1}, {{"b", "p\r\nq"}, 3}, {{"c"}, 5}}},
      {"a\n\r\nb\n\rc\r", {{{"a"}, 1}, {{"b"}, 3}, {{"c"}, 5}}}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readFromMemory(text), expected);
    EXPECT_EQ(readFromTrickle(text), expected);
  }
  EXPECT_EQ(errorOf("a\rb\r\"c\rd"), "t.csv:3: the quote opening field 1 is never closed");
}

// A record is refused past kMaxRecordBytes of text or kMaxRecordFields fields, at the line it
// starts on, before the reader holds more; up to them it is read.
TEST(CsvRecords, RecordsAreBoundedInSizeAndFields) {
  const std::string mostFields(kMaxRecordFields - 1, ',');
  const std::string mostBytes(kMaxRecordBytes, 'x');
  const std::vector<std::pair<std::string, std::size_t>> readable = {
      {"h\n" + mostFields + "\n", kMaxRecordFields}, {"h\n" + mostBytes + "\n", 1},
      {"h\n\"" + mostBytes + "\"\n", 1}};
  for (const auto& [text, fields] : readable) {
    const std::vector<ReadRecord> records = readFromMemory(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].fields.size(), fields);
  }
  const std::string tooManyFields =
      "t.csv:2: the record starting on this line has more than 65536 fields, the most one "
      "record may have (is it a CSV table?)";
  const std::string tooLong =
      "t.csv:2: the record starting on this line is longer than 1048576 bytes, the most one "
      "record may hold (is it a CSV table?)";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"h\n" + mostFields + ",", tooManyFields},
      {"h\n" + std::string(10 * kMaxRecordFields, ','), tooManyFields},
      {"h\n" + mostBytes + "x\n", tooLong},
      {"h\n\"" + mostBytes + "\"\"\"\n", tooLong},
      {"h\n\"" + std::string(kMaxRecordBytes, '\n') + "\n\"", tooLong},
      {"h\n" + std::string(kMaxRecordBytes / 2, 'x') + "," + std::string(kMaxRecordBytes, ' '),
       tooLong}};
  for (const auto& [text, message] : refused) {
    EXPECT_EQ(errorOf(text), message);
  }
}

TEST(CsvRecords, BadBytesAndBrokenQuotesNameTheLineAndTheField) {
  // text | message
  const std::vector<std::pair<std::string, std::string>> cases = {
      {bytes("a,b\n1,2\0003\n"), "t.csv:2: a NUL byte in field 2"},
      {bytes("a,b\n\0001,2\n"), "t.csv:2: a NUL byte in field 1"},
      {"a,b\n1,\"2\n3\n4\n", "t.csv:2: the quote opening field 2 is never closed"},
      {"a,\"b\"c\n", "t.csv:1: text after the closing quote of field 2: 'c'"},
      {bytes("a,\"b\n\0\"\n"), "t.csv:2: a NUL byte in field 2"},
      {"\xFF\xFE" "a\n", "t.csv:1: the file starts with a UTF-16 byte order mark (save it as UTF-8)"},
      {"\xFE\xFF" "a\n", "t.csv:1: the file starts with a UTF-16 byte order mark (save it as UTF-8)"},
      {"a,\"b\" c,d,e\r\nf\n", "t.csv:1: text after the closing quote of field 2: 'c,d,e'"}};
  // However the reads cut the text, the message is the same.
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(errorOf(text), message);
    EXPECT_EQ(errorOf(text, true), message);
  }
  EXPECT_EQ(readFromTrickle("\xFF" "a\n\xFE\n"),
            (std::vector<ReadRecord>{{{"\xFF" "a"}, 1}, {{"\xFE"}, 2}}));
}

TEST(CsvRecords, FieldsAreNamedByTheirColumnsOnceTheHeaderIsKnown) {
  const std::string text("h,lat\n1,2\0\n", 11);
  CsvRecordReader reader{std::string_view(text), "t.csv"};
  CsvRecord record;
  ASSERT_TRUE(reader.next(record));
  reader.setColumnNames(record);
  try {
    reader.next(record);
    FAIL() << "no error";
  } catch (const SetupError& error) {
    EXPECT_STREQ(error.what(), "t.csv:2: a NUL byte in column 'lat'");
  }
}

TEST(CsvText, WrittenFieldsReadBackAsTheyWere) {
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines",
                                           " blank ", "", "cr\rlf", "#not a comment"};
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    appendCsvField(line, fields[k]);
  }
  line = "x\n" + line + "\n";  // a first record, so that the last field is not line-leading
  const std::vector<ReadRecord> records = readFromMemory(line);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].fields, fields);
}

// Every form is read as strtod reads it, bit for bit, whichever path takes it.
TEST(NumberText, ReadsWhatStrtodReadsAndNothingElse) {
  const char* const numbers[] = {"0",          "-0",         "6476.655",   "50.03",
                                 "+1.5",       "0x1p-1",     "-0X1.8P3",   "1e3",
                                 "2.5E+2",     "inf",        "-Infinity",  "nan",
                                 "1e999",      "1e-400",     "4.9e-324",   ".5",
                                 "5.",         " \t7 ",      "1.00000000000000011102230246251565404236316680908203125",
                                 "2.2250738585072011e-308"};
  for (const char* text : numbers) {
    SCOPED_TRACE(text);
    double value = 42.0;
    ASSERT_TRUE(parseWholeNumber(text, value));
    const double expected = std::strtod(text, nullptr);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value;
    }
  }
  const std::string withNul("1\0002", 3);
  for (const std::string& text : {std::string(""), std::string("  "), std::string("1x"),
                                  std::string("1e"), std::string("0x"), std::string("++1"),
                                  std::string("1 2"), std::string("1,5"), withNul}) {
    SCOPED_TRACE(text);
    double value = 42.0;
    EXPECT_FALSE(parseWholeNumber(text, value));
    EXPECT_EQ(value, 42.0);
  }
}

TEST(MessageText, ControlAndNonUtf8BytesEscapedLongTextsCut) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "'abc'"},
      {"", "''"},
      {bytes("a\0b\t\r\n\\"), "'a\\0b\\t\\r\\n\\\\'"},
      {"\x1b[31m\x7f", "'\\x1b[31m\\x7f'"},
      {"L\xC3\xA4nge \xE2\x82\xAC", "'L\xC3\xA4nge \xE2\x82\xAC'"},  // UTF-8 stays readable
      {"\xFF\xC3(\xED\xA0\x80", "'\\xff\\xc3(\\xed\\xa0\\x80'"},      // not UTF-8
      {std::string(100000, 'x'), "'" + std::string(80, 'x') + "'... (100000 bytes)"},
      {std::string(79, 'x') + "\xC3\xA4", "'" + std::string(79, 'x') + "\\xc3'... (81 bytes)"},
      // C1 controls (a terminal's CSI is U+009B) escaped; a no-break space is text.
      {"\xC2\x9B" "2J\xC2\x80\xC2\xA0", "'\\xc2\\x9b2J\\xc2\\x80\xC2\xA0'"}};
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(quotedForMessage(text), quoted);
  }
  // Without the quotes, cut at the limit asked for.
  EXPECT_EQ(escapedForMessage("a\nb\x1b", 10), "a\\nb\\x1b");
  EXPECT_EQ(escapedForMessage("abcdef", 3), "abc... (6 bytes)");
}

}  // namespace
