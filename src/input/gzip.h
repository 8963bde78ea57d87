// gzip.h - gzip-compressed input, inflated as it is read.
//
// A source whose first two bytes are the gzip magic is read through zlib's
// streaming inflate, a reader (bytesin.h) over the reader of its raw bytes
// (a file or a block of memory). Its storage (its state, zlib's and its
// 32 KiB window) is reserved through the call's reservation; the compressed
// bytes pass through a block given by the caller (the last quarter of the
// read buffer), so memory stays fixed whatever the file's size. Members
// that follow one another read as one file. A stream that is corrupt,
// truncated, or followed by bytes that are not another member fails as a
// read error does, at the point where the sound data stops. Built without
// zlib (MPSINP_ZLIB=OFF), no file is taken for gzip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytesin.h"
#include "reserve.h"

namespace mps {

// The state of one inflated stream (gzip.cpp). The names here keep clear
// of zlib's gzopen, which zlib.h may turn into a macro.
struct gzstream;

// Whether the library reads gzip files at all.
bool gzipbuilt();

// Whether the n bytes at p start a gzip member (n >= 2).
inline bool gzipmagic(const unsigned char *p, std::size_t n) {
    return n >= 2 && p[0] == 0x1f && p[1] == 0x8b;
}

// Starts inflating the bytes that raw gives, whose first n stand at the
// start of in: the block of inbytes bytes (n <= inbytes) that the
// compressed bytes pass through. Reserves the storage through m and
// inflates the first byte into out[0] (zlib reserves its window with the
// first bytes it gives, and nothing after them), so the first gzread must
// be given out. Null when the storage can't be reserved; when zlib's
// window can't, the stream is given with gzoutofmemory true, to be closed.
gzstream *gzstart(reader raw, unsigned char *in, std::size_t inbytes, std::size_t n, unsigned char *out,
                  const alloc &m);

// Inflates into buf[0 .. n) (a readfn over a gzstream): the bytes given,
// 0 at the clean end of the stream, -1 when it is unsound, readnomem when
// storage failed (gzoutofmemory).
std::ptrdiff_t gzread(void *g, unsigned char *buf, std::size_t n);

// The reader of the inflated bytes of g.
inline reader gzreader(gzstream &g) { return {gzread, &g}; }

// Whether zlib could not reserve storage it needed.
bool gzoutofmemory(const gzstream &g);

// How a stream stopped being sound: not at all, it ended early (cut), its
// data is corrupt, or bytes that are no member follow it.
enum gzfaults { gzsound, gzearly, gzcorrupt, gztrailing };

// gzfaults' code for g, and the compressed byte (from 0) at which its sound
// data stops in at.
int gzfaultof(const gzstream &g, int64_t &at);

// Inflates the rest of the stream through buf[0 .. n), discarding it: true
// when it ends clean.
bool gzdrain(gzstream &g, unsigned char *buf, std::size_t n);

// Ends the inflating and gives the storage back.
void gzend(gzstream *g);

} // namespace mps
