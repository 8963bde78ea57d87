// fileio.cpp - POSIX and Windows forms of the reader's file operations.
#include "fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mps {

#ifdef _WIN32

// Wraps the system's descriptor calls in two sets of functions with the same signatures, one of
// which is compiled in. Descriptors travel as intptr_t, with -1 for none, and each function
// narrows them back to int for the system. A read may give fewer bytes than asked, so its callers
// must go on until 0, whereas a write loops until all is out. A temporary file is written, rewound
// and read through the same descriptor, since closing it loses the contents.
std::intptr_t fileopen(const char *path) {
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    struct _stat st;
    if (_fstat(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
        _close(fd);
        return -1;
    }
    return fd;
}

std::ptrdiff_t fileread(std::intptr_t fd, unsigned char *buf, std::size_t n) {
    // The system's count is an unsigned int and its result an int, so one call asks for at most 1
    // GiB: for 3 GiB the caller gets 1 GiB or less, which isn't the end.
    unsigned int want = n > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(n);
    int got = _read(static_cast<int>(fd), buf, want);
    return got < 0 ? -1 : got;
}

void fileclose(std::intptr_t fd) { _close(static_cast<int>(fd)); }

bool fileregular(std::intptr_t fd) {
    struct _stat st;
    return _fstat(static_cast<int>(fd), &st) == 0 && (st.st_mode & _S_IFREG) != 0;
}

std::intptr_t filetemp() {
    char *name = _tempnam(nullptr, "mps");
    if (!name)
        return -1;
    // With _O_EXCL the open fails if another process has created the name since _tempnam chose it;
    // _O_TEMPORARY has the system delete the file at the last close.
    int fd = _open(name, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED,
                   _S_IREAD | _S_IWRITE);
    // _tempnam allocates the name, and it has to be freed whether or not the open succeeded.
    std::free(name);
    return fd < 0 ? -1 : fd;
}

bool filewrite(std::intptr_t fd, const unsigned char *buf, std::size_t n) {
    while (n > 0) {
        unsigned int want = n > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(n);
        int put = _write(static_cast<int>(fd), buf, want);
        // A count of 0 is a failure too, as going on without progress would loop forever.
        if (put <= 0)
            return false;
        buf += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool filerewind(std::intptr_t fd) { return _lseeki64(static_cast<int>(fd), 0, SEEK_SET) == 0; }

#else

std::intptr_t fileopen(const char *path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting;
    // it is cleared again before the first read.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    // POSIX lets a directory be opened for reading, so it is told apart here rather than by the
    // open.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Only O_NONBLOCK is taken out of the flags. Left set, a read from a pipe with no data yet
    // would fail with EAGAIN, which fileread reports as an error.
    int fl = ::fcntl(fd, F_GETFL);
    if (fl == -1 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::ptrdiff_t fileread(std::intptr_t fd, unsigned char *buf, std::size_t n) {
    for (;;) {
        ssize_t got = ::read(static_cast<int>(fd), buf, n);
        if (got >= 0)
            return got;
        // A signal that arrives before any byte was read is no error: the read is made again.
        if (errno != EINTR)
            return -1;
    }
}

void fileclose(std::intptr_t fd) { ::close(static_cast<int>(fd)); }

bool fileregular(std::intptr_t fd) {
    struct stat st;
    return ::fstat(static_cast<int>(fd), &st) == 0 && S_ISREG(st.st_mode);
}

std::intptr_t filetemp() {
    // In TMPDIR, else /tmp; the name is removed at once.
    const char *dir = std::getenv("TMPDIR");
    if (!dir || !*dir)
        dir = "/tmp";
    char path[4096];
    // snprintf gives the length it needed, so a cut path is refused: the fixed part takes 14
    // characters, leaving at most 4081 for dir.
    if (std::snprintf(path, sizeof path, "%s/mpsinp-XXXXXX", dir) >= static_cast<int>(sizeof path))
        return -1;
    // mkstemp puts the name it chose into path, which the unlink then uses.
    int fd = ::mkstemp(path);
    if (fd < 0)
        return -1;
    ::unlink(path);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

bool filewrite(std::intptr_t fd, const unsigned char *buf, std::size_t n) {
    while (n > 0) {
        ssize_t put = ::write(static_cast<int>(fd), buf, n);
        // Tested before the general failure, since an interrupted write also gives -1 but has
        // written nothing and can be repeated.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        buf += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool filerewind(std::intptr_t fd) { return ::lseek(static_cast<int>(fd), 0, SEEK_SET) == 0; }

#endif

} // namespace mps
