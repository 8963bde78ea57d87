// csection.cpp - the CSECTION section (peers' model): one cone, as HiGHS
// reads it. The header gives its name, a parameter (0 when none is given)
// and its type; each record after it names a member column.
//
//   CSECTION NAME [PARAMETER] TYPE    TYPE: QUAD, RQUAD, PEXP, PPOW, DEXP,
//                                     DPOW or ZERO
//   COLUMN
//
// A type not among those stops the call; a member whose column the column
// table does not hold is dropped with a note.
#include "core/extralater.h"
#include "sections.h"
#include "words.h"

namespace mps {

namespace {

// The cone type that word w names (MPSINP_CONE_), 0 for none.
int8_t conetype(name w) {
    struct entry {
        const char *word;
        int8_t type;
    };
    static constexpr entry table[] = {
        {"QUAD", MPSINP_CONE_QUAD}, {"RQUAD", MPSINP_CONE_RQUAD}, {"PEXP", MPSINP_CONE_PEXP},
        {"PPOW", MPSINP_CONE_PPOW}, {"DEXP", MPSINP_CONE_DEXP},   {"DPOW", MPSINP_CONE_DPOW},
        {"ZERO", MPSINP_CONE_ZERO},
    };
    for (const entry &e : table)
        if (isword(w, e.word))
            return e.type;
    return 0;
}

// The header's words 2 to 4: the name, then the parameter and type, or the
// type alone.
struct coneheader {
    name called;
    name param; // no bytes when none is given
    name type;
};

coneheader headerof(const record &r) {
    const name w2 = recordword(r, 2), w3 = recordword(r, 3), w4 = recordword(r, 4);
    if (w4.len > 0)
        return {w2, w3, w4};
    return {w2, {"", 0}, w3};
}

} // namespace

bool csection(ctx &c) {
    const coneheader h = headerof(c.rec);
    const int8_t t = conetype(h.type);
    if (t == 0) {
        refuse(c, msgs::badlater,
               "a CSECTION header without a cone type (QUAD, RQUAD, PEXP, PPOW, DEXP, DPOW, ZERO)");
        return false;
    }
    if (!startcone(c, t, h.called, wordnumber(c, h.param, 0.0)))
        return false;
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        // the member's column
        const int32_t j = wordentry(c, c.cols, recordword(c.rec, 1));
        if (j != 0 && !conemember(c, j))
            return false;
    }
    return true;
}

bool countcsection(ctx &c) {
    ++c.n.cones;
    c.n.namebytes += trimmed(headerof(c.rec).called).len;
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        ++c.n.conenz;
    }
    return true;
}

} // namespace mps
