// Quiet boundaries from a script: wrong arguments throw their texts; on a column under gravity
// the base reactions become applied loads that hold the column once the base is freed; in a
// short dynamic run a quiet base absorbs a P-wave pulse that a fixed base reflects reversed.
run("lib/assert.js");

var rho = 2000.0, E = 1.0e8, nu = 0.25, g = 10.0;
var K = E / (3 * (1 - 2 * nu)), G = E / (2 * (1 + nu));
var c = Math.sqrt((K + 4 * G / 3) / rho);  // P-wave speed

// ---- Arguments ----
expectThrows(function () { kelmor.SetQuietBoundByCoord(0, 1, 0, 1, 0); },
             "Usage: kelmor.SetQuietBoundByCoord(xL, xU, yL, yU, zL, zU);\n");
expectThrows(function () { kelmor.SetQuietBoundByCoord(0, 1, 0, 1, 0, "1"); }, "invalid zU argument\r\n");
expectThrows(function () { kelmor.SetQuietBoundByCylinder([0, 0, 0], [0, 0, 1], "r", 1); },
             "invalid fRad1 argument.\r\n");
expectThrows(function () { kelmor.SetQuietBoundByCylinder([0, 0, 0], [0, 0, 1], 1); },
             "Usage: kelmor.SetQuietBoundByCylinder(point1[3],point2[3],fRad1,fRad2);\n");
expectThrows(function () { kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0]); },
             "Usage: kelmor.SetQuietBoundByPlane(n[3],origin[3],tol);\n");
expectThrows(function () { kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], "t"); }, "invalid tol argument\r\n");
expectThrows(function () { kelmor.SetQuietBoundBySel(0); }, "Usage: kelmor.SetQuietBoundBySel();\n");

// ---- Reaction transfer: a 10 m column of 10 cells at rest under its own weight ----
var H = 10.0;
dyna.Clear();
kelmor.GenBrick3D(1, 1, H, 1, 1, 10, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
dyna.TimeStepCorrect(1.0);
dyna.Set("UnBalance_Ratio 1e-7");
dyna.Set("Exit_Iter 100000");
dyna.Solve();
var top = kelmor.GetNodeID(0, 0, H);
var settled = kelmor.GetNodeValue(top, "Displace", 3);
check(settled < 0, "the column must settle");

// The base face and nodes (reversed z pair): the four support reactions carry the weight.
kelmor.SetQuietBoundByCoord(-1, 2, -1, 2, 0.001, -0.001);
var baseElem = kelmor.GetElemID(0.5, 0.5, 0.5);
var baseFace = kelmor.GetFaceID(baseElem, 0.5, 0.5, 0);
for (var k = 1; k <= 3; ++k)
    check(kelmor.GetElemFaceValue(baseElem, baseFace, "IfNoReflection", k) === 1, "base face axis " + k);
var sideFace = kelmor.GetFaceID(baseElem, 0.5, 0, 0.5);
check(kelmor.GetElemFaceValue(baseElem, sideFace, "IfNoReflection", 3) === 0, "side face not quiet");
var support = 0.0;
var corners = [[0, 0], [1, 0], [0, 1], [1, 1]];
for (var i = 0; i < 4; ++i) {
    var n = kelmor.GetNodeID(corners[i][0], corners[i][1], 0);
    for (var k = 1; k <= 3; ++k) check(kelmor.GetNodeValue(n, "IfApplyForce", k) === 1, "base node flags");
    var applied = kelmor.GetNodeValue(n, "AppliedForce", 3);
    var expected = kelmor.GetNodeValue(n, "InternalForceShow", 3) - kelmor.GetNodeValue(n, "GravityForce", 3);
    check(Math.abs(applied - expected) <= 1e-9 * Math.abs(expected), "applied force is the reaction");
    support += applied;
}
var weight = rho * g * H;  // unit cross-section
check(Math.abs(support - weight) <= 0.01 * weight, "support " + support + " against the weight " + weight);
check(kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 1), "AppliedForce", 3) === 0, "nodes above get no transfer");

// Freed, the base is held by its applied loads: the column stays where it stood (free fall
// would move it by g t^2 / 2, some hundred metres, in these cycles).
kelmor.FreeV("z", "z", -0.001, 0.001);
dyna.Solve(2000);
var drift = Math.abs(kelmor.GetNodeValue(top, "Displace", 3) - settled);
check(drift <= 0.01 * Math.abs(settled), "the freed column drifted by " + drift);

// ---- A P-wave pulse down a 50 m column on rollers, no gravity, no damping ----
// A half-sine velocity pulse of 24 cells at the top; the station at mid-height sees it pass,
// then what the base sends back. Fixed base: the velocity returns reversed at full amplitude.
// Quiet base (a dashpot rho c per unit area): nearly nothing returns. 5 % of the incident
// amplitude both ways, at Courant number 0.49 (time step 2e-3 s, cells of 1 m).
function pulseRun(quiet) {
    var L = 50, station = 25, v0 = 0.01, dt = 2e-3, pulse = 24 / c;
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, L, 1, 1, L, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xy", 0, "z", -0.001, L + 0.001);
    if (quiet)
        kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01);
    else
        kelmor.FixV("z", 0, "z", -0.001, 0.001);
    dyna.Set("If_Virtural_Mass 0");  // real masses: a dynamic run
    dyna.Set("Time_Step " + dt);
    kelmor.ApplyDynaSinVarByCoord("velocity", false, [0, 0, -1], 0, v0, 2 * pulse, 0, 0, pulse, [-1, 2], [-1, 2],
                                  [L - 0.001, L + 0.001]);
    var node = kelmor.GetNodeID(0, 0, station);
    var split = L / c + pulse / 2;             // between the passing pulse and its reflection
    var end = (2 * L + L - station) / c - pulse;  // before the top sends the reflection back
    var incident = 0, reflected = 0;
    while (dyna.GetValue("Time_Now") < end) {
        dyna.Solve(1);
        var t = dyna.GetValue("Time_Now"), v = kelmor.GetNodeValue(node, "Velocity", 3);
        if (t < split) {
            if (Math.abs(v) > Math.abs(incident)) incident = v;
        } else if (Math.abs(v) > Math.abs(reflected)) {
            reflected = v;
        }
    }
    check(Math.abs(incident + v0) <= 0.05 * v0, "incident peak " + incident + " against " + (-v0));
    return reflected / incident;
}
var fixedRatio = pulseRun(false);
check(Math.abs(fixedRatio + 1) <= 0.05, "fixed base reflects " + fixedRatio + " of the pulse");
var quietRatio = pulseRun(true);
check(Math.abs(quietRatio) <= 0.05, "quiet base reflects " + quietRatio + " of the pulse");

// ---- The selection variant without a face selection: the kernel's message only ----
expectRefused(function () { kelmor.SetQuietBoundBySel(); }, "Only face type is allowed for non-reflection boundaries, please check!");
dyna.Clear();
print("quiet bounds ok: fixed base " + fixedRatio.toFixed(3) + ", quiet base " + quietRatio.toFixed(3));
