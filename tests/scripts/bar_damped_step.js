// Damped bars in the time step, the one-step command and the bar cell grid:
// - stiffness damping beta (a dashpot beta k beside each spring k) and local damping alpha bound
//   the central difference of a chain of segments of length L and wave speed c at
//   dt <= sqrt(beta^2 + (L / c)^2 / (1 + alpha)) - beta; TimeStepCorrect(1) takes 0.9 of it, and
//   bolts started at about 0.01 m/s (0.1 m segments with beta 4e-6 s and 4e-5 s, 0.99 m segments
//   with beta 8e-4 s alone and grouted in a block, local damping 0.8) stay below 10 times their
//   start over 3,000 cycles on it, as do piles, whose rotations take a step of their own;
// - bar.Solver() in a loop after a grout 100 times stiffer and Virtural_Step 1.5 stays bounded and
//   reaches the shear-lag head slip P / (E A b tanh(b L)), b = sqrt(k pi d / (E A)), within 5 %;
//   each call counts one cycle (Iter_Now, Time_Now); a bar that diverges makes it return -1 and
//   the bars are not stepped again;
// - a sphere of radius 1 or 0.6 whose centre lies 0.566 m from a diagonal bar of ten short
//   segments is pushed off it, away from the bar, alike under both contact search methods.
// Each on one and three threads.
run("lib/assert.js");

var seed = 12345;
function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648 - 0.5;
}
function speed(nodes) {
    var largest = 0;
    for (var k = 1; k <= nodes; ++k) {
        var s = 0;
        for (var c = 1; c <= 3; ++c) s += Math.pow(bar.GetNodeValue(1, k, "Velocity", c), 2);
        largest = Math.max(largest, Math.sqrt(s));
    }
    return largest;
}
function blockSpeed() {
    var largest = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        var s = 0;
        for (var c = 1; c <= 3; ++c) s += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
        largest = Math.max(largest, Math.sqrt(s));
    }
    return largest;
}
function start(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("If_Cal_Bar 1");
}
var d = 0.025, rho = 7800, E = 2e11, c = Math.sqrt(E / rho);

// A bar of ten segments of length L at (0.05, 0.5, 0.5) along x, alone or grouted in a
// 10 x 1 x 1 block, its nodes started at random speeds of about 0.01 m/s.
function model(threads, type, L, beta, alpha, inBlock) {
    start(threads);
    if (inBlock) {
        kelmor.GenBrick3D(10, 1, 1, 10, 1, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
        kelmor.SetLocalDamp(0);
        dyna.Set("Bar_Couple_Type 1");
    }
    bar.CreateByCoord(type, [0.05, 0.5, 0.5], [0.05 + 10 * L, 0.5, 0.5], 10);
    bar.SetPropByID([d, rho, E, 0.3, 1e15, 1e15, 0, 0, inBlock ? 1e10 : 1e-30, alpha, beta], 1, 1, 1, 10);
    seed = 12345;
    for (var k = 1; k <= 11; ++k)
        for (var j = 1; j <= 3; ++j) bar.SetNodeValue(1, k, "Velocity", 0.02 * random(), j);
    dyna.TimeStepCorrect(1);
}
var cases = [
    // type, L, beta, alpha, in a block, the bound of the chain alone (null: not checked)
    ["blot", 0.1, 4e-6, 0, false, true],
    ["blot", 0.1, 4e-5, 0, false, true],
    ["blot", 0.99, 8e-4, 0, false, true],
    ["blot", 0.99, 8e-4, 0, true, false],
    ["blot", 0.99, 0, 0.8, false, true],
    ["cable", 0.3, 1e-4, 0.8, false, true],
    ["pile", 0.3, 0, 0, false, false],
    ["pile", 0.99, 0, 0.8, false, false],
];
cases.forEach(function (k) {
    var what = k[0] + " of ten " + k[1] + " m segments, stiffness damping " + k[2] + ", local damping " + k[3] +
               (k[4] ? " in a block" : "");
    var ends = [];
    [1, 3].forEach(function (threads) {
        model(threads, k[0], k[1], k[2], k[3], k[4]);
        var step = dyna.GetValue("Time_Step");
        if (k[5]) {
            var bound = Math.sqrt(k[2] * k[2] + Math.pow(k[1] / c, 2) / (1 + k[3])) - k[2];
            near(step / (0.9 * bound), 1, 1e-9, what + ": the step");
        }
        var begin = speed(11);
        dyna.Solve(3000);
        var end = speed(11);
        check(begin > 0.005 && end < 10 * begin, what + " on " + threads + " threads: speed " + end + " from " + begin);
        if (k[4]) check(blockSpeed() < 10 * begin, what + " on " + threads + " threads: block speed " + blockSpeed());
        ends.push(end);
    });
    check(ends[0] === ends[1], what + ": the same on one and three threads, " + ends);
});
print("damped bars bounded on their step");

// The grouted bolt of the pull-out example, its grout 100 times stiffer, stepped by bar.Solver()
// with Virtural_Step 1.5 under a head load.
var P = 1e5, kg = 1e11, A = Math.PI * d * d / 4, b = Math.sqrt(kg * Math.PI * d / (E * A)), Lb = 1, n = 50;
function pull(threads) {
    start(threads);
    dyna.Set("If_Virtural_Mass 1");
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Bar_Couple_Type 1");
    dyna.Set("Virtural_Step 1.5");
    bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [0.3 + Lb, 0.5, 0.5], n);
    bar.SetPropByID([d, rho, E, 0.3, 1e15, 1e15, 1e6, 0, kg, 0.8, 0], 1, 1, 1, n);
    bar.ApplyForceByID([-P, 0, 0], 1, 1, 1, 1);
    var fastest = 0;
    for (var i = 0; i < 3000; ++i) {
        check(bar.Solver() === 0, "step " + i + " done");
        if (i % 100 === 99) fastest = Math.max(fastest, speed(n + 1));
    }
    check(dyna.GetValue("Iter_Now") === 3000, "each call counts a cycle");
    return { head: -bar.GetNodeValue(1, 1, "Displace", 1), fastest: fastest };
}
var slip = P / (E * A * b * Math.tanh(b * Lb)), heads = [];
[1, 3].forEach(function (threads) {
    var r = pull(threads);
    near(r.head / slip, 1, 0.05, "bar.Solver loop on " + threads + " threads: head slip");
    check(r.fastest < 0.1 * slip, "bar.Solver loop on " + threads + " threads: bounded, " + r.fastest);
    heads.push(r.head);
});
check(heads[0] === heads[1], "the same on one and three threads");
print("bar.Solver loop bounded");

// A bolt on a hand-set step five times its critical one diverges: bar.Solver() then returns -1,
// and later calls step nothing until the next run.
[1, 3].forEach(function (threads) {
    model(threads, "blot", 0.1, 0, 0, false);
    dyna.Set("Time_Step " + 5 * dyna.GetValue("Time_Step"));
    var calls = 0, r = 0;
    while (r === 0 && calls < 5000) {
        r = bar.Solver();
        ++calls;
    }
    check(r === -1, "diverged on " + threads + " threads after " + calls + " calls");
    var cycle = dyna.GetValue("Iter_Now"), x = bar.GetNodeValue(1, 5, "Coord", 1);
    check(bar.Solver() === -1 && bar.Solver() === -1, "still -1");
    check(dyna.GetValue("Iter_Now") === cycle && String(bar.GetNodeValue(1, 5, "Coord", 1)) === String(x),
          "no further step");
});
print("bar.Solver stops on divergence");

// The sphere beside the diagonal bar (0, 0, 0)-(1, 1, 0), its centre at (0.9, 0.1, 0).
function push(method, r, threads) {
    start(threads);
    dyna.Set("Time_Step 1e-5");
    dyna.Set("Bar_Couple_Type 2");
    dyna.Set("Contact_Search_Method " + method);
    bar.CreateByCoord("blot", [0, 0, 0], [1, 1, 0], 10);
    bar.SetPropByID([0.1, rho, E, 0.3, 1e15, 1e15, 0, 0, 1e6, 0, 0], 1, 1, 1, 10);
    bar.FixVelByCoord([true, true, true], [0, 0, 0], -1, 2, -1, 2, -1, 1);
    sabulo.SingleCreate(1, 2, r, 0.9, 0.1, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
    dyna.Solve(5);
    return [1, 2, 3].map(function (j) { return sabulo.GetParticleValue(1, "Velocity", j); });
}
[1, 0.6].forEach(function (r) {
    [1, 3].forEach(function (threads) {
        var byBox = push(2, r, threads), byMidpoint = push(1, r, threads);
        var what = "sphere of radius " + r + " on " + threads + " threads";
        check(byBox[0] > 0 && byBox[0] === -byBox[1] && byBox[2] === 0, what + ": pushed off the bar, " + byBox);
        check(byMidpoint.join() === byBox.join(), what + ": by mid-point " + byMidpoint + " as by box " + byBox);
    });
});
print("sphere beside a diagonal bar pushed off under both search methods");
print("bar damped step ok");
