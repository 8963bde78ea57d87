// record.h - data lines cut into records.
#pragma once

#include <cstdint>

#include "lines.h"
#include "name.h"

namespace mps {

struct plan; // the names to warm ahead (lookahead.h)

enum class freelayout : uint8_t; // the free layouts of the sections (freecut.h)

// One data line cut into its six fields (layout.h). The fixed cutter
// writes the names into name1, name2 and name3, 8 characters each, blank
// padded, not NUL terminated; the sections take them through field2,
// field3 and field5 (the fields 2, 3 and 5 of a record), which fixednames
// points at them once and which another cutter may point at names of other
// lengths. A record is not copied: its names point into it.
struct record {
    char code[3];  // columns 1-3: section keyword or type code
    char name1[8]; // columns 5-12
    char name2[8]; // columns 15-22
    double value1; // columns 25-36
    char name3[8]; // columns 40-47
    double value2; // columns 50-61
    name field2, field3, field5;
    // The line the record was cut from, as far as it is kept (at most
    // source::keep bytes of a line that crossed the end of the buffer);
    // valid until the next line is read.
    const unsigned char *text;
    std::size_t textlen;
    // Set by the free cutter: 16 bytes can be read from the start of every
    // name and value the record hands over, past the line's end (the
    // buffer holds them), so that a short field can be loaded whole.
    bool readable;
    // Set by the free cutter: field 4 holds a value (a BV or SC bound may
    // have none).
    bool given;
    // Set by the fixed cutter when a "*" after column 1 cut fields off the
    // line as a comment; left set for the reader to clear.
    bool starcut;
};

// Whether 64 bytes can be read at the line at text: so they can at a line
// kept in s.line (80 bytes), or at one that stands at least 64 bytes before
// the end of the data.
inline bool readable64at(const source &s, const unsigned char *text) {
    return text + 64 <= s.buf + s.end || text == s.line;
}

// Points the names of rec at its fixed fields.
inline void fixednames(record &rec) {
    rec.starcut = false;
    rec.field2 = {rec.name1, fixedname};
    rec.field3 = {rec.name2, fixedname};
    rec.field5 = {rec.name3, fixedname};
}

// Cuts a 64-character line image into rec; false for a comment or blank
// line (rec then untouched). A "*" starts a comment in column 1, and
// unless starfirst, also where a field starts (anywhere but in the 2nd to
// 8th columns of a name field); one that cuts fields sets rec.starcut.
bool cutrecord(const char *img, record &rec, bool starfirst = false);

// Cuts the line at text, len bytes, that stands in the buffer of s (as
// wholeline gives it) by the fixed layout; false for a comment or blank
// line (rec then untouched).
bool cutfixed(const source &s, record &rec, const unsigned char *text, std::size_t len);

// Reads lines up to the next one that is not a comment or blank line and
// cuts it into rec, warming the names of the lines ahead as plan says
// after each line taken. False at the end of the file or on a read error
// (rec then untouched).
bool nextrecord(source &s, record &rec, plan &ahead);

// The same without the line: rec.text and rec.textlen are left as they
// were, for a reader that takes the fields of its records alone.
bool nextfields(source &s, record &rec, plan &ahead);

// nextrecord that also checks the record's line by the automatic layout's
// rule (fitsfixed in freecut.h, in layout): fits is whether a data line
// fits the fixed layout, true for a header.
bool nextchecked(source &s, record &rec, plan &ahead, freelayout layout, bool &fits);

// The same for counting: no warming, and no number converted: a value is
// 1.0 where its field, taken as above (whole before a comment), holds a
// digit 1 to 9, 0.0 otherwise, so that a value the rule reads as 0.0
// always gives 0.0.
bool nextrecord(source &s, record &rec);

} // namespace mps
