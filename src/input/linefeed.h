// linefeed.h - the search for the end of a line in the read buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "simd.h"

namespace mps {

// The line feeds of the 64 bytes at p, byte k as bit k.
inline uint64_t linefeeds64(const unsigned char *p) {
#if MPSINP_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    auto at = [&](int k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        return uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))};
    };
    return at(0) | at(1) << 16 | at(2) << 32 | at(3) << 48;
#else
    uint64_t m = 0;
    for (int k = 0; k < 64; ++k)
        m |= static_cast<uint64_t>(p[k] == '\n') << k;
    return m;
#endif
}

// The first line feed in p .. end - 1, or null. Lines of a fixed-column
// file are short, so the first 64 bytes are looked at in one step before
// the library's search takes over.
inline const unsigned char *findlf(const unsigned char *p, const unsigned char *end) {
#if MPSINP_SSE2
    if (end - p >= 64) {
        const uint64_t lfs = linefeeds64(p);
        if (lfs != 0)
            return p + std::countr_zero(lfs);
        p += 64;
    }
#endif
    return static_cast<const unsigned char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

} // namespace mps
