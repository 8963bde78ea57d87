// names.h - hashed tables of 8-character names.
//
// A name is packed into two 32-bit words (characters 1-4 and 5-8, first
// character in the lowest byte), so two names are equal exactly when both
// words are. Entry i keeps its words at names[2i-2] and names[2i-1], side
// by side on an 8-byte boundary, so a chain step reads one aligned 64-bit
// place that never straddles two cache lines. There are as many buckets as
// entries; each chain runs from the newest entry to the oldest, so a name
// entered twice is found under its later number.
//
// The look-up and the warm-up run for every name field of a file, from the
// record reader and from the sections, so they are defined here, to be
// inlined where they are called.
#pragma once

#include <cstdint>
#include <cstring>

#include "entry/context.h"
#include "hint.h"

namespace mps {

namespace detail {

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

} // namespace detail

// Packs name into w1, w2 and gives its bucket, 1 to n (n > 0).
inline int32_t packhash(const char *name, int32_t n, uint32_t &w1, uint32_t &w2) {
    w1 = detail::word(name);
    w2 = detail::word(name + 4);
    // Scale the mixed word into 0..n-1 by a multiply-shift, no division.
    uint64_t b = static_cast<uint64_t>(detail::mix(w1, w2)) * static_cast<uint32_t>(n) >> 32;
    return static_cast<int32_t>(b) + 1;
}

// Enters name as entry i (1 <= i <= t.n); no test for an equal name.
void addname(nametab &t, int32_t i, const char *name);

// Hints for a look-up or insertion soon to come, given in this order for
// the same name some time apart; they change nothing. warm1 asks for the
// bucket head of name to be brought into the cache. warm2 reads that head
// and asks for the first entry of the chain, its packed words and its link.
// warm3 reads that entry and asks for the second entry of the chain, which
// lookup compares together with the first; it gives the likely answer: the
// first entry when it holds the name, otherwise the second (0 for none).
// The caller may then warm the entry's own data.
inline void warm1(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    hint(t.head + packhash(name, t.n, w1, w2));
}

inline void warm2(const nametab &t, const char *name) {
    if (t.n == 0)
        return;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    if (i != 0) {
        hint(t.names + 2 * static_cast<int64_t>(i) - 2);
        hint(t.next + i);
    }
}

inline int32_t warm3(const nametab &t, const char *name) {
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

// Entry number of name, or 0 when the table has no such name.
inline int32_t lookup(const nametab &t, const char *name) {
    if (t.n == 0)
        return 0;
    uint32_t w1, w2;
    int32_t i = t.head[packhash(name, t.n, w1, w2)];
    const uint64_t k = detail::key(w1, w2);
    if (i == 0)
        return 0;
    // The first two entries of the chain, which hold the name in nine
    // look-ups of ten, are compared without a branch between them: which
    // of them matches is as good as random.
    const int32_t j = t.next[i];
    const int32_t jj = j + (i & -static_cast<int32_t>(j == 0));                  // j, or i when there is none
    const int32_t first = -static_cast<int32_t>(detail::entry(t.names, i) == k); // all ones or zero
    const int32_t second = -static_cast<int32_t>(detail::entry(t.names, jj) == k);
    if (int32_t r = (i & first) | (j & second & ~first))
        return r;
    for (i = j != 0 ? t.next[j] : 0; i != 0; i = t.next[i]) {
        if (detail::entry(t.names, i) == k) // both words at once
            return i;
    }
    return 0;
}

} // namespace mps
