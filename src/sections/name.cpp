// name.cpp - the NAME record: the first line that is not a comment must
// start with "NAME"; what follows on it is not read.
#include <cstring>

#include "sections.h"

namespace mps {

void namerec(ctx &c) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(c.src, text, len) != 1)
            break;
        // The first four characters, blank past the end of the line.
        char head[4];
        std::memset(head, ' ', sizeof head);
        std::memcpy(head, text, len < sizeof head ? len : sizeof head);
        if (std::memchr(head, '*', sizeof head))
            continue; // a comment
        if (std::memcmp(head, "NAME", 4) == 0)
            return;
        break;
    }
    fail(c, msgs::noname);
}

} // namespace mps
