// loaded.h - what the tools that load a build of the library by path
// (mpsoutputs, mpsagainst) call it through: the routines' types, and the
// first members of mpsinp_extra, through formatread, so that an older
// build and a newer one read and write the same members.
#pragma once

#include <cstdint>

#include "mpsinp.h"

namespace bench {

struct extra0 {
    int32_t size, task;
    char *names;
    int64_t namecap;
    int64_t *rownames, *colnames;
    int64_t setnames[6];
    int64_t namelen;
    int8_t *colkind;
    double objrhs;
    int32_t sense, notes;
    int64_t line, warnline;
    int32_t maxrows, maxcols, maxnz, freeform;
    int64_t namebytes;
    int32_t format, formatread;
};

using readfn = void(MPSINP_CALL *)(const mpsinp_text *, int32_t *, int32_t *, int32_t *, int32_t *, int32_t *,
                                   int32_t *, double *, double *, double *, double *, int32_t *, int32_t *,
                                   const double *, const int32_t *, const int32_t *, const int32_t *,
                                   double *, int32_t *, mpsinp_text *);
using readxfn = void(MPSINP_CALL *)(const mpsinp_text *, int32_t *, int32_t *, int32_t *, int32_t *,
                                    int32_t *, int32_t *, double *, double *, double *, double *, int32_t *,
                                    int32_t *, const double *, const int32_t *, const int32_t *,
                                    const int32_t *, double *, int32_t *, mpsinp_text *, extra0 *);
using sizefn = void(MPSINP_CALL *)(const mpsinp_text *, int32_t *, int32_t *, int32_t *, int32_t *, int32_t *,
                                   mpsinp_text *);

} // namespace bench
