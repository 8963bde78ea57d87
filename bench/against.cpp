// against.cpp - the reading routines of several builds of the library, each
// loaded by path, timed side by side on one file.
//
//   mpsagainst FILE LIB... [--rounds N] [--cpu K] [--modes fixed,more,auto,free]
//              [--caps R,C,Z] [--clock wall|cpu] [--inprocess]
//
// Each round makes one read per mode and build, every read in a forked child
// of its own that loads its build with dlopen before the clock starts, the
// builds' order shuffled from round to round. Modes:
//   fixed   mpsinp, capacities exact for the file, arrays written before the
//           call (callbench's exact)
//   more    mpsinpx in fixed format with names and column kinds, the same
//           arrays (callbench's more)
//   auto    the same with the automatic layout
//   free    the same in free format (FILE a free-format file)
// Prints best and median per mode and build, and each build's ratio to the
// first one's, best to best and median to median. The exact capacities come
// from untimed calls of the first build (mpsinpx with the automatic layout,
// so a free-format file is sized too), and its sizing task gives the room
// for the names; --caps R,C,Z gives the capacities instead. --clock cpu
// times each read by its process's processor time instead of the time
// that passed: on a processor shared with other programs it leaves out
// the time the read waited for it (not what they leave in the caches).
// --inprocess
// makes every read in this process, each build loaded once from its file,
// for a profiler (valgrind --tool=callgrind, perf record): not for timing.
//
// mpsinpx's extra is passed in the layout of its first members, through
// formatread, as bench/outputs.cpp does, so that builds of different ages
// read the same members.
#include <alloca.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <string>

#include "callkit.h"
#include "loaded.h"

namespace {

using namespace bench;

struct build {
    const char *path;
    readfn read = nullptr;
    readxfn readx = nullptr;
};

// Loads a build; exits when it can't be loaded or lacks mpsinp. The
// library is loaded from a copy in fresh memory (a memfd written in this
// process), not from its file: the pages of a file in the page cache stay
// where they are, and the same bytes loaded from two files were seen to
// read the 10 M-entry LP 4-5% apart, run after run, by where their code
// and constants fell. A fresh copy for every read makes that placement
// part of each read's spread, the same for every build, in place of a
// bias of one build.
// inplace: from its file, for a profiler that names the library's
// functions by it.
void load(build &b, bool inplace = false) {
    std::string path = b.path;
    std::FILE *in = inplace ? nullptr : std::fopen(b.path, "rb");
    int fd = inplace ? -1 : memfd_create("mpsagainst", 0);
    if (in && fd >= 0) {
        char buf[1 << 16];
        std::size_t got;
        bool ok = true;
        while (ok && (got = std::fread(buf, 1, sizeof buf, in)) > 0)
            ok = write(fd, buf, got) == static_cast<ssize_t>(got);
        if (ok)
            path = "/proc/self/fd/" + std::to_string(fd);
    }
    if (in)
        std::fclose(in);
    void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "mpsagainst: %s\n", dlerror());
        std::exit(2);
    }
    b.read = reinterpret_cast<readfn>(dlsym(h, "mpsinp"));
    b.readx = reinterpret_cast<readxfn>(dlsym(h, "mpsinpx"));
    if (!b.read) {
        std::fprintf(stderr, "mpsagainst: %s has no mpsinp\n", b.path);
        std::exit(2);
    }
}

enum class kind { fixed, more, autolayout, freelayout };

struct mode {
    const char *name;
    kind k;
};

const mode modes[] = {
    {"fixed", kind::fixed}, {"more", kind::more}, {"auto", kind::autolayout}, {"free", kind::freelayout}};

struct setup {
    const char *file;
    caps exact;
    int64_t namebytes = 0;
    int cpu = -1;
    bool inprocess = false; // every read in this process, the builds loaded from their files
    bool cputime = false;   // the clock: the process's processor time, not the time that passed
};

// The clock of a read: the time that passed, or with --clock cpu the
// processor time of the reading process, which leaves out the time it
// waited for its processor while another program ran there.
double clock(const setup &s) {
    if (!s.cputime)
        return now();
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct fname {
    char text[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    mpsinp_text tf{text, MPSINP_TEXTLEN}, tm{msg, MPSINP_TEXTLEN};
    explicit fname(const char *path) {
        std::memset(text, ' ', sizeof text);
        std::memcpy(text, path, std::min(std::strlen(path), sizeof text));
        std::memset(msg, ' ', sizeof msg);
    }
};

// The names, their offsets and the column kinds, written before the call.
struct names {
    std::vector<char> bytes;
    std::vector<int64_t> rows, cols;
    std::vector<int8_t> kinds;
    names(const caps &k, int64_t room)
        : bytes(static_cast<std::size_t>(room), 'x'), rows(static_cast<std::size_t>(k.maxrows) + 1, 1),
          cols(static_cast<std::size_t>(k.maxcols) + 1, 1), kinds(static_cast<std::size_t>(k.maxcols), 1) {}
};

extra0 newextra(int32_t task, int32_t format) {
    extra0 x;
    std::memset(&x, 0, sizeof x);
    x.size = sizeof x;
    x.task = task;
    x.format = format;
    return x;
}

// One call of mode m of build b at capacities k over arrays a; the clock
// covers the call alone.
outcome callone(const build &b, const mode &m, const setup &s, const caps &k, arrays &a) {
    fname f(s.file);
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0, status = 0;
    const double inf = 1e30;
    outcome o;
    if (m.k == kind::fixed) {
        double t0 = clock(s);
        b.read(&f.tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind, a.values, a.rhs, a.lower, a.upper,
               a.colcount, a.qcolcount, &inf, &k.maxrows, &k.maxcols, &k.maxnz, a.cost, &status, &f.tm);
        o.secs = clock(s) - t0;
    } else {
        if (!b.readx) {
            o.status = -7;
            std::snprintf(o.message, sizeof o.message, "no mpsinpx");
            return o;
        }
        const int32_t format = m.k == kind::more         ? MPSINP_FIXED
                               : m.k == kind::freelayout ? MPSINP_FREE
                                                         : MPSINP_AUTO;
        names n(k, s.namebytes);
        extra0 x = newextra(MPSINP_READ, format);
        x.names = n.bytes.data();
        x.namecap = static_cast<int64_t>(n.bytes.size());
        x.rownames = n.rows.data();
        x.colnames = n.cols.data();
        x.colkind = n.kinds.data();
        double t0 = clock(s);
        b.readx(&f.tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind, a.values, a.rhs, a.lower, a.upper,
                a.colcount, a.qcolcount, &inf, &k.maxrows, &k.maxcols, &k.maxnz, a.cost, &status, &f.tm, &x);
        o.secs = clock(s) - t0;
        if (status == 0 && (x.notes & MPSINP_NOTE_NAMESROOM)) {
            status = -6;
            std::snprintf(o.message, sizeof o.message, "the names did not fit");
            o.status = status;
            return o;
        }
    }
    o.status = status;
    o.nrows = nrows;
    o.ncols = ncols;
    o.nnz = nnz;
    o.nqnz = nqnz;
    std::size_t len = sizeof f.msg;
    while (len > 0 && f.msg[len - 1] == ' ')
        --len;
    std::memcpy(o.message, f.msg, std::min(len, sizeof o.message - 1));
    return o;
}

// The call of a child on a stack moved down by a further `shift` bytes.
[[gnu::noinline]] outcome shifted(const build &b, const mode &m, const setup &s, arrays &a,
                                  std::size_t shift) {
    volatile char *pad = static_cast<volatile char *>(alloca(shift + 1));
    pad[0] = 0;
    return callone(b, m, s, s.exact, a);
}

// One read in a child. The children of one run are forks of one process,
// so they would all find the library mapped at the same address, and the
// stack where the last one had it: whatever that placement does to a
// build (the library's code against the stack and the buffers, in the
// caches and branch tables that go by address) would then be a bias of
// the build for the whole run, and another one in the next run. Each
// read moves both by a random amount of its own (a reservation of 0 to
// 511 pages before the library is loaded, a stack 0 to 4 KiB deeper in
// steps of 64 bytes), so that placement is part of each read's spread.
outcome runone(build b, const mode &m, const setup &s, uint64_t draw) {
    if (s.inprocess) {
        if (!b.read)
            load(b, true);
        arrays a(s.exact, true);
        return callone(b, m, s, s.exact, a);
    }
    return inchild(
        [&] {
            const std::size_t pages = draw % 512, shift = (draw >> 9) % 64 * 64;
            void *gap =
                pages ? mmap(nullptr, pages * 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : nullptr;
            load(b);
            arrays a(s.exact, true);
            outcome o = shifted(b, m, s, a, shift);
            if (gap && gap != MAP_FAILED)
                munmap(gap, pages * 4096);
            return o;
        },
        s.cpu);
}

// The exact capacities and the room for the names, from the first build.
bool findcaps(build b, setup &s, bool given) {
    outcome o = inchild([&] {
        load(b);
        fname f(s.file);
        outcome r;
        if (!given) {
            caps lines = fromlines(linecount(s.file).lines);
            arrays a(lines, false);
            r = callone(b, modes[b.readx ? 2 : 0], s, lines, a);
            // The sizing task gives the names' room; the read above had none.
        }
        if (b.readx) {
            int32_t z = 0, st = 0;
            extra0 x = newextra(MPSINP_SIZE, MPSINP_AUTO);
            const double inf = 1e30;
            const int32_t one = 1;
            b.readx(&f.tf, &z, &z, &z, &z, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    &inf, &one, &one, &one, nullptr, &st, &f.tm, &x);
            r.lines = st == 0 ? x.namebytes : 0;
        }
        if (given)
            r.status = 0;
        return r;
    });
    if (o.status != 0 && o.status != -6) {
        std::fprintf(stderr, "mpsagainst: %s not read by %s: status %d %s\n", s.file, b.path, o.status,
                     o.message);
        return false;
    }
    if (!given)
        s.exact =
            caps{clamp32(o.nrows), clamp32(o.ncols), clamp32(int64_t{o.nnz} + o.nqnz + (o.nqnz > 0 ? 1 : 0))};
    const int64_t least = 8 * (int64_t{s.exact.maxrows} + s.exact.maxcols) + 5 * 255;
    s.namebytes = std::max(o.lines, least);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: mpsagainst FILE LIB... [--rounds N] [--cpu K] [--modes fixed,more,auto,free] "
                 "[--caps R,C,Z] [--clock wall|cpu] [--inprocess]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return usage();
    setup s;
    s.file = argv[1];
    std::vector<build> builds;
    std::vector<const mode *> use;
    int rounds = 11;
    bool given = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) != 0) {
            builds.push_back(build{argv[i]});
            continue;
        }
        if (a == "--inprocess") {
            s.inprocess = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const char *v = argv[++i];
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(v));
        else if (a == "--clock") {
            if (std::strcmp(v, "cpu") != 0 && std::strcmp(v, "wall") != 0)
                return usage();
            s.cputime = std::strcmp(v, "cpu") == 0;
        } else if (a == "--cpu")
            s.cpu = std::atoi(v);
        else if (a == "--caps") {
            if (std::sscanf(v, "%d,%d,%d", &s.exact.maxrows, &s.exact.maxcols, &s.exact.maxnz) != 3)
                return usage();
            given = true;
        } else if (a == "--modes") {
            std::string list = v;
            for (std::size_t p = 0; p <= list.size();) {
                std::size_t q = list.find(',', p);
                if (q == std::string::npos)
                    q = list.size();
                std::string n = list.substr(p, q - p);
                const mode *found = nullptr;
                for (const mode &m : modes)
                    if (n == m.name)
                        found = &m;
                if (!found) {
                    std::fprintf(stderr, "mpsagainst: no mode %s\n", n.c_str());
                    return 2;
                }
                use.push_back(found);
                p = q + 1;
            }
        } else
            return usage();
    }
    if (builds.empty())
        return usage();
    if (use.empty())
        use.push_back(&modes[0]);
    if (!findcaps(builds[0], s, given))
        return 1;
    linecount(s.file); // into the page cache
    std::printf("%s: capacities %d / %d / %d, room for names %lld bytes, %d rounds%s%s\n", s.file,
                s.exact.maxrows, s.exact.maxcols, s.exact.maxnz, static_cast<long long>(s.namebytes), rounds,
                s.cpu >= 0 ? ", pinned" : "", s.cputime ? ", processor time" : "");

    const std::size_t nb = builds.size();
    std::vector<std::vector<std::vector<double>>> t(use.size(), std::vector<std::vector<double>>(nb));
    std::vector<std::vector<outcome>> last(use.size(), std::vector<outcome>(nb));
    std::vector<outcome> ref(use.size()); // the first read of each mode: every other reads the same counts
    // The order of the builds is shuffled from round to round (the same
    // shuffles in every run), so that no build always follows the same one:
    // a read finds the machine as the read before left it (its memory given
    // back, the caches), which a fixed order would make a bias of one build.
    std::vector<std::size_t> order(nb);
    for (std::size_t j = 0; j < nb; ++j)
        order[j] = j;
    uint64_t seed = 0x9e3779b97f4a7c15u;
    auto nextrandom = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return seed >> 33;
    };
    for (int r = 0; r < rounds; ++r)
        for (std::size_t m = 0; m < use.size(); ++m) {
            for (std::size_t j = nb; j > 1; --j)
                std::swap(order[j - 1], order[nextrandom() % j]);
            for (std::size_t j = 0; j < nb; ++j) {
                const std::size_t i = order[j];
                outcome o = runone(builds[i], *use[m], s, nextrandom());
                if (o.status != 0) {
                    last[m][i] = o;
                    continue;
                }
                t[m][i].push_back(o.secs);
                if (!ref[m].secs)
                    ref[m] = o;
                else if (o.nrows != ref[m].nrows || o.ncols != ref[m].ncols || o.nnz != ref[m].nnz)
                    std::fprintf(stderr, "mpsagainst: %s read other counts in mode %s\n", builds[i].path,
                                 use[m]->name);
            }
        }
    for (std::size_t m = 0; m < use.size(); ++m) {
        std::printf("\n%-6s %10s %10s %8s %8s %5s  %s\n", use[m]->name, "best s", "median s", "x best",
                    "x median", "runs", "build");
        spread first = summarize(t[m][0]);
        for (std::size_t i = 0; i < nb; ++i) {
            spread p = summarize(t[m][i]);
            if (p.n == 0) {
                std::printf("%-6s %10s   status %d: %s  %s\n", "", "-", last[m][i].status, last[m][i].message,
                            builds[i].path);
                continue;
            }
            double xb = first.n ? p.best / first.best : 0, xm = first.n ? p.median / first.median : 0;
            std::printf("%-6s %10.4f %10.4f %8.3f %8.3f %5d  %s\n", "", p.best, p.median, xb, xm, p.n,
                        builds[i].path);
        }
    }
    return 0;
}
