// Loading modules by name: the loader's own message on failure, and calls into a real shared
// object, where mexErrMsgTxt unwinds the module's frames back across the library boundary.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/block_engine.h"

namespace {

using standin::LoadedModule;

// The loader's message for `path`, taken the way LoadedModule must take it.
std::string loaderMessageFor(const std::string& path) {
  // RTLD_NOW resolves every undefined symbol here, so an unresolved one fails the load instead of
  // a later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) {
    dlclose(handle);
    return "";
  }
  // dlerror describes the latest failure and clears it, so it is read before any other loader
  // call; the returned string is a copy that later calls cannot overwrite.
  return dlerror();
}

TEST(ModuleLoading, MissingModuleCarriesTheLoadersMessage) {
  const std::string directory = PLATFORM_MODULE_DIR;
  const std::string expected = loaderMessageFor(directory + "/no_such_module.so");
  // An empty string is found in any text, so without this check the search below would pass
  // whatever the message said.
  ASSERT_FALSE(expected.empty());
  try {
    LoadedModule::load(directory, "no_such_module");
    FAIL() << "a missing module loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
  }
}

TEST(ModuleLoading, ModuleWithoutEntryPointFails) {
  try {
    LoadedModule::load(PLATFORM_MODULE_DIR, "platform_no_entry_module");
    FAIL() << "a module without mexFunction loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("mexFunction"), std::string::npos) << error.what();
  }
}

TEST(ModuleLoading, CallsReachTheModuleAndItsErrorsComeBack) {
  standin::HostSession session;
  LoadedModule module = LoadedModule::load(PLATFORM_MODULE_DIR, "platform_echo_module");
  EXPECT_EQ(module.name(), "platform_echo_module");
  ASSERT_NE(module.entry(), nullptr);

  standin::ArrayPtr three = standin::scalar(3.0);
  const mxArray* right[] = {three.get()};
  mxArray* left[1] = {nullptr};
  EXPECT_EQ(standin::callModule(module.entry(), 1, left, 1, right), std::nullopt);
  // Takes ownership of the first result before left[0] is cleared for the second call, which would
  // otherwise lose the array.
  standin::ArrayPtr result(left[0]);
  EXPECT_EQ(mxGetScalar(result.get()), 6.0);

  standin::ArrayPtr negative = standin::scalar(-1.0);
  right[0] = negative.get();
  // Without this reset the pointer from the first call would still be here and the null check
  // below would fail.
  left[0] = nullptr;
  EXPECT_EQ(standin::callModule(module.entry(), 1, left, 1, right), "negative argument");
  EXPECT_EQ(left[0], nullptr) << "the module's code after mexErrMsgTxt ran";
  // The session spans both calls, so the count includes what the failing call recorded before its
  // error.
  EXPECT_EQ(session.warnings().size(), 2u) << "the module shares the host's session";

  // From here on only the new object is asked for the name and the entry, which must both survive
  // the move.
  LoadedModule moved = std::move(module);
  EXPECT_EQ(moved.name(), "platform_echo_module");
  EXPECT_NE(moved.entry(), nullptr);
}

}  // namespace
