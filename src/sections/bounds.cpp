// bounds.cpp - the BOUNDS section: one bound per record, of the set named by
// the first data record. Later records overwrite earlier ones.
//
//   type  lower                       upper
//   UP    unchanged                   v; infinity if v >= 1e16
//   BV    unchanged                   as UP
//   LO    v; -infinity if v <= -1e16  unchanged
//   FX    v                           v
//   MI    -infinity                   0.0
//   FR    -infinity                   infinity
//   PL    unchanged                   infinity
#include "input/names.h"
#include "sections.h"

namespace mps {

bool bounds(ctx &c) {
    c.ahead = worthwarming({.find = &c.cols, .fields = inname2});
    const double inf = c.inf;
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        record &r = c.rec;
        // field 2: set name
        if (!inset(c.bndset, r))
            continue;
        // field 3: column name
        int32_t j = lookup(c.cols, r.field3);
        if (j == 0)
            continue;
        if (iscode(r, " BV"))
            std::memcpy(r.code, " UP", 3);
        // field 4: the bound
        double v = r.value1;
        double &lo = c.a.lower[j - 1];
        double &up = c.a.upper[j - 1];
        if (iscode(r, " UP")) {
            up = v >= inftol ? inf : v;
        } else if (iscode(r, " LO")) {
            lo = v <= -inftol ? -inf : v;
        } else if (iscode(r, " FX")) {
            lo = v;
            up = v;
        } else if (iscode(r, " MI")) {
            lo = -inf;
            up = 0.0;
        } else if (iscode(r, " FR")) {
            lo = -inf;
            up = inf;
        } else if (iscode(r, " PL")) {
            up = inf;
        }
    }
    return true;
}

} // namespace mps
