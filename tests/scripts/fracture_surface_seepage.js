// Fracture seepage in surface elements: the faces of a 1 m x 0.4 m x 0.1 m slab of hexahedra
// become quadrilateral fracture elements; with 1e5 Pa held on the face x = 0 and 0 on x = 1,
// the plates along x (top and bottom, 0.4 m wide, and three sides, 0.1 m high: 1.1 m in all)
// carry the cubic-law flow w^3 dp W / (12 mu L) at the kernel's own step.
run("lib/assert.js");
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
dyna.Set("FracSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1, 0.4, 0.1, 5, 2, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
var w = 1e-4, mu = 1e-3, bulk = 1e8, dp = 1e5, L = 1;
fracsp.SetPropByGroup(1000, bulk, w * w / (12 * mu), w, 1, 1);
fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
fracsp.ApplyConditionByCoord("pp", dp, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 0.99, 1.01, -1, 1, -1, 1);
dyna.TimeStepCorrect();
var dt = dyna.GetValue("Time_Step");
var c = bulk * w * w / (12 * mu);
dyna.Solve(Math.ceil(3 * L * L / c / dt));
var q = w * w * w * dp * 1.1 / (12 * mu * L), qin = 0, qout = 0;
for (var j = 0; j <= 2; ++j)
    for (var k = 0; k <= 1; ++k) {
        qin += fracsp.GetNodeValue(fracsp.GetNodeID(0, 0.2 * j, 0.1 * k), "Discharge");
        qout -= fracsp.GetNodeValue(fracsp.GetNodeID(1, 0.2 * j, 0.1 * k), "Discharge");
    }
near(qin, q, 0.01 * q, "inflow of the slab");
near(qout, q, 0.01 * q, "outflow of the slab");
near(fracsp.GetNodeValue(fracsp.GetNodeID(0.4, 0.2, 0.1), "FracP"), 0.6 * dp, 0.01 * dp, "pressure at x = 0.4");

// A 2 m x 0.2 m strip of quadrilaterals (the interface of two layers) at p0, drained at both
// ends: the mid-pressure follows the series 4/pi sum (-1)^m / (2m + 1) exp(-(2m + 1)^2 pi^2 T).
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
dyna.Set("FracSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
L = 2;
kelmor.GenBrick3D(L, 0.2, 0.2, 20, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 3, -1, 3, 0.1, 0.3);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(2);
check(fracsp.GetElemValue(20, "TotalVertex") === 4, "twenty quadrilaterals on the interface");
fracsp.SetPropByGroup(1000, bulk, w * w / (12 * mu), w, 1, 1);
fracsp.InitConditionByGroup("pp", dp, [0, 0, 0], 1, 1);
fracsp.InitConditionByGroup("sat", 1 + dp / bulk, [0, 0, 0], 1, 1);
fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], L - 0.01, L + 0.01, -1, 1, -1, 1);
dyna.TimeStepCorrect();
dt = dyna.GetValue("Time_Step");
var t = 0, mid = fracsp.GetNodeID(L / 2, 0.2, 0.1);
check(Math.abs(fracsp.GetNodeValue(mid, "Coord", 1) - L / 2) < 1e-9, "a node at mid-length");
[0.02, 0.05, 0.1, 0.2, 0.4].forEach(function (T) {
    var steps = Math.ceil(T * L * L / c / dt) - Math.round(t / dt);
    dyna.Solve(steps);
    t += steps * dt;
    var exact = 0;
    for (var m = 0; m < 100; ++m) {
        var k = 2 * m + 1;
        exact += 4 / Math.PI * (m % 2 ? -1 : 1) / k * Math.exp(-k * k * Math.PI * Math.PI * c * t / (L * L));
    }
    near(fracsp.GetNodeValue(mid, "FracP") / dp, exact, 0.02, "mid-pressure at T = " + T);
});
print("fracture surface seepage ok");
