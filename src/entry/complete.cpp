// complete.cpp - the completion pass.
#include <cmath>

#include "complete.h"
#include "core/message.h"
#include "core/messages.h"

namespace mps {

void rowbounds(int32_t nrows, int32_t ncols, const double *range, double *lower, double *upper,
               const int32_t *rowtype, double infinity) {
    double *lo = lower + ncols; // lo[i - 1] belongs to row i
    double *up = upper + ncols;
    for (int32_t i = 1; i <= nrows; ++i) {
        switch (rowtype[i]) {
        case rle:
            lo[i - 1] = -range[i];
            up[i - 1] = 0.0;
            break;
        case rge:
            lo[i - 1] = 0.0;
            up[i - 1] = range[i];
            break;
        case req:
            lo[i - 1] = 0.0;
            up[i - 1] = 0.0;
            break;
        default:
            lo[i - 1] = -infinity;
            up[i - 1] = infinity;
            break;
        }
    }
}

namespace {

// The row bounds of the peers' model: a range R gives [rhs - |R|, rhs] on
// an L row, [rhs, rhs + |R|] on a G row, and on an E row [rhs + R, rhs]
// when R is negative, [rhs, rhs + R] when it is positive.
void peersrowbounds(const ctx &c) {
    const int32_t nrows = *c.a.nrows, ncols = *c.a.ncols;
    double *lo = c.a.lower + ncols, *up = c.a.upper + ncols;
    for (int32_t i = 1; i <= nrows; ++i) {
        const double r = c.range[i], a = std::fabs(r);
        switch (c.rowtype[i]) {
        case rle:
            lo[i - 1] = -a;
            up[i - 1] = 0.0;
            break;
        case rge:
            lo[i - 1] = 0.0;
            up[i - 1] = a;
            break;
        case req:
            lo[i - 1] = r < 0.0 ? r : 0.0;
            up[i - 1] = r > 0.0 ? r : 0.0;
            break;
        default:
            lo[i - 1] = -c.inf;
            up[i - 1] = c.inf;
            break;
        }
    }
}

} // namespace

void complete(ctx &c) {
    const args &a = c.a;
    int32_t nrows = *a.nrows, ncols = *a.ncols;

    // 1. Row types: a G or L row with a zero range is an equality row; a
    // right-hand side at or above +1e16 makes the row free.
    for (int32_t i = 1; i <= nrows; ++i) {
        int32_t &t = c.rowtype[i];
        if ((t == rge || t == rle) && std::fabs(c.range[i]) <= zerotol)
            t = req;
        if ((t == req || t == rge || t == rle) && a.rhs[i - 1] >= inftol)
            t = rfree;
    }

    // 2. Column bounds: every column is tested, the message stands once.
    bool bad = false;
    for (int32_t j = 1; j <= ncols; ++j)
        if (!(a.upper[j - 1] >= a.lower[j - 1]))
            bad = true;
    if (bad) {
        fail(c, msgs::badbounds);
        return;
    }

    // 3. Row bounds behind the column bounds (nnz was set by the F-row
    // expansion).
    if (c.m.peers)
        peersrowbounds(c);
    else
        rowbounds(nrows, ncols, c.range, a.lower, a.upper, c.rowtype, c.inf);

    // 4. Starts into counts, in place: qcolcount(j + 1) is read before it is
    // replaced.
    int32_t *q = a.qcolcount;
    for (int32_t j = 1; j <= ncols; ++j) {
        a.colcount[j - 1] = c.colstart[j + 1] - c.colstart[j];
        q[j - 1] = q[j] - q[j - 1];
    }
}

} // namespace mps
