// Drives a loaded module as the host does: the sizes call with the host's record, then the
// engine calls of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_block.h"

namespace standin {

using MexFunction = void (*)(int leftCount, mxArray* leftArgs[], int rightCount,
                             const mxArray* rightArgs[]);

// A module loaded by name from a directory (`<directory>/<name>.so`), unloaded on destruction.
class LoadedModule {
 public:
  // Throws std::runtime_error carrying the loader's message when loading or lookup fails.
  static LoadedModule load(const std::string& directory, const std::string& name);
  LoadedModule(LoadedModule&& other) noexcept;
  LoadedModule& operator=(LoadedModule&& other) noexcept;
  ~LoadedModule();

  MexFunction entry() const { return entry_; }
  const std::string& name() const { return name_; }

 private:
  LoadedModule(void* handle, MexFunction entry, std::string name);
  void* handle_ = nullptr;
  MexFunction entry_ = nullptr;
  std::string name_;
};

// One call of the module's entry; returns the text of an mexErrMsgTxt that ended it, if any.
std::optional<std::string> callModule(MexFunction entry, int leftCount, mxArray* leftArgs[],
                                      int rightCount, const mxArray* rightArgs[]);

// The host's engine calls, by flag.
enum EngineFlag : std::int32_t {
  kSampleTimesFlag = 101,
  kStartFlag = 117,
  kOutputsFlag = 104,
  kTerminateFlag = 107,
  kCheckParametersFlag = 112
};

// The signals of one step: heights, latitudes and (for three-input blocks) longitudes.
struct StepSignals {
  std::vector<double> heights;
  std::vector<double> latitudes;
  std::vector<double> longitudes;
};

struct RunReport {
  bool failed = false;
  std::string errorText;  // status text, or the text a sizes call ended with
  // Outputs calls that left no error status, counted from the step the run started at.
  std::uint64_t stepsCompleted = 0;
  std::vector<double> sizesVector;  // the 38 numbers of the sizes call, when it returned them
};

// What a run calls after each completed outputs call: the step's index and outputs.
using StepCallback = std::function<void(std::uint64_t step, const std::vector<double>& outputs)>;

class BlockEngine {
 public:
  BlockEngine(MexFunction entry, HostBlock& block);

  // Sizes call with the host record ([address; stamp] as the second right-hand argument).
  // Returns the mexErrMsgTxt text if the call ended with one; keeps the returned vector.
  std::optional<std::string> sizesCall();
  const std::vector<double>& sizesVector() const { return sizesVector_; }

  // An engine call with `flag`: the record's address in element 1 of the left-hand array and
  // the flag in the fourth right-hand argument.
  void engineCall(std::int32_t flag);

  // The index of the first step of a run, as when the run goes on from one of `first` steps
  // before it (0 unless set).
  void startAtStep(std::uint64_t first) { firstStep_ = first; }

  // A whole life: sizes call, 101, 117, then for each step the signals connected and 104, then
  // 107. Stops after any callback that leaves an error status, still calls 107. After every
  // completed outputs call, `onStep(stepIndex, outputs)` sees the step's outputs.
  RunReport run(const std::vector<StepSignals>& steps, const StepCallback& onStep = {});
  // The same life over steps that come as they are made: `nextStep` gives the next step's
  // signals, or null when there are no more; they stay valid until it is called again.
  RunReport run(const std::function<const StepSignals*()>& nextStep,
                const StepCallback& onStep = {});

 private:
  MexFunction entry_;
  HostBlock& block_;
  std::vector<double> sizesVector_;
  std::uint64_t firstStep_ = 0;
};

}  // namespace standin
