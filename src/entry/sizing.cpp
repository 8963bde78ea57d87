// sizing.cpp - one pass over a file that gives capacities with which the
// routine cannot fail for lack of room.
//
// The file is read through the same record reader and the same section
// table as by the routine, so lines, comments, carriage returns, Ctrl-Z,
// gzip input, headers and section order are taken alike, and a file the
// routine can't open or take for an MPS file fails here with the same
// status and message. The counts are as tight as one pass without name
// tables allows: rows exactly, columns exactly (a column starts where the
// name in field 2 changes), F rows as a column each; entries as the
// records hold them, each pair with a row name and a value that is not
// zero counting one, although a row the file does not name, or a second
// value for the same row, is later passed over.
#include <cmath>
#include <cstring>

#include "core/message.h"
#include "core/messages.h"
#include "grammar.h"
#include "run.h"
#include "sections/sections.h"
#include "sizing.h"
#include "tables.h"

namespace mps {

namespace {

struct counts {
    int64_t rows = 0, cols = 0, fcols = 0, nz = 0, qnz = 0;
    int64_t records = 0, gapped = 0; // data records, and those with text between the fields
    bool namefree = false;           // the NAME record ends in FREE
};

// The next record of the section (nextdata in sections.h), noting whether
// a data record has text between the fixed fields.
int nextcounted(ctx &c, counts &n) {
    bool gaps = false;
    if (!nextrecord(c.src, c.rec, gaps)) {
        nomorelines(c, msgs::wrongfile);
        return -1;
    }
    if (endsection(c))
        return 0;
    if (c.rec.code[0] == ' ') {
        ++n.records;
        n.gapped += gaps;
    }
    return 1;
}

bool countrows(ctx &c, counts &n) {
    if (!readrec(c))
        return false;
    if (!iscode(c.rec, "ROW")) {
        fail(c, msgs::norows);
        return false;
    }
    bool haveobj = false;
    for (int got; (got = nextcounted(c, n)) != 0;) {
        if (got < 0)
            return false;
        if (!haveobj && isobjective(c.rec.code)) {
            std::memcpy(c.objname, c.rec.name1, 8);
            haveobj = true;
            continue;
        }
        ++n.rows;
        n.fcols += rowcode(c.rec.code) == rfrow;
    }
    if (!haveobj) {
        fail(c, msgs::noobjective);
        return false;
    }
    return true;
}

// A (row, value) pair of COLUMNS that may become a matrix entry.
bool mayenter(const ctx &c, const char *row, double v) {
    return !blankname(row) && std::fabs(v) > zerotol && !samename(row, c.objname);
}

bool countcolumns(ctx &c, counts &n) {
    char cur[8];
    std::memset(cur, ' ', 8);
    for (int got; (got = nextcounted(c, n)) != 0;) {
        if (got < 0)
            return false;
        const record &r = c.rec;
        if (!samename(r.name1, cur)) {
            ++n.cols;
            std::memcpy(cur, r.name1, 8);
        }
        if (n.cols > 0)
            n.nz += mayenter(c, r.name2, r.value1) + mayenter(c, r.name3, r.value2);
    }
    return true;
}

// The records of RHS, RANGES, BOUNDS and QUADOBJ: only the quadratic
// entries are counted, one per name in field 3, and in field 5 after it.
bool countrest(ctx &c, counts &n, state s) {
    for (int got; (got = nextcounted(c, n)) != 0;) {
        if (got < 0)
            return false;
        if (s == squad && !blankname(c.rec.name2))
            n.qnz += 1 + !blankname(c.rec.name3);
    }
    return true;
}

// The states of grammar.h, counting.
bool walk(ctx &c, counts &n) {
    namerec(c, &n.namefree);
    if (*c.a.status != 0)
        return false;
    state s = srows;
    for (;;) {
        switch (s) {
        case sfrows: s = iscode(c.rec, "QUA") ? squad : sdone; break;
        case scomplete:
        case sdone:
        case sname: return true;
        default: {
            enter(c, s);
            const bool ok = s == srows      ? countrows(c, n)
                            : s == scolumns ? countcolumns(c, n)
                                            : countrest(c, n, s);
            if (!ok)
                return false;
            s = edgeof(c, s).to;
            break;
        }
        }
    }
}

int32_t clamp(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// Looks like free-format MPS: the NAME record says so, or a good part of
// the records have names or numbers where fixed columns keep blanks.
bool looksfree(const counts &n) { return n.namefree || (n.gapped >= 10 && 4 * n.gapped > n.records); }

} // namespace

void size(const sizeargs &a, const alloc *mem) {
    // The routine's own start-up, over a state without tables.
    int32_t none = 0;
    const double inf = 0.0;
    const args ra = {a.fname, &none,   &none,   &none, &none, &none, nullptr, nullptr, nullptr,  nullptr,
                     nullptr, nullptr, nullptr, &inf,  &none, &none, &none,   nullptr, a.status, a.message};
    ctx c{};
    c.a = ra;
    c.msg = a.message->addr;
    c.src.fd = -1;
    if (!openfile(c))
        return;
    line().text(msgs::memory).write(c);
    const alloc &m = mem ? *mem : systemalloc();
    void *buf = m.reserve(m.user, source::bufsize);
    if (!buf || !srcstart(c.src, static_cast<unsigned char *>(buf), m)) {
        *a.status = -2;
    } else {
        std::memset(c.msg, ' ', msglen);
        std::memset(c.objname, ' ', 8);
        *a.status = 0;
        counts n;
        if (walk(c, n) && !srcsound(c.src)) {
            line().text(msgs::wrongfile).write(c);
            *a.status = -1;
        }
        if (*a.status == 0) {
            // The F rows' columns, their matrix entries and their diagonal
            // entries; one place more, as the routine keeps one free after
            // the last entry.
            *a.maxrows = clamp(n.rows);
            *a.maxcols = clamp(n.cols + n.fcols);
            *a.maxnz = clamp(n.nz + n.qnz + 2 * n.fcols + 1);
            *a.freeform = looksfree(n);
        }
    }
    srcclose(c.src);
    if (buf)
        m.release(m.user, buf);
}

} // namespace mps
