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

#include "reader.h"

namespace mps {

namespace {

constexpr double exact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isdigit(char ch) { return ch >= '0' && ch <= '9'; }

// m * 10^e10, correctly rounded; m has at most 12 digits.
double scale(bool neg, uint64_t m, int64_t e10) {
    double v;
    if (e10 >= 0 && e10 <= 22) {
        // m and 10^e10 are exact doubles: one rounding.
        v = static_cast<double>(m) * exact10[e10];
    } else if (e10 < 0 && e10 >= -22) {
        v = static_cast<double>(m) / exact10[-e10];
    } else {
        char buf[48];
        auto r = std::to_chars(buf, buf + 20, m);
        char *p = r.ptr;
        *p++ = 'e';
        p = std::to_chars(p, buf + sizeof buf, e10).ptr;
        auto res = std::from_chars(buf, p, v);
        if (res.ec != std::errc())
            return 0.0; // beyond the largest double
    }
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

// The classes of the 12 characters of a field, one bit per column.
struct classes {
    unsigned digit, blank, point, sign, letter; // letter: E, D or Q, either case
};

inline classes classify(const unsigned char *f) {
    classes c{0, 0, 0, 0, 0};
#ifdef __SSE2__
    uint64_t lo8;
    uint32_t hi4;
    std::memcpy(&lo8, f, 8);
    std::memcpy(&hi4, f + 8, 4);
    __m128i v = _mm_set_epi64x(static_cast<long long>(hi4), static_cast<long long>(lo8));
    __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    __m128i isd = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
    auto bitsof = [](__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)) & 0xfffu; };
    c.digit = bitsof(isd);
    c.blank = bitsof(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    c.point = bitsof(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
    c.sign =
        bitsof(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('+'))));
    __m128i low = _mm_or_si128(v, _mm_set1_epi8(0x20)); // E, D, Q to lower case
    c.letter = bitsof(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(low, _mm_set1_epi8('e')), _mm_cmpeq_epi8(low, _mm_set1_epi8('d'))),
        _mm_cmpeq_epi8(low, _mm_set1_epi8('q'))));
#else
    for (int k = 0; k < 12; ++k) {
        unsigned ch = f[k];
        c.digit |= static_cast<unsigned>(ch - '0' < 10u) << k;
        c.blank |= static_cast<unsigned>(ch == ' ') << k;
        c.point |= static_cast<unsigned>(ch == '.') << k;
        c.sign |= static_cast<unsigned>(ch == '-' || ch == '+') << k;
        unsigned low = ch | 0x20;
        c.letter |= static_cast<unsigned>(low == 'e' || low == 'd' || low == 'q') << k;
    }
#endif
    return c;
}

constexpr uint64_t pow10u[] = {1, 10, 100, 1000, 10000};

// The digits of columns 4g+1 .. 4g+4 as a number, and their count.
inline uint64_t group(const unsigned char *f, unsigned digit, int g, int &count) {
    uint64_t v = 0;
    int n = 0;
    for (int k = 4 * g; k < 4 * g + 4; ++k) {
        // all ones for a digit, zero otherwise: no branch on the character
        uint64_t d = 0 - static_cast<uint64_t>((digit >> k) & 1u);
        v = v * (1 + (9 & d)) + (static_cast<uint64_t>(f[k] - '0') & d);
        n += static_cast<int>(d & 1);
    }
    count = n;
    return v;
}

// The digits of the columns in digit, at most 12 of them, as a number.
inline uint64_t mantissa(const unsigned char *f, unsigned digit) {
    int n1, n2, n3;
    uint64_t g1 = group(f, digit, 0, n1);
    uint64_t g2 = group(f, digit, 1, n2);
    uint64_t g3 = group(f, digit, 2, n3);
    return (g1 * pow10u[n2] + g2) * pow10u[n3] + g3;
}

} // namespace

// The number rule. The common shapes are recognised from the classes of the
// 12 characters at once and converted without branching on each character:
// blanks around an optional sign and digits with at most one point, and the
// same followed by an exponent letter, an optional sign and 1 to 3 digits,
// when the power of ten keeps the conversion one exact operation. Everything
// else, and everything unusual, goes to the whole rule.
double readnum(const char *field) {
    const unsigned char *f = reinterpret_cast<const unsigned char *>(field);
    classes c = classify(f);
    unsigned nb = ~c.blank & 0xfffu; // the non-blank columns
    if (nb == 0)
        return 0.0;
    int lo = std::countr_zero(nb);
    int hi = 31 - std::countl_zero(nb);
    unsigned run = nb >> lo;
    if ((run & (run + 1)) != 0) // a blank between the characters
        return general(field);
    if ((c.point & (c.point - 1)) != 0) // two points
        return general(field);
    bool neg = (c.sign >> lo & 1u) != 0 && f[lo] == '-';
    if ((c.sign & ~(1u << lo)) == 0 && (c.digit | c.point | c.sign) == nb) {
        // No exponent. Only digits follow the point, so their count is the
        // distance from the point to the last column: at most 11. With m of
        // at most 12 digits, the division is one exact operation on exact
        // operands.
        if (c.digit == 0)
            return general(field);
        int frac = c.point ? hi - std::countr_zero(c.point) : 0;
        double v = static_cast<double>(mantissa(f, c.digit)) / exact10[frac];
        return neg ? -v : v;
    }
    // An exponent: one letter at ep, the mantissa before it, an optional
    // sign right after it, then 1 to 3 digits to the last column.
    unsigned letter = c.letter & nb;
    if (letter == 0 || (letter & (letter - 1)) != 0)
        return general(field);
    int ep = std::countr_zero(letter);
    if (ep == lo || ep == hi) // no mantissa, or a letter followed by blanks
        return general(field);
    unsigned mant = nb & ((1u << ep) - 1);
    unsigned expo = nb & ~((2u << ep) - 1);
    unsigned esign = c.sign & (2u << ep);
    unsigned edigit = c.digit & expo;
    int ndig = hi - ep - (esign ? 1 : 0);
    if ((c.sign & ~((1u << lo) | (2u << ep))) != 0 || (c.point & ~mant) != 0 ||
        ((c.digit | c.point | c.sign) & mant) != mant || (c.digit & mant) == 0 || (edigit | esign) != expo ||
        ndig < 1 || ndig > 3)
        return general(field);
    int e = 0;
    for (int k = hi - 2; k <= hi; ++k) { // the last three columns
        int d = -static_cast<int>((edigit >> k) & 1u);
        e = e * (1 + (9 & d)) + ((f[k] - '0') & d);
    }
    int frac = c.point ? ep - 1 - std::countr_zero(c.point) : 0;
    int e10 = (esign && f[ep + 1] == '-' ? -e : e) - frac;
    if (e10 < -22 || e10 > 22)
        return general(field);
    // m has at most 11 digits and |e10| <= 22: the first significant digit
    // stands well inside the 10^-308 .. 10^308 places, and m and 10^|e10|
    // are exact doubles, so one multiplication or division rounds correctly.
    double m = static_cast<double>(mantissa(f, c.digit & mant));
    double v = e10 >= 0 ? m * exact10[e10] : m / exact10[-e10];
    return neg ? -v : v;
}

} // namespace mps
