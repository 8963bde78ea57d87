// message.h - the two ways a text goes into the caller's 99-character
// message: placed (positions 1 to n, the rest kept) or written as a whole
// line (items one after another, the rest blank).
#pragma once

#include <cstdint>
#include <cstring>

#include "state.h"

namespace mps {

constexpr int msglen = MPSINP_TEXTLEN;

// Places text into positions 1 to strlen(text); the other positions keep
// what they held.
inline void place(ctx &c, const char *text) { std::memcpy(c.msg, text, std::strlen(text)); }

// Places text and sets status to -1: the common way a section fails.
inline void fail(ctx &c, const char *text) {
    place(c, text);
    *c.status = -1;
}

// Builds a written line: items one after another from position 1.
struct line {
    char buf[msglen];
    int len = 0;

    line() { std::memset(buf, ' ', sizeof buf); }
    line &text(const char *s) { return put(s, static_cast<int>(std::strlen(s))); }
    // A name with all its characters, trailing blanks included.
    line &name(mps::name n) { return put(n.at, n.len); }
    line &blank() { return put(" ", 1); }
    // A decimal integer right-aligned in 8 positions; a number of more
    // than 8 digits takes the positions it needs.
    line &number(int64_t v);
    // Rewrites the whole of the caller's message.
    void write(ctx &c) const { std::memcpy(c.msg, buf, sizeof buf); }

  private:
    line &put(const char *s, int n) {
        if (n > msglen - len)
            n = msglen - len;
        std::memcpy(buf + len, s, static_cast<std::size_t>(n));
        len += n;
        return *this;
    }
};

inline line &line::number(int64_t v) {
    char digits[24];
    int n = 0;
    bool neg = v < 0;
    uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (neg)
        digits[n++] = '-';
    char field[24];
    int w = n < 8 ? 8 : n;
    std::memset(field, ' ', static_cast<std::size_t>(w));
    for (int k = 0; k < n; ++k)
        field[w - 1 - k] = digits[k];
    return put(field, w);
}

} // namespace mps
