// qrows.cpp - QSECTION and QCMATRIX (peers' model): a header with a row's
// name, then records as QUADOBJ's (column, column, value [column, value]).
//
// For the objective row they give the objective's quadratic part
// (hessian.cpp): QSECTION its lower triangle, QCMATRIX the whole matrix.
// For another row they give the matrix Q of its term x'Qx, kept in the
// extra as a quadratic row: QCMATRIX's entries as written, QSECTION's
// with each entry off the diagonal given at (i, j) and (j, i), so that
// both give the whole matrix. A row that ROWS did not name drops the
// section with a note; a value of 0 is no entry.
#include "qrows.h"
#include "core/extralater.h"
#include "hessian.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// The row named by the header: its second word. No name is the objective.
bool forobjective(const ctx &c, name row) { return row.len == 0 || samename(row, c.objname.view()); }

// The records of a quadratic row, or, with keep false, records passed over.
bool qrowrecords(ctx &c, bool whole, bool keep) {
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (!keep)
            continue;
        const record &r = c.rec;
        // field 2: the column
        const int32_t j1 = lookup(c.cols, r.field2);
        // fields 3-4, then 5-6: row column and value
        const name rowcol[2] = {r.field3, r.field5};
        const double value[2] = {r.value1, r.value2};
        for (int k = 0; k < 2 && !blankname(rowcol[k]); ++k) {
            const int32_t j2 = lookup(c.cols, rowcol[k]);
            if (j1 == 0 || j2 == 0) {
                note(c, MPSINP_NOTE_UNKNOWNNAME);
                continue;
            }
            if (value[k] == 0.0)
                continue;
            if (!qcentry(c, j2, j1, value[k]))
                return false;
            if (!whole && j1 != j2 && !qcentry(c, j1, j2, value[k]))
                return false;
        }
    }
    return true;
}

} // namespace

bool qrowsection(ctx &c, bool whole, const char *section) {
    const name row = recordword(c.rec, 2);
    if (forobjective(c, row))
        return hessian(c, whole, section);
    const int32_t i = lookup(c.rows, row);
    if (i == 0) {
        note(c, MPSINP_NOTE_UNKNOWNNAME);
        return qrowrecords(c, whole, false);
    }
    return startqcrow(c, i) && qrowrecords(c, whole, true);
}

bool countqrows(ctx &c, bool whole) {
    const bool objective = forobjective(c, recordword(c.rec, 2));
    c.n.qcrows += !objective;
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        const name rowcol[2] = {r.field3, r.field5};
        for (int k = 0; k < 2 && !blankname(rowcol[k]); ++k) {
            if (objective)
                ++c.n.qnz;
            else
                c.n.qcnz += !whole && !samename(r.field2, rowcol[k]) ? 2 : 1;
        }
    }
    return true;
}

bool countqsection(ctx &c) { return countqrows(c, !iscode(c.rec, "QSE")); }

} // namespace mps
