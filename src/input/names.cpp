// names.cpp - packing, hashing, insertion and look-up of names.
#include "names.h"

#include <cstring>

#include "hint.h"

namespace mps {

namespace {

inline uint32_t word(const char *s) {
    auto b = [s](int k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Mixes the 64 bits of a packed name so that names differing in any
// character, at any place, spread over the whole range.
inline uint32_t mix(uint32_t w1, uint32_t w2) {
    uint64_t x = static_cast<uint64_t>(w2) << 32 | w1;
#if defined(__SIZEOF_INT128__)
    // One full 64 x 64 -> 128-bit product, its two halves folded together:
    // every bit of the low half of the fold depends on every bit of x.
    const unsigned __int128 p = static_cast<unsigned __int128>(x) * 0x9e3779b97f4a7c15u;
    return static_cast<uint32_t>(static_cast<uint64_t>(p) ^ static_cast<uint64_t>(p >> 64));
#else
    x ^= x >> 31;
    x *= 0x9e3779b97f4a7c15u;
    x ^= x >> 29;
    x *= 0xbf58476d1ce4e5b9u;
    return static_cast<uint32_t>(x >> 32);
#endif
}

// The two packed words of entry i as one 64-bit value, and the same for a
// name's words, laid out alike so that equal names give equal values.
inline uint64_t entry(const uint32_t *names, int32_t i) {
    uint64_t v;
    std::memcpy(&v, names + 2 * (static_cast<int64_t>(i) - 1), sizeof v);
    return v;
}

inline uint64_t key(uint32_t w1, uint32_t w2) {
    const uint32_t w[2] = {w1, w2};
    uint64_t v;
    std::memcpy(&v, w, sizeof v);
    return v;
}

} // namespace

int32_t packhash(const char *name, int32_t n, uint32_t &w1, uint32_t &w2) {
    w1 = word(name);
    w2 = word(name + 4);
    // Scale the mixed word into 0..n-1 by a multiply-shift, no division.
    uint64_t b = static_cast<uint64_t>(mix(w1, w2)) * static_cast<uint32_t>(n) >> 32;
    return static_cast<int32_t>(b) + 1;
}

void addname(nametab &t, int32_t i, const char *name) {
    uint32_t w1, w2;
    int32_t b = packhash(name, t.n, w1, w2);
    t.names[2 * static_cast<int64_t>(i) - 2] = w1;
    t.names[2 * static_cast<int64_t>(i) - 1] = w2;
    t.next[i] = t.head[b];
    t.head[b] = i;
}

void warm1(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    hint(t.head + packhash(name, t.n, w1, w2));
}

void warm2(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    if (i != 0) {
        hint(t.names + 2 * static_cast<int64_t>(i) - 2);
        hint(t.next + i);
    }
}

int32_t warm3(const nametab &t, const char *name) {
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
    return entry(t.names, i) == key(w1, w2) ? i : j;
}

int32_t lookup(const nametab &t, const char *name) {
    if (t.n == 0)
        return 0;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    const uint64_t k = key(w1, w2);
    if (i == 0)
        return 0;
    // The first two entries of the chain, which hold the name in nine
    // look-ups of ten, are compared without a branch between them: which
    // of them matches is as good as random.
    const int32_t j = t.next[i];
    const int32_t jj = j + (i & -static_cast<int32_t>(j == 0));          // j, or i when there is none
    const int32_t first = -static_cast<int32_t>(entry(t.names, i) == k); // all ones or zero
    const int32_t second = -static_cast<int32_t>(entry(t.names, jj) == k);
    if (int32_t r = (i & first) | (j & second & ~first))
        return r;
    for (i = j != 0 ? t.next[j] : 0; i != 0; i = t.next[i]) {
        if (entry(t.names, i) == k) // both words at once
            return i;
    }
    return 0;
}

} // namespace mps
