// Two 1 x 1 x 1 m blocks of 2 x 2 x 2 hexahedra (rho 2000, E 1e9), the upper one 10 mm above the
// lower, whose base is held, joined by springs of kn = ks = 1e10 Pa/m with no tension and no
// cohesion. Under Large_Displace 1, undamped, the upper block falls from rest and closes the gap at
// v = sqrt(2 g d). On the step the kernel gives with the gap open (TimeStepCorrect(1)), which is the
// step of the closed joint, no node passes twice that speed (brittleMC, idealMC and linear, with
// Renew_Interval 1, 10 and 100, on one thread and, with 1, on three); with the laws that open, the block
// rebounds lower than it fell (no energy made); and the faces do not pass through each other.
run("lib/assert.js");

var g = 9.8, gap0 = 0.01, impact = Math.sqrt(2 * g * gap0);

function speedOf(n) {
    var s = 0;
    for (var c = 1; c <= 3; ++c) s += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
    return Math.sqrt(s);
}

function blocks(law, renew, threads, gap) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D(1, 1, 2, 2, 2, 4, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel(law);
    kelmor.SetIMat(1e10, 1e10, 30, 0, 0);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("If_Renew_Contact 1");
    dyna.Set("Renew_Interval " + renew);
    if (gap > 0) kelmor.MoveGrid([0, 0, gap], 2, 2);
    dyna.Set("Large_Displace 1");
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.TimeStepCorrect(1);
    return dyna.GetValue("Time_Step");
}

// The gap open or closed: the same step, that of the joint.
var closed = blocks("brittleMC", 1, 1, 0);
check(blocks("brittleMC", 1, 1, gap0) === closed, "the step with the gap open differs from the closed joint's");

["brittleMC", "idealMC", "linear"].forEach(function (law) {
    [1, 10, 100].forEach(function (renew) {
        (renew === 1 ? [1, 3] : [1]).forEach(function (threads) {
            var what = law + ", Renew_Interval " + renew + ", " + threads + " threads";
            blocks(law, renew, threads, gap0);
            var up = [], low = [], nodes = dyna.GetValue("Total_Node_Num");
            for (var n = 1; n <= nodes; ++n) (kelmor.GetNodeValue(n, "Coord", 3) > 1 + gap0 / 2 ? up : low).push(n);
            var fastest = 0, deepest = 1e9, rebound = -1e9, touched = false;
            for (var i = 0; i < 200; ++i) {
                dyna.Solve(15);
                var bottom = 1e9, top = -1e9;
                up.forEach(function (n) {
                    bottom = Math.min(bottom, kelmor.GetNodeValue(n, "Coord", 3));
                    fastest = Math.max(fastest, speedOf(n));
                });
                low.forEach(function (n) {
                    top = Math.max(top, kelmor.GetNodeValue(n, "Coord", 3));
                    fastest = Math.max(fastest, speedOf(n));
                });
                var gap = bottom - top;
                deepest = Math.min(deepest, gap);
                if (gap < 1e-4) touched = true;
                else if (touched) rebound = Math.max(rebound, gap);
            }
            check(touched, what + ": the gap never closed");
            check(fastest < 2 * impact, what + ": a node reached " + (fastest / impact) + " times the impact speed");
            check(deepest > -1e-3, what + ": the faces overlap by " + (-deepest) + " m");
            if (law !== "linear") check(rebound < gap0, what + ": rebounded to a gap of " + rebound + " m, above the fall");
            print(what + ": fastest " + (fastest / impact).toFixed(3) + " x impact, overlap " + (-deepest).toExponential(2) +
                  " m, rebound " + rebound.toExponential(2) + " m");
        });
    });
});
print("closing gaps ok");
