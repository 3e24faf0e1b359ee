#!/bin/sh
# The cost of Rayleigh damping in an element-cycle, by instruction counts (callgrind, one thread):
# a brick of 10 x 10 x 10 unit hexahedra on a fixed base under gravity, sub-cell mode (1) and
# whole-element mode (2), plain and with Rayleigh damping (5 % at 10 Hz). A cycle is the
# difference of Solve(30) and Solve(10) over 20, then over the 1,000 elements.
#
#   sh bench/rayleigh_cost.sh [build directory, default build] [modes, default "1 2"]
set -eu
build=$(cd "${1:-build}" && pwd)
console=$build/bin/tovrix-console
command -v valgrind >/dev/null || { echo "rayleigh_cost: valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# model <mode> <rayleigh 0/1> <cycles> > script
model() {
    cat <<JS
dyna.Clear();
dyna.Set("Output_Interval 1000000");
dyna.Set("Solid_Cal_Mode $1");
dyna.Set("Gravity 0 0 -9.8");
kelmor.GenBrick3D(10, 10, 10, 10, 10, 10, 1);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 0, 0);
if ($2) {
    dyna.Set("If_Cal_Rayleigh 1");
    dyna.Set("RDamp_Input_Option 2");
    kelmor.SetRayleighDamp(0.05, 10);
}
dyna.TimeStepCorrect(1);
dyna.Solve($3);
JS
}

# Instructions of a whole run: count <script>.
count() {
    (cd "$work" && OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
        "$console" "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}

printf '%-6s %12s %12s %12s %8s\n' mode plain_instr damped_instr added damped/plain
for mode in ${2:-1 2}; do
    for r in 0 1; do
        model $mode $r 10 >"$work/c10.js"
        model $mode $r 30 >"$work/c30.js"
        c10=$(count "$work/c10.js")
        c30=$(count "$work/c30.js")
        eval "cycle$r=\$(( (c30 - c10) / 20000 ))"
    done
    echo "$mode $cycle0 $cycle1" | awk '{ printf "%-6s %12d %12d %12d %8.2f\n", $1, $2, $3, $3 - $2, $3 / $2 }'
done
echo "instructions an element-cycle (1,000 hexahedra, one thread)"
