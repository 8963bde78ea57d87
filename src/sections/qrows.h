// qrows.h - what QSECTION and QCMATRIX share (qrows.cpp): the row their
// header names, and the records of a quadratic row.
#pragma once

#include "core/state.h"

namespace mps {

// Reads a QSECTION (whole false) or QCMATRIX (whole true) section: the
// objective's quadratic part when its header names the objective row (or,
// for QSECTION, none), else the quadratic part of the row it names.
bool qrowsection(ctx &c, bool whole, const char *section);

// The same for the sizing pass.
bool countqrows(ctx &c, bool whole);

} // namespace mps
