// hint.h - a cache hint that the optimiser keeps.
#pragma once

namespace mps {

// Asks for the cache line at p; no effect on what the program does.
//
// The compiler counts a prefetch as free of effects, so a routine made of
// nothing but hints (the warming of warm.h) would be judged pure once its
// body is in view, in the same file or under link-time optimisation, and
// every call of it whose result goes unused would be dropped without a
// word. The empty volatile statement that takes p is an effect it must
// keep; it emits no instruction.
inline void hint(const void *p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
#else
    (void)p;
#endif
}

} // namespace mps
