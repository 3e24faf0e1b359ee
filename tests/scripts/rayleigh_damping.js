// Rayleigh damping on an elastic cube (one hexahedron, E 1e8, density 2000) on its fixed base,
// its sides held laterally, swinging in its one vertical mode about the static settlement after
// gravity is applied. Switched on while the coefficients are not set, the run is refused before
// its first cycle (the message names the group and element) and nothing moves. With the mass
// coefficient alpha alone every mode decays as exp(-alpha t / 2); with the stiffness coefficient
// beta alone as exp(-beta w^2 t / 2), w the angular frequency measured without damping.
// Cycles called one by one leave an element without coefficients undamped.
run("lib/assert.js");

var dt = 1e-4;

function cube() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    kelmor.FixV("xy", 0, "z", 0.99, 1.01);
    kelmor.SetLocalDamp(0);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("RDamp_Input_Option 1");
    kelmor.ApplyGravity();
}

var top = function () { return kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "Displace", 3); };

// The extremes of the top's settlement (time and value) over n cycles.
function swing(n) {
    var z = [0];
    for (var k = 0; k < n; ++k) {
        dyna.Solve(1);
        z.push(top());
    }
    var peaks = [];
    for (var k = 1; k < n; ++k)
        if ((z[k] - z[k - 1]) * (z[k + 1] - z[k]) < 0) peaks.push({t: k * dt, z: z[k]});
    return peaks;
}

// Not set after the mesh: refused, the cube stays where it is.
cube();
var id = kelmor.GetElemID(0.5, 0.5, 0.5);
check(kelmor.GetElemValue(id, "RayleighDampK") === -1 && kelmor.GetElemValue(id, "RayleighDampM") === -1,
      "coefficients not set after the mesh");
dyna.Set("If_Cal_Rayleigh 1");
expectThrows(function () { dyna.Solve(100); }, "Failed to run dyna.Solve(nSteps);\nerror!\n  Group 1 element 1: Rayleigh damping is switched on (If_Cal_Rayleigh 1), but its stiffness or mass damping coefficient is not set!\n");
check(top() === 0, "the refused run moved the cube to " + top());
// One coefficient set through the element value is refused as well.
kelmor.SetElemValue(id, "RayleighDampM", 5);
expectThrows(function () { dyna.Solve(100); }, "Failed to run dyna.Solve(nSteps);\nerror!\n  Group 1 element 1: Rayleigh damping is switched on (If_Cal_Rayleigh 1), but its stiffness or mass damping coefficient is not set!\n");
check(top() === 0, "the refused run moved the cube");

// Without damping: the period and the static settlement (the middle of the swing).
cube();
var free = swing(2000);
check(free.length > 20, "the undamped cube swings");
var period = 2 * (free[free.length - 1].t - free[0].t) / (free.length - 1);
var settled = (free[0].z + free[1].z) / 2, w = 2 * Math.PI / period;
near(free[free.length - 1].z, free[free.length % 2 === 1 ? 0 : 1].z, 1e-3 * Math.abs(settled), "undamped swing keeps its size");

function decayRate(dampK, dampM) {
    cube();
    kelmor.SetRayleighDamp(dampK, dampM);
    dyna.Set("If_Cal_Rayleigh 1");
    var p = swing(2000), first = p[0], last = p[p.length - 1];
    return Math.log(Math.abs(first.z - settled) / Math.abs(last.z - settled)) / (last.t - first.t);
}
// Cycles called one by one skip the run pre-check: an element without its coefficients is
// left undamped there, so the swing keeps its size (it grew under a negative damping before).
cube();
dyna.Set("If_Cal_Rayleigh 1");
var low = 0, high = 0;
for (var k = 0; k < 2000; ++k) {
    dyna.Solver();
    low = Math.min(low, top());
    high = Math.max(high, top());
}
near(low, 2 * settled, 1e-3 * Math.abs(settled), "lowest point of the swing cycled one by one");
near(high, 0, 1e-3 * Math.abs(settled), "highest point of the swing cycled one by one");

var alpha = 10, beta = 8e-5;
near(decayRate(0, alpha) / (alpha / 2), 1, 0.01, "mass-proportional decay rate over alpha / 2");
near(decayRate(beta, 0) / (beta * w * w / 2), 1, 0.01, "stiffness-proportional decay rate over beta w^2 / 2");
dyna.Set("If_Cal_Rayleigh 0");
print("rayleigh damping ok");
