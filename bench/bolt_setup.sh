#!/bin/sh
# Bolt set-up against the bar count, in a fixed host.
#
# A host of 20 x 20 x 20 hexahedra (1 m each) takes 10^2, 10^3 and 10^4 bolts of 10 segments
# (10^3, 10^4 and 10^5 segments), made by bar.CreateByCoord one after another, embedded
# (Bar_Couple_Type 1). Each count runs in a console of its own, alternately with the host alone
# and the host with one bolt; the shortest of three runs is kept (of 30 for the two smaller
# counts, whose bolt work is a few milliseconds in runs of a few hundred). Per segment:
#   all   the time over the host alone: everything the bolts cost (the console rebuilds the
#         model view of a command's changes when the next command starts or the document is
#         saved, so none is rebuilt after this script's one command);
#   each  the time over the host with one bolt, per further segment: what one more costs;
#   loop  the script's own clock around its creation commands (no view rebuild in it), the
#         steadiest figure on a busy machine.
# With valgrind, the two smaller counts also give all and each in instructions (callgrind). The
# load is printed with each line.
#
#   sh bench/bolt_setup.sh [build directory, default build] [repeats, default 3]
set -eu
build=$(cd "${1:-build}" && pwd)
repeats=${2:-3}
console=$build/bin/tovrix-console
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# script <bolts> <file>: the host, then the bolts at points of a 100 x 100 pattern across it,
# taken in a scattered order (point 7919 b mod 10^4 for bolt b) so that every count samples the
# whole host alike, each from x = 0.5 to x = 5.5 (nodes every 0.5 m: every other one on a face
# shared by two hexahedra).
script() {
    cat >"$2" <<EOF
dyna.Clear();
kelmor.GenBrick3D(20, 20, 20, 20, 20, 20, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
dyna.Set("Bar_Couple_Type 1");
var bolts = $1;
var start = Date.now();
for (var b = 0; b < bolts; ++b) {
    var p = (b * 7919) % 10000, y = 0.513 + 0.19 * (p % 100), z = 0.517 + 0.19 * Math.floor(p / 100);
    bar.CreateByCoord("blot", [0.5, y, z], [5.5, y, z], 10);
}
print("bolts made: " + bolts + " in " + (Date.now() - start) + " ms");
EOF
}

# Seconds of one run of a script; the milliseconds of its creation loop go to $work/loop.t.
run() {
    start=$(date +%s%N)
    (cd "$work" && OMP_NUM_THREADS=1 "$console" "$1" >"$work/out.txt" 2>&1)
    end=$(date +%s%N)
    grep -q "bolts made" "$work/out.txt" || { echo "run of $1 failed:"; cat "$work/out.txt"; exit 1; }
    sed -n 's/^bolts made: .* in \([0-9]*\) ms$/\1/p' "$work/out.txt" >>"$work/loop.t"
    echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}

least() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

# Instructions of one run under callgrind.
instructions() {
    (cd "$work" && OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
        "$console" "$1" >/dev/null 2>&1)
    awk '/^summary:/ { print $2 }' "$work/cg.out"
}

script 0 "$work/host.js"
script 1 "$work/one.js"
echo "bolt set-up: 20^3 hexahedra, bolts of 10 segments, 1 thread ($console)"
printf '  %9s %10s %10s %12s %14s %14s %14s   %s\n' segments host "one bolt" "all bolts" "all/segment" \
    "each/segment" "loop/segment" load
for bolts in 100 1000 10000; do
    # The short runs are repeated more: the shortest of many is what the load leaves least.
    case $bolts in 100 | 1000) times=$((repeats * 10)) ;; *) times=$repeats ;; esac
    script "$bolts" "$work/bolts.js"
    : >"$work/host.t"
    : >"$work/one.t"
    : >"$work/loops.t"
    : >"$work/bolts.t"
    i=0
    while [ "$i" -lt "$times" ]; do
        run "$work/host.js" >>"$work/host.t"
        run "$work/one.js" >>"$work/one.t"
        : >"$work/loop.t"
        run "$work/bolts.js" >>"$work/bolts.t"
        cat "$work/loop.t" >>"$work/loops.t"
        i=$((i + 1))
    done
    host=$(least <"$work/host.t")
    one=$(least <"$work/one.t")
    with=$(least <"$work/bolts.t")
    segments=$((bolts * 10))
    all=$(echo "$host $with $segments" | awk '{ printf "%.1f us", ($2 - $1) / $3 * 1e6 }')
    each=$(echo "$one $with $segments" | awk '{ printf "%.1f us", ($2 - $1) / ($3 - 10) * 1e6 }')
    loop=$(least <"$work/loops.t" | awk -v s="$segments" '{ printf "%.2f us", $1 / s * 1e3 }')
    printf '  %9d %9.3fs %9.3fs %11.3fs %14s %14s %14s   %s\n' "$segments" "$host" "$one" "$with" "$all" "$each" \
        "$loop" "$(cut -d' ' -f1-3 /proc/loadavg)"
done
if command -v valgrind >/dev/null 2>&1; then
    base=$(instructions "$work/host.js")
    single=$(instructions "$work/one.js")
    for bolts in 100 1000; do
        script "$bolts" "$work/bolts.js"
        total=$(instructions "$work/bolts.js")
        echo "$base $single $total $bolts" | awk '{ s = $4 * 10
            printf "  %9d segments: %.0f instructions per segment all, %.0f each (callgrind)\n", s, ($3 - $1) / s,
                   ($3 - $2) / (s - 10) }'
    done
fi
