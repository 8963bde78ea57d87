// reader.cpp - the NAME record and data records.
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "entry/message.h"
#include "hint.h"
#include "linefeed.h"
#include "reader.h"
#include "warm.h"

namespace mps {

namespace {

// Columns searched for the "*" that starts a comment: 1-5, 13-15, 23-40
// and 48-64, as bits 0-63 of a mask (column k is bit k - 1). The other
// columns hold the 2nd to 8th characters of the three name fields, where a
// "*" is part of the name.
constexpr uint64_t bits(int from, int to) {
    uint64_t m = 0;
    for (int col = from; col <= to; ++col)
        m |= uint64_t{1} << (col - 1);
    return m;
}
constexpr uint64_t searched = bits(1, 5) | bits(13, 15) | bits(23, 40) | bits(48, 64);

// The "*" columns and the non-blank columns of a 64-character image, one bit
// per column.
struct marks {
    uint64_t star;
    uint64_t nonblank;
};

#ifdef __SSE2__
inline uint64_t movemask(__m128i v, int j) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * j);
}
#endif

inline marks scan(const char *img) {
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

// Warming the name tables ahead of the records (warm.h). While record k is
// handed out, the names of the next lines are taken one step further each:
// for a chained table, line k + 3 asks for its first cache line, line k + 2
// for the next one the look-up needs, line k + 1 for the last, and for the
// duplicate flag of the likely answer; a sealed table needs the first two
// steps only. The lines are looked at where they stand in the buffer,
// without cutting them: a comment or header line merely warms the wrong
// place. Which names are warmed follows the last section header seen; this
// is a guess that can only cost time, never change a result.
enum : int {
    aheadnone = 0,
    aheadrows = 1,   // ROWS: row names inserted (name1)
    aheadmatrix = 2, // COLUMNS, RHS, RANGES: row names in fields 3 and 5
    aheadbounds = 3, // BOUNDS: column names in field 3
    aheadquad = 4,   // QUADOBJ: column names in fields 2, 3 and 5
};

int aheadof(const ctx &c, const char *code) {
    if (std::memcmp(code, "ROW", 3) == 0)
        return c.rows.n >= largetable ? aheadrows : aheadnone;
    if (std::memcmp(code, "COL", 3) == 0 || std::memcmp(code, "RHS", 3) == 0 ||
        std::memcmp(code, "RAN", 3) == 0)
        return c.rows.n >= largetable ? aheadmatrix : aheadnone;
    if (std::memcmp(code, "BOU", 3) == 0)
        return c.cols.n >= largetable ? aheadbounds : aheadnone;
    if (std::memcmp(code, "QUA", 3) == 0)
        return c.cols.n >= largetable ? aheadquad : aheadnone;
    return aheadnone;
}

// The duplicate flag of row (or column) i, read for each entry stored.
inline void warmflag(const ctx &c, int32_t i) {
    if (i != 0)
        hint(c.mark + (i >> 5));
}

// The two row names of a COLUMNS, RHS or RANGES line (fields 3 and 5),
// when the line is there to be warmed.
template <class F> inline void rownames(const char *p, F warm) {
    if (p) {
        warm(p + 14);
        warm(p + 39);
    }
}

// The row names of lines k + 1 to k + 3, in each form of the row table; p2
// and p3 may be null. A chained table takes three steps, one on each line.
inline void rowschained(const ctx &c, const char *p1, const char *p2, const char *p3) {
    rownames(p1, [&c](const char *n) { warmflag(c, warm3(c.rows, n)); });
    rownames(p2, [&c](const char *n) { warm2(c.rows, n); });
    rownames(p3, [&c](const char *n) { warm1(c.rows, n); });
}

// A sealed table needs two steps, taken on lines k + 3 and k + 2: the
// names and entry numbers asked for have two records' time to arrive.
inline void rowssealed(const ctx &c, const char *p2, const char *p3) {
    rownames(p2, [&c](const char *n) { sealed2(c.rows, n); });
    rownames(p3, [&c](const char *n) { sealed1(c.rows, n); });
}

// Bytes of a line that must stand in the buffer for it to be warmed: up to
// the end of name3.
constexpr std::size_t need = 47;

// Start of the line after the one at p, or null when p's line does not end
// in the buffer.
inline const unsigned char *after(const source &s, const unsigned char *p) {
    const unsigned char *nl = findlf(p, s.buf + s.end);
    return nl ? nl + 1 : nullptr;
}

// The line at p when its first 47 bytes stand in the buffer, or null.
inline const char *whole(const source &s, const unsigned char *p) {
    return p && p + need <= s.buf + s.end ? reinterpret_cast<const char *>(p) : nullptr;
}

void lookahead(ctx &c) {
    source &s = c.src;
    if (s.pos + need > s.end)
        return;
    // Lines k + 1 to k + 3; the starts of k + 2 and k + 3 are kept for the
    // next record, and for the line search of nextline.
    const unsigned char *l1 = s.buf + s.pos;
    if (!s.next1)
        s.next1 = after(s, l1);
    if (s.next1 && !s.next2)
        s.next2 = after(s, s.next1);
    const char *p1 = reinterpret_cast<const char *>(l1);
    const char *p2 = whole(s, s.next1);
    const char *p3 = p2 ? whole(s, s.next2) : nullptr;
    switch (s.ahead) {
    case aheadrows:
        if (p3)
            warm1(c.rows, p3 + 4);
        break;
    case aheadmatrix:
        // The row table is sealed when ROWS ends, if it has many rows.
        if (c.rows.sealed)
            rowssealed(c, p2, p3);
        else
            rowschained(c, p1, p2, p3);
        if (p3 && std::memcmp(p2 + 4, p3 + 4, 8) != 0)
            warm1(c.cols, p3 + 4); // where a new column is inserted
        break;
    case aheadbounds:
        warm3(c.cols, p1 + 14);
        if (p2)
            warm2(c.cols, p2 + 14);
        if (p3)
            warm1(c.cols, p3 + 14);
        break;
    case aheadquad:
        warm3(c.cols, p1 + 4);
        warmflag(c, warm3(c.cols, p1 + 14));
        warmflag(c, warm3(c.cols, p1 + 39));
        if (p2) {
            warm2(c.cols, p2 + 4);
            warm2(c.cols, p2 + 14);
            warm2(c.cols, p2 + 39);
        }
        if (p3) {
            warm1(c.cols, p3 + 4);
            warm1(c.cols, p3 + 14);
            warm1(c.cols, p3 + 39);
        }
        break;
    default: break;
    }
}

} // namespace

bool cutrecord(const char *img, record &rec) {
    marks m = scan(img);
    // c: column of the first "*" in a searched column, 65 when there is none.
    uint64_t st = m.star & searched;
    int c = st ? std::countr_zero(st) + 1 : 65;
    if (c <= 3)
        return false; // a comment line
    uint64_t before = c == 65 ? ~uint64_t{0} : (uint64_t{1} << (c - 1)) - 1;
    if ((m.nonblank & before) == 0)
        return false; // blank before the comment (or entirely)
    // A field is taken only when it ends before column c.
    std::memcpy(rec.code, img, 3);
    if (c > 12)
        std::memcpy(rec.name1, img + 4, 8);
    else
        std::memset(rec.name1, ' ', 8);
    if (c > 22)
        std::memcpy(rec.name2, img + 14, 8);
    else
        std::memset(rec.name2, ' ', 8);
    rec.value1 = c > 36 ? readnum(img + 24) : 0.0;
    if (c > 47)
        std::memcpy(rec.name3, img + 39, 8);
    else
        std::memset(rec.name3, ' ', 8);
    rec.value2 = c > 61 ? readnum(img + 49) : 0.0;
    return true;
}

void namerec(ctx &c) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(c.src, text, len) != 1)
            break;
        char img[80];
        image(img, sizeof img, text, len);
        if (std::memchr(img, '*', 4))
            continue; // a comment
        if (std::memcmp(img, "NAME", 4) == 0)
            return;
        break;
    }
    fail(c, "FATAL : NAME  RECORD NOT FOUND");
}

bool readrec(ctx &c) {
    const source &s = c.src;
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(c.src, text, len) != 1) {
            fail(c, "Wrong MPS file");
            return false;
        }
        // 64 bytes can be read at a line kept in s.line (80 bytes) or at
        // one that stands at least 64 bytes before the end of the data.
        bool wide = text == s.line || text + 64 <= s.buf + s.end;
        alignas(16) char img[64];
        image64(img, text, len, wide);
        if (cutrecord(img, c.rec)) {
            if (c.rec.code[0] != ' ')
                c.src.ahead = aheadof(c, c.rec.code);
            if (c.src.ahead != aheadnone)
                lookahead(c);
            return true;
        }
    }
}

} // namespace mps
