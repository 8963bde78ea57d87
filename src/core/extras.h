// extras.h - what the second reading routine gives beyond the arrays of
// mpsinp: names, column kinds, notes (mpsinp.h, mpsinp_extra). Every
// procedure here does nothing in a call of mpsinp, whose ctx has no extra,
// so that call reads and writes exactly what it always did. Every write
// of the extra in the sections goes through here.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "message.h"
#include "messages.h"
#include "state.h"

namespace mps {

inline bool extended(const ctx &c) { return c.m.x != nullptr; }
inline bool peers(const ctx &c) { return c.m.peers; }

// Notes bits (MPSINP_NOTE_) in the extra x at line: each bit's count, and
// the line of its first occurrence.
inline void notein(mpsinp_extra &x, uint32_t bits, int64_t line) {
    x.notes = static_cast<int32_t>(static_cast<uint32_t>(x.notes) | bits);
    for (; bits; bits &= bits - 1) {
        const int k = std::countr_zero(bits);
        if (x.noteline[k] == 0)
            x.noteline[k] = line;
        ++x.notecount[k];
    }
}

// Notes what the file held (MPSINP_NOTE_ bits), at the line last read.
inline void note(ctx &c, int32_t bits) {
    if (c.m.x && bits)
        notein(*c.m.x, static_cast<uint32_t>(bits), c.src.lines);
}

// The reason of a failed read (mpsinp_extra::reason): what failed, as
// printf formats it, then the line. The first reason given stands.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((format(printf, 3, 4)))
#endif
inline void
reason(ctx &c, int64_t line, const char *fmt, ...) {
    if (!c.m.x || c.m.x->reason[0] != '\0')
        return;
    char *r = c.m.x->reason;
    constexpr std::size_t n = sizeof c.m.x->reason;
    va_list ap;
    va_start(ap, fmt);
    int k = std::vsnprintf(r, n, fmt, ap);
    va_end(ap);
    if (k >= 0 && static_cast<std::size_t>(k) < n && line > 0)
        std::snprintf(r + k, n - static_cast<std::size_t>(k), " (line %lld)", static_cast<long long>(line));
}

// The filter of the N rows left out by the peers' model (more::dropped).
inline uint64_t namehash(name n) {
    const name t = trimmed(n);
    uint64_t h = 1469598103934665603u;
    for (int32_t k = 0; k < t.len; ++k)
        h = (h ^ static_cast<unsigned char>(t.at[k])) * 1099511628211u;
    return h;
}
inline void dropname(ctx &c, name n) {
    const uint64_t h = namehash(n), b1 = h % more::dropbits, b2 = (h >> 32) % more::dropbits;
    c.m.dropped[b1 / 64] |= uint64_t{1} << (b1 % 64);
    c.m.dropped[b2 / 64] |= uint64_t{1} << (b2 % 64);
}
inline bool wasdropped(const ctx &c, name n) {
    const uint64_t h = namehash(n), b1 = h % more::dropbits, b2 = (h >> 32) % more::dropbits;
    return (c.m.dropped[b1 / 64] >> (b1 % 64) & 1) && (c.m.dropped[b2 / 64] >> (b2 % 64) & 1);
}

// An entry, RHS, range or bound for a row or column that the tables do not
// hold, dropped; the rows the peers' model leaves out drop theirs as a
// convention.
inline void unknownname(ctx &c, name n, bool row) {
    if (c.m.x && !(row && c.m.peers && wasdropped(c, n)))
        note(c, MPSINP_NOTE_UNKNOWNNAME);
}

// Takes back a note that no longer holds: its bits, lines and counts.
inline void unnote(ctx &c, int32_t bits) {
    if (!c.m.x)
        return;
    mpsinp_extra &x = *c.m.x;
    x.notes &= ~bits;
    for (uint32_t b = static_cast<uint32_t>(bits); b; b &= b - 1) {
        const int k = std::countr_zero(b);
        x.noteline[k] = 0;
        x.notecount[k] = 0;
    }
}

// Appends the bytes of n to the names, as far as they fit whole; the
// bytes needed are counted either way. Since namelen only grows, a name
// is stored exactly when it ends at or before namecap.
inline void appendname(mpsinp_extra &x, name n) {
    if (x.namelen + n.len <= x.namecap)
        std::memcpy(x.names + x.namelen, n.at, static_cast<std::size_t>(n.len));
    else if (!(x.notes & MPSINP_NOTE_NAMESROOM))
        notein(x, MPSINP_NOTE_NAMESROOM, 0);
    x.namelen += n.len;
}

// Names entry k (from 1) of starts n, trailing blanks removed, where the
// names are wanted. The line of the first name that the storage can't
// hold is kept (nofit).
inline void keepname(ctx &c, int64_t *starts, int32_t k, name n) {
    if (!c.m.names) {
        if (c.m.x && c.m.nofit == 0 && trimmed(n).len > fixedname)
            c.m.nofit = c.src.lines; // a name a packed table can't hold
        return;
    }
    mpsinp_extra &x = *c.m.x;
    starts[k - 1] = x.namelen;
    appendname(x, trimmed(n));
    if (x.namelen > x.namecap && c.m.nofit == 0)
        c.m.nofit = c.src.lines;
}

// Names row i (from 1), and column j: as keepname.
inline void keeprowname(ctx &c, int32_t i, name n) {
    if (c.m.x)
        keepname(c, c.m.x->rownames, i, n);
}

inline void keepcolname(ctx &c, int32_t j, name n) {
    if (c.m.x)
        keepname(c, c.m.x->colnames, j, n);
}

// The end of the name of the last entry k - 1 of starts, the row names or
// the column names: where entry k's would start.
inline void endrownames(ctx &c, int32_t k) {
    if (c.m.names)
        c.m.x->rownames[k] = c.m.x->namelen;
}

inline void endcolnames(ctx &c, int32_t k) {
    if (c.m.names)
        c.m.x->colnames[k] = c.m.x->namelen;
}

// Column j (from 1) named as row i is: an F row's column. The row's bytes
// were stored unless the names ran out of room before them, and then the
// column's are not stored either (appendname).
inline void keepcolrowname(ctx &c, int32_t j, int32_t i) {
    if (!c.m.names)
        return;
    mpsinp_extra &x = *c.m.x;
    const int64_t from = x.rownames[i - 1], to = x.rownames[i];
    x.colnames[j - 1] = x.namelen;
    appendname(x, {to <= x.namecap ? x.names + from : x.names, static_cast<int32_t>(to - from)});
}

// Whether the column kinds are wanted.
inline bool kindswanted(const ctx &c) { return c.m.x && c.m.x->colkind; }

// The column kind bits of column j (from 1): added to those it has, or
// (putkind) in their place.
inline void setkind(ctx &c, int32_t j, int8_t bits) {
    if (kindswanted(c))
        c.m.x->colkind[j - 1] = static_cast<int8_t>(c.m.x->colkind[j - 1] | bits);
}

inline void putkind(ctx &c, int32_t j, int8_t bits) {
    if (kindswanted(c))
        c.m.x->colkind[j - 1] = bits;
}

// The objective row's RHS value as the file gives it (not stored in the
// arrays): the last value given stands in the routine's model, the first in
// the peers'; a second one is noted.
inline void setobjrhs(ctx &c, double v) {
    if (!c.m.x)
        return;
    if (c.m.objrhs)
        note(c, MPSINP_NOTE_DUPLICATE);
    if (!c.m.objrhs || !c.m.peers)
        c.m.x->objrhs = v;
    c.m.objrhs = true;
    note(c, MPSINP_NOTE_OBJRHS);
}

// The objective's sense: 1 minimise, -1 maximise.
inline void setsense(ctx &c, int32_t sense) {
    if (c.m.x)
        c.m.x->sense = sense;
}

// The line of the record being read, as the first one at which the read
// failed (failedhere) or the first warning (warnedhere); a later one
// leaves the first in place.
inline void failedhere(ctx &c) {
    if (c.m.x && c.m.x->line == 0)
        c.m.x->line = c.src.lines;
}

inline void warnedhere(ctx &c) {
    if (c.m.x && c.m.x->warnline == 0)
        c.m.x->warnline = c.src.lines;
}

// The same for a failure found at a later record than its own: the line
// of the record it belongs to (0 for none known: the record being read).
inline void failedat(ctx &c, int64_t line) {
    if (c.m.x && c.m.x->line == 0)
        c.m.x->line = line != 0 ? line : c.src.lines;
}

// The failure of a wide table without the names' bytes: its line is that
// of the record whose name did not fit, not the one being read.
inline void nostore(ctx &c) {
    fail(c, msgs::freenostore);
    failedat(c, c.m.nofit);
}

// The problem name as the layout read takes it: by the free rule in free
// format, else by the fixed one.
inline name problem(const ctx &c) {
    if (c.form == ctx::cutting::free)
        return c.m.freeproblem.view();
    return {c.m.fixedproblem, c.m.fixedlen};
}

// The bytes the problem name may take: while the layout is undecided, the
// longer of the two.
inline int64_t problemroom(const ctx &c) {
    const int64_t freebytes = c.m.freeproblem.len;
    return c.form == ctx::cutting::free    ? freebytes
           : c.form == ctx::cutting::fixed ? c.m.fixedlen
                                           : std::max<int64_t>(freebytes, c.m.fixedlen);
}

// The problem name by the free rule, once the file is read in free format
// (c.form free): false, with status -1, for one longer than the free
// layout takes, at the NAME record's line. The note of a name cut by the
// fixed columns no longer holds.
inline bool takefreename(ctx &c) {
    if (c.m.freelen > namebuf::most) {
        fail(c, msgs::freelongname);
        failedat(c, c.m.nameline);
        return false;
    }
    unnote(c, MPSINP_NOTE_NAMECUT);
    return true;
}

inline bool isword(name n, const char *w) {
    const name t = trimmed(n);
    return t.len == static_cast<int32_t>(std::strlen(w)) &&
           std::memcmp(t.at, w, static_cast<std::size_t>(t.len)) == 0;
}

// The end of the column names, then the problem name, the objective
// row's and the names of the sets read (empty for a section that had no
// record): written once every column is in place.
inline void closenames(ctx &c) {
    if (!c.m.names)
        return;
    mpsinp_extra &x = *c.m.x;
    if (!c.m.namesafter) // else closed before the names of the later sections (extralater.h)
        x.colnames[*c.a.ncols] = x.namelen;
    const name none = {"", 0};
    const name tail[5] = {problem(c), c.objname.view(), c.rhsset.chosen ? c.rhsset.name.view() : none,
                          c.rngset.chosen ? c.rngset.name.view() : none,
                          c.bndset.chosen ? c.bndset.name.view() : none};
    for (int k = 0; k < 5; ++k) {
        x.setnames[k] = x.namelen;
        appendname(x, trimmed(tail[k]));
    }
    x.setnames[5] = x.namelen;
}

} // namespace mps
