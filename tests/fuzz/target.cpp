// target.cpp - one fuzzing input through one call of the routine.
//
// Input layout: five header bytes, then the bytes of the file.
//   byte 0, 1, 2  maxrows, maxcols, maxnz (see capacity() below)
//   byte 3        bits 0-2: infinity, one of eight values (see infinities);
//                 bits 3-7: 0, or where the file is read a second time with
//                 comment lines put in (see padded), which must give the
//                 same results, from the call and from the sizing pass
//   byte 4        0xf6 to 0xff: the (byte - 0xf5)-th reservation fails
//                 (the ten tables), 0xf2 to 0xf5: the (byte - 0xe7)-th
//                 (the read buffer, then the inflate storage of a gzip
//                 file); 0xe0 to 0xef: the file is gzip-compressed first,
//                 and the (byte - 0xe0)-th reservation fails (0 and 15:
//                 none); any other value: no reservation fails
// The file goes into an in-memory file that the routine opens by path.
// Where no reservation fails, the sizing pass reads it too and must agree
// with the call (checksizing). The peers' model is read too, with its
// promises (no marker column, capacities from its sizing task), and the
// automatic layout against the fixed and the free one (checkauto). The second reading routine reads the same
// bytes from memory, with names and column kinds, and must give the call's
// twenty outputs byte for byte (but for a file with an OBJSENSE section,
// which only it reads); the reading with comment lines put in is made
// from memory too.
//
// Every argument array is reserved with exactly the elements that the
// argument table in mpsinp.h lists, so that AddressSanitizer reports any
// access past them; without AddressSanitizer each array has guard zones
// that are checked after the call. After the call the promises of the
// routine are checked and any broken one aborts, with a line on stderr.
#include "target.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "../argblock.h"
#include "../roundtrip.h"
#include "core/state.h"
#include "entry/run.h"
#include "entry/sizing.h"

#ifdef MPSINP_HAVE_ZLIB
#include <zlib.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MPSFUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(MPSFUZZ_ASAN)
#define MPSFUZZ_ASAN 1
#endif

const char *mpsfuzz_input = nullptr;

namespace {

[[noreturn]] void broken(const char *what, long long a = 0, long long b = 0) {
    std::fprintf(stderr, "mpsinp fuzz: broken promise: %s (%lld, %lld)%s%s\n", what, a, b,
                 mpsfuzz_input ? " in " : "", mpsfuzz_input ? mpsfuzz_input : "");
    std::abort();
}

#define EXPECT(cond, ...)                                                                                    \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            broken(#cond __VA_OPT__(, ) __VA_ARGS__);                                                        \
    } while (0)

// Capacity from one header byte: 0 to 127 as they are, then steps of 16 up
// to 2112; 0xfd and 0xfe are 32767 and 32768, the sizes from which the
// reader warms the name tables ahead of the records (two codes only, as
// such calls are slow); 0xff is a negative capacity.
int32_t capacity(uint8_t b) {
    if (b == 0xff)
        return -1;
    if (b < 0x80)
        return b;
    if (b < 0xfd)
        return 128 + (b - 0x80) * 16;
    return b == 0xfd ? 32767 : 32768;
}

const double infinities[8] = {1.0e30, 1.0e20, HUGE_VAL, 1.0e16, 0.0, -1.0e30, 1.0, 1.7976931348623157e308};

// Blocks of 64 KiB and more, kept for the next call of the same size: the
// calls with capacities of 32768 would otherwise spend most of their time
// mapping and faulting in fresh pages. A kept block has exactly the size
// asked for, so AddressSanitizer still sees any access past its end.
struct blockcache {
    static constexpr std::size_t from = 64 * 1024;
    static constexpr int slots = 32;
    void *block[slots] = {};
    std::size_t size[slots] = {};

    void *get(std::size_t n) {
        if (n >= from)
            for (int k = 0; k < slots; ++k)
                if (block[k] && size[k] == n) {
                    void *p = block[k];
                    block[k] = nullptr;
                    return p;
                }
        return std::malloc(n);
    }
    void put(void *p, std::size_t n) {
        if (p && n >= from)
            for (int k = 0; k < slots; ++k)
                if (!block[k]) {
                    block[k] = p;
                    size[k] = n;
                    return;
                }
        std::free(p);
    }
};
blockcache cache;

constexpr int32_t isent = INT32_MIN + 7; // never a count or an index
const double dsent = std::nan("0x7a7");  // never a value that is written

// An array of exactly n elements, prefilled with a sentinel.
template <class T> class exact {
  public:
#ifdef MPSFUZZ_ASAN
    static constexpr std::size_t pad = 0;
#else
    static constexpr std::size_t pad = 16;
#endif
    exact(std::size_t n, T fill) : n_(n) {
        base_ = static_cast<T *>(cache.get(bytes()));
        if (!base_)
            std::abort();
        for (std::size_t k = 0; k < n + 2 * pad; ++k)
            base_[k] = fill;
        fill_ = fill;
    }
    ~exact() { cache.put(base_, bytes()); }
    exact(const exact &) = delete;
    exact &operator=(const exact &) = delete;
    T *data() { return base_ + pad; }
    const T *data() const { return base_ + pad; }
    // Element k, counted from 1.
    T at(int64_t k) const { return base_[pad + static_cast<std::size_t>(k - 1)]; }
    std::size_t size() const { return n_; }
    bool guardsintact() const {
        for (std::size_t k = 0; k < pad; ++k)
            if (!same(base_[k], fill_) || !same(base_[pad + n_ + k], fill_))
                return false;
        return true;
    }
    // True when elements from..size() all hold the sentinel.
    bool untouchedfrom(int64_t from) const {
        for (int64_t k = from < 1 ? 1 : from; k <= static_cast<int64_t>(n_); ++k)
            if (!same(at(k), fill_))
                return false;
        return true;
    }

  private:
    static bool same(T a, T b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
    std::size_t bytes() const { return (n_ + 2 * pad) * sizeof(T); }
    T *base_;
    std::size_t n_;
    T fill_;
};

// The ten tables and the read buffer, and for a gzip file zlib's stream,
// state and window, then at most six blocks while the file is read (the
// sealed wide tables' arenas, the quadratic part's scratch); twice as many
// in a call of the second routine whose automatic layout reads the file
// again in free format (one pass's all given back before the next).
constexpr int plainreserved = 11, maxreserved = 2 * (14 + 6);

// The reservations: records each, fails the chosen one, and checks that
// every block comes back once, in reverse order.
struct tracker {
    void *live[maxreserved];
    std::size_t bytes[maxreserved];
    int nlive = 0;
    int reserved = 0;
    int failat = 0;

    static void *reserve(void *u, std::size_t bytes) {
        auto *t = static_cast<tracker *>(u);
        ++t->reserved;
        EXPECT(t->reserved <= maxreserved, t->reserved);
        if (t->reserved == t->failat)
            return nullptr;
        void *p = cache.get(bytes);
        if (p) {
            t->bytes[t->nlive] = bytes;
            t->live[t->nlive++] = p;
        }
        return p;
    }
    static void release(void *u, void *p) {
        auto *t = static_cast<tracker *>(u);
        EXPECT(t->nlive > 0 && t->live[t->nlive - 1] == p, t->nlive);
        --t->nlive;
        cache.put(p, t->bytes[t->nlive]);
    }
};

// The file the routine reads: an in-memory file, opened again by path at
// every call, or a temporary file where no such file can be made.
struct infile {
    int fd = -1;
    std::string path;
    std::string held; // the bytes last set
    infile() {
#ifdef MFD_CLOEXEC
        fd = memfd_create("mpsfuzz", MFD_CLOEXEC);
        if (fd >= 0) {
            path = "/proc/self/fd/" + std::to_string(fd);
            return;
        }
#endif
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpsfuzzXXXXXX";
        fd = mkstemp(tmpl.data());
        if (fd < 0)
            std::abort();
        path = tmpl;
    }
    ~infile() {
        if (path.rfind("/proc/", 0) != 0)
            unlink(path.c_str());
        close(fd);
    }
    void set(const uint8_t *data, std::size_t size) {
        held.assign(reinterpret_cast<const char *>(data), size);
        if (ftruncate(fd, 0) != 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            ssize_t w = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (w <= 0)
                std::abort();
            done += static_cast<std::size_t>(w);
        }
    }
    // The same bytes gzip-compressed, so that every input also reaches the
    // routine through its inflate path; without zlib, as they stand.
    void setgzip(const uint8_t *data, std::size_t size) {
#ifdef MPSINP_HAVE_ZLIB
        z_stream zs{};
        if (deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            std::abort();
        std::string out(deflateBound(&zs, static_cast<uLong>(size)) + 64, '\0');
        zs.next_in = const_cast<Bytef *>(data);
        zs.avail_in = static_cast<uInt>(size);
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
            std::abort();
        out.resize(zs.total_out);
        deflateEnd(&zs);
        set(reinterpret_cast<const uint8_t *>(out.data()), out.size());
#else
        set(data, size);
#endif
    }
};

// The lowest free file descriptor: it moves if a call leaves one open.
int lowestfree() {
    int fd = dup(0);
    if (fd >= 0)
        close(fd);
    return fd;
}

bool startswith(const char *msg, const char *text) { return std::strncmp(msg, text, std::strlen(text)) == 0; }

bool blankfrom(const char *msg, std::size_t from) {
    for (std::size_t k = from; k < MPSINP_TEXTLEN; ++k)
        if (msg[k] != ' ')
            return false;
    return true;
}

// A written line: text, then n right-aligned in 8 positions, then blanks.
bool isline(const char *msg, const char *text, int32_t n) {
    char want[MPSINP_TEXTLEN + 1];
    int len = std::snprintf(want, sizeof want, "%s%8d", text, n);
    return std::memcmp(msg, want, static_cast<std::size_t>(len)) == 0 && blankfrom(msg, len);
}

const char *const warnings[] = {
    "Wrong name in QMATRIX :", "Wrong order of columns in QMATRIX :", "Duplicate entry in Quadobj:"};
// Messages after which reading stopped.
const char *const stops[] = {"FATAL : NAME  RECORD NOT FOUND",
                             "Wrong MPS file",
                             "FATAL : ROWS NOT FOUND",
                             "To many rows.",
                             "No objective function !",
                             "To many columns",
                             "To many nonzeros",
                             "To many colnzs. Current max. :",
                             "Inconsistent bounds"};

bool anyof(const char *msg, const char *const *list, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (startswith(msg, list[k]))
            return true;
    return false;
}

// The argument arrays of one call, each with exactly the elements that the
// argument table lists, prefilled with sentinels, and the counts.
struct reading {
    exact<int32_t> rowind, colcount, qcolcount;
    exact<double> values, rhs, lower, upper, cost;
    exact<char> fname, message;
    int32_t nrows = isent, ncols = isent, nnz = isent, nqcols = isent, nqnz = isent, status = isent;
    int32_t maxrows, maxcols, maxnz;

    static std::size_t elems(int64_t v) { return static_cast<std::size_t>(v < 0 ? 0 : v); }
    reading(const std::string &path, int32_t r, int32_t c, int32_t z)
        : rowind(elems(z), isent), colcount(elems(c), isent), qcolcount(elems(int64_t{c} + 1), isent),
          values(elems(z), dsent), rhs(elems(r), dsent), lower(elems(int64_t{c} + r), dsent),
          upper(elems(int64_t{c} + r), dsent), cost(elems(c), dsent), fname(MPSINP_TEXTLEN, ' '),
          message(MPSINP_TEXTLEN, '#'), maxrows(r), maxcols(c), maxnz(z) {
        std::memcpy(fname.data(), path.data(), path.size());
    }

    // The routine over the file, or over the bytes of in; with an extra x,
    // the second reading routine.
    void run(const double &infinity, tracker &tr, const mps::bytes *in, mpsinp_extra *x) {
        mpsinp_text ft = {fname.data(), MPSINP_TEXTLEN}, mt = {message.data(), MPSINP_TEXTLEN};
        const mps::args a = mpstest::argblock(*this, &infinity, &ft, &mt);
        mps::alloc mem = {tracker::reserve, tracker::release, &tr};
        mps::runmore(a, x, &mem, in);
    }
    void run(const double &infinity, tracker &tr) { run(infinity, tr, nullptr, nullptr); }

    bool guardsintact() const {
        return rowind.guardsintact() && values.guardsintact() && rhs.guardsintact() && lower.guardsintact() &&
               upper.guardsintact() && colcount.guardsintact() && qcolcount.guardsintact() &&
               cost.guardsintact() && fname.guardsintact() && message.guardsintact();
    }
};

// Failures for lack of room, which the capacities of the sizing pass never
// give; and failures for what the file is, which the sizing pass gives
// alike, with the same message.
const char *const noroom[] = {"To many rows.", "To many columns", "To many nonzeros", "To many colnzs.",
                              "To many nonzeros in Qnzs."};
const char *const nofile[] = {"File not found:", "FATAL : NAME  RECORD NOT FOUND", "Wrong MPS file",
                              "FATAL : ROWS NOT FOUND", "No objective function !"};

// One sizing pass over the file at path, with the promises that hold for
// any file: nothing written past the texts, every block back, the file
// closed, the capacities written exactly on success.
struct sizing {
    int32_t maxrows = isent, maxcols = isent, maxnz = isent, freeform = isent, status = isent;
    std::string message;

    explicit sizing(const std::string &path) {
        exact<char> fname(MPSINP_TEXTLEN, ' '), msg(MPSINP_TEXTLEN, '#');
        std::memcpy(fname.data(), path.data(), path.size());
        mpsinp_text ft = {fname.data(), MPSINP_TEXTLEN}, mt = {msg.data(), MPSINP_TEXTLEN};
        tracker tr;
        mps::alloc mem = {tracker::reserve, tracker::release, &tr};
        const int fd0 = lowestfree();
        mps::size({&ft, &maxrows, &maxcols, &maxnz, &freeform, &status, &mt}, &mem);
        EXPECT(fname.guardsintact() && msg.guardsintact());
        EXPECT(tr.nlive == 0, tr.nlive);
        EXPECT(lowestfree() == fd0, lowestfree(), fd0);
        EXPECT(status == 0 || status == -1, status);
        if (status == 0) {
            EXPECT(blankfrom(msg.data(), 0));
            EXPECT(maxrows >= 0 && maxcols >= 0 && maxnz >= 1 && (freeform == 0 || freeform == 1), maxrows,
                   maxcols);
        } else {
            EXPECT(maxrows == isent && maxcols == isent && maxnz == isent && freeform == isent);
            EXPECT(anyof(msg.data(), nofile, std::size(nofile)));
        }
        message.assign(msg.data(), MPSINP_TEXTLEN);
    }

    bool operator==(const sizing &o) const {
        return maxrows == o.maxrows && maxcols == o.maxcols && maxnz == o.maxnz && freeform == o.freeform &&
               status == o.status && message == o.message;
    }
};

// The sizing pass z over the file that the call k read with the input's
// capacities. A file the call read whole, it sizes to the call's rows and
// columns exactly and to room for every entry; a file the call found to be
// no MPS file fails here with the call's message; and where the call ran
// out of room, the call again with the capacities given here does not.
void checksizing(const std::string &path, const reading &k, const sizing &z, const double &infinity) {
    const char *msg = z.message.data();
    if (z.status != 0)
        EXPECT(k.status == -1, k.status);
    if (k.status == 0) {
        EXPECT(z.status == 0, z.status);
        EXPECT(z.maxrows == k.nrows && z.maxcols == k.ncols, z.maxrows, z.maxcols);
        EXPECT(z.maxnz > int64_t{k.nnz} + k.nqnz, z.maxnz, int64_t{k.nnz} + k.nqnz);
    }
    const char *kmsg = k.message.data();
    for (const char *t : nofile) {
        if (k.status != -1 || !startswith(kmsg, t))
            continue;
        // The call's message, but for the tail of a warning that the call
        // wrote before the failure was placed over it.
        EXPECT(z.status == -1, z.status);
        EXPECT(startswith(msg, t) &&
               (std::memcmp(msg, kmsg, MPSINP_TEXTLEN) == 0 || blankfrom(msg, std::strlen(t))));
    }
    if (z.status != 0 || k.status != -1 || !anyof(kmsg, noroom, std::size(noroom)))
        return;
    reading again(path, z.maxrows, z.maxcols, z.maxnz);
    tracker tr;
    again.run(infinity, tr);
    EXPECT(again.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    EXPECT(again.status == 0 ||
               (again.status == -1 && !anyof(again.message.data(), noroom, std::size(noroom))),
           again.status);
    if (again.status == 0) {
        EXPECT(again.nrows == z.maxrows && again.ncols == z.maxcols, again.nrows, again.ncols);
        EXPECT(z.maxnz > int64_t{again.nnz} + again.nqnz, z.maxnz, int64_t{again.nnz} + again.nqnz);
    }
}

// Comment lines of n bytes in all (n >= 2), of varied lengths, most of them
// long: the lines are only read past, and few lines keep the inputs fast.
std::string comments(std::size_t n) {
    std::string s;
    s.reserve(n);
    for (std::size_t k = 0; s.size() < n; ++k) {
        std::size_t len = 2 + k * 389 % 1201; // with the line feed
        const std::size_t left = n - s.size();
        if (left < len + 2)
            len = left; // the last line takes the rest
        s += '*';
        s.append(len - 2, static_cast<char>('a' + k % 26));
        s += '\n';
    }
    return s;
}

// The file with comment lines put in for the position code p (1 to 31):
// before its line 8 * ((p - 1) % 15) (counted from 0; in front where it
// has fewer lines), so many that the end of the first read (p up to 15) or
// of the first full buffer after it then falls a little way behind them.
std::string padded(const std::string &file, int p) {
    constexpr std::size_t first = mps::source::firstread, full = first + mps::source::bufsize;
    std::size_t at = 0;
    for (int k = 8 * ((p - 1) % 15); k > 0; --k) {
        const std::size_t lf = file.find('\n', at);
        if (lf == std::string::npos) {
            at = 0;
            break;
        }
        at = lf + 1;
    }
    const std::size_t end = (p <= 15 ? first : full) - 29 * static_cast<std::size_t>(1 + (p - 1) % 4);
    const std::size_t n = end > at + 2 ? end - at : 2;
    return file.substr(0, at) + comments(n) + file.substr(at);
}

// Whether the call l and the call k wrote the same: status, message, counts
// and every element of every array (the sentinels where nothing was written).
bool samereading(const reading &k, const reading &l) {
    auto same = [](const auto &a, const auto &b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof *a.data()) == 0;
    };
    return k.status == l.status && k.nrows == l.nrows && k.ncols == l.ncols && k.nnz == l.nnz &&
           k.nqcols == l.nqcols && k.nqnz == l.nqnz && same(k.message, l.message) &&
           same(k.rowind, l.rowind) && same(k.values, l.values) && same(k.rhs, l.rhs) &&
           same(k.lower, l.lower) && same(k.upper, l.upper) && same(k.colcount, l.colcount) &&
           same(k.qcolcount, l.qcolcount) && same(k.cost, l.cost);
}

// The later sections' groups of the peers' model: none wanted, no room.
void nolater(mpsinp_extra &x) {
    x.maxqcrows = x.maxqcnz = x.maxsos = x.maxsosnz = x.maxcones = x.maxconenz = x.maxind = 0;
    x.qcrow = x.qcstart = x.qcrowind = x.qccolind = nullptr;
    x.qcvalue = nullptr;
    x.sostype = nullptr;
    x.sospriority = x.sosstart = x.sosmember = nullptr;
    x.sosweight = nullptr;
    x.sosnames = nullptr;
    x.conetype = nullptr;
    x.coneparam = nullptr;
    x.conestart = x.conemember = nullptr;
    x.conenames = nullptr;
    x.indrow = x.indcol = nullptr;
    x.indvalue = nullptr;
}

// The extra of the second reading routine over arrays of exactly the
// elements mpsinp.h lists for the capacities of k, with room for every
// name of a file of size bytes: a name is at most as long as the file,
// and an F column's repeats its row's.
struct extras {
    exact<char> names;
    exact<int64_t> rownames, colnames;
    exact<int8_t> colkind;
    mpsinp_extra x;
    extras(const reading &k, std::size_t size)
        : names(2 * size + 5 * 255, '~'), rownames(reading::elems(int64_t{k.maxrows} + 1), INT64_MIN),
          colnames(reading::elems(int64_t{k.maxcols} + 1), INT64_MIN),
          colkind(reading::elems(k.maxcols), int8_t{-99}) {
        std::memset(&x, 0x5a, sizeof x);
        nolater(x);
        x.size = static_cast<int32_t>(sizeof x);
        x.task = MPSINP_READ;
        x.names = names.data();
        x.namecap = static_cast<int64_t>(names.size());
        x.rownames = rownames.data();
        x.colnames = colnames.data();
        x.colkind = colkind.data();
        x.path = nullptr;
        x.model = MPSINP_MODEL_ROUTINE;
    }
    bool guardsintact() const {
        return names.guardsintact() && rownames.guardsintact() && colnames.guardsintact() &&
               colkind.guardsintact();
    }
};

// The writer's round trip on a reading m (status 0) with its extra x: the
// file written, read again in the automatic layout, gives the same model
// bit for bit (mpsrt::differ); writing that reading again gives the same
// bytes. A model that the writer refuses is one whose names or numbers no
// layout holds (an empty name, a name with a blank and over 8 characters,
// a number below the 10^-308 place, a right-hand side at 1e16 or more on a
// row that is not free...): its message says so, and nothing is left.
template <class R, class E>
void checkroundtrip(const R &m, const E &e, double infinity, const mps::bytes *in, const R *plain = nullptr) {
    static std::string dir;
    if (dir.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpswriteXXXXXX";
        if (!mkdtemp(t.data()))
            std::abort();
        dir = t;
    }
    mpsrt::model a;
    a.status = 0;
    a.inf = infinity;
    a.nrows = m.nrows;
    a.ncols = m.ncols;
    a.nnz = m.nnz;
    a.nqcols = m.nqcols;
    a.nqnz = m.nqnz;
    const auto r = static_cast<std::size_t>(m.nrows), c = static_cast<std::size_t>(m.ncols);
    const std::size_t z = static_cast<std::size_t>(m.nnz) + static_cast<std::size_t>(m.nqnz);
    a.rowind.assign(m.rowind.data(), m.rowind.data() + z);
    a.values.assign(m.values.data(), m.values.data() + z);
    a.rhs.assign(m.rhs.data(), m.rhs.data() + r);
    a.lower.assign(m.lower.data(), m.lower.data() + r + c);
    a.upper.assign(m.upper.data(), m.upper.data() + r + c);
    a.colcount.assign(m.colcount.data(), m.colcount.data() + c);
    a.qcolcount.assign(m.qcolcount.data(), m.qcolcount.data() + c + 1);
    a.cost.assign(m.cost.data(), m.cost.data() + c);
    a.rownames.assign(e.x.rownames, e.x.rownames + r + 1);
    a.colnames.assign(e.x.colnames, e.x.colnames + c + 1);
    for (int k = 0; k < 6; ++k)
        a.setnames[k] = e.x.setnames[k];
    a.namelen = e.x.namelen;
    a.names.assign(e.x.names, e.x.names + e.x.namelen);
    a.colkind.assign(e.x.colkind, e.x.colkind + c);
    a.objrhs = e.x.objrhs;
    a.sense = e.x.sense;
    const std::string out = dir + "/rt.mps", again = dir + "/again.mps";
    const mps::wresult w = mpsrt::writemodel(a, out);
    if (w.status != 0) {
        static const char *const refusals[] = {"Name does not fit fixed columns:",
                                               "Name can't be written in free format:",
                                               "Number can't be written:",
                                               "Marker column",
                                               "Column with the name of the column before it",
                                               "Row with the name of another row",
                                               "Column with the name of another column"};
        EXPECT(w.status == -1 && anyof(w.message, refusals, std::size(refusals)), w.status);
        EXPECT(access(out.c_str(), F_OK) != 0);
        return;
    }
    const mpsrt::model b = mpsrt::readmodel(out, MPSINP_AUTO, infinity);
    const std::string d = mpsrt::differ(a, b);
    if (!d.empty()) {
        std::fprintf(stderr, "mpsinp fuzz: round trip: %s\n", d.c_str());
        broken("the written file reads back to the same model");
    }
    // Written in fixed columns, a linear file that mpsinp read without a
    // warning is read by mpsinp, with the same capacities, to the same
    // outputs. (A quadratic part is left out here: written as QUADOBJ, the
    // diagonal of an F row's column needs the one position more that the
    // section keeps after its last entry.)
    if (plain && w.layout == mps::wfixed && plain->status == 0 && plain->nqnz == 0 &&
        blankfrom(plain->message.data(), 0)) {
        R again(out, plain->maxrows, plain->maxcols, plain->maxnz);
        tracker ta;
        again.run(infinity, ta);
        EXPECT(samereading(*plain, again), plain->status, again.status);
    }
    const mps::wresult w2 = mpsrt::writemodel(b, again);
    EXPECT(w2.status == 0, w2.status);
    std::FILE *f1 = std::fopen(out.c_str(), "rb"), *f2 = std::fopen(again.c_str(), "rb");
    EXPECT(f1 && f2);
    for (int c1, c2;;) {
        c1 = std::fgetc(f1);
        c2 = std::fgetc(f2);
        EXPECT(c1 == c2, c1, c2);
        if (c1 == EOF)
            break;
    }
    std::fclose(f1);
    std::fclose(f2);
    unlink(out.c_str());
    unlink(again.c_str());
#ifndef MPSINP_MODEL_PEERS
    (void)in;
#else
    // The same bytes in the peers' model (automatic layout): written, read
    // again in that model, the same model.
    if (in) {
        const mpsrt::model p =
            mpsrt::readmodel("/dev/null", MPSINP_AUTO, infinity, in, true, MPSINP_MODEL_PEERS);
        if (p.status == 0) {
            const mps::wresult wp = mpsrt::writemodel(p, out);
            if (wp.status == 0) {
                const std::string dp = mpsrt::differ(
                    p, mpsrt::readmodel(out, MPSINP_AUTO, infinity, nullptr, true, MPSINP_MODEL_PEERS));
                if (!dp.empty()) {
                    std::fprintf(stderr, "mpsinp fuzz: round trip in the peers' model: %s\n", dp.c_str());
                    broken("the written file reads back to the same peers' model");
                }
                unlink(out.c_str());
            } else {
                EXPECT(access(out.c_str(), F_OK) != 0);
            }
        }
    }
#endif
}

// The second reading routine over the bytes of file with the capacities of
// the call k: the same twenty outputs, unless the call refused a file whose
// first record after NAME may be the OBJSENSE header; names that fit and
// lie in order; the sizing task as the sizing pass z, where it was made.
void checkmore(const infile &file, const reading &k, const double &infinity, const sizing *z) {
    const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()), file.held.size()};
    reading m(file.path, k.maxrows, k.maxcols, k.maxnz);
    extras e(m, file.held.size());
    tracker tr;
    m.run(infinity, tr, &in, &e.x);
    EXPECT(m.guardsintact() && e.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    const bool objsense = k.status == -1 && startswith(k.message.data(), "FATAL : ROWS NOT FOUND");
    if (!objsense)
        EXPECT(samereading(k, m), k.status, m.status);
    EXPECT(e.x.size == static_cast<int32_t>(sizeof e.x) && (e.x.sense == 1 || e.x.sense == -1), e.x.sense);
    EXPECT(m.status == 0 ? e.x.line == 0 : e.x.line >= 0, e.x.line);
    if (m.status == 0) {
        EXPECT(e.x.namelen <= e.x.namecap && (e.x.notes & MPSINP_NOTE_NAMESROOM) == 0, e.x.namelen);
        EXPECT(e.x.rownames[0] == 0 && e.x.rownames[m.nrows] == e.x.colnames[0]);
        for (int32_t i = 1; i <= m.nrows; ++i)
            EXPECT(e.x.rownames[i] >= e.x.rownames[i - 1], i);
        for (int32_t j = 1; j <= m.ncols; ++j)
            EXPECT(e.x.colnames[j] >= e.x.colnames[j - 1] && (e.x.colkind[j - 1] & ~15) == 0, j);
        EXPECT(e.x.colnames[m.ncols] == e.x.setnames[0] && e.x.setnames[5] == e.x.namelen);
        checkroundtrip(m, e, infinity, &in, &k);
    }
    if (!z || objsense)
        return;
    // The sizing task: what the sizing pass gives, and room for the names.
    reading s(file.path, 0, 0, 0);
    mpsinp_extra sx{};
    sx.size = static_cast<int32_t>(sizeof sx);
    sx.task = MPSINP_SIZE;
    tracker ts;
    s.run(infinity, ts, &in, &sx);
    EXPECT(ts.nlive == 0, ts.nlive);
    EXPECT(s.status == z->status, s.status, z->status);
    EXPECT(std::memcmp(s.message.data(), z->message.data(), MPSINP_TEXTLEN) == 0);
    if (s.status == 0) {
        EXPECT(sx.maxrows == z->maxrows && sx.maxcols == z->maxcols && sx.maxnz == z->maxnz, sx.maxrows);
        EXPECT(sx.freeform == z->freeform);
        if (m.status == 0)
            EXPECT(sx.namebytes >= e.x.namelen, sx.namebytes, e.x.namelen);
    }
}

// The second reading routine in free format (an input of odd length) or
// with the automatic choice (even length), over the bytes of file with the
// capacities of the call k: the promises of any call, the call's outputs
// where the automatic choice read fixed columns, and its sizing task in the
// same layout against it, as for the fixed layout.
void checkfree(const infile &file, const reading &k, const double &infinity) {
    const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()), file.held.size()};
    const int32_t format = file.held.size() % 2 ? MPSINP_FREE : MPSINP_AUTO;
    reading m(file.path, k.maxrows, k.maxcols, k.maxnz);
    extras e(m, file.held.size());
    e.x.format = format;
    tracker tr;
    m.run(infinity, tr, &in, &e.x);
    EXPECT(m.guardsintact() && e.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    EXPECT(m.status == 0 || m.status == -1 || m.status == -2, m.status);
    EXPECT(e.x.formatread == MPSINP_FIXED || e.x.formatread == MPSINP_FREE, e.x.formatread);
    // The automatic layout that reads fixed columns reads as the fixed
    // reading does: every record it cut by them, whatever its length.
    const bool objsense = k.status == -1 && startswith(k.message.data(), "FATAL : ROWS NOT FOUND");
    if (format == MPSINP_AUTO && e.x.formatread == MPSINP_FIXED && !objsense)
        EXPECT(samereading(k, m), k.status, m.status);
    if (m.status == 0) {
        EXPECT(m.nrows >= 0 && m.nrows <= m.maxrows && m.ncols >= 0 && m.ncols <= m.maxcols, m.nrows,
               m.ncols);
        EXPECT(e.x.namelen <= e.x.namecap && e.x.rownames[m.nrows] == e.x.colnames[0], e.x.namelen);
        for (int32_t j = 1; j <= m.ncols; ++j)
            EXPECT(m.upper.at(j) >= m.lower.at(j), j);
        checkroundtrip(m, e, infinity, nullptr);
    }
    if (m.status == -2)
        return;
    reading s(file.path, 0, 0, 0);
    mpsinp_extra sx{};
    sx.size = static_cast<int32_t>(sizeof sx);
    sx.task = MPSINP_SIZE;
    sx.format = format;
    tracker ts;
    s.run(infinity, ts, &in, &sx);
    EXPECT(ts.nlive == 0, ts.nlive);
    if (m.status == 0) {
        EXPECT(s.status == 0, s.status);
        EXPECT(sx.maxrows == m.nrows && sx.maxcols == m.ncols, sx.maxrows, sx.maxcols);
        EXPECT(sx.maxnz > int64_t{m.nnz} + m.nqnz, sx.maxnz);
        EXPECT(sx.namebytes >= e.x.namelen, sx.namebytes, e.x.namelen);
    }
    // Where the call ran out of room, the sized capacities have it.
    if (m.status == -1 && s.status == 0 && anyof(m.message.data(), noroom, std::size(noroom))) {
        reading r(file.path, sx.maxrows, sx.maxcols, sx.maxnz);
        extras er(r, file.held.size());
        er.x.format = format;
        tracker t2;
        r.run(infinity, t2, &in, &er.x);
        EXPECT(!anyof(r.message.data(), noroom, std::size(noroom)), r.status);
    }
}

// The peers' model over the bytes of file with the capacities of the call
// k: the promises of any call, no marker column, an upper bound at or above
// the lower one; its sizing task's capacities hold it.
void checkpeers(const infile &file, const reading &k, const double &infinity) {
    const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()), file.held.size()};
    reading m(file.path, k.maxrows, k.maxcols, k.maxnz);
    extras e(m, file.held.size());
    e.x.model = MPSINP_MODEL_PEERS;
    e.x.format = file.held.size() % 3 == 0 ? MPSINP_AUTO : MPSINP_FIXED;
    tracker tr;
    m.run(infinity, tr, &in, &e.x);
    EXPECT(m.guardsintact() && e.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    EXPECT(m.status == 0 || m.status == -1 || m.status == -2, m.status);
    EXPECT((m.status == 0) == (e.x.reason[0] == '\0'), m.status);
    EXPECT(std::memchr(e.x.reason, '\0', sizeof e.x.reason) != nullptr);
    if (m.status == 0)
        for (int32_t j = 1; j <= m.ncols; ++j) {
            EXPECT((e.x.colkind[j - 1] & MPSINP_KIND_MARKER) == 0, j);
            EXPECT(m.upper.at(j) >= m.lower.at(j), j);
        }
    // Each note bit set exactly where it was counted, at a line.
    uint32_t counted = 0;
    for (int b = 0; b < 32; ++b) {
        counted |= (e.x.notecount[b] > 0 ? 1u : 0u) << b;
        EXPECT(e.x.noteline[b] >= 0, b, e.x.noteline[b]);
    }
    EXPECT(counted == static_cast<uint32_t>(e.x.notes), counted, e.x.notes);
    if (m.status == -2)
        return;
    reading s(file.path, 0, 0, 0);
    mpsinp_extra sx{};
    sx.size = static_cast<int32_t>(sizeof sx);
    sx.task = MPSINP_SIZE;
    sx.model = MPSINP_MODEL_PEERS;
    sx.format = e.x.format;
    tracker ts;
    s.run(infinity, ts, &in, &sx);
    EXPECT(ts.nlive == 0, ts.nlive);
    if (m.status == 0) {
        EXPECT(s.status == 0, s.status);
        EXPECT(sx.maxrows == m.nrows && sx.maxcols == m.ncols, sx.maxrows, sx.maxcols);
        EXPECT(sx.maxnz > int64_t{m.nnz} + m.nqnz, sx.maxnz);
    }
    if (m.status == -1 && s.status == 0 && anyof(m.message.data(), noroom, std::size(noroom))) {
        reading r(file.path, sx.maxrows, sx.maxcols, sx.maxnz);
        extras er(r, file.held.size());
        er.x.model = MPSINP_MODEL_PEERS;
        er.x.format = e.x.format;
        tracker t2;
        r.run(infinity, t2, &in, &er.x);
        EXPECT(!anyof(r.message.data(), noroom, std::size(noroom)), r.status);
    }
}

// The automatic layout against the fixed and the free one over the bytes of
// file with the capacities of the call k: where all three read the file and
// lay out its entries alike, every number the automatic layout gives is
// the fixed or the free reading of the same field.
void checkauto(const infile &file, const reading &k, const double &infinity) {
    const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()), file.held.size()};
    reading a(file.path, k.maxrows, k.maxcols, k.maxnz), x(file.path, k.maxrows, k.maxcols, k.maxnz),
        f(file.path, k.maxrows, k.maxcols, k.maxnz);
    extras ea(a, file.held.size()), ex(x, file.held.size()), ef(f, file.held.size());
    ea.x.format = MPSINP_AUTO;
    ex.x.format = MPSINP_FIXED;
    ef.x.format = MPSINP_FREE;
    tracker ta, tx, tf;
    a.run(infinity, ta, &in, &ea.x);
    x.run(infinity, tx, &in, &ex.x);
    f.run(infinity, tf, &in, &ef.x);
    if (a.status != 0 || x.status != 0 || f.status != 0 || a.nnz != x.nnz || a.nnz != f.nnz ||
        a.nqnz != x.nqnz || a.nqnz != f.nqnz || a.ncols != x.ncols || a.ncols != f.ncols ||
        a.nrows != x.nrows || a.nrows != f.nrows)
        return;
    auto either = [](double v, double p, double q) {
        return std::memcmp(&v, &p, sizeof v) == 0 || std::memcmp(&v, &q, sizeof v) == 0;
    };
    for (int64_t p = 1; p <= int64_t{a.nnz} + a.nqnz; ++p)
        if (a.rowind.at(p) != x.rowind.at(p) || a.rowind.at(p) != f.rowind.at(p))
            return;
    for (int32_t j = 1; j <= a.ncols; ++j)
        if (a.colcount.at(j) != x.colcount.at(j) || a.colcount.at(j) != f.colcount.at(j))
            return;
    for (int64_t p = 1; p <= int64_t{a.nnz} + a.nqnz; ++p)
        EXPECT(either(a.values.at(p), x.values.at(p), f.values.at(p)), p);
    for (int32_t i = 1; i <= a.nrows; ++i)
        EXPECT(either(a.rhs.at(i), x.rhs.at(i), f.rhs.at(i)), i);
    for (int32_t j = 1; j <= a.ncols; ++j)
        EXPECT(either(a.cost.at(j), x.cost.at(j), f.cost.at(j)), j);
}

// The arrays of the peers' model's later sections, of exactly the sizes
// mpsinp.h lists for the capacities in x, given to x.
struct laters {
    exact<int32_t> qcrow, qcstart, qcrowind, qccolind, sospriority, sosstart, sosmember, conestart,
        conemember, indrow, indcol;
    exact<double> qcvalue, sosweight, coneparam;
    exact<int8_t> sostype, conetype, indvalue;
    exact<int64_t> sosnames, conenames;
    static std::size_t n(int64_t v) { return reading::elems(v); }
    explicit laters(mpsinp_extra &x)
        : qcrow(n(x.maxqcrows), isent), qcstart(n(int64_t{x.maxqcrows} + 1), isent),
          qcrowind(n(x.maxqcnz), isent), qccolind(n(x.maxqcnz), isent), sospriority(n(x.maxsos), isent),
          sosstart(n(int64_t{x.maxsos} + 1), isent), sosmember(n(x.maxsosnz), isent),
          conestart(n(int64_t{x.maxcones} + 1), isent), conemember(n(x.maxconenz), isent),
          indrow(n(x.maxind), isent), indcol(n(x.maxind), isent), qcvalue(n(x.maxqcnz), dsent),
          sosweight(n(x.maxsosnz), dsent), coneparam(n(x.maxcones), dsent), sostype(n(x.maxsos), int8_t{-99}),
          conetype(n(x.maxcones), int8_t{-99}), indvalue(n(x.maxind), int8_t{-99}),
          sosnames(n(2 * int64_t{x.maxsos}), INT64_MIN), conenames(n(2 * int64_t{x.maxcones}), INT64_MIN) {
        x.qcrow = qcrow.data(), x.qcstart = qcstart.data(), x.qcrowind = qcrowind.data();
        x.qccolind = qccolind.data(), x.qcvalue = qcvalue.data();
        x.sostype = sostype.data(), x.sospriority = sospriority.data(), x.sosstart = sosstart.data();
        x.sosmember = sosmember.data(), x.sosweight = sosweight.data(), x.sosnames = sosnames.data();
        x.conetype = conetype.data(), x.coneparam = coneparam.data(), x.conestart = conestart.data();
        x.conemember = conemember.data(), x.conenames = conenames.data();
        x.indrow = indrow.data(), x.indcol = indcol.data(), x.indvalue = indvalue.data();
    }
    bool guardsintact() const {
        return qcrow.guardsintact() && qcstart.guardsintact() && qcrowind.guardsintact() &&
               qccolind.guardsintact() && qcvalue.guardsintact() && sostype.guardsintact() &&
               sospriority.guardsintact() && sosstart.guardsintact() && sosmember.guardsintact() &&
               sosweight.guardsintact() && sosnames.guardsintact() && conetype.guardsintact() &&
               coneparam.guardsintact() && conestart.guardsintact() && conemember.guardsintact() &&
               conenames.guardsintact() && indrow.guardsintact() && indcol.guardsintact() &&
               indvalue.guardsintact();
    }
};

// Starts from 0, each at least the one before, the last n: a group's starts.
bool goodstarts(const exact<int32_t> &start, int32_t groups, int32_t n) {
    if (start.at(1) != 0 || start.at(int64_t{groups} + 1) != n)
        return false;
    for (int32_t k = 1; k <= groups; ++k)
        if (start.at(k + 1) < start.at(k))
            return false;
    return true;
}

// The peers' model with its later sections (QMATRIX, QSECTION, QCMATRIX,
// SOS, CSECTION, INDICATORS, QUADOBJ in any order), fixed layout for an
// input of even length, free for odd: its sizing task's capacities, the
// later ones included, hold the read (no failure for lack of room), every
// array is written within them, and what is written is in range.
void checklater(const infile &file, const double &infinity) {
    const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()), file.held.size()};
    const int32_t format = file.held.size() % 2 ? MPSINP_FREE : MPSINP_FIXED;
    reading s(file.path, 0, 0, 0);
    mpsinp_extra sx{};
    sx.size = static_cast<int32_t>(sizeof sx);
    sx.task = MPSINP_SIZE;
    sx.format = format;
    sx.model = MPSINP_MODEL_PEERS;
    tracker ts;
    s.run(infinity, ts, &in, &sx);
    EXPECT(ts.nlive == 0, ts.nlive);
    if (s.status != 0)
        return;
    reading m(file.path, sx.maxrows, sx.maxcols, sx.maxnz);
    extras e(m, file.held.size());
    e.x.format = format;
    e.x.model = MPSINP_MODEL_PEERS;
    e.x.path = nullptr;
    e.x.maxqcrows = sx.maxqcrows, e.x.maxqcnz = sx.maxqcnz, e.x.maxsos = sx.maxsos,
    e.x.maxsosnz = sx.maxsosnz;
    e.x.maxcones = sx.maxcones, e.x.maxconenz = sx.maxconenz, e.x.maxind = sx.maxind;
    laters l(e.x);
    tracker tr;
    m.run(infinity, tr, &in, &e.x);
    EXPECT(m.guardsintact() && e.guardsintact() && l.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    EXPECT(!anyof(m.message.data(), noroom, std::size(noroom)) &&
               !startswith(m.message.data(), "Too many entries for the extra's arrays"),
           m.status);
    if (m.status != 0)
        return;
    const mpsinp_extra &x = e.x;
    EXPECT(x.nqcrows <= x.maxqcrows && x.nqcnz <= x.maxqcnz && x.nsos <= x.maxsos && x.nsosnz <= x.maxsosnz &&
               x.ncones <= x.maxcones && x.nconenz <= x.maxconenz && x.nind <= x.maxind,
           x.nqcnz, x.nsosnz);
    EXPECT(goodstarts(l.qcstart, x.nqcrows, x.nqcnz) && goodstarts(l.sosstart, x.nsos, x.nsosnz) &&
           goodstarts(l.conestart, x.ncones, x.nconenz));
    for (int32_t k = 1; k <= x.nqcrows; ++k)
        EXPECT(l.qcrow.at(k) >= 1 && l.qcrow.at(k) <= m.nrows, l.qcrow.at(k));
    for (int32_t k = 1; k <= x.nqcnz; ++k)
        EXPECT(l.qcrowind.at(k) >= 1 && l.qcrowind.at(k) <= m.ncols && l.qccolind.at(k) >= 1 &&
                   l.qccolind.at(k) <= m.ncols && !std::isnan(l.qcvalue.at(k)),
               l.qcrowind.at(k), l.qccolind.at(k));
    for (int32_t k = 1; k <= x.nsos; ++k)
        EXPECT((l.sostype.at(k) == 1 || l.sostype.at(k) == 2) &&
                   l.sosnames.at(2 * k - 1) <= l.sosnames.at(2 * k) && l.sosnames.at(2 * k) <= x.namelen,
               l.sostype.at(k));
    for (int32_t k = 1; k <= x.nsosnz; ++k)
        EXPECT(l.sosmember.at(k) >= 1 && l.sosmember.at(k) <= m.ncols, l.sosmember.at(k));
    for (int32_t k = 1; k <= x.ncones; ++k)
        EXPECT(l.conetype.at(k) >= MPSINP_CONE_QUAD && l.conetype.at(k) <= MPSINP_CONE_ZERO,
               l.conetype.at(k));
    for (int32_t k = 1; k <= x.nconenz; ++k)
        EXPECT(l.conemember.at(k) >= 1 && l.conemember.at(k) <= m.ncols, l.conemember.at(k));
    for (int32_t k = 1; k <= x.nind; ++k)
        EXPECT(l.indrow.at(k) >= 1 && l.indrow.at(k) <= m.nrows && l.indcol.at(k) >= 1 &&
                   l.indcol.at(k) <= m.ncols && (l.indvalue.at(k) == 0 || l.indvalue.at(k) == 1),
               l.indrow.at(k), l.indcol.at(k));
    // The objective's quadratic part: the lower triangle, each entry once
    // in its column, as for the routine.
    std::string seen(static_cast<std::size_t>(m.ncols) + 1, '\0');
    int64_t q = m.nnz;
    for (int32_t j = 1; j <= m.ncols; ++j) {
        const int32_t n = m.qcolcount.at(j);
        EXPECT(n >= 0 && q + n <= int64_t{m.nnz} + m.nqnz, j, n);
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t i = m.rowind.at(q + k);
            EXPECT(i >= j && i <= m.ncols && !seen[static_cast<std::size_t>(i)], j, i);
            seen[static_cast<std::size_t>(i)] = 1;
        }
        for (int32_t k = 1; k <= n; ++k)
            seen[static_cast<std::size_t>(m.rowind.at(q + k))] = 0;
        q += n;
    }
    EXPECT(q == int64_t{m.nnz} + m.nqnz, q, m.nqnz);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    constexpr std::size_t header = 5;
    if (size < header)
        return 0;
    static infile file;
    const bool gz = data[4] >= 0xe0 && data[4] <= 0xef;
    // The file's own bytes begin as a gzip stream does.
    const bool raw = size >= header + 2 && data[header] == 0x1f && data[header + 1] == 0x8b;
    if (gz)
        file.setgzip(data + header, size - header);
    else
        file.set(data + header, size - header);

    const int32_t maxrows = capacity(data[0]), maxcols = capacity(data[1]), maxnz = capacity(data[2]);
    const double infinity = infinities[data[3] & 7];
    tracker tr;
    tr.failat = data[4] >= 0xf6   ? data[4] - 0xf5
                : data[4] >= 0xf2 ? data[4] - 0xe7
                : gz              ? (data[4] - 0xe0) % 15
                                  : 0;
    const bool negative = maxrows < 0 || maxcols < 0 || maxnz < 0;

    reading k(file.path, maxrows, maxcols, maxnz);
    const int fd0 = lowestfree();
    k.run(infinity, tr);
    auto &rowind = k.rowind, &colcount = k.colcount, &qcolcount = k.qcolcount;
    auto &values = k.values, &rhs = k.rhs, &lower = k.lower, &upper = k.upper, &cost = k.cost;
    const int32_t nrows = k.nrows, ncols = k.ncols, nnz = k.nnz, nqcols = k.nqcols, nqnz = k.nqnz,
                  status = k.status;

    // Nothing outside the listed elements, every table back, the file closed.
    EXPECT(k.guardsintact());
    EXPECT(tr.nlive == 0, tr.nlive);
    EXPECT(lowestfree() == fd0, lowestfree(), fd0);
    EXPECT(status == 0 || status == -1 || status == -2, status);
    const char *msg = k.message.data();
    // Where no reservation failed, the sizing pass agrees with the call.
    const bool fired = tr.failat > 0 && tr.reserved >= tr.failat;
    if (!negative && !fired) {
        const sizing z(file.path);
        checksizing(file.path, k, z, infinity);
        checkmore(file, k, infinity, &z);
        checkfree(file, k, infinity);
        checklater(file, infinity);
        checkpeers(file, k, infinity);
        checkauto(file, k, infinity);
        // Comment lines put in change nothing, wherever the lines then
        // stand in the buffer; a file of compressed bytes is left alone.
        if (const int p = data[3] >> 3; p != 0 && !raw) {
            const std::string more =
                padded(std::string(reinterpret_cast<const char *>(data + header), size - header), p);
            const auto *bytes = reinterpret_cast<const uint8_t *>(more.data());
            if (gz)
                file.setgzip(bytes, more.size());
            else
                file.set(bytes, more.size());
            // Read from memory: the file adds nothing here.
            const mps::bytes in = {reinterpret_cast<const unsigned char *>(file.held.data()),
                                   file.held.size()};
            reading l(file.path, maxrows, maxcols, maxnz);
            tracker tl;
            l.run(infinity, tl, &in, nullptr);
            EXPECT(l.guardsintact());
            EXPECT(tl.nlive == 0, tl.nlive);
            EXPECT(samereading(k, l), k.status, l.status);
            EXPECT(sizing(file.path) == z);
        }
    }

    if (negative) {
        checkmore(file, k, infinity, nullptr);
        EXPECT(status == -1 && tr.reserved == 0, status, tr.reserved);
        EXPECT(startswith(msg, "Negative capacity: "));
    } else if (tr.failat > 0 && (tr.failat <= plainreserved || tr.reserved >= tr.failat)) {
        // The inflate storage is reserved for a gzip file only.
        EXPECT(status == -2, status, tr.failat);
        EXPECT(tr.reserved == tr.failat, tr.reserved, tr.failat);
    }
    if (negative || status == -2) {
        // Nothing but status and message written.
        EXPECT(nrows == isent && ncols == isent && nnz == isent && nqcols == isent && nqnz == isent);
        EXPECT(rowind.untouchedfrom(1) && values.untouchedfrom(1) && rhs.untouchedfrom(1) &&
               lower.untouchedfrom(1) && upper.untouchedfrom(1) && colcount.untouchedfrom(1) &&
               qcolcount.untouchedfrom(1) && cost.untouchedfrom(1));
        if (status == -2)
            EXPECT(startswith(msg, "Memory allocation") && blankfrom(msg, 17));
        return 0;
    }

    if (status == -1) {
        const bool stopped =
            anyof(msg, stops, std::size(stops)) || startswith(msg, "To many nonzeros in Qnzs.");
        EXPECT(stopped || startswith(msg, "Wrong column order in QUADOBJ") ||
               anyof(msg, warnings, std::size(warnings)));
        if (startswith(msg, "To many columns. Current max. :"))
            EXPECT(isline(msg, "To many columns. Current max. :", maxcols));
        else if (startswith(msg, "To many colnzs. Current max. :"))
            EXPECT(isline(msg, "To many colnzs. Current max. :", maxnz));
            // A gzip stream is checked to its end after ENDATA too: a fault
            // there gives "Wrong MPS file" once the arrays are complete.
#ifdef MPSINP_HAVE_ZLIB
        const bool gzip = gz || raw;
#else
        const bool gzip = false;
#endif
        if (stopped && !(gzip && startswith(msg, "Wrong MPS file"))) {
            // The counts and the row bounds come only from the completion
            // pass, which a stopped call never finishes.
            EXPECT(colcount.untouchedfrom(1));
            if (ncols >= 0) {
                EXPECT(lower.untouchedfrom(static_cast<int64_t>(ncols) + 1));
                EXPECT(upper.untouchedfrom(static_cast<int64_t>(ncols) + 1));
            }
        }
        return 0;
    }

    // status 0: complete arrays within the capacities.
    EXPECT(blankfrom(msg, 0) || anyof(msg, warnings, std::size(warnings)));
    EXPECT(nrows >= 0 && nrows <= maxrows, nrows, maxrows);
    EXPECT(ncols >= 0 && ncols <= maxcols, ncols, maxcols);
    EXPECT(nnz >= 0 && nqnz >= 0 && int64_t(nnz) + nqnz <= maxnz, nnz, nqnz);
    EXPECT(nqcols >= 0 && nqcols <= ncols, nqcols, ncols);
    EXPECT(qcolcount.at(int64_t(ncols) + 1) == nnz + nqnz + 1, qcolcount.at(int64_t(ncols) + 1), nnz + nqnz);

    std::string seen(static_cast<std::size_t>(nrows > ncols ? nrows : ncols) + 1, '\0');
    int64_t p = 0, sum = 0;
    for (int32_t j = 1; j <= ncols; ++j) {
        const int32_t n = colcount.at(j);
        EXPECT(n >= 0 && p + n <= nnz, j, n);
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t i = rowind.at(p + k);
            EXPECT(i >= 1 && i <= nrows, p + k, i);
            EXPECT(!seen[static_cast<std::size_t>(i)], j, i); // one entry per row and column
            seen[static_cast<std::size_t>(i)] = 1;
            EXPECT(!std::isnan(values.at(p + k)), p + k);
        }
        for (int32_t k = 1; k <= n; ++k)
            seen[static_cast<std::size_t>(rowind.at(p + k))] = 0;
        p += n;
        sum += n;
    }
    EXPECT(sum == nnz, sum, nnz);

    int64_t q = nnz;
    sum = 0;
    for (int32_t j = 1; j <= ncols; ++j) {
        const int32_t n = qcolcount.at(j);
        EXPECT(n >= 0 && q + n <= int64_t(nnz) + nqnz, j, n);
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t i = rowind.at(q + k);
            EXPECT(i >= j && i <= ncols, j, i); // lower triangle, a real column
            EXPECT(!seen[static_cast<std::size_t>(i)], j, i);
            seen[static_cast<std::size_t>(i)] = 1;
            EXPECT(!std::isnan(values.at(q + k)), q + k);
        }
        for (int32_t k = 1; k <= n; ++k)
            seen[static_cast<std::size_t>(rowind.at(q + k))] = 0;
        q += n;
        sum += n;
    }
    EXPECT(sum == nqnz, sum, nqnz);

    // Every element the caller reads is written, and no bound is NaN.
    for (int32_t j = 1; j <= maxcols; ++j)
        EXPECT(!std::isnan(cost.at(j)), j);
    for (int32_t i = 1; i <= nrows; ++i)
        EXPECT(!std::isnan(rhs.at(i)), i);
    for (int64_t k = 1; k <= int64_t(ncols) + nrows; ++k)
        EXPECT(!std::isnan(lower.at(k)) && !std::isnan(upper.at(k)), k);
    for (int32_t j = 1; j <= ncols; ++j)
        EXPECT(upper.at(j) >= lower.at(j), j);
    return 0;
}
