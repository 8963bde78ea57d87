// names.h - hashed tables of 8-character names.
//
// A name is packed into two 32-bit words (characters 1-4 and 5-8, first
// character in the lowest byte), so two names are equal exactly when both
// words are. Entry i keeps its words at names[2i-2] and names[2i-1], side
// by side on an 8-byte boundary, so a comparison reads one aligned 64-bit
// place that never straddles two cache lines.
//
// A table is filled, then searched: the ROWS section stores every row name,
// COLUMNS every column name, and nothing looks a name up until the section
// that fills the table has ended. So the names are stored one after the
// other as they come (putname), and the table is indexed once, when the
// number of entries m is known (index): it gets as many buckets as entries,
// whatever its capacity, and only the first m + 1 bucket places are
// written. A caller that passes generous capacities thus gets the table of
// a caller that passes exact ones, and the pages past them stay untouched.
//
// An indexed table is chained or sealed. Chained: each bucket is a chain
// through next from head[b], running from the newest entry to the oldest,
// so a name entered twice is found under its later number. Sealed (a large
// table, seal): position p holds an entry, its number in next[p] and its
// packed words at names[2p-2], names[2p-1]; bucket 1 takes the first
// positions, then bucket 2, and so on, each bucket newest first, and
// head[b] is the last position of bucket b. A look-up in a sealed table
// reads the bucket's bounds and then the names of its entries side by
// side, where a chain must be followed link by link: in a table much larger
// than the cache, every name of the bucket is one dependent read after the
// bounds, where a chain's second entry takes two reads more and its third
// four. Both forms find the same entry for every name.
//
// A table may also hold names of any length (wide): the free-format reader
// hands over names longer than 8 characters. Their bytes stand in a store
// of the caller's, entry i's at text[starts[i-1] .. starts[i]); the packed
// words of a wide table's entries are a 64-bit hash of those bytes. A small
// wide table is chained, and a look-up compares the bytes of every entry
// whose hash is the name's; a large one is sealed by the hashes, with its
// entries laid out again in an arena (below), where a look-up compares the
// bytes of its bucket's entries. A table holds 8-character names, blank
// padded, until a longer name is stored; it is made wide when it is
// indexed.
//
// The look-up runs for every name field of a file, from the sections, so
// it is defined here, to be inlined where it is called.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "name.h"

namespace mps {

// A name table over its three work tables.
struct nametab {
    uint32_t *names;                 // names[2i-2], names[2i-1]: packed words of entry i
                                     // (sealed: of the entry at position i); 2 cap places
    int32_t *next;                   // chained: next[i], the chain link of entry i;
                                     // sealed: the entries in bucket order; cap + 1 places
    int32_t *head;                   // chained: head[b], the newest entry of bucket b;
                                     // sealed: head[b], the last position of bucket b;
                                     // cap + 1 places
    int32_t n;                       // number of buckets, 0 until the table is indexed
    int32_t cap;                     // capacity: the entries the storage holds
    bool sealed;                     // laid out in bucket order (seal below)
    bool wide = false;               // a name longer than 8 characters was stored
    const char *text = nullptr;      // wide: the store of the names' bytes
    const int64_t *starts = nullptr; // wide: where entry i's bytes start, starts[i-1]
    // A sealed wide table: its entries again, in position order, each as a
    // byte of its name's length and its entry number (4 bytes, unaligned),
    // arenahead bytes, then its name's bytes; and where each bucket's
    // entries start. A look-up reads the bucket's place in aoff and then
    // its entries, and nothing else.
    unsigned char *arena = nullptr;
    uint32_t *aoff = nullptr; // aoff[b]: bucket b's first entry, aoff[n + 1] the end; n + 2 places
};

// The bytes of an arena entry before its name's: the length and the
// entry number.
constexpr int arenahead = 1 + 4;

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

// Bucket 1 to n of the packed words w1, w2 (n > 0): the mixed word scaled
// into 0..n-1 by a multiply-shift, no division.
inline int32_t bucket(uint32_t w1, uint32_t w2, int32_t n) {
    uint64_t b = static_cast<uint64_t>(mix(w1, w2)) * static_cast<uint32_t>(n) >> 32;
    return static_cast<int32_t>(b) + 1;
}

} // namespace detail

// Tables of this many entries and more are sealed once complete; tables of
// this capacity and more are warmed ahead of the records (lookahead.h).
// Smaller ones stay in the cache.
constexpr int32_t largetable = 32768;

// The number of buckets for m entries: one per entry, as many as a caller
// with exact capacities gets. Never more than m, so never more than the
// capacity.
constexpr int32_t bucketsfor(int32_t m) { return m; }

// Packs name into w1, w2 and gives its bucket, 1 to n (n > 0).
inline int32_t packhash(const char *name, int32_t n, uint32_t &w1, uint32_t &w2) {
    w1 = detail::word(name);
    w2 = detail::word(name + 4);
    return detail::bucket(w1, w2, n);
}

// The 64-bit hash of the n bytes at p that stands for a name in a wide
// table, as the two packed words of an entry: the bytes 8 at a time, each
// word mixed in by a multiplication, the last one padded with zeros.
// readable: the 8 bytes after the name's last byte can be read too, so
// that the last word is loaded whole and masked.
inline uint64_t widehash(const char *p, int64_t n, bool readable = false) {
    uint64_t h = 0x9e3779b97f4a7c15u ^ static_cast<uint64_t>(n);
    int64_t k = 0;
    for (; k + 8 <= n; k += 8) {
        h = (h ^ word8(p + k)) * 0xff51afd7ed558ccdu;
        h ^= h >> 32;
    }
    uint64_t w = 0;
    if (readable)
        w = partword(p + k, static_cast<int32_t>(n - k), 0);
    else
        std::memcpy(&w, p + k, static_cast<std::size_t>(n - k));
    h = (h ^ w) * 0xc4ceb9fe1a85ec53u;
    return h ^ (h >> 29);
}

// The bucket of the name of n bytes at p in the wide table t (t.n > 0).
inline int32_t widebucket(const nametab &t, const char *p, int64_t n, bool readable = false) {
    const uint64_t h = widehash(p, n, readable);
    return detail::bucket(static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32), t.n);
}

// Entry number of the name of n bytes at p in the indexed wide table t, or
// 0 when it has no such name.
inline int32_t findwide(const nametab &t, const char *p, int64_t n, bool readable = false) {
    if (t.n == 0)
        return 0;
    const uint64_t h = widehash(p, n, readable);
    const int32_t b = detail::bucket(static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32), t.n);
    if (t.sealed) {
        // The bucket's entries side by side in the arena, with their
        // numbers: what the look-up reads is what was warmed. The bytes are
        // compared without the hashes: a name of another length, or with
        // another first word, fails at once.
        const unsigned char *a = t.arena + t.aoff[b], *end = t.arena + t.aoff[b + 1];
        for (; a < end; a += arenahead + *a) {
            if (*a == n &&
                samebytes(reinterpret_cast<const char *>(a + arenahead), p, static_cast<std::size_t>(n))) {
                int32_t i;
                std::memcpy(&i, a + 1, sizeof i);
                return i;
            }
        }
        return 0;
    }
    for (int32_t i = t.head[b]; i != 0; i = t.next[i]) {
        if (detail::entry(t.names, i) !=
            detail::key(static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32)))
            continue;
        const int64_t from = t.starts[i - 1], len = t.starts[i] - from;
        if (len == n && samebytes(t.text + from, p, static_cast<std::size_t>(n)))
            return i;
    }
    return 0;
}

// Stores name as entry i (1 <= i <= t.cap); no test for an equal name. It
// can be found once the table is indexed.
inline void putname(nametab &t, int32_t i, const char *name) {
    t.names[2 * static_cast<int64_t>(i) - 2] = detail::word(name);
    t.names[2 * static_cast<int64_t>(i) - 1] = detail::word(name + 4);
}

// Makes the entries 1 to m, stored by putname, searchable: bucketsfor(m)
// buckets, chained, or sealed when there are largetable entries or more
// and scratch is given (see seal). Nothing may be stored after it.
void index(nametab &t, int32_t m, void *scratch);

// The two forms over the bucket count t.n already set (n > 0 when m > 0):
// chain links the entries 1 to m into their buckets, entry 1 first, so
// that each chain runs from the newest entry to the oldest. seal lays them
// out in bucket order instead; every look-up finds what the chains would
// find. scratch: m places of 8 bytes, 8-byte aligned, whose contents the
// caller does not need. Both write head[0..n] and next[1..m] only.
void chain(nametab &t, int32_t m);
void seal(nametab &t, int32_t m, void *scratch);

namespace detail {

// The walk of bucket b of a chained table for the packed name k.
inline int32_t findchained(const nametab &t, int32_t b, uint64_t k) {
    int32_t i = t.head[b];
    if (i == 0)
        return 0;
    // The first two entries of the chain, which hold the name in nine
    // look-ups of ten, are compared without a branch between them: which
    // of them matches is as good as random.
    const int32_t j = t.next[i];
    const int32_t secondentry = j + (i & -static_cast<int32_t>(j == 0)); // j, or i when there is none
    const int32_t first = -static_cast<int32_t>(entry(t.names, i) == k); // all ones or zero
    const int32_t second = -static_cast<int32_t>(entry(t.names, secondentry) == k);
    if (int32_t r = (i & first) | (j & second & ~first))
        return r;
    for (i = j != 0 ? t.next[j] : 0; i != 0; i = t.next[i]) {
        if (entry(t.names, i) == k) // both words at once
            return i;
    }
    return 0;
}

// The same in a sealed table: positions lo + 1 .. hi.
inline int32_t findsealed(const nametab &t, int32_t b, uint64_t k) {
    const int32_t lo = t.head[b - 1], hi = t.head[b];
    if (lo == hi)
        return 0;
    const int32_t p = lo + 1;
    const int32_t q = lo + 1 + (hi > lo + 1); // the second, or the first again
    const int32_t first = -static_cast<int32_t>(entry(t.names, p) == k);
    const int32_t second = -static_cast<int32_t>(entry(t.names, q) == k);
    if (int32_t r = (p & first) | (q & second & ~first))
        return t.next[r];
    for (int32_t at = lo + 3; at <= hi; ++at) {
        if (entry(t.names, at) == k)
            return t.next[at];
    }
    return 0;
}

} // namespace detail

// A name packed into its two words (see above).
struct packed {
    uint32_t w1, w2;
    uint64_t key() const { return detail::key(w1, w2); } // equal exactly for equal names
};

inline packed pack(const char *name) { return {detail::word(name), detail::word(name + 4)}; }

// The 8 bytes that stand for n in a packed table: n's own, or n blank
// padded into pad; null for a name longer than that, once its trailing
// blanks are left out.
inline const char *eightof(name n, char *pad) {
    if (n.len == fixedname)
        return n.at;
    n = trimmed(n);
    if (n.len > fixedname)
        return nullptr;
    std::memset(pad, ' ', fixedname);
    std::memcpy(pad, n.at, static_cast<std::size_t>(n.len));
    return pad;
}

// The packed words of a name of at most 8 bytes, without trailing blanks,
// whose 8 bytes at n.at can be read: those of eightof, padded in a register.
inline packed packpadded(name n) {
    const uint64_t w = partword(n.at, n.len, 0x2020202020202020u);
    if constexpr (std::endian::native == std::endian::little)
        return {static_cast<uint32_t>(w), static_cast<uint32_t>(w >> 32)};
    char pad[fixedname];
    std::memcpy(pad, &w, sizeof pad);
    return pack(pad);
}

// Entry number of the packed name w, or 0 when the table has no such name;
// for a caller that knows the table's form, so that its loop need not ask.
template <bool sealed> inline int32_t lookupin(const nametab &t, packed w) {
    if (t.n == 0)
        return 0;
    const int32_t b = detail::bucket(w.w1, w.w2, t.n);
    return sealed ? detail::findsealed(t, b, w.key()) : detail::findchained(t, b, w.key());
}

template <bool sealed> inline int32_t lookupin(const nametab &t, const char *name) {
    return lookupin<sealed>(t, pack(name));
}

// Entry number of name, or 0 when the table has no such name.
inline int32_t lookup(const nametab &t, const char *name) {
    return t.sealed ? lookupin<true>(t, name) : lookupin<false>(t, name);
}

} // namespace mps
