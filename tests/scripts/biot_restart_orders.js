// A loaded column with block mechanics and Biot-coupled pore seepage (water weight under
// gravity) gives the same bits when it is built again after a clear, and when its state is saved
// halfway, restored into the same model built again and run on: the first Biot pass of a model
// starts from its own strains, and its nodes take the fluid's stiffness into their virtual masses
// again; a restored model goes on from the strains, the water weight and the fluid's share of the
// virtual masses of the saved one. With real masses and with virtual masses (whose fluid share,
// taken off and put back at every pass, ends within rounding of the one share the restored model
// puts on: 1e-12 of each value), on one thread and three.
run("lib/assert.js");

var H = 1.0, n = 10, h = H / n, p0 = 1e5;
function column(threads, virtualMass) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("If_Biot_Cal 1");
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("If_Virtural_Mass " + virtualMass);
    kelmor.GenBrick3D(h, h, H, 1, 1, n, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 8e6, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0.8);
    poresp.SetPropByCoord(1000, 2e8, 1, 0.5, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, H + 1);
    poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, H - 0.001, H + 0.001, false);
    kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        if (kelmor.GetNodeValue(i, "Coord", 3) > H - 1e-9) kelmor.SetNodeValue(i, "AppliedForce", -p0 * h * h / 4, 3);
    dyna.Set("Time_Step 2e-5");
}
function state() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        out.push(kelmor.GetNodeValue(i, "Displace", 3), poresp.GetNodeValue(i, "PoreP"));
    return out;
}
function same(a, b, what, tolerance) {
    check(a.length === b.length, what + ": " + a.length + " values against " + b.length);
    for (var i = 0; i < a.length; ++i)
        check(tolerance ? Math.abs(a[i] - b[i]) <= tolerance * Math.abs(a[i]) : a[i] === b[i],
              what + ": value " + i + " is " + b[i] + " instead of " + a[i]);
}

[[1, 0], [3, 0], [1, 1], [3, 1]].forEach(function (run) {
    var threads = run[0], virtualMass = run[1];
    var what = " on " + threads + " thread(s), virtual masses " + virtualMass;
    column(threads, virtualMass);
    dyna.Solve(400);
    var straight = state();
    // The column carries the load in pore pressure, not in its skeleton alone.
    check(poresp.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "PoreP") > 0.5 * p0, "pore pressure at the base" + what);

    column(threads, virtualMass);
    dyna.Solve(400);
    same(straight, state(), "built again after a clear" + what);

    column(threads, virtualMass);
    dyna.Solve(200);
    dyna.Save("biot_restart.sav");
    column(threads, virtualMass);
    dyna.Restore("biot_restart.sav");
    dyna.Solve(200);
    same(straight, state(), "restored halfway into the model built again" + what, virtualMass ? 1e-12 : 0);
});
dyna.Set("Config_PoreSeepage 0");
dyna.Set("PoreSeepage_Cal 0");
dyna.Set("If_Biot_Cal 0");
dyna.Set("If_Virtural_Mass 1");

print("biot restart orders ok");
