// readother.cpp - the records of a file read in free format, or whose
// layout the first records decide.
//
// Undecided, the reader takes whole lines and cuts each by the fixed
// layout, unless it is one that the fixed layout can't hold as free format
// reads it (needsfree in freecut.h): from that record on the file is read
// in free format. The records of ROWS decide nothing by fitting, since a
// row line of short names reads alike either way; once a number of the
// later data records has fitted, the rest of the file is read by the fixed
// layout at its full speed, each record still checked by the same rule
// (quickly, fitsfixed): one that fails it stops the pass, and the file is
// read again from its start in free format. The free format once taken
// stays.
#include "extras.h"
#include "message.h"
#include "messages.h"
#include "readrec.h"

namespace mps {

namespace {

// Status -1 with the message for what the free cutter found.
bool cutfailed(ctx &c, freecut cut) {
    switch (cut) {
    case freerecord: return true;
    case freeend: nomorelines(c, msgs::wrongfile); return false;
    case freereaderror: nomorelines(c, msgs::wrongfile); return false;
    case freetoolong: fail(c, msgs::freetoolong); return false;
    case freefields: fail(c, msgs::freefields); return false;
    case freenumber: fail(c, msgs::freenumber); return false;
    case freelongname: fail(c, msgs::freelongname); return false;
    }
    return false; // not an outcome of the enumeration
}

bool isdata(const record &r) { return r.code[0] == ' '; }

// A record of the fixed layout that the layout can't hold as free format
// reads it: a note in an explicit fixed read; after the automatic layout
// chose the fixed one, the end of the pass, which is made again in free
// format (run.cpp). False when the pass ends.
bool misfit(ctx &c) {
    if (!c.autoform) {
        note(c, MPSINP_NOTE_OFFFIELD);
        return true;
    }
    if (!c.canrestart) { // free format from this record on
        note(c, MPSINP_NOTE_OFFFIELD);
        c.form = ctx::cutting::free;
        if (!takefreename(c))
            return false;
        if (c.rec.text == c.src.line && c.rec.textlen >= source::keep)
            return cutfailed(c, freetoolong); // only the line's first bytes are kept
        const freecut cut = cutfree(c.rec.text, c.rec.textlen, c.rec, c.lay);
        if (cut == freeend)
            return cutfailed(c, nextfree(c.src, c.rec, c.lay, &c.ahead));
        return cutfailed(c, cut);
    }
    c.restart = true;
    *c.status = -1;
    return false;
}

// The notes of a record that the fixed layout cut: fields cut off by a "*"
// after column 1, which the peers' readers take as data.
inline void cutnotes(ctx &c) {
    if (c.rec.starcut) [[unlikely]] {
        c.rec.starcut = false;
        note(c, MPSINP_NOTE_COMMENTFIELD);
    }
}

// A data line: one that does not start in column 1.
inline bool dataline(const unsigned char *text, std::size_t len) {
    return !(len > 0 && text[0] != ' ' && text[0] != '\t');
}

} // namespace

bool readfixed(ctx &c) {
    bool fits;
    if (!nextchecked(c.src, c.rec, c.ahead, c.lay, fits)) {
        nomorelines(c, msgs::wrongfile);
        return false;
    }
    cutnotes(c);
    if (!fits) [[unlikely]]
        return misfit(c);
    return true;
}

bool countfixed(ctx &c, bool &fits) {
    fits = false;
    if (!nextrecord(c.src, c.rec)) {
        nomorelines(c, msgs::wrongfile);
        return false;
    }
    const record &r = c.rec;
    if (c.checkfit && dataline(r.text, r.textlen)) {
        fits = fitsfixed(r.text, r.textlen, c.lay, readable64at(c.src, r.text));
        if (!fits)
            return misfit(c);
    }
    return true;
}

bool readother(ctx &c) {
    if (c.form == ctx::cutting::free)
        return cutfailed(c, nextfree(c.src, c.rec, c.lay, &c.ahead));
    if (c.form == ctx::cutting::fixed)
        return readfixed(c);
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        const int got = wholeline(c.src, text, len);
        if (got == 0 || got == -1)
            return cutfailed(c, got == 0 ? freeend : freereaderror);
        // The layout is decided by what the fixed columns read of the line,
        // before it is refused as too long for free format: of a line
        // longer than the buffer (squeezed, or refused), its first bytes as
        // the file holds them.
        const bool longline = got == -2 || c.src.squeezed;
        const unsigned char *head = longline ? c.src.line : text;
        const std::size_t headlen = longline ? source::keep : len;
        const bool header = headlen > 0 && head[0] != ' ' && head[0] != '\t';
        if (!header && needsfree(head, headlen, c.lay)) {
            c.form = ctx::cutting::free;
            if (!takefreename(c))
                return false;
            if (got == -2)
                return cutfailed(c, freetoolong);
            const freecut cut = cutfree(text, len, c.rec, c.lay, blocksreadable(c.src, text, len));
            if (cut == freeend)
                return cutfailed(c, nextfree(c.src, c.rec, c.lay, &c.ahead)); // a comment by the free rule
            return cutfailed(c, cut);
        }
        if (got == -2 && skiprest(c.src) != 1)
            return cutfailed(c, freereaderror);
        if (!cutfixed(c.src, c.rec, head, headlen))
            continue; // a comment or blank line
        cutnotes(c);
        // The fixed layout from here on, every record still checked.
        if (isdata(c.rec) && c.lay != freelayout::rows && --c.undecided <= 0)
            c.form = ctx::cutting::fixed;
        return true;
    }
}

} // namespace mps
