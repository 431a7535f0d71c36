// Doubles side by side in one vector register: one on its own (Single), two (Pair, SSE2, which
// every x86-64 processor has) or, in code compiled for AVX, four (Quad). Each operation is one
// IEEE double operation per lane, rounded exactly as its scalar form, so a formula written once
// over a lane type gives every element the bits of the same formula written with doubles. There
// is no fused multiply-add among them. Besides the arithmetic, the lanes offer what the input
// buffering needs: a load through an array of element pointers, the absolute value, comparisons
// that give a mask and a test whether any lane of a mask is set. For the grouping of library
// calls by magnitude they offer a minimum, a conversion to whole numbers and sixteen byte-wide
// counters in one register.
#pragma once

#include <immintrin.h>

#include "models/instruction_set.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {

// One double on its own, for a lone element and the per-element functions.
struct Single {
  static constexpr int kWidth = 1;
  using Mask = bool;
  double v;

  static Single splat(double x) { return {x}; }
  static Single load(const double* p) { return {*p}; }
  static Single loadUnaligned(const double* p) { return {*p}; }
  // The doubles that elements[0..kWidth−1] point at.
  static Single gather(const double* const* elements) { return {*elements[0]}; }
  void store(double* p) const { *p = v; }
  void storeUnaligned(double* p) const { *p = v; }
};

inline Single operator+(Single a, Single b) { return {a.v + b.v}; }
inline Single operator-(Single a, Single b) { return {a.v - b.v}; }
inline Single operator*(Single a, Single b) { return {a.v * b.v}; }
inline Single operator/(Single a, Single b) { return {a.v / b.v}; }
inline Single operator-(Single a) { return {-a.v}; }
// The root instruction itself, as the wider lanes use it: no library call for a negative.
inline Single sqrt(Single a) {
  return {_mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(a.v)))};
}
inline Single abs(Single a) { return {__builtin_fabs(a.v)}; }
// Comparisons are ordered: a NaN compares false, as in scalar code.
inline bool lessThan(Single a, Single b) { return a.v < b.v; }
inline bool greaterThan(Single a, Single b) { return a.v > b.v; }
// Combined without short-circuit, so that a test of several comparisons takes one branch.
inline bool either(bool a, bool b) { return a | b; }
inline bool anyOf(bool mask) { return mask; }

struct Pair {
  static constexpr int kWidth = 2;
  using Mask = __m128d;
  __m128d v;

  static Pair splat(double x) { return {_mm_set1_pd(x)}; }
  static Pair load(const double* p) { return {_mm_load_pd(p)}; }  // p aligned to 16 bytes
  static Pair loadUnaligned(const double* p) { return {_mm_loadu_pd(p)}; }
  static Pair gather(const double* const* elements) {
    return {_mm_set_pd(*elements[1], *elements[0])};
  }
  void store(double* p) const { _mm_store_pd(p, v); }
  void storeUnaligned(double* p) const { _mm_storeu_pd(p, v); }
};

inline Pair operator+(Pair a, Pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pair operator/(Pair a, Pair b) { return {_mm_div_pd(a.v, b.v)}; }
// Flips the sign bit only, as scalar negation does (NaN included).
inline Pair operator-(Pair a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
inline Pair sqrt(Pair a) { return {_mm_sqrt_pd(a.v)}; }
inline Pair abs(Pair a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
inline __m128d lessThan(Pair a, Pair b) { return _mm_cmplt_pd(a.v, b.v); }
inline __m128d greaterThan(Pair a, Pair b) { return _mm_cmpgt_pd(a.v, b.v); }
inline __m128d either(__m128d a, __m128d b) { return _mm_or_pd(a, b); }
inline bool anyOf(__m128d mask) { return _mm_movemask_pd(mask) != 0; }
// The lesser of a and b in each lane; b where a lane of a is NaN.
inline Pair minimum(Pair a, Pair b) { return {_mm_min_pd(a.v, b.v)}; }
// Each lane truncated towards zero to an int, into p[0] and p[1].
inline void storeTruncated(Pair a, int* p) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_cvttpd_epi32(a.v));
}

// Sixteen counters of one byte each, side by side in one SSE2 register, so that a loop that
// counts into them keeps its counts out of memory: no count waits on the one before it through
// a store and a load. A counter wraps past 255.
struct ByteCounters {
  static constexpr int kCount = 16;
  __m128i v = _mm_setzero_si128();

  // Adds one to counter `slot` (0..15): subtracts the 16 bytes read at kMarker + 15 − slot, all
  // zero but one 0xff, at byte `slot`.
  void increment(int slot) {
    v = _mm_sub_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMarker + 15 - slot)));
  }
  // Each counter's sum of the counters below it; counter 0 gets 0.
  ByteCounters sumsBelow() const {
    __m128i s = _mm_slli_si128(v, 1);
    s = _mm_add_epi8(s, _mm_slli_si128(s, 1));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 2));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 4));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 8));
    return {s};
  }
  void store(unsigned char* p) const { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

  alignas(16) static constexpr unsigned char kMarker[31] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

#ifdef __AVX__
struct Quad {
  static constexpr int kWidth = 4;
  using Mask = __m256d;
  __m256d v;

  static Quad splat(double x) { return {_mm256_set1_pd(x)}; }
  static Quad load(const double* p) { return {_mm256_load_pd(p)}; }  // p aligned to 32 bytes
  static Quad loadUnaligned(const double* p) { return {_mm256_loadu_pd(p)}; }
  static Quad gather(const double* const* elements) {
    return {_mm256_set_pd(*elements[3], *elements[2], *elements[1], *elements[0])};
  }
  void store(double* p) const { _mm256_store_pd(p, v); }
  void storeUnaligned(double* p) const { _mm256_storeu_pd(p, v); }
};

inline Quad operator+(Quad a, Quad b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Quad operator-(Quad a, Quad b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Quad operator*(Quad a, Quad b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Quad operator/(Quad a, Quad b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Quad operator-(Quad a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
inline Quad sqrt(Quad a) { return {_mm256_sqrt_pd(a.v)}; }
inline Quad abs(Quad a) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
inline __m256d lessThan(Quad a, Quad b) { return _mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ); }
inline __m256d greaterThan(Quad a, Quad b) { return _mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ); }
inline __m256d either(__m256d a, __m256d b) { return _mm256_or_pd(a, b); }
inline bool anyOf(__m256d mask) { return _mm256_movemask_pd(mask) != 0; }

// The widest lanes of this instruction set.
using Widest = Quad;
#else
using Widest = Pair;
#endif

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
