// The runner's output: standard output, streamed, or a file written as a new file that takes
// the output's place only when the run keeps its results, so that a failed or killed run
// leaves an existing file as it was. The new file has no name until then where the file system
// allows (O_TMPFILE), else a temporary name beside the output that every signal which ends the
// process removes.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace standin::runner {

class OutputFile {
 public:
  // Empty or `-`: standard output. A path naming a device or a pipe is written directly.
  // Symbolic links are followed, a dangling one to the file it names, as `>` does. Throws
  // SetupError when the file cannot be made, and before the run for what would fail only at
  // its end: an existing file the user may not write, one of another user in a sticky
  // directory, one whose owner or mode the new file cannot take.
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  bool isStandardOutput() const { return standardOutput_; }

  // The results become the output: the temporary file takes the path's place. Throws
  // SetupError when anything written was lost.
  void keep();
  // Leaves an existing file as it was and makes none (what a destroyed, unkept output does).
  void discard();

 private:
  void takeOwnerAndMode(const struct stat* existing);
  void nameUnnamedFile();
  // Discards the new file and throws SetupError with the error `errno` holds.
  [[noreturn]] void failWriting();

  std::string name_;       // the path as messages show it
  std::string path_;       // where the results go
  std::string temporary_;  // the new file's temporary name; empty when written directly or unnamed
  bool unnamed_ = false;   // the new file has no name yet
  int fd_ = -1;
  bool standardOutput_ = false;
};

// Writes all of `bytes` to `fd`; throws SetupError naming `name` when the file refuses them.
void writeAll(int fd, const std::string& name, std::string_view bytes);

// Throws SetupError when the output (`outputPath`, or standard output when it is empty or
// `-`) is the input file itself, whatever path names either.
void refuseOutputOverInput(const std::optional<std::string>& inputPath,
                           const std::string& outputPath);

}  // namespace standin::runner
