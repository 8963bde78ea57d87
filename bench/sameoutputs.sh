#!/bin/sh
# sameoutputs.sh OLDLIB NEWLIB [FILE...] - whether two builds of the library
# give the same outputs, byte for byte, on the bundled files, the Netlib
# files beside the project (../shared/data/netlib, when there) and the
# fuzzing corpus, or on the files given. mpsoutputs is looked for beside
# this script's build (build-bench/bench) unless MPSOUTPUTS names it.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tool=${MPSOUTPUTS:-$top/build-bench/bench/mpsoutputs}
[ $# -ge 2 ] || { echo "usage: sameoutputs.sh OLDLIB NEWLIB [FILE...]" >&2; exit 2; }
old=$1 new=$2
shift 2
if [ $# -eq 0 ]; then
    set -- "$top"/tests/data/*.mps "$top"/tests/data/*.gz "$top"/examples/*.mps "$top"/tests/fuzz/corpus/*
    for f in "$top"/../shared/data/netlib/*.mps; do [ -f "$f" ] && set -- "$@" "$f"; done
fi
a=$(mktemp) b=$(mktemp)
trap 'rm -f "$a" "$b"' EXIT
"$tool" "$old" "$@" >"$a"
"$tool" "$new" "$@" >"$b"
if cmp -s "$a" "$b"; then
    echo "sameoutputs: the same $(wc -l <"$a") lines over $# files"
else
    diff "$a" "$b" | head -40
    echo "sameoutputs: the outputs differ" >&2
    exit 1
fi
