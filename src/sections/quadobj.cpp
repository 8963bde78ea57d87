// quadobj.cpp - the quadratic section (QUADOBJ): the lower triangle of the
// quadratic matrix, column by column, behind the matrix entries.
//
// Field 2 names the column j1, fields 3-4 and 5-6 give up to two entries
// (row column j2, value) with j2 >= j1. qcolcount(c) holds the first
// position of column c while the file is read; mark(j2) flags the rows
// already given in the current column.
#include "entry/marks.h"
#include "entry/message.h"
#include "input/names.h"
#include "input/reader.h"
#include "sections.h"

namespace mps {

namespace {

void warn(ctx &c, const char *text, const char *n1, const char *n2) {
    line().text(text).name(n1).blank().name(n2).write(c);
}

void full(ctx &c) {
    line().text("To many nonzeros in Qnzs.").write(c);
    *c.a.status = -1;
}

} // namespace

bool quadobj(ctx &c) {
    const args &a = c.a;
    int32_t *qstart = a.qcolcount; // qstart[c - 1]: first position of column c
    // Room is kept for the F columns' diagonal entries, written last.
    const int64_t qmax = static_cast<int64_t>(c.maxnz) - c.nfcol;
    int64_t qnext = static_cast<int64_t>(*a.nnz) + 1;
    int32_t qcur = 0;

    for (;;) {
        if (!readrec(c))
            return false;
        const record &r = c.rec;
        if (iscode(r, "END"))
            break;
        // field 2: the column
        int32_t j1 = lookup(c.cols, r.name1);
        // fields 3-4, then 5-6: row column and value
        for (int e = 0; e < 2; ++e) {
            const char *name = e == 0 ? r.name2 : r.name3;
            double v = e == 0 ? r.value1 : r.value2;
            if (blankname(name))
                break; // a blank field 3 ends the record, field 5 too
            int32_t j2 = lookup(c.cols, name);
            if (j1 == 0 || j2 == 0) {
                warn(c, "Wrong name in QMATRIX :", r.name1, name);
                continue;
            }
            if (j1 > j2) {
                warn(c, "Wrong order of columns in QMATRIX :", r.name1, name);
                continue;
            }
            if (j1 != qcur) {
                if (j1 < qcur) {
                    line().text("Wrong column order in QUADOBJ").write(c);
                    *a.status = -1; // reading goes on
                }
                if (qcur > 0)
                    for (int64_t p = qstart[qcur - 1]; p < qnext; ++p)
                        clearmark(c.mark, a.rowind[p - 1]);
                for (int32_t j = qcur + 1; j <= j1; ++j)
                    qstart[j - 1] = static_cast<int32_t>(qnext);
                qcur = j1;
                ++*a.nqcols;
            }
            if (marked(c.mark, j2)) {
                warn(c, "Duplicate entry in Quadobj:", r.name1, name);
                continue;
            }
            if (qnext > qmax) {
                full(c);
                return false;
            }
            setmark(c.mark, j2);
            ++*a.nqnz;
            a.values[qnext - 1] = v;
            a.rowind[qnext - 1] = j2;
            ++qnext;
            if (qnext > qmax) {
                full(c);
                return false;
            }
        }
    }

    // END fill: the columns after the last one with entries start at the end.
    int32_t ncols = *a.ncols;
    for (int32_t j = qcur + 1; j <= ncols + 1; ++j)
        qstart[j - 1] = static_cast<int32_t>(qnext);
    // The F columns' diagonal entries, last and in column order.
    for (int32_t t = 1; t <= c.nfcol; ++t) {
        int32_t col = c.fcol0 + t;
        qstart[col - 1] = static_cast<int32_t>(qnext);
        a.rowind[qnext - 1] = col;
        a.values[qnext - 1] = 1.0;
        ++qnext;
    }
    qstart[ncols] = static_cast<int32_t>(qnext);
    return true;
}

} // namespace mps
