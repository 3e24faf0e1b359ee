// Pore seepage across a joint: a column of ten elements (h 0.1 m, H 1 m, section 0.01 m^2,
// K 1e-8, real water) between 1e5 Pa at its top and 0 at its base, at the kernel's step, cut or
// not at mid-height by a joint of coefficient C, which conducts C K / h per area. An open joint
// (C 1e6) carries the uncut column's flow K dp A / H; C = 1 that of one more element. Then a
// saturated column under an initial pressure drains as the diffusion series.
run("lib/assert.js");
dyna.Set("Para_Threads_Num 1");  // small models: a team's barriers would cost more than the cycles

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
    dyna.TimeStepCorrect();
    dyna.Solve(4000);
    var out = 0;
    for (var i = 0; i <= 1; ++i)
        for (var j = 0; j <= 1; ++j)
            out -= poresp.GetNodeValue(kelmor.GetNodeID(0.1 * i, 0.1 * j, 0), "Discharge") / 1000;
    return out;
}

var q = 1e-8 * 1e5 * 0.01 / 1;
var uncut = column(false, 1), open = column(true, 1e6), joint = column(true, 1);
near(uncut, q, 0.01 * q, "the uncut column");
near(open, uncut, 0.01 * uncut, "a column cut by an open joint");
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
print("pore contact column ok");
