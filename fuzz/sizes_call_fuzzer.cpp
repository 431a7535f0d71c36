// Sizes calls as a user at the host's command line, or the host itself, can make them: any
// left and right counts from 0 to 16, any right-hand arrays, with no host record or with a
// genuine stand-in record as the second argument, whose modelName the input chooses.
//
// Input: leftCount byte (% 17), rightCount byte (% 17), record byte (bit 0: a genuine record
// in the second position; bit 1: its modelName is "ellipsofield"). For a record: the name's
// length half-word and a text repeated to that length (bit 1 clear), a block-path byte (bit 0:
// the block has the path that follows as a text), a parameter count byte (% 13) and that many
// host arrays. Then one host array for each right-hand argument but the record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/host_array_decoder.h"
#include "fuzz/module_under_test.h"
#include "platform/host_block.h"

namespace {

using ellipsofield::fuzz::FuzzInput;
using ellipsofield::fuzz::require;

constexpr int kMaxCount = 16;
constexpr std::uint8_t kGenuineRecordBit = 1;
constexpr std::uint8_t kLoadNameBit = 2;
constexpr int kMaxRecordParameters = 12;

std::string decodeModelName(FuzzInput& in, std::uint8_t recordChoice) {
  if (recordChoice & kLoadNameBit) return "ellipsofield";
  const std::size_t length = in.halfWord();
  std::string chunk = in.text();
  if (chunk.empty()) chunk = "ellipsofield";
  std::string name;
  name.reserve(length);
  while (name.size() < length) name += chunk.substr(0, length - name.size());
  return name;
}

std::unique_ptr<standin::HostBlock> decodeRecord(FuzzInput& in, std::uint8_t recordChoice) {
  std::string modelName = decodeModelName(in, recordChoice);
  std::optional<std::string> blockPath;
  if (in.byte() & 1) blockPath = in.text();
  std::vector<standin::ArrayPtr> parameters(in.byte() % (kMaxRecordParameters + 1));
  for (auto& parameter : parameters) parameter = ellipsofield::fuzz::decodeHostArray(in);
  return std::make_unique<standin::HostBlock>(std::move(modelName), std::move(blockPath),
                                              std::move(parameters));
}

standin::ArrayPtr recordArgument(standin::HostBlock& block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block.record());
  return standin::doubleArray(
      2, 1, {static_cast<double>(address), static_cast<double>(BLOCK_RECORD_STAMP)});
}

void checkSizesVector(const mxArray* vector) {
  require(vector != nullptr, "a sizes call that did not fail left no vector");
  require(mxGetClassID(vector) == static_cast<std::int32_t>(standin::ArrayClass::Double) &&
              mxGetM(vector) == BLOCK_SIZES_COUNT && mxGetN(vector) == 1 &&
              !mxIsComplex(vector),
          "the sizes vector is not a real 38x1 double array");
  const double* sizes = mxGetPr(vector);
  require(sizes[BLOCK_SIZE_STAMP] == BLOCK_RECORD_STAMP, "the sizes vector lacks the stamp");
  require(sizes[BLOCK_SIZE_EXPECTED_PARAMS] == 9, "the sizes vector does not expect 9");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const int leftCount = in.byte() % (kMaxCount + 1);
  const int rightCount = in.byte() % (kMaxCount + 1);
  const std::uint8_t recordChoice = in.byte();

  standin::HostSession session;  // releases a stand-alone record's host memory
  std::unique_ptr<standin::HostBlock> block;
  if (recordChoice & kGenuineRecordBit) block = decodeRecord(in, recordChoice);

  std::vector<standin::ArrayPtr> arguments;
  std::vector<const mxArray*> rightArgs;
  for (int i = 0; i < rightCount; ++i) {
    if (i == 1 && block) {
      arguments.push_back(recordArgument(*block));
    } else {
      arguments.push_back(ellipsofield::fuzz::decodeHostArray(in));
      if (i == 1) ellipsofield::fuzz::defuseRecordStamp(arguments.back().get());
    }
    rightArgs.push_back(arguments.back().get());
  }

  // The vector goes to element 0 even when leftCount is 0, so there is always room for it.
  mxArray* leftArgs[kMaxCount] = {};
  const std::optional<std::string> failure = standin::callModule(
      ellipsofield::fuzz::moduleEntry(), leftCount, leftArgs, rightCount, rightArgs.data());
  if (failure) {
    require(failure->size() < 256, "a sizes-call message outgrew its 256-character buffer");
    require(leftArgs[0] == nullptr, "a failed sizes call left a vector");
  } else {
    checkSizesVector(leftArgs[0]);
  }
  for (int i = 1; i < kMaxCount; ++i) {
    require(leftArgs[i] == nullptr, "a sizes call wrote beyond its first left-hand result");
  }
  standin::ArrayPtr vector(leftArgs[0]);
  if (block) {
    BlockInstance* S = block->record();
    ellipsofield::fuzz::requireSaneStatus(S);
    const bool recordPassed = rightCount >= 2;
    if (!failure && recordPassed) {
      require(S->methods.mdlStart != nullptr && S->sizes[BLOCK_SIZE_STAMP] == BLOCK_RECORD_STAMP,
              "a sizes call with the host's record did not install the block");
    }
  }
  return 0;
}
