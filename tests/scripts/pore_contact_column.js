// Pore seepage across a joint: a column of ten elements (h 0.1 m, H 1 m, section 0.01 m^2,
// K 1e-8, real water) between 1e5 Pa at its top and 0 at its base, at the kernel's step, cut or
// not at mid-height by a joint of coefficient C, which conducts C K / h per area. An open joint
// (C 100) carries nearly the uncut column's flow K dp A / H; C = 1 that of one more element. Then a
// saturated column under an initial pressure drains as the diffusion series.
run("lib/assert.js");
dyna.Set("Para_Threads_Num 1");  // small models: a team's barriers would cost more than the cycles

// Two unit cubes stacked and jointed at z = 1, the lower one under p0 = 1e5 Pa, the upper at 0,
// no flow inside the blocks (PoreSeepage_Cal 0): each of the four joint node pairs exchanges
// through its two springs C K a / L (a = 1/4, L = 1) of volume per pascal and second, so their
// difference decays as exp(-t / tau), tau = n V / (2 Kf C K a / L) with V = 1/8, while their mean
// stays p0 / 2. The explicit flux is stable below dt S R = 2 at each node (S = Kf / (n V), R its
// row sum 2 C K a / L): TimeStepCorrect(1) takes 0.9 of that bound, 1.8 tau; the node pass's
// averaging of two increments keeps it stable up to 6 tau and no further.
var Kf = 2e9, n = 0.5, K = 1e-8, p0 = 1e5;
function jointed(C) {
    dyna.Clear();
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 0");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Contact_Transf_PP 1 " + C);
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.SetIModel("linear");
    kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);
    poresp.SetPropByCoord(1000, Kf, 1, n, [K, K, K], 1, -1, 2, -1, 2, -1, 3);
    poresp.InitConditionByCoordAndGroup("pp", p0, [0, 0, 0], -1, 2, -1, 2, -1, 3, 1, 1, false);
    poresp.InitConditionByCoordAndGroup("sat", 1 + p0 / Kf, [0, 0, 0], -1, 2, -1, 2, -1, 3, 1, 1, false);
    var joint = { high: [], low: [] };
    for (var k = 1; k <= dyna.GetValue("Total_Node_Num"); ++k)
        if (kelmor.GetNodeValue(k, "Coord", 3) === 1) (poresp.GetNodeValue(k, "PoreP") > 0 ? joint.high : joint.low).push(k);
    check(joint.high.length === 4 && joint.low.length === 4, "four node pairs on the joint");
    joint.mean = function (side) {
        var sum = 0;
        joint[side].forEach(function (k) { sum += poresp.GetNodeValue(k, "PoreP"); });
        return sum / 4;
    };
    return joint;
}
[1, 20].forEach(function (C) {
    var tau = n / 8 / (2 * Kf * C * K / 4);
    // At a hundredth of tau the pairs follow the exponential.
    var joint = jointed(C);
    dyna.Set("Time_Step " + tau / 100);
    dyna.Solve(100);
    var t = dyna.GetValue("Time_Now");
    near((joint.mean("high") - joint.mean("low")) / p0, Math.exp(-t / tau), 0.01, "C = " + C + ": the difference at t = tau");
    near((joint.mean("high") + joint.mean("low")) / 2, p0 / 2, 1e-6 * p0, "C = " + C + ": the mean at t = tau");
    // TimeStepCorrect(1): 0.9 of the nodal bound, and the pairs even out without overshooting p0.
    joint = jointed(C);
    dyna.TimeStepCorrect(1);
    var dt = dyna.GetValue("Time_Step");
    near(dt / tau, 1.8, 1e-9, "C = " + C + ": the step of the explicit flux");
    var highest = 0, lowest = p0;
    for (var cycle = 0; cycle < 200; ++cycle) {
        dyna.Solve(1);
        highest = Math.max(highest, joint.mean("high"), joint.mean("low"));
        lowest = Math.min(lowest, joint.mean("high"), joint.mean("low"));
    }
    check(highest <= p0 && lowest >= 0, "C = " + C + ": bounded by the initial pressures: " + lowest + " to " + highest);
    near(joint.mean("high"), p0 / 2, 1e-6 * p0, "C = " + C + ": evened out at the step of TimeStepCorrect(1)");
    near(joint.mean("low"), p0 / 2, 1e-6 * p0, "C = " + C + ": evened out, the other side");
    // Four times that step lies beyond the bound of 6 tau: the pairs diverge.
    joint = jointed(C);
    dyna.Set("Time_Step " + 4 * dt);
    expectRefused(function () { dyna.Solve(200); }, "diverged");
});

function column(cut, C) {
    dyna.Clear();
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Contact_Transf_PP 1 " + C);
    kelmor.GenBrick3D(0.1, 0.1, 1, 1, 1, 10, 1);
    if (cut) {
        kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 0.5, 2);
        kelmor.CrtIFaceByGroup(1, 2);
        kelmor.UpdateIFaceMesh();
    }
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.SetIModel("linear");
    kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5);
    poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    poresp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -1, 2, -1, 2, 0.99, 1.01, false);
    poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, -0.01, 0.01, false);
    // Some twenty times the column's slowest time constant, H^2 / c (4 / pi^2), c = K Kf / n.
    dyna.TimeStepCorrect();
    dyna.Solve(Math.ceil(0.12 / dyna.GetValue("Time_Step")));
    var out = 0;
    for (var i = 0; i <= 1; ++i)
        for (var j = 0; j <= 1; ++j)
            out -= poresp.GetNodeValue(kelmor.GetNodeID(0.1 * i, 0.1 * j, 0), "Discharge") / 1000;
    return out;
}

var q = 1e-8 * 1e5 * 0.01 / 1;
var uncut = column(false, 1), open = column(true, 100), joint = column(true, 1);
near(uncut, q, 0.01 * q, "the uncut column");
near(open, uncut / 1.001, 0.01 * uncut, "a column cut by an open joint");
near(joint, q / 1.1, 0.01 * q / 1.1, "a joint of the blocks' conductance over an element length");

// 2 m, drained at z = 0, closed at the top, Sat 1 and 1e5 Pa at the start: c = K FBulk / n.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(0.1, 0.1, 2, 1, 1, 40, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
var K = 1e-10, L = 2, c = K * 2.2e9 / 0.3;
poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [K, K, K], 1, -1, 2, -1, 2, -1, 3);
poresp.InitConditionByCoord("pp", 1e5, [0, 0, 0], -1, 2, -1, 2, -1, 3, false);
poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, -0.01, 0.01, false);
dyna.TimeStepCorrect();
var dt = dyna.GetValue("Time_Step");
dyna.Solve(Math.ceil(0.2 * L * L / c / dt));
var T = c * dyna.GetValue("Time_Now") / (L * L);
[0.5, 1, 2].forEach(function (z) {
    var exact = 0;
    for (var m = 0; m < 200; ++m) {
        var M = (2 * m + 1) * Math.PI / 2;
        exact += 4 / Math.PI / (2 * m + 1) * Math.sin(M * z / L) * Math.exp(-M * M * T);
    }
    var node = kelmor.GetNodeID(0, 0, z);
    near(poresp.GetNodeValue(node, "PoreP") / 1e5, exact, 0.02, "drained column at z = " + z);
    check(poresp.GetNodeValue(node, "Sat") >= 1, "saturated while draining at z = " + z);
});
// Erosion by saturated time (option 2): three saturated cycles of 1e-3 s give every node a
// saturated time of 3e-3 s and the element D = c1 (1 - exp(-t / c2)), its moduli E(D) times
// their initial values. With the switch off the step leaves both alone, while the one-pass
// export still runs the element half, with the keyword's constants as they are now, and not
// the node half.
function erosionFactor(D) {
    var d13 = Math.cbrt(D), d23 = d13 * d13;
    return (1 - d23) / ((1 - d13) * (1 - d23) + d13);
}
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 0");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
var bulk0 = kelmor.GetElemValue(1, "Bulk");
dyna.Set("If_Cal_AbsorbErosion 1 2 0.5 1e-3 0 0 -1e7 1e7");
dyna.Set("Time_Step 1e-3");
dyna.Solve(3);
near(poresp.GetNodeValue(1, "SatDurTime"), 3e-3, 1e-12, "three saturated cycles");
near(kelmor.GetElemValue(1, "Bulk") / bulk0, erosionFactor(0.5 * (1 - Math.exp(-3))), 1e-9, "eroded while on");
dyna.Set("If_Cal_AbsorbErosion 0 2 0.9 1e-3 0 0 -1e7 1e7");
var eroded = kelmor.GetElemValue(1, "Bulk");
dyna.Solve(3);
check(kelmor.GetElemValue(1, "Bulk") === eroded && poresp.GetNodeValue(1, "SatDurTime") === 3e-3,
      "the step leaves erosion alone while the switch is off");
poresp.CalAbsorbanceAndErosion();
near(kelmor.GetElemValue(1, "Bulk") / bulk0, erosionFactor(0.9 * (1 - Math.exp(-3))), 1e-9,
     "the export's element half with the switch off");
check(poresp.GetNodeValue(1, "SatDurTime") === 3e-3, "and not its node half");
print("pore contact column ok");
