// reasons.h - the reason of a failed read of the second reading routine
// (mpsinp_extra::reason): what failed, in words, and the line, beside the
// routine's message, which stays as it is.
#pragma once

#include "core/state.h"

namespace mps {

// Writes the reason of the failed pass c unless one was given where it
// failed; line is the line the read failed at (0 for none).
void givereason(ctx &c, int64_t line);

} // namespace mps
