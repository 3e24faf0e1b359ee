// Pore and fracture seepage on the kernel's step and above it. A closed saturated model starts
// from random pressures 1e5 (1 +- 0.25) Pa; diffusion only evens them out, so on a stable step the
// largest pressure never rises above its start. Pore seepage (K 1e-9, FBulk 2e9, n 0.5) on a
// 4 x 4 x 4 brick of 1 m cubes and on a cylinder of hexahedra and wedges; fracture seepage
// (aperture 1e-4 m, k w^2 / 12 mu, FBulk 1e8) on the faces of a 1 x 0.4 x 0.1 m slab of 0.1 m
// cubes and of the cylinder. On TimeStepCorrect(1) 1,000 cycles stay bounded; on 2.5 times it a
// run either stays bounded or stops with "Out of convergence" and raises its cycle (the explicit
// passes' growing modes: pressures no longer finite, grown a millionfold over the run's scale,
// or alternating growth), never ending as a normal solve with pressures grown without bound.
// Each in two orders (the step by TimeStepCorrect or by Auto_Cal_TimeStep) on one and on three
// threads. A dyna.Solver() loop on a diverging model says "Out of convergence" once and its
// return (1) ends the loop.
run("lib/assert.js");

var seed = 1;
function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648 - 0.5;
}
var p0 = 1e5, w = 1e-4, fracBulk = 1e8;
var meshes = {
    brick: function () { kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1); },
    slab: function () { kelmor.GenBrick3D(1, 0.4, 0.1, 10, 4, 1, 1); },
    cylinder: function () { kelmor.GenCylinder(0, 1, 1, 3, 12, 3, 1); },
};
var kinds = {
    pore: {
        on: ["Config_PoreSeepage 1", "PoreSeepage_Cal 1", "If_Biot_Cal 0"],
        count: function () { return dyna.GetValue("Total_Node_Num"); },
        get: function (n) { return poresp.GetNodeValue(n, "PoreP"); },
        props: function () {
            poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-9, 1e-9, 1e-9], 1, -9, 9, -9, 9, -9, 9);
            seed = 1;
            for (var n = 1; n <= this.count(); ++n) poresp.SetNodeValue(n, "PoreP", p0 * (1 + 0.5 * random()));
            poresp.InitConditionByCoord("sat", 1 + 2 * p0 / 2e9, [0, 0, 0], -9, 9, -9, 9, -9, 9, false);
        },
    },
    frac: {
        on: ["Config_FracSeepage 1", "FracSeepage_Cal 1"],
        count: function () { return dyna.GetValue("Total_FS_NodeNum"); },
        get: function (n) { return fracsp.GetNodeValue(n, "FracP"); },
        props: function () {
            fracsp.CreateGridFromBlock(1);
            fracsp.SetPropByGroup(1000, fracBulk, w * w / 12e-3, w, 1, 1);
            seed = 1;
            for (var n = 1; n <= this.count(); ++n) fracsp.SetNodeValue(n, "FracP", p0 * (1 + 0.5 * random()));
            fracsp.InitConditionByCoord("sat", 1 + 2 * p0 / fracBulk, [0, 0, 0], -9, 9, -9, 9, -9, 9);
        },
    },
};
function largest(kind) {
    var m = 0;
    for (var n = 1; n <= kind.count(); ++n) m = Math.max(m, Math.abs(kind.get(n)));
    return m;
}

function build(kind, mesh, threads, stepFirst, multiplier) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 100000000");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    kind.on.forEach(function (s) { dyna.Set(s); });
    meshes[mesh]();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    kind.props();
    if (stepFirst) {
        dyna.TimeStepCorrect(multiplier);
    } else {
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio " + multiplier);
    }
}

// 1,000 cycles: the growth of the largest pressure, and the cycle the run diverged at (0: none).
function run1000(kindName, mesh, threads, stepFirst, multiplier) {
    var kind = kinds[kindName];
    build(kind, mesh, threads, stepFirst, multiplier);
    var start = largest(kind), cycle = 0;
    try {
        dyna.Solve(1000);
    } catch (e) {
        var m = /the calculation diverged at cycle (\d+)/.exec(e.message);
        check(m !== null, "a diverged run raises its cycle: " + e.message);
        cycle = Number(m[1]);
    }
    return { growth: largest(kind) / start, cycle: cycle };
}

var diverged = 0;
[["pore", "brick"], ["pore", "cylinder"], ["frac", "slab"], ["frac", "cylinder"]].forEach(function (c) {
    [1, 3].forEach(function (threads) {
        [true, false].forEach(function (stepFirst) {
            var what = c[0] + " seepage on the " + c[1] + ", " + (stepFirst ? "TimeStepCorrect" : "Auto_Cal_TimeStep") +
                       " on " + threads + " threads";
            var stable = run1000(c[0], c[1], threads, stepFirst, 1);
            check(stable.cycle === 0 && stable.growth <= 1, what + ": bounded, grew " + stable.growth);
            var above = run1000(c[0], c[1], threads, stepFirst, 2.5);
            if (above.cycle > 0) ++diverged;
            check(above.cycle > 0 || above.growth <= 1,
                  what + " on 2.5 x the step: neither bounded nor stopped, grew " + above.growth);
        });
    });
});
// The brick's pore step and the slab's fracture step are within 2.5 x of their stable limits.
check(diverged === 8, "the runs above their stable step stop: " + diverged + " of 16");
print("seepage bounded or stopped");

// A loop of single cycles on pore seepage at 4 x its step: one text, and the return says so.
build(kinds.pore, "brick", 1, true, 4);
check(dyna.BeforeCal() === 0, "the run preparation");
var calls = 0, result = 0;
while (calls < 2000) {
    ++calls;
    result = dyna.Solver();
    if (result !== 0) break;
}
check(result === 1, "dyna.Solver() returns 1 once the run diverged, got " + result);
check(calls < 2000, "the loop ends at the divergence: " + calls + " calls");
for (var k = 0; k < 20; ++k) check(dyna.Solver() === 1, "a cycle on the diverged state returns 1");
print("seepage step divergence ok");
