// name.cpp - the NAME record: the first line that is not a comment must
// start with "NAME"; the rest of it gives the problem's name and, as its
// last word, FREE for a free-format file. The record after it must be the
// ROWS header.
#include <cstring>

#include "sections.h"

namespace mps {

namespace {

inline bool isgap(unsigned char ch) { return ch == ' ' || ch == '\t'; }

// What the NAME record's line holds for the reader, gathered from its
// bytes however long it is (linepieces): its first bytes, for the fixed
// rule and the record's code; the first word after its first four
// characters, as free format takes the name; and its last word, for FREE.
struct nameline {
    unsigned char head[source::keep + 1]; // the first bytes, and the one after the kept ones
    std::size_t len = 0;                  // bytes of the line so far
    bool isname = false;                  // the line starts with NAME (known from its fourth byte)
    bool gap = true;                      // the last byte was a blank or a tab (or none yet)
    // The first word after the first four characters: its first bytes,
    // as many as a name may have, and its length, counted to one more.
    char word[namebuf::most];
    std::size_t wordat = 0, wordlen = 0;
    bool wordended = false;
    // The last word so far: where it starts, its first 4 bytes, and its
    // length up to 5.
    std::size_t lastat = 0;
    char last[4];
    int lastlen = 0;

    // Whether the last word is FREE, after at least one other character
    // and a blank or tab, as free-format files say.
    bool saysfree() const { return lastat >= 5 && lastlen == 4 && std::memcmp(last, "FREE", 4) == 0; }
};

// The last word of the n bytes at p, which follow the bytes of the line
// taken so far: all that is looked at of the rest of a NAME line once its
// first bytes and its first word are taken.
void followlast(nameline &l, const unsigned char *p, std::size_t n) {
    std::size_t e = n;
    while (e > 0 && isgap(p[e - 1]))
        --e;
    if (e > 0) {
        std::size_t b = e;
        while (b > 0 && !isgap(p[b - 1]))
            --b;
        if (b > 0 || l.gap) { // a word starts here; else the one before goes on
            l.lastat = l.len + b;
            l.lastlen = 0;
        }
        for (std::size_t k = b; k < e && l.lastlen < 5; ++k) {
            if (l.lastlen < 4)
                l.last[l.lastlen] = static_cast<char>(p[k]);
            ++l.lastlen;
        }
        l.gap = e < n;
    } else if (n > 0) {
        l.gap = true;
    }
    l.len += n;
}

void takebytes(void *to, const unsigned char *p, std::size_t n) {
    nameline &l = *static_cast<nameline *>(to);
    for (std::size_t k = 0; k < n; ++k) {
        if (l.len >= sizeof l.head && (!l.isname || l.wordended || l.wordlen > sizeof l.word)) {
            if (l.isname)
                followlast(l, p + k, n - k);
            else
                l.len += n - k; // the rest of a line that is no NAME record is only counted
            return;
        }
        const std::size_t at = l.len++;
        const unsigned char ch = p[k];
        if (at < sizeof l.head) {
            l.head[at] = ch;
            if (at == 3)
                l.isname = std::memcmp(l.head, "NAME", 4) == 0;
        }
        const bool gap = isgap(ch);
        if (!gap) {
            if (l.gap) { // a word starts
                l.lastat = at;
                l.lastlen = 0;
            }
            if (l.lastlen < 4)
                l.last[l.lastlen] = static_cast<char>(ch);
            l.lastlen += l.lastlen < 5;
        }
        if (at >= 4 && !l.wordended) {
            if (!gap) {
                if (l.wordlen == 0)
                    l.wordat = at;
                if (l.wordlen < sizeof l.word)
                    l.word[l.wordlen] = static_cast<char>(ch);
                ++l.wordlen;
            } else if (l.wordlen > 0) {
                l.wordended = true;
            }
        }
        l.gap = gap;
    }
}

// The problem's name by the fixed rule. It is the name field, columns 15
// to 22, blanks inside kept (and the rest of its last word, when that runs
// on past column 22); where columns 5 to 14 are not blank, as in
// "NAME    PROB", it is the first word after NAME. Only the kept bytes of
// the line are looked at, as many as a line that runs past the end of the
// buffer keeps (nextline), so that the name does not depend on where the
// line stands in the buffer.
name problemname(const unsigned char *text, std::size_t len) {
    if (len > source::keep)
        len = source::keep;
    const char *line = reinterpret_cast<const char *>(text);
    auto isblank = [](char ch) { return ch == ' ' || ch == '\t'; };
    const std::size_t from = static_cast<std::size_t>(layout::name2.start);
    std::size_t k = 4;
    while (k < len && k < from && isblank(line[k]))
        ++k;
    if (k == from && k < len) { // the name field
        std::size_t end = len < from + fixedname ? len : from + fixedname;
        // A word that runs on past the field, as a free-format name does,
        // is taken whole.
        if (end < len && !isblank(line[end - 1]))
            while (end < len && !isblank(line[end]))
                ++end;
        while (end > from && isblank(line[end - 1]))
            --end;
        return {line + from, static_cast<int32_t>(end - from)};
    }
    return nextword(line, len, k);
}

// The names of the NAME record by both rules, into c.m: the layout read
// takes one of them (problem in extras.h).
void keepproblem(ctx &c, const nameline &l) {
    const name fixed = problemname(l.head, l.len);
    std::memcpy(c.m.fixedproblem, fixed.at, static_cast<std::size_t>(fixed.len));
    c.m.fixedlen = fixed.len;
    // Cut: the name ends at the last kept byte and its word goes on.
    c.m.problemcut = l.len > source::keep && !isgap(l.head[source::keep]) &&
                     fixed.at + fixed.len == reinterpret_cast<const char *>(l.head) + source::keep;
    // A FREE that is the only word says the layout and names nothing
    // ("NAME FREE", as a file without a name is written in free format).
    const bool nameless = l.saysfree() && l.wordat == l.lastat;
    const std::size_t kept = nameless ? 0 : l.wordlen < sizeof l.word ? l.wordlen : sizeof l.word;
    c.m.freeproblem.set({l.word, static_cast<int32_t>(kept)});
    c.m.freelen = nameless ? 0 : static_cast<int32_t>(l.wordlen);
    c.m.nameline = c.src.lines;
}

} // namespace

void namerec(ctx &c, bool *free) {
    for (;;) {
        nameline l;
        if (linepieces(c.src, takebytes, &l) != 1)
            break;
        // The first four characters, blank past the end of the line.
        char head[4];
        std::memset(head, ' ', sizeof head);
        std::memcpy(head, l.head, l.len < sizeof head ? l.len : sizeof head);
        if (std::memchr(head, '*', sizeof head))
            continue; // a comment
        if (std::memcmp(head, "NAME", 4) == 0) {
            if (free)
                *free = l.saysfree();
            keepproblem(c, l);
            return;
        }
        break;
    }
    // No line at all: an empty file, or a pipe closed before a byte.
    if (c.src.lines == 0 && !c.src.failed && !c.src.nomem)
        reason(c, 0, "%s", msgs::emptyinput);
    nomorelines(c, msgs::noname);
}

bool namesection(ctx &c) {
    namerec(c, &c.n.namefree);
    if (*c.status != 0)
        return false;
    if (c.form == ctx::cutting::undecided && c.n.namefree)
        c.form = ctx::cutting::free; // "FREE" on the NAME record
    if (c.form == ctx::cutting::free && !takefreename(c))
        return false;
    if (c.form != ctx::cutting::free && c.m.problemcut)
        note(c, MPSINP_NOTE_NAMECUT); // until the file turns out free (takefreename)
    if (!readrec(c))
        return false;
    if (!endsection(c)) {
        fail(c, msgs::norows);
        return false;
    }
    return true;
}

} // namespace mps
