// qcmatrix.cpp - the QCMATRIX section (peers' model): "QCMATRIX row", then
// the whole matrix of that row's quadratic part (qrows.cpp).
#include "qrows.h"
#include "sections.h"

namespace mps {

bool qcmatrix(ctx &c) { return qrowsection(c, true, "QCMATRIX"); }

} // namespace mps
