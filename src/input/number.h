// number.h - the number rule for a 12-character numeric field (number.cpp),
// and for a field of any length without blanks (a free-format field).
#pragma once

#include <cstddef>

namespace mps {

// The value of the 12 characters at field.
double readnum(const char *field);

// Whether the 12 characters at field, which readnum reads as 0.0, say
// something else: no number at all (such as 1.O7 or 1,5), or a number
// whose digits stand beyond the places the rule reads.
bool notzero(const char *field);

// The same rule without the fast path for the common shapes: what readnum
// must give for every field.
double readnumbyrule(const char *field);

// The n characters at p, none a blank: false when the rule reads no number
// from them (it would read 0.0 for "anything else"); otherwise v is what
// the rule gives for them, correctly rounded whatever their length.
// readable16: the 16 bytes at p can be read, whatever n.
bool readfield(const char *p, std::size_t n, double &v, bool readable16 = false);

} // namespace mps
