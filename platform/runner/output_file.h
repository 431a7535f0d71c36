// The runner's output: standard output, streamed, or a file written under a temporary name
// beside it and renamed into place only when the run keeps its results, so that a failed or
// killed run leaves an existing file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin::runner {

class OutputFile {
 public:
  // Empty or `-`: standard output. A path naming a device or a pipe is written directly.
  // Throws SetupError when the file cannot be made.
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
  std::string name_;
  std::string path_;       // where the results go
  std::string temporary_;  // empty when written directly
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
