// bounds.cpp - the BOUNDS section: one bound per record, of the set named by
// the first data record. Later records overwrite earlier ones.
//
//   type  lower                       upper
//   UP    unchanged                   v; infinity if v >= 1e16
//   BV    unchanged                   as UP
//   LO    v; -infinity if v <= -1e16  unchanged
//   FX    v                           v
//   MI    -infinity                   0.0
//   FR    -infinity                   infinity
//   PL    unchanged                   infinity
//
// The peers' model (the second reading routine's MPSINP_MODEL_PEERS) reads
// the types as the peers' readers do: MI leaves the upper bound as it is;
// BV is [0, 1] and integer; LI and UI give the lower and the upper bound and
// make the column integer; SC and SI give the upper bound (infinite without
// a value) of a semi-continuous or semi-integer column. A record that gives
// a side of a column's bounds that an earlier one gave is passed over as a
// whole, the first one standing. An integer column that no record names is
// [0, 1] (startvalues and frows.cpp).
#include "core/marks.h"
#include "input/names.h"
#include "sections.h"

namespace mps {

namespace {

// The bound types, and which side of the bounds each gives.
enum btype { bup, bbv, blo, bfx, bmi, bfr, bpl, bli, bui, bsc, bsi, bnone };
constexpr unsigned lowerside = 1, upperside = 2;

btype boundtype(const record &r) {
    static constexpr const char *codes[] = {" UP", " BV", " LO", " FX", " MI", " FR",
                                            " PL", " LI", " UI", " SC", " SI"};
    for (int k = 0; k < bnone; ++k)
        if (iscode(r, codes[k]))
            return static_cast<btype>(k);
    return bnone;
}

constexpr unsigned sides(btype t) {
    switch (t) {
    case blo:
    case bmi:
    case bli: return lowerside;
    case bfx:
    case bfr: return lowerside | upperside;
    default: return upperside;
    }
}

// What a bound record tells beyond the bounds in the routine's model: the
// column is bounded by the file; BV makes it a binary column, LI and UI an
// integer one; the types this reader does not apply are noted.
void boundkind(ctx &c, int32_t j, const record &r, btype t) {
    int8_t kind = MPSINP_KIND_BOUNDED;
    switch (t) {
    case bbv:
        kind |= MPSINP_KIND_INTEGER | MPSINP_KIND_BINARY;
        if (r.value1 == 0.0)
            note(c, MPSINP_NOTE_BOUNDTYPE); // no value: the upper bound 0 is applied
        break;
    case bli:
    case bui:
        kind |= MPSINP_KIND_INTEGER;
        note(c, MPSINP_NOTE_BOUNDTYPE);
        break;
    case bmi: note(c, MPSINP_NOTE_MIBOUND); break;
    case bsc:
    case bsi: note(c, MPSINP_NOTE_BOUNDTYPE); break; // not applied
    default: break;
    }
    setkind(c, j, kind);
}

// Whether the record gives a value in field 4: the free cutter says; in the
// fixed layout its columns are not blank.
bool hasvalue(const ctx &c, const record &r) {
    if (c.form == ctx::cutting::free)
        return r.value1 != 0.0 || r.given;
    for (std::size_t col = layout::value1.start; col < static_cast<std::size_t>(layout::value1.end()); ++col)
        if (col < r.textlen && r.text[col] != ' ')
            return true;
    return false;
}

// The peers' model of one record for column j.
void peersbound(ctx &c, int32_t j, const record &r, btype t) {
    const double inf = c.inf, v = r.value1;
    double &lo = c.a.lower[j - 1];
    double &up = c.a.upper[j - 1];
    // The flags of the sides given: bit j and bit ncols + 1 + j.
    const int32_t upbit = *c.a.ncols + 1 + j;
    const bool given =
        ((sides(t) & lowerside) && marked(c.mark, j)) || ((sides(t) & upperside) && marked(c.mark, upbit));
    if (given) {
        note(c, MPSINP_NOTE_DUPLICATE); // the first stands
        return;
    }
    if (sides(t) & lowerside)
        setmark(c.mark, j);
    if (sides(t) & upperside)
        setmark(c.mark, upbit);
    if (isbinarydefault(up))
        up = inf; // named by a bound: no longer [0, 1] by default
    int8_t kind = MPSINP_KIND_BOUNDED;
    switch (t) {
    case bup: up = v >= inftol ? inf : v; break;
    case blo: lo = v <= -inftol ? -inf : v; break;
    case bfx: lo = up = v; break;
    case bmi:
        lo = -inf;
        note(c, MPSINP_NOTE_MIBOUND);
        break;
    case bfr:
        lo = -inf;
        up = inf;
        break;
    case bpl: up = inf; break;
    case bbv:
        up = 1.0;
        kind |= MPSINP_KIND_INTEGER | MPSINP_KIND_BINARY;
        break;
    case bli:
        lo = v <= -inftol ? -inf : v;
        kind |= MPSINP_KIND_INTEGER;
        break;
    case bui:
        up = v >= inftol ? inf : v;
        kind |= MPSINP_KIND_INTEGER;
        break;
    case bsc:
    case bsi: {
        up = !hasvalue(c, r) || v >= inftol ? inf : v;
        const bool integer = t == bsi || (c.m.x->colkind && (c.m.x->colkind[j - 1] & MPSINP_KIND_INTEGER));
        kind |= integer ? MPSINP_KIND_SEMIINT : MPSINP_KIND_SEMICONT;
        break;
    }
    case bnone: break;
    }
    setkind(c, j, kind);
}

// The words of the mark table that the sides' flags of ncols columns take.
int32_t sidewords(const ctx &c) { return (2 * *c.a.ncols + 2) / 32 + 1; }

} // namespace

bool bounds(ctx &c) {
    c.ahead = worthwarming({.find = &c.cols, .fields = inname2});
    const double inf = c.inf;
    if (peers(c))
        std::memset(c.mark, 0, static_cast<std::size_t>(sidewords(c)) * sizeof *c.mark);
    for (found next; (next = nextdata(c)) != sectionend;) {
        if (next == readfailed)
            return false;
        record &r = c.rec;
        // field 2: set name
        if (!inset(c, c.bndset, r))
            continue;
        // field 3: column name
        int32_t j = lookup(c.cols, r.field3);
        if (j == 0) {
            if (!blankname(r.field3))
                unknownname(c, r.field3, false);
            continue;
        }
        const btype t = c.m.x ? boundtype(r) : bnone;
        if (c.m.x) {
            if (t == bnone) {
                note(c, MPSINP_NOTE_BADBOUND); // nothing applied
                if (!peers(c))
                    setkind(c, j, MPSINP_KIND_BOUNDED);
                continue;
            }
            if (r.value1 == 0.0 && t != bmi && t != bfr && t != bpl)
                valuefield(c, 0);
            if (peers(c)) {
                peersbound(c, j, r, t);
                continue;
            }
            boundkind(c, j, r, t);
        }
        if (iscode(r, " BV"))
            std::memcpy(r.code, " UP", 3);
        // field 4: the bound
        double v = r.value1;
        double &lo = c.a.lower[j - 1];
        double &up = c.a.upper[j - 1];
        if (iscode(r, " UP")) {
            up = v >= inftol ? inf : v;
        } else if (iscode(r, " LO")) {
            lo = v <= -inftol ? -inf : v;
        } else if (iscode(r, " FX")) {
            lo = v;
            up = v;
        } else if (iscode(r, " MI")) {
            lo = -inf;
            up = 0.0;
        } else if (iscode(r, " FR")) {
            lo = -inf;
            up = inf;
        } else if (iscode(r, " PL")) {
            up = inf;
        }
    }
    if (peers(c)) // the flags left clear for the quadratic section
        std::memset(c.mark, 0, static_cast<std::size_t>(sidewords(c)) * sizeof *c.mark);
    return true;
}

} // namespace mps
