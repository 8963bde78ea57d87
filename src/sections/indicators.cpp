// indicators.cpp - the INDICATORS section (peers' model): indicator
// constraints, as SCIP reads them.
//
//   IF ROW COLUMN [VALUE]    row ROW holds when the binary column COLUMN
//                            is VALUE, 0 or 1 (1 when none is given)
//
// A record that does not start with IF, or a value other than 0 or 1,
// stops the call; a name the tables do not hold drops the record with a
// note.
#include "core/extralater.h"
#include "sections.h"
#include "words.h"

namespace mps {

bool indicators(ctx &c) {
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        if (!isword(recordword(r, 1), "IF")) {
            refuse(c, msgs::badlater, "an INDICATORS record that does not start with IF");
            return false;
        }
        const double v = wordnumber(c, recordword(r, 4), 1.0);
        if (v != 0.0 && v != 1.0) {
            refuse(c, msgs::badlater, "an indicator's value other than 0 or 1");
            return false;
        }
        // the row, then the column
        const int32_t i = wordentry(c, c.rows, recordword(r, 2));
        const int32_t j = i != 0 ? wordentry(c, c.cols, recordword(r, 3)) : 0;
        if (i != 0 && j != 0 && !indicator(c, i, j, static_cast<int8_t>(v)))
            return false;
    }
    return true;
}

bool countindicators(ctx &c) {
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        ++c.n.ind;
    }
    return true;
}

} // namespace mps
