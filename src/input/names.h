// names.h - hashed tables of 8-character names.
//
// A name is packed into two 32-bit words (characters 1-4 and 5-8, first
// character in the lowest byte), so two names are equal exactly when both
// words are. Entry i keeps its words at names[2i-2] and names[2i-1], side
// by side on an 8-byte boundary, so a chain step reads one aligned 64-bit
// place that never straddles two cache lines. There are as many buckets as
// entries; each chain runs from the newest entry to the oldest, so a name
// entered twice is found under its later number.
#pragma once

#include <cstdint>

#include "entry/context.h"

namespace mps {

// Packs name into w1, w2 and gives its bucket, 1 to n (n > 0).
int32_t packhash(const char *name, int32_t n, uint32_t &w1, uint32_t &w2);

// Enters name as entry i (1 <= i <= t.n); no test for an equal name.
void addname(nametab &t, int32_t i, const char *name);

// Entry number of name, or 0 when the table has no such name.
int32_t lookup(const nametab &t, const char *name);

// Hints for a look-up or insertion soon to come, given in this order for
// the same name some time apart; they change nothing. warm1 asks for the
// bucket head of name to be brought into the cache. warm2 reads that head
// and asks for the first entry of the chain, its packed words and its link.
// warm3 reads that entry and asks for the second entry of the chain, which
// lookup compares together with the first; it gives the likely answer: the
// first entry when it holds the name, otherwise the second (0 for none).
// The caller may then warm the entry's own data.
void warm1(const nametab &t, const char *name);
void warm2(const nametab &t, const char *name);
int32_t warm3(const nametab &t, const char *name);

} // namespace mps
