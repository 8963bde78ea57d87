// rows.cpp - the ROWS section: the objective row, then numbered rows with
// their types, their names stored in the row name table.
#include "core/marks.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

// The letter of a row's type stands in column 2 or 3; -1 for a code that
// is none of them.
int32_t knowncode(const char *code) {
    struct entry {
        const char *code;
        int32_t type;
    };
    static constexpr entry table[] = {
        {" N ", rfree}, {"  N", rfree}, {" E ", req}, {"  E", req},   {" EQ", req},   {" G ", rge},
        {"  G", rge},   {" L ", rle},   {"  L", rle}, {" F ", rfrow}, {"  F", rfrow},
    };
    for (const entry &e : table)
        if (std::memcmp(code, e.code, 3) == 0)
            return e.type;
    return -1;
}

int32_t rowcode(const char *code) {
    const int32_t t = knowncode(code);
    return t < 0 ? rge : t; // every other code, blank included
}

bool isobjective(const char *code) {
    return std::memcmp(code, " N ", 3) == 0 || std::memcmp(code, "  N", 3) == 0;
}

bool rows(ctx &c) {
    bool haveobj = false;
    int32_t &nrows = *c.a.nrows;
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 1: type code; field 2: row name
        if (isobjective(r.code)) {
            if (c.m.objnamed) { // OBJNAME chose the objective; the other N rows are left out
                if (samename(r.field2, c.objname.view()))
                    haveobj = true;
                else
                    dropname(c, r.field2);
                continue;
            }
            if (!haveobj) {
                c.objname.set(r.field2);
                haveobj = true;
                continue;
            }
            note(c, MPSINP_NOTE_EXTRAN); // a free row; none in the peers' model
            if (peers(c)) {
                dropname(c, r.field2);
                continue;
            }
        }
        if (nrows >= c.maxrows) {
            nrows = c.maxrows == INT32_MAX ? INT32_MAX : c.maxrows + 1; // counted up
            fail(c, msgs::manyrows);
            return false;
        }
        ++nrows;
        clearmark(c.mark, nrows);
        putname(c.rows, nrows, r.field2);
        keeprowname(c, nrows, r.field2);
        const int32_t t = knowncode(r.code);
        if (t < 0)
            note(c, MPSINP_NOTE_ROWTYPE);
        c.rowtype[nrows] = t < 0 ? rge : t;
    }
    if (!haveobj) {
        fail(c, msgs::noobjective);
        return false;
    }
    endrownames(c, nrows);
    // The table is complete; the step on the way to COLUMNS indexes it.
    return true;
}

bool countrows(ctx &c) {
    bool haveobj = false;
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (c.m.objnamed && isobjective(c.rec.code)) {
            haveobj = haveobj || samename(c.rec.field2, c.objname.view());
            continue;
        }
        if (isobjective(c.rec.code) && (!haveobj || peers(c))) {
            if (!haveobj)
                c.objname.set(c.rec.field2);
            haveobj = true;
            continue; // the objective row, or one the peers' model leaves out
        }
        ++c.n.rows;
        const bool frow = rowcode(c.rec.code) == rfrow;
        c.n.fcols += frow;
        if (c.m.x) // an F row's name serves its column too
            c.n.namebytes += (frow ? 2 : 1) * trimmed(c.rec.field2).len;
    }
    if (!haveobj) {
        fail(c, msgs::noobjective);
        return false;
    }
    c.n.namebytes += trimmed(c.objname.view()).len + problemroom(c);
    return true;
}

} // namespace mps
