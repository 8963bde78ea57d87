// shortest.h - a finite double as the shortest text that reads back to the
// same double: the text std::to_chars(first, last, value) gives, which is
// the shorter of the fixed and the exponent form, the fixed one on a tie.
//
// Two kinds of number, the most common in MPS files, have a quicker way to
// the same text:
//   - a whole number below 10^5 in magnitude: its digits (the exponent form
//     takes five characters or more);
//   - a number of at most 9 decimals from 0.1 up to below 10^5 in
//     magnitude: the decimal d = m / 10^k (k at most 9, m without trailing
//     zero) whose nearest double it is. d has at most 14 significant digits,
//     and two decimals of at most 15 digits never share their nearest
//     double, so no shorter digit string reads back to it; written in fixed
//     form it takes fewer characters than in exponent form (one more than
//     its digits, against four more at least).
// Every other number goes to std::to_chars.
#ifndef MPSINP_OUTPUT_SHORTEST_H
#define MPSINP_OUTPUT_SHORTEST_H

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace mps {

// Characters that shortest() may write: a sign, 17 digits, a point and an
// exponent take 24 at most.
constexpr std::size_t shortestmax = 32;

namespace detail {

// d = m / 10^k as above, or nullptr when v is no such number.
inline char *decimal(char *p, double v) {
    const double a = v < 0 ? -v : v;
    if (!(a >= 0.1 && a < 1e5))
        return nullptr;
    const double m = std::nearbyint(a * 1e9);
    if (m / 1e9 != a) // both exact: the division rounds d once
        return nullptr;
    auto u = static_cast<uint64_t>(m); // below 10^14
    int k = 9;
    uint64_t scale = 1000000000;
    while (k > 0 && u % 10 == 0) {
        u /= 10;
        scale /= 10;
        --k;
    }
    if (k == 0)
        return nullptr; // a whole number: not this way
    if (v < 0)
        *p++ = '-';
    p = std::to_chars(p, p + 8, u / scale).ptr;
    *p++ = '.';
    uint64_t f = u % scale;
    for (char *q = p + k; q > p;) {
        *--q = static_cast<char>('0' + f % 10);
        f /= 10;
    }
    return p + k;
}

} // namespace detail

// Writes finite v at p (shortestmax characters at most); returns the end.
inline char *shortest(char *p, double v) {
    if (v > -1e5 && v < 1e5) {
        const auto i = static_cast<int32_t>(v);
        if (i == v && (i != 0 || !std::signbit(v))) // -0 keeps its sign below
            return std::to_chars(p, p + shortestmax, i).ptr;
        if (char *q = detail::decimal(p, v))
            return q;
    }
    return std::to_chars(p, p + shortestmax, v).ptr;
}

} // namespace mps

#endif // MPSINP_OUTPUT_SHORTEST_H
