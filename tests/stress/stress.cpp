// stress.cpp - helpers of the stress tests.
#include "stress.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace stress {

// The colon must follow the name directly, so a field that is only a prefix of a longer one does
// not match. strtol skips the blanks and stops at the unit.
long statuskb(const char *field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

namespace {

// Resets the peak resident memory to the current one; false where the
// kernel does not allow it.
bool resetpeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return f.good();
}

// FNV-1a: xor first, then a multiply that wraps modulo 2^64. Passing the last result in as h
// chains several buffers into one hash.
uint64_t fnv(uint64_t h, const void *p, std::size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (std::size_t k = 0; k < n; ++k)
        h = (h ^ b[k]) * 0x100000001b3ull;
    return h;
}

// Hashes the bytes of the elements, so 0.0 and -0.0 count as different.
template <class V> uint64_t fnvv(uint64_t h, const V &v) { return fnv(h, v.data(), v.size() * sizeof v[0]); }

void writeall(int fd, const void *p, std::size_t n) {
    const char *b = static_cast<const char *>(p);
    while (n > 0) {
        ssize_t w = ::write(fd, b, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            std::abort();
        b += w;
        n -= static_cast<std::size_t>(w);
    }
}

} // namespace

std::size_t readall(int fd, void *to, std::size_t n) {
    char *b = static_cast<char *>(to);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, b + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero is the end of the data and a negative value an error; both leave a short count,
        // which inchild takes as no report.
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

int reap(pid_t pid) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return ws;
}

namespace {

constexpr std::size_t block = 1 << 20;

// Calls fill in file order with at most block bytes, so a fill may carry state from one call to
// the next. With n of 2.5 MiB it gets 1, 1 and 0.5 MiB; with n of 0 it is not called.
template <class Fill>
void writeblocks(const std::string &path, const std::string &prefix, uint64_t n, const std::string &suffix,
                 Fill fill) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::vector<char> buf(block);
    bool ok = std::fwrite(prefix.data(), 1, prefix.size(), f) == prefix.size();
    for (uint64_t done = 0; ok && done < n;) {
        std::size_t m = n - done < block ? static_cast<std::size_t>(n - done) : block;
        fill(buf.data(), m);
        ok = std::fwrite(buf.data(), 1, m, f) == m;
        done += m;
    }
    ok = ok && std::fwrite(suffix.data(), 1, suffix.size(), f) == suffix.size();
    // fclose comes first in the test so that it runs even after a failed write; it also reports
    // errors from the last flush.
    if (std::fclose(f) != 0 || !ok)
        std::abort();
}

} // namespace

std::string outcome::msg() const {
    std::string m(message, 99);
    while (!m.empty() && m.back() == ' ')
        m.pop_back();
    return m;
}

// Takes in whole arrays rather than the entries in use, so a stray write past the counts changes
// the result.
uint64_t digest(const mpstest::call &c) {
    uint64_t h = 0xcbf29ce484222325ull;
    const int32_t counts[] = {c.status, c.nrows, c.ncols, c.nnz, c.nqcols, c.nqnz};
    h = fnv(h, counts, sizeof counts);
    h = fnv(h, c.message.data(), c.message.size());
    h = fnvv(h, c.rowind);
    h = fnvv(h, c.values);
    h = fnvv(h, c.rhs);
    h = fnvv(h, c.lower);
    h = fnvv(h, c.upper);
    h = fnvv(h, c.colcount);
    h = fnvv(h, c.qcolcount);
    return fnvv(h, c.cost);
}

outcome inchild(mpstest::call c, const std::string &path, unsigned seconds,
                const std::function<void()> &before) {
    outcome o;
    int p[2];
    if (pipe(p) != 0)
        return o;
    // Pending stdio output would otherwise be copied into the child and could appear twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return o;
    if (pid == 0) {
        close(p[0]);
        // Set ahead of before(), so its time counts against the limit as well.
        alarm(seconds);
        if (before)
            before();
        // After a reset the peak starts from the current resident size. Without one the old peak
        // is the base, and only growth beyond it shows.
        long base = resetpeak() ? statuskb("VmRSS") : statuskb("VmHWM");
        c.run(path);
        long peak = statuskb("VmHWM");
        outcome r;
        r.ran = true;
        r.status = c.status;
        std::memcpy(r.message, c.message.data(), 99);
        r.nrows = c.nrows;
        r.ncols = c.ncols;
        r.nnz = c.nnz;
        r.guards = c.guardsintact();
        // Both readings precede the digest, so hashing adds nothing to the growth: base 20000 and
        // peak 21500 give 1500.
        r.growthkb = peak - base;
        r.digest = digest(c);
        writeall(p[1], &r, sizeof r);
        _exit(0);
    }
    // While the parent held this end open, readall would never see the end of the pipe if the
    // child died early.
    close(p[1]);
    outcome r;
    const std::size_t got = readall(p[0], &r, sizeof r);
    close(p[0]);
    const int ws = reap(pid);
    if (got == sizeof r && WIFEXITED(ws) && WEXITSTATUS(ws) == 0)
        return r;
    o.timedout = WIFSIGNALED(ws) && WTERMSIG(ws) == SIGALRM;
    return o;
}

tempdir::tempdir() {
    std::string tmpl = (fs::temp_directory_path() / "mpsstressXXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        std::abort();
    path_ = buf.data();
}

tempdir::~tempdir() {
    // With an error code remove_all reports file system errors without throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

bool tempdir::hasroom(uint64_t bytes) const {
    struct statvfs s;
    if (statvfs(path_.c_str(), &s) != 0)
        return false;
    // The margin is 512 MiB; the cast makes the product 64 bits wide.
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize >= bytes + (uint64_t{512} << 20);
}

void writefill(const std::string &path, const std::string &prefix, uint64_t n, char fill,
               const std::string &suffix) {
    bool filled = false;
    writeblocks(path, prefix, n, suffix, [&](char *b, std::size_t m) {
        // Fills the whole block even when m is smaller, so later calls can reuse the buffer as it
        // is.
        if (!filled)
            std::memset(b, fill, block);
        filled = true;
        (void)m;
    });
}

void writerandom(const std::string &path, const std::string &prefix, uint64_t n, uint64_t seed,
                 const std::string &suffix) {
    // Xorshift never leaves a zero state, hence the set bit; seeds 2 and 3 therefore give the same
    // bytes.
    uint64_t x = seed | 1;
    char last = prefix.empty() ? '\n' : prefix.back();
    writeblocks(path, prefix, n, suffix, [&](char *b, std::size_t m) {
        for (std::size_t k = 0; k < m; k += 8) {
            x ^= x << 13; // xorshift64
            x ^= x >> 7;
            x ^= x << 17;
            // The last word may be cut: m of 13 copies 8 bytes, then 5.
            std::memcpy(b + k, &x, m - k < 8 ? m - k : 8);
        }
        for (std::size_t k = 0; k < m; ++k) {
            if (b[k] == '\x1a')
                b[k] = '\x1b';
            // last outlives the call, so an E that opens a block is caught when the block before,
            // or the prefix, ended in a newline.
            if (last == '\n' && b[k] == 'E')
                b[k] = 'e';
            last = b[k];
        }
    });
}

} // namespace stress
