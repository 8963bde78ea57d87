// sections.h - one handler per section of the file, and the F-row
// expansion. Each handler reads its records until the state machine's
// table says that a header has ended the section (nextdata); it returns
// false when it stops the call (status and message then say why) and leaves
// the record that ended it in c.rec.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/extras.h"
#include "core/lookups.h"
#include "core/marks.h"
#include "core/readrec.h"
#include "core/state.h"
#include "input/layout.h"
#include "input/number.h"

namespace mps {

// Lines up to the NAME record; status -1 when there is none. With free
// given, tells whether the record's last word is FREE (a free-format file).
void namerec(ctx &c, bool *free = nullptr);

// The handlers of the grammar (entry/grammar.h), for a reading pass and a
// counting pass.
bool namesection(ctx &c);  // the NAME record, then the ROWS header (both passes)
bool rows(ctx &c);         // row records
bool columns(ctx &c);      // matrix and costs; closes the matrix
bool rhs(ctx &c);          // right-hand sides
bool ranges(ctx &c);       // ranges
bool bounds(ctx &c);       // column bounds
bool quadobj(ctx &c);      // quadratic entries, then the END fill
bool objsense(ctx &c);     // the objective sense (both passes; second routine only)
bool countrows(ctx &c);    // rows and F rows
bool countcolumns(ctx &c); // columns and the entries they may hold
bool countquad(ctx &c);    // quadratic entries
bool passover(ctx &c);     // records that hold nothing the sizing counts (below)

// The sections of the peers' model alone (the second reading routine with
// MPSINP_MODEL_PEERS): OBJNAME before ROWS, and the later sections after
// the linear ones, in any order.
bool objname(ctx &c);         // the objective row's name (both passes)
bool quadpeers(ctx &c);       // QUADOBJ: the objective's lower triangle, any order (hessian.cpp)
bool qmatrix(ctx &c);         // QMATRIX: the objective's whole matrix
bool qsection(ctx &c);        // QSECTION: a row's lower triangle
bool qcmatrix(ctx &c);        // QCMATRIX: a row's whole matrix
bool sos(ctx &c);             // SOS sets
bool csection(ctx &c);        // a cone
bool indicators(ctx &c);      // indicator constraints
bool countqsection(ctx &c);   // QSECTION and QCMATRIX: the objective's entries or a row's
bool countsos(ctx &c);        // sets, members and names
bool countcsection(ctx &c);   // a cone, its members and name
bool countindicators(ctx &c); // indicator constraints

// The peers' model: the objective's quadratic part closed where no
// section wrote it (the F columns' diagonal entries; hessian.cpp).
void closehessian(ctx &c);

// Turns F rows into equality rows with a column of their own; quad tells
// that a quadratic section follows.
bool frows(ctx &c, bool quad);

int32_t rowcode(const char *code);   // the type of a ROWS record (rfree, req, ...)
int32_t knowncode(const char *code); // the same, -1 for a code of no type (rowcode reads it as G)
bool isobjective(const char *code);  // an N row, which the first is

inline bool iscode(const record &r, const char *code) { return std::memcmp(r.code, code, 3) == 0; }

// Whether r belongs to the chosen set s of its section: the set that the
// section's first data record names in field 2. The records of other sets
// are passed over.
inline bool inset(ctx &c, setname &s, const record &r) {
    if (!s.chosen) {
        s.name.set(r.field2);
        s.chosen = true;
    }
    if (samename(r.field2, s.name.view()))
        return true;
    note(c, MPSINP_NOTE_SECONDSET);
    return false;
}

// For the second reading routine: a value field of the record just read
// (at 0: field 4, columns 25-36; 1: field 6, columns 50-61) that was read
// as 0.0 while the file says something else there: noted. A free-format
// record has failed already on a field that is no number.
[[gnu::noinline]] inline void valuefield(ctx &c, int at) {
    if (!c.m.x || c.form == ctx::cutting::free)
        return;
    const layout::field f = at == 0 ? layout::value1 : layout::value2;
    char field[12];
    for (int k = 0; k < 12; ++k) {
        const std::size_t col = static_cast<std::size_t>(f.start + k);
        field[k] = col < c.rec.textlen ? static_cast<char>(c.rec.text[col]) : ' ';
        if (field[k] == '*' && !peers(c))
            return; // a comment (noted as such)
    }
    if (notzero(field))
        note(c, MPSINP_NOTE_BADNUMBER);
}

// The peers' model: the upper bound of an integer column that no BOUNDS
// record has named yet, from startvalues on; frows makes it 1.0 (a NaN of
// its own, which no file gives: every value read is a number).
inline double binarydefault() { return std::bit_cast<double>(uint64_t{0x7ff80000000b0001}); }
inline bool isbinarydefault(double v) { return std::bit_cast<uint64_t>(v) == uint64_t{0x7ff80000000b0001}; }

// The second reading routine: every row's flag in the mark table clear,
// for the duplicates of RHS and RANGES (nothing else reads the flags
// between COLUMNS and the quadratic section).
inline void clearrowmarks(ctx &c) {
    if (c.m.x)
        std::memset(c.mark, 0, (static_cast<std::size_t>(*c.a.nrows) / 32 + 1) * sizeof *c.mark);
}

// The second reading routine: row i given a value in RHS or RANGES, its
// flag set; a second value for it is noted. True when this value is passed
// over: the peers' model keeps the first, the routine's the last.
inline bool rowgivenagain(ctx &c, int32_t i) {
    if (!c.m.x)
        return false;
    if (marked(c.mark, i)) {
        note(c, MPSINP_NOTE_DUPLICATE);
        if (peers(c))
            return true;
    }
    setmark(c.mark, i);
    return false;
}

// What nextdata and nextcounted found.
enum found { readfailed = -1, sectionend = 0, datarecord = 1 };

// The k-th word (from 1) of the line of record r; a word of no bytes when
// the line has fewer.
inline name recordword(const record &r, int k) {
    std::size_t at = 0;
    name w = {"", 0};
    while (k-- > 0)
        w = nextword(reinterpret_cast<const char *>(r.text), r.textlen, at);
    return w;
}

// Whether the first word of the record's line is w.
inline bool firstword(const ctx &c, const char *w) {
    std::size_t at = 0;
    return isword(nextword(reinterpret_cast<const char *>(c.rec.text), c.rec.textlen, at), w);
}

// Whether the record in c.rec is a header that ends the section being
// read; c.ends.met then says which. A header starts in column 1; a data
// record, which most records are, has its code in columns 2 and 3.
inline bool endsection(ctx &c) {
    if (c.rec.code[0] == ' ')
        return false;
    for (int k = 0; k < c.ends.n; ++k)
        if (std::memcmp(c.rec.code, c.ends.codes[k], 3) == 0 &&
            (!c.ends.word[k] || firstword(c, c.ends.word[k]))) {
            c.ends.met = k;
            return true;
        }
    if (c.m.x && c.m.headerline == 0) { // kept for the reason of a read that then fails
        std::memcpy(c.m.header, c.rec.code, 3);
        c.m.headerline = c.src.lines;
        c.m.headerin = c.m.section;
    }
    note(c, MPSINP_NOTE_HEADER); // a header that opens nothing here
    return false;
}

// Reads the next record of the section: a data record, a header that
// ends the section (left in c.rec), or none when the file ended (status
// -1, "Wrong MPS file").
inline found nextdata(ctx &c) {
    if (!readrec(c))
        return readfailed;
    return endsection(c) ? sectionend : datarecord;
}

// nextdata for mpsinp's sections read by the fixed layout from their
// start, as mpsinp reads every file: neither the layout (which only a file
// not decided yet changes within a section; the fixed one, once taken,
// stays) nor the second routine's check of each record (checkfit, never
// set for mpsinp) is asked for at each record, and the records come
// without their lines (nextfields), which only the second routine reads.
inline found nextfixed(ctx &c) {
    if (!nextfields(c.src, c.rec, c.ahead)) [[unlikely]] {
        nomorelines(c, msgs::wrongfile);
        return readfailed;
    }
    return endsection(c) ? sectionend : datarecord;
}

// The same for a counting pass: in the fixed layout the record is cut
// without its numbers converted (record.h); the first data records tell
// the free-format flag.
inline found nextcounted(ctx &c) {
    bool fits = false; // checked by the fixed reader already, and fitting
    if (c.form != ctx::cutting::fixed) {
        if (!readother(c))
            return readfailed;
    } else if (!countfixed(c, fits)) {
        return readfailed;
    }
    if (endsection(c))
        return sectionend;
    // The free-format flag, by the rule of the automatic layout: every
    // data record (one that the fixed reader found to fit it needs no
    // second look: the same rule on the same line).
    if (c.rec.code[0] == ' ' && !c.n.freelike && !fits)
        c.n.freelike = !fitsfixed(c.rec.text, c.rec.textlen, c.lay, readable64at(c.src, c.rec.text));
    return datarecord;
}

// RHS, RANGES and BOUNDS in a counting pass: their records are only
// counted, and the set name of the first one kept for its bytes.
inline bool passover(ctx &c) {
    bool first = true;
    for (found next; (next = nextcounted(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        if (first && c.m.x)
            c.n.namebytes += trimmed(c.rec.field2).len;
        first = false;
    }
    return true;
}

} // namespace mps
