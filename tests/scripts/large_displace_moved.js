// Nodes moved by script between runs: the next run's critical step is formed on the geometry as it
// stands. The step depends only on the current geometry, the node masses and the moduli, so a
// brick moved by script has the step of the same brick built in its new place with those masses.
// A rigid turn changes neither the masses nor the shape: 45 degrees about z by kelmor.RotateGrid
// (in both displacement modes) or by node coordinates (large displacement) gives the step of the
// brick turned before its first run. Squashing the brick to half its width in x by node
// coordinates keeps its mass (large displacement: the nodes moved, the material stayed): the step
// is the one of a brick generated at half the width whose nodes carry the same masses. Within 2 %,
// on one thread and on three.
run("lib/assert.js");

var centre = [1.0, 1.0, 0.5];

function brick(large, threads, width) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(width, 2, 1, 2, 2, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e10, 0.25, 0, 0, 0, 0);
    dyna.Set("Large_Displace " + large);
}
function step() {
    dyna.TimeStepCorrect(1);
    return dyna.GetValue("Time_Step");
}
function nodes() { return dyna.GetValue("Total_Node_Num"); }
// Runs a few cycles with the nodes moving, so that the faces' geometry has been renewed in them.
function run_moving() {
    for (var n = 1; n <= nodes(); ++n)
        for (var c = 1; c <= 3; ++c) kelmor.SetNodeValue(n, "Velocity", 1e-3 * ((n * 7 + c * 3) % 5 - 2), c);
    dyna.Solve(10);
    for (var m = 1; m <= nodes(); ++m)
        for (var d = 1; d <= 3; ++d) kelmor.SetNodeValue(m, "Velocity", 0, d);
}
function turn_nodes() {
    var a = Math.PI / 4, cs = Math.cos(a), sn = Math.sin(a);
    for (var n = 1; n <= nodes(); ++n) {
        var x = kelmor.GetNodeValue(n, "Coord", 1) - centre[0], y = kelmor.GetNodeValue(n, "Coord", 2) - centre[1];
        kelmor.SetNodeValue(n, "Coord", centre[0] + cs * x - sn * y, 1);
        kelmor.SetNodeValue(n, "Coord", centre[1] + sn * x + cs * y, 2);
    }
}
function squash_nodes() {
    for (var n = 1; n <= nodes(); ++n) kelmor.SetNodeValue(n, "Coord", 0.5 * kelmor.GetNodeValue(n, "Coord", 1), 1);
}

[1, 3].forEach(function (threads) {
    [0, 1].forEach(function (large) {
        var what = (large ? "large" : "small") + " displacement on " + threads + " threads";
        brick(large, threads, 2);
        kelmor.RotateGrid(45, centre, [0, 0, 1], 1, 1);
        var turned = step();
        check(turned > 0, what + ": a turned brick has a step");

        brick(large, threads, 2);
        run_moving();
        kelmor.RotateGrid(45, centre, [0, 0, 1], 1, 1);
        near(step(), turned, 0.02 * turned, what + ": turned by RotateGrid after a run");
        if (!large) return;

        brick(large, threads, 2);
        run_moving();
        turn_nodes();
        near(step(), turned, 0.02 * turned, what + ": turned by node coordinates after a run");

        // Half the width, with the masses of the whole brick's nodes (the same node numbering).
        brick(large, threads, 2);
        var masses = [];
        for (var n = 1; n <= nodes(); ++n) masses.push(kelmor.GetNodeValue(n, "Mass"));
        brick(large, threads, 1);
        for (var m = 1; m <= nodes(); ++m) kelmor.SetNodeValue(m, "Mass", masses[m - 1]);
        var half = step();
        check(half > 0, what + ": a half-width brick has a step");

        brick(large, threads, 2);
        run_moving();
        squash_nodes();
        near(step(), half, 0.02 * half, what + ": squashed to half the width by node coordinates");
    });
});
print("large displace moved ok");
