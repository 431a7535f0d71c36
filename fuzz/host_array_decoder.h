// Host arrays decoded from a fuzz input: every class the stand-in host has, any shape
// including the empty ones, real or complex, text, and hostile element values.
#pragma once

#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "platform/host_arrays.h"

namespace ellipsofield::fuzz {

// Array header byte:
//   bits 0-3  class: 0-11 index kArrayClasses, 12-15 double again (the class that passes checks)
//   bit 4     complex
//   bits 5-7  shape: 0 1x1; 1 0x0; 2 1xn (n byte % 17); 3 mx1 (m byte % 17); 4 mxn (two bytes,
//             each % 32); 5 2x1; 6 text (a text() of the input, whatever the class bits say);
//             7 0xk or kx0 (byte: bit 0 picks the empty side, k = (byte >> 1) % 8 + 1)
// then the real elements in column order, then the imaginary ones, each a number().
constexpr int kArrayClassCount = 12;
extern const standin::ArrayClass kArrayClasses[kArrayClassCount];
enum ArrayShape : std::uint8_t {
  kScalarShape = 0,
  kEmptyShape,
  kRowShape,
  kColumnShape,
  kMatrixShape,
  kPairShape,
  kTextShape,
  kEmptyWithExtentShape
};
constexpr std::uint8_t kComplexBit = 0x10;
constexpr int kDoubleClassIndex = 2;

standin::ArrayPtr decodeHostArray(FuzzInput& in);

// A dialog parameter: a byte below kArrayParameterCode is followed by the value code of a real
// double scalar, the common case; from kArrayParameterCode on, a whole decoded host array.
constexpr std::uint8_t kArrayParameterCode = 0xc0;
standin::ArrayPtr decodeParameter(FuzzInput& in);

// Only the host may mark an argument as its record, so an arbitrary array in that position
// must not carry the stamp: a 2-row array whose element 1 equals 5200229 in its own class is
// moved off it.
void defuseRecordStamp(mxArray* array);

}  // namespace ellipsofield::fuzz
