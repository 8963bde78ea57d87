// bytesin.h - where the bytes of a source come from: a reader.
//
// A reader is a call in the manner of a reader callback and the state it
// reads from: readfn reads up to n bytes into buf and gives the count
// read, 0 at the end, -1 on a read error, readnomem when the reader could
// not reserve storage it needed (an error too). The lines (lines.h) read through
// one reader and never know the medium: a file or a block of memory
// (lines.cpp), or the inflate stage (gzip.h), which takes its compressed
// bytes through another reader.
#pragma once

#include <cstddef>

namespace mps {

using readfn = std::ptrdiff_t (*)(void *self, unsigned char *buf, std::size_t n);

constexpr std::ptrdiff_t readnomem = -2;

struct reader {
    readfn read = nullptr;
    void *self = nullptr; // the state read from, handed to read
};

inline std::ptrdiff_t readsome(const reader &r, unsigned char *buf, std::size_t n) {
    return r.read(r.self, buf, n);
}

} // namespace mps
