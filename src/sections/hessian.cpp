// hessian.cpp - the objective's quadratic part on the peers' model:
// QUADOBJ, QMATRIX, and QSECTION or QCMATRIX naming the objective row, with
// entries in any order, as HiGHS reads them.
//
// A record names a column j1 (field 2) and one or two entries (a column
// j2, a value): the matrix entry at row j2 of column j1. The result is
// what today's QUADOBJ gives: the lower triangle, column by column, in the
// positions after the matrix, qcolcount holding each column's first one.
//
//   QUADOBJ, QSECTION  one triangle: an entry above the diagonal is taken
//                      as its mirror below it, as HiGHS stores it for both
//   QMATRIX, QCMATRIX  the whole matrix: the entry below the diagonal is
//                      the mean of the two given for the pair; a pair whose
//                      two differ by more than 1e-10, or with one of them
//                      missing, is noted (MPSINP_NOTE_ASYMMETRIC)
//
// A value of 0 is no entry, as for HiGHS; the same entry given twice is
// summed, as HiGHS sums it; a name the column table does not hold drops
// the entry with a note. The entries of a column stand in the order of
// their first occurrence in the file, so that a file whose entries come
// column by column, as the routine reads them, gives its arrays exactly.
//
// The records are read in one pass: each entry goes to the next position
// as it comes, with its column (the lower of the two) kept in a scratch
// block; at the section's end a counting sort by column puts them in
// order, in place, and one walk over each column merges the entries given
// twice. The scratch holds an int32 per position and a few per column.
#include <cmath>

#include "core/extralater.h"
#include "hessian.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// Where the entries go while the section is read.
struct hcursor {
    int64_t first; // the first position of the quadratic part
    int64_t max;   // the last position the section's entries may take
    int64_t next;  // next free position
    int32_t *col;  // scratch: col[p - first], the column of the entry at p
    bool sorted;   // the columns came in order so far
    int32_t last;  // the column of the last entry
};

// Per column of the table, for the merge of one column: where row r's
// entry stands (when stamp[r] is the column being merged), its mirror's
// sum, and which of the two were given (1 the entry, 2 the mirror).
struct hmerge {
    double *mirror;
    int32_t *at;
    int32_t *stamp;
    int8_t *given;
};

bool toomanyqnzs(ctx &c) {
    line().text(msgs::manyqnz).write(c);
    *c.status = -1;
    return false;
}

bool nomemory(ctx &c) {
    line().text(msgs::memory).write(c);
    *c.status = -2;
    return false;
}

// One entry: column j1, row j2, value v; a mirror (whole, above the
// diagonal) is kept with the sign of its row negative.
bool hentry(ctx &c, hcursor &h, int32_t j1, int32_t j2, double v, bool whole) {
    if (v == 0.0)
        return true;
    if (h.next > h.max)
        return toomanyqnzs(c);
    const bool above = j2 < j1;
    const int32_t lo = above ? j2 : j1, hi = above ? j1 : j2;
    c.a.rowind[h.next - 1] = whole && above ? -hi : hi;
    c.a.values[h.next - 1] = v;
    h.col[h.next - h.first] = lo;
    h.sorted = h.sorted && lo >= h.last;
    h.last = lo;
    ++h.next;
    // The position after the last entry must stay within maxnz too, as the
    // routine's QUADOBJ has it.
    return h.next > h.max ? toomanyqnzs(c) : true;
}

// The section's records. The column of field 2 is looked up only when its
// name changes.
template <bool sealed> bool hrecords(ctx &c, hcursor &h, bool whole) {
    namebuf cur;
    cur.clear();
    int32_t j1 = lookupin<sealed>(c.cols, cur.view());
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        // field 2: the column
        if (!samename(r.field2, cur.view())) {
            cur.set(r.field2);
            j1 = lookupin<sealed>(c.cols, cur.view());
        }
        // fields 3-4, then 5-6: row column and value
        const name rowcol[2] = {r.field3, r.field5};
        const double value[2] = {r.value1, r.value2};
        for (int k = 0; k < 2 && !blankname(rowcol[k]); ++k) {
            const int32_t j2 = lookupin<sealed>(c.cols, rowcol[k]);
            if (j1 == 0 || j2 == 0) {
                note(c, MPSINP_NOTE_UNKNOWNNAME);
                continue;
            }
            if (!hentry(c, h, j1, j2, value[k], whole))
                return false;
        }
    }
    return true;
}

// The entries in column order, in place: qstart[j - 1] becomes the first
// position of column j, and the entries move by a stable counting sort,
// each following the cycle of the positions it takes.
void sortentries(ctx &c, hcursor &h) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount;
    const int32_t ncols = *a.ncols;
    const int64_t n = h.next - h.first;
    for (int32_t j = 0; j <= ncols; ++j)
        qstart[j] = 0;
    for (int64_t k = 0; k < n; ++k)
        ++qstart[h.col[k]]; // column j counted at qstart[j], before its start at qstart[j - 1]
    int64_t at = h.first;
    for (int32_t j = 1; j <= ncols + 1; ++j) {
        const int32_t count = j <= ncols ? qstart[j] : 0;
        qstart[j - 1] = static_cast<int32_t>(at);
        at += count;
    }
    if (h.sorted)
        return;
    // Each entry's place, then the entries moved there along the cycles
    // of that permutation; col[] holds the places.
    for (int64_t k = 0; k < n; ++k)
        h.col[k] = qstart[h.col[k] - 1]++ - static_cast<int32_t>(h.first);
    for (int32_t j = ncols; j >= 1; --j)
        qstart[j] = qstart[j - 1];
    qstart[0] = static_cast<int32_t>(h.first);
    int32_t *rowind = a.rowind + (h.first - 1);
    double *values = a.values + (h.first - 1);
    for (int64_t k = 0; k < n; ++k)
        while (h.col[k] != k) {
            const int32_t to = h.col[k];
            std::swap(rowind[k], rowind[to]);
            std::swap(values[k], values[to]);
            std::swap(h.col[k], h.col[to]);
        }
}

// Column by column: an entry given again is summed into its first
// occurrence; with whole, the mirrors are met with their entries. The
// merged entries move down, column j's from qstart[j - 1] on.
int64_t mergecolumns(ctx &c, hcursor &h, const hmerge &m, bool whole) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount;
    const int32_t ncols = *a.ncols;
    int64_t out = h.first;
    for (int32_t j = 1; j <= ncols; ++j) {
        const int64_t from = qstart[j - 1], to = qstart[j];
        const int64_t start = out;
        for (int64_t p = from; p < to; ++p) {
            const int32_t given = a.rowind[p - 1];
            const int32_t r = given < 0 ? -given : given;
            const bool mirror = given < 0;
            const double v = a.values[p - 1];
            if (m.stamp[r] != j) {
                m.stamp[r] = j;
                m.at[r] = static_cast<int32_t>(out);
                m.given[r] = mirror ? 2 : 1;
                m.mirror[r] = mirror ? v : 0.0;
                a.rowind[out - 1] = r;
                a.values[out - 1] = mirror ? 0.0 : v;
                ++out;
            } else if (mirror) {
                m.mirror[r] += v;
                m.given[r] |= 2;
            } else {
                a.values[m.at[r] - 1] += v;
                m.given[r] |= 1;
            }
        }
        if (whole)
            for (int64_t p = start; p < out; ++p) {
                const int32_t r = a.rowind[p - 1];
                if (r == j)
                    continue; // the diagonal has no mirror
                double &v = a.values[p - 1];
                if (m.given[r] != 3 || std::fabs(v - m.mirror[r]) > 1e-10)
                    note(c, MPSINP_NOTE_ASYMMETRIC);
                v = (v + m.mirror[r]) / 2;
            }
        qstart[j - 1] = static_cast<int32_t>(start);
        *a.nqcols += out > start;
        *a.nqnz += static_cast<int32_t>(out - start);
    }
    return out;
}

// After the entries: the columns from the F columns on start at the end,
// then the F columns' diagonal entries, last and in column order.
void closequadpart(ctx &c, int64_t next) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount;
    const int32_t ncols = *a.ncols;
    for (int32_t j = c.linearcols + 1; j <= ncols + 1; ++j)
        qstart[j - 1] = static_cast<int32_t>(next);
    for (int32_t t = 1; t <= c.waitingf; ++t) {
        const int32_t col = c.linearcols + t;
        qstart[col - 1] = static_cast<int32_t>(next);
        a.rowind[next - 1] = col;
        a.values[next - 1] = 1.0;
        ++next;
    }
    qstart[ncols] = static_cast<int32_t>(next);
    c.waitingf = 0;
}

} // namespace

namespace {

// The room of the section's entries: the positions after the matrix, but
// for those kept for the F columns' diagonal entries, written last.
int64_t firstq(const ctx &c) { return static_cast<int64_t>(*c.a.nnz) + 1; }
int64_t lastq(const ctx &c) { return static_cast<int64_t>(c.maxnz) - c.waitingf; }
int64_t roomq(const ctx &c) { return lastq(c) >= firstq(c) ? lastq(c) - firstq(c) + 1 : 0; }

} // namespace

std::size_t hessianscratch(const ctx &c) {
    return static_cast<std::size_t>((int64_t{*c.a.ncols} + 1) * (8 + 4 + 4 + 1) + roomq(c) * 4 + 8);
}

bool hessian(ctx &c, bool whole, const char *section) {
    if (c.m.hessian) {
        refuse(c, msgs::misplaced, section, " after another section of the objective's quadratic part");
        return false;
    }
    c.m.hessian = true;
    auto *block = static_cast<unsigned char *>(c.hscratch);
    if (!block)
        return nomemory(c);
    const int64_t ncols = *c.a.ncols, room = roomq(c);
    // The doubles first, then the int32s, then the bytes.
    const hmerge m = {reinterpret_cast<double *>(block), reinterpret_cast<int32_t *>(block + 8 * (ncols + 1)),
                      reinterpret_cast<int32_t *>(block + 12 * (ncols + 1)),
                      reinterpret_cast<int8_t *>(block + 16 * (ncols + 1) + 4 * room + 8)};
    hcursor h = {firstq(c), lastq(c), firstq(c), reinterpret_cast<int32_t *>(block + 16 * (ncols + 1)),
                 true,      0};
    for (int64_t j = 0; j <= ncols; ++j)
        m.stamp[j] = 0;
    c.ahead = worthwarming({.find = &c.cols, .fields = inname2 | inname3});
    if (!(c.cols.sealed ? hrecords<true>(c, h, whole) : hrecords<false>(c, h, whole)))
        return false;
    sortentries(c, h);
    closequadpart(c, mergecolumns(c, h, m, whole));
    return true;
}

// No section gave the objective's quadratic part: it holds the F
// columns' diagonal entries alone.
void closehessian(ctx &c) {
    if (c.m.hessian)
        return;
    closequadpart(c, static_cast<int64_t>(*c.a.nnz) + 1);
}

bool quadpeers(ctx &c) { return hessian(c, false, "QUADOBJ"); }

} // namespace mps
