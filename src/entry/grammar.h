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

// The reading states, in the order of a file; sdone ends the walk. The
// states from sqobj on are read on the peers' model alone (sections.h).
enum state {
    sname,
    sobjsense,
    sobjname,
    srows,
    scolumns,
    srhs,
    sranges,
    sbounds,
    squad,
    sqobj,
    sqmatrix,
    sqsection,
    sqcmatrix,
    ssos,
    scsection,
    sindicators,
    sdone
};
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
    expandlater, // the same, the peers' later sections follow
    closequad,   // the peers' model: the quadratic part closed, if no section wrote it
    quadscratch, // the peers' model: scratch for a section of the quadratic part
    finish,      // the completion pass
};

// Which calls take an edge: every call, the second reading routine on
// either model, the routine's model (mpsinp, and the second routine on
// its model), or the peers' model alone. On the others its header is a
// data record.
enum class calls : uint8_t { every, second, routine, peers };

struct edge {
    char code[4];                                    // the header's first three characters
    state to;                                        // the state it leads to
    step then[4] = {nostep, nostep, nostep, nostep}; // what is done on the way, in order
    calls who = calls::every;                        // the calls that take it
    const char *word = nullptr; // the header's whole first word, where its first three can't tell it
};

// A section's handler reads its records until one of the ending headers
// comes (nextdata), which it leaves in c.rec with c.ends.met naming it;
// false when it stopped the call.
using handler = bool (*)(ctx &);

// How often and where a section may come on the peers' model (the
// routine's model has its order in the edges alone).
enum class placing : uint8_t {
    any,    // as often as the file gives it
    once,   // at most once
    linear, // at most once, and before every later section
};

struct rule {
    state from;
    handler read;   // reads into the caller's arrays
    handler count;  // counts for the sizing pass
    freelayout lay; // how a free-format data record is cut (freecut.h)
    placing where;  // how often and where (the peers' model)
    int n;
    edge ends[ending::most];
};

// The edges out of the linear sections and COLUMNS on the peers' model:
// the other linear sections, the later ones and ENDATA, each taking the
// steps first (COLUMNS: the column table and the linear values).
#define MPSINP_PEERS_LINEAR(...)                                                                             \
    {"RHS", srhs, {__VA_ARGS__}, calls::peers}, {"RAN", sranges, {__VA_ARGS__}, calls::peers}, {             \
        "BOU", sbounds, {__VA_ARGS__}, calls::peers                                                          \
    }
#define MPSINP_PEERS_LATER(...)                                                                              \
    {"QUA", sqobj, {__VA_ARGS__ __VA_OPT__(, ) quadscratch}, calls::peers},                                  \
        {"QMA", sqmatrix, {__VA_ARGS__ __VA_OPT__(, ) quadscratch}, calls::peers},                           \
        {"QSE", sqsection, {__VA_ARGS__ __VA_OPT__(, ) quadscratch}, calls::peers},                          \
        {"QCM", sqcmatrix, {__VA_ARGS__ __VA_OPT__(, ) quadscratch}, calls::peers},                          \
        {"SOS", ssos, {__VA_ARGS__}, calls::peers}, {"CSE", scsection, {__VA_ARGS__}, calls::peers}, {       \
        "IND", sindicators, {__VA_ARGS__}, calls::peers                                                      \
    }

constexpr rule grammar[] = {
    {sname,
     namesection,
     namesection,
     freelayout::rows,
     placing::once,
     3,
     {{"ROW", srows, {startcosts}},
      {"OBJ", sobjname, {}, calls::peers, "OBJNAME"},
      {"OBJ", sobjsense, {}, calls::second}}},
    {sobjsense,
     objsense,
     objsense,
     freelayout::text,
     placing::once,
     2,
     {{"ROW", srows, {startcosts}}, {"OBJ", sobjname, {}, calls::peers, "OBJNAME"}}},
    {sobjname,
     objname,
     objname,
     freelayout::text,
     placing::once,
     2,
     {{"ROW", srows, {startcosts}}, {"OBJ", sobjsense, {}, calls::peers}}},
    {srows, rows, countrows, freelayout::rows, placing::once, 1, {{"COL", scolumns, {indexrows}}}},
    {scolumns,
     columns,
     countcolumns,
     freelayout::columns,
     placing::once,
     12,
     {{"RHS", srhs, {indexcols, startlinear}, calls::routine},
      MPSINP_PEERS_LINEAR(indexcols, startlinear),
      {"END", sdone, {indexcols, startlinear, expandlp, finish}, calls::peers},
      MPSINP_PEERS_LATER(indexcols, startlinear, expandlater)}},
    {srhs,
     rhs,
     passover,
     freelayout::sets,
     placing::linear,
     14,
     {{"RAN", sranges, {}, calls::routine},
      {"BOU", sbounds, {}, calls::routine},
      {"END", sdone, {expandlp, finish}},
      {"QUA", squad, {expandqp}, calls::routine},
      MPSINP_PEERS_LINEAR(),
      MPSINP_PEERS_LATER(expandlater)}},
    {sranges,
     ranges,
     passover,
     freelayout::sets,
     placing::linear,
     13,
     {{"BOU", sbounds, {}, calls::routine},
      {"END", sdone, {expandlp, finish}},
      {"QUA", squad, {expandqp}, calls::routine},
      MPSINP_PEERS_LINEAR(),
      MPSINP_PEERS_LATER(expandlater)}},
    {sbounds,
     bounds,
     passover,
     freelayout::bounds,
     placing::linear,
     12,
     {{"END", sdone, {expandlp, finish}},
      {"QUA", squad, {expandqp}, calls::routine},
      MPSINP_PEERS_LINEAR(),
      MPSINP_PEERS_LATER(expandlater)}},
    {squad, quadobj, countquad, freelayout::quad, placing::once, 1, {{"END", sdone, {finish}}}},
#define MPSINP_LATER_RULE(s, read, count, lay, where)                                                        \
    {                                                                                                        \
        s, read, count, lay, where, 11, {                                                                    \
            {"END", sdone, {closequad, finish}}, MPSINP_PEERS_LINEAR(), MPSINP_PEERS_LATER()                 \
        }                                                                                                    \
    }
    MPSINP_LATER_RULE(sqobj, quadpeers, countquad, freelayout::quad, placing::once),
    MPSINP_LATER_RULE(sqmatrix, qmatrix, countquad, freelayout::quad, placing::once),
    MPSINP_LATER_RULE(sqsection, qsection, countqsection, freelayout::quad, placing::any),
    MPSINP_LATER_RULE(sqcmatrix, qcmatrix, countqsection, freelayout::quad, placing::any),
    MPSINP_LATER_RULE(ssos, sos, countsos, freelayout::text, placing::any),
    MPSINP_LATER_RULE(scsection, csection, countcsection, freelayout::text, placing::any),
    MPSINP_LATER_RULE(sindicators, indicators, countindicators, freelayout::text, placing::any),
#undef MPSINP_LATER_RULE
};
#undef MPSINP_PEERS_LINEAR
#undef MPSINP_PEERS_LATER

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
        for (int k = 0; k < ending::most; ++k)
            if (k < r.n ? r.ends[k].code[0] == ' ' || r.ends[k].code[0] == '\0' || r.ends[k].code[3] != '\0'
                        : r.ends[k].code[0] != '\0')
                return false; // a count that is not the number of edges given
        // The two sets of edges of a state, the routine's model's and the
        // peers', each lead to a state by each code at most once, but for
        // the edge that a whole first word tells apart.
        for (int k = 0; k < r.n; ++k)
            for (int l = k + 1; l < r.n; ++l) {
                const edge &a = r.ends[k], &b = r.ends[l];
                const bool routine = a.who != calls::peers && b.who != calls::peers;
                const bool peers = a.who != calls::routine && b.who != calls::routine;
                if ((routine || peers) && !a.word && !b.word && a.code[0] == b.code[0] &&
                    a.code[1] == b.code[1] && a.code[2] == b.code[2])
                    return false;
            }
    }
    return true;
}
static_assert(wellformed(), "one rule per reading state, in state order");

// Hands the ending headers of state s to the section about to read, with
// nothing to warm until it says what. The edges that the call does not
// take are left out: their headers are data records there.
inline bool takes(const ctx &c, calls who) {
    switch (who) {
    case calls::every: return true;
    case calls::second: return c.m.x != nullptr;
    case calls::routine: return !c.m.peers;
    case calls::peers: return c.m.peers;
    }
    return false;
}

inline void enter(ctx &c, state s) {
    const rule &r = grammar[s];
    static constexpr const char *names[nstates] = {
        "NAME",    "OBJSENSE", "OBJNAME", "ROWS",     "COLUMNS",  "RHS", "RANGES",   "BOUNDS",
        "QUADOBJ", "QUADOBJ",  "QMATRIX", "QSECTION", "QCMATRIX", "SOS", "CSECTION", "INDICATORS"};
    static_assert(names[nstates - 1] != nullptr, "a name for every state");
    c.m.section = names[s];
    c.ends.n = 0;
    c.ends.met = -1;
    c.lay = r.lay;
    for (int k = 0; k < r.n; ++k) {
        if (!takes(c, r.ends[k].who))
            continue;
        std::memcpy(c.ends.codes[c.ends.n], r.ends[k].code, 3);
        c.ends.word[c.ends.n] = r.ends[k].word;
        c.ends.edge[c.ends.n++] = k;
    }
    c.ahead = {};
}

} // namespace mps
