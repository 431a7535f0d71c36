// The stand-in host's array library: host arrays of every class the block can be handed,
// zeroed host memory, and C++ helpers that make arrays for tests and the runner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/block_record.h"

namespace standin {

// Class ids of host arrays; 6 is the double class the block checks for.
enum class ArrayClass : std::int32_t {
  Logical = 3,
  Char = 4,
  Double = 6,
  Single = 7,
  Int8 = 8,
  Uint8 = 9,
  Int16 = 10,
  Uint16 = 11,
  Int32 = 12,
  Uint32 = 13,
  Int64 = 14,
  Uint64 = 15
};

}  // namespace standin

extern "C" {
// The calls a block may make (their declarations match host/host_interface.h).
double mxGetScalar(const mxArray* array);
std::int32_t mxGetClassID(const mxArray* array);
bool mxIsNumeric(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsEmpty(const mxArray* array);
std::size_t mxGetM(const mxArray* array);
std::size_t mxGetN(const mxArray* array);
double* mxGetPr(const mxArray* array);  // the real data of any class; null when empty
mxArray* mxCreateDoubleMatrix(std::size_t m, std::size_t n, int complexity);
void* mxCalloc(std::size_t n, std::size_t size);

// The host's own side.
mxArray* mxCreateNumericMatrix(std::size_t m, std::size_t n, std::int32_t classId, int complexity);
mxArray* mxCreateString(const char* text);  // 1 × length char array; "" is 0 × 0
void mxDestroyArray(mxArray* array);
std::size_t mxGetNumberOfElements(const mxArray* array);
void* mxGetData(const mxArray* array);      // real part, in the class's element type
void* mxGetImagData(const mxArray* array);  // imaginary part, null for a real array
}

namespace standin {

struct ArrayDeleter {
  void operator()(mxArray* array) const { mxDestroyArray(array); }
};
using ArrayPtr = std::unique_ptr<mxArray, ArrayDeleter>;

// An m × n real double array holding `values` in column order (values.size() == m × n).
ArrayPtr doubleArray(std::size_t m, std::size_t n, const std::vector<double>& values);
ArrayPtr scalar(double value);
ArrayPtr row(const std::vector<double>& values);  // 1 × n
ArrayPtr emptyArray();                            // 0 × 0 double
ArrayPtr complexScalar(double real, double imaginary);
ArrayPtr text(const std::string& characters);
// A 1 × n array of `arrayClass` whose elements are `values` converted to that class: integers
// truncate toward zero and saturate (NaN becomes 0), logical is value != 0.
ArrayPtr numericRow(ArrayClass arrayClass, const std::vector<double>& values);

// mxCalloc memory and warnings belong to the session current on the calling thread. A session
// lasts one run: it releases every mxCalloc block when it ends. With no session open, the
// thread's own default session keeps them until releaseHostMemory().
class HostSession {
 public:
  HostSession();
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Warnings issued through mexWarnMsgTxt while this session was current, in order.
  const std::vector<std::string>& warnings() const;
  std::vector<std::string> takeWarnings();
  std::size_t hostMemoryBlocks() const;  // live mxCalloc blocks

 private:
  struct State;
  std::unique_ptr<State> state_;
  State* previous_;
  friend struct SessionAccess;
};

// Frees the mxCalloc blocks of the current session now.
void releaseHostMemory();

}  // namespace standin
