/*
 * Picks where the trajectory comes from and opens a record reader on it: a named file, standard
 * input for the path `-`, or the embedded table when there is no path. inputToRead can turn a
 * missing path into `-` when standard input is a pipe or regular file. The source owns only a
 * descriptor opened here, so standard input stays open.
 */
#include "platform/runner/input_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/runner/message_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

std::size_t defaultTrajectoryRows() {
  CsvRecordReader records(std::string_view(defaultTrajectory()), "default trajectory");
  CsvRecord record;
  std::size_t count = 0;
  while (records.next(record)) ++count;
  // The reader skips the leading comment, so 11 records less the header give 10.
  return count - 1;  // the header
}

}  // namespace

// The moved-from source is left with fd -1, so the descriptor is closed once.
TrajectorySource::TrajectorySource(TrajectorySource&& other) noexcept
    : records(std::move(other.records)), bytes(other.bytes), fd(std::exchange(other.fd, -1)) {}

TrajectorySource::~TrajectorySource() {
  if (fd >= 0) ::close(fd);
}

TrajectorySource openTrajectory(const std::optional<std::string>& path) {
  TrajectorySource source;
  if (!path) {
    std::fprintf(stderr,
                 "ellipsofield-sim: no INPUT given, running the embedded default trajectory "
                 "(%zu elements)\n",
                 defaultTrajectoryRows());
    source.records = std::make_unique<CsvRecordReader>(std::string_view(defaultTrajectory()),
                                                       "default trajectory");
    return source;
  }
  int fd = STDIN_FILENO;
  std::string name = "standard input";
  if (*path != "-") {
    // Messages name the file as the user can read its name.
    name = shownPath(*path);
    // Stored in the source at once, so its destructor closes the file if the directory check below
    // throws.
    source.fd = fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SetupError("cannot read " + name + ": " + std::strerror(errno));
  }
  // Zeroed, so after a failed fstat the mode is neither regular nor directory: `bytes` is not set
  // and the source counts as live.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    source.bytes = static_cast<std::uint64_t>(status.st_size);
  }
  if (S_ISDIR(status.st_mode)) throw SetupError("cannot read " + name + ": Is a directory");
  source.live = !S_ISREG(status.st_mode);
  source.records = std::make_unique<CsvRecordReader>(fd, name);
  return source;
}

std::optional<std::string> inputToRead(const std::optional<std::string>& path) {
  if (path) return path;
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) return std::nullopt;
  // A terminal gives no path.
  if (S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode)) return std::string("-");
  return std::nullopt;
}

const char* defaultTrajectory() {
  return "# A climb from sea level to 20 km, heading north-east from the equator.\n"
         "h,lat,lon\n"
         "0,0,0\n"
         "1000,5,10\n"
         "2500,12.5,20\n"
         "5000,20,30\n"
         "7500,30,45\n"
         "10000,37.5,60\n"
         "12500,45,75\n"
         "15000,52.5,90\n"
         "17500,60,105\n"
         "20000,67.5,120\n";
}

}  // namespace standin::runner
