#!/bin/sh
# Instructions and resident bytes per particle of the particle step against LAMMPS (Debian lmp) on
# the lattice of particle_peer_ratio.sh, one thread: plain against gran/hooke/history, rolling
# against granular. Instructions per particle-cycle by callgrind, the difference of runs of 2 and 6
# cycles over 4 at 22^3 (our bench's 10000 case); the function costs of that difference, the largest
# first; resident bytes per particle from the peaks (/usr/bin/time) of one-cycle runs at 50^3 and
# 22^3, their difference over the particles between.
#
#   sh bench/particle_counts.sh [build directory, default build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "particle_counts: no build directory ${1:-build}" >&2; exit 2; }
bench="$build/bench/bench_particle_step"
for program in "$bench" /usr/bin/time; do
    [ -x "$program" ] || { echo "particle_counts: $program is missing" >&2; exit 2; }
done
command -v lmp >/dev/null || { echo "particle_counts: no lmp" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "particle_counts: no valgrind" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
. "$here/peer_measures.sh"
export OMP_WAIT_POLICY=passive
small=$((22 * 22 * 22))
large=$((50 * 50 * 50))

# Exclusive instructions by function of a callgrind file: "count<TAB>function".
functions() {
    callgrind_annotate --inclusive=no --threshold=100 "$1" 2>/dev/null | grep -E '^ *[0-9,]+ +\(' |
        sed -E 's/^ *([0-9,]+) +\( *[0-9.]+%\) +/\1\t/; s/ \[[^]]*\]$//' | awk -F '\t' '{ gsub(",", "", $1); print $1 "\t" $2 }'
}

top() {  # log: the ten costliest functions per particle-cycle between the runs of 2 and 6 cycles
    functions "$1.2.out" >"$tmp/f2"
    functions "$1.6.out" >"$tmp/f6"
    awk -F '\t' -v n="$small" 'NR == FNR { a[$2] = $1; next }
        $2 != "PROGRAM TOTALS" { d = ($1 - a[$2]) / (4 * n); if (d >= 1) printf "    %7.0f %s\n", d, substr($2, 1, 110) }' \
        "$tmp/f2" "$tmp/f6" | sort -rn | head -n 10
}


peak() {  # command...: peak resident KiB
    /usr/bin/time -f '%M' -o "$tmp/peak" "$@" >/dev/null 2>&1
    tail -n 1 "$tmp/peak"
}

printf 'particle_counts: %s, load %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(cut -d' ' -f1-3 /proc/loadavg)"
for pair in "Particle_Step hooke" "Particle_Step_Rolling granular"; do
    set -- $pair
    case=$1 law=$2
    for c in 2 6; do
        TOVRIX_BENCH_ITERATIONS=$c callgrind_instructions "$tmp/ours.$c" "$bench" --benchmark_filter="^$case/10000/1/0/" >"$tmp/ours.$c.n"
        lammps_lattice "$law" 22 "$c" >"$tmp/in.$law.$c"
        (cd "$tmp" && callgrind_instructions "$tmp/peer.$c" lmp -in "in.$law.$c" -log none -screen none -nocite) >"$tmp/peer.$c.n"
    done
    ours=$(per_item_cycle "$(cat "$tmp/ours.2.n")" "$(cat "$tmp/ours.6.n")" "$small")
    peer=$(per_item_cycle "$(cat "$tmp/peer.2.n")" "$(cat "$tmp/peer.6.n")" "$small")
    echo "$case against $law: instructions per particle-cycle $ours against $peer, $(awk -v o="$ours" -v p="$peer" 'BEGIN { printf "%.2fx", o / p }')"
    echo "  ours, by function:"
    top "$tmp/ours"
    echo "  LAMMPS, by function:"
    top "$tmp/peer"
    o1=$(TOVRIX_BENCH_ITERATIONS=1 peak "$bench" --benchmark_filter="^$case/10000/1/0/")
    o2=$(TOVRIX_BENCH_ITERATIONS=1 peak "$bench" --benchmark_filter="^$case/125000/1/0/")
    lammps_lattice "$law" 22 1 >"$tmp/in.small"
    lammps_lattice "$law" 50 1 >"$tmp/in.large"
    p1=$(cd "$tmp" && OMP_NUM_THREADS=1 peak lmp -in in.small -log none -screen none -nocite)
    p2=$(cd "$tmp" && OMP_NUM_THREADS=1 peak lmp -in in.large -log none -screen none -nocite)
    awk -v a="$o1" -v b="$o2" -v c="$p1" -v d="$p2" -v n=$((large - small)) 'BEGIN {
        o = (b - a) * 1024 / n; p = (d - c) * 1024 / n
        printf "  resident bytes per particle %.0f against %.0f, %.2fx\n", o, p, o / p }'
done
