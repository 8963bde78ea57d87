// lookahead.h - warming the name tables ahead of the records.
//
// While record k is handed out, the names of the next lines are taken one
// step further each (warm.h): for a chained table, line k + 3 asks for its
// first cache line, line k + 2 for the next one the look-up needs, line
// k + 1 for the last, and for the duplicate flag of the likely answer; a
// sealed table needs the first two steps only. The lines are looked at
// where they stand in the buffer, without cutting them: a comment or header
// line merely warms the wrong place. Which names are warmed is the plan
// that the section being read hands over; a wrong plan can only cost time,
// never change a result.
//
// A name's bucket is worked out once, at its first step, and kept with the
// plan for the next record's steps, together with where its line stood. A
// later step takes it when its line stands at the same place, and works it
// out again otherwise. The kept buckets serve the hints alone, never a
// look-up: one kept for a line since moved or overwritten in the buffer (a
// refill, a comment line in between) warms the wrong place. It is still a
// bucket of the plan's table, whose bucket count is fixed once it is
// indexed: each section makes its plan afresh, with nothing kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hint.h"
#include "layout.h"
#include "lines.h"
#include "names.h"
#include "warm.h"

namespace mps {

// The fields of a free-format line (freecut.cpp): up to mostfields, and
// how many there are (more than mostfields counts as mostfields + 1).
constexpr int mostfields = 6;

struct linefields {
    name f[mostfields];
    int n = 0;
};

// A line that the free-format look-ahead split, kept for the reader to cut
// when it comes to it: the split is then out of the way of the record's
// own work. Unlike the kept buckets, the fields are what the record is cut
// from, so they are kept only for a line that ends in the buffer, and
// taken only for the line of the same number, place and length. The bytes
// in the buffer move only for a line that does not end in it, which comes
// after every line that does: a line kept stays where it is until it is
// read.
struct keptsplit {
    int64_t number = 0; // 0: none
    const unsigned char *line = nullptr;
    std::size_t len = 0;
    linefields fs;
};

// The name fields of a line, as bits of a plan.
enum : unsigned { inname1 = 1, inname2 = 2, inname3 = 4 };

struct plan {
    const nametab *find = nullptr;   // the table the names of `fields` are looked up in
    unsigned fields = 0;             // the fields looked up (inname1, ...)
    unsigned flagged = 0;            // of those, the ones whose answer's duplicate flag is read
    const uint32_t *marks = nullptr; // the duplicate flags, one bit per entry of find
    // Filled in by worthwarming: the columns of the looked-up names, and
    // which of them have their flag read (bit k for at[k]).
    int nfind = 0;
    int at[3] = {};
    unsigned flagat = 0;
    // Kept by the look-ahead from one record to the next: the lines it
    // took as lines k + 3 (the farthest) and k + 2 (the middle one), and
    // the buckets of their names at[k].
    mutable const char *farline = nullptr;
    mutable const char *midline = nullptr;
    mutable int32_t farbuckets[3] = {};
    mutable int32_t midbuckets[3] = {};
    // The free-format look-ahead's farthest line is the fourth: where it
    // ends, kept with it, and its fields, in the place of its number
    // modulo 4 (freecut.cpp).
    mutable const unsigned char *farend = nullptr;
    mutable keptsplit splits[4] = {};
};

// p without a table whose capacity is small enough for it to stay in the
// cache (below largetable), or that holds no names: what is left is worth
// warming. The tables are indexed between sections, before the section
// that looks names up in them makes its plan.
inline plan worthwarming(plan p) {
    if (p.find && (p.find->cap < largetable || p.find->n == 0 || p.fields == 0))
        p.find = nullptr;
    constexpr int start[3] = {layout::name1.start, layout::name2.start, layout::name3.start};
    p.nfind = 0;
    p.flagat = 0;
    for (int f = 0; f < 3 && p.find; ++f) {
        if (!(p.fields >> f & 1u))
            continue;
        if (p.flagged >> f & 1u)
            p.flagat |= 1u << p.nfind;
        p.at[p.nfind++] = start[f];
    }
    return p;
}

inline bool warms(const plan &p) { return p.find != nullptr; }

namespace detail {

// Bytes of a line that must stand in the buffer for it to be warmed: up to
// the end of name3.
constexpr std::size_t warmedbytes = layout::name3.end();

// The line at p when its first bytes up to name3 stand in the buffer, or null.
inline const char *warmable(const source &s, const unsigned char *p) {
    return p && p + warmedbytes <= s.buf + s.end ? reinterpret_cast<const char *>(p) : nullptr;
}

// The duplicate flag of entry i (0: none), read for each entry stored.
inline void askflag(const uint32_t *marks, int32_t i) {
    if (i != 0)
        hint(marks + (i >> 5));
}

// The bucket of the name at[k] of the line at text, kept as had when the
// line stood there a record before, else worked out.
inline int32_t bucketat(const plan &p, const char *text, int k, const char *keptline, const int32_t *kept) {
    return text == keptline ? kept[k] : bucketof(*p.find, text + p.at[k]);
}

// The looked-up names of line k + d (d = 1, 2, 3) at text, in a chained
// table or a sealed one; each keeps the buckets its next step takes.
template <int d> inline void chainedahead(const plan &p, const char *text) {
    for (int k = 0; k < p.nfind; ++k) {
        if constexpr (d == 1) {
            const int32_t i =
                asksecond(*p.find, bucketat(p, text, k, p.midline, p.midbuckets), text + p.at[k]);
            if (p.flagat >> k & 1u)
                askflag(p.marks, i);
        } else if constexpr (d == 2) {
            const int32_t b = bucketat(p, text, k, p.farline, p.farbuckets);
            askfirst(*p.find, b);
            p.midbuckets[k] = b;
        } else {
            const int32_t b = bucketof(*p.find, text + p.at[k]);
            askhead(*p.find, b);
            p.farbuckets[k] = b;
        }
    }
    if constexpr (d == 2)
        p.midline = text;
    if constexpr (d == 3)
        p.farline = text;
}

template <int d> inline void sealedahead(const plan &p, const char *text) {
    const nametab t = *p.find; // not reread after each bucket kept
    for (int k = 0; k < p.nfind; ++k) {
        if constexpr (d == 2) {
            askentries(t, bucketat(p, text, k, p.farline, p.farbuckets));
        } else {
            const int32_t b = bucketof(t, text + p.at[k]);
            askbounds(t, b);
            p.farbuckets[k] = b;
        }
    }
    if constexpr (d == 3)
        p.farline = text;
}

} // namespace detail

// Warms the names of the lines after the read position as p says (see
// warms): the three lines from pos, where they stand in the buffer.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline void
lookahead(source &s, const plan &p) {
    using namespace detail;
    if (s.pos + warmedbytes > s.end)
        return;
    findstarts(s);
    const char *l1 = reinterpret_cast<const char *>(s.buf + s.pos);
    const char *l2 = warmable(s, s.starts[0]);
    const char *l3 = l2 ? warmable(s, s.starts[1]) : nullptr;
    // Each step reads the buckets kept by the step after it before that
    // one keeps its own; a line that does not stand in the buffer keeps none.
    if (p.find && p.find->sealed) {
        if (l2)
            sealedahead<2>(p, l2);
        if (l3)
            sealedahead<3>(p, l3);
        else
            p.farline = nullptr;
    } else if (p.find) {
        chainedahead<1>(p, l1);
        if (l2)
            chainedahead<2>(p, l2);
        else
            p.midline = nullptr;
        if (l3)
            chainedahead<3>(p, l3);
        else
            p.farline = nullptr;
    }
}

} // namespace mps
