// sink.cpp - the writer's output file (sink.h): POSIX and Windows forms.
#include "sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef MPSINP_HAVE_ZLIB
#include <zlib.h>
#endif

namespace mps {

namespace {

#ifdef _WIN32

// A path that can't be examined, such as one that does not exist yet, gives false, so sinkopen
// takes the temporary-name route for it.
bool isotherthanfile(const char *path) {
    struct _stat st;
    return _stat(path, &st) == 0 && (st.st_mode & _S_IFREG) == 0 && (st.st_mode & _S_IFDIR) == 0;
}
// Exclusive creation makes a taken name fail with EEXIST, which opentemporary reads from errno.
// Binary mode keeps the C runtime from turning each "\n" into "\r\n", which would also corrupt
// gzip output.
std::intptr_t createnew(const char *path) {
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::intptr_t openexisting(const char *path) { return _open(path, _O_WRONLY | _O_BINARY); }
bool writeall(std::intptr_t fd, const unsigned char *p, std::size_t n) {
    while (n > 0) {
        // _write takes an unsigned int count and returns an int, so a piece is held to 1 GiB and
        // its result can't turn negative by size alone.
        const unsigned int want = n > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(n);
        const int put = _write(static_cast<int>(fd), p, want);
        if (put <= 0)
            return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}
bool closefile(std::intptr_t fd) { return _close(static_cast<int>(fd)) == 0; }
// Cutting the file leaves the position where it was. Without the seek to 0 the next write would
// land at the old offset, behind a gap of zero bytes.
bool truncatefile(std::intptr_t fd) {
    return _chsize_s(static_cast<int>(fd), 0) == 0 && _lseeki64(static_cast<int>(fd), 0, SEEK_SET) == 0;
}
bool movefile(const char *from, const char *to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void removefile(const char *path) { _unlink(path); }
unsigned long processid() { return static_cast<unsigned long>(_getpid()); }
bool isdirectory(const char *path) {
    struct _stat st;
    return _stat(path, &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
}

#else

bool isotherthanfile(const char *path) {
    struct stat st;
    return ::stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}
std::intptr_t createnew(const char *path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}
std::intptr_t openexisting(const char *path) { return ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY); }
bool writeall(std::intptr_t fd, const unsigned char *p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(static_cast<int>(fd), p, n);
        // A signal that arrives before a byte is written is no failure, so the same piece is tried
        // again. A short write just moves p on for the next round.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}
bool closefile(std::intptr_t fd) { return ::close(static_cast<int>(fd)) == 0; }
bool truncatefile(std::intptr_t fd) {
    return ::ftruncate(static_cast<int>(fd), 0) == 0 && ::lseek(static_cast<int>(fd), 0, SEEK_SET) == 0;
}
bool movefile(const char *from, const char *to) { return std::rename(from, to) == 0; }
void removefile(const char *path) { ::unlink(path); }
unsigned long processid() { return static_cast<unsigned long>(::getpid()); }
bool isdirectory(const char *path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

#endif

// Opens a fresh temporary file beside path: path, then ".~" and eight hex
// digits, created exclusively (a name taken is passed over).
std::intptr_t opentemporary(sink &s) {
    // The copy leaves out the NUL, which snprintf supplies after the suffix. With the longest
    // path, 4096 + 10 + 1 = 4107 bytes fit in the 4112 of tmp.
    const std::size_t n = std::strlen(s.path);
    std::memcpy(s.tmp, s.path, n);
    // The seed only makes clashes rare between processes, times and sinks; that the name is new
    // rests on createnew.
    unsigned long seed = processid() * 2654435761u ^ static_cast<unsigned long>(std::time(nullptr)) ^
                         static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&s) >> 4);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1103515245u + 12345u + static_cast<unsigned long>(attempt);
        std::snprintf(s.tmp + n, sizeof s.tmp - n, ".~%08lx", seed & 0xffffffffu);
        const std::intptr_t fd = createnew(s.tmp);
        if (fd >= 0)
            return fd;
        // Another error, such as a missing folder or no permission, would meet each further name
        // too.
        if (errno != EEXIST)
            break;
    }
    // An empty tmp tells sinkclose and sinkabandon that there is no temporary file to remove.
    s.tmp[0] = '\0';
    return -1;
}

// Works on a partly built sink, and a second call does nothing, since the pointers are nulled.
// deflateEnd must come before the delete, as it frees what zlib holds through the stream.
void release(sink &s) {
#ifdef MPSINP_HAVE_ZLIB
    if (s.z) {
        deflateEnd(static_cast<z_stream *>(s.z));
        delete static_cast<z_stream *>(s.z);
    }
#endif
    s.z = nullptr;
    delete[] s.buf;
    delete[] s.zbuf;
    s.buf = s.zbuf = nullptr;
}

// Starts deflate (gzip wrapper); false for lack of memory.
bool startdeflate(sink &s) {
#ifdef MPSINP_HAVE_ZLIB
    auto *z = new (std::nothrow) z_stream;
    if (!z)
        return false;
    std::memset(z, 0, sizeof *z);
    // 15 asks for the 32 KiB window, and adding 16 selects the gzip wrapper instead of zlib's own.
    if (deflateInit2(z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete z;
        return false;
    }
    // Stored before zbuf is allocated, so that release ends the stream if that allocation fails.
    s.z = z;
    s.zbuf = new (std::nothrow) unsigned char[sinkbuffer];
    return s.zbuf != nullptr;
#else
    (void)s;
    return true;
#endif
}

// total counts bytes after deflate, in a dry run too, and is raised before the write. Once failed
// is set it stays set.
bool putraw(sink &s, const unsigned char *p, std::size_t n) {
    s.total += n;
    if (s.discard || n == 0)
        return true;
    if (!writeall(s.fd, p, n))
        s.failed = true;
    return !s.failed;
}

// Hands n bytes to deflate with the flush asked for, writing its output.
bool deflateall(sink &s, const unsigned char *p, std::size_t n, bool finish) {
#ifdef MPSINP_HAVE_ZLIB
    auto *z = static_cast<z_stream *>(s.z);
    z->next_in = const_cast<unsigned char *>(p);
    z->avail_in = static_cast<uInt>(n);
    for (;;) {
        z->next_out = s.zbuf;
        z->avail_out = static_cast<uInt>(sinkbuffer);
        const int rc = deflate(z, finish ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it only means that no progress was possible, as when n is 0
        // or the last round exactly filled zbuf, and the test below then ends the loop.
        if (rc == Z_STREAM_ERROR)
            return s.failed = true, false;
        if (!putraw(s, s.zbuf, sinkbuffer - z->avail_out))
            return false;
        // A full zbuf may hide more pending output, so with avail_out at 0 another round runs even
        // when the input is used up. Finishing goes on until deflate reports the end of the
        // stream.
        if (finish ? rc == Z_STREAM_END : (z->avail_in == 0 && z->avail_out != 0))
            return true;
    }
#else
    (void)finish;
    return putraw(s, p, n);
#endif
}

} // namespace

sinkstatus sinkopen(sink &s, const char *path, bool gz, bool discard) {
    // This overwrites without freeing, so a sink in use must first go through sinkclose or
    // sinkabandon.
    s = sink{};
    // Only the pointer is kept: the caller's string must live until sinkclose has renamed onto it.
    s.path = path;
    s.discard = discard;
#ifdef MPSINP_HAVE_ZLIB
    s.gz = gz;
#else
    (void)gz; // without zlib a .gz path is written plain, as it reads
#endif
    if (std::strlen(path) > sinkpath)
        return sinkstatus::toolong;
    s.buf = new (std::nothrow) unsigned char[sinkbuffer];
    if (!s.buf || (s.gz && !startdeflate(s))) {
        release(s);
        return sinkstatus::memory;
    }
    // A dry run has its buffers but no file: fd stays -1 and tmp empty, and the path itself is not
    // examined.
    if (discard)
        return sinkstatus::ok;
    // A directory is refused now, not at the rename after all the output has been written.
    if (path[0] == '\0' || isdirectory(path)) {
        release(s);
        return sinkstatus::cantopen;
    }
    s.direct = isotherthanfile(path);
    s.fd = s.direct ? openexisting(path) : opentemporary(s);
    if (s.fd < 0) {
        release(s);
        return sinkstatus::cantopen;
    }
    return sinkstatus::ok;
}

// On success the whole buffer has been taken, so the caller may fill buf again from its start.
bool sinkflush(sink &s) {
    if (s.failed)
        return false;
    const std::size_t n = s.used;
    s.used = 0;
    return s.gz ? deflateall(s, s.buf, n, false) : putraw(s, s.buf, n);
}

bool sinkrestart(sink &s) {
    if (s.failed || s.direct)
        return false;
    s.used = 0;
    s.total = 0;
#ifdef MPSINP_HAVE_ZLIB
    // deflateReset keeps the stream's memory and settings but forgets its data, so the new output
    // begins with a fresh gzip header.
    if (s.gz && deflateReset(static_cast<z_stream *>(s.z)) != Z_OK)
        return s.failed = true, false;
#endif
    if (!s.discard && !truncatefile(s.fd))
        return s.failed = true, false;
    return true;
}

// After an earlier failure the last flush is skipped, but the file is still closed, the temporary
// one removed and the memory freed.
sinkstatus sinkclose(sink &s) {
    bool ok = !s.failed;
    if (ok) {
        const std::size_t n = s.used;
        s.used = 0;
        ok = s.gz ? deflateall(s, s.buf, n, true) : putraw(s, s.buf, n);
    }
    if (s.fd >= 0) {
        // closefile stands first so that it runs even when ok is already false. Its result counts,
        // since a system may report a delayed write error only at close.
        ok = closefile(s.fd) && ok;
        s.fd = -1;
    }
    // The rename comes after the close, because Windows refuses to move a file that is still open
    // this way. If it fails, the temporary file is removed below.
    if (ok && !s.discard && !s.direct)
        ok = movefile(s.tmp, s.path);
    if (!ok && !s.direct && s.tmp[0])
        removefile(s.tmp);
    release(s);
    return ok ? sinkstatus::ok : sinkstatus::writeerror;
}

// The result of the close is ignored because the output is dropped anyway. Bytes already sent to a
// direct output stay there.
void sinkabandon(sink &s) {
    if (s.fd >= 0) {
        closefile(s.fd);
        s.fd = -1;
    }
    if (!s.direct && !s.discard && s.tmp[0])
        removefile(s.tmp);
    release(s);
}

} // namespace mps
