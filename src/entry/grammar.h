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
    handler read;                 // reads into the caller's arrays
    handler count;                // counts for the sizing pass
    freelayout lay;               // how a free-format data record is cut (freecut.h)
    edge ends[ending::most] = {}; // the ways out, from the first; the rest left empty

    // The edges given: as many as stand before the first empty one.
    constexpr int n() const {
        int k = 0;
        while (k < ending::most && ends[k].code[0] != '\0')
            ++k;
        return k;
    }
};

constexpr rule grammar[] = {
    {.from = sname,
     .read = namesection,
     .count = namesection,
     .lay = freelayout::rows,
     .ends = {{.code = "ROW", .to = srows, .then = {startcosts}},
              {.code = "OBJ", .to = sobjsense, .second = true}}},
    {.from = sobjsense,
     .read = objsense,
     .count = objsense,
     .lay = freelayout::text,
     .ends = {{.code = "ROW", .to = srows, .then = {startcosts}}}},
    {.from = srows,
     .read = rows,
     .count = countrows,
     .lay = freelayout::rows,
     .ends = {{.code = "COL", .to = scolumns, .then = {indexrows}}}},
    {.from = scolumns,
     .read = columns,
     .count = countcolumns,
     .lay = freelayout::columns,
     .ends = {{.code = "RHS", .to = srhs, .then = {indexcols, startlinear}}}},
    {.from = srhs,
     .read = rhs,
     .count = passover,
     .lay = freelayout::sets,
     .ends = {{.code = "RAN", .to = sranges},
              {.code = "BOU", .to = sbounds},
              {.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}}}},
    {.from = sranges,
     .read = ranges,
     .count = passover,
     .lay = freelayout::sets,
     .ends = {{.code = "BOU", .to = sbounds},
              {.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}}}},
    {.from = sbounds,
     .read = bounds,
     .count = passover,
     .lay = freelayout::bounds,
     .ends = {{.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}}}},
    {.from = squad,
     .read = quadobj,
     .count = countquad,
     .lay = freelayout::quad,
     .ends = {{.code = "END", .to = sdone, .then = {finish}}}},
};

namespace detail {

constexpr bool samecode(const edge &a, const edge &b) {
    return a.code[0] == b.code[0] && a.code[1] == b.code[1] && a.code[2] == b.code[2];
}

// Every reading state has exactly one rule, at its own index, with a
// handler for each pass and at least one way out.
constexpr bool onerulefor() {
    if (sizeof grammar / sizeof grammar[0] != nstates)
        return false;
    for (int s = 0; s < nstates; ++s) {
        const rule &r = grammar[s];
        if (r.from != s || !r.read || !r.count || r.n() < 1)
            return false;
    }
    return true;
}

// Every edge can be taken: its header starts in column 1 (endsection
// takes a code that starts with a blank for a data record at once) and is
// three characters, no header of the rule comes before it with the same
// code (that one would be taken), it leads to a state, and none stands
// after an empty one (the count of edges, n(), stops there).
constexpr bool edgestaken() {
    for (const rule &r : grammar) {
        const int n = r.n();
        for (int k = 0; k < ending::most; ++k) {
            const edge &e = r.ends[k];
            if (k >= n) {
                if (e.code[0] != '\0')
                    return false;
                continue;
            }
            if (e.code[0] == ' ' || e.code[1] == '\0' || e.code[2] == '\0' || e.code[3] != '\0')
                return false;
            if (e.to <= sname || e.to > sdone)
                return false;
            for (int j = 0; j < k; ++j)
                if (samecode(r.ends[j], e))
                    return false;
        }
    }
    return true;
}

// Every state is reached from sname, and the walk can end.
constexpr bool reached() {
    bool seen[nstates + 1] = {};
    seen[sname] = true;
    for (bool more = true; more;) {
        more = false;
        for (const rule &r : grammar)
            for (int k = 0; seen[r.from] && k < r.n(); ++k)
                if (!seen[r.ends[k].to])
                    seen[r.ends[k].to] = more = true;
    }
    for (bool b : seen)
        if (!b)
            return false;
    return true;
}

} // namespace detail

static_assert(detail::onerulefor(), "one rule per reading state, in state order, with a way out");
static_assert(detail::edgestaken(),
              "every edge of a rule can be taken: no code twice, none after an empty edge");
static_assert(detail::reached(), "every state is reached from NAME, and ENDATA from them");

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
    for (int k = 0, n = r.n(); k < n; ++k) {
        if (r.ends[k].second && !c.m.x)
            continue;
        std::memcpy(c.ends.codes[c.ends.n], r.ends[k].code, 3);
        c.ends.edge[c.ends.n++] = k;
    }
    c.ahead = {};
}

} // namespace mps
