// source.cpp - a source opened on its medium, a file or a block of memory,
// and on the inflate stage over it for gzip bytes (lines.h): the one place
// that knows both the lines and the gzip stage.
#include <cstring>

#include "fileio.h"
#include "gzip.h"
#include "lines.h"

namespace mps {

namespace {

// The raw bytes of the two media, read from the source itself; a file's
// also copied where the source keeps a copy (srcspill).
std::ptrdiff_t filebytes(void *self, unsigned char *buf, std::size_t n) {
    source &s = *static_cast<source *>(self);
    const std::ptrdiff_t got = fileread(s.fd, buf, n);
    if (got > 0) {
        s.rawread += got;
        if (s.spill != -1 && !s.spillbad)
            s.spillbad = !filewrite(s.spill, buf, static_cast<std::size_t>(got));
    }
    return got;
}

std::ptrdiff_t memorybytes(void *self, unsigned char *buf, std::size_t n) {
    source &s = *static_cast<source *>(self);
    const std::size_t count = n < s.memleft ? n : s.memleft;
    if (count > 0) // memcpy is not given a null block
        std::memcpy(buf, s.memnext, count);
    s.memnext += count;
    s.memleft -= count;
    s.rawread += static_cast<int64_t>(count);
    return static_cast<std::ptrdiff_t>(count);
}

// The state of a source opened on raw, nothing read yet.
void opened(source &s, readfn raw) {
    s.raw = s.data = {raw, &s};
    s.fd = -1;
    s.memnext = nullptr;
    s.memleft = 0;
    s.buf = nullptr;
    s.cap = s.pos = s.end = 0;
    s.eof = s.failed = s.nomem = s.done = s.squeezed = false;
    s.lines = 0;
    s.rawread = 0;
    s.starfirst = false;
    s.spill = -1;
    s.spillbad = false;
    s.gzfault = gzsound;
    s.gzat = 0;
    s.gz = nullptr;
    s.starts[0] = s.starts[1] = s.starts[2] = nullptr;
}

} // namespace

bool srcopen(source &s, const char *path) {
    opened(s, filebytes);
    s.fd = fileopen(path);
    return s.fd != -1;
}

bool srcfile(source &s, std::intptr_t fd) {
    opened(s, filebytes);
    s.fd = fd;
    return filerewind(fd);
}

bool srcagain(const source &s) { return s.fd == -1 || fileregular(s.fd); }

bool srcspill(source &s) {
    s.spill = filetemp();
    return s.spill != -1;
}

std::intptr_t srcspilled(source &s, unsigned char *buf) {
    const std::intptr_t spill = s.spill;
    s.spill = -1;
    if (spill == -1)
        return -1;
    std::ptrdiff_t got = 0;
    while (!s.spillbad && (got = fileread(s.fd, buf, source::bufsize)) > 0)
        s.spillbad = !filewrite(spill, buf, static_cast<std::size_t>(got));
    if (s.spillbad || got < 0 || !filerewind(spill)) {
        fileclose(spill);
        return -1;
    }
    return spill;
}

void srcmemory(source &s, const unsigned char *p, std::size_t n) {
    opened(s, memorybytes);
    s.memnext = p;
    s.memleft = n;
}

bool srcstart(source &s, unsigned char *buf, const alloc &m) {
    s.buf = buf;
    s.cap = source::bufsize;
    // The first read is a quarter of the buffer: the compressed bytes of a
    // gzip file then fit where they go. A first byte of 0x1f alone from a
    // pipe needs the second to tell.
    std::ptrdiff_t count = readsome(s.raw, buf, source::firstread);
    if (count == 1 && buf[0] == 0x1f) {
        std::ptrdiff_t more = readsome(s.raw, buf + 1, source::firstread - 1);
        count = more < 0 ? -1 : count + more;
    }
    if (count >= 2 && gzipbuilt() && gzipmagic(buf, static_cast<std::size_t>(count))) {
        // The compressed bytes go to the last quarter of the buffer, the
        // lines to the rest. zlib reserves its window with the first bytes
        // it gives, and nothing after them.
        unsigned char *in = buf + source::bufsize - source::firstread;
        std::memmove(in, buf, static_cast<std::size_t>(count));
        s.gz = gzstart(s.raw, in, source::firstread, static_cast<std::size_t>(count), buf, m);
        if (!s.gz || gzoutofmemory(*s.gz)) {
            s.nomem = true;
            return false;
        }
        s.data = gzreader(*s.gz);
        s.cap = source::bufsize - source::firstread;
        count = readsome(s.data, s.buf, s.cap);
        if (gzoutofmemory(*s.gz)) {
            s.nomem = true;
            return false;
        }
    }
    detail::admit(s, count);
    return true;
}

bool srcsound(source &s) {
    if (s.failed)
        return false;
    return !s.gz || gzdrain(*s.gz, s.buf, s.cap);
}

void srcclose(source &s) {
    if (s.gz) {
        s.gzfault = gzfaultof(*s.gz, s.gzat); // for the reason
        gzend(s.gz);
    }
    s.gz = nullptr;
    if (s.spill != -1)
        fileclose(s.spill);
    s.spill = -1;
    if (s.fd != -1)
        fileclose(s.fd);
    s.fd = -1;
}

} // namespace mps
