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
// The routine's model keeps the routine's order; the peers' model (the
// second reading routine with MPSINP_MODEL_PEERS) has edges of its own:
// OBJNAME before ROWS, RHS, RANGES and BOUNDS in any order after COLUMNS
// (RHS may be missing), then the later sections (QUADOBJ, QMATRIX,
// QSECTION, QCMATRIX, SOS, CSECTION, INDICATORS) in any order. How often
// and where a state may come on that model is its rule's placing, which
// the driver checks (machine.cpp).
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
// states from sqobj on are read on the peers' model alone.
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
    handler read;                 // reads into the caller's arrays
    handler count;                // counts for the sizing pass
    freelayout lay;               // how a free-format data record is cut (freecut.h)
    placing where;                // how often and where (the peers' model)
    edge ends[ending::most] = {}; // the ways out, from the first; the rest left empty

    // The edges given: as many as stand before the first empty one.
    constexpr int n() const {
        int k = 0;
        while (k < ending::most && ends[k].code[0] != '\0')
            ++k;
        return k;
    }
};

// The edges out of the linear sections and COLUMNS on the peers' model:
// the linear sections, the later ones, each taking the steps given first
// (COLUMNS: the column table and the linear values; a linear section: the
// F rows expanded) and the later sections of the quadratic part a scratch.
#define MPSINP_PEERS_LINEAR(...)                                                                             \
    {.code = "RHS", .to = srhs, .then = {__VA_ARGS__}, .who = calls::peers},                                 \
        {.code = "RAN", .to = sranges, .then = {__VA_ARGS__}, .who = calls::peers}, {                        \
        .code = "BOU", .to = sbounds, .then = {__VA_ARGS__}, .who = calls::peers                             \
    }
#define MPSINP_PEERS_LATER(...)                                                                              \
    {.code = "QUA", .to = sqobj, .then = {__VA_ARGS__ __VA_OPT__(, ) quadscratch}, .who = calls::peers},     \
        {.code = "QMA",                                                                                      \
         .to = sqmatrix,                                                                                     \
         .then = {__VA_ARGS__ __VA_OPT__(, ) quadscratch},                                                   \
         .who = calls::peers},                                                                               \
        {.code = "QSE",                                                                                      \
         .to = sqsection,                                                                                    \
         .then = {__VA_ARGS__ __VA_OPT__(, ) quadscratch},                                                   \
         .who = calls::peers},                                                                               \
        {.code = "QCM",                                                                                      \
         .to = sqcmatrix,                                                                                    \
         .then = {__VA_ARGS__ __VA_OPT__(, ) quadscratch},                                                   \
         .who = calls::peers},                                                                               \
        {.code = "SOS", .to = ssos, .then = {__VA_ARGS__}, .who = calls::peers},                             \
        {.code = "CSE", .to = scsection, .then = {__VA_ARGS__}, .who = calls::peers}, {                      \
        .code = "IND", .to = sindicators, .then = {__VA_ARGS__}, .who = calls::peers                         \
    }
// A later section's rule: its ways out are ENDATA, the later sections, and
// the linear ones, which the driver refuses there (placing::linear).
#define MPSINP_LATER_RULE(s, r, c, l, w)                                                                     \
    {                                                                                                        \
        .from = s, .read = r, .count = c, .lay = l, .where = w, .ends = {                                    \
            {.code = "END", .to = sdone, .then = {closequad, finish}},                                       \
            MPSINP_PEERS_LINEAR(),                                                                           \
            MPSINP_PEERS_LATER()                                                                             \
        }                                                                                                    \
    }

constexpr rule grammar[] = {
    {.from = sname,
     .read = namesection,
     .count = namesection,
     .lay = freelayout::rows,
     .where = placing::once,
     .ends = {{.code = "ROW", .to = srows, .then = {startcosts}},
              {.code = "OBJ", .to = sobjname, .who = calls::peers, .word = "OBJNAME"},
              {.code = "OBJ", .to = sobjsense, .who = calls::second}}},
    {.from = sobjsense,
     .read = objsense,
     .count = objsense,
     .lay = freelayout::text,
     .where = placing::once,
     .ends = {{.code = "ROW", .to = srows, .then = {startcosts}},
              {.code = "OBJ", .to = sobjname, .who = calls::peers, .word = "OBJNAME"}}},
    {.from = sobjname,
     .read = objname,
     .count = objname,
     .lay = freelayout::text,
     .where = placing::once,
     .ends = {{.code = "ROW", .to = srows, .then = {startcosts}},
              {.code = "OBJ", .to = sobjsense, .who = calls::peers}}},
    {.from = srows,
     .read = rows,
     .count = countrows,
     .lay = freelayout::rows,
     .where = placing::once,
     .ends = {{.code = "COL", .to = scolumns, .then = {indexrows}}}},
    {.from = scolumns,
     .read = columns,
     .count = countcolumns,
     .lay = freelayout::columns,
     .where = placing::once,
     .ends = {{.code = "RHS", .to = srhs, .then = {indexcols, startlinear}, .who = calls::routine},
              MPSINP_PEERS_LINEAR(indexcols, startlinear),
              {.code = "END",
               .to = sdone,
               .then = {indexcols, startlinear, expandlp, finish},
               .who = calls::peers},
              MPSINP_PEERS_LATER(indexcols, startlinear, expandlater)}},
    {.from = srhs,
     .read = rhs,
     .count = passover,
     .lay = freelayout::sets,
     .where = placing::linear,
     .ends = {{.code = "RAN", .to = sranges, .who = calls::routine},
              {.code = "BOU", .to = sbounds, .who = calls::routine},
              {.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}, .who = calls::routine},
              MPSINP_PEERS_LINEAR(),
              MPSINP_PEERS_LATER(expandlater)}},
    {.from = sranges,
     .read = ranges,
     .count = passover,
     .lay = freelayout::sets,
     .where = placing::linear,
     .ends = {{.code = "BOU", .to = sbounds, .who = calls::routine},
              {.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}, .who = calls::routine},
              MPSINP_PEERS_LINEAR(),
              MPSINP_PEERS_LATER(expandlater)}},
    {.from = sbounds,
     .read = bounds,
     .count = passover,
     .lay = freelayout::bounds,
     .where = placing::linear,
     .ends = {{.code = "END", .to = sdone, .then = {expandlp, finish}},
              {.code = "QUA", .to = squad, .then = {expandqp}, .who = calls::routine},
              MPSINP_PEERS_LINEAR(),
              MPSINP_PEERS_LATER(expandlater)}},
    {.from = squad,
     .read = quadobj,
     .count = countquad,
     .lay = freelayout::quad,
     .where = placing::once,
     .ends = {{.code = "END", .to = sdone, .then = {finish}}}},
    MPSINP_LATER_RULE(sqobj, quadpeers, countquad, freelayout::quad, placing::once),
    MPSINP_LATER_RULE(sqmatrix, qmatrix, countquad, freelayout::quad, placing::once),
    MPSINP_LATER_RULE(sqsection, qsection, countqsection, freelayout::quad, placing::any),
    MPSINP_LATER_RULE(sqcmatrix, qcmatrix, countqsection, freelayout::quad, placing::any),
    MPSINP_LATER_RULE(ssos, sos, countsos, freelayout::text, placing::any),
    MPSINP_LATER_RULE(scsection, csection, countcsection, freelayout::text, placing::any),
    MPSINP_LATER_RULE(sindicators, indicators, countindicators, freelayout::text, placing::any),
};
#undef MPSINP_LATER_RULE
#undef MPSINP_PEERS_LINEAR
#undef MPSINP_PEERS_LATER

namespace detail {

constexpr bool samecode(const edge &a, const edge &b) {
    return a.code[0] == b.code[0] && a.code[1] == b.code[1] && a.code[2] == b.code[2];
}

// Whether some call takes both edges: the routine's model and the peers'
// share none.
constexpr bool together(const edge &a, const edge &b) {
    return !((a.who == calls::routine && b.who == calls::peers) ||
             (a.who == calls::peers && b.who == calls::routine));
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
// three characters, no header of the rule that a call takes with it comes
// before it with the same code (that one would be taken), unless that one
// asks for a whole first word, it leads to a state, and none stands after
// an empty one (the count of edges, n(), stops there).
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
                if (samecode(r.ends[j], e) && together(r.ends[j], e) && !r.ends[j].word)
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
              "every edge of a rule can be taken: no code twice for one call, none after an empty edge");
static_assert(detail::reached(), "every state is reached from NAME, and ENDATA from them");

inline bool takes(const ctx &c, calls who) {
    switch (who) {
    case calls::every: return true;
    case calls::second: return c.m.x != nullptr;
    case calls::routine: return !c.m.peers;
    case calls::peers: return c.m.peers;
    }
    return false;
}

// Hands the ending headers of state s to the section about to read, with
// nothing to warm until it says what. The edges that the call does not
// take are left out: their headers are data records there.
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
    for (int k = 0, n = r.n(); k < n; ++k) {
        if (!takes(c, r.ends[k].who))
            continue;
        std::memcpy(c.ends.codes[c.ends.n], r.ends[k].code, 3);
        c.ends.word[c.ends.n] = r.ends[k].word;
        c.ends.edge[c.ends.n++] = k;
    }
    c.ahead = {};
}

} // namespace mps
