// lookahead.h - warming the name tables ahead of the records: the
// look-ahead of the fixed reader (lookahead) and of the free cutter
// (warmahead), and the plan they work from and keep their state in. Both
// are inline here: each is taken on every record, inside its reader's loop.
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

#include "freecut.h"
#include "hint.h"
#include "layout.h"
#include "linefeed.h"
#include "lines.h"
#include "names.h"
#include "warm.h"

namespace mps {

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

// The plan of the section being read (ctx::ahead): what it asks to be
// warmed, set when the section starts, and what the look-ahead keeps
// from one record to the next, written as it goes. The look-ahead takes
// the plan as its own object: the section hands it over once and does not
// touch it again.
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
    const char *farline = nullptr;
    const char *midline = nullptr;
    int32_t farbuckets[3] = {};
    int32_t midbuckets[3] = {};
    // The free-format look-ahead's farthest line is the fourth: where it
    // ends, kept with it, and its fields, in the place of its number
    // modulo 4 (warmahead).
    const unsigned char *farend = nullptr;
    keptsplit splits[4] = {};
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
template <int d> inline void chainedahead(plan &p, const char *text) {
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

template <int d> inline void sealedahead(plan &p, const char *text) {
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
lookahead(source &s, plan &p) {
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

// The fields of the line just read, number s.lines at text, len bytes, as
// warmahead kept them; null when it kept none for that line.
inline const linefields *keptfields(const plan &p, const source &s, const unsigned char *text,
                                    std::size_t len) {
    const keptsplit &k = p.splits[s.lines & 3];
    return k.number == s.lines && k.line == text && k.len == len ? &k.fs : nullptr;
}

namespace detail {

inline bool isgap(unsigned char ch) { return ch == ' ' || ch == '\t'; }

inline bool istype(name type, const char *t) { return type.len == 2 && std::memcmp(type.at, t, 2) == 0; }

// The fields of a data record of layout that are looked up in a table:
// their indexes into fs, as many as there are (at most 2).
inline int lookedup(const linefields &fs, freelayout layout, int at[2]) {
    const int n = fs.n;
    switch (layout) {
    case freelayout::columns:
    case freelayout::quad:
        if (n == 3 && !ismarker(fs.f[1])) {
            at[0] = 1;
            return 1;
        }
        if (n == 5) {
            at[0] = 1;
            at[1] = 3;
            return 2;
        }
        return 0;
    case freelayout::sets:
        if (n < 2 || n > 5)
            return 0;
        at[0] = n % 2 ? 1 : 0;
        at[1] = at[0] + 2;
        return n >= 4 ? 2 : 1;
    case freelayout::bounds:
        if (n == 4 || (n == 3 && (istype(fs.f[0], "FR") || istype(fs.f[0], "MI") || istype(fs.f[0], "PL")))) {
            at[0] = 2;
            return 1;
        }
        if (n == 2 || n == 3) {
            at[0] = 1;
            return 1;
        }
        return 0;
    case freelayout::rows:
    case freelayout::text: return 0;
    }
    return 0;
}

// The buckets of the looked-up names of the data line at [p, end) in the
// plan's table (0 for none): a name longer than 8 characters is in no
// packed table. The line's fields go to fs; false when it is not split (a
// header or an empty line).
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]] // inside warmahead, as the reader's loop is
#endif
inline bool
bucketsof(const plan &pl, const unsigned char *p, const unsigned char *end, freelayout layout, int32_t b[2],
          bool readable64, linefields &fs) {
    b[0] = b[1] = 0;
    if (p == end || !isgap(*p))
        return false; // a header or an empty line
    fs.n = 0;
    splitfields(p, static_cast<std::size_t>(end - p), fs, readable64);
    int at[2];
    const int n = lookedup(fs, layout, at);
    for (int k = 0; k < n; ++k) {
        const name w = fs.f[at[k]];
        if (pl.find->wide) {
            b[k] = widebucket(*pl.find, w.at, w.len, readable64);
            continue;
        }
        if (w.len > fixedname)
            continue;
        if (readable64) {
            const packed pw = packpadded(w);
            b[k] = detail::bucket(pw.w1, pw.w2, pl.find->n);
            continue;
        }
        char pad[fixedname];
        b[k] = bucketof(*pl.find, eightof(w, pad));
    }
    return true;
}

} // namespace detail

// The free cutter's look-ahead, after the record just cut from a line of
// layout: the look-ups of the lines ahead, as p says. For the fourth line
// from here the bucket bounds (sealed), head (chained) or place in the
// arena (sealed wide), for the second the entries they lead to, from the
// buckets kept two records before. A free-format line takes longer than a
// fixed one, but its look-ups still wait on misses one record apart; two
// records apart the first step is done when the second needs it. The
// fourth line's fields are kept in p for the reader (keptfields), and the
// line starts found handed to it in s.starts.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline void
warmahead(source &s, plan &pl, freelayout layout) {
    using namespace detail;
    const nametab &t = *pl.find;
    if ((t.wide && !t.sealed) || t.n == 0)
        return; // a chained wide table is a small one
    const unsigned char *end = s.buf + s.end, *l1 = s.buf + s.pos;
    // The second, third and fourth lines' starts, and the end of the
    // fourth: as the look-ahead of the record before found them (its
    // third and fourth lines are the second and third here, and it kept
    // where the fourth ended while the line starts it handed to the
    // reader stand), or searched for.
    const bool kept = s.starts[0] && s.starts[1] && reinterpret_cast<const char *>(s.starts[1]) == pl.farline;
    const unsigned char *l2 = s.starts[0];
    if (!l2) {
        const unsigned char *e1 = findlf(l1, end);
        if (!e1)
            return;
        l2 = e1 + 1;
    }
    if (reinterpret_cast<const char *>(l2) == pl.midline) {
        for (int k = 0; k < 2; ++k) {
            const int32_t b = pl.midbuckets[k];
            if (b == 0)
                continue;
            if (t.wide) {
                // A sealed wide table's look-up reads the bucket's entries
                // in the arena: two cache lines, as an entry of 20 bytes or
                // so may cross into the next (which may lie past the
                // arena's end: a hint to an address worked out as a number
                // never faults).
                const unsigned char *a = t.arena + t.aoff[b];
                hint(a);
                hint(reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(a) + 63));
            } else if (t.sealed) {
                askentries(t, b);
            } else {
                askfirst(t, b);
            }
        }
    }
    // The third line's buckets, kept a record before, wait for the next
    // record's second step.
    pl.midline = pl.farline;
    pl.midbuckets[0] = pl.farbuckets[0];
    pl.midbuckets[1] = pl.farbuckets[1];
    pl.farline = nullptr;
    const unsigned char *l3 = s.starts[0] ? s.starts[1] : nullptr;
    if (!l3) {
        const unsigned char *e2 = l2 < end ? findlf(l2, end) : nullptr;
        l3 = e2 ? e2 + 1 : nullptr;
    }
    const unsigned char *e3 = kept ? pl.farend : l3 && l3 < end ? findlf(l3, end) : nullptr;
    const unsigned char *l4 = e3 ? e3 + 1 : nullptr, *e4 = l4 && l4 < end ? findlf(l4, end) : nullptr;
    // The next lines' starts, for the reader to take (lines.h).
    s.starts[0] = l2;
    s.starts[1] = l3;
    s.starts[2] = l4;
    if (!e4)
        return;
    // The fourth line's fields, kept in the place of its number. The line
    // stands whole in the buffer, and stays where it is until it is read:
    // the bytes in the buffer move only for a line that does not end in
    // it, and every line up to this one does.
    const int64_t number = s.lines + 4;
    keptsplit &slot = pl.splits[number & 3];
    slot.number = 0;
    const std::size_t len4 = static_cast<std::size_t>(e4 - l4);
    int32_t b[2];
    if (bucketsof(pl, l4, e4, layout, b, blocksreadable(s, l4, len4), slot.fs)) {
        slot.number = number;
        slot.line = l4;
        slot.len = len4;
    }
    for (int k = 0; k < 2; ++k) {
        pl.farbuckets[k] = b[k];
        if (b[k] == 0)
            continue;
        if (t.wide)
            hint(t.aoff + b[k]); // a sealed wide table: where the bucket's entries stand
        else if (t.sealed)
            askbounds(t, b[k]);
        else
            askhead(t, b[k]);
    }
    pl.farline = reinterpret_cast<const char *>(l4);
    pl.farend = e4;
}

} // namespace mps
