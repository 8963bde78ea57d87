#!/bin/sh
# against.sh COMMIT [options] [FILE...] - the fixed read of this work
# tree's build against that of an earlier commit, in one run.
#
# Builds COMMIT's library (Release) from a temporary worktree, builds this
# tree's library and mpsagainst in BUILD, and times mpsinp with exact
# capacities on each FILE, the two builds alternating read by read, each
# read in a child of its own (mpsagainst, bench/against.cpp). Prints best
# and median of each build and the ratio of this tree's to COMMIT's.
#
# Options:
#   --rounds N    reads per build and file (default 21)
#   --cpu K       pins every read to processor K
#   --modes LIST  fixed (the default), more, auto, free: see against.cpp
#   --build DIR   this tree's build (default build-bench), configured here
#                 as Release with -DMPSINP_BENCH=ON when it is not yet
#   -j N          compile jobs (default 4)
# FILE defaults to the generated 10 M- and 1 M-entry LPs in
# $MPSINP_DATA (default /work/data): lp10m.mps and lp1m.mps (bench/README.md
# says how to make them). COMMIT's build is kept in BUILD/against/SHA, so a
# second run against the same commit builds nothing of it again.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
commit=$1
shift
rounds=21 cpu="" modes=fixed build=$top/build-bench jobs=4
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "against.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
data=${MPSINP_DATA:-/work/data}
if [ $# -eq 0 ]; then
    set -- "$data/lp10m.mps" "$data/lp1m.mps"
fi
for f in "$@"; do
    [ -f "$f" ] || { echo "against.sh: $f not found (bench/README.md: Generating files)" >&2; exit 2; }
done
case $build in /*) ;; *) build=$(pwd)/$build ;; esac

sha=$(git -C "$top" rev-parse --verify "$commit^{commit}")
short=$(git -C "$top" rev-parse --short "$sha")

# This tree's build: Release, with the benchmark tools.
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null ||
    ! grep -q '^MPSINP_BENCH:BOOL=ON$' "$build/CMakeCache.txt"; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMPSINP_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$jobs" --target mpsinp mpsagainst >/dev/null

# COMMIT's library, from a worktree that is removed once it is built.
old=$build/against/$sha
if [ ! -f "$old/libmpsinp.so" ]; then
    tree=$(mktemp -d)
    rmdir "$tree"
    git -C "$top" worktree add --detach "$tree" "$sha" >/dev/null 2>&1
    trap 'git -C "$top" worktree remove --force "$tree" 2>/dev/null || rm -rf "$tree"' EXIT
    cmake -S "$tree" -B "$old" -DCMAKE_BUILD_TYPE=Release -DMPSINP_TESTS=OFF -DMPSINP_TOOLS=OFF \
        -DMPSINP_BENCH=OFF >/dev/null
    cmake --build "$old" -j "$jobs" --target mpsinp >/dev/null
    git -C "$top" worktree remove --force "$tree"
    trap - EXIT
fi

echo "against.sh: $short ($old/libmpsinp.so) against this tree ($build/libmpsinp.so), $rounds rounds"
for f in "$@"; do
    "$build/bench/mpsagainst" "$f" "$old/libmpsinp.so" "$build/libmpsinp.so" --rounds "$rounds" \
        --modes "$modes" ${cpu:+--cpu "$cpu"}
    echo
done
