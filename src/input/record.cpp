// record.cpp - data lines cut into records.
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "layout.h"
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
constexpr uint64_t searched = ~(namerest(layout::name1) | namerest(layout::name2) | namerest(layout::name3));
static_assert(layout::width == 64, "one bit per column of the image");

// The "*" columns and the non-blank columns of a 64-character image, one bit
// per column.
struct columnbits {
    uint64_t star;
    uint64_t nonblank;
};

#ifdef __SSE2__
inline uint64_t movemask(__m128i v, int j) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * j);
}
#endif

inline columnbits scan(const char *img) {
    uint64_t star = 0, blank = 0;
#ifdef __SSE2__
    const __m128i st = _mm_set1_epi8('*'), bl = _mm_set1_epi8(' ');
    for (int j = 0; j < 4; ++j) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(img + 16 * j));
        star |= movemask(_mm_cmpeq_epi8(v, st), j);
        blank |= movemask(_mm_cmpeq_epi8(v, bl), j);
    }
#else
    for (int k = 0; k < 64; ++k) {
        star |= static_cast<uint64_t>(img[k] == '*') << k;
        blank |= static_cast<uint64_t>(img[k] == ' ') << k;
    }
#endif
    return {star, ~blank};
}

// Copies a line into an image of width characters, padded with blanks.
void image(char *img, std::size_t width, const unsigned char *text, std::size_t len) {
    std::size_t n = len < width ? len : width;
    std::memcpy(img, text, n);
    std::memset(img + n, ' ', width - n);
}

// The 64-character image of a line: its first bytes, padded with blanks.
// With wide set, 64 bytes can be read at text whatever the line's length;
// the bytes past the line are replaced by blanks.
inline void image64(char *img, const unsigned char *text, std::size_t len, bool wide) {
#ifdef __SSE2__
    if (wide) {
        const std::size_t n = len < 64 ? len : 64;
        const __m128i bl = _mm_set1_epi8(' ');
        const __m128i nv = _mm_set1_epi8(static_cast<char>(n));
        for (int j = 0; j < 4; ++j) {
            const __m128i idx =
                _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                             _mm_set1_epi8(static_cast<char>(16 * j)));
            __m128i keep = _mm_cmpgt_epi8(nv, idx);
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 16 * j));
            v = _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, bl));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(img + 16 * j), v);
        }
        return;
    }
#else
    (void)wide;
#endif
    image(img, 64, text, len);
}

// The columns of the image that hold a digit 1 to 9, one bit per column.
inline uint64_t nonzerodigits(const char *img) {
    uint64_t d = 0;
#ifdef __SSE2__
    const __m128i one = _mm_set1_epi8('1'), eight = _mm_set1_epi8(8);
    for (int j = 0; j < 4; ++j) {
        __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(img + 16 * j)), one);
        d |= movemask(_mm_cmpeq_epi8(_mm_min_epu8(v, eight), v), j);
    }
#else
    for (int k = 0; k < 64; ++k)
        d |= static_cast<uint64_t>(img[k] >= '1' && img[k] <= '9') << k;
#endif
    return d;
}

// A field is taken from a line only when it ends before the column at
// which a comment starts (from 1; 65 for none); otherwise it is blank, or 0.0.
inline void takename(char *to, const char *img, layout::field f, int c) {
    if (c > f.end())
        std::memcpy(to, img + f.start, 8);
    else
        std::memset(to, ' ', 8);
}

inline double takevalue(const char *img, layout::field f, int c) {
    return c > f.end() ? readnum(img + f.start) : 0.0;
}

// The column (from 1) at which a comment starts in an image with bits m,
// 65 for none, or 0 when the line is a comment or blank line.
inline int commentat(const columnbits &m) {
    uint64_t st = m.star & searched;
    int c = st ? std::countr_zero(st) + 1 : 65;
    if (c <= layout::code.end())
        return 0; // a comment line
    uint64_t before = c == 65 ? ~uint64_t{0} : (uint64_t{1} << (c - 1)) - 1;
    return (m.nonblank & before) == 0 ? 0 : c; // blank before the comment, or entirely
}

} // namespace

bool cutrecord(const char *img, record &rec) {
    const int c = commentat(scan(img));
    if (c == 0)
        return false;
    // A field is taken only when it ends before column c.
    std::memcpy(rec.code, img + layout::code.start, 3);
    takename(rec.name1, img, layout::name1, c);
    takename(rec.name2, img, layout::name2, c);
    rec.value1 = takevalue(img, layout::value1, c);
    takename(rec.name3, img, layout::name3, c);
    rec.value2 = takevalue(img, layout::value2, c);
    return true;
}

namespace {

// The columns between the fields, which a fixed-format line leaves blank.
constexpr uint64_t between = ~(bits(layout::code) | bits(layout::name1) | bits(layout::name2) |
                               bits(layout::value1) | bits(layout::name3) | bits(layout::value2)) &
                             ((uint64_t{1} << layout::value2.end()) - 1);

// For counting: the names, and 1.0 for a value whose field holds a digit 1
// to 9 before the comment, else 0.0; gaps for text between the fields.
bool countcut(const char *img, record &rec, bool &gaps) {
    const columnbits m = scan(img);
    const int c = commentat(m);
    if (c == 0)
        return false;
    const uint64_t before = c == 65 ? ~uint64_t{0} : (uint64_t{1} << (c - 1)) - 1;
    const uint64_t nz = nonzerodigits(img) & before;
    std::memcpy(rec.code, img + layout::code.start, 3);
    takename(rec.name1, img, layout::name1, c);
    takename(rec.name2, img, layout::name2, c);
    rec.value1 = (nz & bits(layout::value1)) ? 1.0 : 0.0;
    takename(rec.name3, img, layout::name3, c);
    rec.value2 = (nz & bits(layout::value2)) ? 1.0 : 0.0;
    gaps = (m.nonblank & before & between) != 0;
    return true;
}

} // namespace

namespace {

// The lines up to the next one that cut takes for a record, each as its
// 64-character image; false at the end of the file or on a read error.
template <class Cut> inline bool nextcut(source &s, Cut cut) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(s, text, len) != 1)
            return false;
        // 64 bytes can be read at a line kept in s.line (80 bytes) or at
        // one that stands at least 64 bytes before the end of the data.
        const bool wide = text == s.line || text + layout::width <= s.buf + s.end;
        alignas(16) char img[layout::width];
        image64(img, text, len, wide);
        if (cut(img))
            return true;
    }
}

} // namespace

bool nextrecord(source &s, record &rec, bool &gaps) {
    return nextcut(s, [&](const char *img) { return countcut(img, rec, gaps); });
}

bool nextrecord(source &s, record &rec, const plan &ahead) {
    if (!nextcut(s, [&](const char *img) { return cutrecord(img, rec); }))
        return false;
    if (warms(ahead))
        lookahead(s, ahead);
    return true;
}

} // namespace mps
