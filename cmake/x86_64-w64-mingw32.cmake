# Cross-build for 64-bit Windows (x64) with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64, zlib from libz-mingw-w64-dev):
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
#         -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-win64
#
# The DLL is mpsinp64.dll. The test programs under tests/win run through
# Debian's 64-bit Wine loader (wine64) when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(MPSINP_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")

# The win32 thread model needs no winpthread at all; fall back to the
# default alternative when that variant is not installed.
find_program(MPSINP_MINGW_CC NAMES ${MPSINP_MINGW_PREFIX}-gcc-win32 ${MPSINP_MINGW_PREFIX}-gcc)
find_program(MPSINP_MINGW_CXX NAMES ${MPSINP_MINGW_PREFIX}-g++-win32 ${MPSINP_MINGW_PREFIX}-g++)
find_program(MPSINP_MINGW_RC NAMES ${MPSINP_MINGW_PREFIX}-windres)
set(CMAKE_C_COMPILER ${MPSINP_MINGW_CC})
set(CMAKE_CXX_COMPILER ${MPSINP_MINGW_CXX})
if(MPSINP_MINGW_RC)
  set(CMAKE_RC_COMPILER ${MPSINP_MINGW_RC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${MPSINP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything the programs and the DLL need from the C and C++ runtimes is
# linked in, so that they depend on Windows' own DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Run the cross-built test programs through Wine's 64-bit loader. Debian's
# wine64 package puts it in /usr/lib/wine, off the search path; the wine
# command there picks the 32-bit loader first.
find_program(MPSINP_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
if(NOT MPSINP_WINE)
  find_program(MPSINP_WINE NAMES wine64)
endif()
if(MPSINP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MPSINP_WINE})
endif()
