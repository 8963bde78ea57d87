// argblock.h - the argument block of the reading routines over a test's
// arrays, written once for every test that calls the library by its block
// (call::args in support.h, the fuzzing target).
#pragma once

#include "core/state.h"

namespace mpstest {

// The block over the counts, arrays and capacities of a (nrows ... nqnz,
// rowind ... cost as vectors, maxrows, maxcols, maxnz, status), with the
// given texts and infinity.
template <class Arrays>
mps::args argblock(Arrays &a, const double *infinity, const mpsinp_text *ft, mpsinp_text *mt) {
    return {.fname = ft,
            .nrows = &a.nrows,
            .ncols = &a.ncols,
            .nnz = &a.nnz,
            .nqcols = &a.nqcols,
            .nqnz = &a.nqnz,
            .rowind = a.rowind.data(),
            .values = a.values.data(),
            .rhs = a.rhs.data(),
            .lower = a.lower.data(),
            .upper = a.upper.data(),
            .colcount = a.colcount.data(),
            .qcolcount = a.qcolcount.data(),
            .infinity = infinity,
            .maxrows = &a.maxrows,
            .maxcols = &a.maxcols,
            .maxnz = &a.maxnz,
            .cost = a.cost.data(),
            .status = &a.status,
            .message = mt};
}

} // namespace mpstest
