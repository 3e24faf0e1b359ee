#!/bin/sh
# The work of a dyna.Solve(1) before its cycle against one cycle, at 99,452 hexahedra
# (bench/solve_start.js): under gravity and at rest in small displacement (the coordinates stay:
# the pre-check finds nothing it reads changed), and under gravity in large displacement (the
# coordinates move, by less than the share of the element heights that the step's tables, the
# virtual masses and the pre-check's sums may lag behind: none is formed again).
# Instructions by callgrind on one thread (START_CALLGRIND=0 leaves them out): after the set-up
# and a first dyna.Solve(1), 4 x dyna.Solve(1) against one dyna.Solve(4) gives three calls' work
# before the cycle, dyna.Solve(8) against dyna.Solve(4) four cycles. Times: the same from the
# script's clock, the least of each part over START_REPEATS runs (5) on 1 thread and on 8, then
# their differences. Prints the load.
#
#   sh bench/solve_start.sh [build directory, default build] [side, default 46]
set -eu
build=$(cd "${1:-build}" && pwd)
side=${2:-46}
here=$(cd "$(dirname "$0")" && pwd)
repeats=${START_REPEATS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# script <gravity|rest|large> <run> -> file
script() {
    f="$work/s_$1_$2.js"
    rest=$([ "$1" = rest ] && echo true || echo false)
    large=$([ "$1" = large ] && echo true || echo false)
    echo "var startSide = $side, startCalls = 4, startRun = \"$2\", startRest = $rest, startLarge = $large;" \
        "run(\"$here/solve_start.js\");" >"$f"
    echo "$f"
}
least() { sort -n | head -1; }

for mode in gravity rest large; do
    case $mode in
    gravity) what="under gravity" ;;
    rest) what="at rest" ;;
    *) what="large displacement" ;;
    esac
    if [ "${START_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
        for r in ones many more; do
            s=$(script "$mode" "$r")
            (cd "$work" && OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$work/cg_$r.out" \
                "$build/bin/tovrix-console" "$s" >/dev/null 2>&1)
            sed -n 's/^summary: //p' "$work/cg_$r.out" >"$work/ir_$r"
        done
        echo "$(cat "$work/ir_ones" "$work/ir_many" "$work/ir_more" | tr '\n' ' ')" | awk -v side="$side" -v what="$what" '{
            elems = side * side * (side + 1); call = ($1 - $2) / 3; cycle = ($3 - $2) / 4;
            printf "%s, instructions: a call before its cycle %.0f (%.0f an element), a cycle %.0f (%.0f an element): %.2f cycles\n",
                   what, call, call / elems, cycle, cycle / elems, call / cycle }'
    fi
    for t in 1 8; do
        : >"$work/t_ones" && : >"$work/t_many" && : >"$work/t_more"
        i=0
        while [ $i -lt "$repeats" ]; do
            s=$(script "$mode" all)
            line=$(cd "$work" && OMP_NUM_THREADS=$t "$build/bin/tovrix-console" "$s" 2>/dev/null | grep '^hexahedra ')
            # "hexahedra N: first 2 x dyna.Solve(1) F ms, 4 x dyna.Solve(1) A ms, dyna.Solve(4) B ms, dyna.Solve(8) C ms"
            echo "$line" | awk -F'[ ,]+' '{ print $12 >> "'"$work/t_ones"'"; print $15 >> "'"$work/t_many"'";
                                            print $18 >> "'"$work/t_more"'" }'
            i=$((i + 1))
        done
        # The least time of each part over the runs, then their differences.
        ones=$(least <"$work/t_ones")
        many=$(least <"$work/t_many")
        more=$(least <"$work/t_more")
        echo "$what, $t threads (load $(cut -d' ' -f1-3 /proc/loadavg)): 4 x dyna.Solve(1) ${ones} ms," \
            "dyna.Solve(4) ${many} ms, dyna.Solve(8) ${more} ms (least of $repeats runs): a call before its cycle" \
            "$(echo "$ones $many $more" | awk '{ printf "%.1f ms, a cycle %.1f ms", ($1 - $2) / 3, ($3 - $2) / 4 }')"
    done
done
