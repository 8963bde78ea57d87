// machine.cpp - the one driver of the grammar, for both passes.
//
// The grammar of a file is the table of grammar.h. The driver enters a
// state, runs its handler for the pass (reading or counting), and follows
// the edge of the header that ended the section, taking its steps when it
// reads. There is no other walker of the table.
#include "machine.h"
#include "complete.h"
#include "core/extralater.h"
#include "core/extras.h"
#include "core/message.h"
#include "core/messages.h"
#include "grammar.h"
#include "sections/hessian.h"
#include "tables.h"

namespace mps {

namespace {

// The linear sections' starting values, set when COLUMNS ends: every
// right-hand side 0, every range infinite (0 for an E row), every column
// bound [0, infinity). RHS, RANGES and BOUNDS then change what they name.
void startvalues(ctx &c) {
    const int32_t nrows = *c.a.nrows, ncols = *c.a.ncols;
    for (int32_t i = 1; i <= nrows; ++i) {
        c.range[i] = c.rowtype[i] == req ? 0.0 : c.inf;
        c.a.rhs[i - 1] = 0.0;
    }
    // The peers' model: an integer column (its lower bound 1.0 from
    // COLUMNS) is [0, 1] unless a bound names it.
    if (peers(c)) {
        for (int32_t j = 0; j < ncols; ++j) {
            c.a.upper[j] = c.a.lower[j] != 0.0 ? binarydefault() : c.inf;
            c.a.lower[j] = 0.0;
        }
        return;
    }
    for (int32_t j = 0; j < ncols; ++j) {
        c.a.lower[j] = 0.0;
        c.a.upper[j] = c.inf;
    }
}

} // namespace

namespace {

// Every cost 0, before the first row is read: COLUMNS writes only the
// costs it is given.
void clearcosts(ctx &c) {
    for (int32_t j = 0; j < c.maxcols; ++j)
        c.a.cost[j] = 0.0;
}

// A wide table (free format, names longer than 8 characters) compares the
// names' bytes in the caller's name storage, which must then hold them all.
//
// A large one is sealed like a packed table, with the names' bytes laid out
// again in bucket order, so that a look-up reads what the look-ahead warmed:
// the arena (the bytes, and arenahead more each) and the bucket starts are
// reserved here as the tables are, with 2 MiB pages where the system
// reserves them (both are read at random), and given back at the closing
// steps.
bool widestore(ctx &c, nametab &t, const int64_t *starts, int32_t m) {
    if (!t.wide)
        return true;
    if (!c.m.names || c.m.x->namelen > c.m.x->namecap) {
        nostore(c);
        return false;
    }
    t.text = c.m.x->names;
    t.starts = starts;
    const int64_t bytes = int64_t{arenahead} * m + (m > 0 ? starts[m] - starts[0] : 0);
    if (m < largetable || bytes > INT32_MAX ||
        c.nlater + 2 > static_cast<int>(sizeof c.later / sizeof *c.later))
        return true; // chained
    void *arena = reservelater(c, static_cast<std::size_t>(bytes));
    void *aoff =
        arena ? reservelater(c, (static_cast<std::size_t>(bucketsfor(m)) + 2) * sizeof(uint32_t)) : nullptr;
    if (!arena || !aoff) {
        line().text(msgs::memory).write(c);
        *c.status = -2;
        return false;
    }
    t.arena = static_cast<unsigned char *>(arena);
    t.aoff = static_cast<uint32_t *>(aoff);
    return true;
}

// A step of an edge; false when it stopped the call. A table is indexed
// once it is complete and from then on only searched: the row table through
// the range table, which is free until COLUMNS ends; the column table
// through the caller's upper bounds, whose first ncols elements nothing has
// written yet and startvalues writes next.
bool takestep(ctx &c, step st) {
    switch (st) {
    case nostep: return true;
    case startcosts: clearcosts(c); return true;
    case indexrows:
        if (!widestore(c, c.rows, c.m.names ? c.m.x->rownames : nullptr, *c.a.nrows))
            return false;
        indextable(c, c.rows, *c.a.nrows, c.range + 1);
        return true;
    case indexcols:
        if (!widestore(c, c.cols, c.m.names ? c.m.x->colnames : nullptr, *c.a.ncols))
            return false;
        indextable(c, c.cols, *c.a.ncols, c.a.upper);
        return true;
    case startlinear: startvalues(c); return true;
    case expandlp: return frows(c, false);
    case expandqp: return frows(c, true);
    case expandlater:
        if (!frows(c, true))
            return false;
        closecolnames(c);
        return true;
    case closequad: closehessian(c); return true;
    case quadscratch:
        // Once, for the first section that may give the quadratic part: it
        // is read after the matrix and F columns, which no later section
        // changes, and only once.
        if (!c.hscratch && !c.m.hessian && !(c.hscratch = reservelater(c, hessianscratch(c)))) {
            line().text(msgs::memory).write(c);
            *c.status = -2;
            return false;
        }
        return true;
    case finish:
        closenames(c);
        complete(c);
        return true;
    }
    return false; // not a step of the enumeration
}

// The section names of the states, for the reasons below.
const char *sectionof(state s) {
    switch (s) {
    case sobjsense: return "OBJSENSE";
    case sobjname: return "OBJNAME";
    case srhs: return "RHS";
    case sranges: return "RANGES";
    case sbounds: return "BOUNDS";
    case sqobj: return "QUADOBJ";
    case sqmatrix: return "QMATRIX";
    default: return "a";
    }
}

// The peers' model: whether the file may go on to state s, as its rule's
// place says; status -1 and the reason when it may not.
bool mayenter(ctx &c, state s) {
    if (s == sdone)
        return true;
    const placing where = grammar[s].where;
    const uint32_t bit = uint32_t{1} << s;
    if (where != placing::any && (c.m.seen & bit)) {
        refuse(c, msgs::misplaced, "a second ", sectionof(s), " section");
        return false;
    }
    if (where == placing::linear && (c.m.seen >> sqobj) != 0) { // a later section was read
        refuse(c, msgs::misplaced, sectionof(s),
               " section after the quadratic, SOS, cone or indicator sections");
        return false;
    }
    c.m.seen |= bit;
    return true;
}

} // namespace

void machine(ctx &c) {
    state s = sname;
    while (s != sdone) {
        const rule &r = grammar[s];
        enter(c, s);
        if (!(c.counting ? r.count : r.read)(c))
            return;
        const edge &e = r.ends[c.ends.edge[c.ends.met]];
        if (c.m.peers && !mayenter(c, e.to))
            return;
        if (!c.counting)
            for (step st : e.then)
                if (!takestep(c, st))
                    return;
        s = e.to;
    }
}

} // namespace mps
