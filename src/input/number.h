// number.h - the number rule for a 12-character numeric field (number.cpp).
#pragma once

namespace mps {

// The value of the 12 characters at field.
double readnum(const char *field);

// The same rule without the fast path for the common shapes: what readnum
// must give for every field.
double readnumbyrule(const char *field);

} // namespace mps
