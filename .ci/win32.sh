#!/bin/bash
# win32.sh - the two 32-bit builds and their tests:
#
#   1. mpsinp.dll for 32-bit Windows, cross-built with MinGW-w64; checks on
#      its export table and imported DLLs; the Windows test programs run
#      through Wine (LoadLibrary/GetProcAddress, __stdcall, stack check).
#   2. The same sources built for 32-bit Linux (-m32), with the unit tests.
#
# Usage: .ci/win32.sh [--no-install]
#
# By default the tools that are missing (MinGW-w64, Wine, multilib, an i386
# GoogleTest) are installed with apt-get, and any failure, or any test that
# skips, makes the script exit non-zero. With --no-install nothing is
# installed: a part whose tools are missing is skipped with a message that
# says so, and the script exits 0 unless something that did run failed.
#
# Build trees: $MPSINP_CI_BUILD/win32 and $MPSINP_CI_BUILD/m32
# (MPSINP_CI_BUILD defaults to build-ci in the source tree).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
install=1
case "${1:-}" in
"") ;;
--no-install) install=0 ;;
*)
    echo "usage: $0 [--no-install]" >&2
    exit 2
    ;;
esac
build=${MPSINP_CI_BUILD:-$repo/build-ci}
jobs=$(nproc 2>/dev/null || echo 2)
mingw=i686-w64-mingw32
skipped=()

say() { printf '\n=== win32.sh: %s\n' "$*"; }
skip() {
    say "SKIPPED: $*"
    skipped+=("$*")
}
elapsed() { echo "$((SECONDS - $1)) s"; }

have_mingw() { command -v $mingw-g++ >/dev/null && command -v $mingw-objdump >/dev/null; }
have_wine() { command -v wine >/dev/null && command -v wineboot >/dev/null && wine --version >/dev/null 2>&1; }
have_m32() {
    local out
    out=$(mktemp -d)
    printf '#include <vector>\nint main() { return std::vector<int>(2).size() == 2 && sizeof(void *) == 4 ? 0 : 1; }\n' >"$out/t.cpp"
    g++ -m32 "$out/t.cpp" -o "$out/t" >/dev/null 2>&1 && "$out/t"
    local rc=$?
    rm -rf "$out"
    return $rc
}
have_gtest32() { [ -f /usr/lib/i386-linux-gnu/cmake/GTest/GTestConfig.cmake ]; }
have_zmingw() { [ -f /usr/$mingw/lib/libz.a ]; }
have_z32() { [ -f /usr/lib/i386-linux-gnu/libz.so ] || [ -f /usr/lib/i386-linux-gnu/libz.a ]; }

# ---------------------------------------------------------------------------
# Tools.
if [ $install = 1 ]; then
    need=()
    have_mingw || need+=(g++-mingw-w64-i686 binutils-mingw-w64-i686)
    have_wine || need+=(wine wine32:i386)
    have_m32 || need+=(gcc-multilib g++-multilib)
    have_gtest32 || need+=(libgtest-dev:i386)
    have_zmingw || need+=(libz-mingw-w64-dev)
    have_z32 || need+=(zlib1g-dev:i386)
    if [ ${#need[@]} -gt 0 ]; then
        t=$SECONDS
        say "installing ${need[*]}"
        export DEBIAN_FRONTEND=noninteractive
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            dpkg --add-architecture i386
        fi
        apt-get update
        if ! apt-get install -y "${need[@]}"; then
            # libgtest-dev:i386 is optional: GoogleTest is built from its
            # sources below when the package can't be had.
            rest=()
            for p in "${need[@]}"; do [ "$p" = libgtest-dev:i386 ] || rest+=("$p"); done
            [ ${#rest[@]} -eq 0 ] || apt-get install -y "${rest[@]}"
        fi
        say "tools installed in $(elapsed $t)"
    fi
fi

# ---------------------------------------------------------------------------
# 1. The Windows DLL.
win=$build/win32
if ! have_mingw; then
    skip "Windows DLL: $mingw-g++ not found (apt-get install g++-mingw-w64-i686)"
else
    t=$SECONDS
    say "Windows DLL: configure and build in $win"
    wineprefix=""
    if have_wine; then
        # A prefix of its own, made once before the tests; no display, no
        # debug output, no offer to install Mono or Gecko.
        wineprefix=$(mktemp -d "${TMPDIR:-/tmp}/mpsinp-wine.XXXXXX")
        export WINEPREFIX=$wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        unset DISPLAY WAYLAND_DISPLAY
        trap '[ -n "$wineprefix" ] && { wineserver -k >/dev/null 2>&1 || true; rm -rf "$wineprefix"; }' EXIT
    fi
    zopt=()
    if ! have_zmingw; then
        skip "gzip input in the DLL: no zlib for MinGW-w64 (apt-get install libz-mingw-w64-dev)"
        zopt=(-DMPSINP_ZLIB=OFF)
    fi
    cmake -S "$repo" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/i686-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DMPSINP_WERROR=ON "${zopt[@]}"
    cmake --build "$win" -j"$jobs"
    dll=$win/mpsinp.dll
    say "built $(basename "$dll"): $(stat -c %s "$dll") bytes in $(elapsed $t)"
    $mingw-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p;/DLL Name:/p'

    if [ -n "$wineprefix" ]; then
        t=$SECONDS
        wineboot -i >/dev/null 2>&1
        wineserver -w
        say "Wine prefix made in $(elapsed $t) ($(wine --version))"
    else
        skip "Wine tests: wine not found (apt-get install wine wine32:i386)"
    fi
    t=$SECONDS
    out=$(mktemp)
    set +e
    (cd "$win" && ctest --output-on-failure --timeout 300) | tee "$out"
    rc=${PIPESTATUS[0]}
    set -e
    nskip=$(grep -c '\*\*\*Skipped' "$out" || true)
    rm -f "$out"
    if [ "$rc" != 0 ]; then
        say "FAILED: Windows tests"
        exit 1
    fi
    if [ -n "$wineprefix" ] && [ "$nskip" != 0 ]; then
        say "FAILED: $nskip Windows test(s) skipped although Wine is there"
        exit 1
    fi
    say "Windows tests passed in $(elapsed $t)"
fi

# ---------------------------------------------------------------------------
# 2. 32-bit Linux.
m32=$build/m32
if ! have_m32; then
    skip "32-bit Linux: g++ -m32 can't build (apt-get install gcc-multilib g++-multilib)"
else
    t=$SECONDS
    gtestopt=()
    if ! have_gtest32 || [ -n "${MPSINP_GTEST_FROM_SOURCE:-}" ]; then
        # No i386 GoogleTest package: build it from Debian's sources.
        src=/usr/src/googletest
        if [ ! -f $src/CMakeLists.txt ]; then
            skip "32-bit Linux: no i386 GoogleTest and no $src (apt-get install libgtest-dev:i386 or googletest)"
            src=""
        else
            say "32-bit Linux: GoogleTest from $src"
            cmake -S $src -B "$m32/googletest/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/linux-i686.cmake" \
                -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
                -DCMAKE_INSTALL_PREFIX="$m32/googletest/prefix" >/dev/null
            cmake --build "$m32/googletest/build" -j"$jobs"
            cmake --install "$m32/googletest/build" >/dev/null
            cfg=$(find "$m32/googletest/prefix" -name GTestConfig.cmake | head -1)
            gtestopt=(-DGTest_DIR="$(dirname "$cfg")")
        fi
    else
        src=system
    fi
    if [ -n "$src" ]; then
        say "32-bit Linux: configure and build in $m32"
        # The stress tests hold the capacity cases near 2^31, where 32-bit
        # sizes matter; the gigabyte files of the heavy ones are left out.
        zopt=()
        if ! have_z32; then
            skip "gzip input in 32-bit Linux: no i386 zlib (apt-get install zlib1g-dev:i386)"
            zopt=(-DMPSINP_ZLIB=OFF)
        fi
        cmake -S "$repo" -B "$m32" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/linux-i686.cmake" \
            -DMPSINP_WERROR=ON -DMPSINP_STRESS=ON "${gtestopt[@]}" "${zopt[@]}"
        cmake --build "$m32" -j"$jobs"
        if ! readelf -h "$m32/tests/mpsinp_tests" | grep -q 'Class: *ELF32'; then
            say "FAILED: the test program is not a 32-bit program"
            exit 1
        fi
        say "32-bit Linux built in $(elapsed $t)"
        t=$SECONDS
        if ! (cd "$m32" && ctest -j"$jobs" --output-on-failure --timeout 600 -LE stress-heavy); then
            say "FAILED: 32-bit Linux tests"
            exit 1
        fi
        say "32-bit Linux tests passed in $(elapsed $t)"
    fi
fi

if [ ${#skipped[@]} -gt 0 ]; then
    say "skipped, tools missing:"
    printf '    %s\n' "${skipped[@]}"
    if [ $install = 1 ]; then
        say "FAILED: nothing may be skipped when the tools are installed"
        exit 1
    fi
fi
say "done"
