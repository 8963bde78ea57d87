// qmatrix.cpp - the QMATRIX section (peers' model): the objective's
// quadratic part as the whole symmetric matrix, each pair off the
// diagonal given twice (hessian.cpp).
#include "hessian.h"
#include "sections.h"

namespace mps {

bool qmatrix(ctx &c) { return hessian(c, true, "QMATRIX"); }

} // namespace mps
