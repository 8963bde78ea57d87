// lookups.h - the name tables (input/names.h) over the names that records
// hand over (input/name.h). A name of the fixed width, as the fixed layout
// gives every name, goes to the packed tables as it stands; a shorter one
// (free format) blank padded, as the fixed layout would hold it; a longer
// one makes the table wide, its bytes then compared in the caller's name
// storage (tables.cpp sees to it when the table is indexed).
#pragma once

#include <cstring>

#include "input/name.h"
#include "input/names.h"

namespace mps {

inline packed pack(name n) { return pack(n.at); } // a name of the fixed width

inline void putname(nametab &t, int32_t i, name n) {
    char pad[fixedname];
    if (const char *p = eightof(n, pad))
        putname(t, i, p);
    else
        t.wide = true; // its bytes are in the caller's name storage
}

// readable: as record::readable, for a name from the free cutter.
inline int32_t lookup(const nametab &t, name n, bool readable = false) {
    if (t.wide)
        return findwide(t, n.at, trimmed(n).len, readable); // as a wide table holds names
    char pad[fixedname];
    const char *p = eightof(n, pad);
    return p ? lookup(t, p) : 0;
}

template <bool sealed> inline int32_t lookupin(const nametab &t, name n) {
    if (n.len == fixedname && !t.wide) [[likely]]
        return lookupin<sealed>(t, pack(n.at));
    return lookup(t, n);
}

} // namespace mps
