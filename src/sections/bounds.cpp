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

namespace {

// What a bound record tells beyond the bounds: the column is bounded by
// the file; BV makes it a binary column, LI and UI an integer one; the
// types this reader does not apply are noted.
void boundkind(ctx &c, int32_t j, const record &r) {
    int8_t kind = MPSINP_KIND_BOUNDED;
    if (iscode(r, " BV")) {
        kind |= MPSINP_KIND_INTEGER | MPSINP_KIND_BINARY;
        if (r.value1 == 0.0)
            note(c, MPSINP_NOTE_BOUNDTYPE); // no value: the upper bound 0 is applied
    } else if (iscode(r, " LI") || iscode(r, " UI")) {
        kind |= MPSINP_KIND_INTEGER;
        note(c, MPSINP_NOTE_BOUNDTYPE);
    } else if (iscode(r, " MI")) {
        note(c, MPSINP_NOTE_MIBOUND);
    } else if (!iscode(r, " UP") && !iscode(r, " LO") && !iscode(r, " FX") && !iscode(r, " FR") &&
               !iscode(r, " PL")) {
        note(c, MPSINP_NOTE_BOUNDTYPE); // SC and every other type
    }
    setkind(c, j, kind);
}

} // namespace

bool bounds(ctx &c) {
    c.ahead = worthwarming({.find = &c.cols, .fields = inname2});
    const double inf = c.inf;
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.bndset, r))
            continue;
        // field 3: column name
        int32_t j = lookup(c.cols, r.field3);
        if (j == 0)
            continue;
        if (c.m.x)
            boundkind(c, j, r);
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
