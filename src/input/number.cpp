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
#include <charconv>
#include <cstdint>

#include "reader.h"

namespace mps {

namespace {

constexpr double exact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

} // namespace

double readnum(const char *field) {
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
    int digits = 0;    // digits of the mantissa
    int sig = 0;       // digits from the first non-zero one on
    int frac = 0;      // digits after the point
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

} // namespace mps
