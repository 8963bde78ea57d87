// shortest.h - a finite double as the shortest text that reads back to the
// same double: the text std::to_chars(first, last, value) gives, which is
// the shorter of the fixed and the exponent form, the fixed one on a tie.
//
// Two kinds of number, the most common in MPS files, have a quicker way to
// the same text:
//   - a whole number below 10^5 in magnitude: its digits (the exponent form
//     takes five characters or more);
//   - a number of at most 9 decimals from 0.001 up to below 10^5 in
//     magnitude: the decimal d = m / 10^k (k at most 9, m without trailing
//     zero) whose nearest double it is. d has at most 14 significant digits,
//     and two decimals of at most 15 digits never share their nearest
//     double, so no shorter digit string reads back to it; written in fixed
//     form it takes no more characters than in exponent form: from 0.1 one
//     more than its digits, below 0.1 ("0.0ddd", "0.00ddd") three or four
//     more, against four more at least in exponent form, five with a point
//     (a tie, one digit below 0.01, is written in fixed form, as
//     std::to_chars breaks it).
// Every other number goes to std::to_chars.
#ifndef MPSINP_OUTPUT_SHORTEST_H
#define MPSINP_OUTPUT_SHORTEST_H

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mps {

// Characters that shortest() may write: a sign, 17 digits, a point and an
// exponent take 24 at most.
constexpr std::size_t shortestmax = 32;

namespace detail {

// The digits of u, at most 20, ending at e; returns where they start.
inline char *digitsbefore(char *e, uint64_t u) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (u >= 100) {
        const auto d = static_cast<unsigned>(u % 100);
        u /= 100;
        e -= 2;
        std::memcpy(e, pairs + 2 * d, 2);
    }
    if (u >= 10) {
        e -= 2;
        std::memcpy(e, pairs + 2 * u, 2);
    } else {
        *--e = static_cast<char>('0' + u);
    }
    return e;
}

// x rounded to the nearest whole number, ties to even, for 0 <= x < 2^52:
// as std::nearbyint in the default rounding mode, without its call where
// double arithmetic is done in double (FLT_EVAL_METHOD 0).
inline double nearestwhole(double x) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    constexpr double big = 4503599627370496.0; // 2^52
    return (x + big) - big;
#else
    return std::nearbyint(x);
#endif
}

// d = m / 10^k as above, or nullptr when v is no such number.
inline char *decimal(char *p, double v) {
    const double a = v < 0 ? -v : v;
    if (!(a >= 0.001 && a < 1e5))
        return nullptr;
    const double m = nearestwhole(a * 1e9);
    if (m / 1e9 != a) // both exact: the division rounds d once
        return nullptr;
    auto u = static_cast<uint64_t>(m); // below 10^14
    // The trailing zeros off, 8, 4, 2 and 1 at a time: each step leaves
    // fewer zeros than it takes, so the four take them all (9 at most).
    int k = 9;
    if (u % 100000000 == 0) {
        u /= 100000000;
        k -= 8;
    }
    if (k >= 4 && u % 10000 == 0) {
        u /= 10000;
        k -= 4;
    }
    if (k >= 2 && u % 100 == 0) {
        u /= 100;
        k -= 2;
    }
    if (k >= 1 && u % 10 == 0) {
        u /= 10;
        k -= 1;
    }
    if (k == 0)
        return nullptr; // a whole number: not this way
    // The digits end 16 bytes before the end of t, so that 16 bytes can
    // be copied from any of them by one fixed-size move (the bytes past
    // the digits land past the text's end, within the room p has).
    char t[40];
    char *const end = t + 24;
    const char *s = digitsbefore(end, u);
    const int n = static_cast<int>(end - s); // digits of u (at most 14), k of them after the point
    if (v < 0)
        *p++ = '-';
    if (n > k) {
        std::memcpy(p, s, 8); // the whole part: at most 5 digits
        p += n - k;
        *p++ = '.';
        std::memcpy(p, s + n - k, 16);
        return p + k;
    }
    *p++ = '0';
    *p++ = '.';
    for (int z = n; z < k; ++z)
        *p++ = '0';
    std::memcpy(p, s, 16);
    return p + n;
}

} // namespace detail

// Writes finite v at p, which has room for shortestmax characters (the
// text takes 24 at most; bytes after it within that room may be written
// too); returns the end.
inline char *shortest(char *p, double v) {
    if (v > -1e5 && v < 1e5) {
        const auto i = static_cast<int32_t>(v);
        if (i == v && (i != 0 || !std::signbit(v))) { // -0 keeps its sign below
            char t[24];
            const char *s =
                detail::digitsbefore(t + 8, static_cast<uint64_t>(i < 0 ? -i : i)); // 5 digits at most
            if (i < 0)
                *p++ = '-';
            std::memcpy(p, s, 8);
            return p + (t + 8 - s);
        }
        if (char *q = detail::decimal(p, v))
            return q;
    }
    return std::to_chars(p, p + shortestmax, v).ptr;
}

} // namespace mps

#endif // MPSINP_OUTPUT_SHORTEST_H
