// gzip.h - gzip-compressed input, inflated as it is read.
//
// A source whose first two bytes are the gzip magic is read through zlib's
// streaming inflate. Its storage (zlib's state and its 32 KiB window) is
// reserved through the call's reservation; the compressed bytes come
// through the source's raw read (a file or a block of memory) into the last
// quarter of the read buffer, so memory stays fixed whatever the file's
// size. Members that follow one another read as one file. A stream that is
// corrupt, truncated, or followed by bytes that are not another member
// fails as a read error does, at the point where the sound data stops.
// Built without zlib (MPSINP_ZLIB=OFF), no file is taken for gzip.
#pragma once

#include <cstddef>

#include "lines.h"

namespace mps {

// Whether the library reads gzip files at all.
bool gzipbuilt();

// Whether the n bytes at p start a gzip member (n >= 2).
inline bool gzipmagic(const unsigned char *p, std::size_t n) {
    return n >= 2 && p[0] == 0x1f && p[1] == 0x8b;
}

// Starts inflating s, whose first n raw bytes stand at the start of
// s.buf: reserves the inflate storage, makes gzread the source's data read
// and gives the first lines. False when the storage can't be reserved
// (s.nomem).
bool gzstart(source &s, std::size_t n);

// Inflates into buf[0 .. n), which is s.buf[0 .. s.cap) (a readfn): the
// bytes given, 0 at the clean end of the stream, -1 when it is unsound
// (s.failed) or storage failed (s.nomem).
std::ptrdiff_t gzread(source &s, unsigned char *buf, std::size_t n);

// Inflates the rest of the stream, discarding it: true when it ends clean.
bool gzdrain(source &s);

// Gives the inflate storage back.
void gzend(source &s);

} // namespace mps
