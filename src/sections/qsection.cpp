// qsection.cpp - the QSECTION section (peers' model): "QSECTION row", then
// the lower triangle of that row's quadratic part (qrows.cpp).
#include "qrows.h"
#include "sections.h"

namespace mps {

bool qsection(ctx &c) { return qrowsection(c, false, "QSECTION"); }

} // namespace mps
