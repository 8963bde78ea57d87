// hppbench.cpp - times the C++ layer's mpsio::read on one file.
//
//   hppbench FILE [--runs N] [--caps R,C,Z]
//
// Each run is one mpsio::read(FILE) in this process, the layer choosing the
// capacities itself, as a user of the header calls it: the clock covers the
// whole of it (the layer's own work before the call, its arrays, the call).
// With --caps the layer is given the capacities and makes the call alone.
// The problem is dropped before the next run. Prints one line of key=value
// pairs per run (for scripts), then best and median when N > 1.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "callkit.h"
#include "mpsinp.hpp"

int main(int argc, char **argv) {
    if (argc < 2 || argc % 2 != 0) { // FILE, then option-value pairs
        std::fprintf(stderr, "usage: hppbench FILE [--runs N] [--caps R,C,Z]\n");
        return 2;
    }
    std::string path = argv[1];
    int runs = 1;
    bool given = false;
    mpsio::capacities cap;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--caps" &&
                 std::sscanf(argv[i + 1], "%d,%d,%d", &cap.maxrows, &cap.maxcols, &cap.maxnz) == 3)
            given = true;
        else {
            std::fprintf(stderr, "hppbench: bad option %s\n", argv[i]);
            return 2;
        }
    }
    std::vector<double> t;
    int status = 0;
    for (int r = 0; r < runs; ++r) {
        double t0 = bench::now();
        mpsio::problem p = given ? mpsio::read(path, cap) : mpsio::read(path);
        double secs = bench::now() - t0;
        std::printf(
            "layer=%s secs=%.6f status=%d nrows=%d ncols=%d nnz=%d nqnz=%d peak_kib=%lld message=%s\n",
            given ? "given-caps" : "read", secs, p.status, p.nrows, p.ncols, p.nnz, p.nqnz,
            static_cast<long long>(bench::procstatus("VmHWM") / 1024), p.message.c_str());
        status = p.status;
        if (status != 0)
            break;
        t.push_back(secs);
    }
    if (t.size() > 1) {
        bench::spread s = bench::summarize(t);
        std::printf("best %.4f s, median %.4f s of %d\n", s.best, s.median, s.n);
    }
    return status == 0 ? 0 : 1;
}
