// name.h - a name as a record hands it to the sections: its bytes and
// their count.
//
// The fixed layout gives every name its 8 columns, blank padded (layout.h);
// a cutter of another layout may hand over names of other lengths, and the
// sections take them alike. Two names are the same when they have the same
// bytes; names of the fixed width compare as one 64-bit word.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "layout.h"

namespace mps {

constexpr int32_t fixedname = layout::name1.width; // the width of a name field
static_assert(layout::name2.width == fixedname && layout::name3.width == fixedname);

struct name {
    const char *at; // its bytes, not NUL terminated
    int32_t len;
};

inline uint64_t word8(const char *p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The word that word8 loads from 8 bytes of which the first n (0 to 8)
// are those at p and the others those of fill, as word8 would load fill;
// the 8 bytes at p must be readable, whatever n. With the bytes loaded at
// once and masked in a register, a later use of the word does not wait on
// a copy through memory.
inline uint64_t partword(const char *p, int32_t n, uint64_t fill) {
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t keep = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
        return (word8(p) & keep) | (fill & ~keep);
    } else {
        char b[8];
        std::memcpy(b, &fill, 8);
        std::memcpy(b, p, static_cast<std::size_t>(n));
        return word8(b);
    }
}

// Whether the n bytes at p and at q are the same: 8 at a time, the last 8
// (which may overlap the ones before) compared last, so that nothing past
// the n bytes is read and no library call is made for the short names of
// most files.
inline bool samebytes(const char *p, const char *q, std::size_t n) {
    if (n < 8) {
        for (std::size_t k = 0; k < n; ++k)
            if (p[k] != q[k])
                return false;
        return true;
    }
    for (std::size_t k = 0; k + 8 < n; k += 8)
        if (word8(p + k) != word8(q + k))
            return false;
    return word8(p + n - 8) == word8(q + n - 8);
}

// n without its trailing blanks.
inline name trimmed(name n) {
    while (n.len > 0 && n.at[n.len - 1] == ' ')
        --n.len;
    return n;
}

// Two names are the same when they differ only by trailing blanks, as a
// free-format name and the same name from a fixed field do.
inline bool samename(name x, name y) {
    if (x.len == fixedname && y.len == fixedname)
        return word8(x.at) == word8(y.at);
    x = trimmed(x);
    y = trimmed(y);
    return x.len == y.len && samebytes(x.at, y.at, static_cast<std::size_t>(x.len));
}

// The word of the n bytes at p, a run of characters other than blanks and
// tabs, that starts at or after from; from is left just past it. A word of
// no bytes when there is none.
inline name nextword(const char *p, std::size_t n, std::size_t &from) {
    while (from < n && (p[from] == ' ' || p[from] == '\t'))
        ++from;
    const std::size_t start = from;
    while (from < n && p[from] != ' ' && p[from] != '\t')
        ++from;
    return {p + start, static_cast<int32_t>(from - start)};
}

// A name of blanks only, or of no bytes: no name at all.
inline bool blankname(name x) {
    if (x.len == fixedname)
        return word8(x.at) == 0x2020202020202020u;
    for (int32_t k = 0; k < x.len; ++k)
        if (x.at[k] != ' ')
            return false;
    return true;
}

// The longest name that the free cutter hands over and a kept name holds.
constexpr int32_t longestname = 255;

// The word in field 3 of a marker line, quotes and all.
constexpr name markerword = {"'MARKER'", 8};

inline bool ismarker(name n) {
    constexpr std::size_t len = static_cast<std::size_t>(markerword.len);
    return n.len == markerword.len && std::memcmp(n.at, markerword.at, len) == 0;
}

// A name kept beyond the record it came from: the objective row's, a
// chosen set's, the column being read.
struct namebuf {
    static constexpr int32_t most = longestname;
    int32_t len = 0;
    char at[most];

    name view() const { return {at, len}; }
    // A name of the fixed width, all blanks: what the names of a call start as.
    void clear() {
        std::memset(at, ' ', fixedname);
        len = fixedname;
    }
    void set(name x) {
        len = x.len < most ? x.len : most;
        if (len == fixedname)
            std::memcpy(at, x.at, fixedname);
        else
            std::memcpy(at, x.at, static_cast<std::size_t>(len));
    }
};

} // namespace mps
