// run.h - one call of the routine over its argument block.
#pragma once

#include "core/state.h"

namespace mps {

// Runs one call over the given arguments. mem may be null for the
// system's own reservation of the scratch tables; in, when given, holds
// the bytes to read in place of the file that fname names (a test's).
void run(const args &a, const alloc *mem, const bytes *in = nullptr);

// The same for the second reading routine, with the caller's extra x
// (mpsinp.h), which may be null: then exactly run().
void runmore(const args &a, mpsinp_extra *x, const alloc *mem, const bytes *in = nullptr);

// One pass over the file that c names, reading or counting as c says:
// start-up, the grammar (machine.h), closing. c holds the file's name,
// the outcome's addresses and, for a reading pass, the argument block and
// capacities.
void pass(ctx &c);

// Makes c a counting pass (the sizing routine's) over the file fname, its
// outcome into status and message.
void countingctx(ctx &c, const mpsinp_text *fname, int32_t *status, mpsinp_text *message, const alloc *mem);

} // namespace mps
