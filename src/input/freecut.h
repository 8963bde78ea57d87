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

#include "simd.h"

#include "layout.h"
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
// of every record of a file makes it: inline, so that the check of every
// record costs the reader no call (below).
inline bool fitsfixed(const unsigned char *text, std::size_t len, freelayout layout, bool readable64);

namespace fit {

// The columns of a field as bits, column k (from 0) as bit k.
constexpr uint64_t colbits(layout::field f) {
    uint64_t m = 0;
    for (int col = f.start; col < f.end(); ++col)
        m |= uint64_t{1} << col;
    return m;
}

constexpr uint64_t gapbits = uint64_t{1} << 3 | uint64_t{3} << 12 | uint64_t{3} << 22 | uint64_t{7} << 36 |
                             uint64_t{3} << 47; // columns 4, 13-14, 23-24, 37-39, 48-49
constexpr uint64_t beforeend = (uint64_t{1} << layout::value2.end()) - 1; // columns 1-61

// Whether a line whose nonblank columns are nonblank (the bits of its
// first 64 bytes, none past its end), with no "*" and no tab among them, is
// one the fixed layout can't hold for a field off its column: a gap column
// not blank, a field that runs on past column 61, a name field whose first
// column is blank and a later one not. The rest of the rule is misfitnovalue.
inline bool offcolumns(uint64_t nonblank) {
    // The first columns of the three name fields; each one that is blank,
    // times 0xff, gives the bits of its field (8 columns, the fields apart):
    // a nonblank one among them is a name off its column.
    constexpr uint64_t firsts = uint64_t{1} << layout::name1.start | uint64_t{1} << layout::name2.start |
                                uint64_t{1} << layout::name3.start;
    static_assert(layout::name1.width == 8 && layout::name2.width == 8 && layout::name3.width == 8);
    constexpr uint64_t past61 = uint64_t{3} << 60; // columns 61 and 62: a field that runs on
    return (nonblank & (gapbits | (~nonblank & firsts) * 0xff)) != 0 || (nonblank & past61) == past61;
}

// The rest of the rule for a line of a layout with values whose field 4
// is blank (so bits of the same kind): a name in field 3 with nothing in
// field 4 (but for a marker line), or several words in field 2 and
// nothing in fields 3 and 4.
bool misfitnovalue(uint64_t nonblank, const unsigned char *text, std::size_t len);

constexpr bool hasvalues(freelayout layout) {
    return layout == freelayout::columns || layout == freelayout::sets || layout == freelayout::quad;
}

// fitsfixed for the lines it does not take quickly (out of line).
bool fitsslow(const unsigned char *text, std::size_t len, freelayout layout);

} // namespace fit

inline bool fitsfixed(const unsigned char *text, std::size_t len, freelayout layout, bool readable64) {
    if (len <= static_cast<std::size_t>(layout::code.end()))
        return true;
#if MPSINP_SSE2
    if (readable64 && len <= 64) [[likely]] {
        // The blanks a bit each; a "*" or a tab among the 64 bytes (past the
        // line's end too: rare either way) sends the line the long way.
        uint64_t blank = 0;
        const __m128i bl = _mm_set1_epi8(' '), st = _mm_set1_epi8('*'), tb = _mm_set1_epi8('\t');
        __m128i odd = _mm_setzero_si128();
        for (int j = 0; j < 4; ++j) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * j));
            blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bl))))
                     << (16 * j);
            odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(v, st), _mm_cmpeq_epi8(v, tb)));
        }
        if (_mm_movemask_epi8(odd) == 0) [[likely]] {
            // The columns of the line, len from 4 to 64: no branch.
            const uint64_t inside = (uint64_t{2} << (len - 1)) - 1;
            const uint64_t nonblank = ~blank & inside;
            if (fit::offcolumns(nonblank))
                return false;
            // A value in field 4 passes the rest of the rule.
            if (fit::hasvalues(layout) && (nonblank & fit::colbits(layout::value1)) == 0) [[unlikely]]
                return !fit::misfitnovalue(nonblank, text, len);
            return true;
        }
    }
#else
    (void)readable64;
#endif
    return fit::fitsslow(text, len, layout);
}

} // namespace mps
