#include "host/engine_dispatch.h"

#include "block/life_cycle.h"
#include "block/output_evaluation.h"
#include "host/error_stubs.h"
#include "host/first_element.h"
#include "host/host_interface.h"
#include "models/integer_value.h"

namespace ellipsofield {

const DirectCallbacks kBlockCallbacks = {mdlDeclareSampleTimes, mdlComputeOutputs, mdlReleaseData,
                                         mdlStart};

namespace {

constexpr std::int32_t kTaskIdFromHost = -2;
constexpr std::int32_t kDimensionInfoBit = 1;  // flags word, bit 0

// The width and dimension-info calls share a slot; the flags word says which one it serves.
// Looked up only by those calls, so that no other call, the step's above all, reads the word.
BlockPortCallback sharedPortSlot(const BlockInstance* S, BlockPortCallback slot,
                                 bool dimensionInfoCall) {
  const bool dimensionInfo = (S->sizes[BLOCK_SIZE_FLAGS] & kDimensionInfoBit) != 0;
  return dimensionInfo == dimensionInfoCall ? slot : nullptr;
}

// A slot runs only when the host filled it; otherwise the row's message stands as the status.
template <typename Slot, typename... Args>
void callSlot(BlockInstance* S, Slot slot, const char* unexpected, Args... args) {
  if (slot != nullptr) {
    slot(S, args...);
  } else {
    setErrorStatus(S, unexpected);
  }
}

}  // namespace

void dispatchEngineCall(BlockInstance* S, std::int32_t flag, const DirectCallbacks& direct) {
  const BlockMethodSlots& slots = S->methods;
  const BlockExtraMethodSlots& extra = S->extraMethods;
  const BlockCallArguments& proposed = S->callArguments;
  const std::int32_t port = sizes(S)[BLOCK_SIZE_PORT_INDEX];

  switch (flag) {
    case 101:
      direct.declareSampleTimes(S);
      break;
    case 103:
      mdlNoVariableSampleTime(S);
      break;
    case 104:
      direct.computeOutputs(S, port == kTaskIdFromHost ? kTaskIdFromHost : 0);
      break;
    case 107:
      direct.releaseData(S);
      break;
    case 108:
      mdlNoZeroCrossings(S);
      break;
    case 111:
      callSlot(S, slots.mdlSetWorkWidths, "Unexpected call to mdlSetWorkWidths");
      break;
    case 112:
      callSlot(S, slots.mdlCheckParameters, "Unexpected call to mdlCheckParameters");
      break;
    case 113:
      callSlot(S, slots.mdlSetInputPortDataType, "Unexpected call to mdlSetInputPortDataType", port,
               proposed.portValue);
      break;
    case 114:
      callSlot(S, slots.mdlSetOutputPortDataType, "Unexpected call to mdlSetOutputPortDataType",
               port, proposed.portValue);
      break;
    case 115:
      callSlot(S, sharedPortSlot(S, slots.mdlSetInputPortWidth, false),
               "Unexpected call to mdlSetInputPortWidth", port, proposed.portValue);
      break;
    case 116:
      callSlot(S, sharedPortSlot(S, slots.mdlSetOutputPortWidth, false),
               "Unexpected call to mdlSetOutputPortWidth", port, proposed.portValue);
      break;
    case 117:
      // The slot only says whether the host wants a start; the block's own mdlStart runs.
      callSlot(S, slots.mdlStart != nullptr ? direct.start : nullptr,
               "Unexpected call to mdlStart");
      break;
    case 120:
      callSlot(S, slots.mdlSetInputPortComplexSignal,
               "Unexpected call to mdlSetInputPortComplexSignal", port, proposed.portValue);
      break;
    case 121:
      callSlot(S, slots.mdlSetOutputPortComplexSignal,
               "Unexpected call to mdlSetOutputPortComplexSignal", port, proposed.portValue);
      break;
    case 122:
      callSlot(S, slots.mdlSetInputPortSampleTime, "Unexpected call to mdlSetInputPortSampleTime",
               port, proposed.sampleTime, proposed.sampleTimeOffset);
      break;
    case 123:
      callSlot(S, slots.mdlSetOutputPortSampleTime, "Unexpected call to mdlSetOutputPortSampleTime",
               port, proposed.sampleTime, proposed.sampleTimeOffset);
      break;
    case 126:
      callSlot(S, sharedPortSlot(S, slots.mdlSetInputPortWidth, true),
               "Unexpected call to mdlSetInputPortDimensionInfo", port, proposed.portDimensions);
      break;
    case 127:
      callSlot(S, sharedPortSlot(S, slots.mdlSetOutputPortWidth, true),
               "Unexpected call to mdlSetOutputPortDimensionInfo", port, proposed.portDimensions);
      break;
    case 128:
      callSlot(S, extra.mdlSetInputPortFrameData, "Unexpected call to mdlSetInputPortFrameData",
               port, proposed.portValue);
      break;
    case 131:
      callSlot(S, extra.mdlSetDefaultPortDimensionInfo,
               "Unexpected call to mdlSetDefaultPortDimensionInfo");
      break;
    case 132:
      callSlot(S, extra.mdlSetDefaultPortDataTypes,
               "Unexpected call to mdlSetDefaultPortDataTypes");
      break;
    case 133:
      callSlot(S, extra.mdlSetDefaultPortComplexSignals,
               "Unexpected call to mdlSetDefaultPortComplexSignals");
      break;
    default:
      // Sizes are declared only through a sizes call, so flag 0 lands here too.
      setErrorStatus(S, "Invalid flag encountered in the host");
      break;
  }
}

void engineCall(mxArray* leftArgs[], int rightCount, const mxArray* rightArgs[]) {
  if (leftArgs == nullptr) return;
  // The host passes its record's address in the slot of the second left-hand result.
  BlockInstance* S = reinterpret_cast<BlockInstance*>(leftArgs[1]);
  if (S == nullptr) return;
  const mxArray* flagArgument = rightCount > 3 && rightArgs != nullptr ? rightArgs[3] : nullptr;
  dispatchEngineCall(S, integerValue(firstRealElement(flagArgument)), kBlockCallbacks);
}

}  // namespace ellipsofield
