#!/bin/sh
# The step that dyna.TimeStepCorrect(1) gives against the largest stable step, by bisection, on a
# regular brick of SIDE^3 unit hexahedra (default 20), free, undamped, on real masses, elastic
# (2000 kg/m^3, E 1 GPa, nu 0.25), in element modes 1 and 2. A multiple f of the step is stable
# when, started with node speeds of up to 0.01 m/s, no node passes ten times the start's largest
# speed over CYCLES cycles (default 2000) and the solve does not diverge. The search tries f = 1.5,
# 2.25, ... until one fails, then bisects to 0.004; the step over the largest stable one is 1 / f.
# The two modes run at once, each in a folder of its own.
#
#   sh bench/step_limit.sh [build directory, default build] [side, default 20] [cycles, default 2000]
#       [threads, default 2]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "step_limit: no build directory ${1:-build}" >&2; exit 2; }
side=${2:-20}
cycles=${3:-2000}
threads=${4:-2}
console=$build/bin/tovrix-console
[ -x "$console" ] || { echo "step_limit: $console is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for mode in 1 2; do
    mkdir "$work/$mode"
    cat >"$work/$mode/limit.js" <<JS
run("$here/../tests/scripts/lib/node_speeds.js");
function stable(f) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num $threads");
    dyna.Set("Solid_Cal_Mode $mode");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D($side, $side, $side, $side, $side, $side, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    dyna.TimeStepCorrect(f);
    kickNodes(0.02);
    var start = maxSpeed();
    try { dyna.Solve($cycles); } catch (e) { return false; }
    var end = maxSpeed();
    return isFinite(end) && end < 10 * start;
}
var lo = 1, hi = 1.5;
if (!stable(lo)) {
    print("step_limit: mode $mode unstable on the step itself");
} else {
    while (stable(hi)) { lo = hi; hi *= 1.5; }
    while (hi - lo > 0.004) {
        var mid = 0.5 * (lo + hi);
        if (stable(mid)) lo = mid; else hi = mid;
    }
    dyna.TimeStepCorrect(1);
    print("step_limit: mode $mode step " + dyna.GetValue("Time_Step") + ", largest stable multiple " + lo.toFixed(4) +
          " to " + hi.toFixed(4) + ", step / largest stable " + (1 / hi).toFixed(3) + " to " + (1 / lo).toFixed(3));
}
JS
done
printf 'step_limit: %s, load %s, %s^3 hexahedra, %s cycles a trial\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$side" "$cycles"
for mode in 1 2; do
    (cd "$work/$mode" && "$console" limit.js 2>&1 | grep '^step_limit:') &
done
wait
