// extras.h - what the second reading routine gives beyond the arrays of
// mpsinp: names, column kinds, notes (mpsinp.h, mpsinp_extra). Every
// procedure here does nothing in a call of mpsinp, whose ctx has no extra,
// so that call reads and writes exactly what it always did. Every write
// of the extra in the sections goes through here.
#pragma once

#include <algorithm>
#include <cstring>

#include "message.h"
#include "messages.h"
#include "state.h"

namespace mps {

inline bool extended(const ctx &c) { return c.m.x != nullptr; }

// Notes what the file held (MPSINP_NOTE_ bits).
inline void note(ctx &c, int32_t bits) {
    if (c.m.x)
        c.m.x->notes |= bits;
}

// Takes back a note that no longer holds.
inline void unnote(ctx &c, int32_t bits) {
    if (c.m.x)
        c.m.x->notes &= ~bits;
}

// Appends the bytes of n to the names, as far as they fit whole; the
// bytes needed are counted either way. Since namelen only grows, a name
// is stored exactly when it ends at or before namecap.
inline void appendname(mpsinp_extra &x, name n) {
    if (x.namelen + n.len <= x.namecap)
        std::memcpy(x.names + x.namelen, n.at, static_cast<std::size_t>(n.len));
    else
        x.notes |= MPSINP_NOTE_NAMESROOM;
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
// arrays; the last value given stands).
inline void setobjrhs(ctx &c, double v) {
    if (c.m.x) {
        c.m.x->objrhs = v;
        c.m.x->notes |= MPSINP_NOTE_OBJRHS;
    }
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

// Why the call failed, for the second reading routine, beside its
// message: a text of messages.h. The extra has no member for it yet; it
// is kept in more until it has.
inline void because(ctx &c, const char *why) {
    if (c.m.x)
        c.m.reason = why;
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
