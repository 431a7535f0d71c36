#include "platform/runner/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <vector>

#include "platform/runner/message_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

bool namesStandardOutput(const std::string& path) { return path.empty() || path == "-"; }

std::string systemError(const std::string& what, const std::string& name) {
  return what + " " + name + ": " + std::strerror(errno);
}

// The start of the new file's temporary name beside the output, before the letters that make
// it unique: alike for a file made named and for an unnamed one named at the end.
constexpr char kTemporaryPrefix[] = "/.ellipsofield-sim-";

// The named temporary file of the run, for a signal handler to remove; the handler may use
// only what is async-signal-safe, so the path is kept in a plain array.
char gTemporaryPath[PATH_MAX + 1];

extern "C" void removeTemporaryAndDie(int signalNumber) {
  if (gTemporaryPath[0] != '\0') ::unlink(gTemporaryPath);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signalNumber, &fallback, nullptr);
  // The signal stays blocked until the handler returns, and then ends the process.
  ::raise(signalNumber);
}

// Every signal whose default action ends the process, but SIGKILL and SIGSTOP, which cannot
// be caught, and SIGXFSZ, which the output ignores so that the write fails instead.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
  return signals;
}

void removeTemporaryOnSignals() {
  struct sigaction handler {};
  handler.sa_handler = removeTemporaryAndDie;
  sigfillset(&handler.sa_mask);  // one signal at a time
  for (const int signalNumber : endingSignals()) {
    struct sigaction before {};
    ::sigaction(signalNumber, nullptr, &before);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(signalNumber, &handler, nullptr);
  }
}

void rememberTemporary(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  std::memcpy(gTemporaryPath, path.c_str(), path.size() + 1);
}

void forgetTemporary() { gTemporaryPath[0] = '\0'; }

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file `>` would write for `path`: symbolic links followed, a dangling one to the file it
// names. Past the system's limit of links the path is left, and opening it fails with ELOOP.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::vector<char> text(static_cast<std::size_t>(link.st_size) + PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return path;
    const std::string target(text.data(), static_cast<std::size_t>(length));
    path = target[0] == '/' ? target : directoryOf(path) + "/" + target;
  }
  return path;
}

std::string userName(uid_t uid) {
  const struct passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid) {
  const struct group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

std::string modeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// What `>` would refuse, or what the rename at the end would, found before the run: a
// file the user may not write, a file of another user in a sticky directory.
void refuseUnreplaceable(const std::string& name, const std::string& target,
                         const struct stat& existing) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno != EACCES) throw SetupError(systemError("cannot write", name));
    throw SetupError("cannot write " + name + ": it is write-protected (mode " +
                     modeText(existing.st_mode) +
                     "); make it writable (chmod u+w) or write the output to another file");
  }
  const std::string directory = directoryOf(target);
  struct stat folder {};
  const uid_t user = ::geteuid();
  if (::stat(directory.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      existing.st_uid != user && folder.st_uid != user && user != 0) {
    throw SetupError("cannot write " + name + ": it belongs to user " + userName(existing.st_uid) +
                     " in a directory with the sticky bit (" + shownPath(directory) +
                     "), where only its owner may replace it; write the output to another "
                     "file");
  }
}

// Why a new file cannot be made in `directory`, for the message.
std::string creationProblem(const std::string& name, const std::string& directory) {
  if ((errno == EACCES || errno == EPERM) &&
      ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return "cannot write " + name + ": the directory " + shownPath(directory) +
           " is not writable, and the output is made there before it takes the file's place; "
           "make the directory writable or write the output to another directory";
  }
  return systemError("cannot write", name);
}

// A name for the temporary file in `directory`; short, so that it fits wherever the output's
// own name does.
std::string temporaryName(const std::string& directory) {
  static std::mt19937 generator{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = directory + kTemporaryPrefix;
  for (int k = 0; k < 8; ++k) name += kLetters[generator() % (sizeof kLetters - 1)];
  return name;
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

OutputFile::OutputFile(const std::string& path)
    : name_(namesStandardOutput(path) ? std::string("standard output") : shownPath(path)),
      path_(path),
      standardOutput_(namesStandardOutput(path)) {
  // Past a file size limit, writes fail with EFBIG and the run cleans up, instead of dying.
  std::signal(SIGXFSZ, SIG_IGN);
  if (standardOutput_) {
    fd_ = STDOUT_FILENO;
    return;
  }
  path_ = followLinks(path);
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw SetupError(systemError("cannot write", name_));
    return;
  }
  if (exists) refuseUnreplaceable(name_, path_, existing);
  const std::string directory = directoryOf(path_);
  removeTemporaryOnSignals();
  // An unnamed file, given its name only at the end: a run killed by SIGKILL leaves nothing.
  // Where the file system cannot make one, a named temporary file beside the output.
  fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  unnamed_ = fd_ >= 0 && ::access(procPath(fd_).c_str(), F_OK) == 0;
  if (fd_ >= 0 && !unnamed_) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) {
    std::string pattern = directory + kTemporaryPrefix + "XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw SetupError(creationProblem(name_, directory));
    temporary_ = pattern;
    rememberTemporary(temporary_);
  }
  takeOwnerAndMode(exists ? &existing : nullptr);
}

// The new file takes the replaced file's owner, group and mode, or a new file's mode; when it
// cannot, the run stops here rather than change who owns the output.
void OutputFile::takeOwnerAndMode(const struct stat* existing) {
  struct stat made {};
  ::fstat(fd_, &made);
  if (existing != nullptr && (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
      ::fchown(fd_, existing->st_uid, existing->st_gid) != 0) {
    const std::string problem = std::strerror(errno);
    discard();
    throw SetupError("cannot write " + name_ + ": it belongs to user " +
                     userName(existing->st_uid) + ", group " + groupName(existing->st_gid) +
                     ", and the file that replaces it cannot keep them (" + problem +
                     "); write the output to another file");
  }
  mode_t mode = 0;
  if (existing != nullptr) {
    mode = existing->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    const std::string problem = std::strerror(errno);
    discard();
    throw SetupError("cannot write " + name_ + ": the file that replaces it cannot take mode " +
                     modeText(mode) + " (" + problem + "); write the output to another file");
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::keep() {
  if (fd_ < 0) return;
  if (standardOutput_) {
    fd_ = -1;
    return;
  }
  if (unnamed_) nameUnnamedFile();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) failWriting();
  if (!temporary_.empty()) {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) failWriting();
    temporary_.clear();
    forgetTemporary();
  }
}

// The unnamed file gets a temporary name beside the output, so that it is closed, with its
// last write errors, before it takes the output's place. The name is recorded for the signal
// handlers before it exists: a signal in between finds nothing to remove.
void OutputFile::nameUnnamedFile() {
  const std::string source = procPath(fd_);
  const std::string directory = directoryOf(path_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName(directory);
    rememberTemporary(name);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      unnamed_ = false;
      return;
    }
    forgetTemporary();
    if (errno != EEXIST) break;
  }
  failWriting();
}

void OutputFile::failWriting() {
  const std::string message = systemError("cannot write", name_);  // before discard sets errno
  discard();
  throw SetupError(message);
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
    const std::string what =
        namesStandardOutput(outputPath) ? "standard output" : "--output " + shownPath(outputPath);
    throw SetupError(what + " is the input file " +
                     (*inputPath == "-" ? std::string("(standard input)") : shownPath(*inputPath)) +
                     " itself (write the results to another file)");
  }
}

}  // namespace standin::runner
