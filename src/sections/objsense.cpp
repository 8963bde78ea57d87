// objsense.cpp - the OBJSENSE section, between NAME and ROWS, read by the
// second reading routine alone: the objective sense, either on the header's
// own line ("OBJSENSE MAX") or as the section's data record ("    MAX").
// The first three letters of the word count, so MAXIMIZE and MINIMIZE are
// read too. Read the same way in both passes.
#include "sections.h"

namespace mps {

namespace {

// The first word of the n bytes at p, from position from on.
name wordat(const unsigned char *p, std::size_t n, std::size_t from) {
    while (from < n && (p[from] == ' ' || p[from] == '\t'))
        ++from;
    std::size_t to = from;
    while (to < n && p[to] != ' ' && p[to] != '\t')
        ++to;
    return {reinterpret_cast<const char *>(p) + from, static_cast<int32_t>(to - from)};
}

// Takes the sense from w: false when it is no sense.
bool sensefrom(ctx &c, name w) {
    if (w.len < 3)
        return false;
    const int32_t sense = std::memcmp(w.at, "MAX", 3) == 0 ? -1 : std::memcmp(w.at, "MIN", 3) == 0 ? 1 : 0;
    if (sense == 0)
        return false;
    c.m.x->sense = sense;
    return true;
}

} // namespace

bool objsense(ctx &c) {
    // The header: its first word is the keyword; a second one is the sense.
    const record &h = c.rec;
    const name head = wordat(h.text, h.textlen, 0);
    const name given =
        wordat(h.text, h.textlen,
               static_cast<std::size_t>(head.at - reinterpret_cast<const char *>(h.text) + head.len));
    if (given.len > 0 && !sensefrom(c, given)) {
        fail(c, msgs::badsense);
        return false;
    }
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (!sensefrom(c, wordat(c.rec.text, c.rec.textlen, 0))) {
            fail(c, msgs::badsense);
            return false;
        }
    }
    return true;
}

} // namespace mps
