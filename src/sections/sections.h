// sections.h - one handler per section of the file, and the F-row
// expansion. Each handler reads its records with readrec, returns false when
// it stops the call (status and message then say why) and leaves the record
// that ended it in c.rec.
#pragma once

#include <cstring>

#include "entry/context.h"

namespace mps {

bool rows(ctx &c);    // ROWS header and row records, up to "COL"
bool columns(ctx &c); // matrix and costs, up to "RHS"; closes the matrix
bool rhs(ctx &c);     // right-hand sides, up to RAN, BOU, END or QUA
bool ranges(ctx &c);  // ranges, up to BOU, END or QUA
bool bounds(ctx &c);  // column bounds, up to END or QUA
// Turns F rows into equality rows with a column of their own; quad tells
// that a quadratic section follows.
bool frows(ctx &c, bool quad);
bool quadobj(ctx &c); // quadratic entries, up to END, then the END fill

inline bool iscode(const record &r, const char *code) { return std::memcmp(r.code, code, 3) == 0; }
inline bool samename(const char *x, const char *y) { return std::memcmp(x, y, 8) == 0; }
inline bool blankname(const char *x) { return std::memcmp(x, "        ", 8) == 0; }

} // namespace mps
