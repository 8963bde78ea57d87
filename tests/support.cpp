// support.cpp - helpers shared by the tests.
#include "support.h"
#include "argblock.h"

#include "entry/sizing.h"
#include "input/gzip.h"

#ifdef MPSINP_HAVE_ZLIB
#include <zlib.h>
#endif

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mpstest {

// Builds input for the reading routines, runs them over sentinel-filled arrays and captures what
// they leave. A test lays out lines with rec and join, puts them in a tempfile, and hands its path
// to a call whose constructor has sized and filled the arrays; run pads the path to 99 characters
// and goes through runraw, while runmore adds the extra block of a more. The guard checks and
// expectsame then look at the same vectors, so these must not be resized in between. A records
// object drives the record reader alone, and a tracker watches or fails the reservations of a
// call.
tempfile::tempfile(const std::string &contents, const std::string &name) {
    std::string tmpl = (fs::temp_directory_path() / "mpsinpXXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable copy that ends in a NUL.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        std::abort();
    dir_ = buf.data();
    path_ = dir_ + "/" + name;
    // The stream is closed when the constructor ends, so the contents are on file before a test
    // opens the path. Binary mode keeps carriage returns and line feeds as given.
    std::ofstream f(path_, std::ios::binary);
    f.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

tempfile::~tempfile() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    fs::remove_all(dir_, ec);
}

std::string visible(const std::string &s) {
    std::string r;
    // The unsigned type keeps bytes above 127 positive; a negative value would index outside the
    // digit string. A line feed (10) comes out as \x0a.
    for (unsigned char ch : s) {
        if (ch == '\r')
            r += "\\r";
        else if (ch == '\t')
            r += "\\t";
        else if (ch < 32 || ch > 126)
            r += "\\x" + std::string(1, "0123456789abcdef"[ch >> 4]) + "0123456789abcdef"[ch & 15];
        else
            r += static_cast<char>(ch);
    }
    return r;
}

std::string pad(const std::string &s, std::size_t n) {
    std::string r = s.substr(0, n);
    r.resize(n, ' ');
    return r;
}

std::string rec(const std::string &code, const std::string &n1, const std::string &n2, const std::string &v1,
                const std::string &n3, const std::string &v2) {
    // The widths 4, 10, 10, 12, 3, 10 and 12 put the fields at columns 1, 5, 15, 25, 40 and 50.
    // Codes and names are cut to their width, but a value longer than 12 characters is kept whole
    // and moves the later fields right.
    std::string s = pad(code, 4) + pad(n1, 10) + pad(n2, 10);
    std::string f4 = v1.size() < 12 ? std::string(12 - v1.size(), ' ') + v1 : v1;
    s += f4 + "   " + pad(n3, 10);
    std::string f6 = v2.size() < 12 ? std::string(12 - v2.size(), ' ') + v2 : v2;
    s += f6;
    // Fields left empty at the end vanish: code " N" with name COST gives " N  COST", not a line
    // of 61 characters.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A text longer than 99 characters loses its end without notice, so a long temporary path would
// name another file.
std::string text99(const std::string &s) { return pad(s, 99); }

sizing sizeof_(const std::string &path, const mps::alloc *mem) {
    sizing z;
    std::string fn = text99(path);
    // Any position that still holds '#' afterwards was not written by the routine.
    z.message.assign(99, '#');
    mpsinp_text ft = {fn.data(), 99}, mt = {z.message.data(), 99};
    const mps::sizeargs a = {&ft, &z.maxrows, &z.maxcols, &z.maxnz, &z.freeform, &z.status, &mt};
    mps::size(a, mem);
    return z;
}

bool zlibbuilt() { return mps::gzipbuilt(); }

// Each piece between two cuts is compressed as a complete gzip member and the members are
// appended. Cuts must ascend and stay within the contents, since to - from is unsigned: 10 bytes
// with the cut 3 give members of bytes 0-2 and 3-9.
std::string gzipped(const std::string &contents, std::initializer_list<std::size_t> cuts) {
#ifdef MPSINP_HAVE_ZLIB
    std::string out;
    std::size_t from = 0;
    std::vector<std::size_t> ends(cuts);
    ends.push_back(contents.size());
    for (std::size_t to : ends) {
        z_stream zs{};
        // 15 asks for the largest window, and the added 16 makes zlib write a gzip header and
        // trailer instead of its own.
        if (deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            std::abort();
        // With room for the worst case, one deflate call with Z_FINISH must reach the end of the
        // stream; anything else aborts.
        std::string member(deflateBound(&zs, static_cast<uLong>(to - from)) + 64, '\0');
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(contents.data() + from));
        zs.avail_in = static_cast<uInt>(to - from);
        zs.next_out = reinterpret_cast<Bytef *>(member.data());
        zs.avail_out = static_cast<uInt>(member.size());
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
            std::abort();
        member.resize(zs.total_out);
        deflateEnd(&zs);
        out += member;
        from = to;
    }
    return out;
#else
    (void)contents;
    (void)cuts;
    // A build without zlib cannot compress, so a test has to find out before it calls this.
    std::abort();
#endif
}

std::string join(std::initializer_list<std::string> lines) {
    std::string s;
    for (const auto &l : lines)
        s += l + "\n";
    return s;
}

std::string small() {
    // Minimise or maximise aside, the model is X1 + 2 X2 with LIM1: X1 + X2 <= 4, LIM2: X1 >= 1
    // and the bound X1 <= 4. That makes three entries outside the objective row.
    return join({"NAME          SMALL", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), rec(" G", "LIM2"),
                 "COLUMNS", rec("", "X1", "COST", "1.0", "LIM1", "1.0"), rec("", "X1", "LIM2", "1.0"),
                 rec("", "X2", "COST", "2.0", "LIM1", "1.0"), "RHS",
                 rec("", "RHS", "LIM1", "4.0", "LIM2", "1.0"), "BOUNDS", rec(" UP", "BND", "X1", "4.0"),
                 "ENDATA"});
}

int openfds() {
    int n = 0;
    // The iterator's own descriptor on the folder is counted too, so the number is only meaningful
    // compared with another result of this function.
    for ([[maybe_unused]] auto &e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// The lambdas capture nothing, so they convert to plain function pointers and reach the tracker
// through the user pointer. The tracker must therefore stay in place as long as the hooks are in
// use.
mps::alloc tracker::hooks() {
    return {[](void *u, std::size_t n) -> void * {
                auto *t = static_cast<tracker *>(u);
                // The count goes up before the comparison, so the first reservation is number 1
                // and failat 0 matches none. A refused reservation is counted but gets no place in
                // order, live or sizes.
                if (++t->reserved == t->failat)
                    return nullptr;
                void *p = std::malloc(n);
                t->live.push_back(p);
                t->order.push_back(p);
                t->sizes.push_back(n);
                return p;
            },
            [](void *u, void *p) {
                auto *t = static_cast<tracker *>(u);
                auto at = std::find(t->order.begin(), t->order.end(), p);
                auto it = std::find(t->live.begin(), t->live.end(), p);
                // A block that is not live is only flagged, not freed, so a double release shows
                // up as a test failure instead of corrupting the heap.
                if (at == t->order.end() || it == t->live.end()) {
                    t->strayrelease = true;
                    return;
                }
                t->released.push_back(static_cast<int>(at - t->order.begin()) + 1);
                t->live.erase(it);
                std::free(p);
            },
            this};
}

// The file is gone when this returns; the result keeps its own arrays and message.
call readmps(const std::string &contents, int32_t mr, int32_t mc, int32_t mz) {
    tempfile t(contents);
    call c(mr, mc, mz);
    c.run(t.path());
    return c;
}

call::call(int32_t mr, int32_t mc, int32_t mn) : maxrows(mr), maxcols(mc), maxnz(mn) {
    // A negative capacity gives an array of guard elements alone, while maxrows and the others
    // keep the negative value for the routine to see. The sums are taken in 64 bits so that mc +
    // mr cannot overflow: 5 columns and 5 rows give lower 10 + 16 = 26 elements.
    auto n = [](int64_t v) { return static_cast<std::size_t>(v < 0 ? 0 : v) + guard; };
    rowind.assign(n(mn), isent);
    values.assign(n(mn), dsent);
    rhs.assign(n(mr), dsent);
    lower.assign(n(int64_t(mc) + mr), dsent);
    upper.assign(n(int64_t(mc) + mr), dsent);
    colcount.assign(n(mc), isent);
    qcolcount.assign(n(int64_t(mc) + 1), isent);
    cost.assign(n(mc), dsent);
}

void call::run(const std::string &path, const mps::alloc *mem, char fill) { runraw(text99(path), mem, fill); }

// f must hold at least 99 characters, because that length is passed whatever its size. The routine
// gets a local copy, so fname still shows what was asked for.
void call::runraw(const std::string &f, const mps::alloc *mem, char fill) {
    fname = f;
    std::string fn = f;
    message.assign(99, fill);
    mpsinp_text ft = {fn.data(), 99}, mt = {message.data(), 99};
    mps::run(args(&ft, &mt), mem);
}

void call::runmore(const std::string &path, more *m, const mps::alloc *mem, char fill) {
    fname = text99(path);
    std::string fn = fname;
    message.assign(99, fill);
    mpsinp_text ft = {fn.data(), 99}, mt = {message.data(), 99};
    // A null m passes a null extra, which is a case of its own and differs from an extra that asks
    // for nothing.
    mps::runmore(args(&ft, &mt), m ? &m->x : nullptr, mem);
}

// x points into this object's own vectors, so a copy of a more would still refer to the arrays of
// the original.
more::more(const call &c, int64_t namecap) {
    const auto n = [](int64_t k) { return static_cast<std::size_t>(k < 0 ? 0 : k) + guard; };
    names.assign(n(namecap), '~');
    rownames.assign(n(int64_t{c.maxrows} + 1), isent);
    colnames.assign(n(int64_t{c.maxcols} + 1), isent);
    colkind.assign(n(c.maxcols), int8_t{-99});
    // The order matters: the pattern covers the whole struct, the part from maxqcrows on is then
    // zeroed, and only after that are the inputs set. A field not set below, such as format, keeps
    // the pattern.
    std::memset(&x, 0x5a, sizeof x); // the outputs must all be written
    // The later sections' groups (the peers' model): none wanted, no room.
    std::memset(reinterpret_cast<unsigned char *>(&x) + offsetof(mpsinp_extra, maxqcrows), 0,
                sizeof x - offsetof(mpsinp_extra, maxqcrows));
    x.size = static_cast<int32_t>(sizeof x);
    x.task = MPSINP_READ;
    x.names = namecap >= 0 ? names.data() : nullptr;
    x.namecap = namecap;
    x.rownames = rownames.data();
    x.colnames = colnames.data();
    x.colkind = colkind.data();
    x.path = nullptr; // fname names the file
    x.model = MPSINP_MODEL_ROUTINE;
}

// z is built from s, which works because s is declared first. The constructor of more prepares a
// reading task, so task, format and model are replaced before the run.
sizetask::sizetask(const std::string &path, int32_t format, int32_t model) {
    z.x.task = MPSINP_SIZE;
    z.x.format = format;
    z.x.model = model;
    s.runmore(path, &z);
}

void expectsame(const call &a, const call &b, const std::string &what) {
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.message, b.message) << what;
    EXPECT_EQ(std::vector<int32_t>({a.nrows, a.ncols, a.nnz, a.nqcols, a.nqnz}),
              std::vector<int32_t>({b.nrows, b.ncols, b.nnz, b.nqcols, b.nqnz}))
        << what;
    EXPECT_EQ(a.rowind, b.rowind) << what;
    EXPECT_EQ(a.colcount, b.colcount) << what;
    EXPECT_EQ(a.qcolcount, b.qcolcount) << what;
    // Comparing bytes lets a NaN equal an identical NaN and tells 0.0 from -0.0, which == would
    // not.
    auto bytes = [](const std::vector<double> &v) {
        return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(double));
    };
    for (auto m : {&call::values, &call::rhs, &call::lower, &call::upper, &call::cost})
        EXPECT_EQ(bytes(a.*m), bytes(b.*m)) << what;
}

// Offsets i-1 and i bound the name, with no terminator: offsets 0, 4, 8 make row 2 the characters
// 4 to 7. i must run from 1 to the number of rows stored.
std::string more::row(int32_t i) const {
    return std::string(names.data() + rownames[i - 1], names.data() + rownames[i]);
}
std::string more::col(int32_t j) const {
    return std::string(names.data() + colnames[j - 1], names.data() + colnames[j]);
}
std::string more::set(int k) const {
    return std::string(names.data() + x.setnames[k], names.data() + x.setnames[k + 1]);
}

bool more::guardsintact() const {
    auto ok = [](const auto &v, auto sent) {
        // Each vector was made with at least guard elements, so the subtraction cannot wrap even
        // at capacity 0.
        for (std::size_t k = v.size() - guard; k < v.size(); ++k)
            if (v[k] != sent)
                return false;
        return true;
    };
    return ok(names, '~') && ok(rownames, int64_t{isent}) && ok(colnames, int64_t{isent}) &&
           ok(colkind, int8_t{-99});
}

mps::args call::args(const mpsinp_text *ft, mpsinp_text *mt) {
    return mpstest::argblock(*this, &infinity, ft, mt);
}

bool call::guardsintact() const {
    auto ok = [](const auto &v, auto sent) {
        for (std::size_t k = v.size() - guard; k < v.size(); ++k)
            if (v[k] != sent)
                return false;
        return true;
    };
    return ok(rowind, isent) && ok(values, dsent) && ok(rhs, dsent) && ok(lower, dsent) && ok(upper, dsent) &&
           ok(colcount, isent) && ok(qcolcount, isent) && ok(cost, dsent);
}

std::string call::msg() const {
    std::string m = message;
    while (!m.empty() && m.back() == ' ')
        m.pop_back();
    return m;
}

namespace {

constexpr mps::alloc heap = {[](void *, std::size_t n) { return std::malloc(n); },
                             [](void *, void *p) { std::free(p); }, nullptr};

// The ctx of rs set up for the record reader alone, its status and
// message in rs, with the read buffer.
void readeronly(records &rs) {
    // The source is not opened here; the constructors do that afterwards, as srcstart needs the
    // buffer sized below.
    mps::ctx *c = rs.c;
    std::memset(rs.message, ' ', sizeof rs.message);
    rs.mt = {rs.message, 99};
    c->status = &rs.status;
    c->msg = rs.message;
    std::memset(&c->rec, 0, sizeof c->rec);
    // This has to follow the memset, which would otherwise wipe what it sets in the record.
    mps::fixednames(c->rec);
    rs.buf.resize(mps::source::bufsize);
}

} // namespace

records::records(const std::string &path) : c(new mps::ctx()) {
    readeronly(*this);
    if (!mps::srcopen(c->src, path.c_str()) || !mps::srcstart(c->src, buf.data(), heap))
        std::abort();
}

records::records(inmemory_t, const std::string &contents) : c(new mps::ctx()), bytes(contents) {
    readeronly(*this);
    // The source is given the member bytes, not the argument, which may be a temporary that ends
    // before the first record is read.
    mps::srcmemory(c->src, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    if (!mps::srcstart(c->src, buf.data(), heap))
        std::abort();
}

records::~records() {
    // The source lives inside the ctx, so it is closed before the ctx is deleted.
    mps::srcclose(c->src);
    delete c;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
static std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> mpsfilesin(const std::string &dir) {
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.path().extension() == ".mps")
            out.push_back(e.path().string());
    // Directory iteration has no defined order; sorting makes the list the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string slurpfile(const std::string &path) { return slurp(path); }

bool onsmallstack(const std::function<void()> &f) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    pthread_t t;
    // The thread is made only if the stack size is accepted; a system with a larger minimum makes
    // the function return false without running f.
    const bool made = pthread_attr_setstacksize(&attr, 32 * 1024) == 0 &&
                      pthread_create(
                          &t, &attr,
                          [](void *p) -> void * {
                              (*static_cast<const std::function<void()> *>(p))();
                              return nullptr;
                          },
                          const_cast<std::function<void()> *>(&f)) == 0;
    // The attributes may go once the thread exists. f is passed by address, which holds because
    // the join below waits for the thread before returning.
    pthread_attr_destroy(&attr);
    return made && pthread_join(t, nullptr) == 0;
}

std::string datafile(const std::string &name) { return slurp(std::string(MPSINP_TESTDATA) + "/" + name); }
std::string examplefile(const std::string &name) { return slurp(std::string(MPSINP_EXAMPLES) + "/" + name); }

std::string netlibplace() {
    const char *env = std::getenv("MPSINP_NETLIB_DIR");
    // A variable that is set but empty counts as not set.
    return env && *env ? std::string(env) : std::string(MPSINP_NETLIB);
}

std::vector<netlibfile> netlibfiles() {
    std::vector<netlibfile> out;
    std::ifstream in(MPSINP_NETLIB_LIST);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The first line that is neither blank nor a comment is taken as the heading, whatever it
        // says, so the list must have one.
        if (header) { // file set rows columns entries
            header = false;
            continue;
        }
        std::istringstream f(line);
        netlibfile n;
        // A line with a missing or non-numeric field is dropped silently, and a list that cannot
        // be opened gives no files.
        if (f >> n.name >> n.set >> n.rows >> n.cols >> n.nnz)
            out.push_back(n);
    }
    return out;
}

std::string netlibpath(const std::string &name) {
    std::error_code ec;
    std::string path = netlibplace() + "/" + name;
    return fs::is_regular_file(path, ec) ? path : std::string();
}

std::string netlibmissing(const std::string &name) {
    return "SKIPPED: " + name + " is not in the Netlib folder " + netlibplace() + " (" + MPSINP_NETLIB_HINT +
           ")";
}

std::string netlibtestname(const netlibfile &f) {
    // The name is cut at its first dot, or kept whole without one. GoogleTest accepts only
    // letters, digits and underscores, so a-b.mps becomes a_b; two files must not end up with the
    // same result.
    std::string n = f.name.substr(0, f.name.find('.'));
    for (char &ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

} // namespace mpstest
