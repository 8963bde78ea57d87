// mpsread - read an MPS file through mpsinp and show what came back.
//
// Capacities come from a first pass that counts the file's lines: no
// section can hold more rows, columns or entries than that.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mpsinp.h"

namespace {

int64_t countlines(const char *path) {
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return -1;
    int64_t n = 1;
    char buf[1 << 16];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        n += std::count(buf, buf + got, '\n');
    std::fclose(f);
    return n;
}

int32_t cap(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX - 1)); }

template <class T> void show(const char *label, const T *x, int64_t n) {
    std::printf("%-10s", label);
    int64_t m = std::min<int64_t>(n, 8);
    for (int64_t k = 0; k < m; ++k) {
        if constexpr (std::is_floating_point_v<T>)
            std::printf(" %g", x[k]);
        else
            std::printf(" %d", static_cast<int>(x[k]));
    }
    if (n > m)
        std::printf(" ... (%lld)", static_cast<long long>(n));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: mpsread FILE\n");
        return 2;
    }
    const char *path = argv[1];
    if (std::strlen(path) > MPSINP_TEXTLEN) {
        std::fprintf(stderr, "mpsread: path longer than %d characters\n", MPSINP_TEXTLEN);
        return 2;
    }
    int64_t lines = countlines(path);
    if (lines < 0)
        lines = 1; // let the routine report the file
    int32_t maxrows = cap(lines), maxcols = cap(2 * lines), maxnz = cap(4 * lines + 2);
    double infinity = 1.0e30;

    std::vector<int32_t> rowind(maxnz), colcount(maxcols), qcolcount(maxcols + 1);
    std::vector<double> values(maxnz), rhs(maxrows), lower(maxcols + maxrows), upper(maxcols + maxrows),
        cost(maxcols);
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path, std::strlen(path));
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0, status = 0;

    mpsinp(&ft, &nrows, &ncols, &nnz, &nqcols, &nqnz, rowind.data(), values.data(), rhs.data(), lower.data(),
           upper.data(), colcount.data(), qcolcount.data(), &infinity, &maxrows, &maxcols, &maxnz, cost.data(),
           &status, &mt);

    std::string message(msg, sizeof msg);
    message.erase(message.find_last_not_of(' ') + 1);
    std::printf("status    %d\nmessage   %s\n", status, message.c_str());
    if (status != 0) {
        return 1;
    }
    std::printf("rows      %d\ncolumns   %d\nentries   %d\nquadratic %d entries in %d column runs\n", nrows,
                ncols, nnz, nqnz, nqcols);
    show("cost", cost.data(), ncols);
    show("colcount", colcount.data(), ncols);
    show("rowind", rowind.data(), nnz);
    show("values", values.data(), nnz);
    show("rhs", rhs.data(), nrows);
    show("lower", lower.data(), ncols);
    show("upper", upper.data(), ncols);
    show("rowlower", lower.data() + ncols, nrows);
    show("rowupper", upper.data() + ncols, nrows);
    if (nqnz > 0) {
        show("qcolcount", qcolcount.data(), ncols);
        show("qrowind", rowind.data() + nnz, nqnz);
        show("qvalues", values.data() + nnz, nqnz);
    }
    return 0;
}
