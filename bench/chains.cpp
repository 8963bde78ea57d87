// chains.cpp - chain lengths of the name tables for the benchmark's names.
//
//   chains [N ...]
//
// For each N (default 1e5, 1e6, 1e7) and each naming style, enters the
// names of items 0 .. N-1 into a table of N buckets, as the reader does, and
// prints the longest chain, the mean length of a non-empty chain and the
// mean number of names compared by a look-up that finds its name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "input/names.h"
#include "itemnames.h"

int main(int argc, char **argv) {
    std::vector<int32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<int32_t>(std::atof(argv[i])));
    if (sizes.empty())
        sizes = {100000, 1000000, 10000000};
    std::printf("%-7s %-22s %10s %8s %10s %12s\n", "style", "names", "N", "longest", "mean chain",
                "mean probes");
    for (int style = 0; style < 2; ++style) {
        bool longstyle = style == 0;
        for (int32_t n : sizes) {
            std::vector<int32_t> len(static_cast<std::size_t>(n) + 1, 0);
            char nm[8];
            for (int32_t k = 0; k < n; ++k) {
                bench::name(nm, longstyle ? 'R' : 'x', longstyle, static_cast<uint64_t>(k));
                uint32_t w1, w2;
                ++len[static_cast<std::size_t>(mps::packhash(nm, n, w1, w2))];
            }
            int32_t longest = 0;
            int64_t used = 0, probes = 0;
            for (int32_t b = 1; b <= n; ++b) {
                int64_t l = len[static_cast<std::size_t>(b)];
                if (l > longest)
                    longest = static_cast<int32_t>(l);
                used += l > 0;
                probes += l * (l + 1) / 2; // the i-th name of a chain costs i compares
            }
            char first[9], last[9];
            bench::name(first, longstyle ? 'R' : 'x', longstyle, 0);
            bench::name(last, longstyle ? 'R' : 'x', longstyle, static_cast<uint64_t>(n - 1));
            first[8] = last[8] = '\0';
            char range[40];
            std::snprintf(range, sizeof range, "%.8s..%.8s", first, last);
            for (char *p = range; *p; ++p)
                if (*p == ' ')
                    std::memmove(p, p + 1, std::strlen(p)), --p;
            std::printf("%-7s %-22s %10d %8d %10.3f %12.3f\n", longstyle ? "long" : "short", range, n,
                        longest, static_cast<double>(n) / static_cast<double>(used),
                        static_cast<double>(probes) / static_cast<double>(n));
        }
    }
    return 0;
}
