#!/bin/sh
# readme.sh README SOURCE WORK LIBDIR CC CXX [PYTHON] - the code blocks of the
# README, taken from it as they are, compiled and run:
#
#   ```c, ```cpp   compiled with warnings as errors against the headers of
#                  SOURCE/include, linked with -lmpsinp from LIBDIR, and run
#                  in a folder holding problem.mps (the example) and afiro.mps
#   ```python      run there with PYTHON (default: Debian's /usr/bin/python3,
#                  else python3), the module of SOURCE/python and the
#                  library of LIBDIR (MPSINP_LIBRARY)
#   a block marked <!-- readme test: run in a copy of the sources -->: run
#                  in the order of the README, by sh -e, in one copy of the
#                  source tree, as a new user runs them (the quick start,
#                  then what follows it; a bare -j becomes -j4, as the
#                  build runs beside other tests); a block that needs
#                  MinGW-w64 or Python's NumPy and SciPy is not run
#                  without them
#   a block marked <!-- readme test: not run: REASON -->: listed, not run
#
# Any other block fails the test: each one says how it is checked. Exit 0
# when every block that ran passed; 77 with one "readme.sh: SKIPPED:" line
# when nothing failed but blocks could not run here (the line names the
# packages); 1 when one failed.
readme=$1 source=$2 work=$3 libdir=$4 cc=$5 cxx=$6 python=${7:-}
if [ -z "$python" ]; then
    python=python3
    [ ! -x /usr/bin/python3 ] || python=/usr/bin/python3
fi

rm -rf "$work"
mkdir -p "$work/blocks" "$work/run"
cp "$source/examples/example.mps" "$work/run/problem.mps"
cp "$source/tests/data/afiro.mps" "$work/run/afiro.mps"

# The blocks: blocks/N.LANG, and a line "N LANG LINE MARK" in blocks/list
# for each (MARK: the readme-test comment above the fence, or "-").
awk -v dir="$work/blocks" '
/^<!-- readme test: .* -->$/ { mark = $0; sub(/^<!-- readme test: /, "", mark); sub(/ -->$/, "", mark); next }
/^```/ && !inblock {
    lang = substr($0, 4); n++; inblock = 1
    file = dir "/" n "." (lang == "" ? "txt" : lang)
    printf "" > file
    print n, (lang == "" ? "-" : lang), NR, (mark == "" ? "-" : mark) > (dir "/list")
    mark = ""; next
}
/^```/ && inblock { inblock = 0; close(file); next }
inblock { print > file; next }
NF { mark = "" }
' "$readme"

failed=""
skipped=""
packages=""
fail() {
    echo "FAILED: $*"
    failed="$failed
    $*"
}
skip() { # skip WHAT PACKAGES
    echo "not run here: $1 (needs $2)"
    skipped="$skipped; $1"
    packages="$packages $2"
}
if "$python" -c "import numpy, scipy" >/dev/null 2>&1; then
    havepy=1
else
    havepy=0
fi

quick=""
while read -r n lang line mark; do
    f="$work/blocks/$n.$lang"
    where="README.md line $line ($lang)"
    case $mark in
    "not run:"*)
        echo "not run: $where: ${mark#not run: }"
        continue
        ;;
    "run in a copy of the sources")
        quick="$quick $n.$lang:$line"
        continue
        ;;
    -) ;;
    *)
        fail "$where: unknown mark '$mark'"
        continue
        ;;
    esac
    echo "=== $where"
    case $lang in
    c | cpp)
        if [ "$lang" = c ]; then
            set -- "$cc" -std=c99
        else
            set -- "$cxx" -std=c++20
        fi
        if ! "$@" -Wall -Wextra -Werror -I"$source/include" -x "$([ "$lang" = c ] && echo c || echo c++)" "$f" \
            -x none -L"$libdir" -lmpsinp -Wl,-rpath,"$libdir" -o "$work/blocks/$n"; then
            fail "$where does not compile"
        elif ! (cd "$work/run" && "$work/blocks/$n"); then
            fail "$where does not run (exit $?)"
        fi
        ;;
    python)
        if [ $havepy = 0 ]; then
            skip "$where" "python3-numpy python3-scipy"
        elif ! (cd "$work/run" && PYTHONPATH="$source/python" MPSINP_LIBRARY="$libdir/libmpsinp.so" \
            PYTHONDONTWRITEBYTECODE=1 "$python" "$f"); then
            fail "$where does not run"
        fi
        ;;
    *)
        fail "$where: a block that is neither run nor marked (<!-- readme test: ... -->)"
        ;;
    esac
done <"$work/blocks/list"

# The blocks run in a copy of the sources (no build folders, no .git);
# "python3" there is PYTHON.
if [ -n "$quick" ]; then
    mkdir -p "$work/bin"
    ln -s "$(command -v "$python")" "$work/bin/python3"
    tree="$work/tree"
    mkdir -p "$tree"
    for e in "$source"/* "$source"/.[!.]*; do
        case ${e##*/} in
        build* | out | .git | '.[!.]*') ;;
        *) cp -R "$e" "$tree/" ;;
        esac
    done
    for q in $quick; do
        b=${q%%:*}
        where="README.md line ${q#*:} (in the copy)"
        echo "=== $where"
        sed 's/ -j\( \|$\)/ -j4\1/g' "$work/blocks/$b" >"$work/blocks/$b.run"
        cat "$work/blocks/$b.run"
        if grep -q python "$work/blocks/$b.run" && [ $havepy = 0 ]; then
            skip "$where" "python3-numpy python3-scipy"
        elif grep -q mingw "$work/blocks/$b.run" && ! { command -v i686-w64-mingw32-g++ >/dev/null &&
            [ -f /usr/i686-w64-mingw32/lib/libz.a ]; }; then
            skip "$where" "g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev"
        elif ! (cd "$tree" && PATH="$work/bin:$PATH" && env -u MPSINP_LIBRARY sh -e "$work/blocks/$b.run"); then
            fail "$where does not run"
            break
        fi
    done
fi

if [ -n "$failed" ]; then
    echo "FAILED:$failed"
    exit 1
fi
if [ -n "$skipped" ]; then
    echo "readme.sh: SKIPPED:${skipped#;} could not run here (Debian: apt-get install$packages)"
    exit 77
fi
echo "every block that is a program ran"
