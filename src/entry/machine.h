// machine.h - the fixed order of the sections of a file.
#pragma once

#include "core/state.h"

namespace mps {

// Runs the section states from the NAME record to the completion pass.
void machine(ctx &c);

} // namespace mps
