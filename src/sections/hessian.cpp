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
// as it comes, a mirror (QMATRIX's entry above the diagonal) to the next
// position from the end of the room. While the file comes column by column
// (each column's rows rising, none given twice), as files are written,
// each mirror meets its entry as it is read, by a cursor per column, and
// the entries stay where they are: one walk at the end takes the means of
// the pairs that differ. In any other order each entry's column (the lower
// of the two) is kept in a scratch block, and at the section's end a
// counting sort by column puts each of the two runs in order, in place,
// and one walk over each column merges the entries given twice and meets
// each mirror with its entry. Where a mirror has no entry below the
// diagonal, the two runs are made one and sorted and merged together. The
// scratch holds an int32 per position and 21 bytes per column.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/extralater.h"
#include "hessian.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// Where the entries go while the section is read: the entries from the
// first position up, the mirrors from the last down.
struct hcursor {
    int64_t first;    // the first position of the quadratic part
    int64_t max;      // the last position the section's entries may take
    int64_t next;     // next free position for an entry
    int64_t mnext;    // next free position for a mirror (they take mnext + 1 .. max)
    int32_t *col;     // scratch: col[p - first], the column of the entry at p (but with inorder)
    int32_t *start;   // with inorder: start[j - 1], the first position of column j, up to the last
    int32_t *at;      // with inorder: at[j], where column j's next mirror's entry is looked for
    bool sorted;      // the entries' columns came in order so far
    bool msorted;     // the same for the mirrors, as they stand (from the end down)
    bool inorder;     // the file came column by column so far (inorderentry)
    int32_t last;     // the column of the last entry
    int32_t mlast;    // the column of the last mirror
    uint64_t lastkey; // with inorder: the last entry's column and row, (column << 32) + row
    int64_t unequal;  // with inorder: the mirrors met whose entry's value is not theirs
};

// Per column of the table, for the merge of one column: where row r's
// entry stands (when stamp[r] is the column being merged), its mirror's
// sum, and which of the two were given (1 the entry, 2 the mirror); and
// the mirrors' column starts.
struct hmerge {
    double *mirror;
    int32_t *at;
    int32_t *stamp;
    int32_t *mstart;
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

// While the file comes column by column (h.inorder), the entries of each
// column by rising row, none twice, and each mirror meets its entry as it
// comes, no column is kept in the scratch: h.start[j - 1] holds the first
// position of each column j up to the last entry's, h.start[last] the
// position after it, and a mirror's row is the position of its entry,
// negated. That order left, the scratch, the mirrors' rows and their order
// are made what they would have been (leaveorder), and the two runs are
// sorted and met at the section's end.
void leaveorder(ctx &c, hcursor &h) {
    const args &a = c.a;
    h.inorder = false;
    for (int32_t j = 1; j <= h.last; ++j)
        for (int64_t p = h.start[j - 1]; p < h.start[j]; ++p)
            h.col[p - h.first] = j;
    for (int64_t p = h.max; p > h.mnext; --p) {
        const int64_t q = -static_cast<int64_t>(a.rowind[p - 1]);
        const int32_t lo = h.col[q - h.first];
        a.rowind[p - 1] = a.rowind[q - 1];
        h.col[p - h.first] = lo;
        h.msorted = h.msorted && lo <= h.mlast;
        h.mlast = lo;
    }
}

// An entry (column lo, row hi) at h.next, with h.inorder: whether it keeps
// the order (it then starts its column when it is the column's first).
inline bool inorderentry(ctx &c, hcursor &h, int32_t lo, int32_t hi) {
    const uint64_t key = uint64_t{static_cast<uint32_t>(lo)} << 32 | static_cast<uint32_t>(hi);
    if (key <= h.lastkey) {
        leaveorder(c, h);
        return false;
    }
    h.lastkey = key;
    for (int32_t j = h.last + 1; j <= lo; ++j) {
        h.start[j - 1] = static_cast<int32_t>(h.next);
        h.at[j] = static_cast<int32_t>(h.next);
    }
    h.start[lo] = static_cast<int32_t>(h.next + 1);
    return true;
}

// A mirror (column lo, row hi) at h.mnext, with h.inorder: whether it met
// its entry. Column lo came before (its records are before those of column
// hi), its rows rising, and its mirrors come by rising row, so that the
// entry is looked for from after the last one met (h.at[lo]); the mirror's
// row becomes the entry's position, negated. A mirror whose entry is not
// found leaves the order.
inline bool inordermirror(ctx &c, hcursor &h, int32_t lo, int32_t hi, double v) {
    const args &a = c.a;
    if (lo <= h.last) {
        const int32_t end = h.start[lo];
        int32_t q = h.at[lo];
        while (q < end && a.rowind[q - 1] < hi)
            ++q;
        if (q < end && a.rowind[q - 1] == hi) {
            // A pair of equal values is its own mean, when their sum is finite.
            const double w = a.values[q - 1];
            h.unequal += !(w == v && std::fabs(w) <= DBL_MAX / 2);
            a.rowind[h.mnext - 1] = -q;
            h.at[lo] = q + 1;
            return true;
        }
    }
    leaveorder(c, h);
    return false;
}

// One entry: column j1, row j2, value v. The position after the last
// entry must stay within maxnz too, as the routine's QUADOBJ has it: the
// entries and mirrors together leave a position free.
inline bool hentry(ctx &c, hcursor &h, int32_t j1, int32_t j2, double v, bool whole) {
    if (v == 0.0)
        return true;
    if (h.next > h.mnext)
        return toomanyqnzs(c);
    const bool above = j2 < j1;
    const int32_t lo = above ? j2 : j1, hi = above ? j1 : j2;
    if (whole && above) {
        c.a.values[h.mnext - 1] = v;
        if (!(h.inorder && inordermirror(c, h, lo, hi, v))) {
            c.a.rowind[h.mnext - 1] = hi;
            h.col[h.mnext - h.first] = lo;
            h.msorted = h.msorted && lo <= h.mlast; // in order from the end down
            h.mlast = lo;
        }
        --h.mnext;
    } else {
        c.a.rowind[h.next - 1] = hi;
        c.a.values[h.next - 1] = v;
        if (!(h.inorder && inorderentry(c, h, lo, hi))) {
            h.col[h.next - h.first] = lo;
            h.sorted = h.sorted && lo >= h.last;
        }
        h.last = lo;
        ++h.next;
    }
    return h.next > h.mnext ? toomanyqnzs(c) : true;
}

// The section's records. The column of field 2 is looked up only when its
// name changes.
template <bool sealed, bool whole> bool hrecordsof(ctx &c, hcursor &h) {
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

// The records through a copy of the cursor, given back at the end: the
// compiler may then keep it in registers, where a store into the arrays
// might otherwise have changed it.
template <bool sealed, bool whole> bool hrecords(ctx &c, hcursor &given) {
    hcursor h = given;
    const bool done = hrecordsof<sealed, whole>(c, h);
    given = h;
    return done;
}

// The n entries at positions from, from + 1, ... (col[k] the column of the
// k-th) in column order, in place: start[j - 1] becomes the position of
// column j's first, start[ncols] the position after the last; the entries
// move by a stable counting sort, each following the cycle of the places
// it takes (col[] then holds the places).
void sortrun(ctx &c, int64_t from, int64_t n, int32_t *col, bool sorted, int32_t *start) {
    const int32_t ncols = *c.a.ncols;
    for (int32_t j = 0; j <= ncols; ++j)
        start[j] = 0;
    for (int64_t k = 0; k < n; ++k)
        ++start[col[k]]; // column j counted at start[j], before its start at start[j - 1]
    int64_t at = from;
    for (int32_t j = 1; j <= ncols + 1; ++j) {
        const int32_t count = j <= ncols ? start[j] : 0;
        start[j - 1] = static_cast<int32_t>(at);
        at += count;
    }
    if (sorted)
        return;
    for (int64_t k = 0; k < n; ++k)
        col[k] = start[col[k] - 1]++ - static_cast<int32_t>(from);
    for (int32_t j = ncols; j >= 1; --j)
        start[j] = start[j - 1];
    start[0] = static_cast<int32_t>(from);
    int32_t *rowind = c.a.rowind + (from - 1);
    double *values = c.a.values + (from - 1);
    for (int64_t k = 0; k < n; ++k)
        while (col[k] != k) {
            const int32_t to = col[k];
            std::swap(rowind[k], rowind[to]);
            std::swap(values[k], values[to]);
            std::swap(col[k], col[to]);
        }
}

// The entries of column j (from qstart[j - 1] to qstart[j] - 1), an entry
// given again summed into its first occurrence, moved down to out; the
// rows met are stamped. A row given as a mirror (its row negative, when
// the two runs were made one) meets its entry, or takes a place of its own.
int64_t mergecolumn(ctx &c, const hmerge &m, int32_t j, int64_t out) {
    const args &a = c.a;
    const int64_t from = a.qcolcount[j - 1], to = a.qcolcount[j];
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
    return out;
}

// Column j's merged entries from start to out: with whole, the entry below
// the diagonal is the mean of the two given for the pair.
void meanofpairs(ctx &c, const hmerge &m, int32_t j, int64_t start, int64_t out) {
    for (int64_t p = start; p < out; ++p) {
        const int32_t r = c.a.rowind[p - 1];
        if (r == j)
            continue; // the diagonal has no mirror
        double &v = c.a.values[p - 1];
        if (m.given[r] != 3 || std::fabs(v - m.mirror[r]) > 1e-10)
            note(c, MPSINP_NOTE_ASYMMETRIC);
        v = (v + m.mirror[r]) / 2;
    }
}

// Whether every mirror meets an entry of its column: the entries' rows
// stamped column by column (the stamps then start over).
bool everymirrorpaired(ctx &c, const hmerge &m) {
    const args &a = c.a;
    const int32_t ncols = *a.ncols;
    bool paired = true;
    for (int32_t j = 1; j <= ncols && paired; ++j) {
        for (int64_t p = a.qcolcount[j - 1]; p < a.qcolcount[j]; ++p)
            m.stamp[a.rowind[p - 1]] = j;
        for (int64_t p = m.mstart[j - 1]; p < m.mstart[j] && paired; ++p)
            paired = m.stamp[a.rowind[p - 1]] == j;
    }
    for (int32_t j = 0; j <= ncols; ++j)
        m.stamp[j] = 0;
    return paired;
}

// Every column merged: qcolcount[j - 1] becomes column j's first merged
// entry, and the counts of the caller's are set; the position after the
// last is returned. With the mirrors apart (mstart), each meets its entry.
int64_t mergecolumns(ctx &c, const hmerge &m, bool whole, bool apart) {
    const args &a = c.a;
    const int32_t ncols = *a.ncols;
    int64_t out = a.qcolcount[0];
    for (int32_t j = 1; j <= ncols; ++j) {
        const int64_t start = out;
        out = mergecolumn(c, m, j, out); // reads qcolcount[j - 1] and qcolcount[j] first
        if (apart)
            for (int64_t p = m.mstart[j - 1]; p < m.mstart[j]; ++p) {
                const int32_t r = a.rowind[p - 1];
                m.mirror[r] += a.values[p - 1];
                m.given[r] |= 2;
            }
        if (whole)
            meanofpairs(c, m, j, start, out);
        a.qcolcount[j - 1] = static_cast<int32_t>(start);
        *a.nqcols += out > start;
        *a.nqnz += static_cast<int32_t>(out - start);
    }
    return out;
}

// Entries given again, or the two of a pair, that came to 0 hold nothing,
// as a 0 given is not read: left out, so that the part is what a file of
// it without them gives. The merged columns from qcolcount[0] to next;
// the position after the last kept is returned.
int64_t dropzeros(ctx &c, int64_t next) {
    const args &a = c.a;
    const int32_t ncols = *a.ncols;
    int64_t out = ncols > 0 ? a.qcolcount[0] : next;
    for (int32_t j = 1; j <= ncols; ++j) {
        const int64_t from = a.qcolcount[j - 1], to = j < ncols ? a.qcolcount[j] : next, start = out;
        for (int64_t p = from; p < to; ++p)
            if (a.values[p - 1] != 0.0) {
                a.rowind[out - 1] = a.rowind[p - 1];
                a.values[out - 1] = a.values[p - 1];
                ++out;
            }
        a.qcolcount[j - 1] = static_cast<int32_t>(start);
        *a.nqcols -= to > from && out == start;
        *a.nqnz -= static_cast<int32_t>((to - from) - (out - start));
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

// The file came column by column (h.inorder): the entries stand in column
// order as they came, none twice, each mirror met with its entry (the
// mirror's row the entry's position, negated). What mergecolumns gives
// them: the counts, and with whole the mean of each pair, the entries left
// without a mirror noted and halved. The position after the last is
// returned.
int64_t inplace(ctx &c, const hcursor &h, bool whole) {
    const args &a = c.a;
    const int32_t ncols = *a.ncols;
    for (int32_t j = 1; j <= h.last; ++j)
        a.qcolcount[j - 1] = h.start[j - 1];
    for (int32_t j = h.last + 1; j <= ncols + 1; ++j)
        a.qcolcount[j - 1] = static_cast<int32_t>(h.next);
    for (int32_t j = 1; j <= ncols; ++j)
        *a.nqcols += a.qcolcount[j] > a.qcolcount[j - 1];
    const int64_t n = h.next - h.first, nm = h.max - h.mnext;
    *a.nqnz += static_cast<int32_t>(n);
    if (!whole)
        return h.next;
    int64_t ndiag = 0; // the diagonal, when given, is its column's first
    for (int32_t j = 1; j <= h.last; ++j)
        ndiag += a.qcolcount[j - 1] < a.qcolcount[j] && a.rowind[a.qcolcount[j - 1] - 1] == j;
    for (int64_t p = h.max; p > h.mnext && h.unequal > 0; --p) {
        double &v = a.values[-static_cast<int64_t>(a.rowind[p - 1]) - 1];
        const double mirror = a.values[p - 1];
        if (std::fabs(v - mirror) > 1e-10)
            note(c, MPSINP_NOTE_ASYMMETRIC);
        v = (v + mirror) / 2;
    }
    if (n - ndiag == nm)
        return h.next; // every entry off the diagonal met its mirror
    int32_t *met = h.col;
    for (int64_t k = 0; k < n; ++k)
        met[k] = 0;
    for (int64_t p = h.max; p > h.mnext; --p)
        met[-static_cast<int64_t>(a.rowind[p - 1]) - h.first] = 1;
    for (int32_t j = 1; j <= ncols; ++j)
        for (int64_t p = a.qcolcount[j - 1]; p < a.qcolcount[j]; ++p)
            if (a.rowind[p - 1] != j && !met[p - h.first]) {
                note(c, MPSINP_NOTE_ASYMMETRIC);
                a.values[p - 1] = (a.values[p - 1] + 0.0) / 2;
            }
    return h.next;
}

// The two runs in column order and merged: the entries' and the mirrors'
// apart when every mirror meets an entry, else made one run (the mirrors
// moved after the entries, their rows negative) and merged together.
int64_t sortandmerge(ctx &c, hcursor &h, const hmerge &m, bool whole) {
    const args &a = c.a;
    const int64_t n = h.next - h.first, nm = h.max - h.mnext;
    int32_t *col = h.col;
    if (h.inorder)
        return inplace(c, h, whole);
    sortrun(c, h.first, n, col, h.sorted, a.qcolcount);
    if (nm == 0)
        return mergecolumns(c, m, whole, false);
    sortrun(c, h.mnext + 1, nm, col + (h.mnext + 1 - h.first), h.msorted, m.mstart);
    if (everymirrorpaired(c, m))
        return mergecolumns(c, m, whole, true);
    // One run: the columns again from the starts, the mirrors after the
    // entries.
    const int32_t ncols = *a.ncols;
    for (int32_t j = 1; j <= ncols; ++j) {
        for (int64_t p = a.qcolcount[j - 1]; p < a.qcolcount[j]; ++p)
            col[p - h.first] = j;
        for (int64_t p = m.mstart[j - 1]; p < m.mstart[j]; ++p) {
            col[p - h.first] = j;
            a.rowind[p - 1] = -a.rowind[p - 1];
        }
    }
    const std::size_t k = static_cast<std::size_t>(nm), from = static_cast<std::size_t>(h.mnext);
    const std::size_t to = static_cast<std::size_t>(h.next - 1);
    std::memmove(a.rowind + to, a.rowind + from, k * sizeof *a.rowind);
    std::memmove(a.values + to, a.values + from, k * sizeof *a.values);
    std::memmove(col + (to - static_cast<std::size_t>(h.first - 1)),
                 col + (from - static_cast<std::size_t>(h.first - 1)), k * sizeof *col);
    sortrun(c, h.first, n + nm, col, false, a.qcolcount);
    return mergecolumns(c, m, whole, false);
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
    return static_cast<std::size_t>((int64_t{*c.a.ncols} + 1) * (8 + 4 + 4 + 4 + 1) + roomq(c) * 4 + 8);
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
                      reinterpret_cast<int32_t *>(block + 16 * (ncols + 1)),
                      reinterpret_cast<int8_t *>(block + 20 * (ncols + 1) + 4 * room + 8)};
    hcursor h = {.first = firstq(c),
                 .max = lastq(c),
                 .next = firstq(c),
                 .mnext = lastq(c),
                 .col = reinterpret_cast<int32_t *>(block + 20 * (ncols + 1)),
                 .start = m.mstart,
                 .at = m.at,
                 .sorted = true,
                 .msorted = true,
                 .inorder = true,
                 .last = 0,
                 .mlast = INT32_MAX,
                 .lastkey = 0,
                 .unequal = 0};
    for (int64_t j = 0; j <= ncols; ++j)
        m.stamp[j] = 0;
    c.ahead = worthwarming({.find = &c.cols, .fields = inname2 | inname3});
    const bool read = whole ? (c.cols.sealed ? hrecords<true, true>(c, h) : hrecords<false, true>(c, h))
                            : (c.cols.sealed ? hrecords<true, false>(c, h) : hrecords<false, false>(c, h));
    if (!read)
        return false;
    closequadpart(c, dropzeros(c, sortandmerge(c, h, m, whole)));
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
