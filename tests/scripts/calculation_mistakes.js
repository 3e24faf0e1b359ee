// Numbers that no run can use, given to the run and damping commands: each is refused with a text
// naming the argument and leaves the model as it was (cycle, clock, time step, densities, masses
// and damping coefficients compared before and after).
run("lib/assert.js");

function column() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e8, 0.25, 1e5, 1e5, 30, 0);
    kelmor.SetRayleighDamp(1e-4, 0.5);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Solve(3);
}

function state() {
    var out = [dyna.GetValue("Iter_Now"), dyna.GetValue("Time_Now"), dyna.GetValue("Time_Step")];
    for (var i = 1; i <= dyna.GetValue("Total_Block_Num"); ++i)
        ["Density", "Young", "Bulk", "RayleighDampK", "RayleighDampM"].forEach(function (name) {
            out.push(kelmor.GetElemValue(i, name));
        });
    for (var j = 1; j <= dyna.GetValue("Total_Node_Num"); ++j)
        out.push(kelmor.GetNodeValue(j, "Mass"), kelmor.GetNodeValue(j, "Displace", 3));
    return out.map(String).join();
}

function finite(name, v) {
    return "Error! " + name + " should be a finite number; now it is " + v + ". Nothing was changed.\r\n";
}
function atLeast0(name, v) {
    return "Error! " + name + " should be at least 0; now it is " + v + ". Nothing was changed.\r\n";
}

var cases = [
    // A clock that is no number ran one cycle; an infinite one never ended.
    [function () { dyna.DynaCycle(NaN); }, finite("fTime", "nan")],
    [function () { dyna.DynaCycle(Infinity); }, finite("fTime", "inf")],
    [function () { dyna.DynaCycle(-Infinity); }, finite("fTime", "-inf")],
    // An infinite coefficient made the time step infinite.
    [function () { dyna.TimeStepCorrect(Infinity); }, finite("fCoeff", "inf")],
    [function () { dyna.TimeStepCorrect(NaN); }, "\"fCoeff\" for time step correction should be larger than 0.\r\n"],
    // An infinite target step made densities and masses infinite.
    [function () { dyna.ScaleTimeStep(Infinity); }, finite("fTimeStep", "inf")],
    [function () { dyna.ScaleTimeStep(1e-3, Infinity, 1); }, finite("fSafetyFactor", "inf")],
    [function () { dyna.ScaleTimeStep(1e-3, Infinity, 2); }, finite("fSafetyFactor", "inf")],
    // Negative Rayleigh coefficients feed energy in; a NaN one was taken as "not set" by the solve.
    [function () { kelmor.SetRayleighDamp(-1e-4, 0.5); }, atLeast0("damp_k", "-0.0001")],
    [function () { kelmor.SetRayleighDamp(1e-4, NaN); }, atLeast0("damp_m", "nan")],
    [function () { kelmor.SetRayleighDampByCoord(Infinity, 0.5, -1, 2, -1, 2, -1, 3); }, atLeast0("damp_k", "inf")],
    [function () { kelmor.SetRayleighDampByGroup(1e-4, -0.5, 1, 1); }, atLeast0("damp_m", "-0.5")],
];

column();
var before = state();
cases.forEach(function (c, k) {
    expectThrows(c[0], c[1]);
    check(state() === before, "case " + k + ": nothing changed");
});

// A node value that is no finite number is refused by the kernel (its message only, as every
// setter refusal): before, a NaN velocity or an infinite coordinate was stored and spread.
[["Velocity", NaN, 3], ["Coord", Infinity, 1], ["Displace", -Infinity, 3], ["Mass", NaN, 1]].forEach(function (c) {
    expectRefused(function () { kelmor.SetNodeValue(12, c[0], c[1], c[2]); }, "should be a finite number");
    check(state() === before, "SetNodeValue " + c[0] + " " + c[1] + ": nothing changed");
    check(isFinite(kelmor.GetNodeValue(12, c[0], c[2])), c[0] + " stays finite");
});

// The same refusals in a ratio-read model (RDamp_Input_Option 2: damping ratio and frequency).
dyna.Set("RDamp_Input_Option 2");
expectThrows(function () { kelmor.SetRayleighDamp(-0.05, 10); }, atLeast0("damp_k", "-0.05"));
check(state() === before, "ratio form: nothing changed");
// 0.05 at 10 Hz: 0.05 / (2 pi 10) and 0.05 x 2 pi 10.
kelmor.SetRayleighDamp(0.05, 10);
near(kelmor.GetElemValue(1, "RayleighDampK"), 0.05 / (2 * Math.PI * 10), 1e-15, "stiffness coefficient");
near(kelmor.GetElemValue(1, "RayleighDampM"), 0.05 * 2 * Math.PI * 10, 1e-12, "mass coefficient");
dyna.Set("RDamp_Input_Option 1");

// Interface stiffness and strength from the elements times a coefficient below 0, fracture
// energies below 0 or not a number and random factors with an infinite bound are refused:
// before, they made springs of negative stiffness, strength or energy, or of no number.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.SetModel("MC");
kelmor.SetMat(2500, 1e8, 0.25, 1e5, 1e5, 30, 0);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e9, 1e9, 30, 1e4, 1e4);
kelmor.SetIFracEnergyByGroupInterface(10, 20, 1, 2);
function springs() {
    var out = [];
    for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s)
        ["Kn", "Kt", "Cohesion", "Tension", "FrictionAngle"].forEach(function (name) {
            out.push(kelmor.GetSpringValue(s, name));
        }), out.push(kelmor.GetSpringValue(s, "FractureEnergy", 1), kelmor.GetSpringValue(s, "FractureEnergy", 2));
    return out.map(String).join();
}
check(dyna.GetValue("Total_Spring_Num") > 0, "a joint of springs");
var joint = springs();
[[function () { kelmor.SetIStiffByElem(-1); }, atLeast0("fCoeff", "-1")],
 [function () { kelmor.SetIStiffByElem(-0.5, 1, 2); }, atLeast0("fCoeff", "-0.5")],
 [function () { kelmor.SetIStrengthByElem(-2); }, atLeast0("fCoeff", "-2")],
 [function () { kelmor.SetIStrengthByElem(NaN, 1, 2); }, atLeast0("fCoeff", "nan")],
 [function () { kelmor.SetIFracEnergyByGroupInterface(-10, 20, 1, 2); }, atLeast0("fTenF", "-10")],
 [function () { kelmor.SetIFracEnergyByCoord(10, NaN, -1, 2, -1, 2, 0.9, 1.1); }, atLeast0("fSheF", "nan")],
 [function () { kelmor.SetIFracEnergyByLine(Infinity, 20, [0, 0, 1], [1, 1, 1], 0.1); }, atLeast0("fTenF", "inf")],
 // An infinite bound of a random factor gave springs a tension that is no number.
 [function () { kelmor.RandomizeIMat("tension", 0.5, Infinity); }, finite("fValueUp", "inf")],
 [function () { kelmor.RandomizeIMatByCoord("kt", -Infinity, 1.5, -1, 2, -1, 2, -1, 3); }, finite("fValueLow", "-inf")],
].forEach(function (c, k) {
    expectThrows(c[0], c[1]);
    check(springs() === joint, "interface case " + k + ": nothing changed");
});
kelmor.SetIFracEnergyByGroupInterface(0, 0, 1, 2);
check(kelmor.GetSpringValue(1, "FractureEnergy", 1) === 0, "zero fracture energy accepted");

// Valid calls still work: a finite end time runs to it, zero damping is accepted.
column();
kelmor.SetRayleighDamp(0, 0);
check(kelmor.GetElemValue(2, "RayleighDampK") === 0, "zero damping accepted");
var dt = dyna.GetValue("Time_Step");
var end = dyna.GetValue("Time_Now") + 4.5 * dt;
dyna.DynaCycle(end);
check(dyna.GetValue("Time_Now") > end && dyna.GetValue("Time_Now") <= end + dt * 1.000001,
      "DynaCycle ends at the first cycle past the end time");
dyna.TimeStepCorrect(0.5);
check(dyna.GetValue("Time_Step") > 0 && isFinite(dyna.GetValue("Time_Step")), "a finite corrected step");

print("calculation mistakes ok");
