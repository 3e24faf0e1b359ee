// Input no physical model can have is refused and changes nothing (compared through values by
// name); values real materials have are accepted. A ratio-driven solve that stops short says so,
// a factor-of-safety search prints one line per trial, a restore into a model not built like the
// saved one is refused, and creators that make fewer items than asked say how many (the printed
// lines are matched by this script's test case).
run("lib/assert.js");

var work = "";  // the working folder

function blocks() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e8, 0.25, 2e4, 1e3, 30, 5);
}

var elemNames = ["Density", "Young", "Poisson", "Cohesion", "Tension", "FrictionAngle", "DilationAngle",
                 "Bulk", "Shear"];
function elemState() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Block_Num"); ++i)
        for (var k = 0; k < elemNames.length; ++k) out.push(String(kelmor.GetElemValue(i, elemNames[k])));
    for (var j = 1; j <= dyna.GetValue("Total_Node_Num"); ++j) out.push(String(kelmor.GetNodeValue(j, "Mass")));
    return out.join();
}

function refusedAlike(state, fn, text, what) {
    var before = state();
    expectThrows(fn, text);
    check(state() === before, what + ": nothing changed");
}

function range(name, rule, value) {
    return "Error! " + name + " should be " + rule + "; now it is " + value + ". Nothing was changed.\r\n";
}
var POS = "larger than 0", NU = "between -1 and 0.5 (both excluded)", ANGLE = "at least 0 and below 90 degrees",
    NONNEG = "at least 0";

// The seven block values: each impossible one, through SetMat and its by-group and box forms.
blocks();
var good = [2500, 1e8, 0.25, 2e4, 1e3, 30, 5];
var impossible = [
    [0, 0, "density", POS], [0, -2500, "density", POS], [1, 0, "young", POS], [1, -1e9, "young", POS, "-1e+09"],
    [2, 0.5, "poisson", NU], [2, 0.6, "poisson", NU], [2, -1, "poisson", NU], [2, -1.5, "poisson", NU],
    [3, -1, "cohesion", NONNEG], [4, -1e3, "tension", NONNEG, "-1000"], [5, -1, "friction", ANGLE],
    [5, 90, "friction", ANGLE], [5, 3000, "friction", ANGLE], [6, -5, "dilation", ANGLE],
    [6, 90, "dilation", ANGLE], [1, NaN, "young", POS, "nan"],
];
impossible.forEach(function (c) {
    var v = good.slice();
    v[c[0]] = c[1];
    var text = range(c[2], c[3], c[4] || String(c[1]));
    refusedAlike(elemState, function () { kelmor.SetMat.apply(kelmor, v); }, text, "SetMat " + c[2] + " " + c[1]);
    refusedAlike(elemState, function () { kelmor.SetMatByGroup.apply(kelmor, v.concat([1])); }, text,
                 "SetMatByGroup " + c[2]);
    refusedAlike(elemState, function () { kelmor.SetMatByCoord.apply(kelmor, v.concat([-1, 2, -1, 2, -1, 2])); },
                 text, "SetMatByCoord " + c[2]);
});
refusedAlike(elemState, function () { kelmor.SetKGMat(0, 3e9, 1); }, range("K", POS, "0"), "SetKGMat K 0");
refusedAlike(elemState, function () { kelmor.SetKGMat(5e9, -3e9, 1); }, range("G", POS, "-3e+09"), "SetKGMat G<0");

// Values some real material has: near-incompressible, auxetic, cohesionless, frictionless.
[[2.5, 1e3, 0.49, 0, 0, 0, 0], [1000, 1e6, -0.99, 0, 0, 89.9, 0], [2500, 3e10, 0, 3e6, 1e6, 40, 10]].forEach(
    function (v) {
        kelmor.SetMat.apply(kelmor, v);
        check(kelmor.GetElemValue(1, "Poisson") === v[2] && kelmor.GetElemValue(8, "Cohesion") === v[3] &&
              kelmor.GetElemValue(3, "FrictionAngle") === v[5], "accepted " + v.join());
    });
expectThrows(function () { kelmor.SetUbiJointMat(1, 95, 1e5, 1e4, [0, 0, 1]); }, range("friction", ANGLE, "95"));
expectThrows(function () { kelmor.SetUbiJointMat(1, 30, -1, 1e4, [0, 0, 1]); }, range("cohesion", NONNEG, "-1"));
kelmor.SetKGMat(5e9, 3e9, 1);
near(kelmor.GetElemValue(1, "Poisson"), 0.25, 1e-12, "SetKGMat accepted");

// Interface springs: friction angle, cohesion and tension.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 1e6, 1e6, 30, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5);
function springState() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Spring_Num"); ++i)
        ["Kn", "FrictionAngle", "Cohesion", "Tension"].forEach(function (n) { out.push(kelmor.GetSpringValue(i, n)); });
    return out.join();
}
check(dyna.GetValue("Total_Spring_Num") === 8, "eight interface springs");
[[[1e10, 1e10, 95, 1e5, 1e5], range("friction", ANGLE, "95")],
 [[1e10, 1e10, -3, 1e5, 1e5], range("friction", ANGLE, "-3")],
 [[1e10, 1e10, 30, -1, 1e5], range("cohesion", NONNEG, "-1")],
 [[1e10, 1e10, 30, 1e5, -1], range("tension", NONNEG, "-1")]].forEach(function (c) {
    refusedAlike(springState, function () { kelmor.SetIMat.apply(kelmor, c[0]); }, c[1], "SetIMat " + c[0].join());
    refusedAlike(springState, function () { kelmor.SetIMatByCoord.apply(kelmor, c[0].concat([-1, 2, -1, 2, -1, 3])); },
                 c[1], "SetIMatByCoord " + c[0].join());
});
refusedAlike(springState, function () { kelmor.SetBoundIMat(1e10, 1e10, 90); }, range("friction", ANGLE, "90"),
             "SetBoundIMat 90");
kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
check(kelmor.GetSpringValue(1, "Cohesion") === 0 && kelmor.GetSpringValue(1, "FrictionAngle") === 0,
      "a cohesionless, frictionless joint is accepted");

// Particles: the eight values, one value by name, contact parameters.
dyna.Clear();
sabulo.LineCreate(1, 1, 3, 0, 0, 0, 1, 0, 0);
sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0.8, 0);
function particleState() {
    var out = [];
    for (var i = 1; i <= 3; ++i)
        ["Density", "Young", "Poisson", "Tension", "Cohesion", "FrictionAngle", "Kn"].forEach(function (n) {
            out.push(sabulo.GetParticleValue(i, n));
        });
    return out.join();
}
var ball = [2500, 1e7, 0.25, 0, 0, 30, 0.8, 0];
[[0, -1, "density", POS], [1, 0, "young", POS], [2, 0.5, "poisson", NU], [3, -1, "tension", NONNEG],
 [4, -2, "cohesion", NONNEG], [5, 3000, "friction", ANGLE]].forEach(function (c) {
    var v = ball.slice();
    v[c[0]] = c[1];
    refusedAlike(particleState, function () { sabulo.SetMat.apply(sabulo, v); }, range(c[2], c[3], String(c[1])),
                 "sabulo.SetMat " + c[2]);
});
[["Young", -1e7, POS, "-1e+07"], ["Poisson", 0.7, NU], ["FrictionAngle", 90, ANGLE], ["Cohesion", -1, NONNEG]].forEach(
    function (c) {
        refusedAlike(particleState, function () { sabulo.SetMat(c[0], c[1]); }, range(c[0], c[2], c[3] || String(c[1])),
                     "sabulo.SetMat by name " + c[0]);
    });
// Contact values below 0 keep their fields; a friction angle of 90 degrees or more is refused.
refusedAlike(particleState, function () { sabulo.SetICMat(1e7, 1e7, 0, 0, 91); }, range("friction", ANGLE, "91"),
             "sabulo.SetICMat friction");
sabulo.SetICMat(-1, -1, -1, -1, -1);
sabulo.SetMat("Poisson", 0.49);
check(sabulo.GetParticleValue(2, "Poisson") === 0.49, "a particle Poisson's ratio of 0.49 is accepted");

// Bars: a list short of its eleven values is refused; the kernel's refusals return -1.
dyna.Clear();
dyna.Set("If_Cal_Bar 1");
check(bar.CreateByCoord("blot", [0, 0, 0], [2, 0, 0], 4) === 0, "bolt created");
var d = 0.025, props = [d, 7800, 200e9, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0];
check(bar.SetPropByID(props, 1, 1, 1, 4) === 0, "eleven properties accepted");
function barState() {
    var out = [];
    for (var k = 1; k <= 4; ++k)
        ["Density", "Young", "Poisson", "SectionArea"].forEach(function (n) { out.push(bar.GetSegValue(1, k, n)); });
    return out.join();
}
[["SetPropByID", [props.slice(0, 5), 1, 1, 1, 4], 5], ["SetPropByGroup", [props.slice(0, 10), 1, 1], 10],
 ["SetPropByCoord", [[], -1, 3, -1, 1, -1, 1], 0], ["SetPropByID", [props.slice(0, 1), 1, 1, 1, 4], 1]].forEach(
    function (c) {
        refusedAlike(barState, function () { bar[c[0]].apply(bar, c[1]); },
                     "Error! bar." + c[0] + " needs 11 values in its list; " + c[2] + (c[2] === 1 ? " was" : " were") +
                         " given. Nothing was changed.\r\n",
                     "bar." + c[0] + " with " + c[2] + " values");
    });
[[1, 0], [2, 0], [3, 0.5], [7, 90], [1, -5]].forEach(function (c) {
    var v = props.slice();
    v[c[0]] = c[1];
    var before = barState();
    var raised = false;
    try {
        bar.SetPropByID(v, 1, 1, 1, 4);
    } catch (e) {
        raised = String(e.message).indexOf("Failed to run \"bar.SetPropByID(<>)\".") === 0;
    }
    check(raised, "bar value " + (c[0] + 1) + " = " + c[1] + " refused with a script error");
    check(barState() === before, "bar value " + (c[0] + 1) + ": nothing changed");
});

// Solve(n) below one step runs one cycle; the ratio-driven solve stopped by Exit_Iter.
blocks();
kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
dyna.Set("Gravity 0 0 -9.8");
kelmor.ApplyGravity();
[0, -5].forEach(function (n, i) {
    dyna.Solve(n);
    check(dyna.GetValue("Iter_Now") === i + 1, "Solve(" + n + ") ran one cycle");
});
dyna.Set("UnBalance_Ratio 1e-12");
dyna.Set("Exit_Iter 30");
dyna.Solve();
check(dyna.GetValue("Iter_Now") > 30, "stopped at Exit_Iter");
print("unconverged solve done");

// A factor-of-safety search by key point displacement, from a saved state.
var sav = work + "refusals_fos.sav";
dyna.Save(sav);
var fos = dyna.SolveFosByCriDisp(50, 1e-3, [0.5, 0.5, 1], sav);
check(fos > 0, "a factor of safety: " + fos);

// A dump restored into a model not built like the saved one is refused; the model stays empty.
var dump = work + "refusals_state.sav";
dyna.Save(dump);
dyna.Clear();
var refused = "";
try {
    dyna.Restore(dump);
} catch (e) {
    refused = e.message;
}
check(refused.indexOf("dyna.Restore: Error! The state file " + dump + " does not fit the current model: the model is empty") === 0,
      "the refused restore raises its reason: " + refused);
check(dyna.GetValue("Total_Node_Num") === 0 && dyna.GetValue("Total_Block_Num") === 0 &&
      dyna.GetValue("Iter_Now") === 0, "the empty model stays empty");
print("restore refused");

// Creators that make fewer than asked: a packing that cannot place all its particles, a fixity
// region and an interface region without a node or face.
dyna.Clear();
sabulo.CreateByCoord(5000, 1, 1, 0.1, 0.1, 0, [0, 1], [0, 1], [0, 0]);
blocks();
kelmor.FixV("xyz", 0, "z", 5, 6);
kelmor.CrtIFaceByCoord(5, 6, 5, 6, 5, 6);
print("refusals ok");
