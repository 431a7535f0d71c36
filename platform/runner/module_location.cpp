#include "platform/runner/module_location.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

constexpr const char* kModuleName = "ellipsofield";
constexpr const char* kModuleSuffix = ".so";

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

}  // namespace

ModuleLocation locateModule(const std::optional<std::string>& modulePath) {
  if (!modulePath) return {directoryOf(ownExecutablePath()), kModuleName};
  const std::string& path = *modulePath;
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t suffixLength = std::strlen(kModuleSuffix);
  if (file.size() <= suffixLength ||
      file.compare(file.size() - suffixLength, suffixLength, kModuleSuffix) != 0) {
    throw SetupError("--module must name a .so file, not '" + path + "'");
  }
  return {directoryOf(path), file.substr(0, file.size() - suffixLength)};
}

LoadedModule loadModule(const ModuleLocation& location) {
  try {
    return LoadedModule::load(location.directory, location.name);
  } catch (const std::runtime_error& error) {
    throw SetupError("cannot load module '" + location.name + "' from " + location.directory +
                     ": " + error.what());
  }
}

}  // namespace standin::runner
