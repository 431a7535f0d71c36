/*
 * Builds a zeroed block record for a sizes call that brings none. makeStandaloneInstance stores
 * the two port-count functions in the record, so a declaration made through it ends in
 * declarePortCount. That helper sets the record's count, port array, sizes entry and flag bit
 * together, after the allocation has succeeded.
 */
#include "host/standalone_instance.h"

#include "host/host_interface.h"
#include "host/module_name.h"

namespace ellipsofield {

namespace {

constexpr int kFirstParameterArgument = 4;
constexpr std::int32_t kPortCountDeclaredBit = 2;  // flags word, bit 1

// Shared by both port-count operations: the port records come first, so a refusal of the
// memory leaves the record as it was.
template <typename Port>
int declarePortCount(BlockInstance* S, std::int32_t n, std::int32_t sizesEntry,
                     std::int32_t& portCount, Port*& ports) {
  // Zero is accepted: it is recorded as a declared count, with a null port array.
  if (n < 0) return 0;
  Port* records = nullptr;
  if (n > 0) {
    records = static_cast<Port*>(mxCalloc(static_cast<std::size_t>(n), sizeof(Port)));
    if (records == nullptr) return 0;
  }
  sizes(S)[BLOCK_SIZE_FLAGS] |= kPortCountDeclaredBit;
  sizes(S)[sizesEntry] = n;
  portCount = n;
  ports = records;
  return 1;
}

}  // namespace

int standaloneInputPortCount(BlockInstance* S, std::int32_t n) {
  return declarePortCount(S, n, BLOCK_SIZE_INPUT_PORTS, S->inputPortCount, S->inputPorts);
}

int standaloneOutputPortCount(BlockInstance* S, std::int32_t n) {
  return declarePortCount(S, n, BLOCK_SIZE_OUTPUT_PORTS, S->outputPortCount, S->outputPorts);
}

BlockInstance* makeStandaloneInstance(int rightCount, const mxArray* rightArgs[]) {
  auto* S = static_cast<BlockInstance*>(mxCalloc(1, sizeof(BlockInstance)));
  if (S == nullptr) return nullptr;
  S->modelName = kModuleName;
  S->blockPath = kModuleName;
  // The first four arguments are not parameters: with six arguments count is 2 and params holds
  // rightArgs[4] and rightArgs[5]; with four, params stays null.
  const int count = rightCount > kFirstParameterArgument ? rightCount - kFirstParameterArgument : 0;
  if (count > 0) {
    auto* params = static_cast<const mxArray**>(
        mxCalloc(static_cast<std::size_t>(count), sizeof(const mxArray*)));
    if (params == nullptr) return nullptr;
    for (int index = 0; index < count; ++index)
      params[index] = rightArgs[kFirstParameterArgument + index];
    S->params = params;
    S->paramCount = count;
  }
  S->setInputPortCount = standaloneInputPortCount;
  S->setOutputPortCount = standaloneOutputPortCount;
  return S;
}

}  // namespace ellipsofield
