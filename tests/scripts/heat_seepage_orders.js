// Heat and pore seepage built in either order of commands. A 1 m bar (k 2, rho c 1, so the
// diffusivity is 2) held at 100 at x = 0 and insulated elsewhere heats as the series of a slab
// with one fixed and one insulated face (within 0.3 degrees on ten elements), with heat switched
// on before or after the mesh. A column and a bar cut lengthwise by an interface carry the same
// flows whether their seepage and heat properties come before or after the cut, and the split
// nodes carry the data set.
run("lib/assert.js");

var everyNode = function (get) {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) out.push(get(n));
    return out;
};
function sameValues(a, b, tolerance, what) {
    check(a.length === b.length, what + ": " + a.length + " values against " + b.length);
    for (var i = 0; i < a.length; ++i) near(a[i], b[i], tolerance, what + " at node " + (i + 1));
}
function heatOff() {
    dyna.Set("Config_Heat 0");
    dyna.Set("Heat_Cal 0");
}
function block(lx, ly, lz, nx, ny, nz) {
    kelmor.GenBrick3D(lx, ly, lz, nx, ny, nz, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
}

// 1. Heat switched on before or after the mesh.
var dt = 5e-4, cycles = 101;
function heatedBar(late, threads) {
    heatOff();
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Mechanic_Cal 0");
    if (!late) dyna.Set("Config_Heat 1");
    block(1, 0.1, 0.1, 10, 1, 1);
    if (late) {
        dyna.Set("Config_Heat 1");
        // The nodes have their records at once: defaults to read, values to set, passes to run.
        check(heatcd.GetNodeValue(1, "Density") === -1 && heatcd.GetNodeValue(44, "SpeciHeat") === 0,
              "defaults after a late switch");
        heatcd.SetNodeValue(1, "Temp", 5);
        check(heatcd.GetNodeValue(1, "Temp") === 5, "set after a late switch");
        heatcd.CalElemHeatTransfer();
    }
    dyna.Set("Heat_Cal 1");
    heatcd.SetPropByCoord(1, 0, 2, 1, 0, -1, 2, -1, 1, -1, 1);
    heatcd.ApplyConditionByCoord("temp", 100, [0, 0, 0], -0.001, 0.001, -1, 1, -1, 1, false);
    dyna.Set("Time_Step " + dt);
    // One step by hand, then the rest solved.
    check(heatcd.Solver() >= 0, "one step by hand");
    dyna.Solve(cycles - 1);
    return everyNode(function (n) { return heatcd.GetNodeValue(n, "Temp"); });
}
// T / T0 = 1 - sum 4 / (m pi) sin(m pi x / 2L) exp(-m^2 pi^2 a t / 4L^2), m odd; the first cycle
// moves nothing (no heat gathered yet), so the clock of the temperatures is (cycles - 1) dt.
function slab(x, t) {
    var s = 0;
    for (var m = 1; m < 400; m += 2)
        s += 4 / (m * Math.PI) * Math.sin(m * Math.PI * x / 2) * Math.exp(-m * m * Math.PI * Math.PI * 2 * t / 4);
    return 100 * (1 - s);
}
var early = heatedBar(false, 1);
for (var i = 1; i <= 10; ++i) {
    var x = i / 10;
    near(early[kelmor.GetNodeID(x, 0, 0) - 1], slab(x, (cycles - 1) * dt), 0.3, "slab temperature at " + x);
}
sameValues(heatedBar(true, 1), early, 1e-12, "late switch, one thread");
var threaded = heatedBar(false, 3);
sameValues(threaded, early, 1e-12, "three threads");
sameValues(heatedBar(true, 3), threaded, 1e-12, "late switch, three threads");

// Switching heat off drops the records, on again gives defaults.
heatOff();
expectRefused(function () { heatcd.GetNodeValue(1, "Temp"); }, "Config_Heat");
dyna.Set("Config_Heat 1");
check(heatcd.GetNodeValue(1, "Temp") === 0 && heatcd.GetNodeValue(1, "Density") === -1, "fresh records");

// The switches survive a clear; the next model without heat properties is refused by a message
// naming them, and following its advice lets the model run.
dyna.Set("Heat_Cal 1");
dyna.Clear();
block(1, 1, 1, 1, 1, 1);
// The script error carries the pre-check's reason, which names the switches and the way out.
expectThrows(function () { dyna.Solve(2); },
             "Failed to run dyna.Solve(nSteps);\nError! Node 1 of element 1 has no specific heat or no density " +
                 "for the heat calculation, which runs because the switches Config_Heat and Heat_Cal are on " +
                 "(dyna.Clear() keeps them). Set them with heatcd.SetPropByCoord or heatcd.SetPropByGroup, or " +
                 "switch heat off with dyna.Set(\"Config_Heat 0\").\n");
dyna.Set("Config_Heat 0");
dyna.Solve(2);
check(dyna.GetValue("Iter_Now") === 2, "runs with heat off");
heatOff();

// 2. Properties before or after an interface cut lengthwise (at y = ly / 2, between the two rows
// of elements): the halves conduct alone, as the whole did.
function cut(ly) {
    kelmor.CrtIFaceByCoord(-1, 20, ly / 2 - 0.01 * ly, ly / 2 + 0.01 * ly, -1, 2);
    kelmor.UpdateIFaceMesh();
}
var poreNames = ["FDensity", "FBulk", "Porosity", "Porosity0", "Sat", "KCoeff1", "KCoeff2", "KCoeff3", "BiotC",
                 "BiotM", "IfFixPP", "FixedPP", "PoreP"];
function column(after, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    block(10, 2, 1, 10, 2, 1);
    var set = function () {
        poresp.SetPropByCoord(1000, 2e9, 1, 0.3, [1e-10, 1e-10, 1e-10], 1, -1, 11, -1, 3, -1, 2);
        poresp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 3, -1, 2, false);
        poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 9.99, 10.01, -1, 3, -1, 2, false);
    };
    if (after) cut(2);
    set();
    if (!after) cut(2);
    var data = [];
    for (var k = 0; k < poreNames.length; ++k)
        data.push(everyNode(function (n) { return poresp.GetNodeValue(n, poreNames[k]); }));
    dyna.Set("Time_Step 1e-1");
    dyna.Solve(3000);
    var outflow = 0, velocity = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        if (Math.abs(kelmor.GetNodeValue(n, "Coord", 1) - 10) < 1e-9) outflow += poresp.GetNodeValue(n, "Discharge");
        velocity.push(poresp.GetNodeValue(n, "FXVel"));
    }
    return { data: data, outflow: outflow, velocity: velocity, nodes: dyna.GetValue("Total_Node_Num") };
}
var before = column(false, 1);
check(before.nodes === 11 * 3 * 2 + 11 * 2, "the cut splits the middle row of nodes: " + before.nodes);
for (var k = 0; k < poreNames.length; ++k) {
    var values = before.data[k];
    for (var n = 0; n < values.length; ++n)
        if (poreNames[k] === "Porosity" || poreNames[k] === "KCoeff1")
            check(values[n] === (poreNames[k] === "Porosity" ? 0.3 : 1e-10), poreNames[k] + " at node " + (n + 1));
}
// Darcy: K dp / L = 1e-10 x 1e5 / 10 = 1e-6 m/s through every node.
for (var n = 0; n < before.velocity.length; ++n) near(before.velocity[n], 1e-6, 1e-8, "Darcy velocity at node " + (n + 1));
[[true, 1], [false, 3], [true, 3]].forEach(function (c) {
    var other = column(c[0], c[1]);
    var what = (c[0] ? "cut first" : "properties first") + " on " + c[1] + " threads";
    check(other.nodes === before.nodes, what + ": node count");
    for (var k = 0; k < poreNames.length; ++k) sameValues(other.data[k], before.data[k], 0, what + ": " + poreNames[k]);
    near(other.outflow, before.outflow, 1e-9, what + ": outflow");
    sameValues(other.velocity, before.velocity, 1e-12, what + ": Darcy velocity");
});

// Heat properties before the cut pass the pre-check and give the temperatures of those after it.
function cutBar(after) {
    heatOff();
    dyna.Clear();
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Config_Heat 1");
    dyna.Set("Heat_Cal 1");
    block(1, 0.2, 0.1, 10, 2, 1);
    var set = function () {
        heatcd.SetPropByCoord(1, 20, 2, 1, 1e-5, -1, 2, -1, 1, -1, 1);
        heatcd.ApplyConditionByCoord("temp", 100, [0, 0, 0], -0.001, 0.001, -1, 1, -1, 1, false);
    };
    if (after) cut(0.2);
    set();
    if (!after) cut(0.2);
    var t0 = everyNode(function (n) { return heatcd.GetNodeValue(n, "Temp0"); });
    dyna.Set("Time_Step " + dt);
    dyna.Solve(cycles);
    return { t0: t0, temp: everyNode(function (n) { return heatcd.GetNodeValue(n, "Temp"); }) };
}
var cutFirst = cutBar(true), propsFirst = cutBar(false);
sameValues(propsFirst.t0, cutFirst.t0, 0, "reference temperature");
check(cutFirst.t0[cutFirst.t0.length - 1] === 20, "reference temperature of a split node");
sameValues(propsFirst.temp, cutFirst.temp, 1e-12, "temperature of the cut bar");
for (var i = 1; i <= 10; ++i) {
    var x = i / 10;
    near(cutFirst.temp[kelmor.GetNodeID(x, 0, 0) - 1], 100 + (slab(x, (cycles - 1) * dt) - 100) * 0.8, 0.3,
         "cut bar temperature at " + x);
}
heatOff();
dyna.Set("Config_PoreSeepage 0");

print("heat and seepage orders ok");
