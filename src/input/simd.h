// simd.h - whether the SSE2 paths are built.
//
// The line search, the fixed cutter, the free splits and the number rule
// each have an SSE2 path and a scalar one beside it that gives the same
// results. The SSE2 paths are taken wherever the compiler targets SSE2
// (every x86-64 build, and the 32-bit one with -msse2) unless MPSINP_SCALAR
// is defined (the CMake option of that name), which builds the scalar ones
// instead, so that a build of the tests runs them.
#pragma once

#if defined(__SSE2__) && !defined(MPSINP_SCALAR)
#define MPSINP_SSE2 1
#include <emmintrin.h>
#else
#define MPSINP_SSE2 0
#endif
