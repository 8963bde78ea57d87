// run.cpp - one pass over a file: start-up, the grammar, closing. The
// routine reads with it and the sizing routine counts with it; the steps
// below are the same for both but for the scratch tables and the caller's
// counters, which only a reading pass has.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/extralater.h"
#include "core/extras.h"
#include "core/message.h"
#include "core/messages.h"
#include "input/fileio.h"
#include "machine.h"
#include "reasons.h"
#include "run.h"
#include "sizing.h"
#include "tables.h"

namespace mps {

namespace {

// The path in fname without its leading and trailing blanks; false when
// nothing is left or the text holds a NUL, which no file name can.
bool pathof(const char *fname, char *path) {
    int first = 0, last = msglen;
    while (first < last && fname[first] == ' ')
        ++first;
    while (last > first && fname[last - 1] == ' ')
        --last;
    if (first == last || std::memchr(fname + first, '\0', static_cast<std::size_t>(last - first)))
        return false;
    std::memcpy(path, fname + first, static_cast<std::size_t>(last - first));
    path[last - first] = '\0';
    return true;
}

// A negative capacity is refused before anything else is done.
bool capacitiesok(ctx &c) {
    const char *what = c.maxrows < 0   ? "maxrows"
                       : c.maxcols < 0 ? "maxcols"
                       : c.maxnz < 0   ? "maxnz"
                                       : nullptr;
    if (!what)
        return true;
    line().text(msgs::negative).text(what).write(c);
    *c.status = -1;
    return false;
}

// "File not found:" and the 80 characters of a name as the message shows
// them, then one blank; status -1.
void notfound(ctx &c, const char *shown) {
    *c.status = -1;
    constexpr std::size_t n = sizeof msgs::notfound - 1, width = 80;
    std::memcpy(c.msg, msgs::notfound, n);
    std::memcpy(c.msg + n, shown, width);
    c.msg[n + width] = ' ';
}

// The 80 characters that show a path of len bytes: the path itself,
// blank-padded, or for a longer one "..." and its last bytes that fit,
// from the first that starts a UTF-8 character (the file's own name is at
// the end).
void shownpath(const char *path, std::size_t len, char (&out)[80]) {
    std::memset(out, ' ', sizeof out);
    if (len <= sizeof out) {
        std::memcpy(out, path, len);
        return;
    }
    constexpr std::size_t dots = 3;
    std::size_t from = len - (sizeof out - dots);
    while (from < len && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80)
        ++from;
    std::memcpy(out, "...", dots);
    std::memcpy(out + dots, path + from, len - from);
}

// Opens the file to read: the second routine's path when its extra gives
// one, else the one fname names. On failure sets status -1 and puts "File
// not found:" and the first 80 characters of fname (or the path as
// shownpath gives it) in the message.
bool openfile(ctx &c) {
    if (c.in) {
        srcmemory(c.src, c.in->p, c.in->n);
        return true;
    }
    if (c.spillin != -1) { // the copy of a once-only source, read again
        const std::intptr_t fd = c.spillin;
        c.spillin = -1;
        if (srcfile(c.src, fd))
            return true;
        fileclose(fd);
    }
    if (const char *given = c.m.x ? c.m.x->path : nullptr) {
        if (*given && srcopen(c.src, given))
            return true;
        char shown[80];
        shownpath(given, std::strlen(given), shown);
        notfound(c, shown);
        return false;
    }
    const char *fname = c.fname->addr;
    char path[msglen + 1];
    if (pathof(fname, path) && srcopen(c.src, path))
        return true;
    notfound(c, fname);
    return false;
}

// The message, set names and status cleared; for a reading pass, empty
// name tables (their buckets are laid out when they are complete, see
// names.h) and the counters at their start.
void clearstate(ctx &c) {
    std::memset(c.msg, ' ', msglen);
    c.objname.clear();
    c.rhsset = {};
    c.rngset = {};
    c.bndset = {};
    c.rhsset.name.clear();
    c.rngset.name.clear();
    c.bndset.name.clear();
    fixednames(c.rec);
    *c.status = 0;
    c.n = {};
    if (c.counting)
        return;

    const args &a = c.a;
    c.rows = {c.rowname, c.rownext, c.rowhead, 0, c.maxrows, false};
    c.cols = {c.colname, c.colnext, c.colhead, 0, c.maxcols, false};
    *a.nrows = 0;
    *a.ncols = 0;
    *a.nqcols = 0;
    *a.nqnz = 0;
    c.nextpos = 1;
    c.linearcols = 0;
    c.waitingf = 0;
}

// For the second reading routine: whether the file goes on after ENDATA
// with lines other than comments and blank lines, which are not read (a
// QUADOBJ section there, say). mpsinp never looks at them; a read error
// among them is no failure of the call, while a gzip stream is checked to
// its end as always (srcsound).
void lookpastend(ctx &c) {
    const bool failed = c.src.failed;
    const unsigned char *text;
    std::size_t len;
    while (nextline(c.src, text, len) == 1) {
        if (len > source::keep && text == c.src.line)
            len = source::keep;
        std::size_t k = 0;
        while (k < len && (text[k] == ' ' || text[k] == '\t'))
            ++k;
        if (k < len && text[0] != '*') {
            note(c, MPSINP_NOTE_AFTEREND);
            break;
        }
    }
    if (!c.src.gz)
        c.src.failed = failed;
}

} // namespace

void pass(ctx &c) {
    c.src.fd = -1;
    if ((!c.counting && !capacitiesok(c)) || !openfile(c))
        return;
    c.src.starfirst = c.m.peers;
    // The automatic layout may have to read the file again from its start.
    if (c.autoform && c.form != ctx::cutting::free)
        c.canrestart = srcagain(c.src) || (c.spilling = srcspill(c.src));
    line().text(msgs::memory).write(c);
    if (!c.counting && !reservetables(c)) {
        *c.status = -2;
        srcclose(c.src);
        return;
    }
    // The read buffer, and for a gzip file the inflate storage, after the
    // tables: they are given back before them.
    const alloc &m = c.mem ? *c.mem : systemalloc();
    void *buf = m.reserve(m.user, source::bufsize);
    if (buf && srcstart(c.src, static_cast<unsigned char *>(buf), m)) {
        clearstate(c);
        machine(c); // the NAME record, the sections, the completion pass
        if (*c.status == 0 && extended(c) && !c.counting)
            lookpastend(c);
        // A gzip stream must be sound to its end, after ENDATA too.
        if (*c.status == 0 && !srcsound(c.src)) {
            line().text(msgs::wrongfile).write(c);
            *c.status = -1;
        }
    } else {
        *c.status = -2;
    }

    // Closing steps; a once-only source's copy read to its end for the
    // pass that is made again.
    if (c.restart && buf)
        c.spillout = srcspilled(c.src, static_cast<unsigned char *>(buf));
    releaselater(c);
    srcclose(c.src);
    if (buf)
        m.release(m.user, buf);
    if (!c.counting)
        releasetables(c);
}

namespace {

// A ctx for a reading pass over the argument block.
void readingctx(ctx &c, const args &a, const alloc *mem) {
    c.fname = a.fname;
    c.status = a.status;
    c.msg = a.message->addr;
    c.a = a;
    c.mem = mem;
    c.maxrows = *a.maxrows;
    c.maxcols = *a.maxcols;
    c.maxnz = *a.maxnz;
    c.inf = *a.infinity;
}

} // namespace

void countingctx(ctx &c, const mpsinp_text *fname, int32_t *status, mpsinp_text *message, const alloc *mem) {
    c.fname = fname;
    c.status = status;
    c.msg = message->addr;
    c.counting = true;
    c.mem = mem;
}

void run(const args &a, const alloc *mem, const bytes *in) {
    ctx c{};
    readingctx(c, a, mem);
    c.in = in;
    pass(c);
}

namespace {

// The extra as a call of the second reading routine starts it: a zeroed
// struct with the caller's inputs copied in, so every output starts at 0
// but the sense, 1 (minimise). The sizing task's results are the caller's
// own until a sizing call that succeeds writes them.
mpsinp_extra startextra(const mpsinp_extra &given) {
    mpsinp_extra x{};
    // The inputs.
    x.size = static_cast<int32_t>(sizeof x);
    x.task = given.task;
    x.names = given.names;
    x.namecap = given.namecap;
    x.rownames = given.rownames;
    x.colnames = given.colnames;
    x.colkind = given.colkind;
    x.format = given.format;
    x.path = given.path;
    x.model = given.model;
    // Written by a sizing call that succeeds alone.
    x.maxrows = given.maxrows;
    x.maxcols = given.maxcols;
    x.maxnz = given.maxnz;
    x.freeform = given.freeform;
    x.namebytes = given.namebytes;
    x.sense = 1;
    // The peers' model's later sections: their room and arrays are inputs
    // (a sizing call that succeeds writes the room), their counts outputs.
    x.maxqcrows = given.maxqcrows;
    x.maxqcnz = given.maxqcnz;
    x.qcrow = given.qcrow;
    x.qcstart = given.qcstart;
    x.qcrowind = given.qcrowind;
    x.qccolind = given.qccolind;
    x.qcvalue = given.qcvalue;
    x.maxsos = given.maxsos;
    x.maxsosnz = given.maxsosnz;
    x.sostype = given.sostype;
    x.sospriority = given.sospriority;
    x.sosstart = given.sosstart;
    x.sosmember = given.sosmember;
    x.sosweight = given.sosweight;
    x.sosnames = given.sosnames;
    x.maxcones = given.maxcones;
    x.maxconenz = given.maxconenz;
    x.conetype = given.conetype;
    x.coneparam = given.coneparam;
    x.conestart = given.conestart;
    x.conemember = given.conemember;
    x.conenames = given.conenames;
    x.maxind = given.maxind;
    x.indrow = given.indrow;
    x.indcol = given.indcol;
    x.indvalue = given.indvalue;
    return x;
}

// startextra knows every member up to indvalue. A member appended after it
// makes this fail, until startextra copies it (an input) or leaves it at
// zero (an output) and the check names the new last member.
static_assert(sizeof(mpsinp_extra) - (offsetof(mpsinp_extra, indvalue) + sizeof(mpsinp_extra::indvalue)) <
                  alignof(mpsinp_extra),
              "a member after indvalue: copy it in startextra when it is an input, then name it here");

} // namespace

void runmore(const args &a, mpsinp_extra *x, const alloc *mem, const bytes *in) {
    if (!x) {
        run(a, mem, in);
        return;
    }
    // The caller's extra as this library knows it: members past the
    // caller's size start at zero (no array, task MPSINP_READ) and are
    // never written back.
    mpsinp_extra given{};
    const std::size_t n = x->size <= 0 ? 0 : std::min(static_cast<std::size_t>(x->size), sizeof given);
    std::memcpy(&given, x, n);
    mpsinp_extra full = startextra(given);
    const ctx::cutting form = full.format == MPSINP_FREE   ? ctx::cutting::free
                              : full.format == MPSINP_AUTO ? ctx::cutting::undecided
                                                           : ctx::cutting::fixed;

    // A pass that the automatic layout stops, having chosen the fixed
    // layout before a record that the fixed columns can't hold, is made
    // again from the start in free format: the outputs are then the free
    // reading's alone.
    ctx c{};
    std::intptr_t spill = -1;
    for (ctx::cutting as = form;; as = ctx::cutting::free) {
        full = startextra(given);
        c = ctx{};
        c.spillin = spill;
        c.spillout = -1;
        c.in = in;
        c.m.x = &full;
        c.m.peers = full.model == MPSINP_MODEL_PEERS;
        c.form = as;
        c.autoform = form == ctx::cutting::undecided;
        c.checkfit = as != ctx::cutting::free;
        c.undecided = ctx::autolook;
        c.m.names = full.names && full.rownames && full.colnames;
        if (full.task == MPSINP_SIZE) {
            countingctx(c, a.fname, a.status, a.message, mem);
            pass(c);
            if (*c.status == 0) {
                sizedfrom(c.n, full);
                full.freeform |= c.form == ctx::cutting::free;
            }
        } else {
            readingctx(c, a, mem);
            if (c.m.peers)
                startlater(full);
            pass(c);
        }
        if (!c.restart)
            break;
        spill = c.spillout;
        if (spill == -1 && c.spilling) { // the copy could not be made whole
            std::memset(c.msg, ' ', msglen);
            place(c, msgs::wrongfile);
            reason(c, 0, "the file must be read again in free format, and its temporary copy failed");
            break;
        }
    }
    if (full.task == MPSINP_SIZE) {
        full.notes = 0;
        std::memset(full.noteline, 0, sizeof full.noteline);
        std::memset(full.notecount, 0, sizeof full.notecount);
    }
    if (*c.status != 0 && full.line == 0)
        full.line = c.src.lines;
    if (*c.status != 0)
        givereason(c, full.line);
    else
        full.reason[0] = '\0';
    full.formatread = c.form == ctx::cutting::free ? MPSINP_FREE : MPSINP_FIXED;
    full.size = x->size;
    std::memcpy(x, &full, n);
}

} // namespace mps
