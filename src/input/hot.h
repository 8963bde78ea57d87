// hot.h - marks the procedures that every record of a file read by the
// fixed layout goes through (the record reader, the number rule, the
// matrix entries), so that the compiler lays their code out together,
// apart from the rest of the library: the loop over the records then runs
// in a few pages of code, however large the library grows around it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define MPS_HOT [[gnu::hot]]
#else
#define MPS_HOT
#endif
