// grammar.h - the section order of a file, as one table.
//
// Every state reads records: NAME (the lines up to the NAME record, then
// the record after it), then one state per section; OBJSENSE, between NAME
// and ROWS, is read by the second reading routine alone. For each, the table
// names its handler for reading and for counting, the headers that end it,
// the state each one leads to and the steps taken on the way. A header met
// anywhere else is a data record of the section being read. The routine
// and the sizing pass both walk this table, through one driver
// (machine.cpp), so the two passes cannot take a file's sections apart
// differently.
//
// Adding a section: a state below, a row of the table naming its handlers
// (declared in sections.h, written in a file of their own) and the layout
// of its free-format records, and the edges that lead to it.
#pragma once

#include <cstring>

#include "core/state.h"
#include "sections/sections.h"

namespace mps {

// The reading states, in the order of a file; sdone ends the walk.
enum state { sname, sobjsense, srows, scolumns, srhs, sranges, sbounds, squad, sdone };
constexpr int nstates = sdone;

// What the routine does on an edge, besides changing state (machine.cpp);
// a counting pass takes none of them.
enum step {
    nostep,
    startcosts,  // every cost 0 before the rows are read
    indexrows,   // the row table is complete and laid out for searching
    indexcols,   // the same for the column table
    startlinear, // the right-hand sides, ranges and column bounds start
    expandlp,    // F rows into columns, no quadratic section follows
    expandqp,    // the same, a quadratic section follows
    finish,      // the completion pass
};

struct edge {
    char code[4];                    // the header's first three characters
    state to;                        // the state it leads to
    step then[2] = {nostep, nostep}; // what is done on the way, in order
    bool second = false;             // an edge of the second reading routine alone
};

// A section's handler reads its records until one of the ending headers
// comes (nextdata), which it leaves in c.rec with c.ends.met naming it;
// false when it stopped the call.
using handler = bool (*)(ctx &);

struct rule {
    state from;
    handler read;   // reads into the caller's arrays
    handler count;  // counts for the sizing pass
    freelayout lay; // how a free-format data record is cut (freecut.h)
    int n;
    edge ends[ending::most];
};

constexpr rule grammar[] = {
    {sname,
     namesection,
     namesection,
     freelayout::rows,
     2,
     {{"ROW", srows, {startcosts}}, {"OBJ", sobjsense, {}, true}}},
    {sobjsense, objsense, objsense, freelayout::text, 1, {{"ROW", srows, {startcosts}}}},
    {srows, rows, countrows, freelayout::rows, 1, {{"COL", scolumns, {indexrows}}}},
    {scolumns, columns, countcolumns, freelayout::columns, 1, {{"RHS", srhs, {indexcols, startlinear}}}},
    {srhs,
     rhs,
     passover,
     freelayout::sets,
     4,
     {{"RAN", sranges}, {"BOU", sbounds}, {"END", sdone, {expandlp, finish}}, {"QUA", squad, {expandqp}}}},
    {sranges,
     ranges,
     passover,
     freelayout::sets,
     3,
     {{"BOU", sbounds}, {"END", sdone, {expandlp, finish}}, {"QUA", squad, {expandqp}}}},
    {sbounds,
     bounds,
     passover,
     freelayout::bounds,
     2,
     {{"END", sdone, {expandlp, finish}}, {"QUA", squad, {expandqp}}}},
    {squad, quadobj, countquad, freelayout::quad, 1, {{"END", sdone, {finish}}}},
};

// Every reading state has exactly one rule, at its own index, with a
// handler for each pass and at least one way out; every header starts in
// column 1 (endsection takes a code that starts with a blank for a data
// record at once).
constexpr bool wellformed() {
    if (sizeof grammar / sizeof grammar[0] != nstates)
        return false;
    for (int s = 0; s < nstates; ++s) {
        const rule &r = grammar[s];
        if (r.from != s || !r.read || !r.count || r.n < 1 || r.n > ending::most)
            return false;
        for (int k = 0; k < r.n; ++k)
            if (r.ends[k].code[0] == ' ' || r.ends[k].code[3] != '\0')
                return false;
    }
    return true;
}
static_assert(wellformed(), "one rule per reading state, in state order");

// Hands the ending headers of state s to the section about to read, with
// nothing to warm until it says what. The edges of the second reading
// routine alone are left out of a call of mpsinp: their headers are data
// records there.
inline void enter(ctx &c, state s) {
    const rule &r = grammar[s];
    static constexpr const char *names[nstates] = {"NAME", "OBJSENSE", "ROWS",   "COLUMNS",
                                                   "RHS",  "RANGES",   "BOUNDS", "QUADOBJ"};
    c.m.section = names[s];
    c.ends.n = 0;
    c.ends.met = -1;
    c.lay = r.lay;
    for (int k = 0; k < r.n; ++k) {
        if (r.ends[k].second && !c.m.x)
            continue;
        std::memcpy(c.ends.codes[c.ends.n], r.ends[k].code, 3);
        c.ends.edge[c.ends.n++] = k;
    }
    c.ahead = {};
}

} // namespace mps
