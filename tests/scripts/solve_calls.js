// Every solve ends with a result step, formed when a command or the next solve reads or changes
// the model after it: a model stepped by dyna.Solve(1) stores a step a call, and ends with the
// bits of one dyna.Solve(n), in both orders, on the thread count of the run and on one thread.
run("lib/assert.js");

// A column of 2 x 2 x 4 hexahedra settling under gravity on a fixed base.
function column() {
    dyna.Clear();
    kelmor.GenBrick3D(2, 2, 4, 2, 2, 4, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 35, 0);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Output_Interval 100000");
}

// Steps the column `cycles` cycles in calls of `call`; the stored steps and the top corner's
// displacement and velocity after them.
function settle(cycles, call) {
    column();
    for (var done = 0; done < cycles; done += call) dyna.Solve(call);
    var steps = result.GetStepNum();
    var top = kelmor.GetNodeID(2, 2, 4);
    return {
        steps: steps,
        iter: dyna.GetValue("Iter_Now"),
        dz: kelmor.GetNodeValue(top, "Displace", 3),
        vz: kelmor.GetNodeValue(top, "Velocity", 3)
    };
}

function same(a, b, what) {
    check(a.iter === 40 && b.iter === 40, what + ": 40 cycles, got " + a.iter + " and " + b.iter);
    check(a.dz === b.dz && a.vz === b.vz, what + ": the same bits, dz " + a.dz + " and " + b.dz + ", vz " +
          a.vz + " and " + b.vz);
    check(a.dz !== 0, what + ": the column moves");
}

var threads = dyna.GetValue("Para_Threads_Num");
[threads, 1].forEach(function (n) {
    dyna.Set("Para_Threads_Num " + n);
    var byOne = settle(40, 1), atOnce = settle(40, 40);
    var atOnceFirst = settle(40, 40), byOneAfter = settle(40, 1);
    same(byOne, atOnce, n + " threads, calls of 1 first");
    same(byOneAfter, atOnceFirst, n + " threads, one call first");
    same(byOne, byOneAfter, n + " threads, calls of 1 in both orders");
    check(byOne.steps === 40 && byOneAfter.steps === 40, "calls of 1 store a step each, got " + byOne.steps +
          " and " + byOneAfter.steps);
    check(atOnce.steps === 1 && atOnceFirst.steps === 1, "one call stores one step, got " + atOnce.steps);
});
dyna.Set("Para_Threads_Num " + threads);

// The same with a reader, a command that changes the model, or nothing between the calls; each
// step holds the cycle and the state its solve ended with.
column();
for (var k = 1; k <= 5; ++k) {
    dyna.Solve(1);
    check(result.GetStepNum() === k, "a step per read call: " + result.GetStepNum() + " after call " + k);
}
dyna.Solve(1);
dyna.GetValue("Iter_Now");
dyna.Solve(1);
kelmor.SetLocalDamp(0.7);
dyna.Solve(1);
check(result.GetStepNum() === 8, "a step per call whatever lies between: " + result.GetStepNum());

// Five short solves with a long output interval give five steps.
column();
for (var k = 0; k < 5; ++k) dyna.Solve(10);
check(result.GetStepNum() === 5, "five solves, five steps, got " + result.GetStepNum());
print("solve calls ok");
