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
# By default the tools that are missing (MinGW-w64 and its zlib, Wine,
# multilib and the i386 zlib, an i386 GoogleTest) are installed with
# apt-get, and any failure, or any part left untested, makes the script exit
# 1. With --no-install nothing is installed: a part whose tools are missing
# is left out with a note that names the package, and both halves still run
# as far as they can. The verdict comes at the end, once:
#   exit 1   something that ran failed ("FAILED:" lines), whatever is missing
#   exit 77  nothing failed, but parts were left out: one line
#            "win32.sh: SKIPPED: ..." naming every missing package of both
#            halves (ctest counts the test as skipped)
#   exit 0   everything ran and passed
# The sub-builds get every option on the command line (zlib on or off as
# found now, the GoogleTest and Wine found now), so that a package installed
# since the last run is used at the next.
#
# For the script's own test, MPSINP_WIN32_PLANT replaces the two halves by
# the steps it lists, apart by blanks: "missing:PACKAGE" (a part left out
# for want of PACKAGE), "fail:NAME" and "pass:NAME" (a check that fails or
# passes); the verdict is then reached as after the real builds.
#
# Build trees: $MPSINP_CI_BUILD/win32 and $MPSINP_CI_BUILD/m32
# (MPSINP_CI_BUILD defaults to build-ci in the source tree); parallel jobs
# $MPSINP_CI_JOBS (default: the number of processors).
set -uo pipefail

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
jobs=${MPSINP_CI_JOBS:-$(nproc 2>/dev/null || echo 2)}
mingw=i686-w64-mingw32
failed=()  # what failed
untested=() # what was not tested
packages=() # the packages that would have tested it, each once

say() { printf '\n=== win32.sh: %s\n' "$*"; }
elapsed() { echo "$((SECONDS - $1)) s"; }
# leftout WHAT PACKAGE...: WHAT is not tested for want of the packages.
leftout() {
    local what=$1 p q
    shift
    say "not tested: $what (needs: $*)"
    untested+=("$what")
    for p in "$@"; do
        for q in "${packages[@]}"; do [ "$q" = "$p" ] && continue 2; done
        packages+=("$p")
    done
}
# check WHAT COMMAND...: runs the command; a failure is recorded as WHAT.
check() {
    local what=$1
    shift
    if "$@"; then
        return 0
    fi
    say "FAILED: $what"
    failed+=("$what")
    return 1
}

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
gtest32_dir=/usr/lib/i386-linux-gnu/cmake/GTest
have_gtest32() { [ -f $gtest32_dir/GTestConfig.cmake ]; }
have_zmingw() { [ -f /usr/$mingw/lib/libz.a ]; }
have_z32() { [ -f /usr/lib/i386-linux-gnu/libz.so ] || [ -f /usr/lib/i386-linux-gnu/libz.a ]; }

# ---------------------------------------------------------------------------
# Tools.
if [ $install = 1 ] && [ -z "${MPSINP_WIN32_PLANT:-}" ]; then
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
dll_half() {
    local win=$build/win32 t out rc nskip dll
    if ! have_mingw; then
        leftout "Windows DLL: no $mingw-g++" g++-mingw-w64-i686 binutils-mingw-w64-i686
        return
    fi
    t=$SECONDS
    say "Windows DLL: configure and build in $win"
    local wineopt=(-DMPSINP_WINE=MPSINP_WINE-NOTFOUND) zopt=(-DMPSINP_ZLIB=ON)
    wineprefix=""
    if have_wine; then
        # A prefix of its own, made once before the tests; no display, no
        # debug output, no offer to install Mono or Gecko.
        wineprefix=$(mktemp -d "${TMPDIR:-/tmp}/mpsinp-wine.XXXXXX")
        export WINEPREFIX=$wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        unset DISPLAY WAYLAND_DISPLAY
        trap '[ -n "$wineprefix" ] && { wineserver -k >/dev/null 2>&1 || true; rm -rf "$wineprefix"; }' EXIT
        wineopt=(-DMPSINP_WINE="$(command -v wine)")
    fi
    if ! have_zmingw; then
        leftout "gzip input in the DLL: no zlib for MinGW-w64" libz-mingw-w64-dev
        zopt=(-DMPSINP_ZLIB=OFF)
    fi
    check "Windows DLL: configure" cmake -S "$repo" -B "$win" \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DMPSINP_WERROR=ON -DMPSINP_TESTS=ON -DMPSINP_TOOLS=ON "${zopt[@]}" "${wineopt[@]}" || return
    check "Windows DLL: build" cmake --build "$win" -j"$jobs" || return
    dll=$win/mpsinp.dll
    say "built $(basename "$dll"): $(stat -c %s "$dll") bytes in $(elapsed $t)"
    $mingw-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p;/DLL Name:/p'

    if [ -n "$wineprefix" ]; then
        t=$SECONDS
        wineboot -i >/dev/null 2>&1
        wineserver -w
        say "Wine prefix made in $(elapsed $t) ($(wine --version))"
    else
        leftout "Windows DLL under Wine: no wine" wine wine32:i386
    fi
    t=$SECONDS
    out=$(mktemp)
    (cd "$win" && ctest --output-on-failure --timeout 300) | tee "$out"
    rc=${PIPESTATUS[0]}
    nskip=$(grep -c '\*\*\*Skipped' "$out")
    rm -f "$out"
    check "Windows tests" [ "$rc" = 0 ] || return
    if [ -n "$wineprefix" ] && [ "$nskip" != 0 ]; then
        check "$nskip Windows test(s) skipped although Wine is there" false
        return
    fi
    say "Windows tests passed in $(elapsed $t)"
}

# ---------------------------------------------------------------------------
# 2. 32-bit Linux.
m32_half() {
    local m32=$build/m32 t src cfg
    if ! have_m32; then
        leftout "32-bit Linux: g++ -m32 can't build" gcc-multilib g++-multilib
        return
    fi
    t=$SECONDS
    local gtestopt=(-DGTest_DIR="$gtest32_dir")
    if ! have_gtest32 || [ -n "${MPSINP_GTEST_FROM_SOURCE:-}" ]; then
        # No i386 GoogleTest package: build it from Debian's sources.
        src=/usr/src/googletest
        if [ ! -f $src/CMakeLists.txt ]; then
            leftout "32-bit Linux: no i386 GoogleTest and no $src" libgtest-dev:i386
            return
        fi
        say "32-bit Linux: GoogleTest from $src"
        check "32-bit Linux: GoogleTest configure" cmake -S $src -B "$m32/googletest/build" \
            -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/linux-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$m32/googletest/prefix" >/dev/null || return
        check "32-bit Linux: GoogleTest build" cmake --build "$m32/googletest/build" -j"$jobs" || return
        check "32-bit Linux: GoogleTest install" cmake --install "$m32/googletest/build" >/dev/null || return
        cfg=$(find "$m32/googletest/prefix" -name GTestConfig.cmake | head -1)
        gtestopt=(-DGTest_DIR="$(dirname "$cfg")")
    fi
    say "32-bit Linux: configure and build in $m32"
    # The stress tests hold the capacity cases near 2^31, where 32-bit
    # sizes matter; the gigabyte files of the heavy ones are left out.
    local zopt=(-DMPSINP_ZLIB=ON)
    if ! have_z32; then
        leftout "gzip input in 32-bit Linux: no i386 zlib" zlib1g-dev:i386
        zopt=(-DMPSINP_ZLIB=OFF)
    fi
    check "32-bit Linux: configure" cmake -S "$repo" -B "$m32" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/linux-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DMPSINP_WERROR=ON -DMPSINP_TESTS=ON -DMPSINP_STRESS=ON \
        "${gtestopt[@]}" "${zopt[@]}" || return
    check "32-bit Linux: build" cmake --build "$m32" -j"$jobs" || return
    check "the test program is not a 32-bit program" \
        sh -c "readelf -h '$m32/tests/mpsinp_tests' | grep -q 'Class: *ELF32'" || return
    say "32-bit Linux built in $(elapsed $t)"
    t=$SECONDS
    check "32-bit Linux tests" \
        sh -c "cd '$m32' && ctest -j$jobs --output-on-failure --timeout 600 -LE stress-heavy" || return
    say "32-bit Linux tests passed in $(elapsed $t)"
}

# ---------------------------------------------------------------------------
if [ -n "${MPSINP_WIN32_PLANT:-}" ]; then
    for step in $MPSINP_WIN32_PLANT; do
        case $step in
        missing:*) leftout "planted: a part that needs ${step#missing:}" "${step#missing:}" ;;
        fail:*) check "planted: ${step#fail:}" false ;;
        pass:*) check "planted: ${step#pass:}" true ;;
        *)
            echo "win32.sh: unknown planted step $step" >&2
            exit 2
            ;;
        esac
    done
else
    dll_half
    m32_half
fi

# The verdict: a failure is a failure whatever else is missing; a skip only
# when nothing failed.
if [ ${#failed[@]} -gt 0 ]; then
    say "FAILED: ${#failed[@]} check(s):"
    printf '    %s\n' "${failed[@]}"
    if [ ${#packages[@]} -gt 0 ]; then
        echo "    (not tested besides, for want of ${packages[*]}:"
        printf '     %s\n' "${untested[@]}"
        echo "    )"
    fi
    exit 1
fi
if [ ${#packages[@]} -gt 0 ]; then
    if [ $install = 1 ]; then
        say "FAILED: nothing may be left out when the tools are installed; not tested:"
        printf '    %s\n' "${untested[@]}"
        exit 1
    fi
    reasons=$(printf '%s; ' "${untested[@]}")
    say "SKIPPED: not tested for want of packages (Debian, as root: apt-get install ${packages[*]}): ${reasons%; }"
    exit 77
fi
say "done"
