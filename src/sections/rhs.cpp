// rhs.cpp - the RHS section: right-hand sides of the set named by the first
// data record; the records of other sets are passed over.
#include "input/names.h"
#include "input/reader.h"
#include "sections.h"

namespace mps {

namespace {

void pair(ctx &c, const char *row, double v) {
    if (blankname(row) || samename(row, c.objname))
        return; // no row, or the objective row: not stored
    if (int32_t i = lookup(c.rows, row))
        c.a.rhs[i - 1] = v; // as read; the last value given stands
}

} // namespace

bool rhs(ctx &c) {
    bool chosen = false;
    for (;;) {
        if (!readrec(c))
            return false;
        const record &r = c.rec;
        if (iscode(r, "RAN") || iscode(r, "BOU") || iscode(r, "END") || iscode(r, "QUA"))
            return true;
        // field 2: set name
        if (!chosen) {
            std::memcpy(c.rhsname, r.name1, 8);
            chosen = true;
        }
        if (!samename(r.name1, c.rhsname))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        pair(c, r.name2, r.value1);
        pair(c, r.name3, r.value2);
    }
}

} // namespace mps
