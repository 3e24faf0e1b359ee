#!/bin/sh
# The hexahedral cycle on 8 threads against one beside busy loops of other programs: 15 loops at
# nice 10 (which take little from a task at nice 0: the team should keep its threads), then 15 at
# nice 0 (which compete: the team should not be slower than one thread). A brick of 40^3
# hexahedra under gravity runs NICED_CYCLES cycles (40) after a first solve, on 1 and on 8
# threads alternately, NICED_REPEATS times each (3), the least time kept (the script's own clock
# around dyna.Solve). Prints each time, the ratio and the load.
#
#   sh bench/niced_load.sh [build directory, default build]
set -eu
build=$(cd "${1:-build}" && pwd)
cycles=${NICED_CYCLES:-40}
repeats=${NICED_REPEATS:-3}
work=$(mktemp -d)
loops=""
stop_loops() {
    for p in $loops; do kill "$p" 2>/dev/null || true; done
    for p in $loops; do wait "$p" 2>/dev/null || true; done
    loops=""
}
trap 'stop_loops; rm -rf "$work"' EXIT INT TERM

cat >"$work/cycle.js" <<JS
dyna.Clear();
dyna.Set("Output_Interval 1000000");
dyna.Set("Auto_Put_Data_To_Host 0");
kelmor.GenBrick3D(40, 40, 40, 40, 40, 40, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 35, 0);
dyna.Set("Gravity 0 0 -9.8");
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.SetLocalDamp(0.8);
dyna.Solve(2);
var start = Date.now();
dyna.Solve($cycles);
print("cycles " + (Date.now() - start));
JS

# Milliseconds of the cycles on $1 threads.
run() {
    (cd "$work" && OMP_NUM_THREADS=$1 "$build/bin/tovrix-console" cycle.js 2>/dev/null) | sed -n 's/^cycles //p'
}
least() { sort -n | head -1; }

for nice in 10 0; do
    i=0
    while [ $i -lt 15 ]; do
        nice -n "$nice" sh -c 'while :; do :; done' &
        loops="$loops $!"
        i=$((i + 1))
    done
    sleep 2
    : >"$work/one" && : >"$work/eight"
    r=0
    while [ $r -lt "$repeats" ]; do
        run 1 >>"$work/one"
        run 8 >>"$work/eight"
        r=$((r + 1))
    done
    one=$(least <"$work/one")
    eight=$(least <"$work/eight")
    echo "beside 15 loops at nice $nice (load $(cut -d' ' -f1-3 /proc/loadavg)): $cycles cycles of 64,000" \
        "hexahedra on 1 thread ${one} ms, on 8 ${eight} ms, 8 threads $(echo "$one $eight" | awk '{ printf "%.2f", $1 / $2 }')x" \
        "one thread's speed (runs: 1 thread $(tr '\n' ' ' <"$work/one"| sed 's/ $//'); 8 threads $(tr '\n' ' ' <"$work/eight" | sed 's/ $//'))"
    stop_loops
done
