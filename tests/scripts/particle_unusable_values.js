// Values no particle calculation can run with, given in the middle of a model: a local damping
// outside 0..1, a viscous damping below 0, a contact stiffness or strength below 0 or no number, a
// fixed velocity that is no number, an initial condition the particles do not know.
// Each is refused with nothing changed: every particle and contact value reads as before, and the
// run that follows gives the bits of the same model never given them.
run("lib/assert.js");

function build() {
    dyna.Clear();
    dyna.Set("Gravity 0 0 -10");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-5");
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
    sabulo.RegularCreateByCoord(1, 2, 0.02, 0, 0.08, 0, 0.04, 0.02, 0.1);
    sabulo.SetModel("brittleMC");
    sabulo.SetMat(2500, 1e8, 0.25, 1e3, 1e3, 30, 0.1, 0.2);
    sabulo.InitCondByGroup("velocity", [0.1, 0, -0.2], 1, 1);
}

var names = ["Density", "Young", "Poisson", "Tension", "Cohesion", "FrictionAngle", "LocalDamp", "ViscDamp",
             "Kn", "Kt", "Model", "Mass"];
var vectors = ["Velocity", "FixedVel", "IfFixVel", "RotaVel", "FixedRotaVel", "IfFixRotaVel", "Centroid"];
var contactNames = ["Kn", "Kt", "Cohesion", "Tension", "FrictionAngle"];

function state() {
    var s = [];
    for (var p = 1; p <= 3; ++p) {
        names.forEach(function(n) { s.push(sabulo.GetParticleValue(p, n)); });
        vectors.forEach(function(n) {
            for (var k = 1; k <= 3; ++k) s.push(sabulo.GetParticleValue(p, n, k));
        });
        for (var c = 1; c <= sabulo.GetParticleValue(p, "PPContactSum"); ++c)
            contactNames.forEach(function(n) { s.push(sabulo.GetPPContactValue(p, c, n)); });
    }
    return s.join(",");
}

var refusals = [
    [function() { sabulo.SetMat(2500, 1e8, 0.25, 1e3, 1e3, 30, 1.5, 0.2); },
     "Error! localdamp should be between 0 and 1; now it is 1.5. Nothing was changed.\r\n"],
    [function() { sabulo.SetMat(2500, 1e8, 0.25, 1e3, 1e3, 30, -0.1, 0.2, 1); },
     "Error! localdamp should be between 0 and 1; now it is -0.1. Nothing was changed.\r\n"],
    [function() { sabulo.SetMat(2500, 1e8, 0.25, 1e3, 1e3, 30, 0.1, -0.2); },
     "Error! viscdamp should be at least 0; now it is -0.2. Nothing was changed.\r\n"],
    [function() { sabulo.SetMatByCoord(2500, 1e8, 0.25, 1e3, 1e3, 30, 0.1, NaN, [0, 1], [0, 1], [0, 1]); },
     "Error! viscdamp should be at least 0; now it is nan. Nothing was changed.\r\n"],
    [function() { sabulo.SetMat("LocalDamp", 2); },
     "Error! LocalDamp should be between 0 and 1; now it is 2. Nothing was changed.\r\n"],
    [function() { sabulo.SetMat("ViscDamp", -1, 1, 1); },
     "Error! ViscDamp should be at least 0; now it is -1. Nothing was changed.\r\n"],
];
// Kernel refusals: its message, raised as the call's error.
var messages = [
    function() { sabulo.SetParticleValue(1, "ViscDamp", -0.5); },
    function() { sabulo.SetParticleValue(2, "LocalDamp", 1.2); },
    function() { sabulo.SetPPContactValue(1, 1, "Kn", -3); },
    function() { sabulo.SetPPContactValue(1, 1, "Kt", Infinity); },
    function() { sabulo.SetPPContactValue(2, 1, "Tension", NaN); },
    function() { sabulo.SetPPContactValue(2, 1, "Cohesion", -1); },
    function() { sabulo.SetPPContactValue(3, 1, "FrictionAngle", NaN); },
    function() { sabulo.SetPPContactValue(1, 1, "GlobalForce", NaN); },
    function() { sabulo.SetPPContactValue(2, 1, "GlobalDisp", -Infinity, 3); },
    function() { sabulo.SetPPContactValue(1, 1, "FailType", NaN); },
    function() { sabulo.FixVByGroup("x", NaN, 1, 1); },
    function() { sabulo.FixV("xyz", Infinity, "z", -1, 1); },
    function() { sabulo.FixVByCoord("y", NaN, -1, 1, -1, 1, -1, 1); },
    function() { sabulo.FixVByPlane("z", NaN, [0, 0, 1], [0, 0, 0.02], 0.01); },
    function() { sabulo.FixVByCylinder("z", NaN, 0, 0, 0, 0, 0, 1, 0, 1); },
    function() { sabulo.AdvFixV("z", NaN, [0, 1, 0], "z", -1, 1); },
    function() { sabulo.AdvFixVByCoord("z", NaN, [0, 0, 0], -1, 1, -1, 1, -1, 1); },
    function() { sabulo.FixRotaV("z", NaN, "z", -1, 1); },
    function() { sabulo.InitCondByGroup("Velocity", [1, 0, 0], 1, 1); },
    function() { sabulo.InitCondByGroup("stress", [1, 0, 0], 1, 1); },
];

function runAll(threads, bad) {
    build();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Solve(300);
    if (bad) {
        var before = state();
        refusals.forEach(function(r) {
            expectThrows(r[0], r[1]);
            check(state() === before, "nothing changed by a refusal: " + r[1]);
        });
        messages.forEach(function(f, k) {
            expectRefused(f);
            check(state() === before, "nothing changed by refused call " + k);
        });
    }
    dyna.Solve(300);
    return state();
}

[1, 4].forEach(function(threads) {
    var plain = runAll(threads, false);
    check(plain.indexOf("NaN") < 0, "a run without the refused calls is finite");
    check(runAll(threads, true) === plain, "the refused calls leave the run's bits on " + threads + " threads");
});

// The same values inside their ranges are taken.
build();
sabulo.SetMat(2500, 1e8, 0.25, 1e3, 1e3, 30, 1, 0);
check(sabulo.GetParticleValue(1, "LocalDamp") === 1 && sabulo.GetParticleValue(1, "ViscDamp") === 0,
      "local damping 1 and viscous damping 0 are taken");
sabulo.SetPPContactValue(1, 1, "Kn", 0);
check(sabulo.GetPPContactValue(1, 1, "Kn") === 0, "a contact stiffness of 0 is taken");
sabulo.InitCondByGroup("rotavel", [0, 0, 2], 1, 1);
check(sabulo.GetParticleValue(1, "RotaVel", 3) === 2, "rotavel is taken");
print("particle unusable values ok");
