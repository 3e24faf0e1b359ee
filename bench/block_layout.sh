#!/bin/sh
# The block cycle's memory and speed per element, for the element layout:
#
#   sh bench/block_layout.sh [build directory, default build] [counts, default "10000 100000 1000000"]
#
# For hexahedra and tetrahedra, elastic and Mohr-Coulomb, small and large displacement, and each
# count: resident bytes per element after the set-up (bench_block_memory: peak resident set less
# the peak before the mesh), ns per element-cycle on one thread and on eight, the eight with
# OMP_WAIT_POLICY passive and active (idle threads sleep or spin), instructions per
# element-cycle (callgrind, the difference of two runs of 2 and 6 cycles over 4 cycles) and bytes
# read from main memory per element-cycle (cachegrind with this machine's last-level cache: the
# difference of the last-level read and write misses of the same two runs, times the 64-byte line;
# the last level is given from /sys, as valgrind's own detection can take another cache for it).
# Valgrind runs at counts up to BLOCK_LAYOUT_VALGRIND_MAX (default 100000; the main-memory bytes
# mean something only once the model outgrows the last-level cache). BLOCK_LAYOUT_TYPES, _MODELS
# and _MODES narrow the cases (defaults "hex tet", "elastic mc", "small large"), and
# BLOCK_LAYOUT_POLICIES the wait policies of the eight-thread runs (default "passive active"; a
# policy left out prints "-": spinning threads on a machine that others load can take minutes).
#
# The peer, LULESH 2.0 (an explicit Lagrangian hexahedral hydro code), is built in the temporary
# folder from a clone (LULESH_SRC, a local clone, or a shallow clone of LULESH_GIT, default its
# public repository; BLOCK_LAYOUT_PEER=0 skips it) and measured the same way at the cube nearest
# each count: resident bytes per element, ns per element-cycle from its grind time on one thread
# and on eight (passive and active), and instructions per element-cycle.
set -eu
build=${1:-build}
counts=${2:-"10000 100000 1000000"}
vgmax=${BLOCK_LAYOUT_VALGRIND_MAX:-100000}
types=${BLOCK_LAYOUT_TYPES:-"hex tet"}
models=${BLOCK_LAYOUT_MODELS:-"elastic mc"}
modes=${BLOCK_LAYOUT_MODES:-"small large"}
policies=${BLOCK_LAYOUT_POLICIES:-"passive active"}
bin="$build/bench/bench_block_memory"
tmp=$(mktemp -d)
# The last-level cache of processor 0 as size,ways,line for cachegrind (its own guess otherwise).
llc=/sys/devices/system/cpu/cpu0/cache/index3
ll=""
if [ -r "$llc/size" ]; then
    size=$(sed 's/K$/ * 1024/; s/M$/ * 1048576/' "$llc/size")
    ll="--LL=$(($size)),$(cat "$llc/ways_of_associativity"),$(cat "$llc/coherency_line_size")"
fi
trap 'rm -rf "$tmp"' EXIT

cycles_for() {  # enough cycles for about a quarter of a second on one thread
    echo $((5000000 / $1 + 3))
}

bytes_per_element() {
    OMP_NUM_THREADS=1 "$bin" "$@" | sed -n 's/.*, \([0-9]*\) after the first cycle/\1/p'
}

ns_per_cycle() {  # threads, wait policy, case...
    t=$1 w=$2
    shift 2
    case " $policies " in *" $w "*) ;; *) [ "$t" = 1 ] || { echo -; return; } ;; esac
    OMP_NUM_THREADS=$t OMP_WAIT_POLICY=$w "$bin" "$@" | sed -n 's/.*: \([0-9.]*\) ns per element-cycle/\1/p'
}

elements_of() {
    OMP_NUM_THREADS=1 "$bin" "$@" | sed -n 's/^[a-z]* [a-z]* [a-z]*: \([0-9]*\) elements.*/\1/p'
}

# Instructions and main-memory bytes per element-cycle.
valgrind_figures() {
    n=$(elements_of "$@")
    for c in 2 6; do
        OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$c" "$bin" "$@" "$c" \
            >/dev/null 2>"$tmp/cg.log.$c"
        OMP_NUM_THREADS=1 valgrind --tool=cachegrind --cache-sim=yes $ll --cachegrind-out-file="$tmp/cc.$c" "$bin" \
            "$@" "$c" >/dev/null 2>"$tmp/cc.log.$c"
    done
    i2=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/cg.log.2")
    i6=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/cg.log.6")
    # LL misses: "LL misses: total (rd + wr)" as the last-level line of the data and instruction sums.
    m2=$(grep 'LL misses' "$tmp/cc.log.2" | head -n 1 | sed 's/.*misses: *\([0-9,]*\).*/\1/' | tr -d ,)
    m6=$(grep 'LL misses' "$tmp/cc.log.6" | head -n 1 | sed 's/.*misses: *\([0-9,]*\).*/\1/' | tr -d ,)
    awk -v a="$i2" -v b="$i6" -v m="$m2" -v k="$m6" -v n="$n" \
        'BEGIN { printf "%8.0f %8.0f", (b - a) / (4 * n), 64 * (k - m) / (4 * n) }'
}

printf '%-5s %-8s %-6s %8s %8s %8s %8s %8s %8s %8s\n' type model mode count B/elem ns/1thr ns/8pas ns/8act instr \
    LLbytes
for count in $counts; do
    for type in $types; do
        for model in $models; do
            for mode in $modes; do
                set -- "$type" "$count" "$model" "$mode"
                cyc=$(cycles_for "$count")
                b=$(bytes_per_element "$@")
                one=$(ns_per_cycle 1 passive "$@" "$cyc")
                passive=$(ns_per_cycle 8 passive "$@" "$cyc")
                active=$(ns_per_cycle 8 active "$@" "$cyc")
                if [ "$count" -le "$vgmax" ]; then vg=$(valgrind_figures "$@"); else vg="       -        -"; fi
                printf '%-5s %-8s %-6s %8s %8s %8s %8s %8s %s\n' "$type" "$model" "$mode" "$count" "$b" "$one" "$passive" \
                    "$active" "$vg"
            done
        done
    done
done

[ "${BLOCK_LAYOUT_PEER:-1}" = 0 ] && exit 0
peer="$tmp/lulesh"
if [ -n "${LULESH_SRC:-}" ]; then
    cp -r "$LULESH_SRC" "$peer"
else
    git clone -q --depth 1 "${LULESH_GIT:-https://github.com/LLNL/LULESH.git}" "$peer" 2>/dev/null || {
        echo "peer: LULESH could not be cloned (no network?); set LULESH_SRC to a local clone"
        exit 0
    }
fi
(cd "$peer" && ${CXX:-g++} -O3 -fopenmp -DUSE_MPI=0 -I. lulesh.cc lulesh-comm.cc lulesh-viz.cc lulesh-util.cc \
    lulesh-init.cc -o lulesh2.0 -lm) >"$tmp/peer.log" 2>&1 || {
    echo "peer: LULESH did not build:"
    tail -n 5 "$tmp/peer.log"
    exit 0
}
lulesh="$peer/lulesh2.0"
grind_ns() {  # threads policy side iterations: ns per element-cycle (its grind time is us per zone-cycle)
    case " $policies " in *" $2 "*) ;; *) [ "$1" = 1 ] || { echo -; return; } ;; esac
    OMP_NUM_THREADS=$1 OMP_WAIT_POLICY=$2 "$lulesh" -s "$3" -i "$4" |
        sed -n 's/.*Grind time (us\/z\/c) *= *\([0-9.e+-]*\).*/\1/p' | awk '{ printf "%.1f", $1 * 1000 }'
}
printf '\n%-5s %-8s %-6s %8s %8s %8s %8s %8s %8s\n' peer side - elements B/elem ns/1thr ns/8pas ns/8act instr
for count in $counts; do
    side=$(awk -v n="$count" 'BEGIN { printf "%d", n ^ (1 / 3) + 0.5 }')
    n=$((side * side * side))
    cyc=$(cycles_for "$n")
    # Resident bytes per element: the peak of a run of one cycle less that of the smallest cube.
    base=$( (OMP_NUM_THREADS=1 /usr/bin/time -f '%M' "$lulesh" -s 1 -i 1 >/dev/null) 2>&1 | tail -n 1)
    peak=$( (OMP_NUM_THREADS=1 /usr/bin/time -f '%M' "$lulesh" -s "$side" -i 1 >/dev/null) 2>&1 | tail -n 1)
    b=$(awk -v p="$peak" -v q="$base" -v n="$n" 'BEGIN { printf "%.0f", (p - q) * 1024 / n }')
    one=$(grind_ns 1 passive "$side" "$cyc")
    passive=$(grind_ns 8 passive "$side" "$cyc")
    active=$(grind_ns 8 active "$side" "$cyc")
    ins="-"
    if [ "$n" -le "$vgmax" ]; then
        for c in 2 6; do
            OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$tmp/pg.$c" "$lulesh" -s "$side" -i "$c" \
                >/dev/null 2>"$tmp/pg.log.$c"
        done
        ins=$(awk -v a="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/pg.log.2")" \
            -v b="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/pg.log.6")" -v n="$n" \
            'BEGIN { printf "%.0f", (b - a) / (4 * n) }')
    fi
    printf '%-5s %-8s %-6s %8s %8s %8s %8s %8s %8s\n' lulesh "$side" - "$n" "$b" "$one" "$passive" "$active" "$ins"
done
