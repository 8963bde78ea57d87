// warm.h - cache hints for name look-ups soon to come.
//
// A look-up in a table much larger than the cache waits on a chain of
// dependent misses. The record reader therefore takes each name of the
// coming lines through these steps, one record apart, in this order for
// the same name; each step finds in the cache what the step before asked
// for. They change nothing in the table.
#pragma once

#include <cstdint>

#include "hint.h"
#include "names.h"

namespace mps {

// A chained table. askhead asks for the bucket head of name. askfirst reads
// that head and asks for the first entry of the chain, its packed words and
// its link. asksecond reads that entry and asks for the second entry of the
// chain, which lookup compares together with the first; it gives the likely
// answer: the first entry when it holds the name, otherwise the second (0
// for none). The caller may then warm the entry's own data.
inline void askhead(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    hint(t.head + packhash(name, t.n, w1, w2));
}

inline void askfirst(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    if (i != 0) {
        hint(t.names + 2 * static_cast<int64_t>(i) - 2);
        hint(t.next + i);
    }
}

inline int32_t asksecond(const nametab &t, const char *name) {
    if (t.n == 0)
        return 0;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    if (i == 0)
        return 0;
    // The look-up compares the first two entries of the chain at once, so
    // the second one is asked for whether or not the first holds the name.
    const int32_t j = t.next[i];
    if (j != 0) {
        hint(t.names + 2 * static_cast<int64_t>(j) - 2);
        hint(t.next + j);
    }
    return detail::entry(t.names, i) == detail::key(w1, w2) ? i : j;
}

// A sealed table (t.n > 0). askbounds asks for the bounds of the bucket of
// name (head[b - 1] and head[b], one cache line but one time in sixteen).
// askentries reads where the bucket starts and asks for the packed words and
// entry numbers of its first entries, which hold the name in 97.7 look-ups
// of 100: all that the look-up reads.
inline void askbounds(const nametab &t, const char *name) {
    uint32_t w1, w2;
    hint(t.head + packhash(name, t.n, w1, w2) - 1);
}

inline void askentries(const nametab &t, const char *name) {
    uint32_t w1, w2;
    const int32_t lo = t.head[packhash(name, t.n, w1, w2) - 1];
    hint(t.names + 2 * static_cast<int64_t>(lo));
    hint(t.next + lo + 1);
}

} // namespace mps
