// Where the module is loaded from, and loading it.
#pragma once

#include <optional>
#include <string>

#include "platform/block_engine.h"

namespace standin::runner {

struct ModuleLocation {
  std::string directory;
  std::string name;  // the load name: the file name without `.so`
};

// `modulePath` names a .so file, whose directory and name are used; without it the module is
// `ellipsofield.so` in the runner's own directory (found through /proc/self/exe), as in the build
// tree, or else in the installed layout's module folder relative to it (../lib/ellipsofield).
// Throws SetupError when neither can be made out.
ModuleLocation locateModule(const std::optional<std::string>& modulePath);

// Throws SetupError carrying the loader's message.
LoadedModule loadModule(const ModuleLocation& location);

}  // namespace standin::runner
