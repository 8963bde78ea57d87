// run.h - one call of the routine over its argument block.
#pragma once

#include "core/state.h"

namespace mps {

// Runs one call over the given arguments. mem may be null for the
// system's own reservation of the scratch tables.
void run(const args &a, const alloc *mem);

// Opens the file named by c.a.fname; on failure sets status -1 and puts
// "File not found:" and the first 80 characters of fname in the message.
bool openfile(ctx &c);

} // namespace mps
