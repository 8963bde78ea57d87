// tables.h - reserving and releasing the ten scratch tables of a call.
#pragma once

#include "core/state.h"

namespace mps {

// Reserves the ten tables in their fixed order. On a failure releases the
// ones already reserved, in reverse order, and returns false.
bool reservetables(ctx &c);

// Releases all ten tables in reverse order.
void releasetables(ctx &c);

// Reserves a block of bytes while the file is read, as the tables are
// reserved, and keeps it for releaselater; null when it can't be reserved
// or the call keeps as many as it can. The system's reservation offers it
// 2 MiB pages: such a block is read at random.
void *reservelater(ctx &c, std::size_t bytes);

// Releases the blocks of reservelater, the last first.
void releaselater(ctx &c);

// The system's own reservation, used when a call is given none.
const alloc &systemalloc();

// Indexes the complete name table t of m entries (index in names.h). Where
// the tables are the system's reservation, the part of its bucket heads and
// links that the index writes is first offered 2 MiB pages: a large table
// is then read at random with few page-table walks, and a small one keeps
// its 4 KiB pages.
void indextable(ctx &c, nametab &t, int32_t m, void *scratch);

} // namespace mps
