// complete.h - the completion pass after ENDATA.
#pragma once

#include "core/state.h"

namespace mps {

// Settles the row types, checks the column bounds, writes the row bounds
// and the per-column counts.
void complete(ctx &c);

// Writes lower and upper at positions ncols+1 to ncols+nrows (1-based) from
// each row's type and range; nothing else. range and rowtype are indexed
// from 1, lower and upper are the caller's arrays.
void rowbounds(int32_t nrows, int32_t ncols, const double *range, double *lower, double *upper,
               const int32_t *rowtype, double infinity);

} // namespace mps
