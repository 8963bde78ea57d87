#!/bin/sh
# skipped.sh DIR - run by ctest after the tests (CTestCustom.cmake in the
# build tree): lists the tests that ctest skipped in this run, each with the
# lines of its output that say why. DIR is the build's Testing/Temporary,
# where ctest writes the run's log (LastTest.log, still LastTest.log.tmp
# while ctest runs). Prints nothing when nothing was skipped; always
# exits 0, so that the run's result stays ctest's own.
log=$(ls -t "$1"/LastTest.log.tmp "$1"/LastTest.log "$1"/LastTest_*.log* 2>/dev/null | head -n 1)
[ -n "$log" ] || exit 0
awk '
# A test block: "N/M Test: name", its output between "Output:" and
# "<end of output>", then the verdict; ctest writes "Skip regular
# expression found" for a test it counts as skipped.
/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); n = 0; inout = 0; next }
/^Output:$/ { inout = 1; getline; next }
/^<end of output>$/ { inout = 0; next }
inout { out[++n] = $0; next }
/^Skip regular expression found in output/ {
    why = ""; k = 0
    for (i = 1; i <= n && k < 3; ++i) {
        line = out[i]
        if (line ~ /: Skipped$/ && i < n) { line = out[++i] }   # GoogleTest: the message follows
        else if (line !~ /SKIP/ || line ~ /^\[  SKIPPED \]/) continue
        sub(/^[ =]*/, "", line)
        why = why "\n      " line; ++k
    }
    if (why == "") why = "\n      (no reason printed: ctest -R \"^" name "$\" -V shows the output)"
    list = list "\n    " name why
}
END { if (list != "") print "\nSkipped tests, and why:" list }
' "$log"
exit 0
