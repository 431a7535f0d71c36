// The runner's output: a file made only once the run is sure to start, or standard output.
#pragma once

#include <cstdio>
#include <string>

namespace standin::runner {

class OutputFile {
 public:
  // Empty or `-`: standard output. Throws SetupError when the file cannot be made.
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() const { return stream_; }
  // Flushes and closes; throws SetupError when anything written was lost.
  void close();

 private:
  std::string name_;
  std::FILE* stream_;
};

}  // namespace standin::runner
