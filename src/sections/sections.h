// sections.h - one handler per section of the file, and the F-row
// expansion. Each handler reads its records until the state machine's
// table says that a header has ended the section (nextdata); it returns
// false when it stops the call (status and message then say why) and leaves
// the record that ended it in c.rec.
#pragma once

#include <cstring>

#include "core/readrec.h"
#include "core/state.h"

namespace mps {

// Lines up to the NAME record; status -1 when there is none. With free
// given, tells whether the record's last word is FREE (a free-format file).
void namerec(ctx &c, bool *free = nullptr);
bool rows(ctx &c);    // ROWS header and row records
bool columns(ctx &c); // matrix and costs; closes the matrix
bool rhs(ctx &c);     // right-hand sides
bool ranges(ctx &c);  // ranges
bool bounds(ctx &c);  // column bounds
// Turns F rows into equality rows with a column of their own; quad tells
// that a quadratic section follows.
bool frows(ctx &c, bool quad);
bool quadobj(ctx &c); // quadratic entries, then the END fill

int32_t rowcode(const char *code);  // the type of a ROWS record (rfree, req, ...)
bool isobjective(const char *code); // an N row, which the first is

inline bool iscode(const record &r, const char *code) { return std::memcmp(r.code, code, 3) == 0; }
inline bool samename(const char *x, const char *y) { return std::memcmp(x, y, 8) == 0; }
inline bool blankname(const char *x) { return std::memcmp(x, "        ", 8) == 0; }

// Whether the record in c.rec is a header that ends the section being read.
// A header starts in column 1; a data record, which most records are, has
// its code in columns 2 and 3.
inline bool endsection(const ctx &c) {
    if (c.rec.code[0] == ' ')
        return false;
    for (int k = 0; k < c.ends.n; ++k)
        if (std::memcmp(c.rec.code, c.ends.codes[k], 3) == 0)
            return true;
    return false;
}

// Reads the next record of the section: 1 for a data record, 0 for a
// header that ends the section (left in c.rec), -1 when the file ended
// (status -1, "Wrong MPS file").
inline int nextdata(ctx &c) {
    if (!readrec(c))
        return -1;
    return endsection(c) ? 0 : 1;
}

} // namespace mps
