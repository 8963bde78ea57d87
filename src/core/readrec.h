// readrec.h - the next record of the file for a section.
#pragma once

#include "message.h"
#include "messages.h"
#include "state.h"

namespace mps {

// The file gave no more lines where text says what was missing: status -1
// and text placed, or, when a gzip file's window could not be reserved
// (zlib takes it with the second byte it gives), status -2 and
// "Memory allocation".
inline void nomorelines(ctx &c, const char *text) {
    if (c.src.nomem) {
        line().text(msgs::memory).write(c);
        *c.status = -2;
    } else {
        fail(c, text);
    }
}

// readrec for a file read in free format, or whose layout the first
// records decide (readother.cpp), for both passes. On failure status and
// message are set.
bool readother(ctx &c);

// The fixed layout's next record for the second reading routine, checked
// by the automatic layout's rule, and its notes (readother.cpp); the same
// for a counting pass, its numbers not converted (record.h).
bool readfixed(ctx &c);
// fits: the record was checked by that rule and fits it (false when it was
// not checked, or fits not), so that the counting pass's free-format flag
// need not check it again.
bool countfixed(ctx &c, bool &fits);

// Reads the next record into c.rec, warming ahead as c.ahead says. At the
// end of the file sets status -1, places "Wrong MPS file", leaves c.rec as
// it was and returns false.
inline bool readrec(ctx &c) {
    if (c.form != ctx::cutting::fixed || c.checkfit) [[unlikely]]
        return c.form == ctx::cutting::fixed ? readfixed(c) : readother(c);
    if (nextrecord(c.src, c.rec, c.ahead))
        return true;
    nomorelines(c, msgs::wrongfile);
    return false;
}

} // namespace mps
