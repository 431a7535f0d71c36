// The namespace of code that is compiled once per instruction set. Inline functions and templates
// of the lane code are compiled in a translation unit built for AVX and in others built for the
// x86-64 baseline; under one name the linker would keep any one of the copies, and might run AVX
// instructions on a processor without AVX. Each set's copies therefore carry its own namespace,
// chosen by the flags the translation unit is compiled with.
#pragma once

#ifdef __AVX__
#define ELLIPSOFIELD_INSTRUCTION_SET avx
#else
#define ELLIPSOFIELD_INSTRUCTION_SET baseline
#endif
