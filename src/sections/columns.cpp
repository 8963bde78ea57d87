// columns.cpp - the COLUMNS section: the constraint matrix column by column
// and the objective coefficients.
//
// Column j owns positions colstart(j) .. colstart(j+1) - 1 of rowind and
// values, in the order its entries were read. mark(r) is 1 exactly for the
// rows with an entry in the current column; starting a column clears only
// the flags of the column just finished. Since no other flag is set, it
// clears each of their words whole, without reading it.
#include <cmath>

#include "core/marks.h"
#include "input/hot.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// What every entry of the section reads and writes, taken out of ctx once
// so that the entries read it from locals of their own rather than
// through ctx; next goes back to ctx when the section ends.
struct mcursor {
    nametab rows;    // the row table, complete and indexed
    int32_t *rowind; // the matrix
    double *values;
    uint32_t *mark;     // the duplicate flags, one bit per row
    double *cost;       // the current column's cost, null before the first column
    int64_t next;       // next free position in rowind and values
    int64_t maxnz;      // the last position there is room for
    uint64_t objective; // the objective row's name, packed (names.h)
    name objname;       // the same as it stands, without trailing blanks
    ctx *c;             // for the notes of the second reading routine
};

// What the second reading routine notes of an entry that is not read as
// the file gives it: a second value for the same row or cost (the first
// stands), a row the table does not hold (dropped), a value field that is
// no number (read as 0.0).
[[gnu::noinline]] void duplicate(mcursor &f) { note(*f.c, MPSINP_NOTE_DUPLICATE); }
[[gnu::noinline]] void norow(mcursor &f, name row) { unknownname(*f.c, row, true); }

mcursor cursorfor(const ctx &c) {
    const int32_t ncols = *c.a.ncols;
    return {.rows = c.rows,
            .rowind = c.a.rowind,
            .values = c.a.values,
            .mark = c.mark,
            .cost = ncols > 0 ? c.a.cost + (ncols - 1) : nullptr,
            .next = c.nextpos,
            .maxnz = c.maxnz,
            .objective = pack(c.objname.view()).key(),
            .objname = trimmed(c.objname.view()),
            .c = const_cast<ctx *>(&c)};
}

// Starts column ncols + 1 named name; false after "To many columns". The
// name is the fixed layout's 8 bytes or a name of any length.
template <class N> MPS_HOT bool startcolumn(ctx &c, mcursor &f, N col) {
    int32_t &ncols = *c.a.ncols;
    if (ncols >= c.maxcols) {
        ncols = c.maxcols == INT32_MAX ? INT32_MAX : c.maxcols + 1; // counted up
        fail(c, msgs::manycols);
        return false;
    }
    ++ncols;
    putname(c.cols, ncols, col);
    c.colstart[ncols] = static_cast<int32_t>(f.next);
    if (ncols > 1) {
        for (int64_t k = c.colstart[ncols - 1]; k < f.next; ++k)
            clearword(f.mark, f.rowind[k - 1]);
    }
    f.cost = c.a.cost + (ncols - 1);
    return true;
}

constexpr uint64_t blank = 0x2020202020202020u; // eight blanks, packed

// One (row name, value) pair of the current column; false when it needs
// a position past maxnz ("To many nonzeros"). The row's name is the fixed
// layout's 8 bytes, the record's own. The row table's form is a
// parameter, so that the look-up of every entry need not ask for it.
template <bool sealed, bool more> MPS_HOT bool matrixentry(mcursor &f, const char *row, double v, int at) {
    const packed w = pack(row);
    if (w.key() == blank || std::fabs(v) <= zerotol) {
        if constexpr (more)
            if (w.key() != blank && v == 0.0)
                valuefield(*f.c, at);
        return true; // no row, or zero
    }
    if (w.key() == f.objective) {
        if (std::fabs(*f.cost) <= zerotol)
            *f.cost = v; // the first non-zero coefficient stands
        else if constexpr (more)
            duplicate(f);
        return true;
    }
    const int32_t i = lookupin<sealed>(f.rows, w);
    if (i == 0) {
        if constexpr (more)
            norow(f, {row, fixedname});
        return true;
    }
    if (f.next > f.maxnz)
        return false;
    if (marked(f.mark, i)) {
        if constexpr (more)
            duplicate(f);
        return true; // the row's first value in this column stands
    }
    f.rowind[f.next - 1] = i;
    f.values[f.next - 1] = v;
    ++f.next;
    setmark(f.mark, i);
    return true;
}

// A marker line: the word 'MARKER', then 'INTORG' or 'INTEND'. Most files
// write them where the value fields stand (columns 28 and 53), some in
// fields 3 and 5; the free format's are fields 3 and 5. Under the rule
// above such a line starts a column of its own, named from field 2, that
// holds no entry (no row is named 'MARKER'): the marker column. The columns
// that start between the two are integer columns.
//
// The peers' model makes no column of a marker line: it only starts or ends
// the integer columns.
enum markerword { nomarker, intorg, intend };

markerword markerof(const record &r) {
    const char *p = reinterpret_cast<const char *>(r.text);
    std::size_t k = 0;
    name w;
    do
        w = nextword(p, r.textlen, k);
    while (w.len > 0 && !ismarker(trimmed(w)));
    w = nextword(p, r.textlen, k);
    return isword(w, "'INTORG'") ? intorg : isword(w, "'INTEND'") ? intend : nomarker;
}

void marker(ctx &c, markerword m, bool started) {
    if (m == nomarker)
        return;
    if (started)
        putkind(c, *c.a.ncols, MPSINP_KIND_MARKER);
    c.m.integer = m == intorg;
}

// The same for names of any length, as the free format gives them: each
// compared and looked up as it stands.
template <bool sealed> bool anyentry(mcursor &f, name row, double v, bool readable, int at) {
    if (blankname(row) || std::fabs(v) <= zerotol) {
        if (!blankname(row) && v == 0.0)
            valuefield(*f.c, at);
        return true;
    }
    // The objective row, its name without trailing blanks in f.objname: a
    // free-format name has none, so most names differ in their length or
    // their last character alone.
    const bool objective = row.len == f.objname.len
                               ? (row.len < fixedname || word8(row.at) == word8(f.objname.at)) &&
                                     samebytes(row.at, f.objname.at, static_cast<std::size_t>(row.len))
                           : row.len < f.objname.len || row.at[row.len - 1] != ' ' ? false
                                                                                   : samename(row, f.objname);
    if (objective) {
        if (std::fabs(*f.cost) <= zerotol)
            *f.cost = v;
        else
            duplicate(f);
        return true;
    }
    // A name of up to 8 characters in a packed table, looked up as the
    // fixed layout's are; in a wide table by its bytes.
    int32_t i;
    if (f.rows.wide) {
        i = lookup(f.rows, row, readable);
    } else if (readable && row.len <= fixedname) {
        i = lookupin<sealed>(f.rows, packpadded(row));
    } else {
        char pad[fixedname];
        const char *p = eightof(row, pad);
        i = p ? lookupin<sealed>(f.rows, pack(p)) : 0;
    }
    if (i == 0) {
        norow(f, row);
        return true;
    }
    if (f.next > f.maxnz)
        return false;
    if (marked(f.mark, i)) {
        duplicate(f);
        return true;
    }
    f.rowind[f.next - 1] = i;
    f.values[f.next - 1] = v;
    ++f.next;
    setmark(f.mark, i);
    return true;
}

// The section's records; at its end the last column's start. Entries
// before the first column are dropped. The second reading routine (more)
// also keeps the names and kinds of the columns.
//
// A section whose layout the automatic choice decides in it goes on by the
// fixed layout's look-ups once that is chosen (mfixed): its records are then
// cut by the fixed columns, as all before them were.
//
// In the fixed layout (anyname unset) the names are the records' own 8
// bytes, the column's compared with the current one as one word; mpsinp's
// records come through nextfixed, which asks nothing of the layout or of
// the second routine at each record and keeps no line.
enum mdone { mfailed, mended, mfixed };

// held: the record in c.rec, read already, comes first.
template <bool sealed, bool more, bool anyname = false>
mdone matrix(ctx &c, mcursor &f, namebuf &curcol, bool held = false) {
    uint64_t curword = word8(curcol.at); // the current column's name as one word, for the fixed layout
    for (;; held = false) {
        if (!held) {
            const found next = anyname || more ? nextdata(c) : nextfixed(c);
            if (next == sectionend)
                break;
            if (next == readfailed)
                return mfailed;
        }
        if constexpr (anyname)
            if (c.form == ctx::cutting::fixed)
                return mfixed; // the record is held for the fixed layout's loop
        const record &r = c.rec;
        // A marker line has no row name in field 3, or 'MARKER' there.
        markerword m = nomarker;
        if constexpr (more)
            if (blankname(r.field3) || ismarker(trimmed(r.field3))) [[unlikely]] {
                m = markerof(r);
                if (m != nomarker && peers(c)) {
                    c.m.integer = m == intorg;
                    continue; // no column in the peers' model
                }
            }
        // field 2: column name
        const bool started = anyname ? !samename(r.field2, curcol.view()) : word8(r.name1) != curword;
        if (started) {
            if (!(anyname ? startcolumn(c, f, r.field2) : startcolumn(c, f, r.name1)))
                return mfailed;
            if constexpr (anyname)
                curcol.set(r.field2);
            else
                curword = word8(r.name1);
            if constexpr (more) {
                keepcolname(c, *c.a.ncols, r.field2);
                putkind(c, *c.a.ncols, c.m.integer ? MPSINP_KIND_INTEGER : 0);
                // The peers' model: an integer column's lower bound, which
                // nothing reads before COLUMNS ends, tells startvalues so.
                if (peers(c))
                    c.a.lower[*c.a.ncols - 1] = c.m.integer ? 1.0 : 0.0;
            }
        }
        if constexpr (more)
            marker(c, m, started);
        if (!f.cost)
            continue;
        // fields 3-4 and 5-6: (row, value) pairs
        const bool room = anyname ? anyentry<sealed>(f, r.field3, r.value1, r.readable, 0) &&
                                        anyentry<sealed>(f, r.field5, r.value2, r.readable, 1)
                                  : matrixentry<sealed, more>(f, r.name2, r.value1, 0) &&
                                        matrixentry<sealed, more>(f, r.name3, r.value2, 1);
        if (!room) {
            fail(c, msgs::manynz);
            return mfailed;
        }
    }
    c.colstart[*c.a.ncols + 1] = static_cast<int32_t>(f.next);
    return mended;
}

} // namespace

MPS_HOT bool columns(ctx &c) {
    // The row names of fields 3 and 5 are looked up, and their rows'
    // duplicate flags read.
    c.ahead = worthwarming(
        {.find = &c.rows, .fields = inname2 | inname3, .flagged = inname2 | inname3, .marks = c.mark});
    // The column table is complete when the section ends; the step on the
    // way to RHS indexes it.
    mcursor f = cursorfor(c);
    // A file not read by the fixed layout from the start (free format, or
    // not yet decided) has its names looked up as they stand.
    namebuf curcol;
    curcol.clear();
    mdone got =
        c.form != ctx::cutting::fixed ? (c.rows.sealed ? matrix<true, true, true>(c, f, curcol)
                                                       : matrix<false, true, true>(c, f, curcol))
        : extended(c)
            ? (c.rows.sealed ? matrix<true, true>(c, f, curcol) : matrix<false, true>(c, f, curcol))
            : (c.rows.sealed ? matrix<true, false>(c, f, curcol) : matrix<false, false>(c, f, curcol));
    // The automatic layout took the fixed one within the section.
    if (got == mfixed)
        got =
            c.rows.sealed ? matrix<true, true>(c, f, curcol, true) : matrix<false, true>(c, f, curcol, true);
    const bool done = got == mended;
    if (done)
        endcolnames(c, *c.a.ncols); // the end of the last column's name
    c.nextpos = f.next;
    return done;
}

namespace {

// A (row, value) pair of COLUMNS that may become a matrix entry.
bool mayenter(const ctx &c, name row, double v) {
    return !blankname(row) && std::fabs(v) > zerotol && !samename(row, c.objname.view());
}

} // namespace

// Columns exactly (a column starts where the name in field 2 changes);
// entries as the records hold them, each pair with a row name and a value
// that is not zero counting one, although a row the file does not name,
// or a second value for the same row, is later passed over.
bool countcolumns(ctx &c) {
    namebuf cur;
    cur.clear();
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        const record &r = c.rec;
        if (peers(c) && (blankname(r.field3) || ismarker(trimmed(r.field3))) && markerof(r) != nomarker)
            continue; // no column in the peers' model
        if (!samename(r.field2, cur.view())) {
            ++c.n.cols;
            cur.set(r.field2);
            if (c.m.x)
                c.n.namebytes += trimmed(r.field2).len;
        }
        if (c.n.cols > 0)
            c.n.nz += mayenter(c, r.field3, r.value1) + mayenter(c, r.field5, r.value2);
    }
    return true;
}

} // namespace mps
