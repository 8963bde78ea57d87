// name.cpp - the NAME record: the first line that is not a comment must
// start with "NAME"; what follows on it is not read. The record after it
// must be the ROWS header.
#include <cstring>

#include "sections.h"

namespace mps {

namespace {

// Whether the last word of the line is FREE, as free-format files say.
// Only the line's first bytes are looked at, as many as a line that runs
// past the end of the buffer keeps (nextline): a longer line may hold no
// more than those, and the answer must not depend on where the line stands
// in the buffer.
bool saysfree(const unsigned char *text, std::size_t len) {
    if (len > source::keep)
        len = source::keep;
    while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t'))
        --len;
    return len >= 9 && std::memcmp(text + len - 4, "FREE", 4) == 0 &&
           (text[len - 5] == ' ' || text[len - 5] == '\t');
}

// The problem's name. In the fixed layout it is the name field, columns
// 15 to 22, blanks inside kept (and the rest of its last word, when that
// runs on past column 22); where columns 5 to 14 are not blank, as in
// "NAME    PROB", it is the first word after NAME. Only the kept bytes of
// the line are looked at.
name problemname(const unsigned char *text, std::size_t len) {
    if (len > source::keep)
        len = source::keep;
    const char *line = reinterpret_cast<const char *>(text);
    auto isblank = [](char ch) { return ch == ' ' || ch == '\t'; };
    const std::size_t from = static_cast<std::size_t>(layout::name2.start);
    std::size_t k = 4;
    while (k < len && k < from && isblank(line[k]))
        ++k;
    if (k == from && k < len) { // the name field
        std::size_t end = len < from + fixedname ? len : from + fixedname;
        // A word that runs on past the field, as a free-format name does,
        // is taken whole.
        if (end < len && !isblank(line[end - 1]))
            while (end < len && !isblank(line[end]))
                ++end;
        while (end > from && isblank(line[end - 1]))
            --end;
        return {line + from, static_cast<int32_t>(end - from)};
    }
    return nextword(line, len, k);
}

} // namespace

void namerec(ctx &c, bool *free) {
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
        if (std::memcmp(head, "NAME", 4) == 0) {
            if (free)
                *free = saysfree(text, len);
            c.m.problem.set(problemname(text, len));
            return;
        }
        break;
    }
    nomorelines(c, msgs::noname);
}

bool namesection(ctx &c) {
    namerec(c, &c.n.namefree);
    if (*c.status != 0)
        return false;
    if (c.form == ctx::cutting::undecided && c.n.namefree)
        c.form = ctx::cutting::free; // "FREE" on the NAME record
    if (!readrec(c))
        return false;
    if (!endsection(c)) {
        fail(c, msgs::norows);
        return false;
    }
    return true;
}

} // namespace mps
