// freecut.cpp - the free-format record cutter (freecut.h).
#include <cstring>
#include <initializer_list>

#include "freecut.h"
#include "layout.h"
#include "number.h"

namespace mps {

namespace {

constexpr int mostfields = 6;

inline bool isgap(unsigned char ch) { return ch == ' ' || ch == '\t'; }

// The fields of a line: up to mostfields, and how many there are (more
// than mostfields counts as mostfields + 1).
struct fields {
    name f[mostfields];
    int n = 0;
};

void split(const unsigned char *text, std::size_t len, fields &fs) {
    std::size_t k = 0;
    while (k < len) {
        while (k < len && isgap(text[k]))
            ++k;
        if (k == len)
            break;
        const std::size_t from = k;
        while (k < len && !isgap(text[k]))
            ++k;
        if (fs.n == mostfields) {
            fs.n = mostfields + 1;
            return;
        }
        const std::size_t n = k - from;
        fs.f[fs.n++] = {reinterpret_cast<const char *>(text) + from,
                        static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n)};
    }
}

constexpr name none = {"", 0};

bool isnumber(name n) {
    double v;
    return readfield(n.at, static_cast<std::size_t>(n.len), v);
}

// The type code of a ROWS or BOUNDS record: a blank, then the first two
// characters of the type, as columns 1 to 3 of the fixed layout hold them.
void typecode(record &rec, name type) {
    rec.code[0] = ' ';
    rec.code[1] = type.at[0];
    rec.code[2] = type.len > 1 ? type.at[1] : ' ';
}

bool istype(name type, const char *t) { return type.len == 2 && std::memcmp(type.at, t, 2) == 0; }

// Names and values into rec: names[k] is field 2, 3, 5 (k = 0, 1, 2);
// values from the fields given, 0.0 where none.
freecut fill(record &rec, name f2, name f3, const name *v1, name f5, const name *v2) {
    for (name n : {f2, f3, f5})
        if (n.len > longestname)
            return freelongname;
    rec.field2 = f2;
    rec.field3 = f3;
    rec.field5 = f5;
    rec.value1 = 0.0;
    rec.value2 = 0.0;
    if (v1 && !readfield(v1->at, static_cast<std::size_t>(v1->len), rec.value1))
        return freenumber;
    if (v2 && !readfield(v2->at, static_cast<std::size_t>(v2->len), rec.value2))
        return freenumber;
    return freerecord;
}

freecut bounds(record &rec, const fields &fs) {
    const name *f = fs.f;
    if (fs.n < 2 || fs.n > 4)
        return freefields;
    typecode(rec, f[0]);
    const name type = f[0];
    const bool novalue = istype(type, "FR") || istype(type, "MI") || istype(type, "PL");
    const bool maybevalue = istype(type, "BV") || istype(type, "SC");
    if (fs.n == 4) // TYPE SET COLUMN VALUE; a value after a type that takes none is passed over
        return fill(rec, f[1], f[2], novalue ? nullptr : &f[3], none, nullptr);
    if (fs.n == 2) { // TYPE COLUMN
        if (!novalue && !maybevalue)
            return freefields;
        return fill(rec, none, f[1], nullptr, none, nullptr);
    }
    // Three fields: TYPE COLUMN VALUE, or TYPE SET COLUMN for a type that
    // takes no value (and for BV and SC when the last field is no number).
    if (novalue || (maybevalue && !isnumber(f[2])))
        return fill(rec, f[1], f[2], nullptr, none, nullptr);
    return fill(rec, none, f[1], &f[2], none, nullptr);
}

freecut data(record &rec, const fields &fs, freelayout layout) {
    const name *f = fs.f;
    std::memset(rec.code, ' ', sizeof rec.code);
    switch (layout) {
    case freelayout::rows:
        if (fs.n != 2)
            return freefields;
        typecode(rec, f[0]);
        return fill(rec, f[1], none, nullptr, none, nullptr);
    case freelayout::columns:
    case freelayout::quad:
        if (fs.n == 3 && layout == freelayout::columns && f[1].len == 8 &&
            std::memcmp(f[1].at, "'MARKER'", 8) == 0)
            return fill(rec, f[0], f[1], nullptr, f[2], nullptr); // a marker line
        if (fs.n == 3)
            return fill(rec, f[0], f[1], &f[2], none, nullptr);
        if (fs.n == 5)
            return fill(rec, f[0], f[1], &f[2], f[3], &f[4]);
        return freefields;
    case freelayout::sets:
        switch (fs.n) {
        case 2: return fill(rec, none, f[0], &f[1], none, nullptr);
        case 3: return fill(rec, f[0], f[1], &f[2], none, nullptr);
        case 4: return fill(rec, none, f[0], &f[1], f[2], &f[3]);
        case 5: return fill(rec, f[0], f[1], &f[2], f[3], &f[4]);
        default: return freefields;
        }
    case freelayout::bounds: return bounds(rec, fs);
    case freelayout::text:
        return fill(rec, fs.n > 0 ? f[0] : none, fs.n > 1 ? f[1] : none, nullptr, fs.n > 2 ? f[2] : none,
                    nullptr);
    }
    return freefields; // not a layout of the enumeration
}

} // namespace

freecut cutfree(const unsigned char *text, std::size_t len, record &rec, freelayout layout) {
    if (len > 0 && text[0] == '*')
        return freeend; // a comment: no record
    fields fs;
    split(text, len, fs);
    if (fs.n == 0)
        return freeend; // blank
    rec.text = text;
    rec.textlen = len;
    if (!isgap(text[0])) {
        // A header: its code, and its further fields as names.
        std::memset(rec.code, ' ', sizeof rec.code);
        std::memcpy(rec.code, text, len < 3 ? len : 3);
        rec.field2 = fs.n > 1 && fs.f[1].len <= longestname ? fs.f[1] : none;
        rec.field3 = rec.field5 = none;
        rec.value1 = rec.value2 = 0.0;
        return freerecord;
    }
    if (fs.n > mostfields)
        return freefields;
    return data(rec, fs, layout);
}

freecut nextfree(source &s, record &rec, freelayout layout) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        const int got = wholeline(s, text, len);
        if (got == 0)
            return freeend;
        if (got == -1)
            return freereaderror;
        if (got == -2)
            return freetoolong;
        if (const freecut cut = cutfree(text, len, rec, layout); cut != freeend)
            return cut;
    }
}

bool needsfree(const unsigned char *text, std::size_t len, freelayout layout) {
    // Only what the fixed layout reads of the line counts: up to a "*" that
    // starts a comment there (anywhere but in the 2nd to 8th column of a
    // name field); one in columns 1 to 3 makes the line a comment.
    for (std::size_t col = 0; col < len && col < static_cast<std::size_t>(layout::width); ++col) {
        if (text[col] != '*')
            continue;
        bool inname = false;
        for (layout::field f : {layout::name1, layout::name2, layout::name3})
            inname |= col > static_cast<std::size_t>(f.start) && col < static_cast<std::size_t>(f.end());
        if (!inname) {
            len = col;
            break;
        }
    }
    auto at = [&](int col) { return static_cast<std::size_t>(col) < len ? text[col] : ' '; };
    if (len <= static_cast<std::size_t>(layout::code.end()))
        return false;
    constexpr int gaps[] = {3, 12, 13, 22, 23, 36, 37, 38, 47, 48}; // from 0
    for (int col : gaps)
        if (at(col) != ' ')
            return true;
    const std::size_t upto = len < 61 ? len : 61;
    if (std::memchr(text, '\t', upto))
        return true;
    // A name that starts after the first column of its field, as a free
    // field one blank further than the fixed layout puts it.
    for (layout::field f : {layout::name1, layout::name2, layout::name3}) {
        if (at(f.start) != ' ')
            continue;
        for (int col = f.start + 1; col < f.end(); ++col)
            if (at(col) != ' ')
                return true;
    }
    if (layout == freelayout::columns || layout == freelayout::sets || layout == freelayout::quad) {
        auto blankfield = [&](layout::field f) {
            for (int col = f.start; col < f.end(); ++col)
                if (at(col) != ' ')
                    return false;
            return true;
        };
        const bool marker = len >= 22 && std::memcmp(text + layout::name2.start, "'MARKER'", 8) == 0;
        if (!blankfield(layout::name2) && blankfield(layout::value1) && !marker)
            return true;
        // All that the line holds in field 2, as several words: free fields
        // apart by single blanks.
        if (blankfield(layout::name2) && blankfield(layout::value1)) {
            bool word = false, gap = false;
            for (int col = layout::name1.start; col < layout::name1.end(); ++col) {
                if (at(col) == ' ')
                    gap = word;
                else if (gap)
                    return true;
                else
                    word = true;
            }
        }
    }
    return false;
}

} // namespace mps
