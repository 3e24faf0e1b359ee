// A free block spinning under large displacements, undamped, its step formed at every run start
// (Auto_Cal_TimeStep 1), run as many dyna.Solve(1) calls and as one dyna.Solve(N), on one and three
// threads. A rigid spin: the block turns at omega (the angle of a corner over the time run within
// 0.5 %; the centripetal stretch is of order (omega R / c_p)^2 = 0.2 %) and keeps its kinetic
// energy within 1 %, both ways alike. The block turns by about 0.01 rad a cycle, far beyond what the
// step's tables may lag behind, so the step of each call follows the turned geometry: at a turn of
// pi/4 it is the one of the block built at rest turned by pi/4, within 2 %, and it rises again
// towards the step of the unturned block as the cube turns on to its next symmetric position.
run("lib/assert.js");

var rho = 2000, omega = 50, cycles = 200;  // a turn below pi in one call
function nodes() { return dyna.GetValue("Total_Node_Num"); }
function block(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Large_Displace 1");
    dyna.Set("Auto_Cal_TimeStep 1");
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(1, 1, 1, 3, 3, 3, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e9, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
}
// Turns the block about the z axis through its centre (0.5, 0.5) by a, or sets it spinning.
function turn(a) {
    for (var n = 1; n <= nodes(); ++n) {
        var x = kelmor.GetNodeValue(n, "Coord", 1) - 0.5, y = kelmor.GetNodeValue(n, "Coord", 2) - 0.5;
        kelmor.SetNodeValue(n, "Coord", 0.5 + Math.cos(a) * x - Math.sin(a) * y, 1);
        kelmor.SetNodeValue(n, "Coord", 0.5 + Math.sin(a) * x + Math.cos(a) * y, 2);
    }
}
function spin() {
    for (var n = 1; n <= nodes(); ++n) {
        var x = kelmor.GetNodeValue(n, "Coord", 1) - 0.5, y = kelmor.GetNodeValue(n, "Coord", 2) - 0.5;
        kelmor.SetNodeValue(n, "Velocity", -omega * y, 1);
        kelmor.SetNodeValue(n, "Velocity", omega * x, 2);
        kelmor.SetNodeValue(n, "Velocity", 0, 3);
    }
}
function kineticEnergy() {
    var e = 0;
    for (var n = 1; n <= nodes(); ++n) {
        var v2 = 0;
        for (var c = 1; c <= 3; ++c) v2 += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
        e += 0.5 * kelmor.GetNodeValue(n, "Mass") * v2;
    }
    return e;
}
function corner() { return Math.atan2(kelmor.GetNodeValue(1, "Coord", 2) - 0.5, kelmor.GetNodeValue(1, "Coord", 1) - 0.5); }

// The step of the block at rest turned by a: the first cycle renews its faces from the turned
// coordinates, from which the third call forms the step.
function restingStep(a) {
    block(1);
    turn(a);
    for (var i = 0; i < 3; ++i) dyna.Solve(1);
    return dyna.GetValue("Time_Step");
}
var unturned = restingStep(0), quarter = restingStep(Math.PI / 4);
check(quarter < 0.95 * unturned, "the turned block's step " + quarter + " lies below the unturned one's " + unturned);

// Runs the spinning block in calls of `each` cycles: its angular speed, the largest change of its
// kinetic energy, and the steps of the calls with the block's turn at their start.
function spinning(threads, each) {
    block(threads);
    spin();
    var start = kineticEnergy(), last = corner(), turned = 0, worst = 0, steps = [];
    for (var done = 0; done < cycles; done += each) {
        dyna.Solve(each);
        steps.push({ turned: turned, step: dyna.GetValue("Time_Step") });
        var a = corner(), d = a - last;
        d -= 2 * Math.PI * Math.round(d / (2 * Math.PI));
        turned += d;
        last = a;
        worst = Math.max(worst, Math.abs(kineticEnergy() / start - 1));
    }
    return { speed: turned / dyna.GetValue("Time_Now"), worst: worst, steps: steps };
}

[1, 3].forEach(function (threads) {
    var ones = spinning(threads, 1), one = spinning(threads, cycles);
    [["single cycles", ones], ["one call", one]].forEach(function (run) {
        var what = run[0] + " on " + threads + " threads";
        check(Math.abs(run[1].speed / omega - 1) < 0.005, what + ": turns at " + run[1].speed + " rad/s");
        check(run[1].worst < 0.01, what + ": kinetic energy within 1 % (" + run[1].worst + ")");
    });
    check(Math.abs(ones.speed / one.speed - 1) < 0.005, threads + " threads: the speeds " + ones.speed + " and " + one.speed + " agree");
    // The call whose start lies nearest to a turn of pi/4, and the largest step after it up to pi/2.
    var near = ones.steps[0], after = 0;
    ones.steps.forEach(function (s) {
        if (Math.abs(s.turned - Math.PI / 4) < Math.abs(near.turned - Math.PI / 4)) near = s;
        if (s.turned > Math.PI / 4 && s.turned < Math.PI / 2) after = Math.max(after, s.step);
    });
    check(Math.abs(near.step / quarter - 1) < 0.02,
          threads + " threads: the step " + near.step + " at a turn of " + near.turned + " is the turned block's " + quarter);
    check(after > quarter + 0.5 * (unturned - quarter),
          threads + " threads: the step rises to " + after + " towards the unturned " + unturned);
});
print("large displace chunks ok");
