// machine.cpp - the section state machine.
//
// The grammar of a file is the table below: for each state that reads
// records, the headers that end it and the state each one leads to. A
// section's handler reads records until one of its ending headers comes
// (nextdata in sections.h); that record stays in c.rec and its code alone
// picks the next state. A header met anywhere else is a data record of the
// section being read. The F-row expansion and the completion pass read
// nothing.
#include "machine.h"
#include "complete.h"
#include "sections/sections.h"
#include "tables.h"

namespace mps {

// The linear sections' starting values, set when COLUMNS ends: every
// right-hand side 0, every range infinite (0 for an E row), every column
// bound [0, infinity). RHS, RANGES and BOUNDS then change what they name.
void startvalues(ctx &c) {
    const int32_t nrows = *c.a.nrows, ncols = *c.a.ncols;
    for (int32_t i = 1; i <= nrows; ++i) {
        c.range[i] = c.rowtype[i] == req ? 0.0 : c.inf;
        c.a.rhs[i - 1] = 0.0;
    }
    for (int32_t j = 0; j < ncols; ++j) {
        c.a.lower[j] = 0.0;
        c.a.upper[j] = c.inf;
    }
}

namespace {

// ROWS has ended: the row table is complete, and from here on it is only
// searched. A large one is sealed through the range table, which is free
// until COLUMNS ends.
void rowsread(ctx &c) { indextable(c, c.rows, *c.a.nrows, c.range + 1); }

// COLUMNS has ended: the column table is complete; then the starting
// values. A large table is sealed through the caller's upper bounds, whose
// first ncols elements nothing has written yet and startvalues writes next.
void columnsread(ctx &c) {
    indextable(c, c.cols, *c.a.ncols, c.a.upper);
    startvalues(c);
}

enum state { sname, srows, scolumns, srhs, sranges, sbounds, sfrows, squad, scomplete, sdone };

struct edge {
    char code[4];                   // the header's first three characters
    state to;                       // the state it leads to
    void (*step)(ctx &c) = nullptr; // what is done on the way, or none
};

struct rule {
    state from;
    int n;
    edge ends[ending::most];
};

constexpr rule grammar[] = {
    {srows, 1, {{"COL", scolumns, rowsread}}},
    {scolumns, 1, {{"RHS", srhs, columnsread}}},
    {srhs, 4, {{"RAN", sranges}, {"BOU", sbounds}, {"END", sfrows}, {"QUA", sfrows}}},
    {sranges, 3, {{"BOU", sbounds}, {"END", sfrows}, {"QUA", sfrows}}},
    {sbounds, 2, {{"END", sfrows}, {"QUA", sfrows}}},
    {squad, 1, {{"END", scomplete}}},
};

// endsection takes a record whose code starts with a blank for a data
// record at once.
constexpr bool headersstartincolumn1() {
    for (const rule &r : grammar)
        for (int k = 0; k < r.n; ++k)
            if (r.ends[k].code[0] == ' ')
                return false;
    return true;
}
static_assert(headersstartincolumn1());

const rule &ruleof(state s) {
    for (const rule &r : grammar)
        if (r.from == s)
            return r;
    return grammar[0]; // every reading state has a rule
}

// Hands the ending headers of state s to the section about to read, with
// nothing to warm until it says what.
void enter(ctx &c, state s) {
    const rule &r = ruleof(s);
    c.ends.n = r.n;
    for (int k = 0; k < r.n; ++k)
        std::memcpy(c.ends.codes[k], r.ends[k].code, 3);
    c.ahead = {};
}

// Takes the edge from s that the header in c.rec names: its step, then
// the state it leads to.
state follow(ctx &c, state s) {
    const rule &r = ruleof(s);
    for (int k = 0; k < r.n; ++k) {
        const edge &e = r.ends[k];
        if (std::memcmp(c.rec.code, e.code, 3) == 0) {
            if (e.step)
                e.step(c);
            return e.to;
        }
    }
    return sdone; // not reached: the section ended on one of them
}

// Runs the handler of the reading state s.
bool handle(ctx &c, state s) {
    switch (s) {
    case srows: return rows(c);
    case scolumns: return columns(c);
    case srhs: return rhs(c);
    case sranges: return ranges(c);
    case sbounds: return bounds(c);
    default: return quadobj(c);
    }
}

} // namespace

void machine(ctx &c) {
    state s = sname;
    while (s != sdone) {
        switch (s) {
        case sname:
            namerec(c);
            s = *c.a.status == 0 ? srows : sdone;
            break;
        case sfrows: {
            const bool quad = iscode(c.rec, "QUA");
            s = !frows(c, quad) ? sdone : quad ? squad : scomplete;
            break;
        }
        case scomplete:
            complete(c);
            s = sdone;
            break;
        case sdone: break;
        default: // a section that reads records
            enter(c, s);
            s = handle(c, s) ? follow(c, s) : sdone;
            break;
        }
    }
}

} // namespace mps
