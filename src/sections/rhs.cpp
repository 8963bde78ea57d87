// rhs.cpp - the RHS section: right-hand sides of the set named by the first
// data record; the records of other sets are passed over.
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// One (row name, value) pair of the chosen set.
void setrhs(ctx &c, const char *row, double v) {
    if (blankname(row) || samename(row, c.objname))
        return; // no row, or the objective row: not stored
    if (int32_t i = lookup(c.rows, row))
        c.a.rhs[i - 1] = v; // as read; the last value given stands
}

} // namespace

bool rhs(ctx &c) {
    c.ahead = worthwarming({.find = &c.rows, .fields = inname2 | inname3});
    bool chosen = false;
    for (int got; (got = nextdata(c)) != 0;) {
        if (got < 0)
            return false;
        const record &r = c.rec;
        // field 2: set name
        if (!chosen) {
            std::memcpy(c.rhsname, r.name1, 8);
            chosen = true;
        }
        if (!samename(r.name1, c.rhsname))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        setrhs(c, r.name2, r.value1);
        setrhs(c, r.name3, r.value2);
    }
    return true;
}

} // namespace mps
