#!/bin/bash
# win64.sh - the 64-bit Windows build and its tests:
#
#   mpsinp64.dll and mpsread.exe for x64 Windows, cross-built with MinGW-w64;
#   checks on the DLL's format, export table and imported DLLs; through
#   Wine's 64-bit loader, in a prefix of its own: the DLL loaded with
#   LoadLibrary/GetProcAddress and called as a foreign caller calls it, a C
#   program linked with the import library, and mpsread.exe's --json
#   compared byte for byte with the Linux x86-64 build's mpsread on every
#   bundled and Netlib file, plain and gzip-compressed.
#
# Usage: .ci/win64.sh [--no-install]
#
# By default the tools that are missing are installed with apt-get, and any
# failure, or any test that skips, makes the script exit non-zero. With
# --no-install nothing is installed: when tools or data are missing the
# script does what it can, then prints "win64.sh: SKIPPED:" with every
# package to install and exits 0, unless something that did run failed:
# then it prints "win64.sh: FAILED:" and exits 1, never the skip line.
#
# Build trees: $MPSINP_CI_BUILD/win64 (the Wine prefix in it, at
# win64/wineprefix) and, unless MPSINP_HOST_MPSREAD names the Linux
# mpsread to compare with, $MPSINP_CI_BUILD/host64 for it. MPSINP_CI_BUILD
# defaults to build-ci in the source tree. MPSINP_WIN64_NETLIB names the
# Netlib folder (default: ../shared/data/netlib beside the source tree;
# MPSINP_NETLIB_DIR at test time wins, as for the other tests).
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
[ "$jobs" -le 6 ] || jobs=6
mingw=x86_64-w64-mingw32
missing=()  # what was not there: each with the package to install

say() { printf '\n=== win64.sh: %s\n' "$*"; }
fail() {
    say "FAILED: $*"
    exit 1
}
elapsed() { echo "$((SECONDS - $1)) s"; }

# The 64-bit Wine loader: Debian's wine64 package puts it in /usr/lib/wine,
# where the wine command (which picks the 32-bit loader first) finds it.
wine64=""
for w in /usr/lib/wine/wine64 /usr/lib64/wine/wine64 "$(command -v wine64 || true)"; do
    if [ -n "$w" ] && [ -x "$w" ]; then
        wine64=$w
        break
    fi
done
have_mingw() { command -v $mingw-g++ >/dev/null && command -v $mingw-objdump >/dev/null; }
have_wine64() { [ -n "$wine64" ] && "$wine64" --version >/dev/null 2>&1; }
have_zmingw() { [ -f /usr/$mingw/lib/libz.a ]; }
have_gzip() { command -v gzip >/dev/null; }

# ---------------------------------------------------------------------------
# Tools.
if [ $install = 1 ]; then
    need=()
    have_mingw || need+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64)
    have_wine64 || need+=(wine64)
    have_zmingw || need+=(libz-mingw-w64-dev)
    have_gzip || need+=(gzip)
    if [ ${#need[@]} -gt 0 ]; then
        t=$SECONDS
        say "installing ${need[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y "${need[@]}"
        say "tools installed in $(elapsed $t)"
        [ -n "$wine64" ] || wine64=/usr/lib/wine/wine64
    fi
fi
have_mingw || missing+=("the MinGW-w64 cross-compiler for x64 (apt-get install g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64)")
have_zmingw || missing+=("zlib for MinGW-w64 (apt-get install libz-mingw-w64-dev)")
have_wine64 || missing+=("Wine's 64-bit loader (apt-get install wine64)")
have_gzip || missing+=("gzip (apt-get install gzip)")

# The end of every run: a failure has already exited; a skip is reported
# only here, when everything that ran passed.
finish() {
    if [ ${#missing[@]} -gt 0 ]; then
        if [ $install = 1 ]; then
            printf '    missing: %s\n' "${missing[@]}"
            fail "nothing may be missing or skipped when the tools are installed"
        fi
        for m in "${missing[@]}"; do say "SKIPPED: $m"; done
        exit 0
    fi
    say "done"
    exit 0
}

if ! have_mingw || ! have_zmingw; then
    # The DLL is built with gzip input (zlib linked in) or not at all.
    finish
fi

# ---------------------------------------------------------------------------
# The Linux x86-64 mpsread whose --json the Windows one must repeat.
host=${MPSINP_HOST_MPSREAD:-}
if [ -z "$host" ]; then
    t=$SECONDS
    say "Linux mpsread: configure and build in $build/host64"
    cmake -S "$repo" -B "$build/host64" -DCMAKE_BUILD_TYPE=Release -DMPSINP_WERROR=ON -DMPSINP_ZLIB=ON \
        -DMPSINP_TOOLS=ON -DMPSINP_TESTS=OFF -DMPSINP_BENCH=OFF -DMPSINP_FUZZ=OFF -DMPSINP_STRESS=OFF ||
        fail "the Linux build did not configure"
    cmake --build "$build/host64" -j"$jobs" --target mpsread || fail "the Linux mpsread did not build"
    host=$build/host64/tools/mpsread
    say "Linux mpsread built in $(elapsed $t)"
fi
[ -x "$host" ] || fail "no Linux mpsread at $host"
readelf -h "$host" | grep -q 'Class: *ELF64' || fail "$host is not a 64-bit program"

# ---------------------------------------------------------------------------
# The Windows build: a Wine prefix of its own, 64-bit, in the build tree,
# made once by the tests' setup (wineboot); no display, no debug output, no
# offer to install Mono or Gecko.
win=$build/win64
export WINEPREFIX=$win/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if have_wine64; then
    # The prefix's server ends with the run.
    trap '"$(dirname "$wine64")/wineserver" -k >/dev/null 2>&1 || true' EXIT
fi
netlib=${MPSINP_WIN64_NETLIB:-$(cd "$repo/.." && pwd)/shared/data/netlib}

t=$SECONDS
say "Windows x64: configure and build in $win"
cmake -S "$repo" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$mingw.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DMPSINP_WERROR=ON -DMPSINP_ZLIB=ON -DMPSINP_TOOLS=ON -DMPSINP_TESTS=ON -DMPSINP_BENCH=OFF \
    -DMPSINP_FUZZ=OFF -DMPSINP_STRESS=OFF -DMPSINP_HOST_MPSREAD="$host" -DMPSINP_NETLIB_DIR="$netlib" ||
    fail "the Windows x64 build did not configure"
cmake --build "$win" -j"$jobs" || fail "the Windows x64 build did not build"
dll=$win/mpsinp64.dll
[ -f "$dll" ] || fail "no $dll"
say "built $(basename "$dll"): $(stat -c %s "$dll") bytes in $(elapsed $t)"
$mingw-objdump -p "$dll" | sed -n '/file format/p;/\[Ordinal\/Name Pointer\] Table/,/^$/p;/DLL Name:/p'

t=$SECONDS
out=$(mktemp)
set +e
(cd "$win" && ctest --output-on-failure --timeout 600) | tee "$out"
rc=${PIPESTATUS[0]}
set -e
# The tests that skipped; tests/skipped.sh prints the reason each gave.
skips=$(awk '/\*\*\*Skipped/ { sub(/^.*Test +#[0-9]+: /, ""); sub(/ .*$/, ""); print }' "$out")
rm -f "$out"
[ "$rc" = 0 ] || fail "Windows x64 tests (ctest in $win)"
if [ -n "$skips" ]; then
    sh "$repo/tests/skipped.sh" "$win/Testing/Temporary"
    if have_wine64; then
        # Wine is there: what is missing is data, such as Netlib files.
        missing+=("tests skipped, for the reasons above: ${skips//$'\n'/ }")
    else
        missing+=("tests that need Wine skipped: ${skips//$'\n'/ }")
    fi
fi
say "Windows x64 tests passed in $(elapsed $t)"
finish
