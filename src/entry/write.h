// write.h - the writing routine's entry: its arguments into the writer's
// model (output/writer.h), its outcome into status and message.
#pragma once

#include "mpsinp.h"

namespace mps {

void writecall(const mpsinp_text *fname, const int32_t *nrows, const int32_t *ncols, const int32_t *nnz,
               const int32_t *nqnz, const int32_t *rowind, const double *values, const double *rhs,
               const double *lower, const double *upper, const int32_t *colcount, const int32_t *qcolcount,
               const double *infinity, const double *cost, const int32_t *format, int32_t *status,
               mpsinp_text *message, const mpsinp_extra *extra);

} // namespace mps
