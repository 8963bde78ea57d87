// fileio.cpp - POSIX and Windows forms of the reader's file operations.
#include "fileio.h"

#include <cerrno>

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
    unsigned int want = n > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(n);
    int got = _read(static_cast<int>(fd), buf, want);
    return got < 0 ? -1 : got;
}

void fileclose(std::intptr_t fd) { _close(static_cast<int>(fd)); }

#else

std::intptr_t fileopen(const char *path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting;
    // it is cleared again before the first read.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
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
        if (errno != EINTR)
            return -1;
    }
}

void fileclose(std::intptr_t fd) { ::close(static_cast<int>(fd)); }

#endif

} // namespace mps
