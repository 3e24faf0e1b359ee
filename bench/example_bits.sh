#!/bin/sh
# Every example's result files from two builds, byte for byte: each examples/*.js runs with the
# console of the build and with that of the reference build (a build of the code before a change)
# on each thread count, in a folder of its own (an example with a .geo finds its mesh there, meshed
# once by gmsh as the example's header says), quiet and then
# beside a busy loop of this script's own on every core (EXAMPLE_BITS_BUSY=0 leaves that out).
# Files are compared byte for byte, but for the lines that hold the clock (a file's date banner,
# the console's time and memory lines); the console's printed output is compared too.
# The reference runs on the quiet machine only; every run of the build is held to it. Prints one
# line per example and thread count; exits 1 when any file differs or either side fails.
#
#   sh bench/example_bits.sh BUILD REFERENCE_BUILD [thread counts, default "1 2 all"]
set -eu
build=$(cd "${1:?usage: sh bench/example_bits.sh BUILD REFERENCE_BUILD [threads]}" && pwd)
ref=$(cd "${2:?usage: sh bench/example_bits.sh BUILD REFERENCE_BUILD [threads]}" && pwd)
all=$(nproc)
threads=$(echo "${3:-1 2 all}" | sed "s/all/$all/g")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
loaders=""
cleanup() {
    for p in $loaders; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# run <console> <example.js> <threads> <folder>: the example's exit status into the folder.
run() {
    rm -rf "$4"
    mkdir -p "$4"
    name=$(basename "$2" .js)
    if [ -f "$work/$name.msh" ]; then cp "$work/$name.msh" "$4/"; fi
    status=0
    (cd "$4" && OMP_NUM_THREADS="$3" "$1" "$2" >console.txt 2>&1) || status=$?
    echo "$status" >"$4/status"
}

# Lines that hold the clock or the machine: a file's date banner, the console's memory and time
# lines.
steady() {
    grep -a -v -E '^\*+[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]+\*+$|^System memory: |time cost' "$1" || true
}

# The files of two folders, byte for byte but for the lines that hold the clock (the console's
# output too, less its time lines).
same_results() {
    for f in $(cd "$1" && find . -type f | sort); do
        [ -f "$2/$f" ] || return 1
        cmp -s "$1/$f" "$2/$f" && continue
        [ "$(steady "$1/$f" | cksum)" = "$(steady "$2/$f" | cksum)" ] || return 1
    done
    [ "$(cd "$1" && find . -type f | wc -l)" = "$(cd "$2" && find . -type f | wc -l)" ]
}

for geo in "$root"/examples/*.geo; do
    [ -f "$geo" ] || continue
    gmsh -3 -format msh2 "$geo" -o "$work/$(basename "$geo" .geo).msh" >/dev/null 2>&1
done

differ=0
measure() {
    label=$1
    echo "$label (load: $(cut -d' ' -f1-4 /proc/loadavg))"
    for script in "$root"/examples/*.js; do
        name=$(basename "$script" .js)
        for t in $threads; do
            [ "$label" = quiet ] && run "$ref/bin/tovrix-console" "$script" "$t" "$work/$name-ref-$t"
            run "$build/bin/tovrix-console" "$script" "$t" "$work/$name-$t"
            files=$(cd "$work/$name-$t" && find . -type f ! -name status | wc -l)
            if [ "$(cat "$work/$name-$t/status")" != "$(cat "$work/$name-ref-$t/status")" ]; then
                verdict="EXIT STATUS DIFFERS"
                differ=1
            elif same_results "$work/$name-$t" "$work/$name-ref-$t"; then
                verdict="the same ($files files)"
            else
                verdict="DIFFER"
                differ=1
            fi
            printf '  %-36s %3s threads: %s\n' "$name" "$t" "$verdict"
        done
    done
}

measure quiet
if [ "${EXAMPLE_BITS_BUSY:-1}" != 0 ]; then
    c=0
    while [ "$c" -lt "$all" ]; do
        sh -c 'while :; do :; done' &
        loaders="$loaders $!"
        c=$((c + 1))
    done
    measure busy
fi
exit "$differ"
