// ranges.cpp - the RANGES section: one range value per row of the set named
// by the first data record. What a range does to a row's bounds is settled
// by the completion pass.
#include <cmath>

#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// One (row name, value) pair of the chosen set.
//
// The second reading routine notes a second value for a row (mark(i)
// flags the rows given): the last one stands in the routine's model, the
// first in the peers'.
void setrange(ctx &c, name row, double v, int at) {
    if (blankname(row))
        return;
    if (c.m.x && v == 0.0)
        valuefield(c, at);
    const int32_t i = lookup(c.rows, row);
    if (i == 0) {
        if (!samename(row, c.objname.view())) // a range on the objective row is passed over
            unknownname(c, row, true);
        return;
    }
    if (rowgivenagain(c, i))
        return;
    // Infinite whatever its sign; the peers' model keeps the sign, which
    // tells the side of an E row's range.
    c.range[i] = std::fabs(v) < inftol ? v : peers(c) && v < 0.0 ? -c.inf : c.inf;
    if (c.m.x)
        note(c, (c.rowtype[i] == req ? MPSINP_NOTE_ERANGE : 0) | (v < 0.0 ? MPSINP_NOTE_NEGRANGE : 0));
}

} // namespace

bool ranges(ctx &c) {
    c.ahead = worthwarming({.find = &c.rows, .fields = inname2 | inname3});
    clearrowmarks(c);
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.rngset, r))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        setrange(c, r.field3, r.value1, 0);
        setrange(c, r.field5, r.value2, 1);
    }
    clearrowmarks(c);
    return true;
}

} // namespace mps
