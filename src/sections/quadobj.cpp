// quadobj.cpp - the quadratic section (QUADOBJ): the lower triangle of the
// quadratic matrix, column by column, behind the matrix entries.
//
// Field 2 names the column j1, fields 3-4 and 5-6 give up to two entries
// (row column j2, value) with j2 >= j1. qcolcount(c) holds the first
// position of column c while the file is read; mark(j2) flags the rows
// already given in the current column.
#include <cstring>

#include "core/marks.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// Where the quadratic entries go while the section is read.
struct qcursor {
    int64_t max;  // the last position the section's entries may take
    int64_t next; // next free position
    int32_t col;  // the column being filled, 0 before the first
};

void warn(ctx &c, const char *text, name n1, name n2) {
    line().text(text).name(n1).blank().name(n2).write(c);
    warnedhere(c);
}

bool toomanyqnzs(ctx &c) {
    line().text(msgs::manyqnz).write(c);
    *c.status = -1;
    return false;
}

// Moves the cursor to column j1: the flags of the column left
// are cleared and the columns passed over start where j1 starts. A column
// met again after a later one is an error, and reading goes on.
void qcolumn(ctx &c, qcursor &q, int32_t j1) {
    const args &a = c.a;
    if (j1 < q.col) {
        line().text(msgs::qcolorder).write(c);
        *c.status = -1;
        failedhere(c); // reading goes on
    }
    if (q.col > 0)
        for (int64_t p = a.qcolcount[q.col - 1]; p < q.next; ++p)
            clearmark(c.mark, a.rowind[p - 1]);
    for (int32_t j = q.col + 1; j <= j1; ++j)
        a.qcolcount[j - 1] = static_cast<int32_t>(q.next);
    q.col = j1;
    ++*a.nqcols;
}

// One entry (column j1, row column named name, value v); false when the
// call stops for lack of room. The column table's form is a parameter, so
// that the look-up of every entry need not ask for it.
template <bool sealed> bool qentry(ctx &c, qcursor &q, int32_t j1, name col, double v) {
    const args &a = c.a;
    const record &r = c.rec;
    const int32_t j2 = lookupin<sealed>(c.cols, col);
    if (j1 == 0 || j2 == 0) {
        warn(c, msgs::qname, r.field2, col);
        note(c, MPSINP_NOTE_UNKNOWNNAME);
        return true;
    }
    if (j1 > j2) {
        warn(c, msgs::qorder, r.field2, col);
        return true;
    }
    if (j1 != q.col)
        qcolumn(c, q, j1);
    if (marked(c.mark, j2)) {
        warn(c, msgs::qduplicate, r.field2, col);
        note(c, MPSINP_NOTE_DUPLICATE);
        return true;
    }
    if (q.next > q.max)
        return toomanyqnzs(c);
    setmark(c.mark, j2);
    ++*a.nqnz;
    a.values[q.next - 1] = v;
    a.rowind[q.next - 1] = j2;
    ++q.next;
    // The position after the last entry must stay within maxnz too.
    return q.next > q.max ? toomanyqnzs(c) : true;
}

// After END: the columns after the last one with entries start at the end,
// then the F columns' diagonal entries, last and in column order.
void qend(ctx &c, qcursor &q) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount;
    const int32_t ncols = *a.ncols;
    for (int32_t j = q.col + 1; j <= ncols + 1; ++j)
        qstart[j - 1] = static_cast<int32_t>(q.next);
    for (int32_t t = 1; t <= c.waitingf; ++t) {
        const int32_t col = c.linearcols + t;
        qstart[col - 1] = static_cast<int32_t>(q.next);
        a.rowind[q.next - 1] = col;
        a.values[q.next - 1] = 1.0;
        ++q.next;
    }
    qstart[ncols] = static_cast<int32_t>(q.next);
}

} // namespace

namespace {

// The section's records. A column's records come one after another, so
// the column of field 2 is looked up only when its name changes.
template <bool sealed> bool qrecords(ctx &c, qcursor &q) {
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
        // fields 3-4, then 5-6: row column and value; a blank field 3 ends
        // the record, field 5 too
        if (blankname(r.field3))
            continue;
        if (!qentry<sealed>(c, q, j1, r.field3, r.value1))
            return false;
        if (blankname(r.field5))
            continue;
        if (!qentry<sealed>(c, q, j1, r.field5, r.value2))
            return false;
    }
    return true;
}

} // namespace

bool quadobj(ctx &c) {
    // Room is kept for the F columns' diagonal entries, written last.
    qcursor q = {static_cast<int64_t>(c.maxnz) - c.waitingf, static_cast<int64_t>(*c.a.nnz) + 1, 0};
    // The column names of fields 3 and 5 are warmed with their flags; that
    // of field 2 is looked up once per column only, and warming it on
    // every line cost more than it saved.
    c.ahead = worthwarming(
        {.find = &c.cols, .fields = inname2 | inname3, .flagged = inname2 | inname3, .marks = c.mark});
    if (!(c.cols.sealed ? qrecords<true>(c, q) : qrecords<false>(c, q)))
        return false;
    qend(c, q);
    return true;
}

// One entry per name in field 3, and in field 5 after it.
bool countquad(ctx &c) {
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (!blankname(c.rec.field3))
            c.n.qnz += 1 + !blankname(c.rec.field5);
    }
    return true;
}

} // namespace mps
