// sectionbench.cpp - the second reading routine on a model, timed over
// files and builds of the library in one run.
//
//   sectionbench [--runs N] [--model routine|peers] [--format fixed|free|auto] LIB... -- FILE...
//
// loads each shared library LIB by path; sizes each FILE once with the
// sizing task on the model (the later sections' capacities included), then
// reads it N times with each library in turn, the libraries and files
// alternating in every round, over the caller's arrays written before
// (arrays in use). Prints the best and median time of each library on each
// file, and each one's median over the first file's with the first
// library. Pin it to a processor with taskset.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "callkit.h"
#include "mpsinp.h"

namespace {

using readxfn = void(MPSINP_CALL *)(const mpsinp_text *, int32_t *, int32_t *, int32_t *, int32_t *,
                                    int32_t *, int32_t *, double *, double *, double *, double *, int32_t *,
                                    int32_t *, const double *, const int32_t *, const int32_t *,
                                    const int32_t *, double *, int32_t *, mpsinp_text *, mpsinp_extra *);

// The later sections' arrays of an extra, at its capacities.
struct laters {
    std::vector<int32_t> i32[11];
    std::vector<double> f64[3];
    std::vector<int8_t> i8[3];
    std::vector<int64_t> i64[2];
    explicit laters(mpsinp_extra &x) {
        auto n = [](int64_t v) { return static_cast<std::size_t>(v < 0 ? 1 : v + 1); };
        const std::size_t sizes[11] = {n(x.maxqcrows), n(x.maxqcrows), n(x.maxqcnz),  n(x.maxqcnz),
                                       n(x.maxsos),    n(x.maxsos),    n(x.maxsosnz), n(x.maxcones),
                                       n(x.maxconenz), n(x.maxind),    n(x.maxind)};
        for (int k = 0; k < 11; ++k)
            i32[k].assign(sizes[k], 1);
        f64[0].assign(n(x.maxqcnz), 1), f64[1].assign(n(x.maxsosnz), 1), f64[2].assign(n(x.maxcones), 1);
        i8[0].assign(n(x.maxsos), 1), i8[1].assign(n(x.maxcones), 1), i8[2].assign(n(x.maxind), 1);
        i64[0].assign(2 * n(x.maxsos), 1), i64[1].assign(2 * n(x.maxcones), 1);
        x.qcrow = i32[0].data(), x.qcstart = i32[1].data(), x.qcrowind = i32[2].data();
        x.qccolind = i32[3].data(), x.qcvalue = f64[0].data();
        x.sospriority = i32[4].data(), x.sosstart = i32[5].data(), x.sosmember = i32[6].data();
        x.sostype = i8[0].data(), x.sosweight = f64[1].data(), x.sosnames = i64[0].data();
        x.conestart = i32[7].data(), x.conemember = i32[8].data(), x.conetype = i8[1].data();
        x.coneparam = f64[2].data(), x.conenames = i64[1].data();
        x.indrow = i32[9].data(), x.indcol = i32[10].data(), x.indvalue = i8[2].data();
    }
};

// One read of path by f with the arrays of k on the model; seconds, or a
// negative number when it failed.
double readonce(readxfn f, const std::string &path, const bench::caps &k, bench::arrays &a,
                const mpsinp_extra &sized, int32_t model, int32_t format) {
    bench::morearrays m(k);
    mpsinp_extra &x = m.x;
    x.model = model;
    x.format = format;
    x.maxqcrows = sized.maxqcrows, x.maxqcnz = sized.maxqcnz, x.maxsos = sized.maxsos;
    x.maxsosnz = sized.maxsosnz, x.maxcones = sized.maxcones, x.maxconenz = sized.maxconenz;
    x.maxind = sized.maxind;
    laters l(x);
    std::vector<char> fname(MPSINP_TEXTLEN, ' '), msg(MPSINP_TEXTLEN, ' ');
    std::memcpy(fname.data(), path.data(), std::min<std::size_t>(path.size(), MPSINP_TEXTLEN));
    mpsinp_text ft = {fname.data(), MPSINP_TEXTLEN}, mt = {msg.data(), MPSINP_TEXTLEN};
    int32_t nrows, ncols, nnz, nqcols, nqnz, status;
    const double inf = 1e30;
    const double t0 = bench::now();
    f(&ft, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind, a.values, a.rhs, a.lower, a.upper, a.colcount,
      a.qcolcount, &inf, &k.maxrows, &k.maxcols, &k.maxnz, a.cost, &status, &mt, &x);
    const double t = bench::now() - t0;
    if (status != 0) {
        std::fprintf(stderr, "sectionbench: %s: status %d: %.99s %s\n", path.c_str(), status, msg.data(),
                     x.reason);
        return -1;
    }
    return t;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5;
    int32_t model = MPSINP_MODEL_PEERS;
    int32_t format = MPSINP_AUTO;
    std::vector<std::string> libs, files;
    bool infiles = false;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--runs" && k + 1 < argc)
            runs = std::atoi(argv[++k]);
        else if (a == "--model" && k + 1 < argc)
            model = std::string(argv[++k]) == "routine" ? MPSINP_MODEL_ROUTINE : MPSINP_MODEL_PEERS;
        else if (a == "--format" && k + 1 < argc)
            format = std::string(argv[++k]) == "fixed" ? MPSINP_FIXED
                     : std::string(argv[k]) == "free"  ? MPSINP_FREE
                                                       : MPSINP_AUTO;
        else if (a == "--")
            infiles = true;
        else
            (infiles ? files : libs).push_back(a);
    }
    if (libs.empty() || files.empty()) {
        std::fprintf(stderr, "usage: sectionbench [--runs N] [--model routine|peers] [--format "
                             "fixed|free|auto] LIB... -- FILE...\n");
        return 2;
    }
    std::vector<readxfn> fns;
    for (const std::string &l : libs) {
        void *h = dlopen(l.c_str(), RTLD_NOW | RTLD_LOCAL);
        void *f = h ? dlsym(h, "mpsinpx") : nullptr;
        if (!f) {
            std::fprintf(stderr, "sectionbench: %s: %s\n", l.c_str(), dlerror());
            return 1;
        }
        fns.push_back(reinterpret_cast<readxfn>(f));
    }
    // The capacities of each file on the model, from the first library.
    std::vector<bench::caps> caps(files.size());
    std::vector<mpsinp_extra> sized(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        bench::caps none;
        bench::arrays a(none, false);
        bench::morearrays m(none);
        mpsinp_extra &x = m.x;
        x.task = MPSINP_SIZE;
        x.model = model;
        x.format = format;
        std::vector<char> fname(MPSINP_TEXTLEN, ' '), msg(MPSINP_TEXTLEN, ' ');
        std::memcpy(fname.data(), files[i].data(), std::min<std::size_t>(files[i].size(), MPSINP_TEXTLEN));
        mpsinp_text ft = {fname.data(), MPSINP_TEXTLEN}, mt = {msg.data(), MPSINP_TEXTLEN};
        int32_t n[5], status;
        const double inf = 1e30;
        fns[0](&ft, n, n + 1, n + 2, n + 3, n + 4, a.rowind, a.values, a.rhs, a.lower, a.upper, a.colcount,
               a.qcolcount, &inf, &none.maxrows, &none.maxcols, &none.maxnz, a.cost, &status, &mt, &x);
        if (status != 0) {
            std::fprintf(stderr, "sectionbench: %s: sizing failed: %.99s\n", files[i].c_str(), msg.data());
            return 1;
        }
        caps[i] = {x.maxrows, x.maxcols, x.maxnz};
        sized[i] = x;
    }
    std::vector<std::vector<std::vector<double>>> t(libs.size(),
                                                    std::vector<std::vector<double>>(files.size()));
    for (int r = 0; r < runs; ++r)
        for (std::size_t i = 0; i < files.size(); ++i)
            for (std::size_t l = 0; l < libs.size(); ++l) {
                bench::arrays a(caps[i], true);
                const double s = readonce(fns[l], files[i], caps[i], a, sized[i], model, format);
                if (s < 0)
                    return 1;
                t[l][i].push_back(s);
            }
    double base = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t l = 0; l < libs.size(); ++l) {
            std::vector<double> v = t[l][i];
            std::sort(v.begin(), v.end());
            const double med = v[v.size() / 2];
            if (i == 0 && l == 0)
                base = med;
            std::printf("%-40s %-40s best %8.4f s  median %8.4f s  x%.3f\n", files[i].c_str(),
                        libs[l].c_str(), v.front(), med, med / base);
        }
    return 0;
}
