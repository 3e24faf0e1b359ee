#!/bin/sh
# Instructions per element-cycle of the hexahedral cycle (bench_block_memory's elastic box,
# callgrind, the difference of a run of 2 and one of 6 cycles over 4 cycles) on one thread against
# eight threads whose teams the free-cores read cuts to one, as beside 15 busy loops at nice 0.
# The eight-thread runs see a loaded machine through a /proc/loadavg and a /proc/stat of this
# script's own, bound over the real ones in a mount namespace of their own (unshare: root, or
# user namespaces), so that the figures are the same on a quiet machine and a busy one. Prints
# both figures and their ratio, in small and in large displacements.
#
#   sh bench/team_one_cost.sh [build directory, default build] [hexahedra, default 20000]
set -eu
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "team_one_cost: no build directory ${1:-build}" >&2; exit 2; }
count=${2:-20000}
bin="$build/bench/bench_block_memory"
[ -x "$bin" ] || { echo "team_one_cost: $bin is missing (build with benchmarks first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "team_one_cost: valgrind is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Three running tasks a core besides the run's own, and CPU times that do not move (all of the
# others' time at the run's priority).
echo "1.00 1.00 1.00 $(($(nproc) * 3))/900 1" >"$work/loadavg"
grep '^cpu ' /proc/stat >"$work/stat"
if [ "$(id -u)" = 0 ]; then unshare="unshare -m"; else unshare="unshare -rm"; fi
loaded() {  # COMMAND...: run with the files bound over /proc's
    $unshare sh -c 'mount --bind "$1" /proc/loadavg && mount --bind "$2" /proc/stat && shift 2 && exec "$@"' \
        sh "$work/loadavg" "$work/stat" "$@"
}
loaded true 2>/dev/null || { echo "team_one_cost: cannot bind files over /proc ($unshare)" >&2; exit 2; }

# instructions THREADS LOADED MODE CYCLES: the instructions of one run
instructions() {
    log="$work/cg.$1.$2.$3.$4"
    set -- "$1" "$2" env -u TOVRIX_FIXED_THREADS OMP_NUM_THREADS="$1" OMP_WAIT_POLICY=passive \
        valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$log.out" "$bin" hex "$count" \
        elastic "$3" "$4"
    if [ "$2" = 1 ]; then
        shift 2
        loaded "$@" >/dev/null 2>"$log"
        # A profile for each thread that ran: the one thread alone when no team was taken.
        if [ "$(ls "$log.out"-* | wc -l)" != 1 ]; then
            echo "team_one_cost: the eight-thread run took a team of more than one" >&2
            exit 1
        fi
    else
        shift 2
        "$@" >/dev/null 2>"$log"
    fi
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}

n=$(OMP_NUM_THREADS=1 "$bin" hex "$count" elastic small | sed -n 's/^[a-z]* [a-z]* [a-z]*: \([0-9]*\) elements.*/\1/p')
printf 'team_one_cost: %s, %s hexahedra, instructions per element-cycle\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$n"
printf '%-6s %10s %16s %8s\n' mode "1 thread" "8 cut to one" ratio
per_cycle() {  # THREADS LOADED MODE: instructions per element-cycle
    a=$(instructions "$1" "$2" "$3" 2)
    b=$(instructions "$1" "$2" "$3" 6)
    awk -v a="$a" -v b="$b" -v n="$n" 'BEGIN { printf "%.1f", (b - a) / (4 * n) }'
}
for mode in small large; do
    one=$(per_cycle 1 0 "$mode")
    cut=$(per_cycle 8 1 "$mode")
    awk -v m="$mode" -v a="$one" -v b="$cut" 'BEGIN { printf "%-6s %10s %16s %8.4f\n", m, a, b, b / a }'
done
