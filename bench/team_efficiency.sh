#!/bin/sh
# Eight-thread efficiency of the hexahedral cycle: ns per element-cycle of bench_block_memory's
# elastic box on one thread and on eight, under three ways for idle team threads to wait: the
# console's own (GOMP_SPINCOUNT=300000, what tovrix-console and the GUI set unless the user chose),
# passive (OMP_WAIT_POLICY=passive, what the peer scripts use) and the OpenMP runtime's default
# (neither set). The runs alternate, REPEATS rounds of every policy on one and eight threads; the
# table gives the least of each and the efficiency, one thread's least / (8 x eight threads').
# The teams keep all eight threads whatever the load (peer_measures.sh); TOVRIX_FIXED_THREADS=0
# lets them follow the free cores, as the programs do.
#
#   sh bench/team_efficiency.sh [build directory, default build] [hexahedra, default 100000]
#       [small|large, default large] [repeats, default 3]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "team_efficiency: no build directory ${1:-build}" >&2; exit 2; }
count=${2:-100000}
mode=${3:-large}
repeats=${4:-3}
case $mode in small | large) ;; *) echo "team_efficiency: the mode is small or large, not \"$mode\"" >&2; exit 2 ;; esac
bin="$build/bench/bench_block_memory"
[ -x "$bin" ] || { echo "team_efficiency: $bin is missing (build with benchmarks first)" >&2; exit 2; }
. "$here/peer_measures.sh"
cycles=$(cycles_for "$count")

ns() {  # threads policy cycles
    case $2 in
    console) set -- "$1" "$3" env -u OMP_WAIT_POLICY GOMP_SPINCOUNT=300000 ;;
    passive) set -- "$1" "$3" env -u GOMP_SPINCOUNT OMP_WAIT_POLICY=passive ;;
    default) set -- "$1" "$3" env -u GOMP_SPINCOUNT -u OMP_WAIT_POLICY ;;
    esac
    t=$1 c=$2
    shift 2
    "$@" OMP_NUM_THREADS="$t" "$bin" hex "$count" elastic "$mode" "$c" |
        sed -n 's/.*: \([0-9.]*\) ns per element-cycle/\1/p'
}

least() {
    printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -g | head -n 1
}

printf 'team_efficiency: %s, %s cores, load %s, %s hexahedra, %s displacements, TOVRIX_FIXED_THREADS=%s\n' \
    "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "$count" "$mode" \
    "$TOVRIX_FIXED_THREADS"
one="" console="" passive="" default=""
r=0
while [ "$r" -lt "$repeats" ]; do
    for policy in console passive default; do
        a=$(ns 1 "$policy" "$cycles")
        b=$(ns 8 "$policy" $((cycles * 4)))
        one="$one $a"
        eval "$policy=\"\$$policy $b\""
        printf 'round %s %-8s 1 thread %8s ns, 8 threads %8s ns (load %s)\n' "$r" "$policy" "$a" "$b" \
            "$(cut -d' ' -f1 /proc/loadavg)"
    done
    r=$((r + 1))
done
one=$(least $one)
printf '%-8s %12s %12s %10s\n' waits "1 thread" "8 threads" efficiency
for policy in console passive default; do
    eval "eight=\$(least \$$policy)"
    awk -v p="$policy" -v a="$one" -v b="$eight" 'BEGIN {
        printf "%-8s %12s %12s %9.0f%%\n", p, a, b, (a > 0 && b > 0) ? 100 * a / (8 * b) : 0 }'
done
