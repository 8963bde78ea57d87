// objsense.cpp - the OBJSENSE section, between NAME and ROWS, read by the
// second reading routine alone: the objective sense, either on the header's
// own line ("OBJSENSE MAX") or as the section's data record ("    MAX").
// The first three letters of the word count, so MAXIMIZE and MINIMIZE are
// read too. Read the same way in both passes.
#include "sections.h"

namespace mps {

namespace {

// The k-th word (from 1) of the line of record r.
name wordof(const record &r, int k) {
    std::size_t at = 0;
    name w = {"", 0};
    while (k-- > 0)
        w = nextword(reinterpret_cast<const char *>(r.text), r.textlen, at);
    return w;
}

// Takes the sense from w: false when it is no sense.
bool sensefrom(ctx &c, name w) {
    if (w.len < 3)
        return false;
    const int32_t sense = std::memcmp(w.at, "MAX", 3) == 0 ? -1 : std::memcmp(w.at, "MIN", 3) == 0 ? 1 : 0;
    if (sense == 0)
        return false;
    setsense(c, sense);
    return true;
}

} // namespace

bool objsense(ctx &c) {
    // The header: its first word is the keyword; a second one is the sense.
    const name given = wordof(c.rec, 2);
    if (given.len > 0 && !sensefrom(c, given)) {
        fail(c, msgs::badsense);
        return false;
    }
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (!sensefrom(c, wordof(c.rec, 1))) {
            fail(c, msgs::badsense);
            return false;
        }
    }
    return true;
}

} // namespace mps
