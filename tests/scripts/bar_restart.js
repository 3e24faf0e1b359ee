// A grouted bolt pulled in a block hands its grout force to the block nodes after their motion,
// for the next cycle: a state saved halfway and restored into the model built again (the bolt
// made after the block elements or before them) goes on to the bits of the run that was never
// saved, and a state saved before the first cycle and restored into the model after cycles
// starts again as the fresh model does, with no force of those cycles left on the nodes. On one
// thread and three.
run("lib/assert.js");

var n = 10;
function model(threads, bolted, before) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Bar_Couple_Type 1");
    function bolt() {
        bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [3.3, 0.5, 0.5], n);
    }
    if (before) bolt();
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "x", -0.01, 0.01);
    if (!before) bolt();
    bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, n);
    bar.SetModelByID("linear", 1, 1);
    bar.ApplyForceByID([-1e5, 0, 0], 1, 1, 1, 1);
}
function state() {
    var out = [];
    for (var m = 1; m <= n + 1; ++m) out.push(bar.GetNodeValue(1, m, "Displace", 1));
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        out.push(kelmor.GetNodeValue(i, "Displace", 1), kelmor.GetNodeValue(i, "Velocity", 1));
    return out;
}
function same(a, b, what) {
    check(a.length === b.length, what + ": " + a.length + " values against " + b.length);
    for (var i = 0; i < a.length; ++i)
        check(a[i] === b[i], what + ": value " + i + " is " + b[i] + " instead of " + a[i]);
}

[1, 3].forEach(function (threads) {
    var what = " on " + threads + " thread(s)";
    model(threads, true, false);
    dyna.Save("bar_restart_0.sav");
    dyna.Solve(400);
    var straight = state();
    // The host moves with the bolt: the grout carries the pull into the block.
    check(Math.abs(kelmor.GetNodeValue(kelmor.GetNodeID(4, 0, 0), "Displace", 1)) > 1e-7, "the block is pulled" + what);

    model(threads, true, false);
    dyna.Solve(200);
    dyna.Save("bar_restart_1.sav");
    [false, true].forEach(function (before) {
        model(threads, true, before);
        dyna.Restore("bar_restart_1.sav");
        dyna.Solve(200);
        same(straight, state(), "restored halfway, bolt made " + (before ? "before" : "after") + " the block" + what);
    });

    model(threads, true, false);
    dyna.Solve(150);
    dyna.Restore("bar_restart_0.sav");
    dyna.Solve(400);
    same(straight, state(), "the state before the first cycle restored after cycles" + what);
});

print("bar restart ok");
