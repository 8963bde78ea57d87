#!/usr/bin/env bash
# CI: the fuzzing and stress tests under the sanitizers, then a short
# fuzzing session.
#
#   1. AddressSanitizer + UndefinedBehaviorSanitizer tree (Clang, with
#      libFuzzer's coverage instrumentation): the corpus replay, the
#      fault-injection, capacity, file and gigabyte stress tests.
#   2. ThreadSanitizer tree: eight threads calling the routine at once.
#   3. libFuzzer for MPSINP_FUZZ_SECONDS (default 240) seconds from the
#      corpus in tests/fuzz/corpus; any finding fails the script, and the
#      input is printed so that it can be added to the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in clang libclang-rt-14-dev cmake make libgtest-dev; do
    # (a package installed for two architectures answers only by its full name)
    dpkg -s "$p" >/dev/null 2>&1 || dpkg -s "$p:$(dpkg --print-architecture)" >/dev/null 2>&1 ||
        missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -q
    apt-get install -y -q "${missing[@]}"
fi
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ not found" >&2; exit 1; }

jobs=$(nproc)
seconds=${MPSINP_FUZZ_SECONDS:-240}
asan=build-fuzz-ci-asan
tsan=build-fuzz-ci-tsan
rm -rf "$asan" "$tsan"

configure() { # configure DIR FLAGS
    mkdir -p "$1"
    CC=clang CXX=clang++ cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMPSINP_WERROR=ON \
        -DMPSINP_TOOLS=OFF -DMPSINP_FUZZ=ON -DMPSINP_STRESS=ON \
        -DCMAKE_C_FLAGS="$2" -DCMAKE_CXX_FLAGS="$2" >"$1/configure.log" 2>&1 ||
        { cat "$1/configure.log"; return 1; }
}

echo "--- ASan + UBSan: corpus replay, faults, capacities, files, gigabyte files"
configure "$asan" "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
cmake --build "$asan" -j"$jobs" --target mpsinp_fuzz mpsinp_fuzz_replay mpsinp_stress mpsinp_stress_heavy
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$asan" -L 'fuzz|stress' --output-on-failure -j"$jobs"

echo "--- TSan: concurrent calls"
configure "$tsan" "-fsanitize=thread"
cmake --build "$tsan" -j"$jobs" --target mpsinp_concurrency
# Clang 14's ThreadSanitizer can't map its shadow under the widest address
# randomisation of recent kernels; the test runs without randomisation.
norand=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norand=(setarch "$(uname -m)" -R); fi
TSAN_OPTIONS=halt_on_error=1 "${norand[@]}" ctest --test-dir "$tsan" -L concurrency --output-on-failure

echo "--- 32-bit build: capacities, faults, files and the corpus replay"
if [ "${MPSINP_FUZZ_M32:-1}" = 1 ]; then
    if ! dpkg -s g++-multilib >/dev/null 2>&1 || ! dpkg -s libgtest-dev:i386 >/dev/null 2>&1 ||
        ! dpkg -s zlib1g-dev:i386 >/dev/null 2>&1; then
        dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
        apt-get update -q
        apt-get install -y -q g++-multilib libgtest-dev:i386 zlib1g-dev:i386
    fi
    m32=build-fuzz-ci-m32
    rm -rf "$m32"
    mkdir -p "$m32"
    CFLAGS=-m32 CXXFLAGS=-m32 LDFLAGS=-m32 cmake -S . -B "$m32" -DMPSINP_WERROR=ON -DMPSINP_TOOLS=OFF \
        -DMPSINP_FUZZ=ON -DMPSINP_STRESS=ON >"$m32/configure.log" 2>&1 || { cat "$m32/configure.log"; exit 1; }
    cmake --build "$m32" -j"$jobs" --target mpsinp_stress mpsinp_fuzz_replay
    ctest --test-dir "$m32" -L '^stress$|^fuzz$' --output-on-failure -j"$jobs"
else
    echo "skipped: MPSINP_FUZZ_M32 is not 1"
fi

echo "--- libFuzzer, $seconds seconds"
work=$asan/fuzz-session
mkdir -p "$work/corpus" "$work/findings"
cp tests/fuzz/corpus/* "$work/corpus/"
status=0
"$asan/tests/fuzz/mpsinp_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=8192 -rss_limit_mb=2048 \
    -dict=tests/fuzz/mps.dict -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$work/fuzz.log" || true
if [ $status -ne 0 ] || [ -n "$(ls -A "$work/findings")" ]; then
    tail -n 60 "$work/fuzz.log"
    for f in "$work"/findings/*; do
        [ -f "$f" ] || continue
        echo "=== finding $(basename "$f") (base64; add it to tests/fuzz/corpus as crash-<name>):"
        base64 "$f"
    done
    echo "fuzz.sh: the fuzzing session found a fault" >&2
    exit 1
fi
echo "fuzz.sh: sanitizer tests and fuzzing session passed"
