// sizing.h - the sizing pass: capacities with which a file reads.
#pragma once

#include <cstdint>

#include "core/state.h"

namespace mps {

// The arguments of mpssize (see mpsinp.h), as the caller passed them.
struct sizeargs {
    const mpsinp_text *fname;
    int32_t *maxrows;
    int32_t *maxcols;
    int32_t *maxnz;
    int32_t *freeform;
    int32_t *status;
    mpsinp_text *message;
};

// Runs one sizing pass. mem may be null for the system's reservation.
void size(const sizeargs &a, const alloc *mem, const bytes *in = nullptr);

// The capacities, the free-format flag and the room for the names from the
// tally of a counting pass, into the extra of the second reading routine.
void sizedfrom(const tally &n, mpsinp_extra &x);

} // namespace mps
