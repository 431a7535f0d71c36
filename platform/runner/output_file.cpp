#include "platform/runner/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/runner/runner_error.h"

namespace standin::runner {

OutputFile::OutputFile(const std::string& path)
    : name_(path.empty() || path == "-" ? std::string("standard output") : path),
      stream_(path.empty() || path == "-" ? stdout : std::fopen(path.c_str(), "wb")) {
  if (stream_ == nullptr) throw SetupError("cannot write " + path + ": " + std::strerror(errno));
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
}

void OutputFile::close() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  const bool lost = std::fflush(stream) != 0 || std::ferror(stream) != 0;
  const int savedErrno = errno;
  const bool closeFailed = stream != stdout && std::fclose(stream) != 0;
  if (lost || closeFailed) {
    throw SetupError("cannot write " + name_ + ": " + std::strerror(lost ? savedErrno : errno));
  }
}

}  // namespace standin::runner
