// sos.cpp - the SOS section (peers' model): special ordered sets, as HiGHS
// and SCIP read them, each record taken as words.
//
//   S1 NAME [PRIORITY]    a set of type 1 (S2: type 2), its priority 0
//                         when none is given
//   COLUMN [WEIGHT]       a member of the set above, its weight 0 when
//                         none is given
//
// A member whose column the column table does not hold is dropped with a
// note; a member before any set stops the call.
#include "core/extralater.h"
#include "sections.h"
#include "words.h"

namespace mps {

namespace {

// The set type that word w names: 1 for S1, 2 for S2, otherwise 0.
int8_t settype(name w) { return isword(w, "S1") ? 1 : isword(w, "S2") ? 2 : 0; }

} // namespace

bool sos(ctx &c) {
    bool inset = false;
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const name w1 = recordword(c.rec, 1), w2 = recordword(c.rec, 2);
        if (const int8_t t = settype(w1)) {
            // a set: its type, name and priority
            const double p = wordnumber(c, recordword(c.rec, 3), 0.0);
            const int32_t priority = p >= INT32_MAX   ? INT32_MAX
                                     : p <= INT32_MIN ? INT32_MIN
                                                      : static_cast<int32_t>(p);
            if (!startsos(c, t, w2, priority))
                return false;
            inset = true;
            continue;
        }
        // a member: its column and weight
        if (!inset) {
            refuse(c, msgs::badlater, "an SOS member before the S1 or S2 record of its set");
            return false;
        }
        const int32_t j = wordentry(c, c.cols, w1);
        const double weight = wordnumber(c, w2, 0.0);
        if (j != 0 && !sosmember(c, j, weight))
            return false;
    }
    return true;
}

bool countsos(ctx &c) {
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const name w1 = recordword(c.rec, 1);
        if (settype(w1)) {
            ++c.n.sos;
            c.n.namebytes += trimmed(recordword(c.rec, 2)).len;
        } else {
            ++c.n.sosnz;
        }
    }
    return true;
}

} // namespace mps
