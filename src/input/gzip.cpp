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

namespace {} // namespace

struct gzstream {
    z_stream zs;
    bool ended;          // the last member ended, and nothing follows it
    bool bad;            // the stream is unsound from here on
    bool nomem;          // zlib could not reserve storage it needed
    std::size_t pending; // bytes already given at the start of the first gzread's buffer
    reader raw;          // the compressed bytes
    unsigned char *in;   // inbytes bytes that the compressed bytes pass through
    std::size_t inbytes;
    const alloc *m; // the reservation of this state and zlib's
    // For the reason of a failed read: the compressed bytes read so far,
    // and where (at, from 0) and how (fault, gzfaultof) the sound data
    // stops.
    int64_t rawread;
    int fault;
    int64_t at;
};

namespace {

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

// More compressed bytes behind the ones not yet taken, through the raw
// read: false at the end of the raw bytes or on a read error (g.bad).
bool readin(gzstream &g) {
    unsigned char *in = g.in;
    const std::size_t left = g.zs.avail_in;
    std::memmove(in, g.zs.next_in, left);
    const std::ptrdiff_t count = readsome(g.raw, in + left, g.inbytes - left);
    g.zs.next_in = in;
    if (count < 0)
        g.bad = true;
    if (count <= 0)
        return false;
    g.rawread += count;
    g.zs.avail_in = static_cast<uInt>(left + static_cast<std::size_t>(count));
    return true;
}

// Where and how the sound data stops: at the first compressed byte that
// zlib has not taken (how: gzfaultof's codes).
void unsound(gzstream &g, int how) {
    if (g.fault != 0)
        return;
    g.fault = how;
    g.at = g.rawread - static_cast<int64_t>(g.zs.avail_in);
}

// At the end of a member: another one follows, the stream has ended, or
// what follows is not a member (unsound).
void nextmember(gzstream &g) {
    while (g.zs.avail_in < 2 && readin(g)) {
    }
    if (g.bad) {
        // a read error
    } else if (g.zs.avail_in == 0) {
        g.ended = true;
    } else if (!gzipmagic(g.zs.next_in, g.zs.avail_in) || inflateReset(&g.zs) != Z_OK) {
        g.bad = true;
        unsound(g, gztrailing);
    }
}

// Inflates into to[0 .. n) until it gives at least one byte, the stream
// ends, or it turns out unsound: the bytes given.
std::size_t inflateinto(gzstream &g, unsigned char *to, std::size_t n) {
    g.zs.next_out = to;
    g.zs.avail_out = static_cast<uInt>(n);
    while (g.zs.avail_out == n && !g.ended && !g.bad) {
        if (g.zs.avail_in == 0) {
            const bool readerror = !readin(g) && g.bad;
            if (g.zs.avail_in == 0) {
                g.bad = true; // truncated, or a read error
                if (!readerror)
                    unsound(g, gzearly);
                break;
            }
        }
        const int r = inflate(&g.zs, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            nextmember(g);
        } else if (r == Z_MEM_ERROR) {
            g.nomem = g.bad = true;
        } else if (r != Z_OK && !(r == Z_BUF_ERROR && g.zs.avail_in == 0)) {
            g.bad = true; // corrupt data, a bad check value, a bad header
            unsound(g, gzcorrupt);
        }
    }
    return n - g.zs.avail_out;
}

} // namespace

bool gzipbuilt() { return true; }

gzstream *gzstart(reader raw, unsigned char *in, std::size_t inbytes, std::size_t n, unsigned char *out,
                  const alloc &m) {
    void *p = m.reserve(m.user, sizeof(gzstream));
    if (!p)
        return nullptr;
    gzstream &g = *new (p) gzstream{};
    g.raw = raw;
    g.in = in;
    g.inbytes = inbytes;
    g.m = &m;
    g.zs.next_in = in;
    g.zs.avail_in = static_cast<uInt>(n);
    g.rawread = static_cast<int64_t>(n);
    g.zs.zalloc = zreserve;
    g.zs.zfree = zrelease;
    g.zs.opaque = const_cast<alloc *>(&m);
    if (inflateInit2(&g.zs, 15 + 16) != Z_OK) { // a gzip wrapper only
        m.release(m.user, p);
        return nullptr;
    }
    // zlib reserves its window once it has given bytes with more to come:
    // one byte first, so that the reservation is made now, before any
    // line is read, unless the stream gives no more than that byte.
    g.pending = inflateinto(g, out, 1);
    return &g;
}

std::ptrdiff_t gzread(void *self, unsigned char *buf, std::size_t n) {
    gzstream &g = *static_cast<gzstream *>(self);
    std::size_t given = g.pending;
    g.pending = 0;
    if (given < n && !g.ended && !g.bad)
        given += inflateinto(g, buf + given, n - given);
    if (given > 0)
        return static_cast<std::ptrdiff_t>(given);
    return !g.bad ? 0 : g.nomem ? readnomem : -1;
}

bool gzoutofmemory(const gzstream &g) { return g.nomem; }

int gzfaultof(const gzstream &g, int64_t &at) {
    at = g.at;
    return g.fault;
}

bool gzdrain(gzstream &g, unsigned char *buf, std::size_t n) {
    for (;;) {
        const std::ptrdiff_t count = gzread(&g, buf, n);
        if (count <= 0)
            return count == 0;
    }
}

void gzend(gzstream *g) {
    inflateEnd(&g->zs);
    const alloc &m = *g->m;
    m.release(m.user, g);
}

#else // built without zlib: no file is taken for gzip

bool gzipbuilt() { return false; }
gzstream *gzstart(reader, unsigned char *, std::size_t, std::size_t, unsigned char *, const alloc &) {
    return nullptr;
}
std::ptrdiff_t gzread(void *, unsigned char *, std::size_t) { return -1; }
bool gzoutofmemory(const gzstream &) { return false; }
int gzfaultof(const gzstream &, int64_t &at) {
    at = 0;
    return gzsound;
}
bool gzdrain(gzstream &, unsigned char *, std::size_t) { return true; }
void gzend(gzstream *) {}

#endif

} // namespace mps
