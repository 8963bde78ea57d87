// freecut.h - the free-format record cutter.
//
// In free format the fields of a line are runs of characters other than
// blanks and tabs, one or more blanks or tabs apart, and a line may be any
// length. A line whose first character is "*" is a comment; one of blanks
// and tabs only is passed over. A line that starts in column 1 is a
// header: its code is its first three characters, as in the fixed layout.
// The fields of a data record are taken by the section's layout and by how
// many there are, as the usual free-format readers take them:
//
//   rows     TYPE NAME                          code " T" or " TY", field 2
//   columns  COLUMN ROW VALUE [ROW VALUE]       fields 2, 3, 4 [5, 6]
//            COLUMN 'MARKER' 'INTORG'           a marker: fields 2, 3, 5
//   sets     [SET] ROW VALUE [ROW VALUE]        RHS and RANGES: a set name
//                                               when the count is odd
//   bounds   TYPE [SET] COLUMN [VALUE]          FR, MI and PL take no value,
//                                               BV and SC one or none; UP,
//                                               LO, FX, LI and UI one
//   quad     COLUMN COLUMN VALUE [COLUMN VALUE] as columns
//   text     anything                           the record's line alone
//
// A missing set name is a name of no bytes. The names handed over point
// into the line and are valid until the next line is read. Numbers are
// read by the fixed layout's rule (number.h), from fields of any length.
#pragma once

#include <cstdint>

#include "lines.h"
#include "record.h"

namespace mps {

enum class freelayout : uint8_t { rows, columns, sets, bounds, quad, text };

// The outcome of cutting the next free-format record.
enum freecut : int {
    freerecord = 1,     // a record is in rec
    freeend = 0,        // the data ended
    freereaderror = -1, // a read error
    freetoolong = -2,   // a line whose fields do not fit in the buffer
    freefields = -3,    // a data record with a number of fields its layout does not take
    freenumber = -4,    // a field where a number must stand that is no number
    freelongname = -5,  // a name longer than longestname
};

// The fields of a free-format line: up to mostfields, and how many there
// are (more than mostfields counts as mostfields + 1).
constexpr int mostfields = 6;

struct linefields {
    name f[mostfields];
    int n = 0;
};

struct plan; // the names to warm ahead (lookahead.h)

// Whether the blocks of 64 bytes from text that hold a line of len bytes,
// and one more, stand in the buffer of s, so that they can be read whole.
inline bool blocksreadable(const source &s, const unsigned char *text, std::size_t len) {
    return text + (len + 63) / 64 * 64 + 64 <= s.buf + source::bufsize;
}

// Reads lines up to the next record and cuts it into rec by layout; then,
// as the fixed reader does (lookahead.h), warms the look-ups of the lines
// ahead that the section's plan asks for, when ahead is given.
freecut nextfree(source &s, record &rec, freelayout layout, plan *ahead = nullptr);

// Cuts the line at text, len bytes, into rec by layout: freerecord, or 0
// for a comment or blank line, or a negative outcome. readable64: the
// blocks of 64 bytes from text that hold the line, and one more, can be
// read, whatever len.
freecut cutfree(const unsigned char *text, std::size_t len, record &rec, freelayout layout,
                bool readable64 = false);

// The fields of the line at text, len bytes, into fs (empty: fs.n = 0),
// as cutfree splits them (readable64 as there).
void splitfields(const unsigned char *text, std::size_t len, linefields &fs, bool readable64);

// Whether the line at text, len bytes, is a data record that the fixed
// layout can't hold as the free layout would read it: text in a column
// that the fixed layout keeps blank between its fields (layout::gaps) or a
// tab before the end of its last field; a name field whose first
// column is blank and a later one not (a field off its column); or, in a
// layout with values, a
// row or column name in field 3 with nothing in field 4 (but for a marker
// line), or several words in field 2 and nothing in fields 3 and 4, as
// when free fields apart by single blanks fall into one fixed field; or a
// field that runs on past column 61 (text in columns 61 and 62).
bool needsfree(const unsigned char *text, std::size_t len, freelayout layout);

// The same test, true where needsfree is false, quick for a line whose 64
// bytes from text can be read whatever len (readable64), as the reader
// of every record of a file makes it.
bool fitsfixed(const unsigned char *text, std::size_t len, freelayout layout, bool readable64);

} // namespace mps
