// messages.h - every text the routine puts into the caller's message.
//
// These texts are part of the interface: callers and their scripts compare
// them, so their spelling stands exactly as it is, "To many" and the
// blanks before a colon included. A text marked "line" is written as a
// whole line (message.h) with the items noted after it; the others are
// placed at position 1.
#pragma once

#include "input/name.h"

namespace mps::msgs {

namespace detail {

// "Name longer than N characters" for the longest name N (name.h).
struct longnametext {
    char text[48] = {};
};

constexpr longnametext longname(int32_t most) {
    longnametext t;
    int k = 0;
    for (const char *p = "Name longer than "; *p; ++p)
        t.text[k++] = *p;
    char digits[12];
    int n = 0;
    for (int32_t v = most; v > 0 || n == 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0)
        t.text[k++] = digits[--n];
    for (const char *p = " characters"; *p; ++p)
        t.text[k++] = *p;
    return t;
}

inline constexpr longnametext longnameof = longname(longestname);

} // namespace detail

// Start-up.
constexpr const char negative[] = "Negative capacity: "; // line: then "maxrows", "maxcols" or "maxnz"
constexpr const char notfound[] = "File not found:";     // then 80 characters of fname
constexpr const char memory[] = "Memory allocation";     // line; status -2
constexpr const char noname[] = "FATAL : NAME  RECORD NOT FOUND";

// Any section: the file ended before its ENDATA record.
constexpr const char wrongfile[] = "Wrong MPS file";

// ROWS.
constexpr const char norows[] = "FATAL : ROWS NOT FOUND";
constexpr const char manyrows[] = "To many rows.";
constexpr const char noobjective[] = "No objective function !";

// COLUMNS.
constexpr const char manycols[] = "To many columns";
constexpr const char manynz[] = "To many nonzeros";

// F-row expansion: lines, then the capacity as a number.
constexpr const char manyfcols[] = "To many columns. Current max. :";
constexpr const char manyfnz[] = "To many colnzs. Current max. :";

// Quadratic section. The first three are warnings: lines, then the two
// names of the record; status is left alone.
constexpr const char qname[] = "Wrong name in QMATRIX :";
constexpr const char qorder[] = "Wrong order of columns in QMATRIX :";
constexpr const char qduplicate[] = "Duplicate entry in Quadobj:";
constexpr const char qcolorder[] = "Wrong column order in QUADOBJ"; // line; status -1, reading goes on
constexpr const char manyqnz[] = "To many nonzeros in Qnzs.";       // line

// Completion pass.
constexpr const char badbounds[] = "Inconsistent bounds";

// The second reading routine: an OBJSENSE section that names no sense.
constexpr const char badsense[] = "Wrong objective sense in OBJSENSE";

// The second reading routine in free format.
constexpr const char freetoolong[] = "Free-format line too long";
constexpr const char freefields[] = "Wrong number of fields";
constexpr const char freenumber[] = "Not a number where a number must stand";
constexpr const char *freelongname = detail::longnameof.text; // the limit of name.h
constexpr const char freenostore[] = "Names longer than 8 characters need the name storage";

// The second reading routine's reason for input without a line, beside
// the message (reason in extras.h).
constexpr const char emptyinput[] = "the input is empty: not one line to read";
// The second reading routine on the peers' model: the later sections
// (the reason in the extra says more).
constexpr const char misplaced[] = "Wrong order of sections";
constexpr const char manylater[] = "Too many entries for the extra's arrays";
constexpr const char badlater[] = "Wrong record in a later section";

} // namespace mps::msgs
