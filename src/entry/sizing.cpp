// sizing.cpp - one pass over a file that gives capacities with which the
// routine cannot fail for lack of room.
//
// The file is read through the same record reader, the same section table
// and the same driver as by the routine (run.h), counting, so lines,
// comments, carriage returns, Ctrl-Z, gzip input, headers and section
// order are taken alike, and a file the
// routine can't open or take for an MPS file fails here with the same
// status and message. The counts are as tight as one pass without name
// tables allows: rows exactly, columns exactly (a column starts where the
// name in field 2 changes), F rows as a column each; entries as the
// records hold them, each pair with a row name and a value that is not
// zero counting one, although a row the file does not name, or a second
// value for the same row, is later passed over.
#include "sizing.h"
#include "run.h"

namespace mps {

namespace {

// Looks like free-format MPS: the NAME record says so, or one of the first
// records can't be fixed columns (nextcounted in sections.h).
bool looksfree(const tally &n) { return n.namefree || n.freelike; }

} // namespace

void size(const sizeargs &a, const alloc *mem, const bytes *in) {
    ctx c{};
    c.in = in;
    countingctx(c, a.fname, a.status, a.message, mem);
    pass(c);
    if (*a.status != 0)
        return;
    mpsinp_extra x{};
    sizedfrom(c.n, x);
    *a.maxrows = x.maxrows;
    *a.maxcols = x.maxcols;
    *a.maxnz = x.maxnz;
    *a.freeform = x.freeform;
}

void sizedfrom(const tally &n, mpsinp_extra &x) {
    // The F rows' columns, their matrix entries and their diagonal entries;
    // one place more, as the routine keeps one free after the last entry.
    x.maxrows = clamp(n.rows);
    x.maxcols = clamp(n.cols + n.fcols);
    x.maxnz = clamp(n.nz + n.qnz + 2 * n.fcols + 1);
    x.freeform = looksfree(n);
    x.namebytes = n.namebytes;
    // The later sections of the peers' model (zero on the routine's).
    x.maxqcrows = clamp(n.qcrows);
    x.maxqcnz = clamp(n.qcnz);
    x.maxsos = clamp(n.sos);
    x.maxsosnz = clamp(n.sosnz);
    x.maxcones = clamp(n.cones);
    x.maxconenz = clamp(n.conenz);
    x.maxind = clamp(n.ind);
}

} // namespace mps
