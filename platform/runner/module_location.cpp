#include "platform/runner/module_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/runner/message_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

constexpr const char* kModuleName = "ellipsofield";
constexpr const char* kModuleSuffix = ".so";

// The installed module's folder relative to the installed runner's, as the build installs them.
#ifndef ELLIPSOFIELD_INSTALLED_MODULE_DIR
#error "ELLIPSOFIELD_INSTALLED_MODULE_DIR must name the installed module's folder"
#endif
constexpr const char* kInstalledModuleDir = ELLIPSOFIELD_INSTALLED_MODULE_DIR;

std::string ownExecutablePath() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    throw SetupError(std::string("cannot find the runner's own directory (/proc/self/exe): ") +
                     std::strerror(errno) + "; give --module PATH");
  }
  return std::string(path.data(), static_cast<std::size_t>(length));
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// `directory` joined with `relative`, each leading ../ taking off one folder of `directory`. The
// runner's own path comes from /proc/self/exe, which has no symbolic links left, so dropping a
// folder names the same place as going up from it.
std::string joinPath(std::string directory, std::string relative) {
  while (relative.compare(0, 3, "../") == 0 && directory != "/") {
    directory = directoryOf(directory);
    relative.erase(0, 3);
  }
  return directory == "/" ? "/" + relative : directory + "/" + relative;
}

bool holdsModule(const std::string& directory) {
  struct stat status {};
  const std::string file = directory + "/" + kModuleName + kModuleSuffix;
  return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Beside the runner, as in the build tree; else where the runner's installation keeps it,
// wherever that installation has been moved. Neither there: the runner's own directory, so the
// loader's message names it.
std::string defaultModuleDirectory() {
  const std::string own = directoryOf(ownExecutablePath());
  if (holdsModule(own)) return own;
  const std::string installed = joinPath(own, kInstalledModuleDir);
  if (holdsModule(installed)) return installed;
  return own;
}

}  // namespace

ModuleLocation locateModule(const std::optional<std::string>& modulePath) {
  if (!modulePath) return {defaultModuleDirectory(), kModuleName};
  const std::string& path = *modulePath;
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t suffixLength = std::strlen(kModuleSuffix);
  if (file.size() <= suffixLength ||
      file.compare(file.size() - suffixLength, suffixLength, kModuleSuffix) != 0) {
    throw SetupError("--module must name a .so file, not " + quotedForMessage(path));
  }
  return {directoryOf(path), file.substr(0, file.size() - suffixLength)};
}

LoadedModule loadModule(const ModuleLocation& location) {
  try {
    return LoadedModule::load(location.directory, location.name);
  } catch (const std::runtime_error& error) {
    // The loader's message already names the module and the file it tried, as they are.
    throw SetupError(escapedForMessage(error.what(), kShownPathLength));
  }
}

}  // namespace standin::runner
