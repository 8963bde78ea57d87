// machine.h - the fixed order of the sections of a file.
#pragma once

#include "context.h"

namespace mps {

// Runs the section states from the ROWS header to the completion pass.
void machine(ctx &c);

} // namespace mps
