// columns.cpp - the COLUMNS section: the constraint matrix column by column
// and the objective coefficients.
//
// Column j owns positions colstart(j) .. colstart(j+1) - 1 of rowind and
// values, in the order its entries were read. mark(r) is 1 exactly for the
// rows with an entry in the current column; starting a column clears only
// the flags of the column just finished.
#include <cmath>

#include "core/marks.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// Starts column ncols + 1 named name; false after "To many columns".
bool startcolumn(ctx &c, const char *name) {
    int32_t &ncols = *c.a.ncols;
    if (ncols >= c.maxcols) {
        ncols = c.maxcols == INT32_MAX ? INT32_MAX : c.maxcols + 1; // counted up
        fail(c, msgs::manycols);
        return false;
    }
    ++ncols;
    putname(c.cols, ncols, name);
    c.colstart[ncols] = static_cast<int32_t>(c.nextpos);
    if (ncols > 1) {
        const int32_t *ri = c.a.rowind;
        for (int64_t k = c.colstart[ncols - 1]; k < c.nextpos; ++k)
            clearmark(c.mark, ri[k - 1]);
    }
    return true;
}

// One (row name, value) pair of the current column; false after
// "To many nonzeros". The row table's form is a parameter, so that the
// look-up of every entry need not ask for it.
template <bool sealed> bool matrixentry(ctx &c, const char *row, double v) {
    int32_t ncols = *c.a.ncols;
    if (ncols == 0 || blankname(row) || std::fabs(v) <= zerotol)
        return true; // no column yet, no row, or zero
    if (samename(row, c.objname)) {
        double &cost = c.a.cost[ncols - 1];
        if (std::fabs(cost) <= zerotol)
            cost = v; // the first non-zero coefficient stands
        return true;
    }
    int32_t i = lookupin<sealed>(c.rows, row);
    if (i == 0)
        return true;
    if (c.nextpos > c.maxnz) {
        fail(c, msgs::manynz);
        return false;
    }
    if (marked(c.mark, i))
        return true; // the row's first value in this column stands
    c.a.rowind[c.nextpos - 1] = i;
    c.a.values[c.nextpos - 1] = v;
    ++c.nextpos;
    setmark(c.mark, i);
    return true;
}

// The section's records; at its end the last column's start.
template <bool sealed> bool matrix(ctx &c) {
    char curcol[8];
    std::memset(curcol, ' ', 8);
    for (int got; (got = nextdata(c)) != 0;) {
        if (got < 0)
            return false;
        const record &r = c.rec;
        // field 2: column name
        if (!samename(r.name1, curcol)) {
            if (!startcolumn(c, r.name1))
                return false;
            std::memcpy(curcol, r.name1, 8);
        }
        // fields 3-4 and 5-6: (row, value) pairs
        if (!matrixentry<sealed>(c, r.name2, r.value1) || !matrixentry<sealed>(c, r.name3, r.value2))
            return false;
    }
    c.colstart[*c.a.ncols + 1] = static_cast<int32_t>(c.nextpos);
    return true;
}

} // namespace

bool columns(ctx &c) {
    // The row names of fields 3 and 5 are looked up, and their rows'
    // duplicate flags read.
    c.ahead = worthwarming(
        {.find = &c.rows, .fields = inname2 | inname3, .flagged = inname2 | inname3, .marks = c.mark});
    // The column table is complete when the section ends; the step on the
    // way to RHS indexes it.
    return c.rows.sealed ? matrix<true>(c) : matrix<false>(c);
}

} // namespace mps
