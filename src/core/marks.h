// marks.h - the duplicate flags: one bit per row while the COLUMNS section
// runs, one bit per column in the quadratic section. Bit i of the mark table
// is bit i % 32 of word i / 32, so the flags of a million rows take 128 KiB
// and stay in the cache while entries are checked at random rows.
#pragma once

#include <cstdint>

namespace mps {

inline bool marked(const uint32_t *mark, int32_t i) { return (mark[i >> 5] >> (i & 31) & 1u) != 0; }
inline void setmark(uint32_t *mark, int32_t i) { mark[i >> 5] |= uint32_t{1} << (i & 31); }
inline void clearmark(uint32_t *mark, int32_t i) { mark[i >> 5] &= ~(uint32_t{1} << (i & 31)); }

// Clears the flag of i together with the 31 others of its word: for a
// caller whose set flags all belong to entries it is clearing anyway.
inline void clearword(uint32_t *mark, int32_t i) { mark[static_cast<uint32_t>(i) >> 5] = 0; }

} // namespace mps
