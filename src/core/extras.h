// extras.h - what the second reading routine gives beyond the arrays of
// mpsinp: names, column kinds, notes (mpsinp.h, mpsinp_extra). Every
// procedure here does nothing in a call of mpsinp, whose ctx has no extra,
// so that call reads and writes exactly what it always did.
#pragma once

#include <cstring>

#include "state.h"

namespace mps {

inline bool extended(const ctx &c) { return c.m.x != nullptr; }

// Notes what the file held (MPSINP_NOTE_ bits).
inline void note(ctx &c, int32_t bits) {
    if (c.m.x)
        c.m.x->notes |= bits;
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

// Names entry k (from 1) of starts n, trailing blanks removed.
inline void keepname(ctx &c, int64_t *starts, int32_t k, name n) {
    if (!c.m.names)
        return;
    mpsinp_extra &x = *c.m.x;
    starts[k - 1] = x.namelen;
    appendname(x, trimmed(n));
}

// The column kind bits of column j (from 1).
inline void setkind(ctx &c, int32_t j, int8_t bits) {
    if (c.m.x && c.m.x->colkind)
        c.m.x->colkind[j - 1] = static_cast<int8_t>(c.m.x->colkind[j - 1] | bits);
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
    const name tail[5] = {c.m.problem.view(), c.objname.view(), c.rhsset.chosen ? c.rhsset.name.view() : none,
                          c.rngset.chosen ? c.rngset.name.view() : none,
                          c.bndset.chosen ? c.bndset.name.view() : none};
    for (int k = 0; k < 5; ++k) {
        x.setnames[k] = x.namelen;
        appendname(x, trimmed(tail[k]));
    }
    x.setnames[5] = x.namelen;
}

} // namespace mps
