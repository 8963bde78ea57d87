// mpsinp.cpp - the exported routines.
#include "run.h"
#include "sizing.h"
#include "write.h"

// The second reading routine is the one path of both: the first is it
// without an extra (runmore then reads exactly as mpsinp always did).
extern "C" MPSINP_API void MPSINP_CALL mpsinpx(const mpsinp_text *fname, int32_t *nrows, int32_t *ncols,
                                               int32_t *nnz, int32_t *nqcols, int32_t *nqnz, int32_t *rowind,
                                               double *values, double *rhs, double *lower, double *upper,
                                               int32_t *colcount, int32_t *qcolcount, const double *infinity,
                                               const int32_t *maxrows, const int32_t *maxcols,
                                               const int32_t *maxnz, double *cost, int32_t *status,
                                               mpsinp_text *message, mpsinp_extra *extra) {
    // The initialiser is positional, and many neighbours share a type (rhs, lower and upper are
    // all double pointers), so two entries swapped here would still compile and send results to
    // the wrong arrays.
    const mps::args a = {fname,   nrows,   ncols, nnz,   nqcols,   nqnz,      rowind,
                         values,  rhs,     lower, upper, colcount, qcolcount, infinity,
                         maxrows, maxcols, maxnz, cost,  status,   message};
    // The null allocator makes the scratch tables come from the system and the read buffer from
    // malloc.
    mps::runmore(a, extra, nullptr);
}

// Without an extra, runmore goes straight to run(): a single pass, with no second one in free
// format and no reason text, so a failure shows only in status (-1, or -2 when storage can't be
// reserved) and message.
extern "C" MPSINP_API void MPSINP_CALL mpsinp(const mpsinp_text *fname, int32_t *nrows, int32_t *ncols,
                                              int32_t *nnz, int32_t *nqcols, int32_t *nqnz, int32_t *rowind,
                                              double *values, double *rhs, double *lower, double *upper,
                                              int32_t *colcount, int32_t *qcolcount, const double *infinity,
                                              const int32_t *maxrows, const int32_t *maxcols,
                                              const int32_t *maxnz, double *cost, int32_t *status,
                                              mpsinp_text *message) {
    mpsinpx(fname, nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, colcount, qcolcount,
            infinity, maxrows, maxcols, maxnz, cost, status, message, nullptr);
}

// Counts in one pass without the scratch tables. The capacities are outputs alone, written only
// when status is 0; after a failure they keep the caller's values. With 10 matrix entries, 4
// quadratic ones and 2 F rows, maxnz becomes 10 + 4 + 2 * 2 + 1 = 19.
extern "C" MPSINP_API void MPSINP_CALL mpssize(const mpsinp_text *fname, int32_t *maxrows, int32_t *maxcols,
                                               int32_t *maxnz, int32_t *freeform, int32_t *status,
                                               mpsinp_text *message) {
    // Five int32_t pointers stand in a row here, so their order must stay that of sizeargs.
    const mps::sizeargs a = {fname, maxrows, maxcols, maxnz, freeform, status, message};
    mps::size(a, nullptr);
}

// The model comes in through const pointers; only status and message can be written through.
extern "C" MPSINP_API void MPSINP_CALL mpswrite(const mpsinp_text *fname, const int32_t *nrows,
                                                const int32_t *ncols, const int32_t *nnz, const int32_t *nqnz,
                                                const int32_t *rowind, const double *values,
                                                const double *rhs, const double *lower, const double *upper,
                                                const int32_t *colcount, const int32_t *qcolcount,
                                                const double *infinity, const double *cost,
                                                const int32_t *format, int32_t *status, mpsinp_text *message,
                                                const mpsinp_extra *extra) {
    mps::writecall(fname, nrows, ncols, nnz, nqnz, rowind, values, rhs, lower, upper, colcount, qcolcount,
                   infinity, cost, format, status, message, extra);
}
