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
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/peer_measures.sh"
ll=$(cachegrind_ll)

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
lulesh_build "$tmp/lulesh" || exit 0
lulesh="$tmp/lulesh/lulesh2.0"
printf '\n%-5s %-8s %-6s %8s %8s %8s %8s %8s %8s\n' peer side - elements B/elem ns/1thr ns/8pas ns/8act instr
for count in $counts; do
    side=$(cube_side "$count")
    n=$((side * side * side))
    cyc=$(cycles_for "$n")
    b=$(lulesh_resident "$lulesh" "$side")
    one=$(lulesh_grind_ns "$lulesh" 1 passive "$side" "$cyc")
    passive=$(lulesh_grind_ns "$lulesh" 8 passive "$side" "$cyc")
    active=$(lulesh_grind_ns "$lulesh" 8 active "$side" "$cyc")
    ins="-"
    if [ "$n" -le "$vgmax" ]; then ins=$(lulesh_instructions "$lulesh" "$side"); fi
    printf '%-5s %-8s %-6s %8s %8s %8s %8s %8s %8s\n' lulesh "$side" - "$n" "$b" "$one" "$passive" "$active" "$ins"
done
