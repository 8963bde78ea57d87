// names.cpp - insertion of names.
#include "names.h"

namespace mps {

void addname(nametab &t, int32_t i, const char *name) {
    uint32_t w1, w2;
    int32_t b = packhash(name, t.n, w1, w2);
    t.names[2 * static_cast<int64_t>(i) - 2] = w1;
    t.names[2 * static_cast<int64_t>(i) - 1] = w2;
    t.next[i] = t.head[b];
    t.head[b] = i;
}

} // namespace mps
