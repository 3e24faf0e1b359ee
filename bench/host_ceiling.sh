#!/bin/sh
# What this machine lets eight threads reach, against what a team of ours reaches.
#
# For the contact pass (10^4 springs, in cache, and 10^5, out of it) and the elastic hexahedral
# cycle (10^4 elements), each on processors 0-7 (fewer if the machine has fewer): the one-thread
# case alone on processor 0, the same case as eight separate processes at once (one per
# processor, no data shared), and a team of eight threads. The separate processes share nothing
# of ours, so their summed rate is the most any team can give on this machine at that moment;
# the team's share of it is the loss of the parallel code itself, and their summed rate against
# eight times the lone run is the machine's.
#
#   sh bench/host_ceiling.sh [build directory, default build]
set -eu
build=${1:-build}
export OMP_WAIT_POLICY=active
procs=$(nproc)
team=8
[ "$procs" -lt "$team" ] && team=$procs
last=$((team - 1))

# Seconds per item of one run's console output (counter s_per_*_cycle, SI-prefixed).
per_item() {
    grep -o 's_per_[a-z]*_cycle=[0-9.e+-]*[numkµ]*s' | head -n 1 | sed 's/.*=//' | awk '{
        v = $0; u = 1
        if (v ~ /ns$/) { u = 1e-9; sub(/ns$/, "", v) }
        else if (v ~ /us$/ || v ~ /µs$/) { u = 1e-6; sub(/[uµ]s$/, "", v) }
        else if (v ~ /ms$/) { u = 1e-3; sub(/ms$/, "", v) }
        else sub(/s$/, "", v)
        printf "%.6g\n", v * u }'
}

measure() {
    label=$1 binary=$2 one=$3 teamFilter=$4
    tmp=$(mktemp -d)
    # The team runs before and after the separate runs: a burst on every processor can slow the
    # next seconds on a shared host, and the lesser of the two times is the team's.
    OMP_PROC_BIND=true taskset -c "0-$last" "$build/bench/$binary" --benchmark_filter="$teamFilter" --benchmark_min_time=2 2>/dev/null | per_item >"$tmp/team1"
    taskset -c 0 "$build/bench/$binary" --benchmark_filter="$one" --benchmark_min_time=2 2>/dev/null | per_item >"$tmp/solo"
    c=0
    while [ "$c" -le "$last" ]; do
        taskset -c "$c" "$build/bench/$binary" --benchmark_filter="$one" --benchmark_min_time=4 2>/dev/null | per_item >"$tmp/copy$c" &
        c=$((c + 1))
    done
    wait
    OMP_PROC_BIND=true taskset -c "0-$last" "$build/bench/$binary" --benchmark_filter="$teamFilter" --benchmark_min_time=2 2>/dev/null | per_item >"$tmp/team2"
    teamT=$(cat "$tmp/team1" "$tmp/team2" | sort -g | head -n 1)
    cat "$tmp"/copy* | awk -v label="$label" -v n="$team" -v solo="$(cat "$tmp/solo")" -v teamT="$teamT" -v t1="$(cat "$tmp/team1")" -v t2="$(cat "$tmp/team2")" '
        { rate += 1 / $1; sum += $1 }
        END {
            agg = 1 / rate
            printf "%s\n", label
            printf "  one thread alone            %8.1f ns per item\n", solo * 1e9
            printf "  %d separate runs, mean      %8.1f ns per item each\n", n, sum / NR * 1e9
            printf "  %d separate runs together   %8.1f ns per item (machine: %.0f%% of %d x alone)\n", n, agg * 1e9, 100 * solo / (n * agg), n
            printf "  team of %d, before / after  %8.1f / %.1f ns per item\n", n, t1 * 1e9, t2 * 1e9
            printf "  team of %d                  %8.1f ns per item (%.0f%% of the separate runs, efficiency %.0f%%)\n", n, teamT * 1e9, 100 * agg / teamT, 100 * solo / (n * teamT)
        }'
    rm -rf "$tmp"
}

measure "contact force pass, 10^4 springs" bench_contact_forces 'BM_ContactForceStep/10000/1/' 'BM_ContactForceStep/10000/0/'
measure "contact force pass, 10^5 springs" bench_contact_forces 'BM_ContactForceStep/100000/1/' 'BM_ContactForceStep/100000/0/'
measure "elastic hexahedral cycle, 10^4 elements" bench_block_cycle 'BlockCycle/hex/elastic/10000/threads:1/' "BlockCycle/hex/elastic/10000/threads:$team/"
