#!/bin/bash
# copies.sh BUILD DIR - makes in DIR every file the free-format and layer
# rounds read, unless it is there already:
#   lp10m.mps          the generated 10 M-entry LP (342 MB, seed 1)
#   lp1m.mps           the generated 1 M-entry LP (34 MB, seed 2)
#   lp10m-free.mps     lp10m.mps in free format: fields one blank apart,
#                      FREE after the NAME record's name (mpsfree)
#   lp10m-compact.mps  the same without FREE on the NAME record, as solvers
#                      write free files (mpsfree --compact)
#   lp10m-free20.mps   free format, every name made 20 characters long
#                      (mpsfree --namelen 20)
#   lp1m-free.mps, lp1m-compact.mps, lp1m-free20.mps   the same copies of
#                      lp1m.mps
# BUILD is a build tree configured with -DMPSINP_BENCH=ON (mpsgen and
# mpsfree are built there when missing).
set -eu
B=${1:?usage: copies.sh BUILD DIR}
D=${2:?usage: copies.sh BUILD DIR}
mkdir -p "$D"
for t in mpsgen mpsfree; do
    [ -x "$B/bench/$t" ] || cmake --build "$B" --target "$t" >/dev/null
done
make() { # make FILE COMMAND...: runs the command unless FILE exists
    local f=$1
    shift
    if [ -s "$f" ]; then
        echo "kept  $f"
    else
        "$@"
        echo "wrote $f ($(stat -c %s "$f") bytes)"
    fi
}
G=$B/bench/mpsgen
F=$B/bench/mpsfree
make "$D/lp10m.mps" "$G" "$D/lp10m.mps" --rows 500000 --cols 1000000 --per-col 10 --seed 1
make "$D/lp1m.mps" "$G" "$D/lp1m.mps" --rows 50000 --cols 100000 --per-col 10 --seed 2
make "$D/lp10m-free.mps" "$F" "$D/lp10m.mps" "$D/lp10m-free.mps"
make "$D/lp10m-compact.mps" "$F" "$D/lp10m.mps" "$D/lp10m-compact.mps" --compact
make "$D/lp10m-free20.mps" "$F" "$D/lp10m.mps" "$D/lp10m-free20.mps" --namelen 20
make "$D/lp1m-free.mps" "$F" "$D/lp1m.mps" "$D/lp1m-free.mps"
make "$D/lp1m-compact.mps" "$F" "$D/lp1m.mps" "$D/lp1m-compact.mps" --compact
make "$D/lp1m-free20.mps" "$F" "$D/lp1m.mps" "$D/lp1m-free20.mps" --namelen 20
