// rhs.cpp - the RHS section: right-hand sides of the set named by the first
// data record; the records of other sets are passed over.
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// One (row name, value) pair of the chosen set. The second reading
// routine notes a second value for a row (mark(i) flags the rows given):
// the last one stands in the routine's model, the first in the peers'.
void setrhs(ctx &c, name row, double v, int at) {
    if (blankname(row))
        return; // no row
    if (c.m.x && v == 0.0)
        valuefield(c, at);
    if (samename(row, c.objname.view())) {
        setobjrhs(c, v);
        return;
    }
    const int32_t i = lookup(c.rows, row);
    if (i == 0) {
        unknownname(c, row, true);
        return;
    }
    if (rowgivenagain(c, i))
        return;
    c.a.rhs[i - 1] = v; // as read
}

} // namespace

bool rhs(ctx &c) {
    c.ahead = worthwarming({.find = &c.rows, .fields = inname2 | inname3});
    clearrowmarks(c);
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.rhsset, r))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        setrhs(c, r.field3, r.value1, 0);
        setrhs(c, r.field5, r.value2, 1);
    }
    clearrowmarks(c);
    return true;
}

} // namespace mps
