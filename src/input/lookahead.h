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
};

// p without a table whose capacity is small enough for it to stay in the
// cache (below largetable): what is left is worth warming.
inline plan worthwarming(plan p) {
    if (p.find && (p.find->cap < largetable || p.fields == 0))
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

// The looked-up names of line k + d (d = 1, 2, 3) at text, in a chained
// table or a sealed one.
template <int d> inline void chainedahead(const plan &p, const char *text) {
    for (int k = 0; k < p.nfind; ++k) {
        const char *name = text + p.at[k];
        if constexpr (d == 1) {
            const int32_t i = asksecond(*p.find, name);
            if (p.flagat >> k & 1u)
                askflag(p.marks, i);
        } else if constexpr (d == 2) {
            askfirst(*p.find, name);
        } else {
            askhead(*p.find, name);
        }
    }
}

template <int d> inline void sealedahead(const plan &p, const char *text) {
    for (int k = 0; k < p.nfind; ++k) {
        if constexpr (d == 2)
            askentries(*p.find, text + p.at[k]);
        else
            askbounds(*p.find, text + p.at[k]);
    }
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
    if (p.find && p.find->sealed) {
        if (l2)
            sealedahead<2>(p, l2);
        if (l3)
            sealedahead<3>(p, l3);
    } else if (p.find) {
        chainedahead<1>(p, l1);
        if (l2)
            chainedahead<2>(p, l2);
        if (l3)
            chainedahead<3>(p, l3);
    }
}

} // namespace mps
