// rhs.cpp - the RHS section: right-hand sides of the set named by the first
// data record; the records of other sets are passed over.
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// One (row name, value) pair of the chosen set.
void setrhs(ctx &c, name row, double v) {
    if (blankname(row))
        return; // no row
    if (samename(row, c.objname.view())) {
        setobjrhs(c, v);
        return;
    }
    if (int32_t i = lookup(c.rows, row))
        c.a.rhs[i - 1] = v; // as read; the last value given stands
}

} // namespace

bool rhs(ctx &c) {
    c.ahead = worthwarming({.find = &c.rows, .fields = inname2 | inname3});
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.rhsset, r))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        setrhs(c, r.field3, r.value1);
        setrhs(c, r.field5, r.value2);
    }
    return true;
}

} // namespace mps
