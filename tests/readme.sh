#!/bin/sh
# readme.sh SOURCE WORK LIBDIR CC CXX [PYTHON] - the code blocks of the
# documentation pages, SOURCE/README.md then every SOURCE/docs/*.md, taken
# from them as they are, compiled and run:
#
#   ```c, ```cpp   compiled with warnings as errors against the headers of
#                  SOURCE/include, linked with -lmpsinp from LIBDIR, and run
#                  in a folder holding problem.mps (the example) and afiro.mps
#   ```fortran     compiled by gfortran with warnings as errors, with the
#                  interface SOURCE/fortran/mpsinp_f.F90, linked and run the
#                  same way; not run without gfortran
#   ```python      run there with PYTHON (default: Debian's /usr/bin/python3,
#                  else python3), the module of SOURCE/python and the
#                  library of LIBDIR (MPSINP_LIBRARY)
#   a block marked <!-- readme test: run in a copy of the sources -->: run
#                  in the order of the pages, by sh -e, in one copy of the
#                  source tree, as a new user runs them (the quick start,
#                  then what follows it; a bare -j becomes -j4, as the
#                  build runs beside other tests); a block that needs
#                  MinGW-w64 or Python's NumPy and SciPy is not run
#                  without them
#   a block marked <!-- readme test: not run: REASON -->: listed, not run
#
# Any other block fails the test: each one says how it is checked. So does
# a link to a file of the tree that is not there, a page of docs/ that
# README.md does not name (its list of where to go next), and an apt-get
# install in README.md with no apt-get update before it. Exit 0 when every
# block that ran passed; 77 with one "readme.sh: SKIPPED:" line when nothing
# failed but blocks could not run here (the line names the packages); 1
# when one failed.
source=$1 work=$2 libdir=$3 cc=$4 cxx=$5 python=${6:-}
if [ -z "$python" ]; then
    python=python3
    [ ! -x /usr/bin/python3 ] || python=/usr/bin/python3
fi

rm -rf "$work"
mkdir -p "$work/blocks" "$work/run"
cp "$source/examples/example.mps" "$work/run/problem.mps"
cp "$source/tests/data/afiro.mps" "$work/run/afiro.mps"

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

# The pages: README.md first, then docs/ in the order of their names.
pages="README.md"
for p in "$source"/docs/*.md; do
    [ ! -f "$p" ] || pages="$pages docs/${p##*/}"
done

# The blocks: blocks/N.LANG, and a line "N LANG PAGE LINE MARK" in
# blocks/list for each (MARK: the readme-test comment above the fence, or
# "-"), numbered across the pages.
: >"$work/blocks/list"
for page in $pages; do
    awk -v dir="$work/blocks" -v page="$page" -v first="$(wc -l <"$work/blocks/list")" '
    BEGIN { n = first }
    /^<!-- readme test: .* -->$/ { mark = $0; sub(/^<!-- readme test: /, "", mark); sub(/ -->$/, "", mark); next }
    /^```/ && !inblock {
        lang = substr($0, 4); n++; inblock = 1
        file = dir "/" n "." (lang == "" ? "txt" : lang)
        printf "" > file
        print n, (lang == "" ? "-" : lang), page, NR, (mark == "" ? "-" : mark) >> (dir "/list")
        mark = ""; next
    }
    /^```/ && inblock { inblock = 0; close(file); next }
    inblock { print > file; next }
    NF { mark = "" }
    ' "$source/$page"

    # Links to files of the tree: [text](path) and [text](path#part), not
    # to the web (a scheme) or within the page (#part).
    dirof=$(dirname "$source/$page")
    grep -o '](\([^)#: ]*\)\(#[^)]*\)\?)' "$source/$page" | sed 's/^](\([^)#]*\).*/\1/' | while read -r target; do
        [ -n "$target" ] || continue
        [ -e "$dirof/$target" ] || echo "$page: a link to $target, which is not there"
    done >>"$work/links"
done
if [ -s "$work/links" ]; then
    while read -r l; do fail "$l"; done <"$work/links"
fi
for page in $pages; do
    case $page in
    docs/*) grep -q -e "](${page})" -e "](${page}#" "$source/README.md" || fail "README.md does not name $page (where to go next)" ;;
    esac
done

# The README's install lines work on a fresh system, whose package lists
# are empty: each apt-get install comes after an apt-get update.
grep -n 'apt-get install' "$source/README.md" | grep -v 'apt-get update && [^`]*apt-get install' |
    while IFS=: read -r line _; do echo "README.md line $line: apt-get install without apt-get update before it"; done \
    >"$work/apt"
if [ -s "$work/apt" ]; then
    while read -r l; do fail "$l"; done <"$work/apt"
fi

if "$python" -c "import numpy, scipy" >/dev/null 2>&1; then
    havepy=1
else
    havepy=0
fi
fortran=$(command -v gfortran || true)

quick=""
while read -r n lang page line mark; do
    f="$work/blocks/$n.$lang"
    where="$page line $line ($lang)"
    case $mark in
    "not run:"*)
        echo "not run: $where: ${mark#not run: }"
        continue
        ;;
    "run in a copy of the sources")
        quick="$quick $n.$lang:$page:$line"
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
        else
            (cd "$work/run" && "$work/blocks/$n")
            rc=$?
            [ $rc -eq 0 ] || fail "$where does not run (exit $rc)"
        fi
        ;;
    fortran)
        if [ -z "$fortran" ]; then
            skip "$where" "gfortran"
            continue
        fi
        mkdir -p "$work/blocks/mod$n"
        cp "$f" "$work/blocks/$n.f90"
        if ! "$fortran" -std=f2018 -Wall -Wextra -Werror -J"$work/blocks/mod$n" "$source/fortran/mpsinp_f.F90" \
            "$work/blocks/$n.f90" -L"$libdir" -lmpsinp -Wl,-rpath,"$libdir" -o "$work/blocks/$n"; then
            fail "$where does not compile"
        else
            (cd "$work/run" && "$work/blocks/$n")
            rc=$?
            [ $rc -eq 0 ] || fail "$where does not run (exit $rc)"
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
        at=${q#*:}
        where="${at%:*} line ${at##*:} (in the copy)"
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
