#include "platform/runner/csv_input.h"

#include <cstring>

#include "platform/runner/number_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

constexpr int kHeight = 0;
constexpr int kLatitude = 1;
constexpr int kLongitude = 2;
const char* const kColumnNames[] = {"h", "lat", "lon"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the text, NUL-terminated in place, without its line break.
struct Line {
  char* begin;
  char* end;
  std::size_t number;
};

class LineCursor {
 public:
  explicit LineCursor(std::string& text)
      : next_(text.data()), limit_(text.data() + text.size()) {}

  // The next line that is neither blank nor a comment.
  bool nextDataLine(Line& line) {
    while (next_ < limit_) {
      char* begin = next_;
      char* end = static_cast<char*>(std::memchr(begin, '\n', limit_ - begin));
      if (end == nullptr) end = limit_;
      next_ = end + 1;
      ++number_;
      if (end > begin && end[-1] == '\r') --end;
      *end = '\0';
      const char* first = begin;
      while (isBlank(*first)) ++first;
      if (*first == '\0' || *first == '#') continue;
      line = {begin, end, number_};
      return true;
    }
    return false;
  }

 private:
  char* next_;
  char* limit_;
  std::size_t number_ = 0;
};

std::string trimmedField(const char* begin, const char* end) {
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  return std::string(begin, end);
}

class TableReader {
 public:
  TableReader(const std::string& sourceName, bool needsLongitude)
      : sourceName_(sourceName), columnsNeeded_(needsLongitude ? 3 : 2) {}

  [[noreturn]] void fail(std::size_t line, const std::string& problem) const {
    throw SetupError(sourceName_ + ":" + std::to_string(line) + ": " + problem);
  }

  void readHeader(const Line& line) {
    int fieldIndex = 0;
    for (char* field = line.begin;; ++fieldIndex) {
      char* comma = static_cast<char*>(std::memchr(field, ',', line.end - field));
      char* fieldEnd = comma == nullptr ? line.end : comma;
      const std::string name = trimmedField(field, fieldEnd);
      for (int c = 0; c < columnsNeeded_; ++c) {
        if (name != kColumnNames[c]) continue;
        if (fieldOfColumn_[c] >= 0) fail(line.number, "column '" + name + "' appears twice");
        fieldOfColumn_[c] = fieldIndex;
      }
      if (comma == nullptr) break;
      field = comma + 1;
    }
    for (int c = 0; c < columnsNeeded_; ++c) {
      if (fieldOfColumn_[c] < 0) {
        fail(line.number, std::string("the header has no column '") + kColumnNames[c] +
                              (columnsNeeded_ == 3
                                   ? "' (h, lat and lon are needed)"
                                   : "' (h and lat are needed)"));
      }
      if (fieldOfColumn_[c] > lastNeededField_) lastNeededField_ = fieldOfColumn_[c];
    }
  }

  void readRow(const Line& line, InputColumns& columns) {
    char* fields[3] = {};
    int fieldIndex = 0;
    for (char* field = line.begin; fieldIndex <= lastNeededField_; ++fieldIndex) {
      char* comma = static_cast<char*>(std::memchr(field, ',', line.end - field));
      if (comma != nullptr) *comma = '\0';
      for (int c = 0; c < columnsNeeded_; ++c) {
        if (fieldOfColumn_[c] == fieldIndex) fields[c] = field;
      }
      if (comma == nullptr) break;
      field = comma + 1;
    }
    double values[3] = {};
    for (int c = 0; c < columnsNeeded_; ++c) {
      if (fields[c] == nullptr) {
        fail(line.number, std::string("the row has no field for column '") + kColumnNames[c] +
                              "'");
      }
      if (!parseWholeNumber(fields[c], values[c])) {
        fail(line.number, std::string("'") + fields[c] + "' in column '" + kColumnNames[c] +
                              "' is not a number");
      }
    }
    columns.heights.push_back(values[kHeight]);
    columns.latitudes.push_back(values[kLatitude]);
    if (columnsNeeded_ == 3) columns.longitudes.push_back(values[kLongitude]);
  }

 private:
  const std::string& sourceName_;
  int columnsNeeded_;
  int fieldOfColumn_[3] = {-1, -1, -1};
  int lastNeededField_ = 0;
};

}  // namespace

InputColumns parseTrajectory(std::string& text, const std::string& sourceName,
                             bool needsLongitude) {
  LineCursor cursor(text);
  TableReader reader(sourceName, needsLongitude);
  Line line{};
  if (!cursor.nextDataLine(line)) {
    throw SetupError(sourceName + ": no header line (it names the columns h, lat" +
                     (needsLongitude ? ", lon)" : ")"));
  }
  reader.readHeader(line);
  InputColumns columns;
  while (cursor.nextDataLine(line)) reader.readRow(line, columns);
  return columns;
}

}  // namespace standin::runner
