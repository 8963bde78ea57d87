// hessian.h - the objective's quadratic part on the peers' model, from
// any of the sections that give it (hessian.cpp).
#pragma once

#include <cstddef>

#include "core/state.h"

namespace mps {

// Reads the records of the section in c.rec's header, named section,
// into the quadratic part of the arrays, as today's QUADOBJ fills it:
// whole tells a section that gives both triangles (QMATRIX, and QCMATRIX
// for the objective row) from one that gives one (QUADOBJ, QSECTION).
// False when it stopped the call.
bool hessian(ctx &c, bool whole, const char *section);

// The bytes of scratch that hessian takes: an int32 for each position
// the section's entries may take, and 21 bytes for each column. The
// driver reserves them (c.hscratch) on the way to a section that may give
// the objective's quadratic part.
std::size_t hessianscratch(const ctx &c);

} // namespace mps
