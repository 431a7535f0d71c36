// Loading a module and driving it through its entry point, as the host's engine does.
#include "platform/block_engine.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/host_messages.h"

namespace standin {

namespace {

std::string loaderMessage() {
  // dlerror hands over the pending message and clears it, so this is called once per failure; a
  // null answer gets a fixed text instead of going into a std::string.
  const char* message = dlerror();
  return message == nullptr ? "unknown loader error" : message;
}

// The four right-hand arguments of a host call (t, x, u, FLAG) as the entry takes them.
std::array<const mxArray*, 4> argumentsOf(const std::array<ArrayPtr, 4>& arrays) {
  return {arrays[0].get(), arrays[1].get(), arrays[2].get(), arrays[3].get()};
}

}  // namespace

LoadedModule LoadedModule::load(const std::string& directory, const std::string& name) {
  // "lib" and "lib/" both give "lib/<name>.so".
  const bool endsInSlash = !directory.empty() && directory.back() == '/';
  const std::string path = directory + (endsInSlash ? "" : "/") + name + ".so";
  // Discards any message left from an earlier loader call, so that one read after a failure
  // belongs to this load.
  dlerror();
  // RTLD_NOW resolves symbols here, so an unresolved one fails the load with a message instead of
  // ending a later call. RTLD_LOCAL keeps this module's symbols out of the lookups of modules
  // loaded after it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    throw std::runtime_error("cannot load module '" + name + "': " + loaderMessage());
  }
  dlerror();
  void* symbol = dlsym(handle, "mexFunction");
  if (symbol == nullptr) {
    // Read before dlclose, which can replace the loader's message.
    const std::string message = loaderMessage();
    dlclose(handle);
    throw std::runtime_error("module '" + name + "' has no entry point: " + message);
  }
  MexFunction entry = nullptr;
  static_assert(sizeof entry == sizeof symbol, "function and object pointers differ in size");
  // Copies the pointer's bits, since C++ does not guarantee a cast from an object pointer to a
  // function pointer.
  std::memcpy(&entry, &symbol, sizeof entry);
  return LoadedModule(handle, entry, name);
}

LoadedModule::LoadedModule(void* handle, MexFunction entry, std::string name)
    : handle_(handle), entry_(entry), name_(std::move(name)) {}

// The source is left with a null handle, so exactly one object closes the module.
LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      entry_(std::exchange(other.entry_, nullptr)),
      name_(std::move(other.name_)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
  if (this != &other) {
    // The module held until now is unloaded first; entry pointers copied from it must not be
    // called afterwards.
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    entry_ = std::exchange(other.entry_, nullptr);
    name_ = std::move(other.name_);
  }
  return *this;
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

std::optional<std::string> callModule(MexFunction entry, int leftCount, mxArray* leftArgs[],
                                      int rightCount, const mxArray* rightArgs[]) {
  try {
    entry(leftCount, leftArgs, rightCount, rightArgs);
  } catch (const HostError& error) {
    // The text is copied because the error object ends with this handler. Exceptions of other
    // types pass through to the caller.
    return std::string(error.what());
  }
  return std::nullopt;
}

// The entry is a plain pointer and the block a reference, so the loaded module and the block must
// both outlive the engine.
BlockEngine::BlockEngine(MexFunction entry, HostBlock& block) : entry_(entry), block_(block) {}

std::optional<std::string> BlockEngine::sizesCall() {
  // Emptied first, so a call that returns no vector doesn't leave the previous one in place.
  sizesVector_.clear();
  // The address travels as a double, which is exact for integers up to 2^53; user-space addresses
  // on x86-64 with four-level paging stay below 2^47.
  const auto address = reinterpret_cast<std::uintptr_t>(block_.record());
  const std::array<ArrayPtr, 4> right = {
      scalar(0.0),
      doubleArray(2, 1, {static_cast<double>(address), static_cast<double>(BLOCK_RECORD_STAMP)}),
      emptyArray(), scalar(0.0)};
  std::array<const mxArray*, 4> rightArgs = argumentsOf(right);
  mxArray* left[1] = {nullptr};
  std::optional<std::string> failure = callModule(entry_, 1, left, 4, rightArgs.data());
  // Owns whatever the module returned, so it is freed on failure too; null stays null and leaves
  // sizesVector_ empty.
  const ArrayPtr vector(left[0]);
  if (const double* values = mxGetPr(vector.get())) {
    sizesVector_.assign(values, values + mxGetNumberOfElements(vector.get()));
  }
  return failure;
}

// Engine callbacks fail through the error status; a module that ends one through mexErrMsgTxt
// anyway sends the HostError on to the caller.
void BlockEngine::engineCall(std::int32_t flag) {
  const std::array<ArrayPtr, 4> right = {scalar(0.0), emptyArray(), emptyArray(), scalar(flag)};
  std::array<const mxArray*, 4> rightArgs = argumentsOf(right);
  // The record is only cast to fit the slot. It is no array, so it must never be read or destroyed
  // as one.
  mxArray* left[2] = {nullptr, reinterpret_cast<mxArray*>(block_.record())};
  entry_(-1, left, 4, rightArgs.data());
}

RunReport BlockEngine::run(const std::vector<StepSignals>& steps, const StepCallback& onStep) {
  std::size_t next = 0;
  return run([&]() { return next < steps.size() ? &steps[next++] : nullptr; }, onStep);
}

RunReport BlockEngine::run(const std::function<const StepSignals*()>& nextStep,
                           const StepCallback& onStep) {
  RunReport report;
  // Counting starts at the first step's index: from step 100, three completed steps report 103,
  // and onStep sees 100, 101 and 102.
  report.stepsCompleted = firstStep_;
  // A status left by an earlier run would otherwise stop this one right after its sizes call.
  block_.clearErrorStatus();
  // A failed callback's status, or the text of a call that ended through mexErrMsgTxt. The
  // first failure is the one reported.
  auto failedWith = [&report](const char* text) {
    if (text == nullptr) return false;
    if (report.failed) return true;
    report.failed = true;
    report.errorText = text;
    return true;
  };
  auto callFailed = [&](std::int32_t flag) {
    try {
      engineCall(flag);
    } catch (const HostError& error) {
      return failedWith(error.what());
    }
    return failedWith(block_.errorStatus());
  };

  const std::optional<std::string> sizesFailure = sizesCall();
  report.sizesVector = sizesVector_;
  bool stopped =
      sizesFailure ? failedWith(sizesFailure->c_str()) : failedWith(block_.errorStatus());
  // The || skips the start call when the sample times call fails.
  if (!stopped) stopped = callFailed(kSampleTimesFlag) || callFailed(kStartFlag);
  BlockInstance* S = block_.record();
  for (std::uint64_t step = firstStep_; !stopped; ++step) {
    // Asked for only after the previous step succeeded, so no step is drawn from the source after
    // a failure.
    const StepSignals* next = nextStep();
    if (next == nullptr) break;
    const StepSignals& signals = *next;
    // Checked before the width is narrowed to int for the output port.
    if (signals.heights.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      throw std::length_error("run: step wider than a port can say");
    }
    const std::vector<double>* inputs[] = {&signals.heights, &signals.latitudes,
                                           &signals.longitudes};
    // The block's own port count decides: with two inputs the longitudes are not connected, and
    // ports past the third get an empty signal.
    for (int k = 0; k < S->inputPortCount; ++k) {
      block_.connectInput(k, k < 3 ? *inputs[k] : std::vector<double>{});
    }
    block_.connectOutput(static_cast<int>(signals.heights.size()),
                         std::numeric_limits<double>::quiet_NaN());
    S->sizes[BLOCK_SIZE_PORT_INDEX] = 0;
    stopped = callFailed(kOutputsFlag);
    if (stopped) break;
    ++report.stepsCompleted;
    if (onStep) onStep(step, block_.output());
  }
  // Terminate runs whatever happened before, so the block can give back what it took.
  callFailed(kTerminateFlag);
  return report;
}

}  // namespace standin
