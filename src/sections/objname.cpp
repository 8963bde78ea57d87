// objname.cpp - the OBJNAME section (peers' model), between NAME and ROWS:
// the name of the N row that is the objective, on the header's own line
// ("OBJNAME COST") or as the section's data record ("    COST"), as SCIP
// reads it. ROWS then takes that N row as the objective and leaves the
// other N rows out, the first one too. Read the same way in both passes.
#include "sections.h"

namespace mps {

bool objname(ctx &c) {
    const name given = recordword(c.rec, 2);
    if (given.len > 0) {
        c.objname.set(given);
        c.m.objnamed = true;
    }
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const name w = recordword(c.rec, 1);
        if (w.len > 0 && !c.m.objnamed) {
            c.objname.set(w);
            c.m.objnamed = true;
        }
    }
    return true;
}

} // namespace mps
