// tables.h - reserving and releasing the ten scratch tables of a call.
#pragma once

#include "core/state.h"

namespace mps {

// Reserves the ten tables in their fixed order. On a failure releases the
// ones already reserved, in reverse order, and returns false.
bool reservetables(ctx &c);

// Releases all ten tables in reverse order.
void releasetables(ctx &c);

// The system's own reservation, used when a call is given none.
const alloc &systemalloc();

} // namespace mps
