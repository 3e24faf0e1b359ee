// dyna.ScaleTimeStep covers the nodes that several items share: a 0.1 m plate on a 1 m block, cut
// into blocks joined by interface springs of kn = ks = 100 E / h, scaled to T by density (type 1) or
// by moduli (type 2) and run on Time_Step T with real masses and no damping, its nodes started at up
// to 1e-3 m/s, stays bounded over 3,000 cycles (no node passes 10 times its start), for T of 0.3
// and 1 times the block's transit time h / c_p; the kernel's own step afterwards is at least
// 0.81 T (its factors 0.9 x 0.9 on a nodal bound of at least T). Each on one and on three threads,
// scaled before or after the node speeds are set. Modulus scaling that cannot lower a stiffness
// (the TransIso law's own tensor) says so.
run("lib/assert.js");

run("lib/node_speeds.js");
function kick() { kickNodes(0.002); }

var E = 1e9, rho = 2500, nu = 0.25;
var cp = Math.sqrt(E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)) / rho);

function plateOnBlock(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    kelmor.GenBrick3D(2, 2, 1.1, 2, 2, 2, 1);
    // The middle layer of nodes up to z = 1: a 1 m block under a 0.1 m plate.
    for (var n = 1; n <= nodeCount(); ++n)
        if (Math.abs(kelmor.GetNodeValue(n, "Coord", 3) - 0.55) < 1e-6) kelmor.SetNodeValue(n, "Coord", 1.0, 3);
    kelmor.CrtIFace();
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
    kelmor.SetIModel("linear");
    kelmor.SetIMat(100 * E, 100 * E, 0, 0, 0);  // h = 1 m
    kelmor.SetLocalDamp(0);
}

function bounded(type, multiple, threads, scaleFirst) {
    plateOnBlock(threads);
    var T = multiple / cp;
    if (!scaleFirst) kick();
    dyna.ScaleTimeStep(T, 1, type);
    if (scaleFirst) kick();
    dyna.Set("Time_Step " + T);
    var start = maxSpeed();
    dyna.Solve(3000);
    var end = maxSpeed();
    dyna.TimeStepCorrect(1);
    return { start: start, end: end, step: dyna.GetValue("Time_Step"), T: T };
}

[1, 2].forEach(function (type) {
    [0.3, 1].forEach(function (multiple) {
        [true, false].forEach(function (scaleFirst) {
            [1, 3].forEach(function (threads) {
                var what = "type " + type + " at " + multiple + " h / c_p" + (scaleFirst ? " scaled first" : " speeds first") +
                           " on " + threads + " threads";
                var r = bounded(type, multiple, threads, scaleFirst);
                check(r.end < 10 * r.start, what + ": speed " + r.end + " from " + r.start);
                check(r.step >= 0.81 * r.T * (1 - 1e-9), what + ": the kernel's step " + r.step + " against " + r.T);
            });
        });
    });
});

// The TransIso law's own tensor is not the element's moduli that modulus scaling lowers.
dyna.Clear();
dyna.Set("Output_Interval 1000000");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("TransIso");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.SetTransIsoMat(1, E, nu, 100 * E, nu, [0, 0, 1]);
kelmor.BindTransIsoMat(1, 1, 1);
dyna.ScaleTimeStep(10 / cp, 1, 2);
print("scaled step nodes ok");
