// gzip.cpp - gzip-compressed input through zlib's streaming inflate.
#include "gzip.h"

#include <cstdint>
#include <cstring>
#include <new>

#ifdef MPSINP_HAVE_ZLIB
#include <zlib.h>
#endif

namespace mps {

#ifdef MPSINP_HAVE_ZLIB

namespace {

constexpr std::size_t inbytes = source::firstread; // compressed bytes, at the buffer's end

struct gzstate {
    z_stream zs;
    bool ended;          // the last member ended, and nothing follows it
    bool bad;            // the stream is unsound from here on
    std::size_t pending; // bytes already given at the start of the buffer
};

// zlib's storage through the call's reservation.
voidpf zreserve(voidpf opaque, uInt items, uInt size) {
    const alloc &m = *static_cast<const alloc *>(opaque);
    const uint64_t bytes = static_cast<uint64_t>(items) * size;
    if (bytes == 0 || bytes > SIZE_MAX)
        return Z_NULL;
    void *p = m.reserve(m.user, static_cast<std::size_t>(bytes));
    return p ? p : Z_NULL;
}

void zrelease(voidpf opaque, voidpf p) {
    const alloc &m = *static_cast<const alloc *>(opaque);
    m.release(m.user, p);
}

unsigned char *inarea(source &s) { return s.buf + source::bufsize - inbytes; }

// More compressed bytes behind the ones not yet taken, through the raw
// read: false at the end of the raw bytes or on a read error (s.failed).
bool readin(source &s, gzstate &g) {
    unsigned char *in = inarea(s);
    const std::size_t left = g.zs.avail_in;
    std::memmove(in, g.zs.next_in, left);
    const std::ptrdiff_t count = s.raw(s, in + left, inbytes - left);
    g.zs.next_in = in;
    if (count < 0)
        s.failed = true;
    if (count <= 0)
        return false;
    s.rawread += count;
    g.zs.avail_in = static_cast<uInt>(left + static_cast<std::size_t>(count));
    return true;
}

// Where and how the sound data stops: at the first compressed byte that
// zlib has not taken.
void unsound(source &s, const gzstate &g, decltype(source::gzfault) how) {
    if (s.gzfault != source::gzsound)
        return;
    s.gzfault = how;
    s.gzat = s.rawread - static_cast<int64_t>(g.zs.avail_in);
}

// At the end of a member: another one follows, the stream has ended, or
// what follows is not a member (unsound).
void nextmember(source &s, gzstate &g) {
    while (g.zs.avail_in < 2 && readin(s, g)) {
    }
    if (s.failed) {
        g.bad = true;
    } else if (g.zs.avail_in == 0) {
        g.ended = true;
    } else if (!gzipmagic(g.zs.next_in, g.zs.avail_in) || inflateReset(&g.zs) != Z_OK) {
        g.bad = true;
        unsound(s, g, source::gztrailing);
    }
}

// Inflates into to[0 .. n) until it gives at least one byte, the stream
// ends, or it turns out unsound: the bytes given.
std::size_t inflateinto(source &s, gzstate &g, unsigned char *to, std::size_t n) {
    g.zs.next_out = to;
    g.zs.avail_out = static_cast<uInt>(n);
    while (g.zs.avail_out == n && !g.ended && !g.bad) {
        if (g.zs.avail_in == 0 && !readin(s, g)) {
            g.bad = true; // truncated, or a read error
            if (!s.failed)
                unsound(s, g, source::gzearly);
            break;
        }
        const int r = inflate(&g.zs, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            nextmember(s, g);
        } else if (r == Z_MEM_ERROR) {
            s.nomem = g.bad = true;
        } else if (r != Z_OK && !(r == Z_BUF_ERROR && g.zs.avail_in == 0)) {
            g.bad = true; // corrupt data, a bad check value, a bad header
            unsound(s, g, source::gzcorrupt);
        }
    }
    return n - g.zs.avail_out;
}

} // namespace

bool gzipbuilt() { return true; }

bool gzstart(source &s, std::size_t n) {
    const alloc &m = *s.mem;
    void *p = m.reserve(m.user, sizeof(gzstate));
    if (!p) {
        s.nomem = true;
        return false;
    }
    gzstate &g = *new (p) gzstate{};
    unsigned char *in = inarea(s);
    std::memmove(in, s.buf, n);
    g.zs.next_in = in;
    g.zs.avail_in = static_cast<uInt>(n);
    g.zs.zalloc = zreserve;
    g.zs.zfree = zrelease;
    g.zs.opaque = const_cast<alloc *>(s.mem);
    if (inflateInit2(&g.zs, 15 + 16) != Z_OK) { // a gzip wrapper only
        m.release(m.user, p);
        s.nomem = true;
        return false;
    }
    s.gz = p;
    s.data = gzread;
    s.cap = source::bufsize - inbytes;
    // zlib reserves its window once it has given bytes with more to come:
    // one byte first, so that the reservation is made now, before any
    // line is read, unless the stream gives no more than that byte.
    g.pending = inflateinto(s, g, s.buf, 1);
    return !s.nomem;
}

std::ptrdiff_t gzread(source &s, unsigned char *buf, std::size_t n) {
    gzstate &g = *static_cast<gzstate *>(s.gz);
    std::size_t given = g.pending;
    g.pending = 0;
    if (given < n && !g.ended && !g.bad)
        given += inflateinto(s, g, buf + given, n - given);
    if (given > 0)
        return static_cast<std::ptrdiff_t>(given);
    if (g.bad) {
        s.failed = true;
        return -1;
    }
    return 0;
}

bool gzdrain(source &s) {
    for (;;) {
        const std::ptrdiff_t count = gzread(s, s.buf, s.cap);
        if (count <= 0)
            return count == 0;
    }
}

void gzend(source &s) {
    auto *g = static_cast<gzstate *>(s.gz);
    inflateEnd(&g->zs);
    const alloc &m = *s.mem;
    m.release(m.user, g);
    s.gz = nullptr;
}

#else // built without zlib: no file is taken for gzip

bool gzipbuilt() { return false; }
bool gzstart(source &, std::size_t) { return false; }
std::ptrdiff_t gzread(source &, unsigned char *, std::size_t) { return -1; }
bool gzdrain(source &) { return true; }
void gzend(source &s) { s.gz = nullptr; }

#endif

} // namespace mps
