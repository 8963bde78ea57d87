// write.cpp - the writing routine's entry (write.h).
#include "write.h"

#include <cstddef>
#include <cstring>

#include "output/writer.h"

namespace mps {

namespace {

// Whether the extra's first size bytes hold member m.
#define MPSINP_HOLDS(x, m) ((x)->size >= static_cast<int32_t>(offsetof(mpsinp_extra, m) + sizeof((x)->m)))

} // namespace

// Turns the caller's pointer arguments into one writer model and reports the outcome back. It
// first settles the path, then either refuses the call with status -1 or fills the model and hands
// it to writemps. All three routes leave their result in the same local record, so the copying out
// at the end serves refusals and writes alike. Members of the optional extra are read only after a
// test that its stated size reaches far enough.
void writecall(const mpsinp_text *fname, const int32_t *nrows, const int32_t *ncols, const int32_t *nnz,
               const int32_t *nqnz, const int32_t *rowind, const double *values, const double *rhs,
               const double *lower, const double *upper, const int32_t *colcount, const int32_t *qcolcount,
               const double *infinity, const double *cost, const int32_t *format, int32_t *status,
               mpsinp_text *message, const mpsinp_extra *extra) {
    wresult r;
    // The path: the extra's, whole, when it gives one; else the 99
    // characters of fname without leading and trailing blanks.
    char text[MPSINP_TEXTLEN + 1];
    const char *path = text;
    std::size_t from = 0, to = MPSINP_TEXTLEN;
    if (extra && MPSINP_HOLDS(extra, path) && extra->path) {
        path = extra->path;
        // Leaves text empty, so the terminator below goes to its first byte while path keeps
        // pointing at the extra's string.
        to = from;
    } else if (fname && fname->addr) {
        // The leading blanks go first and bound the second loop: for 99 blanks from reaches 99,
        // the second loop stops at once and the path is empty.
        while (from < to && fname->addr[from] == ' ')
            ++from;
        while (to > from && fname->addr[to - 1] == ' ')
            --to;
        std::memcpy(text, fname->addr + from, to - from);
    } else {
        to = from;
    }
    text[to - from] = '\0';
    wmodel m;
    // The sections beyond the linear and quadratic parts (quadratic
    // constraints, SOS sets, cones, indicator constraints) are not written:
    // a problem that holds any is refused rather than written without them.
    const char *held = nullptr;
    // This one size test on nind stands for all four counts, so the other three must not lie
    // beyond nind in the struct.
    if (extra && MPSINP_HOLDS(extra, nind)) {
        held = extra->nqcrows > 0  ? "quadratic constraints (QCMATRIX, QSECTION)"
               : extra->nsos > 0   ? "SOS sets"
               : extra->ncones > 0 ? "cones (CSECTION)"
               : extra->nind > 0   ? "indicator constraints (INDICATORS)"
                                   : nullptr;
    }
    if (held) {
        std::memset(r.message, ' ', sizeof r.message);
        const char text[] = "The writer does not write ";
        std::memcpy(r.message, text, sizeof text - 1);
        const std::size_t n = std::strlen(held);
        // The message is blank-padded with no NUL: the opening text fills 26 bytes, its own
        // terminator left out, and the kind held starts at offset 26.
        std::memcpy(r.message + sizeof text - 1, held, n);
        r.status = -1;
    } else if (!nrows || !ncols || !nnz || !nqnz || !infinity) {
        std::memset(r.message, ' ', sizeof r.message);
        const char text[] = "Wrong arguments: a count or the infinity is missing";
        std::memcpy(r.message, text, sizeof text - 1);
        r.status = -1;
    } else {
        m.nrows = *nrows;
        m.ncols = *ncols;
        m.nnz = *nnz;
        m.nqnz = *nqnz;
        m.rowind = rowind;
        m.values = values;
        m.rhs = rhs;
        m.lower = lower;
        m.upper = upper;
        m.colcount = colcount;
        m.qcolcount = qcolcount;
        m.cost = cost;
        m.inf = *infinity;
        if (extra && MPSINP_HOLDS(extra, sense)) {
            // Names are taken only when all three pointers are there; otherwise the model keeps
            // its defaults for them, setnames included.
            if (extra->names && extra->rownames && extra->colnames) {
                m.names = extra->names;
                m.rownames = extra->rownames;
                m.colnames = extra->colnames;
                m.setnames = extra->setnames;
                // The smaller of the two lengths: a namelen of 500 with a namecap of 400 gives
                // 400.
                m.namelen = extra->namelen < extra->namecap ? extra->namelen : extra->namecap;
            }
            m.colkind = extra->colkind;
            m.objrhs = extra->objrhs;
            // Zero counts as positive, so an extra that leaves sense at 0 gives 1.
            m.sense = extra->sense < 0 ? -1 : 1;
#ifdef MPSINP_MODEL_PEERS
            m.peers = MPSINP_HOLDS(extra, model) && extra->model == MPSINP_MODEL_PEERS;
#endif
        }
        writemps(m, path, format ? *format : wauto, r);
    }
    if (status)
        *status = r.status;
    // Copies the full fixed length whatever the text's own, so the caller's buffer must have room
    // for MPSINP_TEXTLEN characters.
    if (message && message->addr)
        std::memcpy(message->addr, r.message, MPSINP_TEXTLEN);
}

} // namespace mps
