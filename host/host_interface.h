// The block's view of the host: the host library calls it uses and the operations on the
// host's per-block record. Block code reaches the host through this header and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/block_record.h"

// The host's array library and message library, resolved when the module is loaded. Each call
// goes straight through the module's address table, without a jump through a lazy-binding stub:
// a step makes one for every element (ACTION) besides those of the call itself.
#if __has_attribute(noplt)
#define ELLIPSOFIELD_HOST_LIBRARY __attribute__((noplt))
#else
#define ELLIPSOFIELD_HOST_LIBRARY
#endif
extern "C" {
ELLIPSOFIELD_HOST_LIBRARY double mxGetScalar(const mxArray* array);  // first element (real part)
ELLIPSOFIELD_HOST_LIBRARY std::int32_t mxGetClassID(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY bool mxIsNumeric(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY bool mxIsComplex(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY bool mxIsEmpty(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY std::size_t mxGetM(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY std::size_t mxGetN(const mxArray* array);
// first real double, or null where there are none
ELLIPSOFIELD_HOST_LIBRARY double* mxGetPr(const mxArray* array);
ELLIPSOFIELD_HOST_LIBRARY mxArray* mxCreateDoubleMatrix(std::size_t m, std::size_t n,
                                                        int complexity);
// zeroed, owned and released by the host
ELLIPSOFIELD_HOST_LIBRARY void* mxCalloc(std::size_t n, std::size_t size);
ELLIPSOFIELD_HOST_LIBRARY void mexWarnMsgTxt(const char* text);
// ends the current call with `text`
[[noreturn]] ELLIPSOFIELD_HOST_LIBRARY void mexErrMsgTxt(const char* text);
}

namespace ellipsofield {

constexpr std::int32_t kDoubleClassId = 6;

inline const char* modelName(const BlockInstance* S) { return S->modelName; }
inline const char* blockPath(const BlockInstance* S) { return S->blockPath; }

inline std::int32_t paramCount(const BlockInstance* S) { return S->paramCount; }
// Parameter `index` as the host holds it now, or null when the record has no such parameter.
inline const mxArray* param(const BlockInstance* S, std::int32_t index) {
  if (S->params == nullptr || index < 0 || index >= S->paramCount) return nullptr;
  return S->params[index];
}
inline void setExpectedParamCount(BlockInstance* S, std::int32_t n) {
  S->sizes[BLOCK_SIZE_EXPECTED_PARAMS] = n;
}
// The attribute word of parameter `index`, or null when the record keeps none (a stand-alone
// record).
inline std::uint32_t* paramAttributes(BlockInstance* S, std::int32_t index) {
  if (S->paramAttributes == nullptr || index < 0 || index >= S->paramCount) return nullptr;
  return &S->paramAttributes[index];
}

inline const char* errorStatus(const BlockInstance* S) { return S->errorStatus; }
// `text` must outlive the call: the host reads it afterwards.
inline void setErrorStatus(BlockInstance* S, const char* text) { S->errorStatus = text; }

inline bool setInputPortCount(BlockInstance* S, std::int32_t n) {
  return S->setInputPortCount != nullptr && S->setInputPortCount(S, n) != 0;
}
inline bool setOutputPortCount(BlockInstance* S, std::int32_t n) {
  return S->setOutputPortCount != nullptr && S->setOutputPortCount(S, n) != 0;
}
inline BlockInputPort* inputPort(BlockInstance* S, std::int32_t index) {
  if (S->inputPorts == nullptr || index < 0 || index >= S->inputPortCount) return nullptr;
  return &S->inputPorts[index];
}
inline BlockOutputPort* outputPort(BlockInstance* S, std::int32_t index) {
  if (S->outputPorts == nullptr || index < 0 || index >= S->outputPortCount) return nullptr;
  return &S->outputPorts[index];
}
// Input `index`'s element pointers and element count from one look at its port record: the
// count is 0 for a missing, unsized or unconnected port, the pointers null for a missing one.
struct InputSignal {
  const double* const* elements;
  std::int32_t width;
};
inline InputSignal inputSignal(BlockInstance* S, std::int32_t index) {
  const BlockInputPort* port = inputPort(S, index);
  if (port == nullptr) return {nullptr, 0};
  return {port->elements, port->elements == nullptr || port->width < 0 ? 0 : port->width};
}
// Output `index`'s contiguous doubles and element count, likewise.
struct OutputSignal {
  double* signal;
  std::int32_t width;
};
inline OutputSignal outputSignalAndWidth(BlockInstance* S, std::int32_t index) {
  const BlockOutputPort* port = outputPort(S, index);
  if (port == nullptr) return {nullptr, 0};
  return {port->signal, port->signal == nullptr || port->width < 0 ? 0 : port->width};
}

inline void* userData(const BlockInstance* S) { return S->userData; }
inline void setUserData(BlockInstance* S, void* data) { S->userData = data; }

inline void setSampleTime(BlockInstance* S, std::int32_t i, double period, double offset) {
  if (i < 0 || i >= BLOCK_SAMPLE_TIME_SLOTS) return;
  S->sampleTimes[i].period = period;
  S->sampleTimes[i].offset = offset;
}

// The 38 declared-size words; entries 15 to 18 and 23 hold unsigned values.
inline std::int32_t* sizes(BlockInstance* S) { return S->sizes; }

}  // namespace ellipsofield
