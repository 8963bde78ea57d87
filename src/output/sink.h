// sink.h - where the writer's bytes go: a fixed buffer in front of a file,
// through zlib's deflate for a path that ends in ".gz".
//
// A regular file (or a path that does not exist yet) is written under a
// temporary name in the same folder, made with exclusive creation, and
// renamed onto the path only when every byte was written and the file
// closed without error: a failed write leaves the path as it was, and
// never a partial file under its name. A path that names something other
// than a regular file (a terminal, a pipe, /dev/stdout, /dev/null) is
// written directly; such an output can't be started again (restart).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mps {

// Bytes of the buffer in front of the file (and of deflate's output).
constexpr std::size_t sinkbuffer = 1024 * 1024;

// The longest path written (the temporary name adds a few characters).
constexpr std::size_t sinkpath = 4096;

struct sink {
    const char *path = nullptr;
    char tmp[sinkpath + 16] = {};
    std::intptr_t fd = -1;
    bool direct = false;           // writing the path itself: no temporary name
    bool gz = false;               // through deflate
    bool discard = false;          // a dry run: the bytes are counted and dropped
    bool failed = false;           // a write failed: nothing more is written
    void *z = nullptr;             // the deflate stream (z_stream), when gz
    unsigned char *buf = nullptr;  // sinkbuffer bytes
    unsigned char *zbuf = nullptr; // sinkbuffer bytes: deflate's output
    std::size_t used = 0;          // bytes waiting in buf
    uint64_t total = 0;            // bytes handed over so far
};

// The outcome of opening and of closing a sink.
enum class sinkstatus { ok, cantopen, memory, writeerror, toolong };

// Opens path (NUL terminated) for writing, gzip when gz. discard: open
// nothing and drop the bytes (a dry run, to check that a layout holds).
sinkstatus sinkopen(sink &s, const char *path, bool gz, bool discard = false);

// Writes what the buffer holds (into deflate, when gz); false after a
// write error.
bool sinkflush(sink &s);

// Drops what was written and starts the same output again from nothing;
// false when it can't (a direct output, or a write error).
bool sinkrestart(sink &s);

// Finishes the output: the buffer and deflate's end written, the file
// closed, the temporary name renamed onto the path.
sinkstatus sinkclose(sink &s);

// Gives the output up: the file closed and the temporary one removed; the
// path keeps what it held.
void sinkabandon(sink &s);

} // namespace mps
