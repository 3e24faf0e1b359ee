#!/bin/sh
# Builds the fuzz targets of the file readers with clang and runs each from its seed corpus for
# SECONDS (default 10), every target that fuzz/CMakeLists.txt declares. Exits non-zero when a
# target crashes; the input is left in build-fuzz/crashes.
set -eu
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${1:-10}"
# Every target fuzz/CMakeLists.txt declares (its list may run over several lines).
TARGETS=$(sed -n '/^set(TOVRIX_FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | tr -d '()' | tr -s ' \n' '\n' |
    grep '_fuzz$' | tr '\n' ' ')
[ -n "$TARGETS" ] || { echo "no fuzz target found in fuzz/CMakeLists.txt" >&2; exit 1; }

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTOVRIX_FUZZ=ON -DTOVRIX_BUILD_BENCH=OFF
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$(nproc)" --target $TARGETS

mkdir -p build-fuzz/crashes build-fuzz/work
status=0
ran=0
for t in $TARGETS; do
    ran=$((ran + 1))
    # New inputs go to a scratch folder; the committed seeds are only read.
    rm -rf "build-fuzz/work/$t"
    mkdir -p "build-fuzz/work/$t"
    echo "Fuzzing $t for ${SECONDS_PER_TARGET}s"
    if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}" \
        "build-fuzz/bin/$t" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -timeout=20 \
        -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/work/$t" "fuzz/corpus/$t" >"build-fuzz/work/$t.log" 2>&1; then
        echo "$t failed; see build-fuzz/work/$t.log and build-fuzz/crashes/" >&2
        tail -n 40 "build-fuzz/work/$t.log" >&2
        status=1
    fi
done
echo "Fuzzed $ran targets"
exit $status
