// run.h - one call of the routine over its argument block.
#pragma once

#include "core/state.h"

namespace mps {

// Runs one call over the given arguments. mem may be null for the
// system's own reservation of the scratch tables.
void run(const args &a, const alloc *mem);

} // namespace mps
