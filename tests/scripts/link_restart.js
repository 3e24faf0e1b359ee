// Links add their forces to the block nodes after the node motion, for the next cycle: a brick
// pulled through the links of its top face, saved halfway and restored into the model built
// again, goes on to the bits of the run that was never saved. On one thread and three.
run("lib/assert.js");

function model(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-5");
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    link.CreateFromElemByCoord(-1, 3, -1, 2, 0.99, 1.01);
    link.SetPropByGroup(1e-4, 2e11, 8e10, 1e9, 1, 1);
    link.SetModelByGroup(1, 1, 1);
    kelmor.FixV("xyz", 0, "x", -0.01, 0.01);
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        if (kelmor.GetNodeValue(i, "Coord", 1) > 1.99) kelmor.SetNodeValue(i, "AppliedForce", 1e4, 1);
}
function state() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        out.push(kelmor.GetNodeValue(i, "Displace", 1), kelmor.GetNodeValue(i, "Velocity", 1));
    for (var l = 1; l <= dyna.GetValue("Total_Link_Num"); ++l) out.push(link.GetElemValue(l, "LinkForce", 1));
    return out;
}

[1, 3].forEach(function (threads) {
    model(threads);
    dyna.Solve(400);
    var straight = state();
    var largest = 0;
    for (var l = 1; l <= dyna.GetValue("Total_Link_Num"); ++l)
        largest = Math.max(largest, Math.abs(link.GetElemValue(l, "LinkForce", 1)));
    check(largest > 1, "the links carry force: " + largest + " N");
    model(threads);
    dyna.Solve(200);
    dyna.Save("link_restart.sav");
    model(threads);
    dyna.Restore("link_restart.sav");
    dyna.Solve(200);
    var restored = state();
    check(restored.length === straight.length, "as many values");
    for (var i = 0; i < straight.length; ++i)
        check(restored[i] === straight[i], "restored halfway, " + threads + " thread(s): value " + i + " is " +
                                               restored[i] + " instead of " + straight[i]);
});

print("link restart ok");
