// support.h - helpers shared by the tests: temporary files, a call of
// mpsinp over arrays with guard zones, and a record reader over a file or
// bytes in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/state.h"
#include "entry/run.h"
#include "input/number.h"
#include "sections/sections.h"

namespace mpstest {

// A file in a fresh temporary directory, removed with the object.
class tempfile {
  public:
    explicit tempfile(const std::string &contents, const std::string &name = "t.mps");
    ~tempfile();
    tempfile(const tempfile &) = delete;
    tempfile &operator=(const tempfile &) = delete;
    const std::string &path() const { return path_; }

  private:
    std::string dir_, path_;
};

// Lays out a fixed-column record: code in 1-3, name1 in 5-12, name2 in
// 15-22, value1 in 25-36 (right-aligned), name3 in 40-47, value2 in 50-61.
std::string rec(const std::string &code, const std::string &n1 = "", const std::string &n2 = "",
                const std::string &v1 = "", const std::string &n3 = "", const std::string &v2 = "");

// Pads or cuts s to n characters.
std::string pad(const std::string &s, std::size_t n);

// s with carriage returns, tabs and other control bytes spelled out, for
// a failure's message.
std::string visible(const std::string &s);

// Sentinels written before a call: a value the routine never produces.
constexpr int32_t isent = -777777;
constexpr double dsent = -7.77e77;
constexpr int guard = 16; // guard elements past every array

struct more;

// Arrays of exactly the sizes the caller must provide, each followed by a
// guard zone, all prefilled with sentinels; one call of mpsinp over them.
struct call {
    int32_t maxrows, maxcols, maxnz;
    double infinity = 1.0e30;
    int32_t nrows = isent, ncols = isent, nnz = isent, nqcols = isent, nqnz = isent, status = isent;
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
    std::string fname;   // 99 characters as passed
    std::string message; // 99 characters after the call

    call(int32_t maxrows, int32_t maxcols, int32_t maxnz);
    // Runs the routine on path (blank-padded to 99 characters); alloc may
    // be null. The message starts as 99 copies of fill.
    void run(const std::string &path, const mps::alloc *mem = nullptr, char fill = '#');
    // Runs on fname exactly as given (99 characters).
    void runraw(const std::string &fname99, const mps::alloc *mem = nullptr, char fill = '#');
    // The argument block over these arrays, with the given texts.
    mps::args args(const mpsinp_text *ft, mpsinp_text *mt);
    // Runs the second reading routine on path with the extra of m (null:
    // none at all).
    void runmore(const std::string &path, more *m, const mps::alloc *mem = nullptr, char fill = '#');
    // True when no guard element was touched.
    bool guardsintact() const;
    // The message without trailing blanks.
    std::string msg() const;

    // 1-based access, as the arrays are described.
    int32_t ri(int k) const { return rowind[k - 1]; }
    double val(int k) const { return values[k - 1]; }
    double lo(int k) const { return lower[k - 1]; }
    double up(int k) const { return upper[k - 1]; }
};

// The extra of the second reading routine over arrays of its own, sized
// for a call's capacities, each followed by a guard zone and prefilled
// with sentinels; the names wanted unless namecap is negative.
struct more {
    mpsinp_extra x;
    std::vector<char> names;
    std::vector<int64_t> rownames, colnames;
    std::vector<int8_t> colkind;
    more(const call &c, int64_t namecap = 1 << 20);
    std::string row(int32_t i) const; // 1-based, as the arrays are described
    std::string col(int32_t j) const;
    std::string set(int k) const; // 0 problem, 1 objective, 2 RHS, 3 RANGES, 4 BOUNDS
    bool guardsintact() const;
};

// The sizing task of the second routine over a file, in the layout and
// model given, with no arrays and no names wanted: s holds its status and
// message, z.x the capacities it gives.
struct sizetask {
    call s{0, 0, 0};
    more z{s, -1};
    sizetask(const std::string &path, int32_t format, int32_t model = MPSINP_MODEL_ROUTINE);
    sizetask(const sizetask &) = delete;
    sizetask &operator=(const sizetask &) = delete;
};

// Every output of two calls, the guard zones included; the doubles
// compared as bytes (the sentinels and every bit of each value).
void expectsame(const call &a, const call &b, const std::string &what);

// The tag of a record reader over bytes in memory (see records).
struct inmemory_t {};
inline constexpr inmemory_t inmemory{};

// A file, or bytes in memory, opened for the record reader alone, over a
// ctx of its own. The bytes are read as a file holding them would be.
struct records {
    mps::ctx *c;
    std::vector<unsigned char> buf; // the read buffer
    std::string bytes;              // the bytes read in memory, or empty
    int32_t status = 0;
    char message[99];
    mpsinp_text mt;
    explicit records(const std::string &path);
    records(inmemory_t, const std::string &contents);
    ~records();
    records(const records &) = delete;
    records &operator=(const records &) = delete;
    bool next() { return mps::readrec(*c); } // see core/readrec.h
    void name() { mps::namerec(*c); }
    const mps::record &r() const { return c->rec; }
    std::string msg() const { return std::string(message, 99); }
};

// The lines of a file, each followed by a line feed.
std::string join(std::initializer_list<std::string> lines);

// The worked example: two rows, two columns, one bound; status 0 with
// capacities 5, 5, 20.
std::string small();

// Runs f on a thread of its own with a stack of 32 KiB; false when the
// thread could not be made.
bool onsmallstack(const std::function<void()> &f);

// Number of open file descriptors of this process.
int openfds();

// The reservations of the scratch tables, through the routine's
// reservation seam: records every reservation and release, and fails the
// failat-th reservation (0: none).
struct tracker {
    int failat = 0;
    int reserved = 0;               // reservations asked for, the failed one included
    std::vector<void *> live;       // reserved, not yet released
    std::vector<int> released;      // reservation numbers, in release order
    std::vector<void *> order;      // every block handed out, by number
    std::vector<std::size_t> sizes; // their sizes
    bool strayrelease = false;      // a release of a block not live
    mps::alloc hooks();
};

// One call over a temporary file holding contents.
call readmps(const std::string &contents, int32_t mr = 10, int32_t mc = 10, int32_t mz = 50);

// The sizing routine over a file, as mpssize gives it.
struct sizing {
    int32_t maxrows = isent, maxcols = isent, maxnz = isent, freeform = isent, status = isent;
    std::string message;
};
sizing sizeof_(const std::string &path, const mps::alloc *mem = nullptr);

// contents as one gzip member (level 6), or as several members cut at the
// given places.
std::string gzipped(const std::string &contents, std::initializer_list<std::size_t> cuts = {});
bool zlibbuilt(); // whether the library reads gzip files

// A text of 99 characters: s followed by blanks.
std::string text99(const std::string &s);

// The .mps files of a folder, sorted.
std::vector<std::string> mpsfilesin(const std::string &dir);

// Contents of the file at path.
std::string slurpfile(const std::string &path);

// Contents of a file in tests/data or examples.
std::string datafile(const std::string &name);
std::string examplefile(const std::string &name);
// The Netlib folder: the environment variable MPSINP_NETLIB_DIR when set,
// else the folder configured (CMake cache variable MPSINP_NETLIB_DIR).
std::string netlibplace();

// A Netlib file that the tests know (tests/netlib.tsv): its name, its set
// ("lp" or "infeas") and the counts that GLPK's reader finds in it.
struct netlibfile {
    std::string name, set;
    int32_t rows = 0, cols = 0, nnz = 0;
};
std::vector<netlibfile> netlibfiles();
// GoogleTest shows a file by its name.
inline void PrintTo(const netlibfile &f, std::ostream *os) { *os << f.name; }
// The path of the file in the Netlib folder, or empty when it is not there.
std::string netlibpath(const std::string &name);
// The skip message for a file that is not there, naming it.
std::string netlibmissing(const std::string &name);
// A test name for a file's instance of a parameterised test: its name
// without ".mps".
std::string netlibtestname(const netlibfile &f);

} // namespace mpstest
