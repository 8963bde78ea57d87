// machine.cpp - the section state machine.
//
// The grammar of a file is the table of grammar.h. A section's handler
// reads records until one of its ending headers comes (nextdata in
// sections.h); that record stays in c.rec and its code alone picks the
// next state.
#include "machine.h"
#include "complete.h"
#include "grammar.h"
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

// The step of an edge of the grammar.
void take(ctx &c, step st) {
    switch (st) {
    case rowsdone: rowsread(c); break;
    case columnsdone: columnsread(c); break;
    case nostep: break;
    }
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
            if (handle(c, s)) {
                const edge &e = edgeof(c, s);
                take(c, e.then);
                s = e.to;
            } else {
                s = sdone;
            }
            break;
        }
    }
}

} // namespace mps
