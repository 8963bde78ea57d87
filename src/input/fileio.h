// fileio.h - the few file operations the reader needs: open an existing
// file for reading, read bytes from it, close it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mps {

// Opens path (NUL terminated) for reading; -1 when it can't be opened as a
// file (missing, unreadable, a directory).
std::intptr_t fileopen(const char *path);

// Reads up to n bytes into buf: the count read, 0 at the end, -1 on error.
std::ptrdiff_t fileread(std::intptr_t fd, unsigned char *buf, std::size_t n);

void fileclose(std::intptr_t fd);

// Whether fd is a regular file, which can be read again from its start.
bool fileregular(std::intptr_t fd);

// A new temporary file, open for writing and reading, that goes away
// when it is closed; -1 when none can be made.
std::intptr_t filetemp();

// Writes n bytes from buf to fd: false when they can't all be written.
bool filewrite(std::intptr_t fd, const unsigned char *buf, std::size_t n);

// Sets fd's position to its start: false when it can't.
bool filerewind(std::intptr_t fd);

} // namespace mps
