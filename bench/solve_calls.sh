#!/bin/sh
# The cost of a dyna.Solve call apart from its cycles: the slope of 216 hexahedra
# (bench/small_models/slope.js) stepped 1,000 times by dyna.Solve(1) against one
# dyna.Solve(1000), alternately, ten times each, the shortest time kept, on one thread and on
# every core. Every call's result step is kept; a third run publishes none
# (Auto_Put_Data_To_Host 0). Prints the times (whole console runs), the ratio of the first two,
# the steps stored, the cost of one kept step (the first run less the third, by 1,000) and the
# load.
#
#   sh bench/solve_calls.sh [build directory, default build]
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
all=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

echo "var slopeCycles = 1000, slopeCall = 1; run(\"$here/small_models/slope.js\");" >"$work/step1.js"
echo "var slopeCycles = 1000; run(\"$here/small_models/slope.js\");" >"$work/step1000.js"
echo "var slopeCycles = 1000, slopeCall = 1, slopeQuiet = true; run(\"$here/small_models/slope.js\");" \
    >"$work/quiet.js"

# Seconds of one run: run <script> <threads> <folder>.
run() {
    rm -rf "$3"
    mkdir -p "$3"
    start=$(date +%s%N)
    (cd "$3" && OMP_NUM_THREADS=$2 "$build/bin/tovrix-console" "$1" >console.txt 2>&1)
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

least() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

for t in 1 "$all"; do
    : >"$work/s1" && : >"$work/s1000" && : >"$work/quiet"
    for rep in 1 2 3 4 5 6 7 8 9 10; do
        run "$work/step1.js" "$t" "$work/step1" >>"$work/s1"
        run "$work/step1000.js" "$t" "$work/step1000" >>"$work/s1000"
        run "$work/quiet.js" "$t" "$work/quiet1" >>"$work/quiet"
    done
    s1=$(least <"$work/s1")
    s1000=$(least <"$work/s1000")
    quiet=$(least <"$work/quiet")
    steps=$(sed -n 's/^slope: .*, \([0-9]*\) result steps$/\1/p' "$work/step1/console.txt")
    echo "slope, 1,000 cycles on $t threads (load: $(cut -d' ' -f1-3 /proc/loadavg)):" \
        "1,000 x dyna.Solve(1) ${s1}s (${steps:-?} steps kept), dyna.Solve(1000) ${s1000}s," \
        "ratio $(echo "$s1 $s1000" | awk '{ printf "%.2f", $1 / $2 }');" \
        "without steps ${quiet}s, a kept step $(echo "$s1 $quiet" | awk '{ printf "%.3f", ($1 - $2) }')ms"
done
