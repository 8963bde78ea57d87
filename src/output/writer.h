// writer.h - one MPS file from the arrays that the second reading routine
// gives: the same meaning of every array (rows and columns numbered from 1,
// row bounds relative to the right-hand side, the quadratic lower triangle
// behind the matrix), the names, the column kinds, the sense and the
// objective row's RHS.
//
// What is written, so that reading the file back gives the same arrays:
//   - the layout: fixed columns when every name fits its field and every
//     number has a text of at most 12 characters that reads back to it;
//     otherwise free format, its NAME record ending in FREE. A layout asked
//     for is kept, and fixed columns that can't hold a name or a number
//     fail, saying which;
//   - numbers: the shortest text that reads back to the same double
//     (numtext.h);
//   - names as given, or R1, R2, ... for the rows, C1, C2, ... for the
//     columns, OBJ for the objective row, RHS, RNG and BND for the sets,
//     PROBLEM for the problem;
//   - row types from the row bounds: (-inf, inf) N, (0, 0) E, (-inf, 0) L,
//     (0, inf) G, (-r, 0) L with range r, (0, r) G with range r; any other
//     pair as the L or G row with the range that gives the same two sides,
//     its right-hand side moved (the one case that is not bit for bit);
//   - column bounds as the records that give them (FX, FR, MI then UP, LO,
//     UP, PL), BV for a binary column, SC and SI for semi-continuous and
//     semi-integer ones; integer columns between INTORG/INTEND markers, or
//     with an LI/UI record where a marker can't hold them (see writer.cpp);
//   - OBJSENSE MAX for a maximising problem, the objective row's RHS in RHS,
//     QUADOBJ for the quadratic part.
#pragma once

#include <cstdint>

namespace mps {

// The problem to write. Counts and arrays as mpsinpx() gives them; every
// pointer may be null where its count makes it unused.
struct wmodel {
    int32_t nrows = 0, ncols = 0, nnz = 0, nqnz = 0;
    const int32_t *rowind = nullptr;
    const double *values = nullptr;
    const double *rhs = nullptr;
    const double *lower = nullptr; // ncols + nrows
    const double *upper = nullptr;
    const int32_t *colcount = nullptr;
    const int32_t *qcolcount = nullptr; // ncols counts (the element after them is not read)
    const double *cost = nullptr;
    double inf = 1e30; // the value of an infinite bound
    // The names (all null: generated): as mpsinpx() lays them out.
    const char *names = nullptr;
    const int64_t *rownames = nullptr; // nrows + 1
    const int64_t *colnames = nullptr; // ncols + 1
    const int64_t *setnames = nullptr; // 6
    int64_t namelen = 0;               // bytes of names that may be read
    const int8_t *colkind = nullptr;   // ncols, MPSINP_KIND_ bits; null: all continuous
    double objrhs = 0;                 // the objective row's RHS (the constant is -objrhs)
    int32_t sense = 1;                 // 1 minimise, -1 maximise
    bool peers = false;                // the arrays are the peers' model (MPSINP_MODEL_PEERS)
};

// The layouts, as the extra numbers them (MPSINP_FIXED, _FREE, _AUTO).
enum wlayout : int32_t { wfixed = 0, wfree = 1, wauto = 2 };

// What a write gave: status 0, -1 (the arguments, a layout that can't hold
// the problem, a file that can't be written) or -2 (memory), and the
// message, 99 characters, blank-padded (blank after success).
struct wresult {
    int32_t status = 0;
    char message[99];
    int32_t layout = wfixed; // the layout written
};

// Writes m to path (NUL terminated; gzip when it ends in ".gz") in the
// layout asked for.
void writemps(const wmodel &m, const char *path, int32_t layout, wresult &r);

} // namespace mps
