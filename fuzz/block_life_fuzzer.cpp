// Whole lives of a block, as the host drives them: nine arbitrary dialog parameters, the sizes
// call with the host's record, sample times, start, steps of arbitrary widths (ports of
// unequal widths too) and values, ACTION changed between steps, and terminate.
//
// Input: nine parameters (decodeParameter), a block-path byte (bit 0: the path that follows
// as a text), a host byte (bit 0: go on after a callback that set the error status, as a
// lenient host; bit 1: contiguous input elements), a step count byte (% 9), then per step an
// ACTION byte (bit 0: ACTION becomes the parameter that follows), for each of the three inputs
// a width byte (0xff: left as it was; else % 9) and that many numbers, and the output's width
// byte (% 9).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/host_array_decoder.h"
#include "fuzz/module_under_test.h"
#include "platform/host_block.h"

namespace {

using ellipsofield::fuzz::FuzzInput;
using ellipsofield::fuzz::engineCall;
using ellipsofield::fuzz::require;

constexpr int kParameterCount = 9;
constexpr int kActionParameter = 8;
constexpr int kInputCount = 3;
constexpr int kMaxWidth = 8;
constexpr int kMaxSteps = 8;
constexpr std::uint8_t kKeepPort = 0xff;
constexpr std::uint8_t kLenientHostBit = 1;
constexpr std::uint8_t kContiguousBit = 2;
// What the host leaves in the output before a step; no gravity is ever this value.
constexpr double kUnwritten = -12345.678;

bool failed(standin::HostBlock& block, bool lenient) {
  if (block.errorStatus() == nullptr) return false;
  if (!lenient) return true;
  block.clearErrorStatus();
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  std::vector<standin::ArrayPtr> parameters(kParameterCount);
  for (auto& parameter : parameters) parameter = ellipsofield::fuzz::decodeParameter(in);
  std::optional<std::string> blockPath;
  if (in.byte() & 1) blockPath = in.text();
  const std::uint8_t hostChoice = in.byte();
  const bool lenient = hostChoice & kLenientHostBit;
  const auto layout = hostChoice & kContiguousBit ? standin::ElementLayout::Contiguous
                                                  : standin::ElementLayout::Scattered;

  standin::HostSession session;
  standin::HostBlock block("ellipsofield", std::move(blockPath), std::move(parameters));
  BlockInstance* S = block.record();
  standin::BlockEngine engine(ellipsofield::fuzz::moduleEntry(), block);
  require(!engine.sizesCall(), "the sizes call with the host's record failed");
  ellipsofield::fuzz::requireSaneStatus(S);

  bool stopped = failed(block, lenient);
  if (!stopped) {
    engineCall(S, standin::kSampleTimesFlag);
    engineCall(S, standin::kStartFlag);
    stopped = failed(block, lenient);
  }
  int widths[kInputCount] = {};
  const int steps = in.byte() % (kMaxSteps + 1);
  for (int step = 0; step < steps && !stopped; ++step) {
    if (in.byte() & 1) block.setParameter(kActionParameter, ellipsofield::fuzz::decodeParameter(in));
    for (int k = 0; k < kInputCount; ++k) {
      const std::uint8_t widthChoice = in.byte();
      if (widthChoice == kKeepPort) continue;
      std::vector<double> values(widthChoice % (kMaxWidth + 1));
      for (double& value : values) value = in.number();
      block.connectInput(k, values, layout);
      widths[k] = static_cast<int>(values.size());
    }
    const int outputWidth = in.byte() % (kMaxWidth + 1);
    block.connectOutput(outputWidth, kUnwritten);
    S->sizes[BLOCK_SIZE_PORT_INDEX] = 0;
    engineCall(S, standin::kOutputsFlag);

    // Every method needs inputs 0 and 1 and the output, so nothing at or past the narrowest of
    // them may be written.
    const int narrowest = std::min({widths[0], widths[1], outputWidth});
    const std::vector<double> output = block.output();
    for (int i = narrowest; i < outputWidth; ++i) {
      require(std::memcmp(&output[i], &kUnwritten, sizeof kUnwritten) == 0,
              "an output element past the narrowest port was written");
    }
    stopped = failed(block, lenient);
  }
  engineCall(S, standin::kTerminateFlag);
  require(S->userData == nullptr, "terminate left user data behind");
  return 0;
}
