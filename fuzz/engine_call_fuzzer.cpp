// Engine calls with any flag, on a genuine stand-in record whose method slots and flags word
// the input fills: each slot null, left as the sizes call made it, or holding one of the
// block's own callbacks of the slot's type (the host's probes for the port slots, of which the
// block has none). Start may come at any point, or never; terminate ends every input.
//
// Input: nine parameters (decodeParameter), a sizes-call byte (bit 0: make the sizes call that
// installs the block's callbacks), one choice byte per slot (kSlotCount, in slotsOf order: 0
// keep, 1 null, else a candidate), the flags word, then operations until the input ends (at
// most kMaxOperations), each an operation byte (% 8) and its operands, as in `operate`.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/host_array_decoder.h"
#include "fuzz/module_under_test.h"
#include "platform/host_block.h"

namespace {

using ellipsofield::fuzz::FuzzInput;
using ellipsofield::fuzz::require;

constexpr int kParameterCount = 9;
constexpr int kMaxWidth = 8;
constexpr int kMaxOperations = 64;
constexpr std::uint8_t kKeepSlot = 0;
constexpr std::uint8_t kNullSlot = 1;
constexpr std::uint8_t kFirstCandidate = 2;

// The record's slots, grouped by callback type.
struct Slots {
  BlockCallback* plain[11];
  BlockOutputsCallback* outputs[1];
  BlockPortCallback* port[7];
  BlockPortSampleTimeCallback* sampleTime[2];
};
constexpr int kSlotCount = 11 + 1 + 7 + 2;

Slots slotsOf(BlockInstance* S) {
  BlockMethodSlots& m = S->methods;
  BlockExtraMethodSlots& x = S->extraMethods;
  return {{&m.mdlDeclareSizes, &m.mdlDeclareSampleTimes, &m.mdlSetWorkWidths, &m.mdlStart,
           &m.mdlCheckParameters, &m.mdlGetTimeOfNextVarHit, &m.mdlZeroCrossings,
           &m.mdlReleaseData, &x.mdlSetDefaultPortDimensionInfo, &x.mdlSetDefaultPortDataTypes,
           &x.mdlSetDefaultPortComplexSignals},
          {&m.mdlComputeOutputs},
          {&m.mdlSetInputPortWidth, &m.mdlSetOutputPortWidth, &m.mdlSetInputPortDataType,
           &m.mdlSetOutputPortDataType, &m.mdlSetInputPortComplexSignal,
           &m.mdlSetOutputPortComplexSignal, &x.mdlSetInputPortFrameData},
          {&m.mdlSetInputPortSampleTime, &m.mdlSetOutputPortSampleTime}};
}

// The block's own callbacks, as a sizes call installs them in a record.
struct BlockCallbacks {
  std::vector<BlockCallback> plain;
  BlockOutputsCallback outputs;
};

BlockCallbacks harvestBlockCallbacks() {
  std::vector<standin::ArrayPtr> parameters;
  for (double value : {1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, 1.0}) {
    parameters.push_back(standin::scalar(value));
  }
  standin::HostBlock block("ellipsofield", std::nullopt, std::move(parameters));
  standin::BlockEngine engine(ellipsofield::fuzz::moduleEntry(), block);
  require(!engine.sizesCall(), "the sizes call that installs the callbacks failed");
  BlockCallbacks callbacks{{}, block.record()->methods.mdlComputeOutputs};
  for (BlockCallback* slot : slotsOf(block.record()).plain) {
    if (*slot != nullptr) callbacks.plain.push_back(*slot);
  }
  require(callbacks.plain.size() == 7 && callbacks.outputs != nullptr,
          "the sizes call did not install the block's eight callbacks");
  return callbacks;
}

const BlockCallbacks& blockCallbacks() {
  static const BlockCallbacks callbacks = harvestBlockCallbacks();
  return callbacks;
}

// The host's own port callbacks: they note what the dispatch handed them.
struct ProbeCall {
  bool called = false;
  BlockInstance* S = nullptr;
  std::int32_t port = 0;
  std::int32_t value = 0;
  double sampleTime = 0.0;
  double offset = 0.0;
};
ProbeCall lastProbeCall;

void portProbe(BlockInstance* S, std::int32_t port, std::int32_t value) {
  lastProbeCall = {true, S, port, value, 0.0, 0.0};
}

void sampleTimeProbe(BlockInstance* S, std::int32_t port, double sampleTime, double offset) {
  lastProbeCall = {true, S, port, 0, sampleTime, offset};
}

template <typename Callback, std::size_t N>
void fill(Callback* (&slots)[N], std::size_t index, std::uint8_t choice,
          const std::vector<Callback>& candidates) {
  if (choice == kKeepSlot) return;
  *slots[index] = choice == kNullSlot || candidates.empty()
                      ? nullptr
                      : candidates[(choice - kFirstCandidate) % candidates.size()];
}

void fillSlot(BlockInstance* S, int slot, std::uint8_t choice) {
  Slots slots = slotsOf(S);
  const BlockCallbacks& block = blockCallbacks();
  if (slot < 11) return fill(slots.plain, slot, choice, block.plain);
  if (slot < 12) return fill(slots.outputs, slot - 11, choice, {block.outputs});
  if (slot < 19) return fill(slots.port, slot - 12, choice, {&portProbe});
  fill(slots.sampleTime, slot - 19, choice, {&sampleTimeProbe});
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A host probe sees the record, the port index of sizes entry 4 and the proposed value of the
// call-argument area that its flag names; flags that name no port slot reach no probe.
void checkProbeCall(BlockInstance* S, double flag) {
  const bool wholeInRange = flag >= 100.0 && flag < 140.0;
  const int code = wholeInRange ? static_cast<int>(flag) : 0;
  const bool portFlag = code == 113 || code == 114 || code == 115 || code == 116 ||
                        code == 120 || code == 121 || code == 128;
  const bool dimensionsFlag = code == 126 || code == 127;
  const bool sampleTimeFlag = code == 122 || code == 123;
  if (!lastProbeCall.called) return;
  require(portFlag || dimensionsFlag || sampleTimeFlag, "a host probe ran for a non-port flag");
  require(lastProbeCall.S == S && lastProbeCall.port == S->sizes[BLOCK_SIZE_PORT_INDEX],
          "a host probe got the wrong record or port");
  const BlockCallArguments& proposed = S->callArguments;
  if (portFlag) {
    require(lastProbeCall.value == proposed.portValue, "a port callback got the wrong value");
  } else if (dimensionsFlag) {
    require(lastProbeCall.value == proposed.portDimensions,
            "a dimension-info callback got the wrong dimensions");
  } else {
    require(sameBits(lastProbeCall.sampleTime, proposed.sampleTime) &&
                sameBits(lastProbeCall.offset, proposed.sampleTimeOffset),
            "a port sample-time callback got the wrong times");
  }
}

void call(BlockInstance* S, double flag) {
  lastProbeCall = {};
  ellipsofield::fuzz::engineCall(S, flag);
  checkProbeCall(S, flag);
}

void connect(FuzzInput& in, standin::HostBlock& block) {
  for (int k = 0; k < 3; ++k) {
    const std::uint8_t widthChoice = in.byte();
    if (widthChoice == 0xff) continue;
    std::vector<double> values(widthChoice % (kMaxWidth + 1));
    for (double& value : values) value = in.number();
    block.connectInput(k, values);
  }
  block.connectOutput(in.byte() % (kMaxWidth + 1));
}

// Operation byte % 8: 0 an engine call (a flag byte: below 0xc0 the flag 100 + byte % 36,
// else a number() follows), 1 the port index word, 2 the call-argument area (two words, two
// numbers), 3 the ports (as the life fuzzer: three width bytes with values, the output width),
// 4 the error status cleared, 5 a parameter replaced (index byte % 9, decodeParameter),
// 6 the flags word, 7 one slot refilled (slot byte % kSlotCount, choice byte).
void operate(FuzzInput& in, standin::HostBlock& block) {
  BlockInstance* S = block.record();
  switch (in.byte() % 8) {
    case 0: {
      const std::uint8_t flagChoice = in.byte();
      call(S, flagChoice < 0xc0 ? 100.0 + flagChoice % 36 : in.number());
      break;
    }
    case 1: S->sizes[BLOCK_SIZE_PORT_INDEX] = static_cast<std::int32_t>(in.word()); break;
    case 2:
      S->callArguments.portValue = static_cast<std::int32_t>(in.word());
      S->callArguments.portDimensions = static_cast<std::int32_t>(in.word());
      S->callArguments.sampleTime = in.number();
      S->callArguments.sampleTimeOffset = in.number();
      break;
    case 3: connect(in, block); break;
    case 4: block.clearErrorStatus(); break;
    case 5: {
      const int k = in.byte() % kParameterCount;
      block.setParameter(k, ellipsofield::fuzz::decodeParameter(in));
      break;
    }
    case 6: S->sizes[BLOCK_SIZE_FLAGS] = static_cast<std::int32_t>(in.word()); break;
    case 7: {
      const int slot = in.byte() % kSlotCount;
      fillSlot(S, slot, in.byte());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  blockCallbacks();  // harvested outside any input's session
  FuzzInput in(data, size);
  std::vector<standin::ArrayPtr> parameters(kParameterCount);
  for (auto& parameter : parameters) parameter = ellipsofield::fuzz::decodeParameter(in);

  standin::HostSession session;
  standin::HostBlock block("ellipsofield", std::nullopt, std::move(parameters));
  BlockInstance* S = block.record();
  if (in.byte() & 1) {
    standin::BlockEngine engine(ellipsofield::fuzz::moduleEntry(), block);
    require(!engine.sizesCall(), "the sizes call with the host's record failed");
  }
  for (int slot = 0; slot < kSlotCount; ++slot) fillSlot(S, slot, in.byte());
  S->sizes[BLOCK_SIZE_FLAGS] = static_cast<std::int32_t>(in.word());

  for (int i = 0; i < kMaxOperations && !in.exhausted(); ++i) operate(in, block);
  call(S, standin::kTerminateFlag);
  require(S->userData == nullptr, "terminate left user data behind");
  return 0;
}
