// Undamped models on real masses stay bounded on the critical time step the kernel gives, in both
// element modes: a 4 x 4 x 4 brick of 1 m cubes on a fixed base under a sudden 1e5 Pa top load (its
// speeds stay near 2 p / (rho c_p), far below 1 m/s), one free hexahedron (nu 0.3), a brick cut
// into blocks by interfaces of kn = ks = 10 E / h, and a regular 4 x 4 x 4 mesh of 0.5 m cubes, the last three
// started with node speeds of about 0.01 m/s: over 20,000 cycles none passes 10 times its start.
// Each model in two orders (material before or after its loads, the step by TimeStepCorrect(1) or
// by Auto_Cal_TimeStep at the solve) and on one and on three threads. A column's P wave arrives on
// that step at L / c_p within 1 %. A solve that diverges raises its cycle; a hand-set step is taken
// as given; Solve(0) runs one cycle. The sanitizer build runs 3,000 cycles of each.
run("lib/assert.js");
var boundedCycles = sized(20000, 3000);

run("lib/node_speeds.js");
// Every node a velocity of up to 0.01 m/s in each direction.
function kick() { kickNodes(0.02); }

var E = 1e9, rho = 2000;
var models = {
    brick: {
        mesh: function () { kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1); },
        nu: 0.25,
        load: function () {
            kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
            kelmor.ApplyConditionByCoord("face_force", [0, 0, -1e5], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 5, -1, 5, 3.999,
                                         4.001, true);
        },
    },
    hexahedron: { mesh: function () { kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); }, nu: 0.3, load: kick },
    cut: {
        mesh: function () {
            kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
            kelmor.CrtIFace();
            kelmor.UpdateIFaceMesh();
        },
        nu: 0.25,
        load: kick,
        joints: function () {
            kelmor.SetIModel("linear");
            kelmor.SetIMat(10 * E, 10 * E, 0, 0, 0);  // h = 1 m
        },
    },
    mesh: { mesh: function () { kelmor.GenBrick3D(2, 2, 2, 4, 4, 4, 1); }, nu: 0.25, load: kick },
};

// Sets the model up in the order given, runs boundedCycles undamped cycles on the critical step and
// returns the speeds at the start and at the end, and the step.
function bounded(name, mode, threads, materialFirst) {
    var m = models[name];
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Solid_Cal_Mode " + mode);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    m.mesh();
    var material = function () {
        kelmor.SetModel("linear");
        kelmor.SetMat(rho, E, m.nu, 0, 0, 0, 0);
        if (m.joints) m.joints();
        kelmor.SetLocalDamp(0);
    };
    if (materialFirst) {
        material();
        m.load();
        dyna.TimeStepCorrect(1);
    } else {
        m.load();
        material();
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio 1");
    }
    var start = name === "brick" ? 0 : maxSpeed();
    check(name === "brick" || start > 0.005, name + ": started moving");
    dyna.Solve(boundedCycles);
    var step = dyna.GetValue("Time_Step");
    return { start: start, end: maxSpeed(), step: step };
}

var steps = {};
["brick", "hexahedron", "cut", "mesh"].forEach(function (name) {
    [1, 2].forEach(function (mode) {
        [true, false].forEach(function (materialFirst) {
            [1, 3].forEach(function (threads) {
                var what = name + " mode " + mode + (materialFirst ? " material first" : " loads first") + " on " +
                           threads + " threads";
                var r = bounded(name, mode, threads, materialFirst);
                if (name === "brick")
                    check(r.end < 1, what + ": speed " + r.end + " m/s");
                else
                    check(r.end < 10 * r.start, what + ": speed " + r.end + " from " + r.start);
                var key = name + mode;
                // The automatic step at the solve is the one TimeStepCorrect(1) gives.
                if (steps[key] === undefined) steps[key] = r.step;
                near(r.step, steps[key], 1e-9 * steps[key], what + ": the step");
            });
        });
    });
});
print("bounded on the critical step");

// The one cube's step lies below its transit time h / c_p, which the dilatation of the cube does
// not survive: 0.9 h / c_p, the old step, diverges, and the solve says at which cycle.
var nu = 0.25, cp = Math.sqrt(E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)) / rho);
check(steps.hexahedron1 < 0.9 / cp && steps.hexahedron2 < 0.9 / cp, "below 0.9 h / c_p: " + steps.hexahedron1);
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, 0.3, 0, 0, 0, 0);
kelmor.SetLocalDamp(0);
kick();
var handSet = 1.5 * 0.9 / Math.sqrt(E * 0.7 / (1.3 * 0.4) / rho);
dyna.Set("Time_Step " + handSet);
var diverged = null;
try {
    dyna.Solve(20000);
} catch (e) {
    diverged = e.message;
}
check(diverged !== null, "the diverging solve raised");
var cycle = dyna.GetValue("Iter_Now");
check(cycle < 20000, "stopped early, at " + cycle);
check(diverged === "Error! dyna.Solve(nSteps): the calculation diverged at cycle " + cycle + " and was stopped.\r\n",
      "the text with the cycle: " + JSON.stringify(diverged));
check(dyna.GetValue("Time_Step") === handSet, "the hand-set step is kept: " + dyna.GetValue("Time_Step"));
// The next run starts over: a model at rest raises nothing, and Solve(0) runs one cycle.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, 0.3, 0, 0, 0, 0);
dyna.TimeStepCorrect(1);
dyna.Solve(0);
check(dyna.GetValue("Iter_Now") === 1, "Solve(0) ran one cycle");
print("divergence raised");

// A column of 60 cubes, rolled laterally, driven at its base at v0: behind the front the station
// at L = 30 m moves as v0 (t - L / c_p); t_a = t - u / v0, averaged from 1.25 to 1.75 L / c_p
// (before the reflection from the top returns), lies within 1 % of L / c_p.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
kelmor.GenBrick3D(1, 1, 60, 1, 1, 60, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
kelmor.SetLocalDamp(0);
var v0 = 0.01, L = 30, c = Math.sqrt(1e8 * 0.75 / (1.25 * 0.5) / rho);
kelmor.FixV("xy", 0, "z", -1, 61);
kelmor.FixV("z", v0, "z", -0.001, 0.001);
dyna.TimeStepCorrect(1);
check(dyna.GetValue("Time_Step") <= 0.9 / c * (1 + 1e-12), "the column's step within 0.9 h / c_p");
var station = [kelmor.GetNodeID(0, 0, L), kelmor.GetNodeID(1, 0, L), kelmor.GetNodeID(0, 1, L), kelmor.GetNodeID(1, 1, L)];
var sum = 0, samples = 0;
while (dyna.GetValue("Time_Now") < 1.75 * L / c) {
    dyna.Solve(1);
    var t = dyna.GetValue("Time_Now");
    if (t < 1.25 * L / c) continue;
    var u = 0;
    station.forEach(function (id) { u += kelmor.GetNodeValue(id, "Displace", 3) / 4; });
    sum += t - u / v0;
    ++samples;
}
check(samples > 5, "samples " + samples);
near(sum / samples, L / c, 0.01 * L / c, "P-wave arrival");
print("arrival " + (sum / samples) + " s against L / c_p " + (L / c) + " s");

print("critical step bounded ok");
