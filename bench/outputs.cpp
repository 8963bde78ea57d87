// outputs.cpp - every output of the reading routines, hashed, for comparing
// two builds of the library byte for byte.
//
//   mpsoutputs LIB FILE...
//
// loads the shared library LIB by path and, for each FILE, prints lines of
// the form
//
//   FILE CALL CAPS status=S arrays=H [extra fields]
//
// CALL is mpssize, mpsinp, or mpsinpx with one of its settings; CAPS the
// capacities passed: those mpssize gives ("sized"), then smaller ones. Every
// array is prefilled with one byte pattern and hashed whole, with the counts,
// status and message, so that two libraries print the same lines exactly
// when they write the same bytes. mpsinpx's extra is passed in the layout of
// its first members (those of the commit this tool was written at), so an
// older library and a newer one read and write the same members; its names,
// kinds and each of its other outputs are hashed or printed apart, so that a
// difference says where it is. Compare two builds with
//
//   mpsoutputs old/libmpsinp.so FILES > a; mpsoutputs new/libmpsinp.so FILES > b; diff a b
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "loaded.h"

namespace {

using bench::extra0;
using bench::readfn;
using bench::readxfn;
using bench::sizefn;

// FNV-1a over bytes, continued from h.
uint64_t fnv(const void *p, std::size_t n, uint64_t h = 1469598103934665603ull) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (std::size_t k = 0; k < n; ++k)
        h = (h ^ b[k]) * 1099511628211ull;
    return h;
}

template <class T> uint64_t fnvv(const std::vector<T> &v, uint64_t h) {
    return fnv(v.data(), v.size() * sizeof(T), h);
}

template <class T> void fill(std::vector<T> &v, std::size_t n) {
    v.assign(n, T{});
    std::memset(v.data(), 0xa5, n * sizeof(T));
}

// The arrays of one call at capacities r, c, z, prefilled, and the counts.
struct arrays {
    int32_t r, c, z;
    int32_t nrows, ncols, nnz, nqcols, nqnz, status;
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
    char message[MPSINP_TEXTLEN];
    arrays(int32_t r_, int32_t c_, int32_t z_) : r(r_), c(c_), z(z_) {
        const auto n = [](int32_t k) { return static_cast<std::size_t>(k < 0 ? 0 : k); };
        fill(rowind, n(z));
        fill(values, n(z));
        fill(rhs, n(r));
        fill(lower, n(c) + n(r));
        fill(upper, n(c) + n(r));
        fill(colcount, n(c));
        fill(qcolcount, n(c) + 1);
        fill(cost, n(c));
        std::memset(&nrows, 0xa5, sizeof nrows);
        nrows = ncols = nnz = nqcols = nqnz = status = nrows;
        std::memset(message, '#', sizeof message);
    }
    uint64_t hash() const {
        const int32_t counts[6] = {nrows, ncols, nnz, nqcols, nqnz, status};
        uint64_t h = fnv(counts, sizeof counts);
        h = fnvv(rowind, h);
        h = fnvv(values, h);
        h = fnvv(rhs, h);
        h = fnvv(lower, h);
        h = fnvv(upper, h);
        h = fnvv(colcount, h);
        h = fnvv(qcolcount, h);
        h = fnvv(cost, h);
        return fnv(message, sizeof message, h);
    }
};

struct library {
    readfn mpsinp;
    readxfn mpsinpx;
    sizefn mpssize;
};

const double infinity = 1.0e30;

template <class F, class... X> void callread(F f, mpsinp_text *ft, arrays &a, X... x) {
    mpsinp_text mt = {a.message, MPSINP_TEXTLEN};
    f(ft, &a.nrows, &a.ncols, &a.nnz, &a.nqcols, &a.nqnz, a.rowind.data(), a.values.data(), a.rhs.data(),
      a.lower.data(), a.upper.data(), a.colcount.data(), a.qcolcount.data(), &infinity, &a.r, &a.c, &a.z,
      a.cost.data(), &a.status, &mt, x...);
}

// mpsinpx at capacities r, c, z with the layout format, names and kinds
// wanted when names is set.
void more(const library &l, const char *file, mpsinp_text *ft, const char *caps, int32_t r, int32_t c,
          int32_t z, int32_t format, bool names) {
    arrays a(r, c, z);
    extra0 x;
    std::memset(&x, 0xa5, sizeof x);
    x.size = sizeof x;
    x.task = MPSINP_READ;
    x.format = format;
    std::vector<char> nm;
    std::vector<int64_t> rn, cn;
    std::vector<int8_t> kind;
    if (names) {
        fill(nm, 1 << 20);
        fill(rn, static_cast<std::size_t>(r < 0 ? 0 : r) + 1);
        fill(cn, static_cast<std::size_t>(c < 0 ? 0 : c) + 1);
        fill(kind, static_cast<std::size_t>(c < 0 ? 0 : c));
        x.names = nm.data();
        x.namecap = static_cast<int64_t>(nm.size());
        x.rownames = rn.data();
        x.colnames = cn.data();
        x.colkind = kind.data();
    } else {
        x.names = nullptr;
        x.namecap = 0;
        x.rownames = x.colnames = nullptr;
        x.colkind = nullptr;
    }
    callread(l.mpsinpx, ft, a, &x);
    uint64_t hn = fnvv(nm, fnvv(rn, fnvv(cn, fnv(x.setnames, sizeof x.setnames, fnv(&x.namelen, 8)))));
    std::printf("%s mpsinpx/%s%s %s status=%d arrays=%016llx names=%016llx kinds=%016llx objrhs=%a sense=%d "
                "notes=%d line=%lld warnline=%lld formatread=%d\n",
                file,
                format == MPSINP_FIXED  ? "fixed"
                : format == MPSINP_FREE ? "free"
                                        : "auto",
                names ? "+names" : "", caps, a.status, static_cast<unsigned long long>(a.hash()),
                static_cast<unsigned long long>(hn), static_cast<unsigned long long>(fnvv(kind, 0)), x.objrhs,
                x.sense, x.notes, static_cast<long long>(x.line), static_cast<long long>(x.warnline),
                x.formatread);
}

void sizetask(const library &l, const char *file, mpsinp_text *ft, int32_t format) {
    arrays a(0, 0, 0);
    extra0 x;
    std::memset(&x, 0xa5, sizeof x);
    x.size = sizeof x;
    x.task = MPSINP_SIZE;
    x.format = format;
    x.names = nullptr;
    x.rownames = x.colnames = nullptr;
    x.colkind = nullptr;
    x.namecap = 0;
    callread(l.mpsinpx, ft, a, &x);
    std::printf("%s mpsinpx-size/%d - status=%d arrays=%016llx caps=%d,%d,%d freeform=%d namebytes=%lld "
                "line=%lld formatread=%d\n",
                file, format, a.status, static_cast<unsigned long long>(a.hash()), x.maxrows, x.maxcols,
                x.maxnz, x.freeform, static_cast<long long>(x.namebytes), static_cast<long long>(x.line),
                x.formatread);
}

void onefile(const library &l, const char *file) {
    char fname[MPSINP_TEXTLEN];
    const std::size_t n = std::strlen(file);
    if (n > sizeof fname) {
        std::printf("%s - - path longer than %d characters\n", file, MPSINP_TEXTLEN);
        return;
    }
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, file, n);
    mpsinp_text ft = {fname, MPSINP_TEXTLEN};

    int32_t r = -1, c = -1, z = -1, fr = -1, st = -1;
    char msg[MPSINP_TEXTLEN];
    std::memset(msg, '#', sizeof msg);
    mpsinp_text mt = {msg, MPSINP_TEXTLEN};
    l.mpssize(&ft, &r, &c, &z, &fr, &st, &mt);
    std::printf("%s mpssize - status=%d caps=%d,%d,%d freeform=%d message=%016llx\n", file, st, r, c, z, fr,
                static_cast<unsigned long long>(fnv(msg, sizeof msg)));
    if (st != 0)
        r = c = z = 4;
    const int32_t caps[][3] = {{r, c, z}, {r / 2, c / 2, z / 2}, {r, c, z / 3}, {1, 1, 1}, {0, 0, 0}};
    const char *capname[] = {"sized", "half", "fewnz", "one", "zero"};
    for (int k = 0; k < 5; ++k) {
        arrays a(caps[k][0], caps[k][1], caps[k][2]);
        callread(l.mpsinp, &ft, a);
        std::printf("%s mpsinp %s status=%d arrays=%016llx\n", file, capname[k], a.status,
                    static_cast<unsigned long long>(a.hash()));
    }
    for (int k = 0; k < 5; k += 3) {
        more(l, file, &ft, capname[k], caps[k][0], caps[k][1], caps[k][2], MPSINP_FIXED, false);
        more(l, file, &ft, capname[k], caps[k][0], caps[k][1], caps[k][2], MPSINP_FIXED, true);
        more(l, file, &ft, capname[k], caps[k][0], caps[k][1], caps[k][2], MPSINP_AUTO, true);
        more(l, file, &ft, capname[k], caps[k][0], caps[k][1], caps[k][2], MPSINP_FREE, true);
    }
    for (int32_t format : {MPSINP_FIXED, MPSINP_FREE, MPSINP_AUTO})
        sizetask(l, file, &ft, format);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mpsoutputs LIB FILE...\n");
        return 2;
    }
    void *h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "mpsoutputs: %s\n", dlerror());
        return 2;
    }
    library l;
    l.mpsinp = reinterpret_cast<readfn>(dlsym(h, "mpsinp"));
    l.mpsinpx = reinterpret_cast<readxfn>(dlsym(h, "mpsinpx"));
    l.mpssize = reinterpret_cast<sizefn>(dlsym(h, "mpssize"));
    if (!l.mpsinp || !l.mpsinpx || !l.mpssize) {
        std::fprintf(stderr, "mpsoutputs: %s lacks mpsinp, mpsinpx or mpssize\n", argv[1]);
        return 2;
    }
    for (int k = 2; k < argc; ++k)
        onefile(l, argv[k]);
    return 0;
}
