# 32-bit x86 Linux build on a 64-bit Debian host (gcc-multilib,
# g++-multilib; GoogleTest for i386 from libgtest-dev:i386, or built from
# /usr/src/googletest and given through GTest_DIR):
#
#   cmake -S . -B build-m32 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
#   cmake --build build-m32 && ctest --test-dir build-m32
#
# Marked as a cross build (CMAKE_SYSTEM_NAME is set), which leaves out the
# parts that drive the host's own 64-bit tools against the library (the
# Python bindings, the install tests); the 32-bit programs, the unit tests
# among them, still run natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Libraries and packages of the i386 multiarch tree come first; 64-bit
# ones are never taken.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake
    /usr/lib/x86_64-linux-gnu/cmake/GTest /lib/x86_64-linux-gnu)
