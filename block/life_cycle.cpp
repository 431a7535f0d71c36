#include "block/life_cycle.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "block/block_data.h"
#include "block/data_cache.h"
#include "block/dialog_parameters.h"
#include "host/host_interface.h"
#include "models/method_table.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {
namespace {

constexpr const char* kParameterCountMessage =
    "Incorrect number of parameters specified.  Need to supply 9: MODEL, UNITS, NO_ATMOS, "
    "PRECESSING, MONTH, DAY, YEAR, NO_CENTRIFUGAL, AND ACTION ";
constexpr const char* kAllocationMessage = "Could not allocate data cache memory";

// Parameter attribute word: bit 0 marks the parameter not tunable during a run; bits 1 and 2
// are the host's other tunability marks, cleared so that they do not contradict it.
constexpr std::uint32_t kNotTunable = 0x1u;
constexpr std::uint32_t kOtherTunabilityMarks = 0x6u;
// Input port attribute word: bit 0 set, and the two-bit field in bits 1 and 2 set to 1.
constexpr std::uint32_t kInputPortMark = 0x1u;
constexpr std::uint32_t kInputPortFieldMask = 0x6u;
constexpr std::uint32_t kInputPortFieldOne = 0x2u;
// Flags word: the two-bit field in bits 11 and 12 set to 1.
constexpr std::int32_t kFlagsFieldMask = 0x1800;
constexpr std::int32_t kFlagsFieldOne = 0x800;
constexpr std::int32_t kOptionsWord = 2;
constexpr std::int32_t kInheritedWidth = -1;
constexpr std::int32_t kDoubleTypeId = 0;

void* allocateFromHeap(void*, std::size_t bytes) { return std::malloc(bytes); }
void releaseToHeap(void*, void* memory) { std::free(memory); }
constexpr CacheAllocator kGeneralPurposeHeap{allocateFromHeap, releaseToHeap, nullptr};

void declareInputPorts(BlockInstance* S, std::int32_t count) {
  for (std::int32_t index = 0; index < count; ++index) {
    BlockInputPort* port = inputPort(S, index);
    if (port == nullptr) continue;
    port->dataTypeId = kDoubleTypeId;
    port->width = kInheritedWidth;
    port->directFeedthrough = 1;
    port->attributes |= kInputPortMark;
    port->attributes = (port->attributes & ~kInputPortFieldMask) | kInputPortFieldOne;
  }
}

void declareFurtherSizes(BlockInstance* S) {
  std::int32_t* words = sizes(S);
  words[BLOCK_SIZE_SAMPLE_TIMES] = 1;
  for (int entry : {8, 9, 10, 20, 22}) words[entry] = 0;
  words[BLOCK_SIZE_OPTIONS] = kOptionsWord;
  words[BLOCK_SIZE_FLAGS] = (words[BLOCK_SIZE_FLAGS] & ~kFlagsFieldMask) | kFlagsFieldOne;
}

}  // namespace

void mdlDeclareSizes(BlockInstance* S) {
  // First, so the host learns the count even when the record has the wrong one.
  setExpectedParamCount(S, kDialogParameterCount);
  if (paramCount(S) != kDialogParameterCount) {
    setErrorStatus(S, kParameterCountMessage);
    return;
  }
  mdlCheckParameters(S);
  if (errorStatus(S) != nullptr) return;

  // Everything but ACTION is copied into the cache at start, so it must not change in a run.
  for (std::int32_t parameter = MODEL; parameter < ACTION; ++parameter) {
    std::uint32_t* attributes = paramAttributes(S, parameter);
    if (attributes == nullptr) continue;  // a stand-alone record keeps no attribute words
    *attributes = (*attributes | kNotTunable) & ~kOtherTunabilityMarks;
  }

  // Height and latitude, and longitude for a method that reads it (or a code that is no method,
  // which the parameter check has refused).
  const auto method = static_cast<GravityMethod>(parameterCode(S, MODEL));
  const std::int32_t inputCount = readsLongitude(method) ? 3 : 2;
  if (!setInputPortCount(S, inputCount)) return;
  declareInputPorts(S, inputCount);

  if (!setOutputPortCount(S, 1)) return;
  if (BlockOutputPort* port = outputPort(S, 0)) {
    port->width = kInheritedWidth;
    port->dataTypeId = kDoubleTypeId;
  }
  declareFurtherSizes(S);
}

void mdlDeclareSampleTimes(BlockInstance* S) {
  // Inherited from the driving signal, with no offset.
  setSampleTime(S, 0, -1.0, 0.0);
}

void startBlock(BlockInstance* S, const CacheAllocator& allocator) {
  void* cacheMemory = allocator.allocate(allocator.context, sizeof(BlockData));
  if (cacheMemory == nullptr) {
    setErrorStatus(S, kAllocationMessage);
    return;
  }
  BlockData* data = ::new (cacheMemory) BlockData{};
  DataCache* cache = &data->cache;
  // Validation has already passed these; DAY and YEAR keep their fractions.
  cache->method = parameterCode(S, MODEL);
  cache->units = parameterCode(S, UNITS);
  cache->noAtmosphere = parameterCode(S, NO_ATMOS);
  cache->precessing = parameterCode(S, PRECESSING);
  cache->month = parameterCode(S, MONTH);
  cache->day = parameterValue(S, DAY);
  cache->year = parameterValue(S, YEAR);
  cache->noCentrifugal = parameterCode(S, NO_CENTRIFUGAL);

  void* constantsMemory = allocator.allocate(allocator.context, sizeof(Wgs84Constants));
  if (constantsMemory == nullptr) {
    allocator.release(allocator.context, cacheMemory);
    setErrorStatus(S, kAllocationMessage);
    return;
  }
  Wgs84Constants* constants = ::new (constantsMemory) Wgs84Constants{};
  fillWgs84Constants(*constants);
  cache->latitudeWrapWarned = 0;
  cache->longitudeAdjustWarned = 0;
  cache->longitudeWrapWarned = 0;
  cache->negativeHeightWarned = 0;
  cache->heightLimitWarned = 0;
  cache->constants = constants;
  prepareCallValues(*data);
  // A host may start the block again without terminating it: the earlier cache goes first.
  releaseBlockData(S, allocator);
  // Last: the user data changes only once both records exist and are filled.
  setUserData(S, data);
}

void releaseBlockData(BlockInstance* S, const CacheAllocator& allocator) {
  if (auto* data = static_cast<BlockData*>(userData(S))) {
    allocator.release(allocator.context, data->cache.constants);
    allocator.release(allocator.context, data);
  }
  setUserData(S, nullptr);
}

void mdlStart(BlockInstance* S) { startBlock(S, kGeneralPurposeHeap); }

void mdlReleaseData(BlockInstance* S) { releaseBlockData(S, kGeneralPurposeHeap); }

}  // namespace ellipsofield
