// grammar.h - the section order of a file, as one table.
//
// For each state that reads records: the headers that end it and the
// state each one leads to. A header met anywhere else is a data record of
// the section being read. NAME is read first (lines up to the NAME
// record), the ROWS header must be the first record after it, the F-row
// expansion and the completion pass read nothing. The routine (machine.cpp)
// and the sizing pass (sizing.cpp) both walk this table.
#pragma once

#include <cstring>

#include "core/state.h"

namespace mps {

enum state { sname, srows, scolumns, srhs, sranges, sbounds, sfrows, squad, scomplete, sdone };

// What the routine does on an edge, besides changing state: a name table
// is complete and laid out for searching; then, after COLUMNS, the linear
// sections' starting values are set (machine.cpp).
enum step { nostep, rowsdone, columnsdone };

struct edge {
    char code[4];       // the header's first three characters
    state to;           // the state it leads to
    step then = nostep; // what is done on the way
};

struct rule {
    state from;
    int n;
    edge ends[ending::most];
};

constexpr rule grammar[] = {
    {srows, 1, {{"COL", scolumns, rowsdone}}},
    {scolumns, 1, {{"RHS", srhs, columnsdone}}},
    {srhs, 4, {{"RAN", sranges}, {"BOU", sbounds}, {"END", sfrows}, {"QUA", sfrows}}},
    {sranges, 3, {{"BOU", sbounds}, {"END", sfrows}, {"QUA", sfrows}}},
    {sbounds, 2, {{"END", sfrows}, {"QUA", sfrows}}},
    {squad, 1, {{"END", scomplete}}},
};

// endsection (sections.h) takes a record whose code starts with a blank
// for a data record at once.
constexpr bool headersstartincolumn1() {
    for (const rule &r : grammar)
        for (int k = 0; k < r.n; ++k)
            if (r.ends[k].code[0] == ' ')
                return false;
    return true;
}
static_assert(headersstartincolumn1());

inline const rule &ruleof(state s) {
    for (const rule &r : grammar)
        if (r.from == s)
            return r;
    return grammar[0]; // every reading state has a rule
}

// Hands the ending headers of the reading state s to the section about to
// read, with nothing to warm until it says what.
inline void enter(ctx &c, state s) {
    const rule &r = ruleof(s);
    c.ends.n = r.n;
    for (int k = 0; k < r.n; ++k)
        std::memcpy(c.ends.codes[k], r.ends[k].code, 3);
    c.ahead = {};
}

// The edge from s that the header in c.rec names.
inline const edge &edgeof(const ctx &c, state s) {
    const rule &r = ruleof(s);
    for (int k = 0; k < r.n; ++k)
        if (std::memcmp(c.rec.code, r.ends[k].code, 3) == 0)
            return r.ends[k];
    return r.ends[0]; // not reached: the section ended on one of them
}

} // namespace mps
