// record.cpp - data lines cut into records.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "simd.h"

#include "hot.h"
#include "layout.h"
#include "lookahead.h"
#include "number.h"
#include "record.h"

namespace mps {

namespace {

// The columns of a field as bits of a 64-bit mask, column k (from 0) as bit k.
constexpr uint64_t bits(layout::field f) {
    uint64_t m = 0;
    for (int col = f.start; col < f.end(); ++col)
        m |= uint64_t{1} << col;
    return m;
}

// The columns after the first of a name field: a "*" there is part of the
// name.
constexpr uint64_t namerest(layout::field f) { return bits({f.start + 1, f.width - 1}); }

// Columns searched for the "*" that starts a comment: all but the 2nd to
// 8th characters of the three name fields, that is 1-5, 13-15, 23-40 and
// 48-64 counted from 1.
constexpr uint64_t starcolumns =
    ~(namerest(layout::name1) | namerest(layout::name2) | namerest(layout::name3));
static_assert(layout::width == 64, "one bit per column of the image");

// The "*" columns and the non-blank columns of a 64-character image, one bit
// per column.
struct columnbits {
    uint64_t star;
    uint64_t nonblank;
};

#if MPSINP_SSE2
inline uint64_t movemask(__m128i v, int j) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * j);
}

// A 64-character image as four 16-byte blocks.
struct blocks {
    __m128i v[4];
};

inline blocks load(const char *img) {
    blocks b;
    for (int j = 0; j < 4; ++j)
        b.v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(img + 16 * j));
    return b;
}

inline void store(char *img, const blocks &b) {
    for (int j = 0; j < 4; ++j)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(img + 16 * j), b.v[j]);
}

inline columnbits scan(const blocks &b) {
    uint64_t star = 0, blank = 0;
    const __m128i st = _mm_set1_epi8('*'), bl = _mm_set1_epi8(' ');
    for (int j = 0; j < 4; ++j) {
        star |= movemask(_mm_cmpeq_epi8(b.v[j], st), j);
        blank |= movemask(_mm_cmpeq_epi8(b.v[j], bl), j);
    }
    return {star, ~blank};
}

inline columnbits scan(const char *img) { return scan(load(img)); }

// The columns of an image in blocks that hold a digit 1 to 9; the first
// block, which holds no value field, is left out.
inline uint64_t valuedigits(const blocks &b) {
    static_assert(layout::value1.start >= 16, "no value in the first block");
    const __m128i one = _mm_set1_epi8('1'), eight = _mm_set1_epi8(8);
    uint64_t d = 0;
    for (int j = 1; j < 4; ++j) {
        const __m128i v = _mm_sub_epi8(b.v[j], one);
        d |= movemask(_mm_cmpeq_epi8(_mm_min_epu8(v, eight), v), j);
    }
    return d;
}

// Masks for the image of a line of n bytes: from online + 64 - n, 64 bytes
// that are all ones over the line and zero past it; from pastline + 64 - n,
// those that are zero over the line and blank past it.
struct padmasks {
    alignas(16) unsigned char online[128];
    alignas(16) unsigned char pastline[128];
};

constexpr padmasks makepadmasks() {
    padmasks m{};
    for (int k = 0; k < 128; ++k) {
        m.online[k] = k < 64 ? 0xff : 0;
        m.pastline[k] = k < 64 ? 0 : ' ';
    }
    return m;
}

constexpr padmasks padding = makepadmasks();

// The image of a line at text, of which 64 bytes can be read whatever the
// line's length: the bytes past the line are replaced by blanks.
inline blocks maskedimage(const unsigned char *text, std::size_t len) {
    const std::size_t from = 64 - (len < 64 ? len : 64);
    const unsigned char *ons = padding.online + from, *pasts = padding.pastline + from;
    blocks b;
    for (int j = 0; j < 4; ++j) {
        const __m128i on = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ons + 16 * j));
        const __m128i past = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pasts + 16 * j));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * j));
        b.v[j] = _mm_or_si128(_mm_and_si128(on, v), past);
    }
    return b;
}
#else
inline columnbits scan(const char *img) {
    uint64_t star = 0, blank = 0;
    for (int k = 0; k < 64; ++k) {
        star |= static_cast<uint64_t>(img[k] == '*') << k;
        blank |= static_cast<uint64_t>(img[k] == ' ') << k;
    }
    return {star, ~blank};
}
#endif

// Copies a line into an image of width characters, padded with blanks.
void image(char *img, std::size_t width, const unsigned char *text, std::size_t len) {
    std::size_t n = len < width ? len : width;
    std::memcpy(img, text, n);
    std::memset(img + n, ' ', width - n);
}

// The 64-character image of a line: its first bytes, padded with blanks.
// With readable64 set, 64 bytes can be read at text whatever the line's
// length.
inline void image64(char *img, const unsigned char *text, std::size_t len, bool readable64) {
#if MPSINP_SSE2
    if (readable64) {
        store(img, maskedimage(text, len));
        return;
    }
#else
    (void)readable64;
#endif
    image(img, 64, text, len);
}

// The columns of the image that hold a digit 1 to 9, one bit per column
// (without the first 16 where the blocks are used: no value stands there).
inline uint64_t nonzerodigits(const char *img) {
#if MPSINP_SSE2
    return valuedigits(load(img));
#else
    uint64_t d = 0;
    for (int k = 0; k < 64; ++k)
        d |= static_cast<uint64_t>(img[k] >= '1' && img[k] <= '9') << k;
    return d;
#endif
}

// A field is taken from a line only when it ends before the column at
// which a comment starts (from 1; 65 for none); otherwise it is blank, or 0.0.
inline void takename(char *to, const char *img, layout::field f, int commentcol) {
    if (commentcol > f.end())
        std::memcpy(to, img + f.start, 8);
    else
        std::memset(to, ' ', 8);
}

inline double takevalue(const char *img, layout::field f, int commentcol) {
    return commentcol > f.end() ? readnum(img + f.start) : 0.0;
}

// The same for counting, from the columns that hold a digit 1 to 9: 1.0
// where the field has one, so that a value the rule reads as 0.0 always
// gives 0.0.
inline double countvalue(uint64_t digits, layout::field f, int commentcol) {
    return commentcol > f.end() && (digits & bits(f)) != 0 ? 1.0 : 0.0;
}

// The code and the names of a line with comment column commentcol (see
// commentat): a field is taken only when it ends before column commentcol.
inline void takenames(const char *img, record &rec, int commentcol) {
    std::memcpy(rec.code, img + layout::code.start, 3);
    takename(rec.name1, img, layout::name1, commentcol);
    takename(rec.name2, img, layout::name2, commentcol);
    takename(rec.name3, img, layout::name3, commentcol);
}

// The comment column of a line without a comment.
constexpr int nocomment = 65;

// The columns before column commentcol (from 1; nocomment for all), one
// bit each.
inline uint64_t columnsbefore(int commentcol) {
    return commentcol == nocomment ? ~uint64_t{0} : (uint64_t{1} << (commentcol - 1)) - 1;
}

// The column (from 1) at which a comment starts in an image with bits m,
// nocomment for none, or 0 when the line is a comment or blank line.
inline int commentat(const columnbits &m, bool starfirst = false) {
    uint64_t st = m.star & (starfirst ? uint64_t{1} : starcolumns);
    int commentcol = st ? std::countr_zero(st) + 1 : nocomment;
    if (commentcol <= layout::code.end())
        return 0; // a comment line
    return (m.nonblank & columnsbefore(commentcol)) == 0
               ? 0
               : commentcol; // blank before the comment, or entirely
}

// The code and the first name stand in the record side by side, so the
// code's bytes are written with the column after it, which the name then
// overwrites: two stores for the two fields.
static_assert(offsetof(record, code) == 0 && offsetof(record, name1) == 3);

// Every field of a line without a comment: columns 1 to 47 (all but the
// second value) at front, columns 50 to 61 at back, each counted from the
// start of the line (the image, or the line itself where it holds them).
inline void takeall(const char *front, const char *back, record &rec) {
    std::memcpy(reinterpret_cast<unsigned char *>(&rec), front + layout::code.start, 4);
    std::memcpy(rec.name1, front + layout::name1.start, 8);
    std::memcpy(rec.name2, front + layout::name2.start, 8);
    std::memcpy(rec.name3, front + layout::name3.start, 8);
    rec.value1 = readnum(front + layout::value1.start);
    rec.value2 = readnum(back + layout::value2.start);
}

// The fields of an image with comment column commentcol (see commentat);
// false for a comment or blank line, rec then untouched.
inline bool takefields(const char *img, record &rec, int commentcol) {
    if (commentcol == nocomment) {
        takeall(img, img, rec);
        return true;
    }
    if (commentcol == 0)
        return false;
    if (commentcol <= layout::value2.end())
        rec.starcut = true; // fields cut by a "*" after column 1
    takenames(img, rec, commentcol);
    rec.value1 = takevalue(img, layout::value1, commentcol);
    rec.value2 = takevalue(img, layout::value2, commentcol);
    return true;
}

} // namespace

// Out of line: the record reader takes most lines itself (see cutline).
#if defined(__GNUC__) || defined(__clang__)
[[gnu::noinline]]
#endif
bool cutrecord(const char *img, record &rec, bool starfirst) {
    return takefields(img, rec, commentat(scan(img), starfirst));
}

namespace {

#if MPSINP_SSE2
// Whether an image in blocks is a record without a comment, as most lines
// are: no "*" at all, and something in the first 16 columns. The other
// lines have the bits of every column looked at.
inline bool plainline(const blocks &b) {
    const __m128i st = _mm_set1_epi8('*');
    __m128i anystar = _mm_cmpeq_epi8(b.v[0], st);
    for (int j = 1; j < 4; ++j)
        anystar = _mm_or_si128(anystar, _mm_cmpeq_epi8(b.v[j], st));
    const unsigned stars = static_cast<unsigned>(_mm_movemask_epi8(anystar));
    const unsigned firstblank =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b.v[0], _mm_set1_epi8(' '))));
    return (stars << 16 | firstblank) < 0xffff; // no "*", and not all blank
}

// Every field of a line without a comment, its image in img. The fields
// that the line itself holds whole are taken from it, not from the image:
// so neither the names nor the conversion of the values wait for the image
// to be made and stored, nor for a load of bytes that two block stores
// wrote (columns 15-22, the second name).
inline void takeplain(const char *img, const unsigned char *text, std::size_t len, record &rec) {
    constexpr std::size_t frontend = layout::name3.end(), backend = layout::value2.end();
    const char *line = reinterpret_cast<const char *>(text);
    takeall(len >= frontend ? line : img, len >= backend ? line : img, rec);
}
#endif

// Cuts the line at text (see nextline) into rec by way of its 64-character
// image (see image64); false for a comment or blank line, rec then
// untouched. Inlined into the record reader of every line, whatever else
// calls it.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline bool
cutline(record &rec, const unsigned char *text, std::size_t len, bool readable64, bool starfirst) {
    alignas(16) char img[layout::width];
#if MPSINP_SSE2
    if (readable64) {
        // A line that holds every field, read as it stands: the bytes past
        // its end among the 64 (its line feed, the next line's first) can
        // only add a "*", which sends the line the long way, so a plain
        // test passed on them is passed by the line's image, and no image
        // is made.
        const char *line = reinterpret_cast<const char *>(text);
        if (len >= static_cast<std::size_t>(layout::value2.end()) && plainline(load(line))) {
            takeall(line, line, rec);
            return true;
        }
        const blocks b = maskedimage(text, len);
        store(img, b);
        if (plainline(b)) {
            takeplain(img, text, len, rec);
            return true;
        }
        return cutrecord(img, rec, starfirst);
    }
#else
    (void)readable64;
#endif
    image(img, 64, text, len);
    return cutrecord(img, rec, starfirst);
}

} // namespace

namespace {

// For counting: the names, and 1.0 for a value whose field holds a digit 1
// to 9, else 0.0, each field taken as the full cut takes it (whole before
// the comment, or not at all). m and digits are the image's column bits; the names are taken
// from names, the image or the line itself where it holds columns 1 to 47.
inline bool countcut(const char *names, const columnbits &m, uint64_t digits, record &rec, bool starfirst) {
    const int commentcol = commentat(m, starfirst);
    if (commentcol == 0)
        return false;
    takenames(names, rec, commentcol);
    rec.value1 = countvalue(digits, layout::value1, commentcol);
    rec.value2 = countvalue(digits, layout::value2, commentcol);
    return true;
}

#if MPSINP_SSE2
// A line of the count that ends within the 64 bytes at the read position,
// where no line start is kept: its end, its blanks and its digits are
// found in the same 64 bytes, read as they stand, and the columns past the
// line's end are masked off the bits. A line of at least 47 characters
// without a "*" among the 64 bytes that is not blank is then a record of
// every field, its names taken from the line itself, as in takeplain; the
// others are cut by the bits of their image. 1 for a record, 0 for a
// comment or blank line; -1, nothing read, for any other line.
inline int countshort(source &s, record &rec) {
    if (s.starts[0] || s.end - s.pos < layout::width)
        return -1;
    const unsigned char *p = s.buf + s.pos;
    const blocks raw = load(reinterpret_cast<const char *>(p));
    const __m128i lf = _mm_set1_epi8('\n'), st = _mm_set1_epi8('*'), bl = _mm_set1_epi8(' ');
    uint64_t lfs = 0, blank = 0;
    __m128i anystar = _mm_setzero_si128();
    for (int j = 0; j < 4; ++j) {
        lfs |= movemask(_mm_cmpeq_epi8(raw.v[j], lf), j);
        blank |= movemask(_mm_cmpeq_epi8(raw.v[j], bl), j);
        anystar = _mm_or_si128(anystar, _mm_cmpeq_epi8(raw.v[j], st));
    }
    if (lfs == 0)
        return -1;
    const std::size_t at = static_cast<std::size_t>(std::countr_zero(lfs));
    s.pos += at + 1;
    ++s.lines;
    const std::size_t len = at > 0 && p[at - 1] == detail::carriagereturn ? at - 1 : at;
    rec.text = p;
    rec.textlen = len;
    const uint64_t inside = (uint64_t{1} << len) - 1; // len < 64
    const uint64_t nonblank = ~blank & inside, digits = valuedigits(raw) & inside;
    if (_mm_movemask_epi8(anystar) != 0 || nonblank == 0 ||
        len < static_cast<std::size_t>(layout::name3.end())) {
        alignas(16) char img[layout::width];
        const blocks b = maskedimage(p, len);
        store(img, b);
        return countcut(img, scan(b), digits, rec, s.starfirst) ? 1 : 0;
    }
    takenames(reinterpret_cast<const char *>(p), rec, nocomment);
    rec.value1 = countvalue(digits, layout::value1, nocomment);
    rec.value2 = countvalue(digits, layout::value2, nocomment);
    return 1;
}
#endif

} // namespace

namespace {

// The line of a record, as far as it is kept.
inline void keptline(const source &s, record &rec, const unsigned char *text, std::size_t len) {
    rec.text = text;
    rec.textlen = len;
    if (len > source::keep && text == s.line) [[unlikely]]
        rec.textlen = source::keep;
}

} // namespace

bool nextrecord(source &s, record &rec) {
    for (;;) {
#if MPSINP_SSE2
        if (const int shortcut = countshort(s, rec); shortcut >= 0) {
            if (shortcut == 1)
                return true;
            continue;
        }
#endif
        const unsigned char *text;
        std::size_t len;
        if (nextline(s, text, len) != 1)
            return false;
        alignas(16) char img[layout::width];
        image64(img, text, len, readable64at(s, text));
        if (countcut(img, scan(img), nonzerodigits(img), rec, s.starfirst)) {
            keptline(s, rec, text, len);
            return true;
        }
    }
}

bool cutfixed(const source &s, record &rec, const unsigned char *text, std::size_t len) {
    if (!cutline(rec, text, len, readable64at(s, text), s.starfirst))
        return false;
    keptline(s, rec, text, len);
    rec.readable = false; // its names are the record's own fields
    return true;
}

namespace {

// nextrecord, and with keeptext unset nextfields.
//
// The lines ahead are warmed as soon as a line is taken, before it is cut:
// the look-ahead's work then does not share the registers of the cut's,
// and its hints go out earlier. A comment line warms them too (a wrong
// place warmed costs only time).
template <bool keeptext> inline bool readrecord(source &s, record &rec, plan &ahead) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(s, text, len) != 1)
            return false;
        if (warms(ahead))
            lookahead(s, ahead);
        if (cutline(rec, text, len, readable64at(s, text), s.starfirst)) {
            if constexpr (keeptext)
                keptline(s, rec, text, len);
            return true;
        }
    }
}

} // namespace

MPS_HOT bool nextrecord(source &s, record &rec, plan &ahead) { return readrecord<true>(s, rec, ahead); }

MPS_HOT bool nextfields(source &s, record &rec, plan &ahead) { return readrecord<false>(s, rec, ahead); }

// The line is checked after it is cut, by the length that the record
// keeps of it (keptline), inline: checked before the cut, the same work
// held back the cut and the look-ups it starts (2-3% slower on the 10 M-
// entry LP, though the two could share their loads).
MPS_HOT bool nextchecked(source &s, record &rec, plan &ahead, freelayout layout, bool &fits) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(s, text, len) != 1)
            return false;
        if (warms(ahead))
            lookahead(s, ahead);
        const bool readable = readable64at(s, text);
        if (cutline(rec, text, len, readable, s.starfirst)) {
            keptline(s, rec, text, len);
            const bool header = rec.textlen > 0 && text[0] != ' ' && text[0] != '\t';
            fits = header || fitsfixed(text, rec.textlen, layout, readable);
            return true;
        }
    }
}

} // namespace mps
