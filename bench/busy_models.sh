#!/bin/sh
# Mid-size models on one thread, on the default thread count and on the whole thread count held
# (TOVRIX_FIXED_THREADS=1), on the machine as it is and beside a busy loop of this script's own
# on every core.
#
# The brick of 2,028 hexahedra, the Mohr-Coulomb tunnel of 1,920 hexahedra, 2,888 spheres in a
# silo and the borehole blast of 2,400 elements and 51,840 springs (bench/busy_models/; the
# models named in BUSY_MODELS only, when set) run alternately on one thread and on the default
# count, three times each (BUSY_MODELS_REPEATS), the shortest time kept, and once held on every
# thread (BUSY_MODELS_HELD=0 leaves that out). Each model's ratio (default / one thread) is
# printed with the load; the default run's result files under the busy loops are compared with
# those of the quiet run, byte for byte.
#
# With a second build directory (a build of the code before a change), the result files of each
# model on 1, 2 and all threads, quiet and busy, are compared with those of that build run on the
# quiet machine, byte for byte.
#
# Where the build has bench/bench_command_solve and xvfb-run is there, the tunnel typed into the
# GUI's command box is timed against the console, quiet and busy (the kernel's solve times).
#
#   sh bench/busy_models.sh [build directory, default build] [reference build directory]
set -eu
build=$(cd "${1:-build}" && pwd)
ref=${2:-}
[ -n "$ref" ] && ref=$(cd "$ref" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
all=$(nproc)
work=$(mktemp -d)
loaders=""
cleanup() {
    for p in $loaders; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

models=${BUSY_MODELS:-brick tunnel silo borehole_blast}

# Seconds of one run: run <console> <script> <threads, or "default"> <folder> [held]; the folder
# keeps its results.
run() {
    rm -rf "$4"
    mkdir -p "$4"
    start=$(date +%s%N)
    if [ "$3" = default ]; then
        (cd "$4" && env -u OMP_NUM_THREADS TOVRIX_FIXED_THREADS="${5:-0}" "$1" "$2" >console.txt 2>&1)
    else
        (cd "$4" && env OMP_NUM_THREADS="$3" TOVRIX_FIXED_THREADS="${5:-0}" "$1" "$2" >console.txt 2>&1)
    fi
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

least() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

# The result files of two folders, byte for byte (the console's own output holds times).
same_results() {
    for f in $(cd "$1" && find . -type f ! -name console.txt | sort); do
        cmp -s "$1/$f" "$2/$f" || return 1
    done
    [ "$(cd "$1" && find . -type f | wc -l)" = "$(cd "$2" && find . -type f | wc -l)" ]
}

measure() {
    label=$1
    echo "$label (load: $(cut -d' ' -f1-4 /proc/loadavg))"
    printf '  %-15s %10s %10s %8s %12s\n' model "1 thread" default ratio "held $all"
    for name in $models; do
        script=$here/busy_models/$name.js
        : >"$work/one" && : >"$work/many"
        rep=0
        while [ "$rep" -lt "${BUSY_MODELS_REPEATS:-3}" ]; do
            rep=$((rep + 1))
            run "$build/bin/tovrix-console" "$script" 1 "$work/$name-1-$label" >>"$work/one"
            run "$build/bin/tovrix-console" "$script" default "$work/$name-default-$label" >>"$work/many"
        done
        one=$(least <"$work/one")
        many=$(least <"$work/many")
        held=-
        if [ "${BUSY_MODELS_HELD:-1}" != 0 ]; then
            held=$(run "$build/bin/tovrix-console" "$script" default "$work/$name-held-$label" 1)s
        fi
        printf '  %-15s %9.3fs %9.3fs %8.2f %12s\n' "$name" "$one" "$many" \
            "$(echo "$many $one" | awk '{ print $1 / $2 }')" "$held"
        if [ "$label" = busy ]; then
            if same_results "$work/$name-default-busy" "$work/$name-default-quiet"; then
                echo "    default results busy: the same as quiet"
            else
                echo "    default results busy: DIFFER from quiet"
            fi
        fi
        if [ "$name" = tunnel ] && [ -x "$build/bench/bench_command_solve" ] && command -v xvfb-run >/dev/null; then
            xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_command_solve" "$script" \
                "$build/bin/tovrix-console" 2>/dev/null | sed 's/^/    /' || echo "    the GUI run failed"
        fi
        if [ -n "$ref" ]; then
            for t in 1 2 "$all"; do
                run "$build/bin/tovrix-console" "$script" "$t" "$work/$name-$t" >/dev/null
                # The reference build runs on the quiet machine only; the busy runs are held to it.
                [ "$label" = quiet ] && run "$ref/bin/tovrix-console" "$script" "$t" "$work/$name-ref-$t" >/dev/null
                if same_results "$work/$name-$t" "$work/$name-ref-$t"; then
                    echo "    results on $t threads ($label): the same as the reference build"
                else
                    echo "    results on $t threads ($label): DIFFER from the reference build"
                fi
            done
        fi
    done
}

measure quiet

echo "starting a busy loop on each of the $all cores"
c=0
while [ "$c" -lt "$all" ]; do
    sh -c 'while :; do :; done' &
    loaders="$loaders $!"
    c=$((c + 1))
done
measure busy
for p in $loaders; do kill "$p" 2>/dev/null || true; done
loaders=""
echo "busy loops stopped"
