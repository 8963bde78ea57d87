// frows.cpp - rows of type F become equality rows, each with a column of
// its own: entry -1.0 in its row, free bounds, no cost, and the diagonal
// entry 1.0 in the quadratic part. Runs once, when the linear sections end
// on "END" or "QUA"; it also fixes where the quadratic part starts, sets nnz
// and clears the duplicate flags for the quadratic section.
//
// When a quadratic section follows, the F columns' diagonal entries are kept
// back and written after that section's entries (see quadobj.cpp), so that
// the quadratic part stays in column order with every entry owned by its
// column.
#include "core/marks.h"
#include "sections.h"

namespace mps {

namespace {

// A capacity failure at F row i: the columns still to come are counted up
// in ncols, as far as an int32 goes.
bool frowfull(ctx &c, const char *text, int32_t max, int32_t counted, int32_t i) {
    line().text(text).number(max).write(c);
    *c.a.ncols = clamp(static_cast<int64_t>(counted) + (*c.a.nrows - i + 1));
    *c.status = -1;
    return false;
}

// What the second reading routine keeps of F column n: an F column is
// continuous and takes the name of its row i.
void fcolumnmore(ctx &c, int32_t i, int32_t n) {
    putkind(c, n, 0);
    keepcolrowname(c, n, i);
}

// Column n for F row i: its matrix entry, bounds and cost, and the start of
// its diagonal entry in the quadratic part, written now unless a quadratic
// section follows. False when the diagonal would lie past maxnz.
bool fcolumn(ctx &c, int32_t i, int32_t n, int32_t p, bool quad) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount; // qstart[c - 1]: first quadratic position of column c
    a.rowind[p - 1] = i;
    a.values[p - 1] = -1.0;
    c.colstart[n + 1] = p + 1;
    a.lower[n - 1] = -c.inf;
    a.upper[n - 1] = c.inf;
    a.cost[n - 1] = 0.0;
    if (c.m.x)
        fcolumnmore(c, i, n);
    ++*a.nqcols;
    ++*a.nqnz;
    const int32_t q = qstart[n - 1];
    qstart[n] = q + 1;
    c.rowtype[i] = req;
    if (c.m.peers)
        c.range[i] = 0.0; // an equality row: no range (peersrowbounds)
    if (q > c.maxnz)
        return false;
    if (!quad) {
        a.rowind[q - 1] = n;
        a.values[q - 1] = 1.0;
    }
    return true;
}

} // namespace

bool frows(ctx &c, bool quad) {
    const args &a = c.a;
    const int32_t nrows = *a.nrows;
    int32_t &ncols = *a.ncols;

    // The peers' model: an integer column that no bound named is [0, 1].
    if (peers(c))
        for (int32_t j = 0; j < ncols; ++j)
            if (isbinarydefault(a.upper[j]))
                a.upper[j] = 1.0;

    const int64_t nnz0 = c.colstart[ncols + 1] - 1;
    int32_t k = 0;
    for (int32_t i = 1; i <= nrows; ++i)
        k += c.rowtype[i] == rfrow;

    // The quadratic part starts after the matrix and the k F-column entries.
    const int32_t first = static_cast<int32_t>(nnz0 + k + 1);
    for (int32_t j = 1; j <= ncols + 1; ++j)
        a.qcolcount[j - 1] = first;

    const int32_t linear = ncols;
    bool nodiag = false; // a diagonal entry would lie past maxnz
    for (int32_t i = 1; i <= nrows; ++i) {
        if (c.rowtype[i] != rfrow)
            continue;
        if (ncols >= c.maxcols)
            return frowfull(c, msgs::manyfcols, c.maxcols, ncols, i);
        const int32_t n = ++ncols;
        const int32_t p = c.colstart[n];
        if (p >= c.maxnz)
            return frowfull(c, msgs::manyfnz, c.maxnz, n, i);
        if (!fcolumn(c, i, n, p, quad))
            nodiag = true;
    }
    if (nodiag) {
        // The F columns fit but their diagonal entries do not.
        line().text(msgs::manyfnz).number(c.maxnz).write(c);
        *c.status = -1;
        return false;
    }

    *a.nnz = c.colstart[ncols + 1] - 1;
    for (int32_t j = 1; j <= ncols; ++j)
        clearmark(c.mark, j);
    c.linearcols = linear;
    c.waitingf = quad ? k : 0;
    return true;
}

} // namespace mps
