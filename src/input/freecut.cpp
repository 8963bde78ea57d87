// freecut.cpp - the free-format record cutter (freecut.h).
#include <bit>
#include <cstring>
#include <initializer_list>

#include "simd.h"

#include "freecut.h"
#include "layout.h"
#include "linefeed.h"
#include "lookahead.h"
#include "number.h"

namespace mps {

namespace {

inline bool isgap(unsigned char ch) { return ch == ' ' || ch == '\t'; }

using fields = linefields;

#if MPSINP_SSE2
// The bytes of the 64 at text that are neither blanks nor tabs, a bit
// each, of the first n of them only (all 64 when n >= 64): the characters
// of the fields, for the splits below.
inline uint64_t words64(const unsigned char *text, std::size_t n) {
    uint64_t gaps = 0;
    const __m128i bl = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    for (int j = 0; j < 4; ++j) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * j));
        const __m128i g = _mm_or_si128(_mm_cmpeq_epi8(v, bl), _mm_cmpeq_epi8(v, tab));
        gaps |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g))) << (16 * j);
    }
    return ~gaps & (n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
}

// The same for a line of at most 64 bytes, 64 of which can be read at
// text: the starts and ends of the fields from one mask of the blanks and
// tabs.
void split64(const unsigned char *text, std::size_t len, fields &fs) {
    const uint64_t word = words64(text, len);
    uint64_t starts = word & ~(word << 1), ends = word & ~(word >> 1);
    while (starts) {
        if (fs.n == mostfields) {
            fs.n = mostfields + 1;
            return;
        }
        const int from = std::countr_zero(starts), to = std::countr_zero(ends);
        fs.f[fs.n++] = {reinterpret_cast<const char *>(text) + from, to - from + 1};
        starts &= starts - 1;
        ends &= ends - 1;
    }
}

// The same for a line of at most 256 bytes, the blocks of 64 of which
// that hold it can be read whole: the starts and ends of the fields from
// one mask of the blanks and tabs per block.
constexpr std::size_t maskedmost = 256;

void splitmasked(const unsigned char *text, std::size_t len, fields &fs) {
    const std::size_t nblocks = (len + 63) / 64;
    uint64_t word[maskedmost / 64 + 1] = {};
    for (std::size_t c = 0; c < nblocks; ++c)
        word[c] = words64(text + 64 * c, len - 64 * c);
    // The starts and the ends of the fields, each in the order of the
    // line, then paired: the k-th start with the k-th end.
    int from[mostfields + 1], to[mostfields + 1], n = 0, m = 0;
    for (std::size_t c = 0; c < nblocks; ++c) {
        const uint64_t before = c > 0 ? word[c - 1] >> 63 : 0, after = word[c + 1] << 63;
        uint64_t starts = word[c] & ~(word[c] << 1 | before), ends = word[c] & ~(word[c] >> 1 | after);
        const int at = static_cast<int>(64 * c);
        for (; starts && n <= mostfields; starts &= starts - 1)
            from[n++] = at + std::countr_zero(starts);
        for (; ends && m <= mostfields; ends &= ends - 1)
            to[m++] = at + std::countr_zero(ends);
    }
    // As split gives them: the first mostfields, and a count of one more
    // where there are more (a header reads its second field even then).
    const int kept = n < mostfields ? n : mostfields;
    for (int k = 0; k < kept; ++k)
        fs.f[k] = {reinterpret_cast<const char *>(text) + from[k], to[k] - from[k] + 1};
    fs.n = n;
}

// The place of the lowest bit set in the 128-bit mask of lo and hi (lo
// its first 64 bits, one of them not 0), which it clears.
inline int takelowest(uint64_t &lo, uint64_t &hi) {
    if (lo) {
        const int at = std::countr_zero(lo);
        lo &= lo - 1;
        return at;
    }
    const int at = 64 + std::countr_zero(hi);
    hi &= hi - 1;
    return at;
}

// The same for a line of 65 to 128 bytes, the two blocks of 64 that hold
// it readable: two masks, the fields' starts and ends taken from the first
// block and then the second.
void split128(const unsigned char *text, std::size_t len, fields &fs) {
    const uint64_t w0 = words64(text, 64), w1 = words64(text + 64, len - 64);
    uint64_t s0 = w0 & ~(w0 << 1), s1 = w1 & ~(w1 << 1 | w0 >> 63);
    uint64_t e0 = w0 & ~(w0 >> 1 | w1 << 63), e1 = w1 & ~(w1 >> 1);
    // The count is taken by the loop, not by a population count: without
    // a -m flag for it that is a library call on x86-64.
    int k = 0;
    for (; (s0 | s1) && k < mostfields; ++k) {
        const int from = takelowest(s0, s1), to = takelowest(e0, e1);
        fs.f[k] = {reinterpret_cast<const char *>(text) + from, to - from + 1};
    }
    fs.n = (s0 | s1) ? mostfields + 1 : k;
}
#endif

} // namespace

void splitfields(const unsigned char *text, std::size_t len, linefields &fs, bool readable64) {
#if MPSINP_SSE2
    if (readable64 && len <= 64) {
        split64(text, len, fs);
        return;
    }
    if (readable64 && len <= 128) {
        split128(text, len, fs);
        return;
    }
    if (readable64 && len <= maskedmost) {
        splitmasked(text, len, fs);
        return;
    }
#else
    (void)readable64;
#endif
    for (std::size_t k = 0;;) {
        const name w = nextword(reinterpret_cast<const char *>(text), len, k);
        if (w.len == 0)
            return;
        if (fs.n == mostfields) {
            fs.n = mostfields + 1;
            return;
        }
        fs.f[fs.n++] = w;
    }
}

namespace {

constexpr name none = {"", 0};

bool isnumber(name n, bool readable) {
    double v;
    return readfield(n.at, static_cast<std::size_t>(n.len), v, readable);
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
// values from the fields given, 0.0 where none. readable: 16 bytes can be
// read at every field.
freecut fill(record &rec, bool readable, name f2, name f3, const name *v1, name f5, const name *v2) {
    for (name n : {f2, f3, f5})
        if (n.len > longestname)
            return freelongname;
    rec.field2 = f2;
    rec.field3 = f3;
    rec.field5 = f5;
    rec.value1 = 0.0;
    rec.value2 = 0.0;
    rec.given = v1 != nullptr;
    if (v1 && !readfield(v1->at, static_cast<std::size_t>(v1->len), rec.value1, readable))
        return freenumber;
    if (v2 && !readfield(v2->at, static_cast<std::size_t>(v2->len), rec.value2, readable))
        return freenumber;
    return freerecord;
}

freecut bounds(record &rec, const fields &fs, bool readable) {
    const name *f = fs.f;
    if (fs.n < 2 || fs.n > 4)
        return freefields;
    typecode(rec, f[0]);
    const name type = f[0];
    const bool novalue = istype(type, "FR") || istype(type, "MI") || istype(type, "PL");
    const bool maybevalue = istype(type, "BV") || istype(type, "SC") || istype(type, "SI");
    if (fs.n == 4) // TYPE SET COLUMN VALUE; a value after a type that takes none is passed over
        return fill(rec, readable, f[1], f[2], novalue ? nullptr : &f[3], none, nullptr);
    if (fs.n == 2) { // TYPE COLUMN
        if (!novalue && !maybevalue)
            return freefields;
        return fill(rec, readable, none, f[1], nullptr, none, nullptr);
    }
    // Three fields: TYPE COLUMN VALUE, or TYPE SET COLUMN for a type that
    // takes no value (and for BV and SC when the last field is no number).
    if (novalue || (maybevalue && !isnumber(f[2], readable)))
        return fill(rec, readable, f[1], f[2], nullptr, none, nullptr);
    return fill(rec, readable, none, f[1], &f[2], none, nullptr);
}

freecut data(record &rec, const fields &fs, freelayout layout, bool readable) {
    const name *f = fs.f;
    std::memset(rec.code, ' ', sizeof rec.code);
    switch (layout) {
    case freelayout::rows:
        if (fs.n != 2)
            return freefields;
        typecode(rec, f[0]);
        return fill(rec, readable, f[1], none, nullptr, none, nullptr);
    case freelayout::columns:
    case freelayout::quad:
        if (fs.n == 3 && layout == freelayout::columns && ismarker(f[1]))
            return fill(rec, readable, f[0], f[1], nullptr, f[2], nullptr); // a marker line
        if (fs.n == 3)
            return fill(rec, readable, f[0], f[1], &f[2], none, nullptr);
        if (fs.n == 5)
            return fill(rec, readable, f[0], f[1], &f[2], f[3], &f[4]);
        return freefields;
    case freelayout::sets:
        switch (fs.n) {
        case 2: return fill(rec, readable, none, f[0], &f[1], none, nullptr);
        case 3: return fill(rec, readable, f[0], f[1], &f[2], none, nullptr);
        case 4: return fill(rec, readable, none, f[0], &f[1], f[2], &f[3]);
        case 5: return fill(rec, readable, f[0], f[1], &f[2], f[3], &f[4]);
        default: return freefields;
        }
    case freelayout::bounds: return bounds(rec, fs, readable);
    case freelayout::text:
        return fill(rec, readable, fs.n > 0 ? f[0] : none, fs.n > 1 ? f[1] : none, nullptr,
                    fs.n > 2 ? f[2] : none, nullptr);
    }
    return freefields; // not a layout of the enumeration
}

// cutfree, with the line's fields split already when they are given.
freecut cutwith(const unsigned char *text, std::size_t len, record &rec, freelayout layout, bool readable64,
                const fields *given) {
    if (len > 0 && text[0] == '*')
        return freeend; // a comment: no record
    fields own;
    if (!given)
        splitfields(text, len, own, readable64);
    const fields &fs = given ? *given : own;
    if (fs.n == 0)
        return freeend; // blank
    rec.text = text;
    rec.textlen = len;
    rec.readable = readable64;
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
    return data(rec, fs, layout, readable64);
}

} // namespace

freecut cutfree(const unsigned char *text, std::size_t len, record &rec, freelayout layout, bool readable64) {
    return cutwith(text, len, rec, layout, readable64, nullptr);
}

freecut nextfree(source &s, record &rec, freelayout layout, plan *ahead) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        const int got = wholeline(s, text, len);
        if (got == 0)
            return freeend;
        if (got == -1)
            return freereaderror;
        if (got == -2) {
            // A comment is no record, whatever its length: passed over.
            if (s.line[0] != '*')
                return freetoolong;
            if (skiprest(s) != 1)
                return freereaderror;
            continue;
        }
        // The line's fields as the look-ahead of an earlier record kept
        // them, where it is the same line.
        const linefields *kept = ahead ? keptfields(*ahead, s, text, len) : nullptr;
        if (const freecut cut = cutwith(text, len, rec, layout, blocksreadable(s, text, len), kept);
            cut != freeend) {
            if (ahead && warms(*ahead) && cut == freerecord)
                warmahead(s, *ahead, layout);
            return cut;
        }
    }
}

namespace fit {

bool misfitnovalue(uint64_t nonblank, const unsigned char *text, std::size_t len) {
    const bool name2 = nonblank & colbits(layout::name2);
    const bool marker = len >= 22 && std::memcmp(text + layout::name2.start, "'MARKER'", 8) == 0;
    if (name2 && !marker)
        return true;
    const uint64_t w = nonblank >> layout::name1.start & 0xff;
    return !name2 && (w & (w + 1)) != 0;
}

bool fitsslow(const unsigned char *text, std::size_t len, freelayout layout) {
    return !needsfree(text, len, layout);
}

} // namespace fit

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
    for (int k = 0; k < layout::gaps.n; ++k)
        if (at(layout::gaps.at[k]) != ' ')
            return true;
    if (at(60) != ' ' && at(61) != ' ')
        return true; // a field that runs on past column 61
    const std::size_t last = static_cast<std::size_t>(layout::value2.end()); // the fields' end
    const std::size_t upto = len < last ? len : last;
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
        const bool marker =
            len >= static_cast<std::size_t>(layout::name2.start + markerword.len) &&
            ismarker({reinterpret_cast<const char *>(text) + layout::name2.start, markerword.len});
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
