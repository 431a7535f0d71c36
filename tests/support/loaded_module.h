// ellipsofield.so as the host loads it, from the build directory (ELLIPSOFIELD_MODULE_DIR):
// loaded once per test program and kept until it exits.
#pragma once

#include "platform/block_engine.h"

namespace ellipsofield::testing {

inline standin::MexFunction moduleEntry() {
  static const standin::LoadedModule module =
      standin::LoadedModule::load(ELLIPSOFIELD_MODULE_DIR, "ellipsofield");
  return module.entry();
}

}  // namespace ellipsofield::testing
