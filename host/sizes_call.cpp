#include "host/sizes_call.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "block/dialog_parameters.h"
#include "block/life_cycle.h"
#include "block/output_evaluation.h"
#include "host/error_stubs.h"
#include "host/first_element.h"
#include "host/host_interface.h"
#include "host/module_name.h"
#include "host/standalone_instance.h"
#include "models/integer_value.h"

namespace ellipsofield {

namespace {

constexpr char kBanner[] = "MEX level2 S-function \"ellipsofield\"";
constexpr std::size_t kMessageBufferSize = 256;
constexpr int kFlagArgument = 3;
constexpr int kRecordArgument = 1;
constexpr std::int32_t kOptionsFromSizesCall = 0x2000;
constexpr int kUnsignedEntries[] = {15, 16, 17, 18, BLOCK_SIZE_OPTIONS};

static_assert(std::numeric_limits<std::uintptr_t>::digits == 64,
              "a record address travels as a whole double below 2^64");
constexpr double kAddressLimit = 18446744073709551616.0;  // 2^64

// The message is bounded by the buffer: vsnprintf truncates and always ends it with a NUL.
[[noreturn]] __attribute__((format(printf, 1, 2))) void failSizesCall(const char* format, ...) {
  char message[kMessageBufferSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  mexErrMsgTxt(message);
}

[[noreturn]] void failFlagNotInteger() {
  failSizesCall("The 4th right hand argument, FLAG, passed to %s must be an integer", kBanner);
}

void checkFlag(const mxArray* flag) {
  if (flag == nullptr || mxGetM(flag) != 1 || mxGetN(flag) != 1 || mxIsComplex(flag) ||
      !mxIsNumeric(flag)) {
    failFlagNotInteger();
  }
  const double value = firstRealElement(flag);
  const std::int32_t code = integerValue(value);
  // NaN, infinities, fractions and values beyond 32 bits all differ from their conversion.
  if (!(value == static_cast<double>(code))) failFlagNotInteger();
  if (code != 0) failSizesCall("Invalid flag passed to %s", kBanner);
}

void checkModelName(const BlockInstance* S) {
  const char* name = modelName(S);
  if (name != nullptr && std::strcmp(name, kModuleName) == 0) return;
  failSizesCall(
      "S-function name mismatch. Name in source is \"#define S_FUNCTION_NAME %s\", whereas name "
      "of the S-function MEX file is \"%s\". The source needs to be updated",
      kModuleName, name != nullptr ? name : "");
}

// Exactly the eight slots the block answers; the host keeps what it put in all the others.
void installCallbacks(BlockMethodSlots& slots) {
  slots.mdlDeclareSizes = mdlDeclareSizes;
  slots.mdlDeclareSampleTimes = mdlDeclareSampleTimes;
  slots.mdlStart = mdlStart;
  slots.mdlCheckParameters = mdlCheckParameters;
  slots.mdlGetTimeOfNextVarHit = mdlNoVariableSampleTime;
  slots.mdlComputeOutputs = mdlComputeOutputs;
  slots.mdlZeroCrossings = mdlNoZeroCrossings;
  slots.mdlReleaseData = mdlReleaseData;
}

void returnSizesVector(BlockInstance* S, mxArray* leftArgs[]) {
  std::int32_t* entries = sizes(S);
  mxArray* vector = mxCreateDoubleMatrix(BLOCK_SIZES_COUNT, 1, 0);
  leftArgs[0] = vector;
  double* elements = mxGetPr(vector);
  for (int entry = 0; entry < BLOCK_SIZES_COUNT; ++entry) {
    elements[entry] = static_cast<double>(entries[entry]);
  }
  // The record keeps the bit too.
  entries[BLOCK_SIZE_OPTIONS] |= kOptionsFromSizesCall;
  for (const int entry : kUnsignedEntries) {
    elements[entry] = static_cast<double>(static_cast<std::uint32_t>(entries[entry]));
  }
}

}  // namespace

BlockInstance* hostRecord(const mxArray* argument) {
  if (argument == nullptr || mxGetClassID(argument) != kDoubleClassId || mxGetM(argument) != 2 ||
      mxGetN(argument) < 1) {
    return nullptr;
  }
  const double* elements = mxGetPr(argument);
  if (elements == nullptr || elements[1] != static_cast<double>(BLOCK_RECORD_STAMP)) {
    return nullptr;
  }
  const double address = elements[0];
  // Truncated to an integer; only a value in range converts without undefined behaviour, and
  // NaN fails the range test. Below 1 there is no record to find.
  if (!(address >= 1.0 && address < kAddressLimit)) return nullptr;
  return reinterpret_cast<BlockInstance*>(
      static_cast<std::uintptr_t>(static_cast<std::uint64_t>(address)));
}

void sizesCall(int leftCount, mxArray* leftArgs[], int rightCount, const mxArray* rightArgs[]) {
  // A missing array holds none of the arguments its count claims: no right-hand array has no
  // FLAG to read, and no left-hand array has no room for the vector.
  if (rightCount < 4 || rightArgs == nullptr) {
    failSizesCall("%s must be called with at least 4 right hand arguments", kBanner);
  }
  if (leftCount > 1 || leftArgs == nullptr) {
    failSizesCall("%s called with too many left hand arguments", kBanner);
  }
  checkFlag(rightArgs[kFlagArgument]);

  BlockInstance* S = hostRecord(rightArgs[kRecordArgument]);
  if (S != nullptr) {
    checkModelName(S);
    installCallbacks(S->methods);
  } else {
    S = makeStandaloneInstance(rightCount, rightArgs);
    if (S == nullptr) failSizesCall("%s could not allocate its stand-alone record", kBanner);
  }
  sizes(S)[BLOCK_SIZE_STAMP] = BLOCK_RECORD_STAMP;
  // Whatever mdlDeclareSizes declared or reported, the caller gets the vector.
  mdlDeclareSizes(S);
  returnSizesVector(S, leftArgs);
}

}  // namespace ellipsofield
