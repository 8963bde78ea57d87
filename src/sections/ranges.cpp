// ranges.cpp - the RANGES section: one range value per row of the set named
// by the first data record. What a range does to a row's bounds is settled
// by the completion pass.
#include <cmath>

#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// One (row name, value) pair of the chosen set.
void setrange(ctx &c, name row, double v) {
    if (blankname(row))
        return;
    if (int32_t i = lookup(c.rows, row)) {
        c.range[i] = std::fabs(v) >= inftol ? c.inf : v; // infinite whatever its sign
        if (c.m.x)
            note(c, (c.rowtype[i] == req ? MPSINP_NOTE_ERANGE : 0) | (v < 0.0 ? MPSINP_NOTE_NEGRANGE : 0));
    }
}

} // namespace

bool ranges(ctx &c) {
    c.ahead = worthwarming({.find = &c.rows, .fields = inname2 | inname3});
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.rngset, r))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        setrange(c, r.field3, r.value1);
        setrange(c, r.field5, r.value2);
    }
    return true;
}

} // namespace mps
