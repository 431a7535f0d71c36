// The runner's readers on any bytes: the CSV records and the trajectory read from them, from
// memory and from a file descriptor read a chosen number of bytes at a time. Both give the same
// records, rows and message; every record written back as the runner writes fields reads back
// the same; every field is a number exactly when strtod reads all of it, to the same double;
// every line of a message is short and holds no control byte.
//
// Input: the read size less one (half-word: 1 byte to 64 KB), an options byte (bit 0: the
// block reads longitudes; the rest: the step width less one), then the CSV text.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/module_under_test.h"
#include "platform/runner/csv_input.h"
#include "platform/runner/csv_records.h"
#include "platform/runner/csv_text.h"
#include "platform/runner/number_text.h"
#include "platform/runner/runner_error.h"

namespace {

using ellipsofield::fuzz::FuzzInput;
using ellipsofield::fuzz::require;
using standin::runner::CsvRecord;
using standin::runner::CsvRecordReader;

// Longer than any line the readers write: a source name, a line number, two quoted texts of
// at most 80 bytes, each byte escaped to at most four.
constexpr std::size_t kLongestMessageLine = 1024;

struct Records {
  std::vector<std::vector<std::string>> fields;
  std::vector<std::size_t> lines;
  std::string error;
  bool operator==(const Records& other) const {
    return fields == other.fields && lines == other.lines && error == other.error;
  }
};

struct Trajectory {
  std::string passThroughHeader;
  bool lonColumn = false;
  std::vector<std::uint64_t> values;  // each row's h, lat and lon bits
  std::vector<std::size_t> lines;
  std::string passThrough;
  std::vector<std::size_t> stepSizes;
  std::string error;
  bool operator==(const Trajectory& other) const {
    return passThroughHeader == other.passThroughHeader && lonColumn == other.lonColumn &&
           values == other.values && lines == other.lines && passThrough == other.passThrough &&
           stepSizes == other.stepSizes && error == other.error;
  }
};

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void requireReadableMessage(const std::string& message) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    require(end - start <= kLongestMessageLine, "a message line is too long");
    for (std::size_t k = start; k < end; ++k) {
      const auto c = static_cast<unsigned char>(message[k]);
      require(c >= 0x20 && c != 0x7F, "a message line holds a control byte");
    }
    if (end == message.size()) return;
    start = end + 1;
  }
}

// The same text as a file, read through its descriptor.
class TextFile {
 public:
  explicit TextFile(std::string_view text) : fd_(memfd_create("csv", MFD_CLOEXEC)) {
    require(fd_ >= 0, "memfd_create failed");
    require(write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
            "writing the memfd failed");
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { close(fd_); }
  int rewound() const {
    require(lseek(fd_, 0, SEEK_SET) == 0, "lseek failed");
    return fd_;
  }

 private:
  int fd_;
};

Records readRecords(CsvRecordReader& reader) {
  Records records;
  try {
    CsvRecord record;
    while (reader.next(record)) {
      records.fields.emplace_back(record.fields.begin(), record.fields.end());
      records.lines.push_back(record.line);
    }
  } catch (const standin::runner::SetupError& error) {
    records.error = error.what();
    requireReadableMessage(records.error);
  }
  return records;
}

Trajectory readTrajectory(CsvRecordReader& reader, bool readsLongitude, std::size_t width) {
  Trajectory trajectory;
  try {
    standin::runner::TrajectoryReader rows(reader, readsLongitude);
    trajectory.passThroughHeader = rows.passThroughHeader();
    trajectory.lonColumn = rows.readsLongitudeColumn();
    standin::runner::StepRows step;
    for (rows.readRows(width, step); step.size() > 0; rows.readRows(width, step)) {
      require(step.size() <= width, "a step has more rows than the width");
      require(step.signals.longitudes.size() == (readsLongitude ? step.size() : 0),
              "longitudes do not match the rows");
      for (std::size_t i = 0; i < step.size(); ++i) {
        trajectory.values.push_back(bitsOf(step.signals.heights[i]));
        trajectory.values.push_back(bitsOf(step.signals.latitudes[i]));
        if (readsLongitude) trajectory.values.push_back(bitsOf(step.signals.longitudes[i]));
      }
      trajectory.lines.insert(trajectory.lines.end(), step.lines.begin(), step.lines.end());
      trajectory.passThrough += step.passThrough;
      trajectory.stepSizes.push_back(step.size());
    }
  } catch (const standin::runner::SetupError& error) {
    trajectory.error = error.what();
    requireReadableMessage(trajectory.error);
  }
  return trajectory;
}

// A field is a number exactly when strtod, after the blanks around it, reads all of it.
void requireNumberAsStrtodReadsIt(const std::string& field) {
  std::size_t first = 0;
  std::size_t last = field.size();
  while (first < last && (field[first] == ' ' || field[first] == '\t')) ++first;
  while (last > first && (field[last - 1] == ' ' || field[last - 1] == '\t')) --last;
  const std::string number = field.substr(first, last - first);
  char* end = nullptr;
  const double expected = std::strtod(number.c_str(), &end);
  const bool readable = !number.empty() && end == number.c_str() + number.size();
  double value = 0.0;
  const bool read = standin::runner::parseWholeNumber(field, value);
  require(read == readable, "a field is read as a number where strtod reads none, or back");
  if (!read) return;
  if (std::isnan(expected)) {
    require(std::isnan(value) && std::signbit(value) == std::signbit(expected),
            "a NaN is read otherwise than strtod reads it");
  } else {
    require(bitsOf(value) == bitsOf(expected), "a number is read otherwise than strtod reads it");
  }
}

// Written as the runner writes pass-through fields (after a first field of its own), a record
// reads back as it was.
void requireRecordReadsBack(const std::vector<std::string>& fields) {
  std::string line = "x";
  for (const std::string& field : fields) {
    line += ',';
    standin::runner::appendCsvField(line, field);
  }
  line += '\n';
  if (line.size() > standin::runner::kMaxRecordBytes / 2) return;
  CsvRecordReader reader(std::string_view(line), "written");
  const Records again = readRecords(reader);
  require(again.error.empty() && again.fields.size() == 1, "a written record does not read back");
  const std::vector<std::string>& read = again.fields[0];
  require(read.size() == fields.size() + 1 &&
              std::equal(fields.begin(), fields.end(), read.begin() + 1),
          "a written record reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::size_t readBytes = std::size_t{in.halfWord()} + 1;
  const std::uint8_t options = in.byte();
  const bool readsLongitude = (options & 1) != 0;
  const std::size_t width = static_cast<std::size_t>(options >> 1) + 1;
  const std::size_t header = std::min<std::size_t>(size, 3);
  const std::string_view text(reinterpret_cast<const char*>(data) + header, size - header);
  const TextFile file(text);

  CsvRecordReader fromMemory(text, "t.csv");
  const Records records = readRecords(fromMemory);
  CsvRecordReader fromFile(file.rewound(), "t.csv", readBytes);
  require(readRecords(fromFile) == records, "records differ between memory and descriptor");

  CsvRecordReader trajectoryFromMemory(text, "t.csv");
  const Trajectory trajectory = readTrajectory(trajectoryFromMemory, readsLongitude, width);
  CsvRecordReader trajectoryFromFile(file.rewound(), "t.csv", readBytes);
  require(readTrajectory(trajectoryFromFile, readsLongitude, width) == trajectory,
          "the trajectory differs between memory and descriptor");

  for (const std::vector<std::string>& fields : records.fields) {
    requireRecordReadsBack(fields);
    for (const std::string& field : fields) requireNumberAsStrtodReadsIt(field);
  }
  return 0;
}
