// lines.cpp - lines of a file or a block of memory through one fixed
// buffer.
//
// A line ends at a line feed; a carriage return directly before it is
// dropped. A Ctrl-Z ends the file: at the start of a line nothing more is
// read, inside a line that line ends at it and is the last. A last line
// without a line feed is still a line. Only the first 80 bytes of a line are
// ever kept, so memory never grows with a line's length. The bytes come
// through the source's reader (bytesin.h), whatever their medium; the
// source is opened on one in source.cpp.
#include <cstring>

#include "linefeed.h"
#include "lines.h"

namespace mps {

namespace {

constexpr unsigned char cr = detail::carriagereturn;
constexpr unsigned char ctrlz = 26;
constexpr std::size_t keep = source::keep;

// The next bytes of the lines into buf, n at most, through the data
// reader; one that ran out of storage (readnomem) is noted in s.nomem.
std::ptrdiff_t takedata(source &s, unsigned char *buf, std::size_t n) {
    const std::ptrdiff_t count = readsome(s.data, buf, n);
    if (count == readnomem)
        s.nomem = true;
    return count;
}

// Refills the empty buffer: false at the end of the source or on an error.
bool refill(source &s) {
    s.pos = s.end = 0;
    s.starts[0] = s.starts[1] = s.starts[2] = nullptr;
    if (s.eof)
        return false;
    return detail::admit(s, takedata(s, s.buf, s.cap));
}

// A line that runs past the end of the buffer: keep its first bytes in
// s.line while reading on to its end. Out of line, so that the search for
// a line within the buffer saves no registers for it.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::noinline]]
#endif
int slowline(source &s, const unsigned char *&text, std::size_t &len) {
    std::size_t total = 0; // bytes of the line so far
    unsigned char last = 0;
    for (;;) {
        if (s.pos == s.end && !refill(s)) {
            if (s.failed)
                return -1;
            s.done = true;
            if (total == 0)
                return 0;
            break; // last line without a line feed
        }
        const unsigned char *p = s.buf + s.pos;
        std::size_t n = s.end - s.pos;
        const unsigned char *nl = findlf(p, p + n);
        std::size_t seg = nl ? static_cast<std::size_t>(nl - p) : n;
        if (total < keep)
            std::memcpy(s.line + total, p, seg < keep - total ? seg : keep - total);
        if (seg > 0)
            last = p[seg - 1];
        total += seg;
        s.pos += seg;
        if (nl) {
            s.pos += 1;
            if (total > 0 && last == cr)
                total -= 1;
            break;
        }
    }
    text = s.line;
    len = total;
    return 1;
}

} // namespace

// Takes as the buffer's data the count bytes just read to its start (0 at
// the end of the source, -1 on an error): false when there are none.
bool detail::admit(source &s, std::ptrdiff_t count) {
    if (count <= 0) {
        s.eof = true;
        s.failed = count < 0;
        return false;
    }
    s.end = static_cast<std::size_t>(count);
    // A Ctrl-Z ends the file: the data stops in front of it and nothing is
    // read after these bytes. What stands before it is then read as lines
    // like any other data, so a Ctrl-Z at the start of a line ends the
    // lines there, and one inside a line makes that line the last, without
    // a line feed (a carriage return just before the Ctrl-Z stays in it).
    // The line search below thus looks only for line feeds.
    if (const void *z = std::memchr(s.buf, ctrlz, s.end)) {
        s.end = static_cast<std::size_t>(static_cast<const unsigned char *>(z) - s.buf);
        s.eof = true;
    }
    return true;
}

namespace {

// The line at p that ends at the line feed nl, both in the buffer.
int inbuffer(source &s, const unsigned char *p, const unsigned char *nl, const unsigned char *&text,
             std::size_t &len) {
    std::size_t seg = static_cast<std::size_t>(nl - p);
    s.pos += seg + 1;
    if (seg > 0 && p[seg - 1] == cr)
        seg -= 1;
    text = p;
    len = seg;
    ++s.lines;
    return 1;
}

} // namespace

int detail::searchline(source &s, const unsigned char *&text, std::size_t &len) {
    if (s.done)
        return 0;
    const unsigned char *p = s.buf + s.pos;
    const unsigned char *nl = findlf(p, s.buf + s.end);
    if (!nl) {
        const int got = slowline(s, text, len);
        s.lines += got == 1;
        return got;
    }
    return inbuffer(s, p, nl, text, len);
}

namespace {

// Squeezes each run of blanks and tabs in the first n bytes of p to one
// blank; gives the bytes left.
std::size_t squeeze(unsigned char *p, std::size_t n) {
    std::size_t to = 0;
    bool blank = false;
    for (std::size_t k = 0; k < n; ++k) {
        const bool b = p[k] == ' ' || p[k] == '\t';
        if (!(b && blank))
            p[to++] = b ? ' ' : p[k];
        blank = b;
    }
    return to;
}

// The line that starts at the front of the buffer and ends at nl (its line
// feed) or, with nl null, at the end of the data.
int givewhole(source &s, const unsigned char *nl, const unsigned char *&text, std::size_t &len) {
    std::size_t seg = nl ? static_cast<std::size_t>(nl - s.buf) : s.end;
    s.pos = nl ? seg + 1 : s.end;
    if (!nl)
        s.done = true;
    if (seg > 0 && s.buf[seg - 1] == cr && nl)
        seg -= 1;
    text = s.buf;
    len = seg;
    ++s.lines;
    return 1;
}

} // namespace

int wholeline(source &s, const unsigned char *&text, std::size_t &len) {
    s.squeezed = false;
    if (s.starts[0])
        return nextline(s, text, len); // its end is known already
    if (s.done)
        return 0;
    const unsigned char *p = s.buf + s.pos;
    if (const unsigned char *nl = findlf(p, s.buf + s.end))
        return inbuffer(s, p, nl, text, len);
    // The line runs past the data in the buffer: to the front with it, and
    // read on behind it.
    s.starts[0] = s.starts[1] = s.starts[2] = nullptr;
    std::memmove(s.buf, s.buf + s.pos, s.end - s.pos);
    s.end -= s.pos;
    s.pos = 0;
    for (;;) {
        if (s.eof) {
            if (s.end == 0) {
                s.done = true;
                return 0;
            }
            return givewhole(s, nullptr, text, len); // a last line without a line feed
        }
        if (s.end == s.cap) {
            if (!s.squeezed) { // the line as it stands, for a reader by columns
                std::memcpy(s.line, s.buf, keep);
                s.squeezed = true;
            }
            const std::size_t n = squeeze(s.buf, s.end);
            if (n == s.end) {
                ++s.lines; // the number of the line refused
                return -2;
            }
            s.end = n;
        }
        const std::size_t from = s.end;
        const std::ptrdiff_t count = takedata(s, s.buf + from, s.cap - from);
        if (count <= 0) {
            s.eof = true;
            s.failed = count < 0;
            if (s.failed)
                return -1;
            continue;
        }
        s.end = from + static_cast<std::size_t>(count);
        if (const void *z = std::memchr(s.buf + from, ctrlz, s.end - from)) {
            s.end = static_cast<std::size_t>(static_cast<const unsigned char *>(z) - s.buf);
            s.eof = true;
        }
        if (const unsigned char *nl = findlf(s.buf + from, s.buf + s.end))
            return givewhole(s, nl, text, len);
    }
}

int skiprest(source &s) {
    for (;;) {
        s.pos = s.end; // all of the buffer is the line's
        if (!refill(s)) {
            if (s.failed) {
                --s.lines;
                return -1;
            }
            s.done = true; // the last line, without a line feed
            return 1;
        }
        if (const unsigned char *nl = findlf(s.buf, s.buf + s.end)) {
            s.pos = static_cast<std::size_t>(nl - s.buf) + 1;
            return 1;
        }
    }
}

int linepieces(source &s, piecefn take, void *to) {
    static constexpr unsigned char crbyte = cr;
    if (s.starts[0]) { // its end is known already: all of it stands in the buffer
        const unsigned char *text;
        std::size_t len;
        nextline(s, text, len);
        if (len > 0)
            take(to, text, len);
        return 1;
    }
    if (s.done)
        return 0;
    bool any = false;    // the line has begun: there were bytes to read
    bool heldcr = false; // a carriage return that ended the last piece, held back
    for (;;) {
        if (s.pos == s.end && !refill(s)) {
            if (s.failed)
                return -1;
            s.done = true;
            if (!any)
                return 0;
            if (heldcr) // a last line without a line feed keeps it
                take(to, &crbyte, 1);
            break;
        }
        any = true;
        const unsigned char *p = s.buf + s.pos;
        const unsigned char *nl = findlf(p, s.buf + s.end);
        const std::size_t seg = nl ? static_cast<std::size_t>(nl - p) : s.end - s.pos;
        if (seg > 0) {
            if (heldcr)
                take(to, &crbyte, 1);
            heldcr = p[seg - 1] == cr;
            const std::size_t n = heldcr ? seg - 1 : seg;
            if (n > 0)
                take(to, p, n);
        }
        s.pos += seg;
        if (nl) {
            s.pos += 1;
            break;
        }
    }
    ++s.lines;
    return 1;
}

} // namespace mps
