#include "platform/runner/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

bool namesStandardOutput(const std::string& path) { return path.empty() || path == "-"; }

std::string systemError(const std::string& what, const std::string& name) {
  return what + " " + name + ": " + std::strerror(errno);
}

// The temporary file of the run, for a signal handler to remove; the handler may use only
// what is async-signal-safe, so the path is kept in a plain array.
char gTemporaryPath[PATH_MAX + 1];

extern "C" void removeTemporaryAndDie(int signalNumber) {
  if (gTemporaryPath[0] != '\0') ::unlink(gTemporaryPath);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void removeTemporaryOnSignals(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  std::memcpy(gTemporaryPath, path.c_str(), path.size() + 1);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (std::signal(signalNumber, removeTemporaryAndDie) == SIG_IGN) {
      std::signal(signalNumber, SIG_IGN);
    }
  }
}

void forgetTemporary() { gTemporaryPath[0] = '\0'; }

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputFile::OutputFile(const std::string& path)
    : name_(namesStandardOutput(path) ? std::string("standard output") : path),
      path_(path),
      standardOutput_(namesStandardOutput(path)) {
  // Past a file size limit, writes fail with EFBIG and the run cleans up, instead of dying.
  std::signal(SIGXFSZ, SIG_IGN);
  if (standardOutput_) {
    fd_ = STDOUT_FILENO;
    return;
  }
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw SetupError(systemError("cannot write", path));
    return;
  }
  // Through a symbolic link, the file it names is the one replaced.
  if (char* resolved = exists ? ::realpath(path.c_str(), nullptr) : nullptr) {
    path_ = resolved;
    std::free(resolved);
  }
  std::string pattern = directoryOf(path_) + "/." + fileNameOf(path_) + ".XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) throw SetupError(systemError("cannot write", path));
  temporary_ = pattern;
  removeTemporaryOnSignals(temporary_);
  if (exists) {
    ::fchmod(fd_, existing.st_mode & 07777);
    static_cast<void>(::fchown(fd_, existing.st_uid, existing.st_gid));
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::keep() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (standardOutput_) return;
  if (::close(fd) != 0) {
    const std::string message = systemError("cannot write", name_);
    discard();
    throw SetupError(message);
  }
  if (!temporary_.empty()) {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      const std::string message = systemError("cannot write", name_);
      discard();
      throw SetupError(message);
    }
    temporary_.clear();
    forgetTemporary();
  }
}

void OutputFile::discard() {
  if (fd_ >= 0 && !standardOutput_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    forgetTemporary();
  }
}

void writeAll(int fd, const std::string& name, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw SetupError(systemError("cannot write", name));
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void refuseOutputOverInput(const std::optional<std::string>& inputPath,
                           const std::string& outputPath) {
  if (!inputPath) return;
  struct stat input {};
  const bool inputKnown = *inputPath == "-" ? ::fstat(STDIN_FILENO, &input) == 0
                                            : ::stat(inputPath->c_str(), &input) == 0;
  if (!inputKnown || !S_ISREG(input.st_mode)) return;
  struct stat output {};
  const bool outputKnown = namesStandardOutput(outputPath)
                               ? ::fstat(STDOUT_FILENO, &output) == 0
                               : ::stat(outputPath.c_str(), &output) == 0;
  if (outputKnown && output.st_dev == input.st_dev && output.st_ino == input.st_ino) {
    const std::string what = namesStandardOutput(outputPath) ? "standard output"
                                                             : "--output " + outputPath;
    throw SetupError(what + " is the input file " +
                     (*inputPath == "-" ? std::string("(standard input)") : *inputPath) +
                     " itself (write the results to another file)");
  }
}

}  // namespace standin::runner
