// Links in the time step and in the virtual masses. A link of area A, moduli E and G and length
// L adds k = A max(E, G) / L between its two nodes, which the nodal bound and the virtual masses
// take as 2 k on each. Each model in two orders (links before or after the supports and loads,
// the step by TimeStepCorrect(1) or by Auto_Cal_TimeStep at the solve) and on one and three
// threads:
// - one free hexahedron (E 1e8) with EA 2e7 links on its faces, undamped on real masses and
//   started with node speeds of about 0.01 m/s: over 20,000 cycles on its step no node passes
//   10 times its start;
// - bricks of hexahedra (rho 2500, E 1e9, nu 0.25) with 25 mm steel links on every boundary face,
//   base fixed, under gravity, in the default static solve (virtual masses, local damping): over
//   20,000 cycles the top settles by no more than the unconfined column's rho g H^2 / (2 E) (the
//   links only stiffen it) and is at rest (the solve to the ratio 1e-5 then ends at once).
// A model without links keeps its step bits. The sanitizer build runs the hexahedron 3,000 cycles
// and the brick of 1 m cubes alone, on three threads.
run("lib/assert.js");

run("lib/node_speeds.js");
function kick() { kickNodes(0.02); }
function links(area) {
    check(link.CreateFromElemByGroup(1, 1) === 0, "links made");
    link.SetPropByGroup(area, 2e11, 8e10, 1e20, 1, 1);
    link.SetModelByGroup(1, 1, 1);
}
function start(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
}

// The free hexahedron on real masses.
function hexahedron(threads, linksFirst) {
    start(threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    if (linksFirst) {
        links(1e-4);
        kick();
        dyna.TimeStepCorrect(1);
    } else {
        kick();
        links(1e-4);
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio 1");
    }
    var begin = maxSpeed();
    dyna.Solve(sized(20000, 3000));
    return { start: begin, end: maxSpeed(), step: dyna.GetValue("Time_Step") };
}

var hexStep;
[1, 3].forEach(function (threads) {
    [true, false].forEach(function (linksFirst) {
        var what = "hexahedron" + (linksFirst ? " links first" : " loads first") + " on " + threads + " threads";
        var r = hexahedron(threads, linksFirst);
        check(r.start > 0.005 && r.end < 10 * r.start, what + ": speed " + r.end + " from " + r.start);
        if (hexStep === undefined) hexStep = r.step;
        check(r.step === hexStep, what + ": the step " + r.step + " against " + hexStep);
    });
});
// Without links the same cube's step is larger: the links are in it.
start(1);
dyna.Set("If_Virtural_Mass 0");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0);
dyna.TimeStepCorrect(1);
var bare = dyna.GetValue("Time_Step");
check(hexStep < bare, "links lower the cube's step: " + hexStep + " against " + bare);
// Links that take no part in the step (model 0, or the link calculation off) leave it as it was.
links(1e-4);
link.SetModelByGroup(0, 1, 1);
dyna.TimeStepCorrect(1);
check(dyna.GetValue("Time_Step") === bare, "inactive links: the step unchanged");
link.SetModelByGroup(1, 1, 1);
dyna.Set("If_Cal_Link 0");
dyna.TimeStepCorrect(1);
check(dyna.GetValue("Time_Step") === bare, "links not calculated: the step unchanged");
dyna.Set("If_Cal_Link 1");
print("hexahedron with links bounded on its step");

// The brick in the default static solve: L m cubes of side h.
function brick(h, threads, linksFirst) {
    start(threads);
    kelmor.GenBrick3D(4 * h, 4 * h, 4 * h, 4, 4, 4, 1);
    var supports = function () {
        kelmor.FixV("xyz", 0, "z", -0.001 * h, 0.001 * h);
        dyna.Set("Gravity 0 0 -9.8");
    };
    if (!linksFirst) supports();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 0, 0);
    links(4.9e-4);
    if (linksFirst) supports();
    // The weights of the gravity set after the material (links first) come with ApplyGravity.
    kelmor.ApplyGravity();
    dyna.Solve(20000);
    var cycles = dyna.GetValue("Iter_Now");
    var top = kelmor.GetNodeID(2 * h, 2 * h, 4 * h);
    var settle = -kelmor.GetNodeValue(top, "Displace", 3);
    // At rest: the solve to the unbalance ratio 1e-5 ends at once.
    dyna.Solve();
    return { cycles: cycles, settle: settle, more: dyna.GetValue("Iter_Now") - cycles };
}
sized([1, 0.25], [1]).forEach(function (h) {
    var H = 4 * h, unconfined = 2500 * 9.8 * H * H / (2 * 1e9);
    sized([1, 3], [3]).forEach(function (threads) {
        [true, false].forEach(function (linksFirst) {
            var what = "brick of " + h + " m cubes" + (linksFirst ? " links first" : " supports first") + " on " +
                       threads + " threads";
            var r = brick(h, threads, linksFirst);
            check(r.cycles === 20000, what + ": 20,000 cycles, " + r.cycles);
            check(r.settle > 0 && r.settle <= unconfined, what + ": settles " + r.settle + " (unconfined " +
                  unconfined + ")");
            check(r.more <= 10, what + ": at rest, " + r.more + " cycles more to the ratio 1e-5");
        });
    });
});
print("bricks with links at rest in the static solve");
print("link step bounded ok");
