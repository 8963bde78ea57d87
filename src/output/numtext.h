// numtext.h - the text the writer gives a number: the shortest text that
// reads back to the same double (shortest.h), and for a 12-column field of
// the fixed layout the shortest text of those digits that fits it.
//
// Every text is read back by the number rule to the same double: the rule
// is correctly rounded for the texts these functions write (a mantissa of
// digits with at most one point, an exponent letter e, a minus sign where
// one belongs), and the digits are the shortest that round to the double.
// A number below the 10^-308 place (a subnormal double) has no such text:
// the rule reads it as 0.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>

#include "shortest.h"

namespace mps {

// Width of a value field of the fixed layout.
constexpr int fieldwidth = 12;

// Whether finite v has a text that reads back to it.
inline bool writable(double v) { return std::isfinite(v) && (v == 0 || std::fabs(v) >= 1e-308); }

namespace detail {

// The decimal exponent as the shortest text: "-5", "16".
inline char *exponent(char *p, int e) { return std::to_chars(p, p + 8, e).ptr; }

} // namespace detail

// The text of v for a 12-column field at p (shortestmax characters of
// room); its length, or 0 when no text of 12 characters reads back to v.
// The shortest text when it fits; otherwise the same digits in the
// shortest of: d.ddde-x (no plus sign, no leading zero in the exponent),
// dddde-x (the mantissa a whole number), .000ddd (no zero before the point).
inline int fieldtext(char *p, double v) {
    const char *e = shortest(p, v);
    if (e - p <= fieldwidth)
        return static_cast<int>(e - p);
    // The digits and the exponent of the shortest scientific text.
    char s[shortestmax];
    const char *se = std::to_chars(s, s + sizeof s, v, std::chars_format::scientific).ptr;
    const char *q = s;
    const bool neg = *q == '-';
    q += neg;
    char digits[20];
    int k = 0;
    for (; q < se && *q != 'e'; ++q)
        if (*q != '.')
            digits[k++] = *q;
    int x = 0;
    std::from_chars(q + 1 + (q[1] == '+'), se, x); // d.ddd times 10^x
    char best[40], cand[40];
    int bestlen = 0;
    auto consider = [&](int n) {
        if (n <= fieldwidth && (bestlen == 0 || n < bestlen)) {
            std::memcpy(best, cand, static_cast<std::size_t>(n));
            bestlen = n;
        }
    };
    // d.ddde-x
    {
        char *c = cand;
        if (neg)
            *c++ = '-';
        *c++ = digits[0];
        if (k > 1) {
            *c++ = '.';
            std::memcpy(c, digits + 1, static_cast<std::size_t>(k - 1));
            c += k - 1;
        }
        *c++ = 'e';
        c = detail::exponent(c, x);
        consider(static_cast<int>(c - cand));
    }
    // dddde-x
    if (k > 1) {
        char *c = cand;
        if (neg)
            *c++ = '-';
        std::memcpy(c, digits, static_cast<std::size_t>(k));
        c += k;
        *c++ = 'e';
        c = detail::exponent(c, x - (k - 1));
        consider(static_cast<int>(c - cand));
    }
    // .000ddd
    if (x < 0 && -x - 1 + k + 2 <= fieldwidth) {
        char *c = cand;
        if (neg)
            *c++ = '-';
        *c++ = '.';
        for (int z = 0; z < -x - 1; ++z)
            *c++ = '0';
        std::memcpy(c, digits, static_cast<std::size_t>(k));
        c += k;
        consider(static_cast<int>(c - cand));
    }
    if (bestlen > 0)
        std::memcpy(p, best, static_cast<std::size_t>(bestlen));
    return bestlen;
}

} // namespace mps
