// writebench - the writer against the reader and a peer's writer, in one
// run: FILE read by mpsinpx (names and kinds, exact capacities, arrays
// already in use), then written by mpswrite to OUTDIR, the two alternating
// round after round in this process; and, in a child of its own each
// round, CoinMpsIO::writeMps on the same model (read by CoinMpsIO first,
// not timed), when CoinUtils was found at build time.
//
//   writebench FILE OUTDIR [--rounds N] [--cpu K] [--peer-rounds M] [--gz] [--read fixed|auto]
//
// --read: the layout of the timed read (fixed: as mpsinp reads, the
// default; auto: the automatic choice); the writer writes in the automatic
// layout (fixed columns for a file that they hold).
//
// Prints each round's times, then best and median of each and the ratios
// write/read and peer/write; the resident memory before and after the
// writes (the writer keeps no copy of the model: a fixed buffer).
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "callkit.h"
#include "mpsinp.h"

#ifdef MPSBENCH_COIN
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>
#endif

namespace {

struct text99 {
    char c[MPSINP_TEXTLEN];
    mpsinp_text t{c, MPSINP_TEXTLEN};
    explicit text99(const std::string &s = "") {
        std::memset(c, ' ', sizeof c);
        std::memcpy(c, s.data(), std::min(s.size(), sizeof c));
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

#ifdef MPSBENCH_COIN
// CoinMpsIO's write of FILE's model to out, timed in a child; -1 on failure.
double coinwrite(const char *file, const std::string &out, int cpu) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        CoinMpsIO m;
        m.messageHandler()->setLogLevel(0);
        double secs = -1;
        if (m.readMps(file, "") == 0) {
            const double t0 = bench::now();
            // Fixed columns where they hold the names (formatType 0), as
            // its default; no compression.
            const int e = m.writeMps(out.c_str(), 0, 0, 1);
            secs = e == 0 ? bench::now() - t0 : -1;
        }
        ssize_t w = write(fds[1], &secs, sizeof secs);
        _exit(w == static_cast<ssize_t>(sizeof secs) ? 0 : 1);
    }
    close(fds[1]);
    double secs = -1;
    if (read(fds[0], &secs, sizeof secs) != static_cast<ssize_t>(sizeof secs))
        secs = -1;
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return secs;
}
#endif

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: writebench FILE OUTDIR [--rounds N] [--cpu K] [--peer-rounds M] [--gz]\n");
        return 2;
    }
    const char *file = argv[1];
    const std::string outdir = argv[2];
    int rounds = 5, cpu = -1, peerrounds = 2;
    bool gz = false;
    int32_t readformat = MPSINP_FIXED;
    bool null = false; // --null: written to /dev/null in fixed columns: the writer without the file system
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--cpu" && i + 1 < argc)
            cpu = std::atoi(argv[++i]);
        else if (a == "--peer-rounds" && i + 1 < argc)
            peerrounds = std::atoi(argv[++i]);
        else if (a == "--gz")
            gz = true;
        else if (a == "--null")
            null = true;
        else if (a == "--read" && i + 1 < argc)
            readformat = std::strcmp(argv[++i], "auto") == 0 ? MPSINP_AUTO : MPSINP_FIXED;
        else {
            std::fprintf(stderr, "writebench: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    // Capacities and name room from the sizing task.
    text99 fname(file), msg;
    int32_t one[6] = {}, cap[3] = {}, status = -1;
    double d[4] = {}, inf = 1e30;
    mpsinp_extra z{};
    z.size = sizeof z;
    z.task = MPSINP_SIZE;
    z.format = MPSINP_AUTO;
    mpsinpx(&fname.t, &one[0], &one[1], &one[2], &one[3], &one[4], &one[5], &d[0], &d[1], &d[2], &d[3],
            &one[0], &one[1], &inf, &cap[0], &cap[1], &cap[2], &d[0], &status, &msg.t, &z);
    if (status != 0) {
        std::fprintf(stderr, "writebench: %s: sizing failed: %.99s\n", file, msg.c);
        return 1;
    }
    const std::size_t mr = static_cast<std::size_t>(z.maxrows), mc = static_cast<std::size_t>(z.maxcols),
                      mz = static_cast<std::size_t>(z.maxnz);
    std::vector<int32_t> rowind(mz + 1, 1), colcount(mc + 1, 1), qcolcount(mc + 2, 1);
    std::vector<double> values(mz + 1, 1), rhs(mr + 1, 1), lower(mc + mr + 1, 1), upper(mc + mr + 1, 1),
        cost(mc + 1, 1);
    std::vector<char> names(static_cast<std::size_t>(z.namebytes) + 1, 'x');
    std::vector<int64_t> rownames(mr + 2, 0), colnames(mc + 2, 0);
    std::vector<int8_t> colkind(mc + 1, 0);
    mpsinp_extra x{};
    x.size = sizeof x;
    x.task = MPSINP_READ;
    x.format = readformat;
    x.names = names.data();
    x.namecap = z.namebytes;
    x.rownames = rownames.data();
    x.colnames = colnames.data();
    x.colkind = colkind.data();
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0;
    const std::string out = null ? "/dev/null" : outdir + (gz ? "/writebench.mps.gz" : "/writebench.mps");
    text99 oname(out);
    const int32_t layout = null ? MPSINP_FIXED : MPSINP_AUTO;
    std::vector<double> tr, tw, tp;
    int64_t rss0 = 0, rss1 = 0;
    for (int r = 0; r < rounds; ++r) {
        const double t0 = bench::now();
        mpsinpx(&fname.t, &nrows, &ncols, &nnz, &nqcols, &nqnz, rowind.data(), values.data(), rhs.data(),
                lower.data(), upper.data(), colcount.data(), qcolcount.data(), &inf, &z.maxrows, &z.maxcols,
                &z.maxnz, cost.data(), &status, &msg.t, &x);
        const double t1 = bench::now();
        if (status != 0) {
            std::fprintf(stderr, "writebench: read failed: %.99s\n", msg.c);
            return 1;
        }
        if (r == 0)
            rss0 = bench::procstatus("VmRSS");
        int32_t wstatus = -1;
        // The output of the round before is removed first, outside the
        // clock: a file replaced by the rename would have its pages freed
        // inside the call, the file system's work, not the writer's.
        if (!null)
            unlink(out.c_str());
        const double t2 = bench::now();
        mpswrite(&oname.t, &nrows, &ncols, &nnz, &nqnz, rowind.data(), values.data(), rhs.data(),
                 lower.data(), upper.data(), colcount.data(), qcolcount.data(), &inf, cost.data(), &layout,
                 &wstatus, &msg.t, &x);
        const double t3 = bench::now();
        if (wstatus != 0) {
            std::fprintf(stderr, "writebench: write failed: %.99s\n", msg.c);
            return 1;
        }
        rss1 = std::max(rss1, bench::procstatus("VmRSS"));
        tr.push_back(t1 - t0);
        tw.push_back(t3 - t2);
        std::printf("round %d: read %.3f s, write %.3f s, write/read %.2f\n", r + 1, t1 - t0, t3 - t2,
                    (t3 - t2) / (t1 - t0));
        std::fflush(stdout);
#ifdef MPSBENCH_COIN
        if (r < peerrounds) {
            const double c = coinwrite(file, outdir + "/writebench-coin.mps", cpu);
            tp.push_back(c);
            std::printf("round %d: CoinMpsIO::writeMps %.3f s, %.1f times this write\n", r + 1, c,
                        c / (t3 - t2));
            std::fflush(stdout);
        }
#endif
    }
    const double br = *std::min_element(tr.begin(), tr.end()), bw = *std::min_element(tw.begin(), tw.end());
    std::printf("read:  best %.3f s, median %.3f s (%d rounds)\n", br, median(tr), rounds);
    std::printf("write: best %.3f s, median %.3f s; write/read best %.2f, median %.2f\n", bw, median(tw),
                bw / br, median(tw) / median(tr));
    if (!tp.empty())
        std::printf("CoinMpsIO::writeMps: median %.3f s, %.1f times the median write\n", median(tp),
                    median(tp) / median(tw));
    std::printf("resident: %.1f MiB after the first read, at most %.1f MiB after the writes\n",
                bench::mib(rss0), bench::mib(rss1));
    return 0;
}
