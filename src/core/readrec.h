// readrec.h - the next record of the file for a section.
#pragma once

#include "message.h"
#include "messages.h"
#include "state.h"

namespace mps {

// Reads the next record into c.rec, warming ahead as c.ahead says. At the
// end of the file sets status -1, places "Wrong MPS file", leaves c.rec as
// it was and returns false.
inline bool readrec(ctx &c) {
    if (nextrecord(c.src, c.rec, c.ahead))
        return true;
    fail(c, msgs::wrongfile);
    return false;
}

} // namespace mps
