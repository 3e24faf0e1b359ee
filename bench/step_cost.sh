#!/bin/sh
# The cost of dyna.TimeStepCorrect in cycles of the same model, by instruction counts (callgrind,
# one thread): a brick of 10 x 10 x 10 unit hexahedra on a fixed base under gravity, sub-cell mode
# and whole-element mode, regular, with every node moved by up to 0.1 m (each element then a
# shape of its own), and regular with Rayleigh damping (5 % at 10 Hz). For each model: the first TimeStepCorrect on the new mesh, a second one after
# new moduli (SetMat), and one cycle (the difference of Solve(200) and Solve(100) over 100).
#
#   sh bench/step_cost.sh [build directory, default build]
set -eu
build=$(cd "${1:-build}" && pwd)
console=$build/bin/tovrix-console
command -v valgrind >/dev/null || { echo "step_cost: valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# model <mode> <skewed 0/1> <tail> [rayleigh 0/1] > script
model() {
    cat <<JS
dyna.Clear();
dyna.Set("Output_Interval 1000000");
dyna.Set("Solid_Cal_Mode $1");
dyna.Set("Gravity 0 0 -9.8");
kelmor.GenBrick3D(10, 10, 10, 10, 10, 10, 1);
if ($2) {
    var seed = 7;
    var rnd = function () { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        for (var c = 1; c <= 3; ++c)
            kelmor.SetNodeValue(i, "Coord", kelmor.GetNodeValue(i, "Coord", c) + 0.2 * (rnd() - 0.5), c);
}
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 0, 0);
if (${4:-0}) {
    dyna.Set("If_Cal_Rayleigh 1");
    dyna.Set("RDamp_Input_Option 2");
    kelmor.SetRayleighDamp(0.05, 10);
}
$3
JS
}

# Instructions inside the given kernel function over a run: count <script> <function>.
count() {
    (cd "$work" && OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
        --toggle-collect="$2" "$console" "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}

printf '%-6s %-8s %12s %12s %12s %8s %8s\n' mode mesh first_instr again_instr cycle_instr first again
for mode in 1 2; do
    for mesh in regular moved rayleigh; do
        skewed=0 rayleigh=0
        [ "$mesh" = moved ] && skewed=1
        [ "$mesh" = rayleigh ] && rayleigh=1
        model $mode $skewed "dyna.TimeStepCorrect(1);" $rayleigh >"$work/first.js"
        model $mode $skewed "dyna.Set(\"Auto_Cal_TimeStep 0\"); dyna.TimeStepCorrect(1); kelmor.SetMat(2500, 2e9, 0.25, 0, 0, 0, 0); dyna.TimeStepCorrect(1);" $rayleigh >"$work/again.js"
        model $mode $skewed "dyna.TimeStepCorrect(1); dyna.Solve(100);" $rayleigh >"$work/c100.js"
        model $mode $skewed "dyna.TimeStepCorrect(1); dyna.Solve(200);" $rayleigh >"$work/c200.js"
        first=$(count "$work/first.js" Cal_TimeStep)
        both=$(count "$work/again.js" Cal_TimeStep)
        c100=$(count "$work/c100.js" step)
        c200=$(count "$work/c200.js" step)
        echo "$mode $mesh $first $both $c100 $c200" | awk '{
            again = $4 - $3; cycle = ($6 - $5) / 100;
            printf "%-6s %-8s %12d %12d %12d %8.2f %8.2f\n", $1, $2, $3, again, cycle, $3 / cycle, again / cycle }'
    done
done
echo "first/again: one TimeStepCorrect in cycles of the model"
