// lookups.h - the name tables (input/names.h) over the names that records
// hand over (input/name.h). The tables hold names of the fixed width,
// packed into two 32-bit words; every name that the fixed cutter hands
// over has that width.
#pragma once

#include "input/name.h"
#include "input/names.h"

namespace mps {

inline packed pack(name n) { return pack(n.at); }
inline void putname(nametab &t, int32_t i, name n) { putname(t, i, n.at); }
template <bool sealed> inline int32_t lookupin(const nametab &t, name n) {
    return lookupin<sealed>(t, pack(n));
}
inline int32_t lookup(const nametab &t, name n) { return lookup(t, n.at); }

} // namespace mps
