#!/bin/sh
# The work of a dyna.Solve(1) before its cycle against one cycle, at 99,452 hexahedra
# (bench/solve_start.js), for a model under gravity (every call's pre-check forms the stiffness
# sums again: the nodes moved) and for one at rest (the pre-check finds nothing it reads changed).
# Instructions by callgrind on one thread (START_CALLGRIND=0 leaves them out): after the set-up
# and a first dyna.Solve(1), 4 x dyna.Solve(1) against one dyna.Solve(4) gives three calls' work
# before the cycle, dyna.Solve(8) against dyna.Solve(4) four cycles. Times: the same from the
# script's clock, the least of START_REPEATS runs (5) on 1 thread and on 8. Prints the load.
#
#   sh bench/solve_start.sh [build directory, default build] [side, default 46]
set -eu
build=$(cd "${1:-build}" && pwd)
side=${2:-46}
here=$(cd "$(dirname "$0")" && pwd)
repeats=${START_REPEATS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# script <rest 0/1> <run> -> file
script() {
    f="$work/s_$1_$2.js"
    echo "var startSide = $side, startCalls = 4, startRun = \"$2\", startRest = $1; run(\"$here/solve_start.js\");" >"$f"
    echo "$f"
}
least() { sort -n | head -1; }

for rest in 0 1; do
    what=$([ "$rest" = 1 ] && echo "at rest" || echo "under gravity")
    if [ "${START_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
        for r in ones many more; do
            s=$(script "$rest" "$r")
            (cd "$work" && OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$work/cg_$r.out" \
                "$build/bin/tovrix-console" "$s" >/dev/null 2>&1)
            sed -n 's/^summary: //p' "$work/cg_$r.out" >"$work/ir_$r"
        done
        echo "$what, instructions: $(cat "$work/ir_ones" "$work/ir_many" "$work/ir_more" | tr '\n' ' ')" | awk -v side="$side" '{
            elems = side * side * (side + 1); call = ($4 - $5) / 3; cycle = ($6 - $5) / 4;
            printf "%s a call before its cycle %.0f (%.0f an element), a cycle %.0f (%.0f an element): %.2f cycles\n",
                   $1 " " $2 " " $3, call, call / elems, cycle, cycle / elems, call / cycle }'
    fi
    for t in 1 8; do
        : >"$work/t_call" && : >"$work/t_cycle"
        i=0
        while [ $i -lt "$repeats" ]; do
            s=$(script "$rest" all)
            line=$(cd "$work" && OMP_NUM_THREADS=$t "$build/bin/tovrix-console" "$s" 2>/dev/null | grep '^hexahedra ')
            # "hexahedra N: first dyna.Solve(1) F ms, 4 x dyna.Solve(1) A ms, dyna.Solve(4) B ms, dyna.Solve(8) C ms"
            echo "$line" | awk -F'[ ,]+' '{ print ($10 - $13) / 3 >> "'"$work/t_call"'"; print ($16 - $13) / 4 >> "'"$work/t_cycle"'" }'
            i=$((i + 1))
        done
        call=$(least <"$work/t_call")
        cycle=$(least <"$work/t_cycle")
        echo "$what, $t threads (load $(cut -d' ' -f1-3 /proc/loadavg)): a call before its cycle ${call} ms, a cycle ${cycle} ms" \
            "(least of $repeats runs)"
    done
done
