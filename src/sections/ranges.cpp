// ranges.cpp - the RANGES section: one range value per row of the set named
// by the first data record. What a range does to a row's bounds is settled
// by the completion pass.
#include <cmath>

#include "input/names.h"
#include "input/reader.h"
#include "sections.h"

namespace mps {

namespace {

void pair(ctx &c, const char *row, double v) {
    if (blankname(row))
        return;
    if (int32_t i = lookup(c.rows, row))
        c.range[i] = std::fabs(v) >= inftol ? c.inf : v; // infinite whatever its sign
}

} // namespace

bool ranges(ctx &c) {
    bool chosen = false;
    for (;;) {
        if (!readrec(c))
            return false;
        const record &r = c.rec;
        if (iscode(r, "BOU") || iscode(r, "END") || iscode(r, "QUA"))
            return true;
        // field 2: set name
        if (!chosen) {
            std::memcpy(c.rngname, r.name1, 8);
            chosen = true;
        }
        if (!samename(r.name1, c.rngname))
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        pair(c, r.name2, r.value1);
        pair(c, r.name3, r.value2);
    }
}

} // namespace mps
