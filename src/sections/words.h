// words.h - the records of the later sections that are read as words
// (SOS, CSECTION, INDICATORS): a number in a word, and a column or row
// named by one.
#pragma once

#include "core/extras.h"
#include "core/lookups.h"
#include "input/number.h"

namespace mps {

// The number in word w; def when w is empty. A word that is no number
// reads as 0 with a note, as a value field does.
inline double wordnumber(ctx &c, name w, double def) {
    if (w.len == 0)
        return def;
    double v = 0.0;
    if (!readfield(w.at, static_cast<std::size_t>(w.len), v)) {
        note(c, MPSINP_NOTE_BADNUMBER);
        return 0.0;
    }
    return v;
}

// The entry of table t named by word w; 0, with a note, for a name it does
// not hold.
inline int32_t wordentry(ctx &c, const nametab &t, name w) {
    const int32_t k = w.len > 0 && w.len <= 255 ? lookup(t, w) : 0;
    if (k == 0)
        note(c, MPSINP_NOTE_UNKNOWNNAME);
    return k;
}

} // namespace mps
