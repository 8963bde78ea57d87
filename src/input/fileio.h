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

} // namespace mps
