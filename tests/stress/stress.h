// stress.h - helpers of the stress tests: calls in a child process under a
// time limit with their peak memory measured, large generated files, and
// the sample problems the tests share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <sys/types.h>

#include "support.h"

// STRESS_ASAN: built with AddressSanitizer (Clang or GCC).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRESS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(STRESS_ASAN)
#define STRESS_ASAN 1
#endif

namespace stress {

// What a call in a child process reports back.
struct outcome {
    bool ran = false;      // the child finished and reported
    bool timedout = false; // the child was stopped by its time limit
    int32_t status = 0;
    char message[100] = {};
    int32_t nrows = 0, ncols = 0, nnz = 0;
    bool guards = false; // no guard element of the arrays was touched
    long growthkb = 0;   // peak resident memory during the call, above
                         // the resident memory before it
    uint64_t digest = 0; // hash of every output array, for comparisons

    std::string msg() const; // the message without trailing blanks
};

// Runs one call of c over path in a child process that is killed after
// seconds; maxrows etc. come from c.
outcome inchild(mpstest::call c, const std::string &path, unsigned seconds,
                const std::function<void()> &before = {});

// Reads n bytes from fd into to, or as many as come before the end or an
// error; gives the number read.
std::size_t readall(int fd, void *to, std::size_t n);

// Waits for the child pid to end; gives its wait status.
int reap(pid_t pid);

// A field of /proc/self/status in kB (VmRSS, VmSize, VmHWM, ...), or -1.
long statuskb(const char *field);

// Hash of the outputs of a finished call.
uint64_t digest(const mpstest::call &c);

// A fresh temporary directory, removed with everything in it.
class tempdir {
  public:
    tempdir();
    ~tempdir();
    tempdir(const tempdir &) = delete;
    tempdir &operator=(const tempdir &) = delete;
    const std::string &path() const { return path_; }
    // True when the directory's file system has bytes free beyond a margin.
    bool hasroom(uint64_t bytes) const;

  private:
    std::string path_;
};

// Writes prefix, then n bytes of fill, then suffix, through a 1 MiB buffer.
void writefill(const std::string &path, const std::string &prefix, uint64_t n, char fill,
               const std::string &suffix);
// Writes prefix, then n pseudo-random bytes from seed, then suffix. The
// random bytes hold no Ctrl-Z (which would end the file early) and no line
// of them starts with E (so none is an ENDATA record).
void writerandom(const std::string &path, const std::string &prefix, uint64_t n, uint64_t seed,
                 const std::string &suffix);

// Shared with the other tests.
using mpstest::join;
using mpstest::openfds;
using mpstest::small;
using mpstest::tracker;

} // namespace stress
