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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "number.h"

namespace mps {

namespace {

constexpr double exact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isdigit(char ch) { return ch >= '0' && ch <= '9'; }

// m * 10^e10 for |e10| <= 22, with the sign; m has at most 12 digits.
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

// The whole rule: blanks anywhere, every exponent form, every limit.
double general(const char *field) {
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

// The 12 characters of a field, classified: one bit per column for each
// class, and with SSE2 the bytes less '0' and a mask of the digit bytes,
// kept for the conversion.
struct classes {
    unsigned digit, blank, point, sign;
#ifdef __SSE2__
    __m128i v, d, isd;
#endif
};

#ifdef __SSE2__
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

inline __m128i before(int k) { return _mm_load_si128(reinterpret_cast<const __m128i *>(upto.m[k])); }
#endif

inline classes classify(const unsigned char *f) {
    classes c;
#ifdef __SSE2__
    uint64_t lo8;
    uint32_t hi4;
    std::memcpy(&lo8, f, 8);
    std::memcpy(&hi4, f + 8, 4);
    __m128i v = _mm_set_epi64x(static_cast<long long>(hi4), static_cast<long long>(lo8));
    c.v = v;
    c.d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    c.isd = _mm_cmpeq_epi8(_mm_min_epu8(c.d, _mm_set1_epi8(9)), c.d);
    auto bitsof = [](__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)) & 0xfffu; };
    c.digit = bitsof(c.isd);
    c.blank = bitsof(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    c.point = bitsof(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
    c.sign =
        bitsof(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('+'))));
#else
    c.digit = c.blank = c.point = c.sign = 0;
    for (int k = 0; k < 12; ++k) {
        unsigned ch = f[k];
        c.digit |= static_cast<unsigned>(ch - '0' < 10u) << k;
        c.blank |= static_cast<unsigned>(ch == ' ') << k;
        c.point |= static_cast<unsigned>(ch == '.') << k;
        c.sign |= static_cast<unsigned>(ch == '-' || ch == '+') << k;
    }
#endif
    return c;
}

// The exponent letters E, D and Q, either case, one bit per column.
inline unsigned letters(const unsigned char *f, const classes &c) {
#ifdef __SSE2__
    (void)f;
    __m128i low = _mm_or_si128(c.v, _mm_set1_epi8(0x20));
    __m128i is = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(low, _mm_set1_epi8('e')), _mm_cmpeq_epi8(low, _mm_set1_epi8('d'))),
        _mm_cmpeq_epi8(low, _mm_set1_epi8('q')));
    return static_cast<unsigned>(_mm_movemask_epi8(is)) & 0xfffu;
#else
    (void)c;
    unsigned m = 0;
    for (int k = 0; k < 12; ++k) {
        unsigned low = f[k] | 0x20u;
        m |= static_cast<unsigned>(low == 'e' || low == 'd' || low == 'q') << k;
    }
    return m;
#endif
}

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

// The 12 characters as one 12-digit number: the digits of the columns
// before column ep count, every other column counts as a 0; the digits of
// the columns before column point (0 for no point) move one column to the
// right, into the point's place.
inline uint64_t digits12(const unsigned char *f, const classes &c, int ep, int point) {
    uint64_t lo8;
    uint32_t hi4;
#ifdef __SSE2__
    (void)f;
    __m128i d = _mm_and_si128(c.d, _mm_and_si128(c.isd, before(ep)));
    __m128i b = before(point);
    d = _mm_or_si128(_mm_andnot_si128(b, d), _mm_slli_si128(_mm_and_si128(b, d), 1));
#if defined(__x86_64__) || defined(_M_X64)
    lo8 = static_cast<uint64_t>(_mm_cvtsi128_si64(d));
#else
    alignas(16) unsigned char out[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(out), d);
    std::memcpy(&lo8, out, 8);
#endif
    hi4 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(d, 8)));
#else
    unsigned char d[12];
    for (int k = 0; k < 12; ++k)
        d[k] = static_cast<unsigned char>(k < ep && (c.digit >> k & 1u) ? f[k] - '0' : 0);
    for (int k = point; k > 0; --k)
        d[k] = d[k - 1];
    if (point > 0)
        d[0] = 0;
    lo8 = 0;
    hi4 = 0;
    for (int k = 7; k >= 0; --k)
        lo8 = lo8 << 8 | d[k];
    for (int k = 11; k >= 8; --k)
        hi4 = hi4 << 8 | d[k];
#endif
    return digits8(lo8) * 10000 + digits4(hi4);
}

// A number with an exponent letter: an optional sign, digits with at most
// one point, the letter, an optional sign and 1 to 3 digits, blanks only
// around it all. The whole rule for anything else.
double withexponent(const char *field, const classes &c, unsigned nb, int lo, int hi) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    const unsigned letter = letters(f, c) & nb;
    if (letter == 0 || (letter & (letter - 1)) != 0)
        return general(field);
    const int ep = std::countr_zero(letter);
    const unsigned mant = nb & ((1u << ep) - 1);  // before the letter
    const unsigned expo = nb & ~((2u << ep) - 1); // after it
    const unsigned esign = c.sign & expo & (2u << ep);
    const unsigned edigit = c.digit & expo;
    const int ndig = hi - ep - (esign ? 1 : 0);
    const bool bad = ep == lo || (c.point & (c.point - 1)) != 0 || (c.sign & mant & ~(1u << lo)) != 0 ||
                     ((c.digit | c.point | c.sign) & mant) != mant || (c.digit & mant) == 0 ||
                     (edigit | esign) != expo || ndig < 1 || ndig > 3;
    if (bad)
        return general(field);
    int e = 0;
    for (int k = hi - 2; k <= hi; ++k) { // the last three columns
        int d = -static_cast<int>((edigit >> k) & 1u);
        e = e * (1 + (9 & d)) + ((f[k] - '0') & d);
    }
    if (esign && f[ep + 1] == '-')
        e = -e;
    const int point = c.point ? std::countr_zero(c.point) : 0;
    const int units = c.point ? point : 31 - std::countl_zero(mant);
    const int e10 = e - 11 + units;
    if (e10 < -22 || e10 > 22)
        return general(field);
    return exact(digits12(f, c, ep, point), e10, (c.sign >> lo & 1u) != 0 && f[lo] == '-');
}

} // namespace

double fullnum(const char *field) { return general(field); }

// The number rule. The common shapes are recognised from the classes of the
// 12 characters at once and converted without a branch on any character;
// everything else goes to the whole rule.
//
// The conversion reads the mantissa's digits as one 12-digit number M, the
// columns outside the mantissa counting as zeros and the digits before the
// point moved into its place. The units digit of the mantissa then stands
// in column u (the point's, or the mantissa's last), so the value is
// M * 10^(exp - 11 + u).
double readnum(const char *field) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    const classes c = classify(f);
    const unsigned nb = ~c.blank & 0xfffu; // the non-blank columns
    if (nb == 0)
        return 0.0;
    const int lo = std::countr_zero(nb);
    const int hi = 31 - std::countl_zero(nb);
    const unsigned run = nb >> lo;
    if ((run & (run + 1)) != 0) // a blank inside
        return general(field);
    // Without an exponent: an optional sign, then digits with at most one
    // point, at least one digit.
    const bool plain = (c.digit | c.point | c.sign) == nb && (c.sign & ~(1u << lo)) == 0 &&
                       (c.point & (c.point - 1)) == 0 && c.digit != 0;
    if (!plain)
        return withexponent(field, c, nb, lo, hi);
    const int point = c.point ? std::countr_zero(c.point) : 0;
    const int units = c.point ? point : hi;
    return exact(digits12(f, c, 12, point), units - 11, (c.sign & 1u << lo) != 0 && f[lo] == '-');
}

} // namespace mps
