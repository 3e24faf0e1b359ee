#!/bin/sh
# The step that dyna.TimeStepCorrect(1) gives a model with links against its largest stable step,
# by bisection, on two meshes: one free 1 m hexahedron (2500 kg/m^3, E 1e8, nu 0.25) with links of
# area 1e-4 (E 2e11, G 8e10) on its faces, and a free 4 x 4 x 4 brick of 0.25 m hexahedra (E 1e9)
# with links of area 4.9e-4 on every face; undamped, on real masses, elastic. A multiple f of the
# step is stable when, started with node speeds of up to 0.01 m/s, no node passes ten times the
# start's largest speed over CYCLES cycles (default 3000) and the solve does not diverge. The
# search tries f = 1.5, 2.25, ... until one fails, then bisects to 0.004. The two meshes run at
# once, each in a folder of its own.
#
#   sh bench/step_limit_links.sh [build directory, default build] [cycles, default 3000]
#       [threads, default 2]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "step_limit_links: no build directory ${1:-build}" >&2; exit 2; }
cycles=${2:-3000}
threads=${3:-2}
console=$build/bin/tovrix-console
[ -x "$console" ] || { echo "step_limit_links: $console is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# mesh name, side, elements a side, modulus, link area
for mesh in "hexahedron 1 1 1e8 1e-4" "brick 1 4 1e9 4.9e-4"; do
    set -- $mesh
    mkdir "$work/$1"
    cat >"$work/$1/limit.js" <<JS
run("$here/../tests/scripts/lib/node_speeds.js");
function stable(f) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num $threads");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D($2, $2, $2, $3, $3, $3, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, $4, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    link.CreateFromElemByGroup(1, 1);
    link.SetPropByGroup($5, 2e11, 8e10, 1e20, 1, 1);
    link.SetModelByGroup(1, 1, 1);
    dyna.TimeStepCorrect(f);
    kickNodes(0.02);
    var start = maxSpeed();
    try { dyna.Solve($cycles); } catch (e) { return false; }
    var end = maxSpeed();
    return isFinite(end) && end < 10 * start;
}
var lo = 1, hi = 1.5;
if (!stable(lo)) {
    print("step_limit_links: $1 unstable on the step itself");
} else {
    while (stable(hi)) { lo = hi; hi *= 1.5; }
    while (hi - lo > 0.004) {
        var mid = 0.5 * (lo + hi);
        if (stable(mid)) lo = mid; else hi = mid;
    }
    dyna.TimeStepCorrect(1);
    print("step_limit_links: $1 ($3^3 hexahedra) step " + dyna.GetValue("Time_Step") + ", largest stable multiple " +
          lo.toFixed(4) + " to " + hi.toFixed(4));
}
JS
done
printf 'step_limit_links: %s, load %s, %s cycles a trial\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$cycles"
for mesh in hexahedron brick; do
    (cd "$work/$mesh" && "$console" limit.js 2>&1 | grep '^step_limit_links:') &
done
wait
