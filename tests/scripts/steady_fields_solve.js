// dyna.Solve() with mechanics off runs a seepage or heat model to its steady state, its ratio
// governing: not one cycle (the node passes move nothing in a model's first cycle, before any
// flow was gathered) and not to Exit_Iter (the particle ratio of a model without particles, or the
// fixed temperatures, kept the ratio from falling).
// A 10 m column (z up, g 9.8) between p = 2e5 Pa at its base and 0 at its top, K 1e-8: the
// pressure is linear and the Darcy velocity K (dp / L - rho g) = 1.02e-4 m/s; a 1 m bar (k 2)
// between 100 and 0 degrees: the temperature is linear and the flux k dT / L = 200 W/m2.
// The modules switched on before or after the mesh, one and three threads: the same bits.
run("lib/assert.js");

var exitIter = 200000;
function model(kind, late, threads) {
    dyna.Set("Config_Heat 0");
    dyna.Set("Heat_Cal 0");
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Exit_Iter " + exitIter);
    var on = kind === "pore" ? ["Config_PoreSeepage 1", "PoreSeepage_Cal 1"] : ["Config_Heat 1", "Heat_Cal 1"];
    if (!late) on.forEach(function (s) { dyna.Set(s); });
    if (kind === "pore") {
        dyna.Set("Gravity 0 0 -9.8");
        kelmor.GenBrick3D(1, 1, 10, 1, 1, 20, 1);
    } else {
        dyna.Set("Gravity 0 0 0");
        kelmor.GenBrick3D(1, 0.1, 0.1, 10, 1, 1, 1);
    }
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    if (late) on.forEach(function (s) { dyna.Set(s); });
    if (kind === "pore") {
        poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 11);
        poresp.ApplyConditionByCoord("pp", 2e5, [0, 0, 0], -1, 2, -1, 2, -0.001, 0.001, false);
        poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, 9.999, 10.001, false);
        dyna.Set("UnBalance_Ratio 1e-9");
        dyna.Set("Time_Step 0.0005");  // a fifth of the critical step
    } else {
        heatcd.SetPropByCoord(1, 0, 2, 1, 0, -1, 2, -1, 1, -1, 1);
        heatcd.ApplyConditionByCoord("temp", 100, [0, 0, 0], -0.001, 0.001, -1, 1, -1, 1, false);
        heatcd.ApplyConditionByCoord("temp", 0, [0, 0, 0], 0.999, 1.001, -1, 1, -1, 1, false);
        dyna.Set("UnBalance_Ratio 1e-7");
        dyna.Set("Time_Step 0.0005");  // a fifth of the critical step
    }
    dyna.Solve();
    var cycles = dyna.GetValue("Iter_Now");
    check(cycles > 100 && cycles < exitIter, kind + ": the solve ended on its ratio, after " + cycles + " cycles");
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        var z = kelmor.GetNodeValue(n, "Coord", 3), x = kelmor.GetNodeValue(n, "Coord", 1);
        if (kind === "pore")
            out.push([z, poresp.GetNodeValue(n, "PoreP"), poresp.GetNodeValue(n, "FZVel")]);
        else
            out.push([x, heatcd.GetNodeValue(n, "Temp"), heatcd.GetNodeValue(n, "HXVel")]);
    }
    out.push(cycles);
    return out;
}

["pore", "heat"].forEach(function (kind) {
    var first = model(kind, false, 1);
    first.slice(0, -1).forEach(function (v) {
        if (kind === "pore") {
            near(v[1], 2e5 * (1 - v[0] / 10), 1e-4 * 2e5, "pressure at z = " + v[0]);
            near(v[2], 1e-8 * (2e5 / 10 - 1000 * 9.8), 1e-4 * 1.02e-4, "Darcy velocity at z = " + v[0]);
        } else {
            near(v[1], 100 * (1 - v[0]), 1e-4 * 100, "temperature at x = " + v[0]);
            near(v[2], 200, 1e-4 * 200, "heat flux at x = " + v[0]);
        }
    });
    [[true, 1], [false, 3], [true, 3]].forEach(function (c) {
        var other = model(kind, c[0], c[1]);
        check(JSON.stringify(other) === JSON.stringify(first),
              kind + (c[0] ? ", switched on after the mesh" : "") + ", " + c[1] + " threads: other bits");
    });
});
dyna.Set("Config_Heat 0");
dyna.Set("Heat_Cal 0");
print("steady fields solve ok");
