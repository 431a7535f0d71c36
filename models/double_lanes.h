// Doubles side by side in one vector register: two (SSE2, which every x86-64 processor has) or
// four (AVX, used only where the processor reports it), or one on its own. Each operation is one
// IEEE double operation per lane, rounded exactly as its scalar form, so a formula written with
// lanes gives every element the bits of the same formula written with doubles. There is no fused
// multiply-add among them.
#pragma once

#include <immintrin.h>

// Code that uses four lanes is compiled for AVX on its own; the rest of the project keeps the
// x86-64 baseline, so that no AVX instruction runs unless the processor has been asked.
#define ELLIPSOFIELD_FOUR_LANES __attribute__((target("avx")))

namespace ellipsofield::lanes {

// One double on its own, for a lone element: the staged formulas with no spare lanes.
struct Single {
  static constexpr int kWidth = 1;
  double v;

  static Single splat(double x) { return {x}; }
  static Single load(const double* p) { return {*p}; }
  static Single loadUnaligned(const double* p) { return {*p}; }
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

struct Pair {
  static constexpr int kWidth = 2;
  __m128d v;

  static Pair splat(double x) { return {_mm_set1_pd(x)}; }
  static Pair load(const double* p) { return {_mm_load_pd(p)}; }  // p aligned to 16 bytes
  static Pair loadUnaligned(const double* p) { return {_mm_loadu_pd(p)}; }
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

struct Quad {
  static constexpr int kWidth = 4;
  __m256d v;

  ELLIPSOFIELD_FOUR_LANES static Quad splat(double x) { return {_mm256_set1_pd(x)}; }
  // p aligned to 32 bytes
  ELLIPSOFIELD_FOUR_LANES static Quad load(const double* p) { return {_mm256_load_pd(p)}; }
  ELLIPSOFIELD_FOUR_LANES static Quad loadUnaligned(const double* p) {
    return {_mm256_loadu_pd(p)};
  }
  ELLIPSOFIELD_FOUR_LANES void store(double* p) const { _mm256_store_pd(p, v); }
  ELLIPSOFIELD_FOUR_LANES void storeUnaligned(double* p) const { _mm256_storeu_pd(p, v); }
};

ELLIPSOFIELD_FOUR_LANES inline Quad operator+(Quad a, Quad b) {
  return {_mm256_add_pd(a.v, b.v)};
}
ELLIPSOFIELD_FOUR_LANES inline Quad operator-(Quad a, Quad b) {
  return {_mm256_sub_pd(a.v, b.v)};
}
ELLIPSOFIELD_FOUR_LANES inline Quad operator*(Quad a, Quad b) {
  return {_mm256_mul_pd(a.v, b.v)};
}
ELLIPSOFIELD_FOUR_LANES inline Quad operator/(Quad a, Quad b) {
  return {_mm256_div_pd(a.v, b.v)};
}
ELLIPSOFIELD_FOUR_LANES inline Quad operator-(Quad a) {
  return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))};
}
ELLIPSOFIELD_FOUR_LANES inline Quad sqrt(Quad a) { return {_mm256_sqrt_pd(a.v)}; }

// Whether this processor and its operating system run four-lane code, as the compiler's runtime
// found when the program or module was loaded.
inline bool fourLanesAvailable() { return __builtin_cpu_supports("avx") != 0; }

}  // namespace ellipsofield::lanes
