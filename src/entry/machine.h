// machine.h - the fixed order of the sections of a file.
#pragma once

#include "core/state.h"

namespace mps {

// Runs the section states from the NAME record to the completion pass.
void machine(ctx &c);

// The starting values of the right-hand sides, ranges and column bounds.
void startvalues(ctx &c);

} // namespace mps
