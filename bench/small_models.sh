#!/bin/sh
# Small models on one thread against all cores, side by side.
#
# The two-disc collision (examples/disc_collision.js), the two-block tension case, a column of
# ten hexahedra with Biot coupling, a slope of 216 hexahedra and a column of 1,000 particles
# (bench/small_models/) run alternately on one thread and on every core, five times each
# (SMALL_MODELS_REPEATS), the shortest time kept: once on the machine as it is, once while a busy
# loop of this script's own runs on every core. Each model's ratio (all cores / one thread) is printed with the load.
# Then the slope stepped 1,000 times by dyna.Solve(1) against one dyna.Solve(1000)
# (bench/solve_calls.sh).
#
# With a second build directory (a build of the code before a change), the result files of each
# model on one thread and on all cores are compared with those of that build, byte for byte.
#
#   sh bench/small_models.sh [build directory, default build] [reference build directory]
set -eu
build=$(cd "${1:-build}" && pwd)
ref=${2:-}
[ -n "$ref" ] && ref=$(cd "$ref" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
all=$(nproc)
work=$(mktemp -d)
loaders=""
cleanup() {
    for p in $loaders; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

models="disc_collision=$root/examples/disc_collision.js
two_block_tension=$here/small_models/two_block_tension.js
biot_column=$here/small_models/biot_column.js
slope=$here/small_models/slope.js
particle_column=$here/small_models/particle_column.js"

# Seconds of one run: run <console> <script> <threads> <folder>; the folder keeps its results.
run() {
    rm -rf "$4"
    mkdir -p "$4"
    start=$(date +%s%N)
    (cd "$4" && OMP_NUM_THREADS=$3 "$1" "$2" >console.txt 2>&1)
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

least() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

# The result files of two folders, byte for byte (the console's own output holds times).
same_results() {
    for f in $(cd "$1" && find . -type f ! -name console.txt | sort); do
        cmp -s "$1/$f" "$2/$f" || return 1
    done
    return 0
}

measure() {
    label=$1
    echo "$label (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    printf '  %-18s %10s %10s %8s\n' model "1 thread" "$all threads" ratio
    echo "$models" | while IFS='=' read -r name script; do
        : >"$work/one" && : >"$work/many"
        rep=0
        while [ "$rep" -lt "${SMALL_MODELS_REPEATS:-5}" ]; do
            rep=$((rep + 1))
            run "$build/bin/tovrix-console" "$script" 1 "$work/$name-1" >>"$work/one"
            run "$build/bin/tovrix-console" "$script" "$all" "$work/$name-$all" >>"$work/many"
        done
        one=$(least <"$work/one")
        many=$(least <"$work/many")
        printf '  %-18s %9.3fs %9.3fs %8.2f\n' "$name" "$one" "$many" "$(echo "$many $one" | awk '{ print $1 / $2 }')"
        if [ -n "$ref" ] && [ "$label" = idle ]; then
            for t in 1 "$all"; do
                run "$ref/bin/tovrix-console" "$script" "$t" "$work/$name-ref-$t" >/dev/null
                if same_results "$work/$name-$t" "$work/$name-ref-$t"; then
                    echo "    results on $t threads: the same as the reference build"
                else
                    echo "    results on $t threads: DIFFER from the reference build"
                fi
            done
        fi
    done
}

measure idle

echo "starting a busy loop on each of the $all cores"
c=0
while [ "$c" -lt "$all" ]; do
    sh -c 'while :; do :; done' &
    loaders="$loaders $!"
    c=$((c + 1))
done
measure "under a load of $all busy loops"
for p in $loaders; do kill "$p" 2>/dev/null || true; done
loaders=""
echo "busy loops stopped"

# Stepping by dyna.Solve(1) against one call, on one thread and on all cores.
sh "$here/solve_calls.sh" "$build"
