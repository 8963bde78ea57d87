// reasons.cpp - what failed, from the message and the state of the pass.
//
// The message says which of the routine's failures it was; the state says
// more: where the file ended, where and how a gzip stream stopped being
// sound, which capacity ran out, which header was read as data before the
// read failed (a section in the wrong place, a second quadratic section).
#include <cstring>

#include "core/extras.h"
#include "core/message.h"
#include "core/messages.h"
#include "input/gzip.h"
#include "reasons.h"

namespace mps {

namespace {

bool says(const ctx &c, const char *text) { return std::memcmp(c.msg, text, std::strlen(text)) == 0; }

// The section keyword of a header's first three characters.
const char *keyword(const char *code) {
    static constexpr const char *words[][2] = {
        {"NAM", "NAME"},     {"ROW", "ROWS"},       {"COL", "COLUMNS"},  {"RHS", "RHS"},
        {"RAN", "RANGES"},   {"BOU", "BOUNDS"},     {"QUA", "QUADOBJ"},  {"QMA", "QMATRIX"},
        {"QSE", "QSECTION"}, {"END", "ENDATA"},     {"OBJ", "OBJSENSE"}, {"SOS", "SOS"},
        {"QCM", "QCMATRIX"}, {"IND", "INDICATORS"}, {"CSE", "CSECTION"},
    };
    for (const auto &w : words)
        if (std::memcmp(code, w[0], 3) == 0)
            return w[1];
    return nullptr;
}

// A header read as data before the read failed: a section out of its
// place, which may be why it failed.
void headerreason(ctx &c, int64_t line, const char *what) {
    const char *kw = keyword(c.m.header);
    const char *in = c.m.headerin;
    const long long at = static_cast<long long>(c.m.headerline);
    if (kw && std::strcmp(in, "COLUMNS") == 0 &&
        (std::strcmp(kw, "RANGES") == 0 || std::strcmp(kw, "BOUNDS") == 0 || std::strcmp(kw, "ENDATA") == 0 ||
         std::strcmp(kw, "QUADOBJ") == 0))
        reason(
            c, line,
            "no RHS section: the %s header at line %lld follows COLUMNS and was read as a record of it; %s",
            kw, at, what);
    else if (kw && std::strcmp(in, "QUADOBJ") == 0 && c.m.header[0] == 'Q')
        reason(c, line,
               "%s after QUADOBJ: a second quadratic section (line %lld) read as records of the first; %s",
               kw, at, what);
    else if (kw)
        reason(c, line, "%s header at line %lld in the %s section, where it opens nothing, read as data; %s",
               kw, at, in, what);
    else
        reason(c, line, "header '%.3s' at line %lld in the %s section, read as data; %s", c.m.header, at, in,
               what);
}

// Where a read of the lines stopped: the end of the file or of a gzip
// stream, or a read error.
void endreason(ctx &c, int64_t line) {
    const source &s = c.src;
    const long long at = static_cast<long long>(s.gzat);
    if (s.gzfault == gzearly) {
        reason(c, line, "the gzip stream ends early, at byte %lld, in the %s section", at, c.m.section);
    } else if (s.gzfault == gzcorrupt) {
        reason(c, line, "the gzip stream is corrupt at byte %lld, in the %s section", at, c.m.section);
    } else if (s.gzfault == gztrailing) {
        reason(c, line, "bytes that are no gzip member follow the gzip stream, at byte %lld", at);
    } else if (s.failed) {
        reason(c, line, "a read error after %lld bytes, in the %s section", static_cast<long long>(s.rawread),
               c.m.section);
    } else if (c.m.headerline) {
        char what[80];
        std::snprintf(what, sizeof what, "the file then ends before ENDATA, in the %s section", c.m.section);
        headerreason(c, line, what);
    } else {
        reason(c, line, "the file ends before ENDATA, in the %s section", c.m.section);
    }
}

// The first column whose upper bound is below its lower one.
void boundsreason(ctx &c, int64_t line) {
    for (int32_t j = 1; j <= *c.a.ncols; ++j)
        if (!(c.a.upper[j - 1] >= c.a.lower[j - 1])) {
            reason(c, line, "column %d has upper bound %.17g below its lower bound %.17g", j,
                   c.a.upper[j - 1], c.a.lower[j - 1]);
            return;
        }
    reason(c, line, "a column's upper bound is below its lower bound");
}

} // namespace

void givereason(ctx &c, int64_t line) {
    if (!c.m.x || c.m.x->reason[0] != '\0')
        return;
    if (*c.status == -2) {
        reason(c, 0, "working storage could not be reserved");
        return;
    }
    if (says(c, msgs::wrongfile)) {
        endreason(c, line);
    } else if (says(c, msgs::notfound)) {
        reason(c, 0, "the file can't be opened");
    } else if (says(c, msgs::negative)) {
        reason(c, 0, "a negative capacity");
    } else if (says(c, msgs::noname)) {
        reason(c, line, "no NAME record: the file ends before one");
    } else if (says(c, msgs::norows)) {
        reason(c, line, "no ROWS header after the NAME record");
    } else if (says(c, msgs::noobjective)) {
        reason(c, line, "no N row in ROWS: the file names no objective row");
    } else if (says(c, msgs::manyfcols)) {
        reason(c, line, "the F rows' columns need more than maxcols (%d) columns", c.maxcols);
    } else if (says(c, msgs::manyfnz)) {
        reason(c, line, "the F rows' entries need more than maxnz (%d) entries", c.maxnz);
    } else if (says(c, msgs::manyqnz)) {
        reason(c, line, "the quadratic entries need more than maxnz (%d) entries", c.maxnz);
    } else if (says(c, msgs::manyrows)) {
        reason(c, line, "more rows than maxrows (%d)", c.maxrows);
    } else if (says(c, msgs::manycols)) {
        reason(c, line, "more columns than maxcols (%d)", c.maxcols);
    } else if (says(c, msgs::manynz)) {
        reason(c, line, "more matrix entries than maxnz (%d)", c.maxnz);
    } else if (says(c, msgs::badbounds)) {
        boundsreason(c, line);
    } else if (says(c, msgs::badsense)) {
        reason(c, line, "an OBJSENSE section that names no sense (MIN or MAX)");
    } else if (says(c, msgs::freetoolong)) {
        reason(c, line, "a free-format line whose fields do not fit in the read buffer");
    } else if (says(c, msgs::freefields)) {
        reason(c, line, "a free-format record of the %s section with a number of fields it does not take",
               c.m.section);
    } else if (says(c, msgs::freenumber)) {
        reason(c, line, "a free-format field where a number must stand is no number");
    } else if (says(c, msgs::freelongname)) {
        reason(c, line, "a name longer than 255 characters");
    } else if (says(c, msgs::freenostore)) {
        reason(c, line, "names longer than 8 characters, and no name storage given for them");
    } else if (c.m.headerline) {
        headerreason(c, line, "then the read failed");
    } else if (says(c, msgs::qcolorder)) {
        reason(c, line, "a QUADOBJ column given after a later column");
    } else {
        char text[msglen + 1];
        std::memcpy(text, c.msg, msglen);
        int n = msglen;
        while (n > 0 && text[n - 1] == ' ')
            --n;
        text[n] = '\0';
        reason(c, line, "%s", text);
    }
}

} // namespace mps
