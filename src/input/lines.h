// lines.h - the lines of a file or a block of memory, through one fixed
// buffer.
//
// The reader asks for one line at a time (nextline). The look-ahead may
// also ask where the next lines start (findstarts); what it finds is kept
// beside the read position and used by nextline in place of a new search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytesin.h"
#include "linefeed.h"
#include "reserve.h"

namespace mps {

struct gzstream; // the inflate stage (gzip.h)

// The open source, read through one fixed buffer. Its bytes come through
// a reader (bytesin.h), and the lines never know the medium: a file, a
// block of memory, or, for a gzip-compressed source, the inflate stage
// (gzip.h) over one of these: the last quarter of the buffer then holds
// compressed bytes, the rest the lines.
struct source {
    static constexpr std::size_t bufsize = 64 * 1024;
    static constexpr std::size_t firstread = bufsize / 4; // bytes of the first read
    static constexpr std::size_t keep = 80;               // bytes kept of a line that crosses the buffer end
    unsigned char *buf;                                   // bufsize bytes, given by srcstart
    std::size_t cap;                                      // bytes of buf that hold lines
    std::size_t pos; // next unread byte of buf: the start of the next line
    std::size_t end; // one past the last valid byte of buf
    bool eof;        // the source has no more bytes to give
    bool failed;     // a read error happened, or the compressed data is unsound
    bool nomem;      // the inflate storage could not be reserved
    bool done;       // the last line was given: no further line
    bool squeezed;   // the line wholeline last gave or refused had its blanks squeezed: its
                     // first keep bytes, as the source holds them, are in line
    int64_t lines;   // lines given so far: the number of the last one
    gzstream *gz;    // the inflate stage, or null for plain bytes
    // Starts of the second, third and fourth lines from pos, where found in
    // buf, or null: starts[0] is one past the line feed that ends the line
    // at pos, starts[1] one past the next one, starts[2] (kept by the free
    // cutter's look-ahead alone) one past the one after. nextline relies on
    // them; each is null when the one before it is.
    const unsigned char *starts[3];
    reader raw;                   // the bytes of the file or the memory block
    reader data;                  // the bytes of the lines: raw, or inflated from raw
    std::intptr_t fd;             // file handle; -1 when closed or reading memory
    const unsigned char *memnext; // the memory block's bytes not yet read
    std::size_t memleft;          // and their count
    unsigned char line[keep];     // image of a line that crosses the buffer end
    // For the reason of a failed read: the raw bytes read so far, and for a
    // gzip stream that is unsound, how (gzfault) and at which raw byte
    // (gzat, counted from 0) the sound data stops.
    int64_t rawread;
    // A "*" starts a comment only in column 1, as the peers' readers take
    // it; otherwise also where a field of the fixed layout starts.
    bool starfirst;
    // A copy of the raw bytes as they are read, for a source that can't be
    // read again from its start (a pipe): the file it goes to, -1 for none;
    // spillbad once a write to it failed.
    std::intptr_t spill;
    bool spillbad;
    int gzfault; // gzfaultof's code (gzip.h), taken when the source is closed
    int64_t gzat;
};

// A block of bytes in memory, read in place of a file.
struct bytes {
    const unsigned char *p;
    std::size_t n;
};

// The opening and closing of a source (source.cpp).

// Opens the source on path; false when the file can't be opened. Nothing
// is read yet.
bool srcopen(source &s, const char *path);

// Opens the source on the n bytes at p, which are read where they stand
// (not copied) and must stay there until srcclose. Nothing is read yet;
// from srcstart on the bytes are read as a file holding them is, through
// the same buffer and in the same pieces: gzip bytes are inflated, a
// Ctrl-Z ends the data, memory stays fixed.
void srcmemory(source &s, const unsigned char *p, std::size_t n);

// Opens the source on the file fd, open already, from its start: false
// when it can't be read from there.
bool srcfile(source &s, std::intptr_t fd);

// Whether the open source can be read again from its start by opening its
// file again (a regular file, or memory).
bool srcagain(const source &s);

// Makes s copy the raw bytes it reads to a temporary file from here on
// (nothing is read yet): false when none can be made.
bool srcspill(source &s);

// Reads the rest of the raw bytes into the copy, through buf (bufsize
// bytes), and hands the copy over, its position at its start: -1 when it
// is not whole. The source itself is left to be closed.
std::intptr_t srcspilled(source &s, unsigned char *buf);

// Gives the open source its buffer, bufsize bytes, and reads the first
// bytes: when they are the gzip magic, the source is inflated from here on,
// with its storage reserved through m. False when that storage can't be
// reserved (s.nomem); the source must still be closed.
bool srcstart(source &s, unsigned char *buf, const alloc &m);

// Whether the source was sound up to where it was read; for a gzip one the
// rest of the stream is inflated and checked to its end. Called once the
// last line wanted was read.
bool srcsound(source &s);

// Ends the inflating, giving its storage back, and closes the file (a
// memory block is left as it is).
void srcclose(source &s);

namespace detail {

inline constexpr unsigned char carriagereturn = 13;

// Takes as the buffer's data the count bytes just read to its start (as
// readfn gives them): false when there are none (s.eof, and s.failed for
// an error). The opening (source.cpp) and the refills take them alike.
bool admit(source &s, std::ptrdiff_t count);

// nextline for a line whose end is not known yet: searched for, and read
// on past the end of the buffer where it runs beyond it.
int searchline(source &s, const unsigned char *&text, std::size_t &len);

} // namespace detail

// Gives the next line: its first bytes (at most 80 of them) and its full
// length, with the line feed, a carriage return before it, and everything
// from a Ctrl-Z on removed. 1 for a line, 0 at the end of the data, -1 on a
// read error.
//
// Most lines have their end known already from the line starts kept by
// the look-ahead: they are taken here without a search. A start is only
// ever kept while the read position stands in filled data, so none is left
// once the last line was given.
inline int nextline(source &s, const unsigned char *&text, std::size_t &len) {
    const unsigned char *next = s.starts[0];
    if (!next)
        return detail::searchline(s, text, len);
    const unsigned char *p = s.buf + s.pos;
    s.starts[0] = s.starts[1];
    s.starts[1] = s.starts[2];
    s.starts[2] = nullptr;
    s.pos = static_cast<std::size_t>(next - s.buf);
    std::size_t seg = static_cast<std::size_t>(next - 1 - p); // without the line feed
    if (seg > 0 && next[-2] == detail::carriagereturn)
        seg -= 1;
    text = p;
    len = seg;
    ++s.lines;
    return 1;
}

// Gives the next line whole, for the free-format cutter: its bytes stand
// in the buffer from text on, len of them, with the line feed, a carriage
// return before it and everything from a Ctrl-Z on removed, as nextline
// gives them. A line that runs past the end of the buffer is moved to its
// front and read on there; when it does not fit, its runs of blanks and
// tabs are squeezed to one blank each, which changes none of its fields.
// 1 for a line, 0 at the end, -1 on a read error, -2 for a line whose
// fields with one blank between them do not fit in the buffer. A line
// that was squeezed, or refused, has its first keep bytes as they stand in
// the source (blanks and all) kept in s.line first (s.squeezed), for a
// reader that takes the line by its columns.
int wholeline(source &s, const unsigned char *&text, std::size_t &len);

// Reads on past the rest of the line that wholeline refused (-2), which
// then counts as read: 1, or -1 on a read error (the line then not counted,
// as nextline does not count it).
int skiprest(source &s);

// Gives every byte of the next line, however long, to take, in the pieces
// in which they stand in the buffer (none for an empty line), with the
// line feed, a carriage return before it and everything from a Ctrl-Z on
// removed, as nextline gives the line; only the buffer is used. 1 for a
// line, 0 at the end of the data, -1 on a read error.
using piecefn = void (*)(void *to, const unsigned char *p, std::size_t n);
int linepieces(source &s, piecefn take, void *to);

namespace detail {

// Start of the line after the one at p, or null when p's line does not end
// in the buffer.
inline const unsigned char *after(const source &s, const unsigned char *p) {
    const unsigned char *nl = findlf(p, s.buf + s.end);
    return nl ? nl + 1 : nullptr;
}

} // namespace detail

// Finds the starts of the second and third lines from the read position,
// as far as they stand in the buffer, and keeps them for nextline; the
// read position must stand in the buffer. A start already known is not
// searched again.
inline void findstarts(source &s) {
    if (!s.starts[0])
        s.starts[0] = detail::after(s, s.buf + s.pos);
    if (s.starts[0] && !s.starts[1])
        s.starts[1] = detail::after(s, s.starts[0]);
}

} // namespace mps
