// number.cpp - the number rule for a 12-character numeric field.
//
// Blanks are ignored wherever they stand. What remains must be an optional
// sign, a mantissa of digits with at most one decimal point and at least one
// digit, and an optional exponent: a letter E, D or Q (either case) with an
// optional sign and digits, or a sign directly after the mantissa with
// digits. An exponent letter followed only by blanks means exponent 0,
// unless the letter stands in the last column. Anything else reads 0.0, and
// so does a number whose first significant digit stands above the 10^308
// place or below the 10^-308 place. A value beyond the largest double at the
// 10^308 place reads 0.0 as well. Readable numbers are correctly rounded.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "simd.h"

#include "hot.h"
#include "number.h"

namespace mps {

namespace {

constexpr double exact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isdigit(char ch) { return ch >= '0' && ch <= '9'; }

// m * 10^e10 for |e10| <= 22, with the sign; m has at most 12 digits. One
// operation of the floating-point unit: a multiplication, or a division.
inline double exact(uint64_t m, int e10, bool neg) {
    // m and 10^|e10| are exact doubles, so one multiplication or division
    // rounds correctly, and the first significant digit stands well inside
    // the readable places.
    const double x = static_cast<double>(m);
    const double v = e10 >= 0 ? x * exact10[e10] : x / exact10[-e10];
    return neg ? -v : v;
}

// m * 10^e10, correctly rounded; m has at most 12 digits.
double scale(bool neg, uint64_t m, int64_t e10) {
    if (e10 >= -22 && e10 <= 22)
        return exact(m, static_cast<int>(e10), neg);
    char buf[48];
    auto r = std::to_chars(buf, buf + 20, m);
    char *p = r.ptr;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, e10).ptr;
    double v;
    auto res = std::from_chars(buf, p, v);
    if (res.ec != std::errc())
        return 0.0; // beyond the largest double
    return neg ? -v : v;
}

// The whole rule, character by character: blanks anywhere, every exponent
// form, every limit. The fast path below must give what this gives.
double byrule(const char *field) {
    // Gather the non-blank characters with their columns.
    char s[12];
    int col[12];
    int n = 0;
    for (int k = 0; k < 12; ++k) {
        if (field[k] != ' ') {
            s[n] = field[k];
            col[n] = k;
            ++n;
        }
    }
    if (n == 0)
        return 0.0;

    int k = 0;
    bool neg = false;
    if (s[k] == '+' || s[k] == '-')
        neg = s[k++] == '-';

    // Mantissa: digits with at most one point, at least one digit.
    uint64_t m = 0;
    int digits = 0; // digits of the mantissa
    int sig = 0;    // digits from the first non-zero one on
    int frac = 0;   // digits after the point
    bool point = false;
    for (; k < n; ++k) {
        char ch = s[k];
        if (isdigit(ch)) {
            m = m * 10 + static_cast<uint64_t>(ch - '0');
            ++digits;
            if (m != 0)
                ++sig;
            if (point)
                ++frac;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0;

    // Exponent.
    int64_t exp = 0;
    if (k < n) {
        char ch = s[k];
        bool letter = ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd' || ch == 'Q' || ch == 'q';
        if (!letter && ch != '+' && ch != '-')
            return 0.0;
        if (letter) {
            if (k + 1 == n) // the letter is followed by blanks only
                return col[k] == 11 ? 0.0 : (m == 0 ? (neg ? -0.0 : 0.0) : scale(neg, m, -frac));
            ++k;
        }
        bool eneg = false;
        if (s[k] == '+' || s[k] == '-')
            eneg = s[k++] == '-';
        if (k == n)
            return 0.0; // a sign without digits
        for (; k < n; ++k) {
            if (!isdigit(s[k]))
                return 0.0;
            exp = exp * 10 + (s[k] - '0');
        }
        if (eneg)
            exp = -exp;
        if (exp > INT32_MAX || exp < INT32_MIN)
            return 0.0;
    }

    if (m == 0)
        return neg ? -0.0 : 0.0;
    int64_t e10 = exp - frac;
    int64_t place = e10 + sig - 1; // power of ten of the first significant digit
    if (place > 308 || place < -308)
        return 0.0;
    return scale(neg, m, e10);
}

// --- The fast path ---------------------------------------------------------
//
// The conversion: m * 10^q for m < 10^12 and -33 <= q <= 33, without a
// division. m is shifted until its top bit is bit 63 (m' = m * 2^n) and
// multiplied by a 64-bit mantissa T of 10^q; the upper word h of the
// 128-bit product, halved so that it converts as a signed integer, is
// converted to double (rounded to nearest, as every conversion and
// operation of the floating-point unit), and scaled by a power of two with
// the sign, which is exact.
//
// T is 10^q * 2^(63 - L), L = floor(log2 10^q), rounded down: T* is that
// real number, 2^63 <= T* < 2^64, and T = floor(T*). For 0 <= q <= 27,
// T* = 5^q * 2^(63 - floor(log2 5^q)) is an integer (5^27 < 2^63), so
// T = T*; for the other q T* is not an integer and T < T* < T + 1.
//
// Why the result is correctly rounded. The true product P* = m' * T* and
// the computed one P = m' * T satisfy P <= P* < P + m' < P + 2^64, with
// 2^126 <= P* < 2^128; so P* / 2^64 lies in [h, h + 2). The value is
// P* * 2^(L - 63 - n), a power of two times P*, so the doubles near it are
// those near P*, scaled. Counted in units of 2^64, the doubles in
// [2^127, 2^128) are the multiples of 2^11 and the points half-way between
// them 2^10 modulo 2^11; in [2^126, 2^127) the multiples of 2^10, half-way
// 2^9 modulo 2^10; across 2^127 the nearest half-way points are far away
// (2^127 - 2^73 and 2^127 + 2^74). R = h >> 1 is converted, rounded to
// nearest: that gives the double nearest to P* unless (a) a half-way point
// lies in [P, P*], which needs one at h or h + 1, or (b) R itself is
// half-way, when the conversion breaks the tie to even though P* may lie
// above it. In the upper range (a) and (b) take h = 1023 to 1025 modulo
// 2048, that is R = 511 or 512 modulo 1024; in the lower range h = 511 to
// 513 modulo 1024. So near (R in the upper range, h in the lower) is 511
// to 513 modulo 1024 in every such case. An exact result is none of them:
// near is 0 modulo 1024 then, or 1023 where P is a little below P*. About
// one product in 340 is; for |q| <= 22 it is converted by the
// floating-point operation of exact(), which is correctly rounded by
// itself, for the other q by the whole rule.
//
// Every result lies between 10^-33 and 10^45, so the scale and the result
// are normal doubles; m = 0 gives h = 0, no case for the fallback, and a
// zero with the sign.

// 10^q for q = -33 to 33 (a number with an exponent of -21 to 35 has its q
// in this range wherever it stands in the field): T, and the exponent
// field of the scale that takes R to the value for n = 0, that is of
// 2^(L + 2). Worked out at compile time in two 64-bit words.
struct powers {
    static constexpr int lo = -33, hi = 33;
    uint64_t mant[hi - lo + 1];
    int32_t field[hi - lo + 1];
    constexpr powers() : mant{}, field{} {
        for (int q = lo; q <= hi; ++q) {
            uint64_t f1 = 0, f0 = 1; // 5^|q| = f1 * 2^64 + f0
            for (int k = 0; k < (q < 0 ? -q : q); ++k) {
                const uint64_t four = f0 << 2, s = four + f0;
                f1 = f1 * 5 + (f0 >> 62) + (s < four);
                f0 = s;
            }
            int bits = 0; // bit length of 5^|q|
            while (bits < 128 && (bits < 64 ? (f1 != 0 || (f0 >> bits) != 0) : (f1 >> (bits - 64)) != 0))
                ++bits;
            int log2; // floor(log2 10^q)
            uint64_t t;
            if (q >= 0) { // the first 64 bits of 5^q
                t = bits <= 64    ? f0 << (64 - bits)
                    : bits == 128 ? f1
                                  : f1 << (128 - bits) | f0 >> (bits - 64);
                log2 = q + bits - 1;
            } else { // floor(2^(63 + bits) / 5^|q|), one bit at a time
                uint64_t r1 = 0, r0 = 1;
                t = 0;
                for (int k = 0; k < 63 + bits; ++k) {
                    r1 = r1 << 1 | r0 >> 63;
                    r0 <<= 1;
                    t <<= 1;
                    if (r1 > f1 || (r1 == f1 && r0 >= f0)) {
                        r1 = r1 - f1 - (r0 < f0);
                        r0 -= f0;
                        t |= 1;
                    }
                }
                log2 = q - bits;
            }
            mant[q - lo] = t;
            field[q - lo] = 1023 + log2 + 2;
        }
    }
    constexpr uint64_t mantissa(int q) const { return mant[static_cast<unsigned>(q - lo)]; }
    constexpr int32_t scale(int q) const { return field[static_cast<unsigned>(q - lo)]; }
};
constexpr powers pow10;
static_assert(pow10.mantissa(0) == uint64_t{1} << 63 && pow10.scale(0) == 1025);
static_assert(pow10.mantissa(-1) == 0xccccccccccccccccu && pow10.scale(-1) == 1025 - 4);
static_assert(pow10.mantissa(22) == 0x878678326eac9000u && pow10.scale(22) == 1025 + 73);
static_assert(pow10.mantissa(-22) == 0xf1c90080baf72cb1u && pow10.scale(-22) == 1025 - 74);
static_assert(pow10.mantissa(28) == 0x813f3978f8940984u && pow10.scale(28) == 1025 + 93);
static_assert(pow10.mantissa(33) == 0xc5371912364ce305u && pow10.scale(33) == 1025 + 109);
static_assert(pow10.mantissa(-33) == 0xa6274bbdd0fadd61u && pow10.scale(-33) == 1025 - 110);

// Helpers in 64-bit words; 32-bit builds, which have no 128-bit type (the
// test for one stands for the word size), do them in 32-bit words with the
// same results.

// The upper 64 bits of a * b, in 32-bit words from four 32-bit products.
inline uint64_t mulhi(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 u128;
    return static_cast<uint64_t>(static_cast<u128>(a) * b >> 64);
#else
    const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// The leading zeros of x != 0; in 32-bit words without a branch on the
// word that holds the first one, which varies from number to number.
inline int leadingzeros(uint64_t x) {
#ifdef __SIZEOF_INT128__
    return std::countl_zero(x);
#else
    const uint32_t hi = static_cast<uint32_t>(x >> 32), lo = static_cast<uint32_t>(x);
    // hi = 0 counts 31 in hi | 1, so 1 + the zeros of lo are added.
    return std::countl_zero(hi | 1u) + static_cast<int>(hi == 0) * (1 + std::countl_zero(lo | 1u));
#endif
}

// r < 2^63 as a double, rounded to nearest. In 32-bit words (where SSE2
// has no conversion from 64 bits and the compiler would go through the x87
// unit and memory) the high word times 2^32 plus 2^31, and the low word
// less 2^31, are exact, and their sum is rounded once.
inline double todouble(uint64_t r) {
#ifdef __SIZEOF_INT128__
    return static_cast<double>(static_cast<int64_t>(r));
#else
    const double high = static_cast<double>(static_cast<int32_t>(r >> 32)) * 4294967296.0 + 2147483648.0;
    return high + static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(r) ^ 0x80000000u));
#endif
}

// The double whose upper 32 bits are w, the lower ones 0. In 32-bit words
// put together in an SSE2 register: through memory, two 32-bit stores and
// a 64-bit load, the load would wait.
inline double upper(uint32_t w) {
#if !defined(__SIZEOF_INT128__) && MPSINP_SSE2
    return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_slli_epi64(_mm_cvtsi32_si128(static_cast<int>(w)), 32)));
#else
    return std::bit_cast<double>(uint64_t{w} << 32);
#endif
}

// m * 10^q with the sign, correctly rounded; m < 10^12, -33 <= q <= 33.
// The sign is a mask with bit 31 set for a minus sign, or 0 (other bits
// may be set). The field is there for the rare case that the product cannot
// decide.
inline double convert(uint64_t m, int q, uint32_t sign, const char *field) {
    const bool neg = (sign >> 31) != 0;
    const int n = leadingzeros(m | 1u);
    const uint64_t h = mulhi(m << n, pow10.mantissa(q));
    const uint64_t near = h >> (h >> 63);         // R when h >= 2^63, else h
    if (((near - 511) & 0x3ff) <= 2) [[unlikely]] // maybe a half-way point in reach
        return q >= -22 && q <= 22 ? exact(m, q, neg) : byrule(field);
    return todouble(h >> 1) * upper((sign & 0x80000000u) | static_cast<uint32_t>(pow10.scale(q) - n) << 20);
}

// The 12 characters of a field, classified: one bit per column for each
// class, and with SSE2 the bytes, the bytes less '0' and a mask of the
// digit bytes, kept for the conversion. The plus sign, which the plain
// numbers of most files do without, and the exponent letters are found
// only for the fields that are not plain numbers with a minus sign or none.
struct classes {
    unsigned nonblank, digit, point, minus;
#if MPSINP_SSE2
    __m128i v, d, isd;
#else
    uint64_t low, high; // a byte of class bits per column, columns 0-7 and 8-11
#endif
};

#if MPSINP_SSE2
// upto[k]: the bytes of the columns before column k (0-based) all ones.
struct uptotable {
    alignas(16) unsigned char m[17][16];
    constexpr uptotable() : m{} {
        for (int k = 0; k <= 16; ++k)
            for (int j = 0; j < 16; ++j)
                m[k][j] = j < k ? 0xff : 0;
    }
};
constexpr uptotable upto;

inline __m128i before(int k) {
    return _mm_load_si128(reinterpret_cast<const __m128i *>(upto.m[static_cast<unsigned>(k)]));
}

// The bytes after the 12th are zeros: no class but blank takes them.
inline unsigned bitsof(__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)); }
#endif

#if !MPSINP_SSE2
// Without SSE2 a table gives each character a byte of class bits, and
// multiplies gather one bit of eight bytes into a mask.
enum : int { digitbit, blankbit, pointbit, minusbit, plusbit, letterbit };

struct classtable {
    unsigned char bits[256];
    constexpr classtable() : bits{} {
        mark("0123456789", digitbit);
        mark(" ", blankbit);
        mark(".", pointbit);
        mark("-", minusbit);
        mark("+", plusbit);
        mark("EeDdQq", letterbit);
    }
    constexpr void mark(const char *chars, int bit) {
        for (; *chars; ++chars)
            bits[static_cast<unsigned char>(*chars)] = static_cast<unsigned char>(1 << bit);
    }
};
constexpr classtable classof;

// Bit k of the result: class bit b of column k. The product adds the bit
// of byte k, moved to the bottom of its byte, into bit 56 + k.
inline unsigned gather(uint64_t bytes, int b) {
    const uint64_t ones = 0x0101010101010101u;
    return static_cast<unsigned>(((bytes >> b) & ones) * 0x0102040810204080u >> 56);
}

inline unsigned columns(const classes &c, int b) { return gather(c.low, b) | gather(c.high, b) << 8; }
#endif

#if MPSINP_SSE2
// The classes of the 12 characters in the first bytes of v, its last 4
// bytes zeros.
inline classes classify(__m128i v) {
    classes c;
    c.v = v;
    c.d = _mm_sub_epi8(c.v, _mm_set1_epi8('0'));
    c.isd = _mm_cmpeq_epi8(_mm_min_epu8(c.d, _mm_set1_epi8(9)), c.d);
    c.nonblank = ~bitsof(_mm_cmpeq_epi8(c.v, _mm_set1_epi8(' '))) & 0xfffu;
    c.digit = bitsof(c.isd);
    c.point = bitsof(_mm_cmpeq_epi8(c.v, _mm_set1_epi8('.')));
    c.minus = bitsof(_mm_cmpeq_epi8(c.v, _mm_set1_epi8('-')));
    return c;
}
#endif

inline classes classify(const unsigned char *f) {
#if MPSINP_SSE2
    uint32_t hi4;
    std::memcpy(&hi4, f + 8, 4);
    return classify(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(f)),
                                       _mm_cvtsi32_si128(static_cast<int>(hi4))));
#else
    classes c;
    c.low = c.high = 0;
    for (int k = 0; k < 8; ++k)
        c.low |= uint64_t{classof.bits[f[k]]} << (8 * k);
    for (int k = 8; k < 12; ++k)
        c.high |= uint64_t{classof.bits[f[k]]} << (8 * (k - 8));
    c.nonblank = ~columns(c, blankbit) & 0xfffu;
    c.digit = columns(c, digitbit);
    c.point = columns(c, pointbit);
    c.minus = columns(c, minusbit);
    return c;
#endif
}

// The plus signs, one bit per column.
inline unsigned pluses(const classes &c) {
#if MPSINP_SSE2
    return bitsof(_mm_cmpeq_epi8(c.v, _mm_set1_epi8('+')));
#else
    return columns(c, plusbit);
#endif
}

// The exponent letters E, D and Q, either case, one bit per column.
inline unsigned letters(const unsigned char *f, const classes &c) {
#if MPSINP_SSE2
    (void)f;
    const __m128i low = _mm_or_si128(c.v, _mm_set1_epi8(0x20));
    return bitsof(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(low, _mm_set1_epi8('e')), _mm_cmpeq_epi8(low, _mm_set1_epi8('d'))),
        _mm_cmpeq_epi8(low, _mm_set1_epi8('q'))));
#else
    (void)f;
    return columns(c, letterbit);
#endif
}

#if !MPSINP_SSE2
// The value of 8 digits, one per byte (0 to 9), the first in the lowest
// byte: pairs, then quadruples, then the whole, each step one multiply.
inline uint64_t digits8(uint64_t v) {
    v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
    v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
    return (v * 10000 + (v >> 32)) & 0xffffffffu;
}

inline uint32_t digits4(uint32_t v) {
    v = (v * 10 + (v >> 8)) & 0x00ff00ffu;
    return (v * 100 + (v >> 16)) & 0xffffu;
}
#endif

// The 12 characters as one 12-digit number: the digits count (when cut,
// those of the columns before column end only), every other column counts
// as a 0, and the digits after column point move one column to the left,
// into its place.
template <bool cut> inline uint64_t digits12(const unsigned char *f, const classes &c, int end, int point) {
#if MPSINP_SSE2
    (void)f;
    __m128i d = _mm_and_si128(c.d, c.isd);
    if (cut)
        d = _mm_and_si128(d, before(end));
    const __m128i b = before(point);
    d = _mm_or_si128(_mm_and_si128(b, d), _mm_srli_si128(_mm_andnot_si128(b, d), 1));
    // Pairs of digits in 16-bit lanes, then fours in 32-bit lanes, then
    // the first eight and the last four side by side. A lane of two digits
    // a (the first column) and b is a + 256 b; times 10 * 256 + 1 it is
    // a + 256 (10 a + b) modulo 2^16, the pair's value in the upper byte.
    const __m128i two = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(10 * 256 + 1)), 8);
    const __m128i four = _mm_madd_epi16(two, _mm_set1_epi32(1 << 16 | 100));
    const __m128i parts =
        _mm_madd_epi16(_mm_packs_epi32(four, four), _mm_set_epi16(0, 0, 0, 0, 0, 1, 1, 10000));
#ifdef __x86_64__
    const uint64_t both = static_cast<uint64_t>(_mm_cvtsi128_si64(parts));
    return (both & 0xffffffffu) * 10000 + (both >> 32);
#else
    const uint32_t eight = static_cast<uint32_t>(_mm_cvtsi128_si32(parts));
    const uint32_t last4 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parts, 4)));
    return uint64_t{eight} * 10000 + last4;
#endif
#else
    unsigned char d[13];
    for (int k = 0; k < 12; ++k)
        d[k] = static_cast<unsigned char>(k < end && (c.digit >> k & 1u) ? f[k] - '0' : 0);
    d[12] = 0;
    for (int k = point; k < 12; ++k)
        d[k] = d[k + 1];
    uint64_t lo8 = 0;
    uint32_t hi4 = 0;
    for (int k = 7; k >= 0; --k)
        lo8 = lo8 << 8 | d[k];
    for (int k = 11; k >= 8; --k)
        hi4 = hi4 << 8 | d[k];
    return digits8(lo8) * 10000 + digits4(hi4);
#endif
}

// A digit's value, 0 for any other character.
inline int digitor0(unsigned char ch) {
    const unsigned d = ch - unsigned{'0'};
    return static_cast<int>(d & (0u - static_cast<unsigned>(d <= 9)));
}

// 1 when the mask x is 0, else 0.
inline unsigned iszero(unsigned x) { return (x - 1) >> 31; }

// 0 for blanks around an optional sign (one of those in sign) and digits
// with at most one point, at least one digit. Each term is 0 for these:
// blanks inside; anything but digits, a point and a sign in the first
// column; a second point; no digit.
inline unsigned notplain(const classes &c, unsigned sign, unsigned first, unsigned end) {
    const unsigned nb = c.nonblank;
    return (end & nb) | (nb ^ (c.digit | c.point | (sign & first))) | (c.point & (c.point - 1)) |
           iszero(c.digit);
}

// The value of such a field.
inline double plain(const unsigned char *f, const classes &c, unsigned end, const char *field) {
    const int p = std::countr_zero(c.point | end);
    return convert(digits12<false>(f, c, 12, p), p - 12, 0u - c.minus, field);
}

// A field that is not a plain number with a minus sign or none: a plain
// number with a plus sign, or one with an exponent letter (an optional
// sign, digits with at most one point and at least one digit, the letter,
// an optional sign and one or two digits, blanks only around it all). The
// whole rule for anything else. Out of line, so that the plain path keeps
// to a few registers; with SSE2 it hands on its classes in registers.
#if MPSINP_SSE2
MPS_HOT [[gnu::noinline]] double withexponent(const char *field, __m128i v, __m128i d, __m128i isd,
                                              unsigned nb0, unsigned digit, unsigned point, unsigned minus) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    classes c;
    c.v = v;
    c.d = d;
    c.isd = isd;
    c.nonblank = nb0;
    c.digit = digit;
    c.point = point;
    c.minus = minus;
#else
[[gnu::noinline]] double withexponent(const char *field) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    const classes c = classify(f);
#endif
    const unsigned nb = c.nonblank;
    const unsigned first = nb & (0u - nb); // the number's first column
    const unsigned end = nb + first;       // the column after the number's last
    const unsigned sign = c.minus | pluses(c);
    const unsigned letter = letters(f, c);
    if (letter == 0) // a plain number with a plus sign, or another shape
        return notplain(c, sign, first, end) != 0 ? byrule(field) : plain(f, c, end, field);
    const unsigned last = end >> 1;
    const int ep = std::countr_zero(letter);
    const unsigned epbit = 1u << ep, mant = epbit - 1; // the letter; the mantissa's columns
    const unsigned esign = sign & epbit << 1;          // a sign after the letter
    // What the columns must hold: digits, a point in the mantissa, a sign
    // in its first column and after the letter, the letter.
    const unsigned expected = c.digit | (c.point & mant) | (sign & first) | esign | epbit;
    // Each term is 0 for the shapes above: blanks inside; other characters;
    // no digit in the mantissa; a second point; no digit at the end, three
    // digits in the exponent.
    const unsigned bad = (end & nb) | (nb ^ expected) | iszero(c.digit & mant) | (c.point & (c.point - 1)) |
                         (last & ~c.digit) | (c.digit & ~mant & last >> 2);
    if (bad != 0)
        return byrule(field);
    // The last two columns, the first of them maybe the letter or the sign.
    const int hi = std::bit_width(nb | 1u) - 1; // 2 to 11, the last column
    const int e = 10 * digitor0(f[hi - 1]) + (f[hi] - '0');
    const int eneg = (c.minus & esign) != 0;
    const int p = std::countr_zero(c.point | epbit); // the point, or the letter
    const int q = ((e ^ -eneg) + eneg) + p - 12;
    if (q < powers::lo || q > powers::hi)
        return byrule(field);
    return convert(digits12<true>(f, c, ep, p), q, 0u - (c.minus & first), field);
}

} // namespace

double readnumbyrule(const char *field) { return byrule(field); }

// The number rule. The common shapes are recognised from the classes of the
// 12 characters at once and converted without a branch on any character:
// blank fields and plain numbers with a minus sign or none here, those with
// a plus sign and numbers with an exponent letter in withexponent();
// everything else goes to the whole rule.
//
// The conversion reads the mantissa's digits as one 12-digit number M, the
// columns outside the mantissa counting as zeros and the digits after the
// point moved into its place. The units digit of the mantissa then stands
// in the column before p (the point's column; without a point the column
// after the mantissa), so the value is M * 10^(exp - 12 + p).
namespace {

// The rule for the 12 characters at field, classified in c.
inline double readclassified(const classes &c, const char *field) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    const unsigned nb = c.nonblank;
    if (nb == 0) // blank fields come in runs: the field of a record that has no value
        return 0.0;
    const unsigned first = nb & (0u - nb);
    const unsigned end = nb + first;           // the column after the number's last
    if (notplain(c, c.minus, first, end) != 0) // also a plain number with a plus sign
#if MPSINP_SSE2
        return withexponent(field, c.v, c.d, c.isd, nb, c.digit, c.point, c.minus);
#else
        return withexponent(field);
#endif
    return plain(f, c, end, field);
}

} // namespace

MPS_HOT double readnum(const char *field) {
    return readclassified(classify(reinterpret_cast<const unsigned char *>(field)), field);
}

// --- Fields of any length --------------------------------------------------
//
// A free-format field holds no blank, and may be longer than 12
// characters. Its form is checked as byrule checks it; a field of at most
// 11 characters then reads as the 12-character field it starts (no
// exponent letter can stand in the last column), a longer one by the same
// rule in full: its significant digits, as many as decide the rounding of
// a double (a tail of more is replaced by one digit that stands for
// whether any of it is not zero), go to from_chars with the exponent.

namespace {

// The form of the rule: sign, mantissa, exponent. On success gives where
// the mantissa's digits and the exponent stand.
struct form {
    bool neg = false;
    std::size_t mfrom = 0, mto = 0; // the mantissa, point included
    int64_t exp = 0;
    bool expbig = false; // the exponent's digits run past int32
};

bool parseform(const char *p, std::size_t n, form &f) {
    std::size_t k = 0;
    if (k < n && (p[k] == '+' || p[k] == '-'))
        f.neg = p[k++] == '-';
    f.mfrom = k;
    int digits = 0;
    bool point = false;
    for (; k < n; ++k) {
        if (isdigit(p[k]))
            ++digits;
        else if (p[k] == '.' && !point)
            point = true;
        else
            break;
    }
    f.mto = k;
    if (digits == 0)
        return false;
    if (k == n)
        return true;
    const char ch = p[k];
    const bool letter = ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd' || ch == 'Q' || ch == 'q';
    if (!letter && ch != '+' && ch != '-')
        return false;
    if (letter && ++k == n)
        return true; // exponent 0
    bool eneg = false;
    if (p[k] == '+' || p[k] == '-')
        eneg = p[k++] == '-';
    if (k == n)
        return false;
    for (; k < n; ++k) {
        if (!isdigit(p[k]))
            return false;
        if (f.exp <= INT32_MAX)
            f.exp = f.exp * 10 + (p[k] - '0');
    }
    if (f.exp > INT32_MAX)
        f.expbig = true;
    if (eneg)
        f.exp = -f.exp;
    return true;
}

// Whether the n characters at p have the rule's form: for a field read as
// 0.0, which may be a zero or no number at all.
[[gnu::noinline]] bool isform(const char *p, std::size_t n) {
    form f;
    return parseform(p, n, f);
}

// readfield for the fields that can't be read in place: out of line, so
// that the in-place path keeps a small frame.
[[gnu::noinline]] bool readwhole(const char *p, std::size_t n, double &v) {
    if (n > 0 && n < 12) {
        // The rule gives anything that is no number 0.0: only a 0.0 needs
        // its form checked.
        char field[12];
        std::memcpy(field, p, n);
        std::memset(field + n, ' ', 12 - n);
        v = readnum(field);
        return v != 0.0 || isform(p, n);
    }
    form f;
    if (n == 0 || !parseform(p, n, f))
        return false;
    if (f.expbig) {
        v = 0.0; // an exponent past int32 reads 0.0
        return true;
    }
    // The significant digits and the power of ten of the last one kept.
    constexpr int keep = 800;
    char buf[keep + 40];
    int nd = 0;
    bool sticky = false;
    int64_t e10 = f.exp; // the value is digits * 10^e10
    bool point = false;
    for (std::size_t k = f.mfrom; k < f.mto; ++k) {
        const char ch = p[k];
        if (ch == '.') {
            point = true;
            continue;
        }
        if (point)
            --e10;
        if (nd == 0 && ch == '0')
            continue; // a leading zero
        if (nd < keep) {
            buf[nd++] = ch;
        } else {
            ++e10; // a digit dropped stands one place further
            sticky |= ch != '0';
        }
    }
    if (nd == 0) {
        v = f.neg ? -0.0 : 0.0;
        return true;
    }
    if (sticky) {
        buf[nd++] = '1';
        --e10;
    }
    const int64_t place = e10 + nd - 1; // power of ten of the first significant digit
    if (place > 308 || place < -308) {
        v = 0.0;
        return true;
    }
    char *q = buf + nd;
    *q++ = 'e';
    q = std::to_chars(q, buf + sizeof buf, e10).ptr;
    double x;
    if (std::from_chars(buf, q, x).ec != std::errc()) {
        v = 0.0; // beyond the largest double
        return true;
    }
    v = f.neg ? -x : x;
    return true;
}

} // namespace

bool notzero(const char *field) {
    char s[12];
    std::size_t n = 0;
    for (int k = 0; k < 12; ++k)
        if (field[k] != ' ')
            s[n++] = field[k];
    if (n == 0)
        return false; // blank: 0.0 as the file says
    form f;
    if (!parseform(s, n, f))
        return true;
    for (std::size_t k = f.mfrom; k < f.mto; ++k)
        if (s[k] >= '1' && s[k] <= '9')
            return true; // beyond the readable places
    return false;
}

bool readfield(const char *p, std::size_t n, double &v, bool readable16) {
#if MPSINP_SSE2
    // A field of up to 12 characters whose 16 bytes can be read: the 12
    // columns in a register, blanks after the field, without a copy that a
    // load of the columns would have to wait for. A field of 12 that ends in
    // an exponent letter reads by readwhole (the fixed rule reads 0.0 for a
    // letter in the last column).
    if (readable16 && n > 0 && n <= 12 && (n < 12 || isdigit(p[11]) || p[11] == '.')) {
        const __m128i keep = before(static_cast<int>(n));
        const __m128i blanks = _mm_and_si128(_mm_set1_epi8(' '), before(12));
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i col = _mm_or_si128(_mm_and_si128(keep, raw), _mm_andnot_si128(keep, blanks));
        alignas(16) char field[16]; // for the rare shapes that read the field itself
        _mm_store_si128(reinterpret_cast<__m128i *>(field), col);
        v = readclassified(classify(col), field);
        return v != 0.0 || isform(p, n);
    }
#else
    (void)readable16;
#endif
    return readwhole(p, n, v);
}

} // namespace mps
