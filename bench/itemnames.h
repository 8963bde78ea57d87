// itemnames.h - the names the generator writes, shared with the chain-length
// tool so that both see the same names.
#pragma once

#include <cstdint>
#include <cstring>

namespace bench {

// Writes the decimal digits of v at p, returns their count.
inline int digits(char *p, uint64_t v) {
    char t[24];
    int k = 0;
    do {
        t[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < k; ++i)
        p[i] = t[k - 1 - i];
    return k;
}

// The name of item k into p, padded to 8 with blanks: the letter and
// either 7 digits, zero-filled (long style), or the digits of k (short).
inline void name(char *p, char letter, bool longstyle, uint64_t k) {
    std::memset(p, ' ', 8);
    p[0] = letter;
    if (longstyle) {
        for (int i = 7; i >= 1; --i) {
            p[i] = static_cast<char>('0' + k % 10);
            k /= 10;
        }
    } else {
        digits(p + 1, k);
    }
}

} // namespace bench
