// warm.h - cache hints for name look-ups soon to come.
//
// A look-up in a table much larger than the cache waits on a chain of
// dependent misses. The record reader therefore takes each name of the
// coming lines through these steps, one record apart, in this order for
// the same name; each step finds in the cache what the step before asked
// for. They change nothing in the table.
//
// Each step takes the name's bucket b (1 to t.n, t.n > 0), which the
// reader works out once for the first step and keeps for the later ones
// (lookahead.h); a bucket that belongs to another name merely warms the
// wrong place.
#pragma once

#include <cstdint>

#include "hint.h"
#include "names.h"

namespace mps {

// The bucket of name in t (t.n > 0).
inline int32_t bucketof(const nametab &t, const char *name) {
    const packed w = pack(name);
    return detail::bucket(w.w1, w.w2, t.n);
}

// A chained table. askhead asks for the head of bucket b. askfirst reads
// that head and asks for the first entry of the chain, its packed words and
// its link. asksecond reads that entry and asks for the second entry of the
// chain, which lookup compares together with the first; it gives the likely
// answer for name: the first entry when it holds the name, otherwise the
// second (0 for none). The caller may then warm the entry's own data.
inline void askhead(const nametab &t, int32_t b) { hint(t.head + b); }

inline void askfirst(const nametab &t, int32_t b) {
    int32_t i = t.head[b];
    if (i != 0) {
        hint(t.names + 2 * static_cast<int64_t>(i) - 2);
        hint(t.next + i);
    }
}

inline int32_t asksecond(const nametab &t, int32_t b, const char *name) {
    int32_t i = t.head[b];
    if (i == 0)
        return 0;
    // The look-up compares the first two entries of the chain at once, so
    // the second one is asked for whether or not the first holds the name.
    const int32_t j = t.next[i];
    if (j != 0) {
        hint(t.names + 2 * static_cast<int64_t>(j) - 2);
        hint(t.next + j);
    }
    return detail::entry(t.names, i) == pack(name).key() ? i : j;
}

// A sealed table. askbounds asks for the bounds of bucket b (head[b - 1]
// and head[b], one cache line but one time in sixteen). askentries reads
// where the bucket starts and asks for the packed words and entry numbers
// of its first entries, which hold the name in 97.7 look-ups of 100: all
// that the look-up reads.
inline void askbounds(const nametab &t, int32_t b) { hint(t.head + b - 1); }

inline void askentries(const nametab &t, int32_t b) {
    const int32_t lo = t.head[b - 1];
    hint(t.names + 2 * static_cast<int64_t>(lo));
    hint(t.next + lo + 1);
}

} // namespace mps
