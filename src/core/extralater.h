// extralater.h - what the peers' model's later sections give in the
// second reading routine's extra (mpsinp.h): quadratic rows, SOS sets,
// cones and indicator constraints, and the reason of a call they stop.
// Every write of those members goes through here. Nothing here is reached
// on the routine's model: its grammar has no edge to those sections.
#pragma once

#include <cstring>

#include "extras.h"
#include "message.h"
#include "messages.h"

namespace mps {

// Status -1, text placed as the message, and the reason: the parts one
// after another, as far as they fit.
inline void refuse(ctx &c, const char *text, const char *a, const char *b = "", const char *d = "") {
    fail(c, text);
    reason(c, c.src.lines, "%s%s%s", a, b, d);
}

// Whether a group of the extra is wanted: all its arrays are given.
inline bool wantqc(const mpsinp_extra &x) {
    return x.qcrow && x.qcstart && x.qcrowind && x.qccolind && x.qcvalue;
}
inline bool wantsos(const mpsinp_extra &x) {
    return x.sostype && x.sospriority && x.sosstart && x.sosmember && x.sosweight;
}
inline bool wantcones(const mpsinp_extra &x) {
    return x.conetype && x.coneparam && x.conestart && x.conemember;
}
inline bool wantind(const mpsinp_extra &x) { return x.indrow && x.indcol && x.indvalue; }

// A capacity of a wanted group that can't hold one more: the call stops.
inline bool roomfor(ctx &c, bool want, int64_t have, int32_t cap, const char *what) {
    if (!want || have < cap)
        return true;
    refuse(c, msgs::manylater, "more ", what, " than the extra's capacity holds");
    return false;
}

// The end of the column names, once the F columns have theirs: names read
// later (SOS sets, cones) follow them in the name storage.
inline void closecolnames(ctx &c) {
    if (!c.m.names)
        return;
    c.m.x->colnames[*c.a.ncols] = c.m.x->namelen;
    c.m.namesafter = true;
}

// Stores name n (trailing blanks removed) and its offsets: from at[0], up
// to at[1].
inline void latername(ctx &c, int64_t *at, name n) {
    if (!c.m.names || !at)
        return;
    mpsinp_extra &x = *c.m.x;
    at[0] = x.namelen;
    appendname(x, trimmed(n));
    at[1] = x.namelen;
}

// Before a read on the peers' model: every wanted group starts empty,
// its first start 0.
inline void startlater(mpsinp_extra &x) {
    if (wantqc(x))
        x.qcstart[0] = 0;
    if (wantsos(x))
        x.sosstart[0] = 0;
    if (wantcones(x))
        x.conestart[0] = 0;
}

// A quadratic row k for row i, its entries starting where the last ended.
inline bool startqcrow(ctx &c, int32_t i) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantqc(x);
    if (!roomfor(c, want, x.nqcrows, x.maxqcrows, "quadratic rows"))
        return false;
    if (want) {
        x.qcrow[x.nqcrows] = i;
        x.qcstart[x.nqcrows] = x.nqcnz;
        x.qcstart[x.nqcrows + 1] = x.nqcnz;
    }
    ++x.nqcrows;
    return true;
}

// Entry (i, j) = v of the last quadratic row.
inline bool qcentry(ctx &c, int32_t i, int32_t j, double v) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantqc(x);
    if (!roomfor(c, want, x.nqcnz, x.maxqcnz, "quadratic-row entries"))
        return false;
    if (want) {
        x.qcrowind[x.nqcnz] = i;
        x.qccolind[x.nqcnz] = j;
        x.qcvalue[x.nqcnz] = v;
        x.qcstart[x.nqcrows] = x.nqcnz + 1;
    }
    ++x.nqcnz;
    return true;
}

// SOS set k of type t (1 or 2) named n, with its priority.
inline bool startsos(ctx &c, int8_t t, name n, int32_t priority) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantsos(x);
    if (!roomfor(c, want, x.nsos, x.maxsos, "SOS sets"))
        return false;
    if (want) {
        x.sostype[x.nsos] = t;
        x.sospriority[x.nsos] = priority;
        x.sosstart[x.nsos] = x.nsosnz;
        x.sosstart[x.nsos + 1] = x.nsosnz;
    }
    latername(c, want && x.sosnames ? x.sosnames + 2 * int64_t{x.nsos} : nullptr, n);
    ++x.nsos;
    return true;
}

// A member of the last SOS set: column j with weight w.
inline bool sosmember(ctx &c, int32_t j, double w) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantsos(x);
    if (!roomfor(c, want, x.nsosnz, x.maxsosnz, "SOS members"))
        return false;
    if (want) {
        x.sosmember[x.nsosnz] = j;
        x.sosweight[x.nsosnz] = w;
        x.sosstart[x.nsos] = x.nsosnz + 1;
    }
    ++x.nsosnz;
    return true;
}

// Cone k of type t (MPSINP_CONE_) named n, with parameter p.
inline bool startcone(ctx &c, int8_t t, name n, double p) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantcones(x);
    if (!roomfor(c, want, x.ncones, x.maxcones, "cones"))
        return false;
    if (want) {
        x.conetype[x.ncones] = t;
        x.coneparam[x.ncones] = p;
        x.conestart[x.ncones] = x.nconenz;
        x.conestart[x.ncones + 1] = x.nconenz;
    }
    latername(c, want && x.conenames ? x.conenames + 2 * int64_t{x.ncones} : nullptr, n);
    ++x.ncones;
    return true;
}

// A member of the last cone: column j.
inline bool conemember(ctx &c, int32_t j) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantcones(x);
    if (!roomfor(c, want, x.nconenz, x.maxconenz, "cone members"))
        return false;
    if (want) {
        x.conemember[x.nconenz] = j;
        x.conestart[x.ncones] = x.nconenz + 1;
    }
    ++x.nconenz;
    return true;
}

// Indicator constraint: row i holds when column j is v (0 or 1).
inline bool indicator(ctx &c, int32_t i, int32_t j, int8_t v) {
    mpsinp_extra &x = *c.m.x;
    const bool want = wantind(x);
    if (!roomfor(c, want, x.nind, x.maxind, "indicator constraints"))
        return false;
    if (want) {
        x.indrow[x.nind] = i;
        x.indcol[x.nind] = j;
        x.indvalue[x.nind] = v;
    }
    ++x.nind;
    return true;
}

} // namespace mps
