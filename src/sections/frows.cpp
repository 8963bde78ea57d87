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
#include "entry/marks.h"
#include "entry/message.h"
#include "sections.h"

namespace mps {

namespace {

int32_t clamp(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

} // namespace

bool frows(ctx &c, bool quad) {
    const args &a = c.a;
    int32_t nrows = *a.nrows;
    int32_t &ncols = *a.ncols;
    int32_t *qstart = a.qcolcount; // qstart[c - 1]: first quadratic position of column c

    int64_t nnz0 = c.colstart[ncols + 1] - 1;
    int32_t k = 0;
    for (int32_t i = 1; i <= nrows; ++i)
        k += c.rowtype[i] == rfrow;

    // The quadratic part starts after the matrix and the k F-column entries.
    int32_t first = static_cast<int32_t>(nnz0 + k + 1);
    for (int32_t j = 1; j <= ncols + 1; ++j)
        qstart[j - 1] = first;

    const int32_t c0 = ncols;
    bool nodiag = false; // a diagonal entry would lie past maxnz
    for (int32_t i = 1; i <= nrows; ++i) {
        if (c.rowtype[i] != rfrow)
            continue;
        if (ncols >= c.maxcols) {
            line().text("To many columns. Current max. :").number(c.maxcols).write(c);
            ncols = clamp(static_cast<int64_t>(ncols) + (nrows - i + 1));
            *a.status = -1;
            return false;
        }
        int32_t n = ++ncols;
        int32_t p = c.colstart[n];
        if (p >= c.maxnz) {
            line().text("To many colnzs. Current max. :").number(c.maxnz).write(c);
            ncols = clamp(static_cast<int64_t>(n) + (nrows - i + 1));
            *a.status = -1;
            return false;
        }
        a.rowind[p - 1] = i;
        a.values[p - 1] = -1.0;
        c.colstart[n + 1] = p + 1;
        a.lower[n - 1] = -c.inf;
        a.upper[n - 1] = c.inf;
        a.cost[n - 1] = 0.0;
        ++*a.nqcols;
        ++*a.nqnz;
        int32_t q = qstart[n - 1];
        if (q > c.maxnz)
            nodiag = true;
        else if (!quad) {
            a.rowind[q - 1] = n;
            a.values[q - 1] = 1.0;
        }
        qstart[n] = q + 1;
        c.rowtype[i] = req;
    }
    if (nodiag) {
        // The F columns fit but their diagonal entries do not.
        line().text("To many colnzs. Current max. :").number(c.maxnz).write(c);
        *a.status = -1;
        return false;
    }

    *a.nnz = c.colstart[ncols + 1] - 1;
    for (int32_t j = 1; j <= ncols; ++j)
        clearmark(c.mark, j);
    c.fcol0 = c0;
    c.nfcol = quad ? k : 0;
    return true;
}

} // namespace mps
