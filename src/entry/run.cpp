// run.cpp - one call: start-up, the section states, closing.
#include <cstring>

#include "input/reader.h"
#include "machine.h"
#include "message.h"
#include "tables.h"

namespace mps {

namespace {

// The path in fname without its leading and trailing blanks; false when
// nothing is left or the text holds a NUL, which no file name can.
bool pathof(const char *fname, char *path) {
    int first = 0, last = msglen;
    while (first < last && fname[first] == ' ')
        ++first;
    while (last > first && fname[last - 1] == ' ')
        --last;
    if (first == last || std::memchr(fname + first, '\0', static_cast<std::size_t>(last - first)))
        return false;
    std::memcpy(path, fname + first, static_cast<std::size_t>(last - first));
    path[last - first] = '\0';
    return true;
}

// A negative capacity is refused before anything else is done.
bool capacitiesok(ctx &c) {
    const char *what = c.maxrows < 0   ? "maxrows"
                       : c.maxcols < 0 ? "maxcols"
                       : c.maxnz < 0   ? "maxnz"
                                       : nullptr;
    if (!what)
        return true;
    line().text("Negative capacity: ").text(what).write(c);
    *c.a.status = -1;
    return false;
}

} // namespace

void run(const args &a, const alloc *mem) {
    ctx c;
    c.a = a;
    c.mem = mem;
    c.msg = a.message->addr;
    c.maxrows = *a.maxrows;
    c.maxcols = *a.maxcols;
    c.maxnz = *a.maxnz;
    c.inf = *a.infinity;
    c.src.fd = -1;
    if (!capacitiesok(c))
        return;

    // 1. Open the file.
    const char *fname = a.fname->addr;
    char path[msglen + 1];
    if (!pathof(fname, path) || !srcopen(c.src, path)) {
        *a.status = -1;
        std::memcpy(c.msg, "File not found:", 15);
        std::memcpy(c.msg + 15, fname, 80);
        c.msg[95] = ' ';
        return;
    }

    // 2-3. Reserve the scratch tables.
    line().text("Memory allocation").write(c);
    if (!reservetables(c)) {
        *a.status = -2;
        srcclose(c.src);
        return;
    }

    // 4. Clear the message, the set names and the status.
    std::memset(c.msg, ' ', msglen);
    std::memset(c.objname, ' ', 8);
    std::memset(c.rngname, ' ', 8);
    std::memset(c.rhsname, ' ', 8);
    std::memset(c.bndname, ' ', 8);
    *a.status = 0;

    // 5. Empty name tables.
    std::memset(c.rownext, 0, (static_cast<std::size_t>(c.maxrows) + 1) * sizeof(int32_t));
    std::memset(c.rowhead, 0, (static_cast<std::size_t>(c.maxrows) + 1) * sizeof(int32_t));
    std::memset(c.colnext, 0, (static_cast<std::size_t>(c.maxcols) + 1) * sizeof(int32_t));
    std::memset(c.colhead, 0, (static_cast<std::size_t>(c.maxcols) + 1) * sizeof(int32_t));
    c.rows = {c.rowname, c.rownext, c.rowhead, c.maxrows, false};
    c.cols = {c.colname, c.colnext, c.colhead, c.maxcols, false};

    // 6. Counters.
    *a.nrows = 0;
    *a.ncols = 0;
    *a.nqcols = 0;
    *a.nqnz = 0;
    c.nextpos = 1;
    c.fcol0 = 0;
    c.nfcol = 0;

    // 7. The NAME record, then the sections.
    namerec(c);
    if (*a.status == 0)
        machine(c);

    // Closing steps.
    srcclose(c.src);
    releasetables(c);
}

} // namespace mps
